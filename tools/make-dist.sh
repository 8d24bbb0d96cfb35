#!/usr/bin/env bash
# tools/make-dist.sh PROGRAMS OUT: the release, made from the packed programs
# and the sample font in PROGRAMS (the DOS build's folder) and from release/
# of the tree: OUT/GLYPHEDT.ZIP and OUT/GLYPHEDT.IMG, a 1.44 MB FAT12 floppy
# image (mtools), with the same files, all of them 8.3 names. README.TXT and
# FILE_ID.DIZ become code page 437 with CR LF line ends; README.TXT gets the
# files' sizes.
set -euo pipefail

programs=${1:?usage: $0 PROGRAMS OUT}
out=${2:?usage: $0 PROGRAMS OUT}
tree=$(cd "$(dirname "$0")/.." && pwd)
files=(GLYPHEDT.COM LOGOGLOW.COM LOADFONT.COM SAMPLE.FNT)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
for file in "${files[@]}"; do
    if [ ! -f "$programs/$file" ]; then
        echo "$programs/$file is missing: build the DOS programs first (make dos)" >&2
        exit 1
    fi
    cp "$programs/$file" "$stage/$file"
done

# DOS text: code page 437, CR LF.
dos_text() { iconv -f UTF-8 -t CP437 | sed 's/$/\r/'; }
sizes=()
for file in "${files[@]}"; do
    sizes+=(-e "s/@$file@/$(stat -c %s "$stage/$file")/")
done
sed "${sizes[@]}" "$tree/release/README.TXT" | dos_text >"$stage/README.TXT"
dos_text <"$tree/release/FILE_ID.DIZ" >"$stage/FILE_ID.DIZ"
names=("${files[@]}" README.TXT FILE_ID.DIZ)

mkdir -p "$out"
rm -f "$stage/GLYPHEDT.ZIP" "$stage/GLYPHEDT.IMG"
(cd "$stage" && zip -q -X -D GLYPHEDT.ZIP "${names[@]}")
mformat -C -i "$stage/GLYPHEDT.IMG" -f 1440 -v GLYPHEDIT ::
(cd "$stage" && mcopy -i GLYPHEDT.IMG "${names[@]}" ::/)
mv "$stage/GLYPHEDT.ZIP" "$stage/GLYPHEDT.IMG" "$out/"
echo "$out/GLYPHEDT.ZIP and $out/GLYPHEDT.IMG: ${names[*]}"
