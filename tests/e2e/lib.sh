# Shared by the real-window tests: a private X server and the program running in it, on the
# project's shell library (tools/lib.sh: the caption, fail, the scratch folder, Xvfb, waiting).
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
    focus_window "$window"
}

# Waits for the program to end and checks its exit code.
expect_exit() {
    local status=0
    wait_until 5 "the program to end" program_ended
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"
}
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
