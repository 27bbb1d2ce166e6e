#!/usr/bin/env python3
"""What the build ships names no folder of the machine that built it: every shared object and text
file of the bundle, the engine library and the Shared folder's library are searched for the
checkout's and the build folder's absolute paths (as `strings -a` would show them).

Usage: test_no_build_paths.py SOURCE_DIR BUILD_DIR FILE_OR_FOLDER...
"""
import os
import sys

# Larger files are images and fonts, drawn from the same sources; they are searched too, in pieces.
CHUNK = 1 << 20


def offending_paths(path, needles):
    """The needles found in the file at path."""
    found = set()
    overlap = max(len(n) for n in needles) - 1
    with open(path, "rb") as stream:
        tail = b""
        while True:
            chunk = stream.read(CHUNK)
            if not chunk:
                break
            window = tail + chunk
            for needle in needles:
                if needle in window:
                    found.add(needle.decode(errors="replace"))
            tail = window[-overlap:] if overlap > 0 else b""
    return found


def files_under(entry):
    if os.path.isfile(entry):
        yield entry
        return
    for folder, _, names in os.walk(entry):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield path


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    # Each folder as the build named it and as it lies on disk (it may be reached through a link).
    build = os.path.realpath(argv[2]).rstrip("/")
    needles = sorted({form(p).rstrip("/").encode() for p in argv[1:3] for form in (os.path.realpath, str)}, key=len)
    checked = 0
    failures = []
    for entry in argv[3:]:
        if not os.path.exists(entry):
            failures.append(f"{entry}: missing (was it built?)")
            continue
        for path in files_under(entry):
            checked += 1
            found = offending_paths(path, needles)
            if found:
                failures.append(f"{os.path.relpath(path, build)} holds {', '.join(sorted(found))}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{checked} files searched, {len(failures)} naming a build-machine folder")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
