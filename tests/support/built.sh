#!/usr/bin/env bash
# tests/support/built.sh TARGET FILE...: the check of a fixture whose files a
# build makes before the tests run (make test builds everything first, then
# runs CTest). It passes when every FILE is there; otherwise it fails with
# one line that names the missing files and the make target that makes them.
set -euo pipefail
target=${1:?usage: $0 TARGET FILE...}
shift
missing=()
for file in "$@"; do
    [ -e "$file" ] || missing+=("$file")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "missing: ${missing[*]}; make $target builds it (make test builds everything before the tests)" >&2
exit 1
