#!/usr/bin/env python3
"""The build takes the checkout's and the build folder's paths as data, whatever their names hold.

The checkout is reached through folders whose names hold spaces, + ( ) [ ] $ and letters beyond ASCII
(a link to this checkout, which CMake takes as the checkout's path), the build folder holds such
characters too: the project configures there with the same targets compiling the same sources as the
build this test belongs to (the unity batches included), and a test program batched from its sources
builds and passes there. Then the build script from a checkout whose folder
holds a ; (which CMake cannot take) configures and builds through a link, and refuses a build folder
whose own name holds one, saying why.

Usage: test_build_from_any_folder.py SOURCE_DIR BUILD_DIR GENERATOR [CMAKE_ARGUMENT...]
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# Its two sources compile as one batch, on the test programs' precompiled header; small and quick.
PROGRAM = "portmux_tests"
PROGRAM_PATH = os.path.join("portmux", "portmux_tests")


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    return result.returncode, result.stdout + result.stderr


def compiled(build):
    """{(source, object)} of a build's compile commands, each source named from its tree ("S/" for the
    checkout, "B/" for the build folder) and the object from the build folder."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as stream:
        entries = json.load(stream)
    # The checkout and the build folder as CMake took them (through a link, for a folder with a ;).
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as stream:
        cache = dict(line.rstrip("\n").split("=", 1) for line in stream if "=" in line and not line.startswith(("#", "//")))
    home, build = cache["CMAKE_HOME_DIRECTORY:INTERNAL"], cache["CMAKE_CACHEFILE_DIR:INTERNAL"]
    result = set()
    for entry in entries:
        arguments = shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1] if "-o" in arguments else "?"
        # CMake lists the precompiled headers' own steps only once their files exist.
        if "/orvex_pch_" in "/" + output:
            continue
        source = os.path.normpath(entry["file"])
        for tree, mark in ((build, "B/"), (home, "S/")):
            if source.startswith(tree.rstrip("/") + "/"):
                source = mark + os.path.relpath(source, tree)
                break
        result.add((source, output))
    return result


def differences(expected, found):
    missing, extra = sorted(expected - found), sorted(found - expected)
    return "missing %s; extra %s" % (missing[:5], extra[:5]) if missing or extra else ""


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    source, reference, generator, options = argv[1], argv[2], argv[3], argv[4:]
    expected = compiled(reference)
    failures = []
    top = tempfile.mkdtemp(prefix="orvex-any-folder-")

    # CMake given the odd folders as they are.
    parent = os.path.join(top, "my projects", "c++ (dev) [x] $y é")
    os.makedirs(parent)
    checkout = os.path.join(parent, "orvex")
    os.symlink(source, checkout)
    build = os.path.join(top, "build (1) [b] +$z ü")
    status, output = run(["cmake", "-S", checkout, "-B", build, "-G", generator] + options)
    if status != 0:
        print(output[-4000:])
        print("FAIL: the project does not configure from %s into %s" % (checkout, build))
        return 1
    why = differences(expected, compiled(build))
    if why:
        failures.append("the build from %s compiles other sources than this one: %s" % (checkout, why))
    status, output = run(["cmake", "--build", build, "--target", PROGRAM])
    if status != 0:
        print(output[-4000:])
        failures.append("%s does not build in %s" % (PROGRAM, build))
    else:
        status, output = run([os.path.join(build, PROGRAM_PATH)], cwd=build)
        if status != 0:
            print(output[-4000:])
            failures.append("%s built in %s fails" % (PROGRAM, build))

    # The build script from a folder whose name holds a ;, with the build folder beside the checkout.
    parent = os.path.join(top, "semi;colon é")
    os.makedirs(parent)
    checkout = os.path.join(parent, "orvex")
    os.symlink(source, checkout)
    script = os.path.join(checkout, "scripts", "build.sh")
    build = os.path.join(parent, "build [2] é")
    environment = dict(os.environ, ORVEX_BUILD_DIR=build, ORVEX_BUILD_TARGETS="orvex_contents_file", ORVEX_JOBS="2")
    status, output = run(["bash", script] + options, env=environment)
    if status != 0:
        print(output[-4000:])
        failures.append("scripts/build.sh fails from %s" % checkout)
    else:
        if "through the link" not in output:
            failures.append("scripts/build.sh did not say it builds %s through a link" % parent)
        why = differences(expected, compiled(build))
        if why:
            failures.append("the build from %s compiles other sources than this one: %s" % (checkout, why))
        if not os.path.isfile(os.path.join(build, "contents", "Orvex V3.xml")):
            failures.append("the build from %s wrote no contents file" % checkout)
    # A build folder whose own name holds a ;: refused before CMake runs.
    refused = os.path.join(parent, "build;3")
    status, output = run(["bash", script] + options, env=dict(environment, ORVEX_BUILD_DIR=refused))
    if status == 0 or "CMake takes no ;" not in output or os.path.exists(os.path.join(refused, "CMakeCache.txt")):
        print(output[-2000:])
        failures.append("scripts/build.sh does not refuse the build folder %s, saying why" % refused)

    for failure in failures:
        print("FAIL:", failure)
    print("%d sources compiled in each build; %d failures" % (len(expected), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
