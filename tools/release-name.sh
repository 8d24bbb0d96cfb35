#!/usr/bin/env bash
# tools/release-name.sh: the base name of the release's files, GLYPH and the
# version's three numbers (1.0.0 gives GLYPH100), which is eight characters
# as DOS file areas want; it stops if VERSION does not fit that.
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
version=$(head -n 1 "$tree/VERSION")
if [[ ! $version =~ ^([0-9])\.([0-9])\.([0-9])$ ]]; then
    echo "release-name.sh: VERSION '$version' is not three one-digit numbers (X.Y.Z): no 8.3 name for it" >&2
    exit 1
fi
echo "GLYPH${BASH_REMATCH[1]}${BASH_REMATCH[2]}${BASH_REMATCH[3]}"
