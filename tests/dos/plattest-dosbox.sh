#!/usr/bin/env bash
# tests/dos/plattest-dosbox.sh PLATTEST.COM: runs the backend checks in a
# headless DOSBox (four runs, see plattest.cpp) and checks what they left:
# their output, their exit codes and the file written through DOS.
set -uo pipefail

com=${1:?usage: $0 PLATTEST.COM}
[ -f "$com" ] || { echo "$com is missing: build the DOS programs first (make dos)"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$com" "$dir/PLATTEST.COM"

# EL.BAT FILE writes the exit code of the program run before it into FILE:
# DOS batch files only have IF ERRORLEVEL n (code >= n), so count down.
{
    for i in $(seq 255 -1 0); do printf 'IF ERRORLEVEL %d GOTO L%d\r\n' "$i" "$i"; done
    for i in $(seq 255 -1 0); do printf ':L%d\r\nECHO %d>%%1\r\nGOTO END\r\n' "$i" "$i"; done
    printf ':END\r\n'
} >"$dir/EL.BAT"
printf '%s\r\n' 'PLATTEST > OUTA.TXT' 'CALL EL.BAT CODEA.TXT' \
    'PLATTEST BREAK > OUTB.TXT' 'CALL EL.BAT CODEB.TXT' \
    'PLATTEST CBREAK > OUTD.TXT' 'CALL EL.BAT CODED.TXT' \
    'PLATTEST AFTER > OUTC.TXT' 'CALL EL.BAT CODEC.TXT' >"$dir/RUN.BAT"
cat >"$dir/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
[mixer]
nosound=true
[autoexec]
mount c "$dir"
c:
call run.bat
exit
CONF

HOME=$dir SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 30 dosbox -conf "$dir/dosbox.conf" -noconsole >"$dir/dosbox.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "DOSBox ended with status $status (124: killed after 30 s)"
    cat "$dir/dosbox.log"
    exit 1
fi

text() { tr -d '\r' <"$dir/$1" 2>/dev/null; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }

echo "--- PLATTEST"; text OUTA.TXT
[ "$(text CODEA.TXT)" = 0 ] || fail "PLATTEST ended with exit code '$(text CODEA.TXT)', not 0"
text OUTA.TXT | grep -q '^failed checks: 0000$' || fail "PLATTEST did not finish all checks cleanly"
! text OUTA.TXT | grep -q FAIL || fail "PLATTEST reports failed checks"

echo "--- PLATTEST BREAK"; text OUTB.TXT
[ "$(text CODEB.TXT)" = 255 ] || fail "PLATTEST BREAK ended with exit code '$(text CODEB.TXT)', not 255"

echo "--- PLATTEST CBREAK"; text OUTD.TXT
[ "$(text CODED.TXT)" = 255 ] || fail "PLATTEST CBREAK ended with exit code '$(text CODED.TXT)', not 255"

echo "--- PLATTEST AFTER"; text OUTC.TXT
[ "$(text CODEC.TXT)" = 0 ] || fail "PLATTEST AFTER ended with exit code '$(text CODEC.TXT)', not 0"
text OUTC.TXT | grep -q '^bss: zero$' || fail ".bss was not cleared at start"
before=$(text OUTA.TXT | grep '^vectors:')
after=$(text OUTC.TXT | grep '^vectors:')
[ -n "$before" ] && [ "$before" = "$after" ] ||
    fail "break vectors after the runs ($after) differ from before ($before)"

expected=$(for i in $(seq 0 255); do printf '%02x' "$i"; done)
[ "$(od -An -v -tx1 "$dir/DATA.BIN" 2>/dev/null | tr -d ' \n')" = "$expected" ] ||
    fail "DATA.BIN on the host does not hold the bytes 0 to 255"
exit $failed
