#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need (emscripten
# for the browser build of the converter; dpkg-dev and Debian's keyring for
# the sources of zlib and libpng that it compiles, tools/wasm-sources.sh). As root it
# installs what is missing; otherwise it prints the one command to run.
set -euo pipefail

packages=(g++ g++-multilib make cmake libgtest-dev libgmock-dev libpng-dev zlib1g-dev
          console-data dosbox xvfb xauth xdotool fp-compiler
          clang-format mandoc man-db
          liblz4-dev mtools dosfstools zip unzip kbd xfonts-utils
          opentype-sanitizer python3-fonttools python3-freetype fontforge fontconfig unifont-bin
          unifont xfonts-unifont pcf2bdf
          chromium qemu-system-x86
          emscripten dpkg-dev debian-archive-keyring)
# The page's build and its browser tests run on Node and its npm; a Node
# installed from elsewhere (with its own npm) does as well as Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
