#!/usr/bin/env bash
# A user types A5 into the real window, sees the lines of byte 1 ticked, ticks one more
# with the pointer, and copies the field's text to read the composed bytes.
source "$(dirname "$0")/lib.sh"

# Where the window draws the first list: the scroll box (4,52) with its 2-pixel frame, the
# group box (5,8), the list (8,16) with its 2-pixel frame; lines are 13 pixels high and the
# check box is the first 13 pixels of a line.
readonly LIST1_X=21 LIST1_Y=80 LINE=13
box_centre_x=$((LIST1_X + 7))
box_centre_y() { echo $((LIST1_Y + LINE * $1 + 6)); }

# The ticked lines of byte 1, as the pixels show them: a ticked box has a dark mark.
ticked_lines() {
    import -window "$window" "$work/shot.png"
    local line grey out=""
    for line in 0 1 2 3 4 5 6 7; do
        grey=$(convert "$work/shot.png" -crop "5x5+$((box_centre_x - 2))+$(($(box_centre_y "$line") - 2))" \
            +repage -colorspace gray -format '%[fx:mean]' info:)
        if awk -v g="$grey" 'BEGIN { exit !(g < 0.8) }'; then out+="$line"; fi
    done
    echo "$out"
}

field_text() {
    xdotool mousemove --window "$window" 20 30 click 1
    xdotool key Home shift+End ctrl+Insert
    xclip -o -selection clipboard
}

start_x
start_app "$1"

got=$(ticked_lines)
[ "$got" = "" ] || fail "lines ticked at the start: '$got'"
xdotool type --delay 50 a5
got=$(eventually 0257 ticked_lines)
[ "$got" = "0257" ] || fail "after typing A5 the ticked lines are '$got'"

xdotool mousemove --window "$window" "$box_centre_x" "$(box_centre_y 1)" click 1
got=$(eventually 01257 ticked_lines)
[ "$got" = "01257" ] || fail "after the click the ticked lines are '$got'"
text=$(eventually "E5 00 00 00 00 00" field_text)
[ "$text" = "E5 00 00 00 00 00" ] || fail "the field reads '$text'"

# The wheel over a list scrolls the box that holds the lists; the lines themselves stay.
import -window "$window" "$work/before.png"
xdotool mousemove --window "$window" 250 "$(box_centre_y 4)" click 5
# Only the lists are compared: the field's caret blinks.
lists_moved() {
    import -window "$window" "$work/after.png"
    for shot in before after; do
        convert "$work/$shot.png" -crop "400x150+$LIST1_X+$LIST1_Y" +repage "$work/$shot-lists.png"
    done
    local pixels
    pixels=$(compare -metric AE "$work/before-lists.png" "$work/after-lists.png" null: 2>&1 || true)
    [ "${pixels%% *}" != "0" ] && echo moved
}
[ "$(eventually moved lists_moved)" = moved ] || fail "the wheel over a list did not scroll the box"

xdotool key Escape
expect_exit 0
echo "PASS"
