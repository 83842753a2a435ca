#!/usr/bin/env bash
# The Debian package unpacked into a scratch root (dpkg -x): the program installed there
# starts, opens its window with its caption and icon, and closes on Escape; its desktop
# entry launches that program with an icon the package brings.
# Usage: package_extracted.sh PACKAGE.deb
source "$(dirname "$0")/lib.sh"
deb=$1
[ -f "$deb" ] || fail "no package $deb: run tools/package"
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x $deb"

entry=$root/usr/share/applications/fpstatus.desktop
exec_line=$(grep '^Exec=' "$entry") || fail "the desktop entry has no Exec line"
program=$root/usr/bin/${exec_line#Exec=}
[ -x "$program" ] || fail "the desktop entry starts ${exec_line#Exec=}, which the package lacks"
icon=$(grep '^Icon=' "$entry" | cut -d= -f2)
[ -e "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    fail "the desktop entry's icon $icon is not in the package's hicolor theme"

start_x
start_app "$program"
[ "$(xdotool getwindowname "$window")" = "$CAPTION" ] || fail "caption: $(xdotool getwindowname "$window")"
[[ "$(xprop -id "$window" _NET_WM_ICON)" == *"Icon ("* ]] || fail "the window has no icon"
xdotool key Escape
expect_exit 0
echo "PASS"
