#!/usr/bin/env bash
# tests/make_run_test.sh TOP: make run's DOSBox start, with a stand-in for
# DOSBox that keeps the configuration it is given. Drive C: must be the
# working folder (made when missing, named to the user), the programs on the
# PATH from drive D:, the program started by name; the default folder is
# git-ignored and no make target deletes it.
set -euo pipefail
top=${1:?usage: $0 TOP}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$scratch/dosbox" <<'FAKE'
#!/bin/sh
cp "$2" "$(dirname "$0")/seen.conf"
FAKE
chmod +x "$scratch/dosbox"

work="$scratch/my fonts"
for program in GLYPHEDT LOGOGLOW; do
    rm -f "$scratch/seen.conf"
    said=$(DISPLAY=:0 DOSBOX="$scratch/dosbox" "$top/tools/dosbox-run.sh" $program.COM "$work")
    [ -d "$work" ] || fail "$program: the working folder was not made"
    grep -qF "Drive C: is $work" <<<"$said" || fail "$program: the start does not say where files go: $said"
    conf=$(cat "$scratch/seen.conf")
    grep -qxF "mount c \"$work\"" <<<"$conf" || fail "$program: drive C: is not the working folder: $conf"
    grep -qxF "mount d \"$top/build/dos\"" <<<"$conf" || fail "$program: the programs are not drive D:"
    grep -qxF 'set PATH=Z:\;D:\' <<<"$conf" || fail "$program: drive D: is not on the PATH"
    [ "$(tail -n 1 <<<"$conf")" = "$program" ] || fail "$program: not started by its name: $conf"
done

touch "$work/FONT.FNT"
DISPLAY=:0 DOSBOX="$scratch/dosbox" "$top/tools/dosbox-run.sh" GLYPHEDT.COM "$work" >/dev/null
[ -f "$work/FONT.FNT" ] || fail "a second start lost a file of the working folder"

# What make would run is taken whole before it is searched: a grep -q that
# stops reading at its match would end make with SIGPIPE, a failure here.
cd "$top"
plan=$(make -n run)
grep -qF "tools/dosbox-run.sh GLYPHEDT.COM \"$top/dos-c\"" <<<"$plan" || fail "make run's default folder is not dos-c"
plan=$(make -n run DIR="$work")
grep -qF "tools/dosbox-run.sh GLYPHEDT.COM \"$work\"" <<<"$plan" || fail "make run ignores DIR"
plan=$(make -n run-logoglow)
grep -qF "tools/dosbox-run.sh LOGOGLOW.COM \"$top/dos-c\"" <<<"$plan" || fail "make run-logoglow's folder"
git check-ignore -q dos-c/ || fail "dos-c is not git-ignored"
for target in $(sed -n 's/^\.PHONY: *//p' Makefile); do
    plan=$(make -n "$target" 2>/dev/null || true)
    if grep -E '\brm\b' <<<"$plan" | grep -F 'dos-c' >/dev/null; then
        fail "make $target deletes dos-c"
    fi
done
echo "make run keeps the user's files"
