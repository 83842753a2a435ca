#!/usr/bin/env bash
# fpstatus's own options on a machine without any display: --version and --help print and
# end, a mistake is reported on standard error with exit status 2.
# Usage: command_line.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work
failures=0

# check NAME STATUS STDOUT STDERR ARGS...: exact status; each stream matches its bash glob
# pattern as a whole, its final newline included ('' for nothing at all).
check() {
    local name=$1 want=$2 out=$3 err=$4
    shift 4
    timeout 10 "$program" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    local ok=1
    [ "$status" = "$want" ] || { echo "$name: exit status $status, expected $want"; ok=0; }
    for stream in out err; do
        local pattern=$out
        [ $stream = err ] && pattern=$err
        # The x keeps the final newline that command substitution would drop.
        local got
        got=$(cat "$work/$stream"; echo x)
        got=${got%x}
        # shellcheck disable=SC2053
        if [[ $got != $pattern ]]; then
            echo "$name: standard $stream is, between the lines:"
            echo "---"; printf '%s' "$got"; echo "---"
            ok=0
        fi
    done
    [ $ok = 1 ] && echo "ok: $name" || failures=$((failures + 1))
}

usage=$'Использование: fpstatus [[]ПАРАМЕТР[]]...\n*\n  -h, --help *\n      --version *\n'
check version 0 $'fpstatus 2.0.0.1\n' '' --version
check help 0 "$usage" '' --help
check short-help 0 "$usage" '' -h
check unknown 2 '' $'fpstatus: неизвестный параметр «--bogus»\nПодробнее: fpstatus --help\n' --bogus
check operand 2 '' $'fpstatus: лишний аргумент «0A0080000004»\nПодробнее: fpstatus --help\n' 0A0080000004
check missing-value 2 '' $'fpstatus: параметру «-platform» нужно значение\nПодробнее: fpstatus --help\n' -platform
# A help that cannot be written is a failure, not a success.
if [ -w /dev/full ]; then
    timeout 10 "$program" --help >/dev/full 2>/dev/null
    status=$?
    [ $status = 1 ] && echo "ok: help to a full disk" ||
        { echo "help to a full disk: exit status $status, expected 1"; failures=$((failures + 1)); }
fi
[ $failures = 0 ] && echo PASS || { echo "FAIL: $failures check(s)"; exit 1; }
