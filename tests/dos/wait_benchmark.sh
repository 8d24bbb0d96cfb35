#!/usr/bin/env bash
# Benchmark of the console's 50 ms wait in DOSBox, at the fastest emulated
# processor (cycles=max) and at a slow one (cycles=3000): WAITBNCH.COM times
# 400 waits against the BIOS timer ticks. Prints the mean wait of each run and
# whether it lies within 2% of 50 ms; exits non-zero if one does not.
# Usage: wait_benchmark.sh [WAITBNCH.COM]   (default build/dos/WAITBNCH.COM)
set -euo pipefail

program=$(realpath "${1:-build/dos/WAITBNCH.COM}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/WAITBNCH.COM"

status=0
for cycles in max 3000; do
    cat >"$work/dosbox.conf" <<CONF
[dosbox]
machine=svga_s3
[cpu]
core=auto
cycles=$cycles
[mixer]
nosound=true
[autoexec]
mount c $work
c:
WAITBNCH > RESULT.TXT
exit
CONF
    rm -f "$work/RESULT.TXT"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
        dosbox -conf "$work/dosbox.conf" >/dev/null 2>&1 || true
    line=$(tr -d '\r' <"$work/RESULT.TXT" 2>/dev/null || true)
    # waits N ticks T mean_hundredths_ms H
    read -r _ waits _ ticks _ hundredths <<<"$line" || true
    if [ -z "${hundredths:-}" ]; then
        echo "cycles=$cycles: no result from WAITBNCH.COM"
        status=1
        continue
    fi
    mean=$(printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100)))
    if [ "$hundredths" -ge 4900 ] && [ "$hundredths" -le 5100 ]; then verdict="within 2%"; else verdict="OUTSIDE 2%"; status=1; fi
    echo "cycles=$cycles: $waits waits took $ticks ticks, mean wait $mean ms ($verdict of 50 ms)"
done
exit $status
