#!/usr/bin/env bash
# Qtractor (built with VST 3: the hosts folder beside the checkout, driven as its README says)
# records the filter cutoff's lane while its MIDI clip moves controller 74 under a held note, the
# plug-in's editor closed, as a user records a controller the instrument has learned: the lane armed,
# the transport started with Space once the session shows in the title and stopped once it has played
# the clip, the session saved with Ctrl+S. With "open" the plug-in's editor is opened first, as a user
# does: the mixer (F9), a double click on the instrument in the track's strip (at its place in Qtractor
# 0.9.31's default mixer, counted from the mixer window's corner), the form's Edit, and it stays open
# while the clip plays. Each key goes where a keyboard's goes, to the window holding the focus, only once
# Qtractor has done what the act before it started: the editor shown, made the active window and drawn,
# the main window active again, the transport rolling (JACK's transport, which Qtractor drives), past the
# clip, stopped. The saved lane must hold a node at each step the cutoff took (0 at 1.5 s,
# the top at 2.5 s, 40 at 3.5 s; the first step at 0.5 s is picked up, so it moves nothing) and none
# back at the cutoff's old value after the first move.
#
#   scripts/qtractor-learned-try.sh [bundle] [output folder] [closed|open]
#
# Exits 0 when the lane follows the controller, 1 when it does not, 77 (skipped) without Qtractor's
# folder (ORVEX_QTRACTOR_DIR, by default shared/hosts/qtractor beside the checkout) or its tools.
set -euo pipefail

# JACK puts each client's socket in /dev/shm under the client's name alone ("jack_Qtractor_0_0"), whatever
# its server: two runs at once (the closed and the open try, another checkout's) bind the same paths, and
# a server then talks to the other run's Qtractor, or to none. Each run gets a /dev/shm of its own, in a
# mount namespace of its own (a user namespace too when not privileged).
if [ -z "${ORVEX_OWN_SHM:-}" ]; then
  export ORVEX_OWN_SHM=1
  own_shm='mount -t tmpfs -o size=256m,mode=1777 tmpfs /dev/shm && exec bash "$@"'
  for namespace in "unshare --mount --propagation private" "unshare --user --map-root-user --mount --propagation private"; do
    # shellcheck disable=SC2086
    if $namespace bash -c "mount -t tmpfs tmpfs /dev/shm" 2> /dev/null; then
      # shellcheck disable=SC2086
      exec $namespace bash -c "$own_shm" bash "$0" "$@"
    fi
  done
  echo "note: no mount namespace here; JACK shares /dev/shm with every other JACK program of the machine" >&2
fi

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUNDLE="${1:-$ROOT/build/Orvex V3.vst3}"
OUT="${2:-$ROOT/build/qtractor-learned}"
EDITOR="${3:-closed}"
case "$EDITOR" in closed|open) ;; *) echo "the editor is closed or open, not $EDITOR" >&2; exit 2;; esac
QTR="${ORVEX_QTRACTOR_DIR:-$ROOT/../shared/hosts/qtractor}"
for tool in Xvfb openbox jackd jack_lsp xdotool import cc python3; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if [ ! -x "$QTR/bin/qtractor" ] || [ ! -f "$QTR/qtr-env.sh" ]; then
  echo "SKIP: no Qtractor built with VST 3 at $QTR"
  exit 77
fi
[ -d "$BUNDLE" ] || { echo "no bundle at $BUNDLE (build first)"; exit 1; }

rm -rf "$OUT"
mkdir -p "$OUT/w"
# shellcheck source=/dev/null
. "$QTR/qtr-env.sh"
TRANSPORT_PID=""
trap '[ -z "$TRANSPORT_PID" ] || { kill "$TRANSPORT_PID"; wait "$TRANSPORT_PID"; } > /dev/null 2>&1; qtr_stop 5 > /dev/null 2>&1 || true; qtr_env_down > /dev/null 2>&1 || true' EXIT
# The desktop starts its X server by name: the one it finds repeats no key, from its start and after every
# reset (a server resets its keyboard when its last client leaves, so no setting a client makes holds).
ORVEX_REAL_XVFB="$(command -v Xvfb)"
export ORVEX_REAL_XVFB
mkdir -p "$OUT/x"
ln -s "$ROOT/scripts/xvfb-no-repeat.sh" "$OUT/x/Xvfb"
PATH="$OUT/x:$PATH" qtr_env_up "$OUT/w" "$BUNDLE" 2> "$OUT/env.log" || { echo "FAIL: Qtractor's desktop did not come up (see $OUT/env.log)"; exit 1; }
# A key is pressed once, as a hand presses it: the desktop's X server repeats no key (xdotool's release
# may come late on a busy machine, and Space repeated stops the transport it started, or starts it again).
# A key held on a window of the desktop past the repeat delay must give one press.
python3 "$ROOT/scripts/x-held-key.py" > "$OUT/held-key.txt" 2>&1 || { echo "FAIL: a key held on Qtractor's desktop is not one press: $(cat "$OUT/held-key.txt")"; exit 1; }
# Qtractor's transport as JACK shows it, logged by one client that joins before Qtractor.
TRANSPORT_LOG="$OUT/transport.log"
python3 "$ROOT/scripts/jack-transport-log.py" > "$TRANSPORT_LOG" 2>&1 &
TRANSPORT_PID=$!
for _ in $(seq 300); do
  grep -q '^ready' "$TRANSPORT_LOG" && break
  kill -0 "$TRANSPORT_PID" 2> /dev/null || break
  sleep 0.1
done
grep -q '^ready' "$TRANSPORT_LOG" || { echo "FAIL: no JACK transport to watch ($(head -1 "$TRANSPORT_LOG"))"; exit 1; }
# Qtractor drives JACK's transport but does not follow it (its Transport mode "Master" in the Options
# dialog, not "Full"): following it, Qtractor on a busy machine started again right after its own stop
# had gone out, and played on. A session sets the mode its audio engine runs with ("output" is Master;
# the template's "duplex" is Full) and the Options group holds it for new sessions; Qtractor saves the
# mode it ran with in both.
QTR_CONF="$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf"
master_mode() { awk '/^\[/ { group = $0 } group == "[Options]" && $0 == "Transport\\TransportMode=2" { found = 1 } END { exit !found }' "$QTR_CONF"; }
sed -i 's/^\[Options\]$/[Options]\nTransport\\TransportMode=2/' "$QTR_CONF"
master_mode || { echo "FAIL: Qtractor's configuration has no Master transport mode in its Options"; exit 1; }
SESSION="$OUT/w/s/orvex_check.qtr"
python3 "$QTR/make_session.py" "$OUT/w/s" --plugin "$HOME/.vst3/$(basename "$BUNDLE")/Contents/x86_64-linux/Orvex V3.so" \
  --notes "69@0:4:100" --cc "74=127@0.5;74=0@1.5;74=127@2.5;74=40@3.5" --automation "Filter Cutoff=0.5@0" \
  > "$OUT/session.log" 2>&1 || { echo "FAIL: no session (see $OUT/session.log)"; exit 1; }
sed -i 's|<transport-mode>[a-z]*</transport-mode>|<transport-mode>output</transport-mode>|' "$SESSION"
session_master() { grep -q '<transport-mode>output</transport-mode>' "$SESSION"; }
session_master || { echo "FAIL: the session sets no Master transport mode"; exit 1; }
# The lane armed for recording, as its record button does.
sed -i 's|<capture>0</capture>|<capture>1</capture>|' "$SESSION"
grep -q '<capture>1</capture>' "$SESSION" || { echo "FAIL: the session has no lane to arm"; exit 1; }
qtr_start "$SESSION" 2>> "$OUT/env.log" || { echo "FAIL: Qtractor did not start (see $OUT/w/logs)"; exit 1; }
# Qtractor shows "Untitled" until the session has loaded with its plug-in: a key before that goes nowhere.
WIN=$(qtr_wait_win "$SESSION" 120) || { echo "FAIL: Qtractor never showed the session (see $OUT/w/logs)"; exit 1; }

# The window X gives the keys to now, as Qtractor's window manager made it active.
active_window() { xdotool getactivewindow 2> /dev/null || true; }
# Waits until the window is the active one (bounded).
wait_active() {
  for _ in $(seq $(($2 * 10))); do
    [ "$(active_window)" = "$1" ] && return 0
    qtr_alive || return 1
    sleep 0.1
  done
  return 1
}
# Makes the main window the active one, as a click on it does.
activate_main() {
  xdotool windowactivate --sync "$WIN" > /dev/null 2>&1 || xdotool windowfocus --sync "$WIN" > /dev/null 2>&1 || true
  wait_active "$WIN" 30 || { qtr_shot no-main > /dev/null; echo "FAIL: Qtractor's main window never became active (see $OUT/w/shots)"; exit 1; }
}
# A key as a keyboard sends it: to the window holding the focus, which must be the main window.
main_key() {
  local active; active=$(active_window)
  if [ "$active" != "$WIN" ]; then
    qtr_shot "key-$2" > /dev/null
    echo "FAIL: $1 ($2) would go to $(xdotool getwindowname "$active" 2> /dev/null || echo "window $active"), not Qtractor's main window (see $OUT/w/shots)"
    exit 1
  fi
  xdotool key "$1"
}
transport_lines() { wc -l < "$TRANSPORT_LOG"; }
# Waits (bounded) until a line of the transport log after line FROM shows STATE, at or past PAST seconds
# when given (then a stopped transport fails at once); TRANSPORT_AT is that line's number.
wait_transport() {
  local state=$1 from=$2 past=$3 seen
  for _ in $(seq $(($4 * 10))); do
    seen=$(awk -v f="$from" -v s="$state" -v p="$past" 'NR > f {
        if ($1 == s && (p == "" || $2 + 0 >= p + 0)) { print "at " NR; exit }
        if (p != "" && $1 == "stopped") { print "stopped"; exit } }' "$TRANSPORT_LOG")
    case $seen in
      at*) TRANSPORT_AT=${seen#at }; return 0 ;;
      stopped) return 1 ;;
    esac
    sleep 0.1
  done
  return 1
}

if [ "$EDITOR" = open ]; then
  activate_main
  xdotool key F9
  # Qtractor shows the mixer without making it active; the window manager has placed it once it is
  # viewable, and Qt takes the click in X's order, after the mixer's own showing.
  MIXER=$(qtr_wait_win "Mixer" 30) || { echo "FAIL: F9 showed no mixer"; exit 1; }
  # A double click on the instrument shows Qtractor's form of its parameters; its Edit button, near the
  # form's top right, opens the plug-in's own editor.
  qtr_click "$MIXER" 203 46 2
  FORM=$(qtr_wait_win "Orvex V3 - " 60) || { qtr_shot no-form > /dev/null; echo "FAIL: the double click showed no form (see $OUT/w/shots)"; exit 1; }
  # Qtractor makes the form the active window once it has handled its showing.
  wait_active "$FORM" 60 || { qtr_shot no-form > /dev/null; echo "FAIL: the form never became active (see $OUT/w/shots)"; exit 1; }
  read -r _ _ form_width _ <<< "$(qtr_geom "$FORM")"
  qtr_click "$FORM" $((form_width - 107)) 25
  # Qtractor maps the editor's window once the plug-in has attached to it, and makes it the active
  # window only as its GUI thread (which runs the plug-in's editor too) next handles its events: on a
  # busy machine seconds later, taking the focus from a main window raised meanwhile. The editor is
  # the active window that is none of the others.
  PLUGIN_WIN=""
  for _ in $(seq 600); do
    w=$(active_window)
    if [ -n "$w" ] && [ "$w" != "$WIN" ] && [ "$w" != "$MIXER" ] && [ "$w" != "$FORM" ] \
       && [ "$(xdotool getwindowpid "$w" 2> /dev/null)" = "$QTR_PID" ]; then
      PLUGIN_WIN=$w
      break
    fi
    qtr_alive || break
    sleep 0.1
  done
  [ -n "$PLUGIN_WIN" ] || { qtr_shot no-editor > /dev/null; echo "FAIL: Edit showed no active editor (see $OUT/w/shots)"; exit 1; }
  # A user turns to the main window once the editor is drawn: its panels' dark grey over the window
  # (light where Qtractor's windows still show through, black before its first paint).
  read -r ex ey ew eh <<< "$(qtr_geom "$PLUGIN_WIN")"
  drawn=""
  for _ in $(seq 300); do
    shade=$(import -window root -crop "${ew}x${eh}+${ex}+${ey}" +repage -colorspace gray -resize '1x1!' -format '%[fx:int(255*r)]' info: 2> /dev/null || true)
    if [ -n "$shade" ] && [ "$shade" -ge 10 ] && [ "$shade" -le 80 ]; then
      drawn=1
      break
    fi
    qtr_alive || break
    sleep 0.1
  done
  [ -n "$drawn" ] || { qtr_shot not-drawn > /dev/null; echo "FAIL: the editor was never drawn (mean shade ${shade:-none}; see $OUT/w/shots)"; exit 1; }
  echo "editor: $(xdotool getwindowname "$PLUGIN_WIN") at $(qtr_geom "$PLUGIN_WIN")"
  qtr_shot editor > /dev/null
  # The editor's window lies over the main window: the main window is raised and takes the keys.
  activate_main
  qtr_shot main-raised > /dev/null
fi
activate_main
from=$(transport_lines)
main_key space start
wait_transport rolling "$from" "" 60 || { qtr_shot no-start > /dev/null; echo "FAIL: Space did not start the transport (it is $(tail -1 "$TRANSPORT_LOG"))"; exit 1; }
# The clip plays in real time: its 4 s and a little more.
wait_transport rolling "$((TRANSPORT_AT - 1))" 4.5 120 || { qtr_shot no-end > /dev/null; echo "FAIL: the transport did not play the clip (it is $(tail -1 "$TRANSPORT_LOG"))"; exit 1; }
qtr_alive || { echo "FAIL: Qtractor ended while recording (see $OUT/w/logs)"; exit 1; }
if [ "$EDITOR" = open ]; then
  xwininfo -id "$PLUGIN_WIN" 2> /dev/null | grep -q IsViewable || { echo "FAIL: the editor closed while the clip played"; exit 1; }
fi
from=$(transport_lines)
main_key space stop
wait_transport stopped "$from" "" 60 || { qtr_shot no-stop > /dev/null; echo "FAIL: Space did not stop the transport (it is $(tail -1 "$TRANSPORT_LOG"))"; exit 1; }
saved_before=$(stat -c %Y "$SESSION")
main_key ctrl+s save
saved=0
for _ in $(seq 300); do
  if grep -q 'Save session' "$OUT/w/logs/messages.log" 2> /dev/null && [ "$(stat -c %Y "$SESSION")" != "$saved_before" ]; then
    saved=1
    break
  fi
  sleep 0.1
done
qtr_shot saved > /dev/null
qtr_alive || { echo "FAIL: Qtractor ended while saving (see $OUT/w/logs)"; exit 1; }
[ "$saved" = 1 ] || { echo "FAIL: Ctrl+S saved no session (see $OUT/w/shots)"; exit 1; }
session_master || { echo "FAIL: Qtractor saved the session with another transport mode ($(grep -o '<transport-mode>.*</transport-mode>' "$SESSION"))"; exit 1; }
qtr_stop > /dev/null 2>&1 || true
master_mode || { echo "FAIL: Qtractor did not run with the Master transport mode (it wrote $(grep 'TransportMode' "$QTR_CONF" | tr '\n' ' '))"; exit 1; }
python3 "$QTR/qtr_curve.py" "$SESSION" "Filter Cutoff" > "$OUT/lane.txt" 2>&1 || { echo "FAIL: no lane saved"; exit 1; }
python3 - "$OUT/lane.txt" << 'EOF'
import sys
line = open(sys.argv[1]).read().split('\n')[0]
nodes = [tuple(map(float, n.split('='))) for n in line.split('\t')[-1].split() if '=' in n]
old = nodes[0][1] if nodes else None
moved = [(t, v) for t, v in nodes if t > 0.4]
print('lane: ' + ' '.join('%.3f=%.3f' % n for n in nodes))
def near(at, value):
    return any(abs(t - at) < 0.3 and abs(v - value) < 0.02 for t, v in moved)
steps = [(1.5, 0.0), (2.5, 1.0), (3.5, 40 / 127.0)]
missing = [s for s in steps if not near(*s)]
back = [n for n in moved if n[0] > 1.4 and abs(n[1] - old) < 1e-3]
print('steps missing %s, nodes back at the old value %s' % (missing, back))
sys.exit(0 if not missing and not back else 1)
EOF
