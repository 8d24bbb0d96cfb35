#!/usr/bin/env bash
# tools/dosbox-run.sh PROGRAM.COM [FOLDER]: starts a program of build/dos in a
# DOSBox window. Drive C: is FOLDER (made if it is not there; default: the
# git-ignored folder dos-c at the top of the tree), the user's working
# folder, where the program's files go and stay: no make target deletes it.
# The programs are on drive D: (build/dos), which is on the PATH. DOSBox
# stays at its prompt when the program ends, so its last screen and exit
# state can be seen; close the window or type "exit" to leave.
# DOSBOX names another DOSBox to start (it gets the configuration file).
set -euo pipefail

program=${1:?usage: $0 PROGRAM.COM [FOLDER]}
top=$(cd "$(dirname "$0")/.." && pwd)
programs=$top/build/dos
work=${2:-$top/dos-c}

if [ -z "${DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is empty): DOSBox needs a window to run $program." >&2
    exit 1
fi
if [ ! -f "$programs/$program" ]; then
    echo "$programs/$program is missing: nothing builds it yet." >&2
    exit 1
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
echo "Drive C: is $work: the files you save there stay (make clean leaves it)."
echo "The programs are on drive D: ($programs), on the PATH."

conf=$(mktemp --suffix=.conf)
trap 'rm -f "$conf"' EXIT
cat >"$conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
[autoexec]
mount c "$work"
mount d "$programs"
set PATH=Z:\\;D:\\
c:
${program%.COM}
CONF
"${DOSBOX:-dosbox}" -conf "$conf"
