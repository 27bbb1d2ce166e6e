#!/usr/bin/env bash
# Runs one test in a home folder of its own, emptied first: HOME, TMPDIR and the XDG data, config and
# cache folders point inside it, so that a test never reads or writes the user's folders nor another test's.
#   test-in-home.sh HOME-FOLDER COMMAND [ARGUMENT...]
set -euo pipefail
home="$1"
shift
rm -rf "$home"
mkdir -p "$home/.local/share" "$home/.config" "$home/.cache"
# A temporary folder of its own too (0700): local sockets and lock files stay private to the test. It
# lies under the system's short temporary folder, not in the checkout: a local socket's path holds at
# most 107 bytes, and sample references 255, whatever the folder the checkout lies in.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orvex-test-XXXXXXXX")"
trap 'rm -rf "$tmp"' EXIT
ln -s "$tmp" "$home/tmp"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
export TMPDIR="$tmp"
# The consoles' sockets go to the runtime folder when there is one: the test's own, never the user's.
export XDG_RUNTIME_DIR="$tmp"
# No display but the one a test asks for: a test under scripts/x-server-run.sh gets its own, every other
# sees none (without DISPLAY, JUCE would open ":0", a desktop or another test's server that may go away
# under it).
export DISPLAY=":no-display"
# A developer's own data-folder override would lead the test back to the user's files.
unset ORVEX_DATA_DIR
# The X servers of the tests have no GPU: Mesa draws in software, with a rasterizer thread per core of
# the machine, whatever cores the test may run on. One thread draws the same frames for a sixth less CPU
# time, which is what counts on a busy machine (LP_NUM_THREADS set for the test command wins).
export LP_NUM_THREADS="${LP_NUM_THREADS:-1}"
"$@"
