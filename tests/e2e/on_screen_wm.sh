#!/usr/bin/env bash
# Under a real window manager (openbox) on an 800 x 800 screen, where the designed place
# leaves no room for the window's frame: the whole frame is on the screen, moved the least,
# and it is put there once, before it is shown, never moved a second time.
# Usage: on_screen_wm.sh PROGRAM
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || fail "openbox is missing: run tools/deps"
command -v xev >/dev/null || fail "xev is missing: run tools/deps"
start_x 800x800
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 "openbox to start ($(cat "$work/openbox.log"))" wm_running
# Every placement of a top-level window (the window manager's frames are the root's children),
# and the root's properties, so that a property set here shows when xev is listening.
xev -root -event substructure -event property >"$work/xev.log" 2>&1 &
xev_listens() {
    xprop -root -f _FPSTATUS_PING 8s -set _FPSTATUS_PING ping
    grep -q '_FPSTATUS_PING' "$work/xev.log"
}
wait_until 10 "xev to listen on the root window" xev_listens
start_app "$1"
# The frame is placed before the window is shown; a second placement would come after. Its
# absence is watched for a second, with the window up.
frame_placed() { grep -q '^ConfigureNotify' "$work/xev.log"; }
wait_until 10 "a placement of the window's frame" frame_placed
frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
frame_placements() {
    grep -A1 '^ConfigureNotify' "$work/xev.log" | grep -E "window $frame, \(" |
        grep -v 'width 1, height 1' || true
}
placed_again() { [ "$(frame_placements | wc -l)" -gt 1 ]; }
never_within 1 "a second placement of the frame $frame" placed_again
placements=$(frame_placements |
    sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\), width ([0-9]+), height ([0-9]+).*/\1 \2 \3 \4/')
[ -n "$placements" ] || fail "no placement of the frame $frame seen: $(cat "$work/xev.log")"
[ "$(wc -l <<<"$placements")" = 1 ] || fail "the frame was placed more than once: $placements"
read -r x y w h <<<"$placements"
((w > 536 && h > 427)) || fail "the frame ${w}x$h is not larger than the window"
((x >= 0 && y >= 0 && x + w <= 800 && y + h <= 800)) ||
    fail "the frame ${w}x$h at $x,$y is not wholly on the 800x800 screen"
# The least move: the right edge on the screen's, the top where it was designed.
[ "$((x + w)) $y" = "800 205" ] || fail "the frame ${w}x$h is at $x,$y, expected its right edge at 800 and its top at 205"
echo PASS
