#!/usr/bin/env python3
"""A GUI test's X server (scripts/x-server-run.sh, the launcher of every test program that opens windows):
each command runs on a server of its own that answers, however many start at the same moment from the same
display number; a command whose server cannot start or never says it is ready does not run at all; the
server ends with the command and with the launcher, and a server that ends under the command is named. A key
held past the repeat delay is one press on it, as on the server Qtractor's desktop starts through the
project's stand-in (scripts/xvfb-no-repeat.sh), also once the server has reset.

  test_x_server_run.py [LAUNCHER...]   another launcher for the first rows (xvfb-run -a -s) holds them too?

Skips (77) without Xvfb or the X utilities."""
import fcntl
import os
import shutil
import signal
import stat
import subprocess
import sys
import select
import tempfile
import time

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "x-server-run.sh")
HELD_KEY = os.path.join(os.path.dirname(SCRIPT), "x-held-key.py")
NO_REPEAT = os.path.join(os.path.dirname(SCRIPT), "xvfb-no-repeat.sh")
SERVER_ARGS = "-noreset -screen 0 640x480x24"
# Two holds, one client each: a server started without -noreset resets between them (its last client left).
TWO_HOLDS = 'python3 "$0" && python3 "$0"'
BOUND = 120  # seconds any wait of this test may take on a loaded machine

# Run by each command: the X server started for it (the Xvfb child of its parent), whether that server
# serves its display, whether the display answers now and, once every command started, whether it still
# does and still holds the mark this command left on it.
COMMAND = r"""
out="$1"; id="$2"; count="$3"
server=$(pgrep -P "$PPID" -x Xvfb | head -n 1)
own=0
[[ -n "$server" && " $(ps -o args= -p "$server") " == *" $DISPLAY "* ]] && own=1
xprop -root -f ORVEX_TEST_OWNER 8s -set ORVEX_TEST_OWNER "command $id" > /dev/null 2>&1 && first=1 || first=0
echo "$DISPLAY ${server:-none} $own $first" > "$out/started.$id.tmp"
mv "$out/started.$id.tmp" "$out/started.$id"
end=$((SECONDS + 120))
while (( $(ls "$out" | grep -c '^started\.[0-9]*$') < count && SECONDS < end )); do sleep 0.05; done
mark=$(xprop -root ORVEX_TEST_OWNER 2> /dev/null)
[[ "$mark" == *"\"command $id\""* ]] && later=1 || later=0
echo "$later" > "$out/later.$id"
"""


def wait_until(done, what):
    end = time.monotonic() + BOUND
    while not done():
        if time.monotonic() > end:
            raise AssertionError("not within %d s: %s" % (BOUND, what))
        time.sleep(0.05)


def write_tool(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ")[-1].startswith("Z")
    except FileNotFoundError:
        return True


def at_once(launcher, count, folder, environment):
    """count commands started at the same moment behind a gate; answers the failures seen."""
    out = os.path.join(folder, "at once")
    os.mkdir(out)
    gate = os.path.join(folder, "gate")
    failures = []
    with open(gate, "w") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        runs = []
        for n in range(count):
            waiting = os.path.join(out, "waiting.%d" % n)
            runs.append(subprocess.Popen(
                ["bash", "-c", 'touch "$1"; shift; exec flock -s "$@"', "gate", waiting, gate] + launcher +
                ["bash", "-c", COMMAND, "command", out, str(n), str(count)],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment))
        wait_until(lambda: all(os.path.exists(os.path.join(out, "waiting.%d" % n)) for n in range(count)),
                   "every launcher waits at the gate")
        fcntl.flock(held, fcntl.LOCK_UN)
    outputs = []
    for run in runs:
        output, _ = run.communicate(timeout=2 * BOUND)
        outputs.append((run.returncode, output.decode(errors="replace")))
    displays = {}
    for n in range(count):
        status, output = outputs[n]
        started = os.path.join(out, "started.%d" % n)
        if status != 0 or not os.path.exists(started):
            failures.append("command %d did not run (status %d): %s" % (n, status, output.strip()[-300:]))
            continue
        display, server, own, first = open(started).read().split()
        later = open(os.path.join(out, "later.%d" % n)).read().strip()
        if own != "1":
            failures.append("command %d on %s: no server of its own serves it (its server: %s)" % (n, display, server))
        if first != "1" or later != "1":
            failures.append("command %d on %s: its display took its mark %s, held it once all had started %s"
                            % (n, display, first, later))
        displays.setdefault(display, []).append(n)
    for display, commands in displays.items():
        if len(commands) > 1:
            failures.append("commands %s shared display %s" % (commands, display))
    return failures


def run_launcher(arguments, environment, command, stdin_text=None, timeout=BOUND):
    run = subprocess.run(["bash", SCRIPT, "-s", SERVER_ARGS] + arguments + ["bash", "-c", command], env=environment,
                         input=(stdin_text or "").encode(), capture_output=True, timeout=timeout)
    return run.returncode, run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace")


def held_key_on_the_desktops_server(first, environment):
    """The key held twice on a server started as Qtractor's desktop starts "Xvfb" (resetting, no -noreset),
    through the stand-in; answers the failure, if any."""
    environment = dict(environment, ORVEX_REAL_XVFB=shutil.which("Xvfb"))
    for number in range(first, first + 50):
        ready, announce = os.pipe()
        server = subprocess.Popen([NO_REPEAT, ":%d" % number, "-displayfd", str(announce), "-screen", "0",
                                   "1360x860x24", "-nolisten", "tcp"], pass_fds=(announce,), env=environment,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(announce)
        shown = b""
        end = time.monotonic() + BOUND
        while not shown.endswith(b"\n") and time.monotonic() < end:
            readable, _, _ = select.select([ready], [], [], 0.1)
            if readable:
                chunk = os.read(ready, 16)
                if not chunk:
                    break
                shown += chunk
        os.close(ready)
        if shown.strip() != str(number).encode():
            server.kill()
            server.wait()
            continue
        try:
            run = subprocess.run(["bash", "-c", TWO_HOLDS, HELD_KEY], env=dict(environment, DISPLAY=":%d" % number),
                                 capture_output=True, timeout=BOUND)
        finally:
            server.terminate()
            server.wait(timeout=BOUND)
        if run.returncode != 0:
            return "Qtractor's desktop's server: status %d, %s" % (run.returncode, run.stdout.decode(errors="replace").strip())
        return None
    return "Qtractor's desktop's server did not start on :%d to :%d" % (first, first + 49)


def main():
    if any(shutil.which(tool) is None for tool in ("Xvfb", "xdpyinfo", "xprop", "pgrep")):
        print("skipped: no Xvfb, xdpyinfo, xprop or pgrep")
        return 77
    launcher = sys.argv[1:] or ["bash", SCRIPT, "-s", SERVER_ARGS]
    failures = []
    # xvfb-run takes no folder whose name holds a space (its auth file's path goes to Xvfb unquoted).
    with tempfile.TemporaryDirectory(prefix="x-server-run-" if sys.argv[1:] else "x server run ") as folder:
        base = dict(os.environ, TMPDIR=folder)
        base.pop("ORVEX_X_FIRST_DISPLAY", None)
        first = 600 + os.getpid() % 3000

        # Many at once from the same first number (each but one finds it taken), and many spread as usual.
        for name, count, environment in (("24 from one number", 24, dict(base, ORVEX_X_FIRST_DISPLAY=str(first))),
                                         ("24 spread", 24, base)):
            row = os.path.join(folder, name.replace(" ", "-") if sys.argv[1:] else name)
            os.mkdir(row)
            failures += ["%s: %s" % (name, f) for f in at_once(launcher, count, row, dict(environment, TMPDIR=row))]
        if sys.argv[1:]:
            for failure in failures:
                print("FAIL", failure)
            return 1 if failures else 0

        # Numbers held by something other than an X server of this machine's lock files (a socket where
        # Xlib looks first): the command runs on the first number free.
        held = []
        import socket
        for number in (first, first + 1, first + 2):
            holder = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                holder.bind(b"\0/tmp/.X11-unix/X%d" % number)
                holder.listen(1)
                held.append(holder)
            except OSError:
                holder.close()
        status, out, err = run_launcher([], dict(base, ORVEX_X_FIRST_DISPLAY=str(first)),
                                        'xdpyinfo > /dev/null && echo "$DISPLAY"')
        for holder in held:
            holder.close()
        shown = out.strip()
        if status != 0 or not shown.startswith(":") or int(shown[1:]) < first + 3:
            failures.append("numbers held: status %d, display %r, %s" % (status, shown, err.strip()))

        # The command's standard input and status pass through.
        status, out, err = run_launcher([], base, 'read line; echo "$line"; exit 7', stdin_text="piped\n")
        if status != 7 or out.strip() != "piped":
            failures.append("input and status: status %d, output %r, %s" % (status, out, err.strip()))

        # A key held past the repeat delay is one press: on the GUI tests' server, on one that resets between
        # the two holds, and on Qtractor's desktop's server.
        for name, arguments in (("the GUI tests' server", ["-s", SERVER_ARGS]), ("a server that resets", [])):
            run = subprocess.run(["bash", SCRIPT] + arguments + ["bash", "-c", TWO_HOLDS, HELD_KEY], env=base,
                                 capture_output=True, timeout=2 * BOUND)
            if run.returncode != 0:
                failures.append("%s, a key held: status %d, %s %s" % (name, run.returncode,
                                                                     run.stdout.decode(errors="replace").strip(),
                                                                     run.stderr.decode(errors="replace").strip()))
        failure = held_key_on_the_desktops_server(first + 100, base)
        if failure:
            failures.append(failure)

        # A server that cannot start, and one that never says it is ready: the command does not run.
        tools = os.path.join(folder, "tools")
        os.mkdir(tools)
        write_tool(os.path.join(tools, "broken"), '#!/bin/sh\necho "cannot open the screen" >&2\nexit 1\n')
        write_tool(os.path.join(tools, "silent"), '#!/bin/sh\necho $$ >> "$SILENT_PIDS"\nexec sleep 1000\n')
        ran = os.path.join(folder, "ran")
        silent_pids = os.path.join(folder, "silent pids")
        for name, server in (("cannot start", "broken"), ("never ready", "silent")):
            environment = dict(base, ORVEX_XVFB=os.path.join(tools, server), ORVEX_X_START_LIMIT="2",
                               SILENT_PIDS=silent_pids)
            status, out, err = run_launcher([], environment, 'touch "%s"' % ran)
            if status != 125 or os.path.exists(ran) or "does not run" not in err:
                failures.append("%s: status %d, command ran: %s, %s" % (name, status, os.path.exists(ran),
                                                                       err.strip()))
        if os.path.exists(silent_pids):
            for pid in open(silent_pids).read().split():
                if not gone(int(pid)):
                    failures.append("never ready: the server (process %s) still runs" % pid)

        # The server ends under the command: named on stderr, the command's status kept.
        status, out, err = run_launcher([], base, 'server=$(pgrep -P $PPID -x Xvfb); kill $server; '
                                        'while kill -0 $server 2>/dev/null; do sleep 0.05; done')
        if status != 0 or "ended while the command ran" not in err:
            failures.append("server ended: status %d, %s" % (status, err.strip()))

        # The launcher ended by SIGTERM: its server and its command end too.
        marks = os.path.join(folder, "marks")
        command = ('echo $(pgrep -P $PPID -x Xvfb) $$ > "%s.tmp"; mv "%s.tmp" "%s"; exec sleep 1000'
                   % (marks, marks, marks))
        launched = subprocess.Popen(["bash", SCRIPT, "-s", SERVER_ARGS, "bash", "-c", command], env=base,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_until(lambda: os.path.exists(marks), "the command started")
        server, sleeper = (int(p) for p in open(marks).read().split())
        launched.send_signal(signal.SIGTERM)
        launched.wait(timeout=BOUND)
        try:
            wait_until(lambda: gone(server) and gone(sleeper), "the server and the command end with the launcher")
        except AssertionError as error:
            failures.append("terminated: %s" % error)

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
