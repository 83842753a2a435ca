# Shared by the real-window tests: a private X server and the program running in it, on the
# project's shell library (tools/lib.sh: the caption, fail, the scratch folder, Xvfb).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib.sh"
make_scratch

# Usage: start_x [WIDTHxHEIGHT]   (1024x768 unless given)
start_x() {
    for tool in Xvfb xdotool xprop import convert xclip; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run tools/deps"
    done
    start_xvfb "$@"
}

# Starts the program and waits for its window; sets $window.
start_app() {
    "$1" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(wait_window "$CAPTION") || fail "no window named $CAPTION: $(cat "$work/app.log")"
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
