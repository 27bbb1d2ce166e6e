#!/usr/bin/env python3
"""A library the host loads keeps its relative relocations packed.

Usage: test_packed_relocations.py LIBRARY...

Each relocation the loader reads stays resident in every process that loads the library: unpacked,
the module's would be 4.5 MB. Fails when a library has no packed relative relocations or when its
relocation data passes MOST_BYTES.
"""
import shutil
import subprocess
import sys

MOST_BYTES = 512 * 1024


def dynamic_sizes(library):
    readelf = shutil.which("readelf")
    if readelf is None:
        sys.exit("readelf not found")
    output = subprocess.run([readelf, "--dynamic", "--wide", library], check=True, capture_output=True,
                            text=True).stdout
    sizes = {}
    for line in output.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[1].startswith("(") and fields[1].endswith(")"):
            tag = fields[1][1:-1]
            if tag in ("RELASZ", "RELRSZ", "PLTRELSZ"):
                sizes[tag] = int(fields[2])
    return sizes


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for library in sys.argv[1:]:
        sizes = dynamic_sizes(library)
        total = sum(sizes.values())
        if "RELRSZ" not in sizes:
            print(f"{library}: relative relocations not packed ({total} bytes of relocations)")
            failed = True
        elif total > MOST_BYTES:
            print(f"{library}: {total} bytes of relocations, more than {MOST_BYTES}")
            failed = True
        else:
            print(f"{library}: {total} bytes of relocations")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
