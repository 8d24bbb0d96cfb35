#!/usr/bin/env bash
# tools/source-date.sh: the time that the release's files carry, in seconds
# since 1970: SOURCE_DATE_EPOCH when it is set, else the time of the tree's
# last commit, so that every build of one commit gives the same bytes.
set -euo pipefail
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
    exit 0
fi
tree=$(cd "$(dirname "$0")/.." && pwd)
git -C "$tree" log -1 --format=%ct 2>/dev/null || {
    echo "source-date.sh: $tree has no git history to take the files' time from; set SOURCE_DATE_EPOCH" >&2
    exit 1
}
