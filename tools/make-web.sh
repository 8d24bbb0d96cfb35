#!/usr/bin/env bash
# Lays out the browser page in OUT: the page's own files, the emulator from
# the npm folder, the BIOS files of third_party/seabios, and the boot floppy:
# the FreeDOS floppy of third_party/freedos with our AUTOEXEC.BAT and the
# files of the release floppy (programs, sample font, README.TXT, FILE_ID.DIZ).
# Usage: make-web.sh OUT NPM_DIR RELEASE.IMG
set -euo pipefail
out=$1 npm=$2 release=$3
src=$(dirname "$0")/../web
third_party=$(dirname "$0")/../third_party

rm -rf "$out"
mkdir -p "$out/v86" "$out/bios"
cp "$src/index.html" "$src/page.js" "$src/page.css" "$src/fat12.js" "$src/keys.js" "$src/screen.js" "$out/"
cp "$npm/node_modules/v86/build/v86.wasm" "$npm/node_modules/v86/LICENSE" "$out/v86/"
# v86's library as tools/patch-v86.mjs mends it (its text rows, its RTC); the
# build stops if the library's text is not the one the changes were written for.
node "$(dirname "$0")/patch-v86.mjs" "$npm/node_modules/v86/build/libv86.js" "$out/v86/libv86.js"
cp "$third_party/seabios/seabios.bin" "$third_party/seabios/vgabios.bin" \
    "$third_party/seabios/COPYING.LESSER" "$out/bios/"

floppy=$out/floppy.img
cp "$third_party/freedos/freedos722.img" "$floppy"
chmod u+w "$floppy"
export MTOOLS_NO_VFAT=1
mcopy -o -i "$floppy" "$src/AUTOEXEC.BAT" ::AUTOEXEC.BAT
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
mcopy -i "$release" '::*' "$files/"
mcopy -o -i "$floppy" "$files"/* ::
echo "build/web: $(du -sb "$out" | cut -f1) bytes; floppy: $(mdir -i "$floppy" :: | grep "bytes free" | sed "s/^ *//")"
