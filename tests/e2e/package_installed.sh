#!/usr/bin/env bash
# The Debian package installed with dpkg -i: /usr/bin/fpstatus starts and closes on Escape,
# and dpkg --purge removes every file the package brought. This changes the machine, so it
# runs only as root on a throw-away machine: in CI (CI=true) or when
# FPSTATUS_TEST_DPKG_INSTALL=1 asks for it; otherwise it is skipped (exit 77).
# Usage: package_installed.sh PACKAGE.deb
source "$(dirname "$0")/lib.sh"
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
[ "${CI:-}" = true ] || [ "${FPSTATUS_TEST_DPKG_INSTALL:-}" = 1 ] ||
    skip "installs into /usr: runs in CI, or with FPSTATUS_TEST_DPKG_INSTALL=1"
dpkg-query -W -f='${Status}' fpstatus 2>/dev/null | grep -q 'install ok installed' &&
    skip "fpstatus is already installed here; it is left alone"
deb=$1
[ -f "$deb" ] || fail "no package $deb: run tools/package"

installed=""
purge() {
    [ -n "$installed" ] || return 0
    installed=""
    dpkg --purge fpstatus >"$work/purge.log" 2>&1
}
trap 'purge; cleanup' EXIT
installed=yes
dpkg -i "$deb" >"$work/install.log" 2>&1 || fail "dpkg -i: $(cat "$work/install.log")"
files=$(dpkg -L fpstatus | while read -r f; do [ -f "$f" ] && echo "$f"; done)

start_x
start_app /usr/bin/fpstatus
xdotool key Escape
expect_exit 0

purge || fail "dpkg --purge: $(cat "$work/purge.log")"
dpkg-query -W -f='${Status}' fpstatus 2>/dev/null | grep -q 'install ok installed' &&
    fail "fpstatus is still installed after dpkg --purge"
for f in $files; do [ -e "$f" ] && fail "$f is left after dpkg --purge"; done
echo "PASS"
