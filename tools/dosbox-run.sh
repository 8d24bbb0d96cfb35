#!/usr/bin/env bash
# tools/dosbox-run.sh PROGRAM.COM: starts a program of build/dos in a DOSBox
# window, with build/dos mounted as drive C:. DOSBox stays at its prompt when
# the program ends, so its last screen and exit state can be seen; close the
# window or type "exit" to leave.
set -euo pipefail

program=${1:?usage: $0 PROGRAM.COM}
dir=$(cd "$(dirname "$0")/.." && pwd)/build/dos

if [ -z "${DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is empty): DOSBox needs a window to run $program." >&2
    exit 1
fi
if [ ! -f "$dir/$program" ]; then
    echo "$dir/$program is missing: nothing builds it yet." >&2
    exit 1
fi

conf=$(mktemp --suffix=.conf)
trap 'rm -f "$conf"' EXIT
cat >"$conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
[autoexec]
mount c "$dir"
c:
$program
CONF
dosbox -conf "$conf"
