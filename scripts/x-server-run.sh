#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, no window manager, no TCP):
#   x-server-run.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENT...]
# The server claims its display number itself: it holds a number only once it has taken the number's lock
# file and sockets, and writes it (-displayfd) once it accepts clients; a number another server holds
# ends it, and the next number is tried, as many times as it takes within the bound. The command runs only
# on its own server that has said it is ready: when none starts, it does not run at all (exit 125, saying
# why). The server ends with the command (or with this script, however it ends); a server that ended
# while the command ran is named on stderr. The server repeats no key (-r), from its start and after
# every reset: a test's key press and release reach it as requests of their own, and on a busy machine
# the release can come after the repeat delay; a key pressed once is then one press, as a user's is.
# ORVEX_XVFB names the server program (Xvfb on PATH); ORVEX_X_START_LIMIT bounds the seconds one start may
# take before it counts as failed (60: a loaded machine starts it within seconds); ORVEX_X_FIRST_DISPLAY
# sets the first number tried.
set -uo pipefail

server_args=()
if [[ "${1:-}" == "-s" ]]; then
    read -r -a server_args <<< "${2:-}"
    shift 2
fi
if [[ $# -eq 0 ]]; then
    echo "usage: x-server-run.sh [-s \"SERVER ARGUMENTS\"] COMMAND [ARGUMENT...]" >&2
    exit 2
fi
server="${ORVEX_XVFB:-Xvfb}"
limit="${ORVEX_X_START_LIMIT:-60}"

work="$(mktemp -d "${TMPDIR:-/tmp}/x-server-XXXXXXXX")" || exit 125
server_pid=""
command_pid=""
stop_server() {
    [[ -n "$server_pid" ]] || return 0
    kill -TERM "$server_pid" 2>/dev/null
    # An X server ends within milliseconds of its SIGTERM; one that does not is killed after five seconds.
    timeout 5 tail -s 0.1 --pid="$server_pid" -f /dev/null
    kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
}
finish() {
    [[ -n "$command_pid" ]] && kill -TERM "$command_pid" 2>/dev/null
    stop_server
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Never display 0 (a program without DISPLAY falls back to it), nor xvfb-run's numbers (99 up) nor those the
# tests' own servers start from (100 to 519): a number above, spread by the process, then the next ones.
first="${ORVEX_X_FIRST_DISPLAY:-$((600 + $$ % 3000))}"
ready="$work/ready"
mkfifo "$ready" || exit 125
if ! command -v "$server" > /dev/null || ! command -v setpriv > /dev/null; then
    echo "x-server-run: no $server or setpriv to start an X server with; the command does not run" >&2
    exit 125
fi
display=""
for ((number = first; number < first + 200; ++number)); do
    # The server's parent is this script; it also ends with it, should this script be killed.
    setpriv --pdeathsig TERM "$server" ":$number" -displayfd 3 -nolisten tcp -r "${server_args[@]}" \
        3>"$ready" >>"$work/server.log" 2>&1 &
    server_pid=$!
    # Opening the pipe lets the server's side open too; the read ends with the number the server writes
    # once it accepts clients, or at its end (the number was taken), or at the bound.
    shown=""
    read -r -t "$limit" shown < "$ready"
    answer=$?
    if [[ $answer -eq 0 && "$shown" == "$number" ]]; then
        display=":$number"
        break
    fi
    if [[ $answer -gt 128 ]]; then
        echo "x-server-run: the X server on :$number was not ready within $limit s; the command does not run" >&2
        tail -n 20 "$work/server.log" >&2
        exit 125
    fi
    wait "$server_pid" 2>/dev/null
    server_pid=""
    mv -f "$work/server.log" "$work/last-server.log"
done
if [[ -z "$display" ]]; then
    echo "x-server-run: no X server started on any display from :$first to :$((first + 199)); the command" \
         "does not run. The last one said:" >&2
    tail -n 20 "$work/last-server.log" >&2
    exit 125
fi

# The command keeps this script's standard input (a job in the background would read /dev/null).
exec {input}<&0
DISPLAY="$display" XAUTHORITY="$work/no-authority" "$@" <&"$input" {input}<&- &
command_pid=$!
exec {input}<&-
wait "$command_pid"
status=$?
command_pid=""
if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "x-server-run: the X server on $display ended while the command ran" >&2
    tail -n 20 "$work/server.log" >&2
fi
exit "$status"
