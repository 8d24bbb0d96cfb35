#!/usr/bin/env bash
# Lays out the browser page in OUT: the page's own files (the version of
# VERSION in its footer), the emulator from the npm folder, the BIOS files of
# third_party/seabios, the licences of all of them, and the boot floppy: the
# FreeDOS floppy of third_party/freedos with our AUTOEXEC.BAT and the files
# of the release floppy (programs, sample font, README.TXT, FILE_ID.DIZ);
# groups.json says which names are the system's and which the release's;
# the font converter of the browser build in WASM_DIR (make wasm) and the
# page's module of its tables (format-table.js); and the
# previews of the release's fonts, made by FONTCONV (the host build's) with
# the VGA BIOS's own font for the codes that a font file lacks, as the page
# would make them once the PC has booted.
# Usage: make-web.sh OUT NPM_DIR RELEASE.IMG WASM_DIR FONTCONV
set -euo pipefail
out=$1 npm=$2 release=$3 wasm=$4 fontconv=$(realpath "$5")
tree=$(dirname "$0")/..
src=$tree/web
third_party=$tree/third_party

for file in converter.mjs converter.wasm licences/zlib-LICENSE.txt; do
    [ -f "$wasm/$file" ] || {
        echo "make-web.sh: $wasm/$file is missing; make wasm builds it" >&2
        exit 1
    }
done
for file in freedos/freedos722.img freedos/COPYING seabios/seabios.bin seabios/vgabios.bin; do
    [ -f "$third_party/$file" ] || {
        echo "make-web.sh: third_party/$file is missing; the page serves it (git checkout -- third_party)" >&2
        exit 1
    }
done

rm -rf "$out"
mkdir -p "$out/v86" "$out/bios" "$out/freedos" "$out/converter" "$out/previews"
version=$(head -n 1 "$tree/VERSION")
sed "s/@VERSION@/$version/g" "$src/index.html" >"$out/index.html"
# Every .js file of web/ is one of the page's modules.
cp "$src"/*.js "$src/page.css" "$out/"
cp "$wasm/converter.mjs" "$wasm/converter.wasm" "$out/"
# The lists that the page draws at rest, from the converter's tables.
node "$tree/tools/format-table.mjs" "$wasm" "$out/format-table.js"
cp "$wasm"/licences/* "$out/converter/"
# The licences of everything served, which the page's footer links to, each
# named .txt: any server then sends it as text, which the browser shows.
cp "$tree/LICENSE" "$out/LICENSE.txt"
cp "$third_party/freedos/COPYING" "$out/freedos/COPYING.txt"
cp "$npm/node_modules/v86/build/v86.wasm" "$out/v86/"
cp "$npm/node_modules/v86/LICENSE" "$out/v86/LICENSE.txt"
# v86's library as tools/patch-v86.mjs mends it (its text rows, its RTC); the
# build stops if the library's text is not the one the changes were written for.
node "$tree/tools/patch-v86.mjs" "$npm/node_modules/v86/build/libv86.js" "$out/v86/libv86.js"
cp "$third_party/seabios/seabios.bin" "$third_party/seabios/vgabios.bin" "$out/bios/"
cp "$third_party/seabios/COPYING.LESSER" "$out/bios/COPYING.LESSER.txt"
cp "$third_party/seabios/COPYING" "$out/bios/COPYING.txt"

# The floppy is the same bytes at every build of one commit: our
# AUTOEXEC.BAT carries the release's time (tools/source-date.sh), the
# release's files keep theirs (mcopy -m), DOS times are taken in UTC.
floppy=$out/floppy.img
cp "$third_party/freedos/freedos722.img" "$floppy"
chmod u+w "$floppy"
SOURCE_DATE_EPOCH=$("$tree/tools/source-date.sh")
export MTOOLS_NO_VFAT=1 SOURCE_DATE_EPOCH TZ=UTC
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
cp "$src/AUTOEXEC.BAT" "$files/AUTOEXEC.BAT"
touch -d "@$SOURCE_DATE_EPOCH" "$files/AUTOEXEC.BAT"
mcopy -m -o -i "$floppy" "$files/AUTOEXEC.BAT" ::AUTOEXEC.BAT
rm "$files/AUTOEXEC.BAT"
mcopy -m -i "$release" '::*' "$files/"
# Each font file of the release (a file of the font file's size, which
# format-table.js gives) previewed as the page names the converter's files:
# its sheet and its TrueType font.
font_bytes=$(sed -n 's/^export const FontFileBytes = \([0-9]*\);$/\1/p' "$out/format-table.js")
[ -n "$font_bytes" ] || { echo "make-web.sh: format-table.js gives no FontFileBytes" >&2; exit 1; }
node "$tree/tools/bios-font.mjs" "$third_party/seabios/vgabios.bin" "$out/previews/PC.f16"
for font in "$files"/*; do
    [ "$(stat -c %s "$font")" = "$font_bytes" ] || continue
    name=$(basename "$font")
    stem=$(echo "${name%.*}" | tr '[:upper:]' '[:lower:]')
    for extension in png ttf; do
        (cd "$out/previews" && "$fontconv" --base PC.f16 "$font" "$stem.$extension" 2>/dev/null) ||
            { echo "make-web.sh: fontconv could not preview $name as $stem.$extension" >&2; exit 1; }
    done
done
rm "$out/previews/PC.f16"
node "$tree/tools/floppy-groups.mjs" "$floppy" "$release" "$out/groups.json"
mcopy -m -o -i "$floppy" "$files"/* ::
free=$(mdir -i "$floppy" :: | grep "bytes free" | sed "s/^ *//")
# The large files packed, as the page fetches them (a plain static server
# compresses nothing); -n leaves out the name and time, so the same files
# give the same bytes.
gzip -9 -n "$out"/previews/*.ttf "$out/converter.wasm" "$out/v86/v86.wasm" "$out/v86/libv86.js" "$out/bios/seabios.bin" "$out/bios/vgabios.bin" "$floppy"
echo "$out: $(du -sb "$out" | cut -f1) bytes; floppy: $free"
