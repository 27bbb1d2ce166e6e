#!/usr/bin/env python3
"""The install step waits for a package manager that holds its lock, saying so, and gives up with a
clear line only after its bound; any other failure of apt-get ends it at once.

apt-get, dpkg-query and sudo are stand-ins on PATH: each run of apt-get takes the next outcome of a plan
(the lock of the package lists or of dpkg held, success, another error) and logs its arguments."""
import os
import stat
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "install-deps.sh")

LISTS_LOCK = ("E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)\n"
              "E: Unable to lock directory /var/lib/apt/lists/")
FRONTEND_LOCK = ("E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n"
                 "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?")
OTHER = "E: Unable to locate package no-such-package"

FAKE_APT = r'''#!/usr/bin/env python3
import os, sys
state = os.environ["FAKE_STATE"]
calls = open(os.path.join(state, "calls")).read().splitlines() if os.path.exists(os.path.join(state, "calls")) else []
with open(os.path.join(state, "calls"), "a") as log:
    log.write(" ".join(sys.argv[1:]) + "\n")
plan = [p for p in os.environ["FAKE_PLAN"].split(",") if p]
step = plan[len(calls)] if len(calls) < len(plan) else plan[-1] if plan and plan[-1] == "forever" else "ok"
if step == "forever":
    step = "lists"
texts = {"lists": os.environ["TEXT_LISTS"], "frontend": os.environ["TEXT_FRONTEND"], "other": os.environ["TEXT_OTHER"]}
if step == "ok":
    sys.exit(0)
sys.stderr.write(texts[step] + "\n")
sys.exit(100)
'''

FAKE_DPKG_QUERY = '''#!/bin/sh
[ "$FAKE_ALL_PRESENT" = 1 ] && printf 'install ok installed'
exit 0
'''

FAKE_SUDO = '''#!/bin/sh
exec "$@"
'''


def write_tool(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def run(plan, wait="900", all_present=False):
    with tempfile.TemporaryDirectory(prefix="install deps ") as state:
        tools = os.path.join(state, "bin")
        os.mkdir(tools)
        write_tool(tools, "apt-get", FAKE_APT)
        write_tool(tools, "dpkg-query", FAKE_DPKG_QUERY)
        write_tool(tools, "sudo", FAKE_SUDO)
        env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"], FAKE_STATE=state,
                   FAKE_PLAN=",".join(plan), FAKE_ALL_PRESENT="1" if all_present else "0",
                   TEXT_LISTS=LISTS_LOCK, TEXT_FRONTEND=FRONTEND_LOCK, TEXT_OTHER=OTHER,
                   ORVEX_APT_LOCK_WAIT=wait, ORVEX_APT_LOCK_POLL="0")
        done = subprocess.run(["bash", SCRIPT], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=120)
        log = os.path.join(state, "calls")
        calls = open(log).read().splitlines() if os.path.exists(log) else []
        return done.returncode, done.stdout + done.stderr, calls


# name, plan, bound (s), all present, exit status, calls of apt-get, words the output must hold, words it must not
CASES = [
    ("the lists' lock held three times", ["lists", "lists", "lists"], "900", False, 0, 5,
     ["waiting for another program to release the package manager's lock (Could not get lock /var/lib/apt/lists/lock",
      "installed"], ["gave up"]),
    ("dpkg's lock held during the install", ["ok", "frontend", "frontend"], "900", False, 0, 4,
     ["waiting for another program", "lock-frontend", "installed"], ["gave up"]),
    ("the lock never released", ["forever"], "0", False, 1, 1,
     ["gave up after 0 s: another program still holds the package manager's lock (Could not get lock"],
     ["installed"]),
    ("another error", ["other"], "900", False, 100, 1,
     ["Unable to locate package no-such-package", "apt-get update failed (exit 100)"], ["waiting", "installed"]),
    ("everything present", [], "900", True, 0, 0, ["all packages present"], ["waiting"]),
]


def main():
    failures = []
    for name, plan, wait, present, status, call_count, must, must_not in CASES:
        code, output, calls = run(plan, wait, present)
        problems = []
        if code != status:
            problems.append(f"exit {code}, expected {status}")
        if len(calls) != call_count:
            problems.append(f"{len(calls)} runs of apt-get, expected {call_count}: {calls}")
        problems += [f"no '{w}' in the output" for w in must if w not in output]
        problems += [f"'{w}' in the output" for w in must_not if w in output]
        if output.count("waiting for another program") > 1:
            problems.append("the waiting line said more than once")
        print(f"{'ok  ' if not problems else 'FAIL'} {name}")
        if problems:
            failures.append(name)
            print("     " + "\n     ".join(problems) + "\n     output:\n" + output)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
