#!/usr/bin/env bash
# vgatest-run.sh VGATEST.COM: runs the program headless in DOSBox in a scratch
# folder and fails unless its report exists and every check in it passed.
set -euo pipefail

program=${1:?usage: $0 VGATEST.COM}
[ -f "$program" ] || { echo "$program is missing: build the DOS programs first (make dos)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/VGATEST.COM"
cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
[cpu]
cycles=max
[mixer]
nosound=true
[autoexec]
mount c "$work"
c:
VGATEST.COM
exit
CONF
if ! HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 \
    dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1; then
    echo "DOSBox failed or was killed after 30 s:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi

report="$work/VGATEST.TXT"
[ -s "$report" ] || { echo "VGATEST.COM wrote no report" >&2; exit 1; }
tr -d '\r' <"$report"
if grep -q '^FAIL' "$report"; then exit 1; fi
