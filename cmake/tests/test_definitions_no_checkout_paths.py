#!/usr/bin/env python3
"""No compile definition names the checkout's or the build folder's absolute path: the compiler cache
keys an object on its definitions as they are, so one such definition makes every object of its target
miss the cache in another checkout. Files a program needs at run time are passed by their path from the
build folder instead (orvex_test_paths, cmake/OrvexTesting.cmake). Searches every compile command of
compile_commands.json.

Usage: test_definitions_no_checkout_paths.py SOURCE_DIR BUILD_DIR
"""
import json
import os
import shlex
import sys


def definitions(command):
    """The -D arguments of one compile command, as NAME=VALUE texts."""
    arguments = shlex.split(command)
    for at, argument in enumerate(arguments):
        if argument == "-D" and at + 1 < len(arguments):
            yield arguments[at + 1]
        elif argument.startswith("-D"):
            yield argument[2:]


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    folders = {os.path.realpath(p).rstrip("/") for p in argv[1:3]} | {p.rstrip("/") for p in argv[1:3]}
    database = os.path.join(argv[2], "compile_commands.json")
    with open(database, encoding="utf-8") as stream:
        entries = json.load(stream)
    offending = {}
    for entry in entries:
        command = entry.get("command") or shlex.join(entry.get("arguments", []))
        for definition in definitions(command):
            if any(folder in definition for folder in folders):
                offending.setdefault(definition.split("=", 1)[0], os.path.relpath(entry["file"], argv[2]))
    for name, source in sorted(offending.items()):
        print(f"FAIL: {name} holds an absolute path of this checkout (first in {source})")
    print(f"{len(entries)} compile commands searched, {len(offending)} definitions naming a checkout folder")
    return 1 if offending or not entries else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
