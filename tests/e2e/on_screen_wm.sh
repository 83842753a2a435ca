#!/usr/bin/env bash
# Under a real window manager (openbox) on an 800 x 800 screen, where the designed place
# leaves no room for the window's frame: the whole frame is on the screen, moved the least,
# and it is put there once, before it is shown, never moved a second time. Given a screen, a
# scale factor and where the frame's right, top and bottom edges are expected (in screen
# pixels), the same there; the window made smaller where it does not fit.
# Usage: on_screen_wm.sh PROGRAM [WIDTHxHEIGHT SCALE RIGHT TOP [BOTTOM]]
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || fail "openbox is missing: run tools/deps"
command -v xev >/dev/null || fail "xev is missing: run tools/deps"
screen=${2:-800x800}
export QT_SCALE_FACTOR=${3:-1}
expected_right=${4:-800}
expected_top=${5:-205}
expected_bottom=${6:-}
screen_w=${screen%x*}
screen_h=${screen#*x}
start_x "$screen"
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
# Scaled by a fraction, Qt itself places it once more as it is mapped (see below).
most_placements=1
[ "$QT_SCALE_FACTOR" = 1 ] || most_placements=2
placed_again() { [ "$(frame_placements | wc -l)" -gt "$most_placements" ]; }
never_within 1 "a further placement of the frame $frame" placed_again
placements=$(frame_placements |
    sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\), width ([0-9]+), height ([0-9]+).*/\1 \2 \3 \4/')
[ -n "$placements" ] || fail "no placement of the frame $frame seen: $(cat "$work/xev.log")"
# Scaled by a fraction, Qt itself configures the window a second time as it is mapped, a
# pixel or two from the first (with no rule of ours involved); its edges then count to within
# the two screen pixels of one of Qt's.
slack=0
if [ "$QT_SCALE_FACTOR" = 1 ]; then
    [ "$(wc -l <<<"$placements")" = 1 ] ||
        fail "the frame was placed more than once: $(tr "\n" ";" <<<"$placements")"
else
    slack=2
fi
read -r x y w h <<<"$(tail -n 1 <<<"$placements")"
client_w=$(xwininfo -id "$window" | awk '/Width:/ {print $NF}')
client_h=$(xwininfo -id "$window" | awk '/Height:/ {print $NF}')
((w > client_w && h > client_h)) || fail "the frame ${w}x$h is not larger than the window"
((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) ||
    fail "the frame ${w}x$h at $x,$y is not wholly on the $screen screen"
# The least move: by default the right edge on the screen's, the top where it was designed.
near() { (($1 - $2 <= slack && $2 - $1 <= slack)); }
near $((x + w)) "$expected_right" && near "$y" "$expected_top" ||
    fail "the frame ${w}x$h is at $x,$y, expected its right edge at $expected_right and its top at $expected_top"
[ -z "$expected_bottom" ] || near $((y + h)) "$expected_bottom" ||
    fail "the frame ${w}x$h is at $x,$y, expected its bottom edge at $expected_bottom"
echo "the frame ${w}x$h at $x,$y on the $screen screen at scale $QT_SCALE_FACTOR"
echo PASS
