#!/usr/bin/env bash
# A paste that blanks a digit makes the real program report the byte in a message box
# titled with the program's name and centred on the screen; after OK, typing goes on.
source "$(dirname "$0")/lib.sh"
start_x
start_app "$1"

echo -n "1234" | xclip -selection clipboard
xdotool key shift+Insert
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^fpstatus$' | head -n 1) ||
    fail "no message box titled fpstatus"
eval "$(xdotool getwindowgeometry --shell "$box")"
centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
screen_w=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1] }')
screen_h=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
[ $((centre_x - screen_w / 2)) -ge -2 ] && [ $((centre_x - screen_w / 2)) -le 2 ] &&
    [ $((centre_y - screen_h / 2)) -ge -2 ] && [ $((centre_y - screen_h / 2)) -le 2 ] ||
    fail "the box is centred at $centre_x,$centre_y on a ${screen_w}x${screen_h} screen"
xdotool key Return

# The paste goes on to 12 34 after the box; the caret then stands on byte 3.
xdotool key 7
xdotool mousemove --window "$window" 20 30 click 1
xdotool key Home shift+End ctrl+Insert
read_field() { xclip -o -selection clipboard; }
text=$(eventually "12 34 70 00 00 00" read_field)
[ "$text" = "12 34 70 00 00 00" ] || fail "the field reads '$text'"
# Typing has set the field's modified state, so Escape would enter "0": close by the button.
xdotool mousemove --window "$window" 490 24 click 1
expect_exit 0
echo PASS
