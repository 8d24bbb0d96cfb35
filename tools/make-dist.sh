#!/usr/bin/env bash
# tools/make-dist.sh PROGRAMS OUT: the release, made from the packed programs
# and the sample font in PROGRAMS (the DOS build's folder) and from release/
# of the tree: OUT/GLYPHnnn.ZIP and OUT/GLYPHnnn.IMG (nnn the version, see
# tools/release-name.sh), a 1.44 MB FAT12 floppy image (mtools), with the
# same files, all of them 8.3 names. README.TXT and FILE_ID.DIZ become code
# page 437 with CR LF line ends; README.TXT gets the files' sizes, both get
# the version.
#
# Every build of one commit gives the same bytes: the files' times are the
# time of tools/source-date.sh (the last commit's), taken in UTC, as DOS
# keeps local times; the floppy's serial and label are fixed.
set -euo pipefail

programs=${1:?usage: $0 PROGRAMS OUT}
out=${2:?usage: $0 PROGRAMS OUT}
tree=$(cd "$(dirname "$0")/.." && pwd)
files=(GLYPHEDT.COM LOGOGLOW.COM LOADFONT.COM SAMPLE.FNT)
version=$(head -n 1 "$tree/VERSION")
name=$("$tree/tools/release-name.sh")
serial=47450100
label=GLYPHEDIT

SOURCE_DATE_EPOCH=$("$tree/tools/source-date.sh")
export SOURCE_DATE_EPOCH TZ=UTC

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
fill=(-e "s/@VERSION@/$version/g" -e "s/@RELEASE@/$name/g")
for file in "${files[@]}"; do
    fill+=(-e "s/@$file@/$(stat -c %s "$stage/$file")/")
done
sed "${fill[@]}" "$tree/release/README.TXT" | dos_text >"$stage/README.TXT"
sed "${fill[@]}" "$tree/release/FILE_ID.DIZ" | dos_text >"$stage/FILE_ID.DIZ"
names=("${files[@]}" README.TXT FILE_ID.DIZ)
for file in "${names[@]}"; do
    touch -d "@$SOURCE_DATE_EPOCH" "$stage/$file"
done

mkdir -p "$out"
# zip -X: no owners, no times beyond the DOS one; mcopy -m: the file's own
# time, not the time of the copy; mformat takes SOURCE_DATE_EPOCH for the
# label's entry.
(cd "$stage" && zip -q -X -D "$name.ZIP" "${names[@]}")
mformat -C -i "$stage/$name.IMG" -f 1440 -N "$serial" -v "$label" ::
(cd "$stage" && mcopy -m -i "$name.IMG" "${names[@]}" ::/)
rm -f "$out/$name.ZIP" "$out/$name.IMG"
mv "$stage/$name.ZIP" "$stage/$name.IMG" "$out/"
echo "$out/$name.ZIP and $out/$name.IMG: ${names[*]}"
