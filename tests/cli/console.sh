#!/usr/bin/env bash
# fpstatus-decode.exe reading lines typed into a console, under Wine, whose console a
# pseudo-terminal (script) stands for: the lines are read as text, so a Cyrillic letter typed
# is named as such, «ИНН» is known and nothing is "not UTF-8"; Ctrl+Z and Enter end the input;
# no colour codes show. Needs the Wine of the run (tools/check-windows starts it).
# Usage: console.sh WINE PROGRAM.exe
set -euo pipefail
wine=$1 exe=$(realpath "$2")
source "$(dirname "$0")/../../tools/lib.sh"
command -v script >/dev/null || { echo "script is missing: nothing to type into"; exit 0; }
make_scratch
mkfifo "$work/keys"
# Wide enough that no message wraps; Ctrl+Z a key, not the shell's suspend.
script -qfc "stty cols 400 susp undef; $(printf '%q ' "$wine" "$exe") -n" /dev/null <"$work/keys" \
    >"$work/screen" &
console=$!
app_pid=$console  # ended by lib.sh's cleanup if a wait fails
exec 3>"$work/keys"
shown() { tr -d '\r' <"$work/screen" | grep -qF -- "$1"; }
wait_until 60 "the hint for a console" shown "конец ввода — Ctrl+Z, затем Enter"
printf 'ИНН 500100732259\r' >&3
printf '0А 00 80 00 00 04\r' >&3
printf 'Статус: 0A 00 80 00 00 04\r' >&3
wait_until 30 "the typed value" shown "3: 0A 00 80 00 00 04"
printf '\x1a\r' >&3
wait_until 30 "the end of the input" bash -c "! kill -0 $console 2>/dev/null"
exec 3>&-
screen=$(tr -d '\r' <"$work/screen")
status=0
grep -qF "строка 2: буква «А» в «0А 00 80 00 00 04» — кириллическая" <<<"$screen" ||
    { echo "the typed Cyrillic А is not named"; status=1; }
grep -qF "UTF-8" <<<"$screen" && { echo "typed text was taken for another encoding"; status=1; }
grep -qF "строка 1" <<<"$screen" && { echo "the tax number was reported"; status=1; }
grep -q $'\x1b\\[1m' <<<"$screen" && { echo "colour codes shown as text"; status=1; }
[ $status = 0 ] && echo "ok: lines typed into a console" || printf "%s\n" "$screen"
exit $status
