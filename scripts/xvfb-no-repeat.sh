#!/bin/sh
# Xvfb that repeats no key (-r), from its start and after every reset, for a desktop that starts "Xvfb"
# by name itself (Qtractor's, shared/hosts/qtractor/qtr-env.sh): a folder holding this script as "Xvfb"
# goes first on PATH, ORVEX_REAL_XVFB names the server. A key a test presses once is then one press
# however late its release reaches the server on a busy machine.
exec "${ORVEX_REAL_XVFB:?the X server to start}" -r "$@"
