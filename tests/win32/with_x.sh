#!/bin/sh
# Runs a command (a Windows program under Wine) on a private X server, so that its windows
# have a display of their own. Usage: with_x.sh COMMAND [ARGS...]
# Uses the Wine folder in WINEPREFIX (tools/check-windows makes one per run), or a new one.
set -eu
work=$(mktemp -d)
xvfb_pid=""
own_prefix=""
cleanup() {
    if [ -n "$own_prefix" ]; then
        /usr/lib/wine/wineserver -k 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ -z "${WINEPREFIX:-}" ]; then
    own_prefix=1
    export WINEPREFIX="$work/wine"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi

# Wine draws the windows' frames itself and does not wait for a window manager that is not
# there (2 s at each window's end otherwise).
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# -displayfd picks a free display number, so that runs can go side by side.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
status=0
"$@" || status=$?
exit $status
