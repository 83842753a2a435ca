#!/usr/bin/env bash
# The real program opens its window with its caption and icon, and Escape closes it cleanly.
source "$(dirname "$0")/lib.sh"
start_x
start_app "$1"
[ "$(xdotool getwindowname "$window")" = "$CAPTION" ] || fail "caption: $(xdotool getwindowname "$window")"
# The window carries the program's own icon, which a taskbar or window list shows.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == *"Icon ("* ]] || fail "the window has no icon: $icon"
xdotool key Escape
expect_exit 0
echo "PASS"
