#!/usr/bin/env python3
"""The functions a block runs lie side by side in a built library.

Usage: test_hot_path_order.py ORDER_FILE LIBRARY

Fails when the order file has gone stale (most of its functions no longer exist: run
scripts/hot-path-order.sh) or when the link did not apply it (other functions sit among them).
"""
import shutil
import subprocess
import sys

MOST_STALE = 0.2      # at most this share of the listed functions may be gone
MOST_FOREIGN = 0.05   # at most this share of the functions in the packed span may be unlisted


def listed_names(path):
    names = []
    with open(path, encoding="utf-8") as order:
        for line in order:
            name = line.split("#", 1)[0].strip()
            if name:
                names.append(name)
    return names


def functions(library):
    nm = shutil.which("nm")
    if nm is None:
        sys.exit("nm not found")
    output = subprocess.run([nm, "--defined-only", library], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "Tt":
            found.setdefault(fields[2], int(fields[0], 16))
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    listed = listed_names(sys.argv[1])
    defined = functions(sys.argv[2])
    if not listed:
        sys.exit(f"{sys.argv[1]} lists no function")
    present = [name for name in listed if name in defined]
    stale = 1.0 - len(present) / len(listed)
    if stale > MOST_STALE:
        sys.exit(f"{stale:.0%} of the functions in {sys.argv[1]} are gone: run scripts/hot-path-order.sh")
    addresses = {defined[name] for name in present}
    low, high = min(addresses), max(addresses)
    inside = {address for address in defined.values() if low <= address <= high}
    foreign = len(inside - addresses) / len(inside)
    if foreign > MOST_FOREIGN:
        sys.exit(f"the listed functions are not packed: {foreign:.0%} of the functions among them are unlisted "
                 f"({len(inside)} functions over {(high - low) // 4096 + 1} pages)")
    print(f"{len(present)} of {len(listed)} listed functions packed in {(high - low) // 4096 + 1} pages")


if __name__ == "__main__":
    main()
