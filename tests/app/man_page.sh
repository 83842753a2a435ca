#!/usr/bin/env bash
# The manual page as man shows it, at terminal widths from narrow to wide: no word is
# hyphenated, so the program's names read whole, as they are typed, at every width.
# Usage: man_page.sh PAGE
set -u
page=$1
command -v groff >/dev/null && command -v preconv >/dev/null ||
    { echo "groff is missing: run tools/deps"; exit 1; }
# render WIDTH: the page as plain UTF-8 text, WIDTH characters to the line.
render() { preconv "$page" | groff -man -Tutf8 -rcR=1 -rLL="$1n" -P-cbou 2>/dev/null; }
names() { grep -o 'fpstatus[a-z-]*' | sort | uniq -c; }
whole=$(render 200 | names)
[ -n "$whole" ] || { echo "FAIL: $page names no program at all"; exit 1; }
failures=0
for width in 30 40 50 60 70 80 90 100 120; do
    text=$(render "$width")
    broken=$(grep -n '‐$' <<<"$text")
    if [ -n "$broken" ]; then
        echo "FAIL: at $width characters, lines end in a hyphenation:"
        echo "$broken"
        failures=$((failures + 1))
    elif [ "$(names <<<"$text")" != "$whole" ]; then
        echo "FAIL: at $width characters the program's names are not all whole:"
        diff <(echo "$whole") <(names <<<"$text")
        failures=$((failures + 1))
    else
        echo "ok: $width characters"
    fi
done
[ $failures = 0 ] && echo PASS || { echo "FAIL: $failures width(s)"; exit 1; }
