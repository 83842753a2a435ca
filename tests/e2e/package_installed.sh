#!/usr/bin/env bash
# The two Debian packages installed with dpkg -i: /usr/bin/fpstatus starts and closes on
# Escape, /usr/bin/fpstatus-decode decodes a value, and dpkg --purge removes every file the
# packages brought. This changes the machine, so it runs only as root on a throw-away machine:
# in CI (CI=true) or when FPSTATUS_TEST_DPKG_INSTALL=1 asks for it; otherwise it is skipped
# (exit 77).
# Usage: package_installed.sh FPSTATUS.deb FPSTATUS-DECODE.deb
source "$(dirname "$0")/lib.sh"
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
[ "${CI:-}" = true ] || [ "${FPSTATUS_TEST_DPKG_INSTALL:-}" = 1 ] ||
    skip "installs into /usr: runs in CI, or with FPSTATUS_TEST_DPKG_INSTALL=1"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for package in fpstatus fpstatus-decode; do
    installed $package && skip "$package is already installed here; it is left alone"
done
debs=("$1" "$2")
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || fail "no package $deb: run tools/package"
done

installed=""
purge() {
    [ -n "$installed" ] || return 0
    installed=""
    dpkg --purge fpstatus fpstatus-decode >"$work/purge.log" 2>&1
}
trap 'purge; cleanup' EXIT
installed=yes
dpkg -i "${debs[@]}" >"$work/install.log" 2>&1 || fail "dpkg -i: $(cat "$work/install.log")"
files=$(dpkg -L fpstatus fpstatus-decode | while read -r f; do [ -f "$f" ] && echo "$f"; done)

start_x
start_app /usr/bin/fpstatus
xdotool key Escape
expect_exit 0

got=$(/usr/bin/fpstatus-decode "00 00 00 00 00 01" </dev/null) || fail "fpstatus-decode failed: $got"
[ "$got" = "00 00 00 00 00 01
Байт 6. Фискальная память: 01 = 00000001
  бит 0: * Фискальная память установлена в режим Read Only" ] || fail "fpstatus-decode printed: $got"

purge || fail "dpkg --purge: $(cat "$work/purge.log")"
for package in fpstatus fpstatus-decode; do
    installed $package && fail "$package is still installed after dpkg --purge"
done
for f in $files; do [ -e "$f" ] && fail "$f is left after dpkg --purge"; done
echo "PASS"
