"""The real fpstatus-decode's --json output, read back by Python's own strict JSON reader.

Usage: json_check.py COMMAND... (a cross-built program comes with its emulator in front).
"""
import json
import os
import subprocess
import sys
import tempfile

program = sys.argv[1:]
failures = []
passed = 0


def check(name, condition, detail=""):
    global passed
    if condition:
        passed += 1
        print("ok:", name)
    else:
        failures.append(name)
        print("FAIL:", name, detail)


def run(args, stdin=b""):
    done = subprocess.run(program + args, input=stdin, capture_output=True, timeout=60)
    # Strict UTF-8 first: a byte that is not UTF-8 fails here, before JSON is even read.
    text = done.stdout.decode("utf-8")
    check("output ends with a newline: " + " ".join(args), text.endswith("\n") or text == "")
    return done.returncode, [json.loads(line) for line in text.splitlines()], done.stderr


log = b"\n".join([
    b"12:30:45 Status: 0A 00 80 00 00 04",
    b"x\xff\x01\x1b[2J\x7f \"quoted\" \\",
    b"0A 00 80 00 00 04 / 00 00 00 00 00 01",
    b"\t0x00,\t0x00,\t0x00,\t0x00,\t0x00,\t0x01",
    b"",
    "Ж".encode() * 50000 + b" FF FF FF FF FF FF\r",
    b"0A 00\t80",
]) + b"\n"

with tempfile.TemporaryDirectory() as folder:
    name = os.path.join(folder, "журнал №2 (копия).log")
    with open(name, "wb") as file:
        file.write(b"0A0080000004")
    status, objects, err = run(["--json", "--verbose", "-f", "-", "-f", name], log)

check("exit status 0: values were printed", status == 0, status)
# The byte FF of line 2 is no UTF-8: standard input is read as Windows-1251, said once.
check("only the encoding on standard error",
      err == "fpstatus-decode: стандартный ввод: не UTF-8, читается как Windows-1251\n".encode(),
      err)
check("one object per line", len(objects) == 8, len(objects))
if len(objects) == 8:
    check("lines numbered from 1 per input",
          [(o["input"], o["line"]) for o in objects]
          == [("-", n) for n in range(1, 8)] + [(name, 1)])
    values = [o.get("value") for o in objects]
    check("values", values == ["0A 00 80 00 00 04", None, None, "00 00 00 00 00 01", None,
                               "FF FF FF FF FF FF", None, "0A 00 80 00 00 04"], values)
    reasons = [o.get("reason") for o in objects]
    check("reasons", reasons == [None, "no-digits", "several", None, "no-digits", None,
                                 "too-short", None], reasons)
    check("a failure has its message and no value",
          objects[6]["error"] == "найдено «0A 00\t80» (3 байта); ожидалось шесть байт по две "
                                 "шестнадцатеричные цифры" and "bytes" not in objects[6])
    first = objects[0]["bytes"]
    check("bytes with set bits", [b["byte"] for b in first] == [1, 3, 6])
    check("byte fields", first[0]["heading"] == "Общего назначения" and first[0]["hex"] == "0A"
          and first[0]["binary"] == "00001010")
    check("bit texts", [(b["bit"], b["text"]) for b in first[0]["bits"]]
          == [(3, "Неподключен дисплей"), (1, "* Код полученной команды неверен")])
    full = objects[5]["bytes"]
    check("all 48 lines of FF FF FF FF FF FF", sum(len(b["bits"]) for b in full) == 48)
    check("quotes inside a text", full[3]["bits"][4]["text"] == 'Sw4 - режим "прозрачный дисплей"')

status, objects, err = run(["--json", "--all", "0A 00 80 00 00 04", "nothing"])
check("--all: exit status 0: a value was printed", status == 0, status)
check("--all: arguments numbered", [o["argument"] for o in objects] == [1, 2])
bits = [(b["byte"], bit["bit"]) for b in objects[0]["bytes"] for bit in b["bits"] if bit["set"]]
check("--all: every line with its state", len(objects[0]["bytes"]) == 6
      and sum(len(b["bits"]) for b in objects[0]["bytes"]) == 48
      and bits == [(1, 3), (1, 1), (3, 7), (6, 2)], bits)

status, objects, err = run(["--encode", "--json", "1.3", "1.1", "3.7", "6.2"])
check("--encode --json", status == 0 and objects == [{"value": "0A 00 80 00 00 04"}], objects)

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
