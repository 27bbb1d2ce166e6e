#!/usr/bin/env python3
"""What the calls made from one function cost, by the object called: its calls and the instructions
under them (callees included) per call, from a callgrind profile.

Usage: callgrind-calls.py PROFILE CALLER_PATTERN
Prints one line per called object: "<object> <calls> <instructions per call>", the costliest first.
CALLER_PATTERN is a regular expression searched in the caller's name (the profile's function names)."""
import collections
import os
import re
import sys


def main():
    path, caller = sys.argv[1], re.compile(sys.argv[2])
    names = {"ob": {}, "fn": {}}
    compressed = re.compile(r"^\((\d+)\)(?: (.*))?$")

    def named(kind, value):
        match = compressed.match(value)
        if not match:
            return value
        if match.group(2) is not None:
            names[kind][match.group(1)] = match.group(2)
        return names[kind].get(match.group(1), "?")

    ob = fn = "?"
    callee = None
    calls = None
    totals = collections.defaultdict(lambda: [0, 0])
    with open(path, errors="replace") as profile:
        for raw in profile:
            line = raw.rstrip("\n")
            key, _, value = line.partition("=")
            if key == "ob":
                ob = named("ob", value)
            elif key == "fn":
                fn = named("fn", value)
            elif key == "cob":
                callee = named("ob", value)
            elif key == "cfn":
                named("fn", value)
            elif key == "calls":
                calls = int(value.split()[0])
            elif calls is not None:
                # The line after calls=: the call's position and its inclusive cost (Ir last).
                fields = line.split()
                if caller.search(fn) and len(fields) >= 2:
                    entry = totals[callee if callee is not None else ob]
                    entry[0] += calls
                    entry[1] += int(fields[-1])
                calls = None
                callee = None
    for obj, (count, instructions) in sorted(totals.items(), key=lambda item: -item[1][1]):
        print("%s %d %.1f" % (os.path.basename(obj).replace(" ", "_"), count, instructions / max(count, 1)))


if __name__ == "__main__":
    main()
