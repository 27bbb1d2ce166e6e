#!/usr/bin/env python3
"""Summarises a callgrind profile made with cache simulation (events Ir ... DLmw) per instance-block.

Usage: silence-footprint.py PROFILE INSTANCE_BLOCKS [SOURCE_ROOT]
Prints, per instance-block: instructions, L1 misses (code, data) and misses beyond the last level
(code, data read, data written), for each loaded object (engine, plug-in module, libc, host, ...); then the functions
and the source lines with the most data reads missing the last level, with the line's text where the
source is found under SOURCE_ROOT (a build with debug information names them)."""
import collections
import os
import re
import subprocess
import sys

EVENTS = ("Ir", "I1mr", "D1mr", "D1mw", "ILmr", "DLmr", "DLmw")


def parse(path):
    """Self costs by object, by (object, function), by call (caller, callee; callees included) and by
    (object, function, instruction address)."""
    names = {"ob": {}, "fl": {}, "fn": {}}
    events = []
    by_object = collections.defaultdict(lambda: collections.Counter())
    by_function = collections.defaultdict(lambda: collections.Counter())
    by_call = collections.defaultdict(lambda: collections.Counter())
    by_instr = collections.defaultdict(lambda: collections.Counter())
    ob = fl = fi = fn = cfn = "?"
    positions = ["instr", "line"]
    last = [0, 0]
    skip_next = False
    name_re = re.compile(r"^\((\d+)\)(?: (.*))?$")

    def named(kind, value):
        match = name_re.match(value)
        if not match:
            return value
        key, name = match.group(1), match.group(2)
        table = names["fl" if kind in ("fl", "fi", "fe", "cfi", "cfl") else kind.lstrip("c")]
        if name is not None:
            table[key] = name
        return table.get(key, "?")

    with open(path, errors="replace") as profile:
        for raw in profile:
            line = raw.rstrip("\n")
            if not line:
                continue
            head = line[0]
            if head.isdigit() or head in "+-*" or line.startswith("0x"):
                fields = line.split()
                for index in range(len(positions)):
                    field = fields[index]
                    if field == "*":
                        value = last[index]
                    elif field[0] in "+-":
                        value = last[index] + int(field, 0)
                    else:
                        value = int(field, 0)
                    last[index] = value
                if skip_next:
                    skip_next = False
                    costs = [int(value) for value in fields[len(positions):]]
                    by_call[(fn, cfn)].update(collections.Counter(dict(zip(events, costs))))
                    continue
                costs = [int(value) for value in fields[len(positions):]]
                cost = collections.Counter(dict(zip(events, costs)))
                by_object[ob].update(cost)
                by_function[(ob, fn)].update(cost)
                if "instr" in positions:
                    by_instr[(ob, fn, last[positions.index("instr")])].update(cost)
                continue
            key, _, value = line.partition("=")
            if key == "ob":
                ob = named("ob", value)
            elif key == "fl":
                fl = fi = named("fl", value)
            elif key in ("fi", "fe"):
                fi = named("fl", value)
            elif key == "fn":
                fn = named("fn", value)
                fi = fl
            elif key == "cfn":
                cfn = named(key, value)
            elif key in ("cob", "cfi", "cfl"):
                named(key, value)
            elif key == "calls":
                skip_next = True
            elif line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith("positions:"):
                positions = line.split()[1:]
                last = [0] * len(positions)
    return by_object, by_function, by_call, by_instr


def group(obj):
    base = os.path.basename(obj)
    if base.startswith("libOrvexProcessor"):
        return "engine (libOrvexProcessor)"
    if base.endswith(".so") and "Orvex V3" in base:
        return "plug-in module (Orvex V3.so)"
    if base.startswith("libc.so") or base.startswith("libc-") or base.startswith("libm.so"):
        return "libc / libm"
    if base.startswith("ld-linux"):
        return "dynamic loader"
    if "orvexhost_benchmarks" in base:
        return "host (benchmark)"
    if base.startswith("vgpreload") or base.startswith("valgrind"):
        return "valgrind preload"
    return base


def short(function):
    """A function's name without its arguments and the project's namespaces."""
    name = re.sub(r"\(anonymous namespace\)::", "", function)
    name = re.sub(r"^Ondrel::(Processor|WrapperLib|JuceOndrelLib::Performance)::", "", name)
    depth = 0
    for index, char in enumerate(name):
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif char == "(" and depth == 0 and index > 0:
            return name[:index]
    return name


def row(label, cost, blocks, width=44):
    figure = lambda *keys: sum(cost[key] for key in keys) / blocks
    return "%-*s %9.0f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f" % (
        width, label[:width], figure("Ir"), figure("I1mr"), figure("D1mr", "D1mw"), figure("ILmr"),
        figure("DLmr"), figure("DLmw"), figure("ILmr", "DLmr", "DLmw"))


def load_bases(by_instr):
    """Where each object was loaded: the lowest address run in a function against its symbol's."""
    entries = collections.defaultdict(dict)
    for (obj, fn, address) in by_instr:
        known = entries[obj].get(fn)
        entries[obj][fn] = address if known is None else min(known, address)
    bases = {}
    for obj, functions in entries.items():
        if not os.path.isfile(obj):
            continue
        try:
            listing = subprocess.run(["nm", "-C", obj], capture_output=True, text=True, check=False).stdout
        except OSError:
            continue
        votes = collections.Counter()
        for line in listing.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "tTwW" and parts[2] in functions:
                votes[functions[parts[2]] - int(parts[0], 16)] += 1
        if votes:
            bases[obj] = votes.most_common(1)[0][0]
    return bases


def source_lines(obj, addresses):
    """file:line (innermost inlined frame first, then its outermost caller) for each address."""
    if not addresses:
        return {}
    result = subprocess.run(["addr2line", "-i", "-e", obj] + ["0x%x" % a for a in addresses],
                            capture_output=True, text=True, check=False).stdout.splitlines()
    # With -i an address may print several lines: ask one at a time when the counts differ.
    if len(result) == len(addresses):
        return {a: [line] for a, line in zip(addresses, result)}
    found = {}
    for address in addresses:
        lines = subprocess.run(["addr2line", "-i", "-e", obj, "0x%x" % address],
                               capture_output=True, text=True, check=False).stdout.splitlines()
        found[address] = lines
    return found


def tidy(frame):
    """A frame of addr2line's without its discriminator and the build folder's name in front."""
    frame = frame.split(" (discriminator")[0]
    return re.sub(r"^build[^/]*/", "", frame)


def source_text(root, path, number):
    if not root or number <= 0:
        return ""
    for candidate in (path, os.path.join(root, path), os.path.join(root, "build", path)):
        if os.path.isfile(candidate):
            with open(candidate, errors="replace") as source:
                for index, text in enumerate(source, 1):
                    if index == number:
                        return text.strip()[:90]
    return ""


def main():
    path, blocks = sys.argv[1], float(sys.argv[2])
    root = sys.argv[3] if len(sys.argv) > 3 else ""
    by_object, by_function, by_call, by_instr = parse(path)
    header = "%-44s %9s %7s %7s %7s %7s %7s %7s" % (
        "per instance-block", "instr", "I1 miss", "D1 miss", "LL code", "LL read", "LL writ", "LL all")
    print(header)
    groups = collections.defaultdict(collections.Counter)
    for obj, cost in by_object.items():
        groups[group(obj)].update(cost)
    total = collections.Counter()
    for name, cost in sorted(groups.items(), key=lambda item: -item[1]["Ir"]):
        print(row(name, cost, blocks))
        total.update(cost)
    print(row("all", total, blocks))
    # Reads that miss stall the core; writes mostly drain from the store buffer meanwhile.
    dl = lambda cost: cost["DLmr"]
    print("\nfunctions by data reads missing the last level (per instance-block)")
    print(header.replace("per instance-block", "function          "))
    for (obj, fn), cost in sorted(by_function.items(), key=lambda item: -dl(item[1]))[:30]:
        if dl(cost) / blocks < 0.5:
            break
        print(row("%s [%s]" % (short(fn), group(obj).split()[0]), cost, blocks, 44))
    print("\nfunctions by code misses beyond the last level (per instance-block)")
    code = [(key, cost) for key, cost in by_function.items() if cost["ILmr"] / blocks >= 0.5]
    for (obj, fn), cost in sorted(code, key=lambda item: -item[1]["ILmr"])[:20]:
        print(row("%s [%s]" % (short(fn), group(obj).split()[0]), cost, blocks, 44))
    if not code:
        print("(none at 0.5 a block or more: the code run stays in the last level from one instance to the next)")
    print("\ncallers of libc's copies and fills, what their calls cost (callees included, per instance-block)")
    print(header.replace("per instance-block", "caller -> callee   "))
    libc = [fn for (obj, fn) in by_function if group(obj).startswith("libc")]
    calls = [(key, cost) for key, cost in by_call.items() if key[1] in libc]
    both = lambda cost: cost["DLmr"] + cost["DLmw"]
    for (caller, callee), cost in sorted(calls, key=lambda item: -both(item[1]))[:16]:
        if both(cost) / blocks < 0.5:
            break
        print(row("%s -> %s" % (short(caller)[:30], callee[:13]), cost, blocks, 44))
    print("\nsource lines by data reads missing the last level (LL read, LL write per instance-block;")
    print(" code inlined from elsewhere: its own line, then the line of the function it was inlined into)")
    bases = load_bases(by_instr)
    top = [(key, cost) for key, cost in sorted(by_instr.items(), key=lambda item: -dl(item[1]))[:600]
           if dl(cost) / blocks >= 0.05]
    wanted = collections.defaultdict(list)
    for (obj, fn, address), cost in top:
        if obj in bases:
            wanted[obj].append(address - bases[obj])
    lines = {obj: source_lines(obj, addresses) for obj, addresses in wanted.items()}
    by_source = collections.defaultdict(collections.Counter)
    for (obj, fn, address), cost in top:
        frames = lines.get(obj, {}).get(address - bases.get(obj, 0), [])
        where = [tidy(frame) for frame in frames if not frame.startswith("??")]
        where = where[:1] + where[-1:] if len(where) > 1 else where
        by_source[(fn, tuple(where))].update(cost)
    for (fn, where), cost in sorted(by_source.items(), key=lambda item: -dl(item[1]))[:45]:
        if dl(cost) / blocks < 0.5:
            break
        print("%6.1f %6.1f  %s" % (dl(cost) / blocks, cost["DLmw"] / blocks, short(fn)))
        for frame in where:
            file_name, _, number = frame.rpartition(":")
            text = source_text(root, file_name, int(number)) if number.isdigit() else ""
            print("                 %s  %s" % (frame, text))


if __name__ == "__main__":
    main()
