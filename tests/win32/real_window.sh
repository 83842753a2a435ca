#!/bin/bash
# The real fpstatus.exe under Wine, driven with xdotool as a user drives it and read back from
# outside with fpstatus-probe.exe (WM_GETTEXT, MSAA, EnumWindows). Runs inside tools/wine-on-x.
# Usage: real_window.sh FPSTATUS.EXE PROBE.EXE
set -euo pipefail
source "$(dirname "$0")/../../tools/lib.sh"
exe=$1
probe_exe=$2
trap 'cleanup' EXIT

probe() { "$WINE" "$probe_exe" "$@" | tr -d '\r'; }
# A probe's answer, asked again while it has none.
answer() {
    local got=""
    has_answer() { got=$(probe "$@" 2>/dev/null) && [ -n "$got" ]; }
    poll 10 has_answer "$@" || fail "no answer to: probe $*"
    echo "$got"
}
expect() {  # expect WHAT EXPECTED GOT
    [ "$2" = "$3" ] || fail "$1: expected \"$2\", got \"$3\""
    echo "ok: $1: $3"
}
click() { xdotool mousemove --sync $1 $2 click 1; }

"$WINE" "$exe" >/dev/null 2>&1 &
app_pid=$!
wait_window "$CAPTION" 30 >/dev/null || fail "no window"

names="field: Байты статуса
list: Байт 1, Общего назначения, 8 lines, line 1 check box \"резерв\"
list: Байт 2, Общего назначения, 8 lines, line 1 check box \"резерв\"
list: Байт 3, Общего назначения, 8 lines, line 1 check box \"резерв\"
list: Байт 4, Состояние переключателей, 8 lines, line 1 check box \"резерв\"
list: Байт 5, Фискальная память, 8 lines, line 1 check box \"резерв\"
list: Байт 6, Фискальная память, 8 lines, line 1 check box \"резерв\""
# A reader's first questions may meet a busy Wine: asked again until answered.
expect "names" "$names" "$(eventually "$names" probe names)"

# A click in the field (on its first character) and typing.
click $(answer fieldpoint)
xdotool type --delay 40 0A0080000004
expect "typed field" "0A 00 80 00 00 04" "$(eventually "0A 00 80 00 00 04" probe field)"
expect "typed ticks" "0A 00 80 00 00 04" "$(eventually "0A 00 80 00 00 04" probe ticks)"

# Alt with an arrow moves the caret as the arrow does, and the Alt let go leaves the keys with
# the field (no menu takes the next one).
xdotool key Home alt+Right alt+Right
xdotool type 5
expect "Alt+Right twice, then 5" "0A 50 80 00 00 04" "$(eventually "0A 50 80 00 00 04" probe field)"
xdotool key alt+Left
xdotool type 0
expect "Alt+Left, then 0" "0A 00 80 00 00 04" "$(eventually "0A 00 80 00 00 04" probe field)"

# A click on the check box of byte 1's first line.
click $(answer boxpoint 1 0)
expect "ticked field" "8A 00 80 00 00 04" "$(eventually "8A 00 80 00 00 04" probe field)"
expect "ticked ticks" "8A 00 80 00 00 04" "$(eventually "8A 00 80 00 00 04" probe ticks)"

# ZZ pasted through the clipboard at byte 1: its blanked first digit, then the pasted text,
# each reported in a message box of its own.
# xclip stays in the background to serve the clipboard: with this test's output it would keep
# ctest waiting for the end of it as long as the run's X server lives.
printf ZZ | xclip -selection clipboard >/dev/null 2>&1
click $(answer fieldpoint)
xdotool key shift+Insert
expected_boxes=("fpstatus	'\$ A' is not a valid integer value" "fpstatus	'\$ZZ' is not a valid integer value")
for expected in "${expected_boxes[@]}"; do
    box=$(answer boxes)
    expect "message box" "$expected" "$(cut -f1,2 <<<"$box")"
    [ "$(wc -l <<<"$box")" -eq 1 ] || fail "more than one box at a time: $box"
    click $(cut -f3 <<<"$box")
    box_closed() { [ "$(probe boxes)" != "$box" ]; }
    wait_until 10 "the message box to close" box_closed
done
expect "pasted field" "ZZ 00 80 00 00 04" "$(eventually "ZZ 00 80 00 00 04" probe field)"
expect "pasted ticks" "8A 00 80 00 00 04" "$(eventually "8A 00 80 00 00 04" probe ticks)"
[ -z "$(probe boxes)" ] || fail "a message box too many: $(probe boxes)"

# A paste writes the field as a whole: Escape closes the window.
xdotool key Escape
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
poll 10 app_ended || fail "still running after Escape: $(probe field)"
wait "$app_pid" || fail "exit code $?"
app_pid=""
echo "ok: Escape closed the window"
