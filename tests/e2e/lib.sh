# Shared by the real-window tests and tools/screenshot: a private X server and the program
# running in it.
set -euo pipefail

readonly CAPTION='Состояние регистратора'
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
app_pid=""
xvfb_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Usage: start_x [WIDTHxHEIGHT]   (1024x768 unless given)
start_x() {
    for tool in Xvfb xdotool xprop import convert xclip; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run tools/deps"
    done
    # -displayfd picks a free display number, so tests can run side by side; -noreset keeps
    # the server up between one client and the next.
    Xvfb -displayfd 5 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 5>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Starts the program and waits for its window; sets $window.
start_app() {
    "$1" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "$CAPTION" | head -n 1) ||
        fail "no window named $CAPTION: $(cat "$work/app.log")"
    # Without a window manager nothing activates a window; give it the focus directly.
    xdotool windowfocus --sync "$window"
    sleep 0.3
}

# Waits for the program to end and checks its exit code.
expect_exit() {
    local status=0
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"
}

# Repeats a command until it prints the expected text: the program draws asynchronously.
# Usage: eventually EXPECTED COMMAND...; prints what the command last printed.
eventually() {
    local expected=$1 got=""
    shift
    for _ in $(seq 50); do
        got=$("$@" 2>/dev/null || true)
        [ "$got" = "$expected" ] && break
        sleep 0.1
    done
    echo "$got"
}
