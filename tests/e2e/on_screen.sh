#!/usr/bin/env bash
# The real window opens wholly on a screen of the given size and scale factor, with its
# top-left corner where expected (in screen pixels), made smaller where it does not fit.
# Usage: on_screen.sh PROGRAM WIDTHxHEIGHT SCALE X Y
source "$(dirname "$0")/lib.sh"
screen=$2
start_x "$screen"
export QT_SCALE_FACTOR=$3
start_app "$1"
geometry() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
read -r x y w h <<<"$(geometry)"
[ "$x $y" = "$4 $5" ] || fail "on a $screen screen at scale $3 the window is at $x,$y, expected $4,$5"
screen_w=${screen%x*}
screen_h=${screen#*x}
((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) ||
    fail "the window ${w}x$h at $x,$y is not wholly on the $screen screen"
echo "the window ${w}x$h at $x,$y on the $screen screen at scale $3"
echo "PASS"
