#!/usr/bin/env bash
# tests/fresh_clone_test.sh TOP RELEASE_DIR WEB_DIR NPM_DIR WASM_DIR: the tree as a
# new user gets it. A clone of TOP (with TOP's changes to its tracked files
# not yet committed) in an empty temporary folder, nothing beside it, builds
# the DOS programs with make dos (which builds of the host only the tools
# that they and the page need, not the tests), first without the FreeDOS
# floppy (a file that only the tests need), then makes the release there: its ZIP and
# floppy image, made in another folder at another time, must be byte for
# byte those of TOP's build (RELEASE_DIR), and so must the page's floppy
# (WEB_DIR/floppy.img.gz, packed as the page serves it) made from them; and
# make install and make install-strip install an optimised fontconv.
set -euo pipefail
top=${1:?usage: $0 TOP RELEASE_DIR WEB_DIR NPM_DIR WASM_DIR}
release=$2 web=$3 npm=$4 wasm=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

clone=$scratch/glyphedit
git clone -q "$top" "$clone"
git -C "$top" diff HEAD --binary >"$scratch/changes.diff"
[ -s "$scratch/changes.diff" ] && git -C "$clone" apply "$scratch/changes.diff"

floppy=third_party/freedos/freedos722.img
rm "$clone/$floppy"
start=$(date +%s)
make -C "$clone" --no-print-directory dos JOBS=3 >"$scratch/make-dos.log" 2>&1 ||
    { tail -20 "$scratch/make-dos.log" >&2; fail "make dos failed in a fresh clone without $floppy"; }
echo "make dos in the fresh clone: $(($(date +%s) - start)) s"
git -C "$clone" checkout -q -- "$floppy"

make -C "$clone" --no-print-directory dist >"$scratch/make-dist.log" 2>&1 ||
    { cat "$scratch/make-dist.log" >&2; fail "make dist failed in the fresh clone"; }
name=$("$clone/tools/release-name.sh")
for file in "$name.ZIP" "$name.IMG"; do
    [ -f "$release/$file" ] || fail "no $file in $release"
    cmp "$clone/dist/$file" "$release/$file" || fail "$file of the fresh clone differs from $release/$file"
    echo "$file: the same $(stat -c %s "$release/$file") bytes in both trees"
done

# make install and make install-strip as a packager runs them: the optimised
# build of fontconv, without debug information, stripped by install-strip.
for target in install install-strip; do
    make -C "$clone" --no-print-directory $target DESTDIR="$scratch/$target" JOBS=3 >"$scratch/$target.log" 2>&1 ||
        { tail -20 "$scratch/$target.log" >&2; fail "make $target failed in the fresh clone"; }
    installed=$scratch/$target/usr/local/bin/fontconv
    sections=$(readelf -S "$installed")
    [[ $sections == *.debug_info* ]] && fail "make $target installed a fontconv with debug information"
    [[ $target == install-strip && $sections == *.symtab* ]] && fail "make install-strip left the symbol table"
    "$installed" --version >/dev/null || fail "the fontconv of make $target does not run"
    echo "make $target: bin/fontconv of $(stat -c %s "$installed") bytes"
done

"$clone/tools/make-web.sh" "$scratch/web" "$npm" "$clone/dist/$name.IMG" "$wasm" \
    "$clone/build/host/tools/fontconv" >/dev/null
cmp "$scratch/web/floppy.img.gz" "$web/floppy.img.gz" || fail "the page's floppy.img.gz of the fresh clone differs from $web/floppy.img.gz"
echo "floppy.img.gz of the page: the same $(stat -c %s "$web/floppy.img.gz") bytes in both trees"
