#!/usr/bin/env bash
# The real program opens its window with the caption, and Escape closes it cleanly.
source "$(dirname "$0")/lib.sh"
start_x
start_app "$1"
[ "$(xdotool getwindowname "$window")" = "$CAPTION" ] || fail "caption: $(xdotool getwindowname "$window")"
xdotool key Escape
expect_exit 0
echo "PASS"
