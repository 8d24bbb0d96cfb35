#!/usr/bin/env bash
# Fetches the sources of zlib, libpng and lz4 that the browser build
# compiles, once, into DIR: Debian's source packages of bookworm (the same
# sources as the host's zlib1g, libpng16-16 and liblz4-1, with Debian's
# patches), through a private sources list, so that the machine's apt setup
# is left as it is. DIR/done names the packages fetched; a folder of fewer
# is fetched afresh.
# Usage: wasm-sources.sh DIR
set -euo pipefail
dir=$(realpath -m "$1")
packages="zlib libpng1.6 lz4"
[ "$(cat "$dir/done" 2>/dev/null)" = "$packages" ] && exit 0

rm -rf "$dir"
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/src"
echo 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main' \
    >"$dir/apt/sources.list"
apt=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache")
if ! (apt-get "${apt[@]}" -qq update && cd "$dir/src" && apt-get "${apt[@]}" -qq source $packages) \
    >"$dir/log" 2>&1; then
    echo "wasm-sources.sh: Debian's sources of $packages could not be fetched from Debian's archive (see $dir/log)" >&2
    exit 1
fi
ln -sfn "src/$(cd "$dir/src" && ls -d zlib-*/ | head -n 1)" "$dir/zlib"
ln -sfn "src/$(cd "$dir/src" && ls -d libpng1.6-*/ | head -n 1)" "$dir/libpng"
ln -sfn "src/$(cd "$dir/src" && ls -d lz4-*/ | head -n 1)" "$dir/lz4"
echo "$packages" >"$dir/done"
