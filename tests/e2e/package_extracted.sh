#!/usr/bin/env bash
# The two Debian packages unpacked into a scratch root (dpkg -x). fpstatus: the program
# installed there starts, opens its window with its caption and icon, and closes on Escape;
# its desktop entry launches that program with an icon the package brings; every file of
# another Debian package that the open window has mapped (libraries, plugins, fonts) comes
# from a package that its Depends bring, so an install without recommended packages opens the
# window. fpstatus-decode: it decodes a value and links nothing of Qt.
# Usage: package_extracted.sh FPSTATUS.deb FPSTATUS-DECODE.deb
source "$(dirname "$0")/lib.sh"
deb=$1 decode_deb=$2
for package in "$deb" "$decode_deb"; do
    [ -f "$package" ] || fail "no package $package: run tools/package"
done
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x $deb"
dpkg -x "$decode_deb" "$work/decode" || fail "dpkg -x $decode_deb"

decode=$work/decode/usr/bin/fpstatus-decode
[ -x "$decode" ] || fail "fpstatus-decode is not in $decode_deb"
readelf -d "$decode" | grep -i 'NEEDED.*libQt' && fail "fpstatus-decode links Qt"
[ -e "$root/usr/bin/fpstatus-decode" ] && fail "fpstatus-decode is in the window's package too"
expected="0A 00 80 00 00 04
Байт 1. Общего назначения: 0A = 00001010
  бит 3: Неподключен дисплей
  бит 1: * Код полученной команды неверен
Байт 3. Общего назначения: 80 = 10000000
  бит 7: резерв
Байт 6. Фискальная память: 04 = 00000100
  бит 2: * Последнее фискальное закрытие завершилось с ошибкой"
got=$("$decode" "0A 00 80 00 00 04" </dev/null) || fail "fpstatus-decode failed: $got"
[ "$got" = "$expected" ] || fail "fpstatus-decode printed: $got"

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

# What the drawn window has mapped, by the Debian package it comes from.
# dpkg may know a library under /lib that the loader found in /usr/lib, so both names are
# asked; a file of no package (a font cache, say) is nobody's dependency.
mapfile -t mapped < <(awk '$6 ~ /^\// { print $6 }' "/proc/$app_pid/maps" | sort -u | grep -v "^$root/")
owners=$({ dpkg -S "${mapped[@]}" "${mapped[@]#/usr}" 2>/dev/null || true; } |
    sed 's|: /.*||; s/:[a-z0-9]*//g' | tr ', ' '\n\n' | grep . | LC_ALL=C sort -u)
grep -q '^fonts-' <<<"$owners" || fail "the window has mapped no font file of a package"
python3 "$(dirname "$0")/depends_closure.py" "$(dpkg-deb -f "$deb" Depends)" >"$work/closure"
# Qt opens libXcursor only if it is there (for the desktop's pointer theme; without it X's
# own pointers show), and libXrender comes with it: neither is needed for the window.
printf '%s\n' libxcursor1 libxrender1 >>"$work/closure"
missing=$(LC_ALL=C comm -23 <(echo "$owners") <(LC_ALL=C sort -u "$work/closure"))
[ -z "$missing" ] || fail "the window uses files of packages its Depends do not bring:" $missing

xdotool key Escape
expect_exit 0
echo "PASS"
