# shellcheck shell=bash
# The plumbing that every script and test helper shares: Debian packages, build parallelism, a
# scratch folder, a private X server, a Wine prefix of our own, and waiting for a condition or a
# window. Source it; it runs nothing itself.

# The window's caption, which names it to xdotool.
readonly CAPTION='Состояние регистратора'

fail() { echo "FAIL: $*" >&2; exit 1; }

# One build job per core: the machine's cores, without the extra jobs ninja adds by default;
# FPSTATUS_JOBS sets another number (a machine shared with other builds).
build_jobs() {
    if [[ ${FPSTATUS_JOBS:-} =~ ^[1-9][0-9]{0,3}$ ]]; then echo "$FPSTATUS_JOBS"; else nproc; fi
}

# The RelWithDebInfo compiler flags for cmake, as GCC's defaults, but without the debug
# information when FPSTATUS_DEBUG_INFO=OFF (CI sets it): it is a quarter of GCC's compile time,
# and nobody steps through CI's binaries (the packages are stripped either way).
# Usage: cmake ... "${debug_info_flags[@]}"
# The project is C++ alone, so there are no C flags to set (a fresh configure would warn of an
# unused variable).
debug_info_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG")
if [ "${FPSTATUS_DEBUG_INFO:-ON}" = OFF ]; then
    debug_info_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
fi

# How tools/build configures build/ (tools/check-docs configures a scratch tree the same way to
# count its build steps): installing and CPack build nothing themselves, tools/package builds
# the two programs it ships first.
# Usage: cmake -S SOURCE -B BUILD "${native_cmake_args[@]}"
native_cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${debug_info_flags[@]}"
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)

# The project's one list of Debian packages, in groups (see the file).
readonly PACKAGES_FILE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages

# Prints the packages of a group of tools/packages, one a line; fails on a group it lacks.
# Usage: packages_of GROUP
packages_of() {
    local names
    names=$(awk -v group="[$1]" '
        /^\[/ { inside = ($1 == group); found = found || inside; next }
        inside && !/^#/ { for (i = 1; i <= NF; i++) print $i }
        END { exit found ? 0 : 1 }' "$PACKAGES_FILE") ||
        fail "tools/packages has no group [$1]"
    echo "$names"
}

# Installs what is missing of the given groups of tools/packages (install_packages).
# Usage: install_group GROUP...
install_group() {
    local group list names=() more
    for group in "$@"; do
        list=$(packages_of "$group") || exit 1
        mapfile -t more <<<"$list"
        names+=("${more[@]}")
    done
    install_packages "${names[@]}"
}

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
wine_prefix=""
# It always succeeds, so that under set -e it never turns a passing script into a failing one.
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    end_wine
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "${work:-}" ]; then rm -rf "$work"; fi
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
    wait_until 10 "Xvfb to start ($(cat "$work/xvfb.log"))" test -s "$work/display"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Runs COMMAND every tenth of a second until it succeeds (status 0), or for SECONDS (status 1).
# Usage: poll SECONDS COMMAND...
poll() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@" >/dev/null 2>&1; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.1
    done
}

# A pause that watches for something that must not happen, the one wait with no condition to
# end it early: COMMAND polled for SECONDS, failing with a message that names WHAT as soon as
# it succeeds.
# Usage: never_within SECONDS WHAT COMMAND...
never_within() {
    local seconds=$1 what=$2
    shift 2
    if poll "$seconds" "$@"; then fail "$what, within $seconds s"; fi
}

# poll, failing with a message that names WHAT when SECONDS have passed.
# Usage: wait_until SECONDS WHAT COMMAND...
wait_until() {
    local seconds=$1 what=$2
    shift 2
    poll "$seconds" "$@" || fail "waited $seconds s for $what"
}

# Repeats a command until it prints the expected text (a window draws asynchronously), for up to
# EVENTUALLY_SECONDS (10); prints what the command last printed, for the caller to compare.
# Usage: eventually EXPECTED COMMAND...
eventually() {
    local expected=$1 got="" deadline
    shift
    deadline=$(($(date +%s%N) + ${EVENTUALLY_SECONDS:-10} * 1000000000))
    while :; do
        got=$("$@" 2>/dev/null || true)
        [ "$got" = "$expected" ] || (($(date +%s%N) >= deadline)) && break
        sleep 0.1
    done
    echo "$got"
}

# Wine, 64-bit only, as Debian's wine64 installs it.
readonly WINE=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver

# Makes a Wine prefix of our own in $work/wine and keeps its server up until cleanup, for
# everything started with $WINE after it; needs make_scratch first, and start_xvfb first when
# windows will be shown: every program of the prefix then has that one display, so Wine's desktop
# process (explorer.exe, started once for the prefix) never outlives the X server it draws on.
# The prefix is settled before anything runs in it: wineboot returns while the services it
# started still set the prefix up (a second services.exe, the registry not yet on disk), and a
# program started then races them; so that first server is ended and waited for, and a fresh
# persistent one serves the run. No .NET or browser add-ons are offered and no menu entries are
# written into the home folder.
start_wine() {
    command -v "$WINE" >/dev/null || fail "Wine is missing: apt-get install wine64"
    export WINEPREFIX=$work/wine WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine reads the programs' arguments in the locale's encoding.
    export LC_ALL=C.UTF-8
    mkdir -p "$WINEPREFIX"
    wine_prefix=$WINEPREFIX
    "$WINE" wineboot --init >"$work/wineboot.log" 2>&1 ||
        fail "wineboot --init failed: $(cat "$work/wineboot.log")"
    # Wine draws the windows' frames itself and does not wait for a window manager that is not
    # there (2 s at each window's end otherwise); set once here, before any test runs.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
        fail "could not set Wine's X11 driver to unmanaged windows"
    "$WINESERVER" -k
    "$WINESERVER" -w
    "$WINESERVER" -p
    # The first program of a server's life boots it: services.exe and the services it starts
    # inherit that program's standard output and error and keep them open for as long as the
    # server lives, so whoever reads a test program's output to its end (ctest, the listing of
    # a GoogleTest program) would wait out its timeout. wineboot does that boot, into nowhere.
    "$WINE" wineboot </dev/null >/dev/null 2>&1 || fail "Wine did not boot in $WINEPREFIX"
}

# Ends the prefix of start_wine: every program in it and its server (which writes the registry).
end_wine() {
    [ -n "$wine_prefix" ] || return 0
    WINEPREFIX=$wine_prefix "$WINESERVER" -k 2>/dev/null || true
    WINEPREFIX=$wine_prefix "$WINESERVER" -w 2>/dev/null || true
    wine_prefix=""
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

# Gives WINDOW the keyboard focus and waits until it has it: without a window manager nothing
# activates a window.
focus_window() {
    xdotool windowfocus --sync "$1"
    has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
    wait_until 10 "window $1 to have the focus" has_focus "$1"
}
