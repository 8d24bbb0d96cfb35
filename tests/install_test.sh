#!/usr/bin/env bash
# tests/install_test.sh FONTCONV RELEASE_ZIP WORK: what make install does
# (tools/install.sh into DESTDIR WORK/destdir, PREFIX /usr/local), then the
# installed copies used from there: fontconv from its bin folder converts the
# installed sample font and back, man finds and renders its page without a
# warning, share/glyphedit holds the release's files, and nothing else is there;
# and the same with --strip, as make install-strip installs.
set -euo pipefail

fontconv=${1:?usage: $0 FONTCONV RELEASE_ZIP WORK}
zip=${2:?usage: $0 FONTCONV RELEASE_ZIP WORK}
work=${3:?usage: $0 FONTCONV RELEASE_ZIP WORK}
tree=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
root=$work/destdir/usr/local
"$tree/tools/install.sh" "$fontconv" "$zip" "$root" >/dev/null

expected=$( (echo bin/fontconv; echo share/man/man1/fontconv.1; unzip -Z1 "$zip" | sed 's|^|share/glyphedit/|') | sort)
found=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "installed files: $found; expected: $expected"
[ "$(cd "$work/destdir" && find . -mindepth 1 -maxdepth 1)" = "./usr" ] || fail "files outside PREFIX"
for file in $(unzip -Z1 "$zip"); do
    unzip -p "$zip" "$file" | cmp -s - "$root/share/glyphedit/$file" || fail "share/glyphedit/$file differs from the release's"
done

# The installed fontconv, found on PATH as a user finds it.
export PATH=$root/bin:$PATH
[ "$(command -v fontconv)" = "$root/bin/fontconv" ] || fail "fontconv is not the installed one"
fontconv --help | grep -q '^usage: fontconv' || fail "fontconv --help"
fontconv "$root/share/glyphedit/SAMPLE.FNT" "$work/sample.psf" --base "$root/share/glyphedit/SAMPLE.FNT" \
    2>"$work/err" && fail "a base without codes 0 to 32 was taken"
grep -q 'has no glyphs for codes 0 to 32 either' "$work/err" || fail "message: $(cat "$work/err")"
fontconv "$root/share/glyphedit/SAMPLE.FNT" "$work/sample.c" 2>"$work/err"
grep -q '^Codes 0 to 32 from ' "$work/err" || fail "no line about the borrowed codes: $(cat "$work/err")"
fontconv "$work/sample.c" - --to fnt 2>"$work/err" | cmp -s - "$root/share/glyphedit/SAMPLE.FNT" ||
    fail "SAMPLE.FNT through C and back differs"
[ -s "$work/err" ] && fail "a conversion that needed nothing said: $(cat "$work/err")"

# The installed man page, found by name under the PREFIX.
MANPATH=$root/share/man MANWIDTH=80 man --warnings fontconv >"$work/man.txt" 2>"$work/man.err" ||
    fail "man fontconv: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "man's warnings: $(cat "$work/man.err")"
grep -q '^EXIT STATUS' "$work/man.txt" || fail "the man page has no EXIT STATUS"
mandoc -T lint "$root/share/man/man1/fontconv.1" || fail "mandoc -T lint"
# --strip (make install-strip): the same files, fontconv without its symbol
# table, and working.
stripped=$work/stripped/usr/local
"$tree/tools/install.sh" --strip "$fontconv" "$zip" "$stripped" >/dev/null
[ "$(cd "$stripped" && find . -type f | sed 's|^\./||' | sort)" = "$expected" ] || fail "--strip installed other files"
[[ $(readelf -S "$root/bin/fontconv") == *.symtab* ]] || fail "the plain install lost its symbols"
[[ $(readelf -S "$stripped/bin/fontconv") == *.symtab* ]] && fail "--strip left the symbol table"
[ "$("$stripped/bin/fontconv" --version)" = "$(fontconv --version)" ] || fail "the stripped fontconv does not run"
echo "installed and used from $root"
