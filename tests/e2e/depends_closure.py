"""Prints the installed packages that an install of the given packages with
--no-install-recommends brings on a machine that has only Debian's required packages: the
Depends and Pre-Depends closure, taking the first alternative of each, as apt does on such a
machine. Read from dpkg's database, so it needs no network and no apt lists.
Usage: depends_closure.py 'DEPENDS FIELD'"""
import re
import subprocess
import sys

fields = "${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n"
rows = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True, text=True,
                      check=True).stdout.splitlines()
depends, providers, wanted = {}, {}, []


def names(field):
    """The first alternative of each relation, without versions and architectures."""
    result = []
    for relation in field.split(","):
        first = relation.split("|")[0].strip()
        if first:
            result.append(re.split(r"[\s:(]", first)[0])
    return result


for row in rows:
    package, essential, priority, provides, needs = row.split("\t")
    depends[package] = names(needs)
    for virtual in names(provides):
        providers.setdefault(virtual, []).append(package)
    if essential == "yes" or priority == "required":
        wanted.append(package)

wanted += names(sys.argv[1])
closure = set()
while wanted:
    package = wanted.pop()
    if package not in depends:  # a virtual package: whatever installed package provides it
        wanted += [p for p in providers.get(package, []) if p not in closure]
        continue
    if package not in closure:
        closure.add(package)
        wanted += depends[package]
print("\n".join(sorted(closure)))
