#!/usr/bin/env bash
# The real fpstatus-decode: exit statuses, and standard output and error compared as bytes.
# Usage: program.sh COMMAND... (a cross-built program comes with its emulator in front).
set -u
program=("$@")
# Absolute paths, since one check runs from another folder.
for i in "${!program[@]}"; do
    [ -e "${program[$i]}" ] && program[$i]=$(realpath "${program[$i]}")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

run() {
    "${program[@]}" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# expect NAME STATUS STDOUT STDERR: the last run printed exactly these bytes.
expect() {
    local name=$1 want=$2
    printf '%s' "$3" >"$work/want-out"
    printf '%s' "$4" >"$work/want-err"
    local ok=1
    [ "$status" = "$want" ] || { echo "$name: exit status $status, expected $want"; ok=0; }
    for stream in out err; do
        if ! cmp -s "$work/want-$stream" "$work/$stream"; then
            echo "$name: standard $stream differs (expected, then printed):"
            od -c "$work/want-$stream" | head -n 20
            od -c "$work/$stream" | head -n 20
            ok=0
        fi
    done
    if [ $ok = 1 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        failures=$((failures + 1))
    fi
}

block='Байт 1. Общего назначения: 0A = 00001010
  бит 3: Неподключен дисплей
  бит 1: * Код полученной команды неверен
Байт 3. Общего назначения: 80 = 10000000
  бит 7: резерв
Байт 6. Фискальная память: 04 = 00000100
  бит 2: * Последнее фискальное закрытие завершилось с ошибкой

'
no_digits='не найдено шестнадцатеричных цифр; ожидалось шесть байт по две шестнадцатеричные цифры'
more='Подробнее: fpstatus-decode --help
'

printf 'x\n0A 00 80 00 00 04\n0A 00 80 00 00\n' >"$work/example"
run <"$work/example"
expect "the example from a pipe" 0 "0A 00 80 00 00 04 (строка 2)
$block" "fpstatus-decode: строка 3: найдено «0A 00 80 00 00» (5 байт); ожидалось шесть байт по две шестнадцатеричные цифры
"

run --verbose <"$work/example"
expect "every line with --verbose" 0 "0A 00 80 00 00 04 (строка 2)
$block" "fpstatus-decode: строка 1: $no_digits
fpstatus-decode: строка 3: найдено «0A 00 80 00 00» (5 байт); ожидалось шесть байт по две шестнадцатеричные цифры
"

run "0A 00 80 00 00 04" </dev/null
expect "one value as an argument" 0 "0A 00 80 00 00 04
$block" ""

run 0A0080000004 zz </dev/null
expect "a bad argument" 0 "0A 00 80 00 00 04
$block" "fpstatus-decode: аргумент 2: $no_digits
"

run --strict 0A0080000004 zz </dev/null
expect "a bad argument with --strict" 1 "0A 00 80 00 00 04
$block" "fpstatus-decode: аргумент 2: $no_digits
"

# A line of exactly the limit before its CR LF is read: the CR is the line end.
{
    head -c 1048558 /dev/zero | tr '\0' x
    printf ' 0A 00 80 00 00 04\r\n'
} >"$work/limit"
run -n -f "$work/limit" </dev/null
expect "a CR LF line of the limit" 0 "1: 0A 00 80 00 00 04
$block" ""

# The sent command prints no value, a known number is quiet, --bit finds its match.
printf '>> 02 00 01 4A 03 49\nИНН 500100732259\n<< 0A 00 80 00 00 04\n' >"$work/service"
run --bit 6.2 -n -f "$work/service" </dev/null
expect "a command, a tax number and a reply with --bit" 0 "3: 0A 00 80 00 00 04
$block" ""

run </dev/null
expect "empty standard input" 1 "" "fpstatus-decode: значений не найдено
"

run -f "$work" </dev/null
expect "a folder among the files" 2 "" "fpstatus-decode: «$work»: это каталог
"

run --bogus </dev/null
expect "unknown option" 2 "" "fpstatus-decode: неизвестный параметр «--bogus»
$more"

run -f </dev/null
expect "-f without a file" 2 "" "fpstatus-decode: параметру «-f» нужно имя файла
$more"

run -f "$work/missing" </dev/null
expect "missing file" 2 "" "fpstatus-decode: «$work/missing»: нет такого файла
"

run --version </dev/null
expect "--version" 0 "fpstatus-decode (fpstatus) 2.0.0.1
" ""

run --encode 1.3 1.1 3.7 6.2 </dev/null
expect "--encode" 0 "0A 00 80 00 00 04
" ""

run --encode 7.0 </dev/null
expect "--encode out of range" 2 "" "fpstatus-decode: «7.0»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7
$more"

# A file or a pipe gets UTF-8, or the code page --encoding names; --json is UTF-8 whatever it
# names. (Under Wine too: a pipe there comes from no console.)
encoding_failures=$failures
run 0A0080000004 </dev/null
cp "$work/out" "$work/utf8"
run --encoding=cp866 0A0080000004 </dev/null
iconv -f UTF-8 -t CP866 "$work/utf8" >"$work/want-866"
cmp -s "$work/out" "$work/want-866" || { echo "--encoding=cp866: not the cp866 bytes"; failures=$((failures + 1)); }
run --encoding=cp1251 0A0080000004 </dev/null
iconv -f UTF-8 -t CP1251 "$work/utf8" >"$work/want-1251"
cmp -s "$work/out" "$work/want-1251" || { echo "--encoding=cp1251: not the cp1251 bytes"; failures=$((failures + 1)); }
"${program[@]}" 0A0080000004 </dev/null | cat >"$work/piped"
cmp -s "$work/piped" "$work/utf8" || { echo "a pipe without a console: not UTF-8"; failures=$((failures + 1)); }
run --json --encoding=cp866 0A0080000004 </dev/null
grep -q '"heading":"Общего назначения"' "$work/out" || { echo "--json --encoding=cp866: not UTF-8"; failures=$((failures + 1)); }
[ "$failures" = "$encoding_failures" ] && { echo "ok: --encoding"; passed=$((passed + 1)); }

# The name is opened as written: no shell runs it, no pattern is expanded. (No * or ?, which
# a Windows file name cannot hold.)
odd_name="$work/log [a-z] "'$(touch pwned) `touch pwned` ; &'".txt"
printf '0A 00 80 00 00 04\r\n' >"$odd_name"
cd "$work" && run -f "$odd_name" </dev/null && cd - >/dev/null
[ -e "$work/pwned" ] && { echo "the file name was run by a shell"; failures=$((failures + 1)); }
expect "a file name with shell characters" 0 "0A 00 80 00 00 04 ($odd_name, строка 1)
$block" ""

# Every byte value (the newline among them ends line 1), then a line of almost 1 MiB, then one
# over 1 MiB, which is refused unread, with no newline at its end.
{
    for i in $(seq 0 255); do printf "\\$(printf '%03o' "$i")"; done
    printf '\n'
    for _ in $(seq 15); do printf 'Ж%.0s' $(seq 32768); done
    printf ' 0A 00 80 00 00 04\n'
    for _ in $(seq 16); do printf 'Ж%.0s' $(seq 32768); done
    printf ' 0A 00 80 00 00 04'
} >"$work/junk"
run -f "$work/junk" </dev/null
expect "binary junk, a line of 1 MB and one too long" 0 "0A 00 80 00 00 04 ($work/junk, строка 3)
$block" "fpstatus-decode: «$work/junk»: не UTF-8, читается как Windows-1251
fpstatus-decode: $work/junk, строка 2: найдено «0123456789» (5 байт); ожидалось шесть байт по две шестнадцатеричные цифры
fpstatus-decode: $work/junk, строка 4: строка слишком длинная: 1048594 байта, читаются строки не длиннее 1048576 байт
"

# On a terminal the values and the errors read in the order of the input lines. (A native
# program only: under Wine the terminal is not a Windows console.)
if [ ${#program[@]} = 1 ] && command -v script >/dev/null; then
    printf '0A0080000004\nx\n000000000001\n' >"$work/three"
    script -qc "$(printf '%q ' "${program[@]}") -v <$(printf '%q' "$work/three")" /dev/null \
        | tr -d '\r' | grep -o 'строка [0-9]' >"$work/out"
    status=0
    : >"$work/err"
    expect "a terminal shows both streams in input order" 0 "строка 1
строка 2
строка 3
" ""
fi

# A full disk: one message, exit 2. (A native program only: Wine has its own words for it.)
if [ ${#program[@]} = 1 ] && [ -w /dev/full ]; then
    "${program[@]}" 0A0080000004 >/dev/full 2>"$work/err" </dev/null
    status=$?
    : >"$work/out"
    expect "a full disk" 2 "" "fpstatus-decode: ошибка записи в стандартный вывод: на устройстве не осталось места
"
    "${program[@]}" zz 2>/dev/full </dev/null >"$work/out"
    status=$?
    : >"$work/err"
    expect "a failed write of errors" 2 "" ""
fi

# A closed pipe: one message, exit 2, the same words on Linux and on Windows (whose C runtime
# says EINVAL there).
for _ in $(seq 200000); do echo 0A0080000004; done >"$work/many"
"${program[@]}" -f "$work/many" 2>"$work/err" | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
: >"$work/out"
expect "a closed pipe" 2 "" "fpstatus-decode: ошибка записи в стандартный вывод: канал закрыт читающей стороной
"

# A line that arrives is answered before the next one is written (tail -f, or typing).
coproc decoder { "${program[@]}" 2>&1; }
decoder_pid=$decoder_PID
printf '0A0080000004\n' >&"${decoder[1]}"
IFS= read -r -t 20 first <&"${decoder[0]}"
printf 'x\n' >&"${decoder[1]}"
exec {decoder[1]}>&-
cat <&"${decoder[0]}" >/dev/null
wait "$decoder_pid"
status=$?
printf '%s\n' "${first:-}" >"$work/out"
: >"$work/err"
expect "each line answered as it arrives" 0 "0A 00 80 00 00 04 (строка 1)
" ""

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
