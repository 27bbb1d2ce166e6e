#!/usr/bin/env bash
# Runs one test in a home folder of its own, emptied first: HOME, TMPDIR and the XDG data, config and
# cache folders point inside it, so that a test never reads or writes the user's folders nor another test's.
#   test-in-home.sh HOME-FOLDER COMMAND [ARGUMENT...]
set -euo pipefail
home="$1"
shift
rm -rf "$home"
mkdir -p "$home/.local/share" "$home/.config" "$home/.cache"
# A temporary folder of its own too (0700): local sockets and lock files stay private to the test.
mkdir -m 0700 "$home/tmp"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
export TMPDIR="$home/tmp"
# A developer's own data-folder override would lead the test back to the user's files.
unset ORVEX_DATA_DIR
exec "$@"
