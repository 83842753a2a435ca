#!/usr/bin/env python3
"""Writes the service worker with its cache named after the page's files.

A new build of any file names a new cache, so a browser that has the page installed takes the
whole new page at once, never a mix of two builds (a script of one beside the module of another).
Usage: stamp_worker.py SW.JS OUTPUT FILE...
"""
import hashlib
import sys


def main(source, output, files):
    digest = hashlib.sha256()
    for path in sorted(files):
        with open(path, "rb") as f:
            digest.update(path.encode() + b"\0" + f.read())
    text = open(source, encoding="utf-8").read()
    if "@CACHE_NAME@" not in text:
        sys.exit("%s: no @CACHE_NAME@ to stamp" % source)
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text.replace("@CACHE_NAME@", "fpstatus-" + digest.hexdigest()[:16]))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: stamp_worker.py SW.JS OUTPUT FILE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
