#!/usr/bin/env bash
# tools/install.sh [--strip] FONTCONV RELEASE_ZIP ROOT: fontconv in ROOT/bin,
# its man page in ROOT/share/man/man1, and the DOS release's files (the ZIP's,
# as tools/make-dist.sh makes it) in ROOT/share/glyphedit. make install calls
# it with ROOT = $(DESTDIR)$(PREFIX); make install-strip adds --strip, which
# installs fontconv without its symbols (install -s, as GNU packages do).
set -euo pipefail

strip=()
if [ "${1:-}" = --strip ]; then
    strip=(-s)
    shift
fi
fontconv=${1:?usage: $0 [--strip] FONTCONV RELEASE_ZIP ROOT}
release=${2:?usage: $0 [--strip] FONTCONV RELEASE_ZIP ROOT}
root=${3:?usage: $0 [--strip] FONTCONV RELEASE_ZIP ROOT}
tree=$(cd "$(dirname "$0")/.." && pwd)

install -d "$root/bin" "$root/share/man/man1" "$root/share/glyphedit"
install "${strip[@]}" -m 755 "$fontconv" "$root/bin/fontconv"
install -m 644 "$tree/tools/fontconv/fontconv.1" "$root/share/man/man1/fontconv.1"
unzip -q -o -d "$root/share/glyphedit" "$release"
chmod 644 "$root/share/glyphedit"/*
echo "$root: bin/fontconv, share/man/man1/fontconv.1, share/glyphedit/ ($(cd "$root/share/glyphedit" && echo *))"
