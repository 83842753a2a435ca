# shellcheck shell=bash
# Shell functions that the tools and the real-window tests share: Debian packages, build
# parallelism, a private X server and waiting for a window. Source it; it runs nothing itself.

# The window's caption, which names it to xdotool.
readonly CAPTION='Состояние регистратора'

fail() { echo "FAIL: $*" >&2; exit 1; }

# One build job per core: the machine's cores, without the extra jobs ninja adds by default.
build_jobs() { nproc; }

# Installs those of the given Debian packages that are missing, through sudo when not root.
# apt's lists are refreshed first, since a fresh machine may have none; another apt at work
# (an unattended upgrade, say) is waited for rather than failed on.
install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
}

# A private scratch folder in $work (also the programs' XDG_RUNTIME_DIR), removed on exit with
# the X server and the program started through these functions.
app_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${work:-}" ] && rm -rf "$work"
}
make_scratch() {
    work=$(mktemp -d)
    export XDG_RUNTIME_DIR=$work
    trap cleanup EXIT
}

# Starts an X server of our own and points DISPLAY (and Qt) at it; needs make_scratch first.
# -displayfd picks a free display number, so several can run side by side; -noreset keeps the
# server up between one client and the next.
# Usage: start_xvfb [WIDTHxHEIGHT]   (1024x768 unless given)
start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is missing: run tools/deps"
    Xvfb -displayfd 5 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 5>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Prints the id of the first visible window named by the pattern once it is there; fails after
# SECONDS (20 unless given).
# Usage: wait_window PATTERN [SECONDS]
wait_window() {
    local id
    id=$(timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
    [ -n "$id" ] || return 1
    echo "$id"
}
