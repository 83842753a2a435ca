#!/bin/bash
# fpstatus.exe's window on screens of several sizes at 96, 144 and 192 dpi (Wine's LogPixels):
# PLACEMENT.EXE (PlacementWin32.cpp) opens the window on each and checks it. Each screen is an
# X server of its own with a Wine server of its own on the one prefix of this test, never the
# run's: the setting changes the whole prefix.
# Usage: screens.sh PLACEMENT.EXE   (SCREENS="800x600 ..." for other screens)
set -euo pipefail
source "$(dirname "$0")/../../tools/lib.sh"
exe=$1
unset DISPLAY WINEPREFIX
make_scratch
status=0
for screen in ${SCREENS:-800x600 1024x768 1366x768 1280x1024 1920x1080 3840x2160}; do
    # The last screen's Wine and X server end before the next screen's start.
    end_wine
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid"; fi
    start_xvfb "$screen"
    start_wine
    for dpi in 96 144 192; do
        "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1 || fail "could not set $dpi dpi"
        echo "== $screen at $dpi dpi"
        "$WINE" "$exe" </dev/null | tr -d '\r' || status=1
    done
done
exit $status
