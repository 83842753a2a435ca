#!/usr/bin/env bash
# A screen reader's view of the real window over AT-SPI (accessibility.py): six named lists,
# lines as check boxes with their bit, and every tick announced, whether by Space, by the
# toggle action, by typing or by text set through the accessibility interface.
if [ -z "${FPSTATUS_PRIVATE_BUS:-}" ]; then
    # The program and the reader get a session bus of their own, on which the accessibility
    # bus and its registry are started on demand; nothing reaches a desktop's buses.
    command -v dbus-run-session >/dev/null ||
        { echo "FAIL: dbus-run-session is missing: run tools/deps" >&2; exit 1; }
    runtime=$(mktemp -d)
    XDG_RUNTIME_DIR=$runtime FPSTATUS_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
    status=$?
    rm -rf "$runtime"
    exit "$status"
fi
source "$(dirname "$0")/lib.sh"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is missing: run tools/deps"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing: run tools/deps"

start_x
# The reader listens before the program starts: the program asks which events are listened
# to when it joins the accessibility bus, and a listener added later may reach it too late.
/usr/bin/python3 "$(dirname "$0")/accessibility.py" "$work/listening" &
reader=$!
trap 'kill "$reader" 2>/dev/null || true; cleanup' EXIT
wait_until 10 "the reader to start listening" test -e "$work/listening"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app "$1"
wait "$reader" || fail "the reader failed (see above)"
expect_exit 0
echo PASS
