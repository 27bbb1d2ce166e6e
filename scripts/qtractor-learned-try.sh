#!/usr/bin/env bash
# Qtractor (built with VST 3: the hosts folder beside the checkout, driven as its README says)
# records the filter cutoff's lane while its MIDI clip moves controller 74 under a held note, the
# plug-in's editor closed, as a user records a controller the instrument has learned: the lane armed,
# the transport started with Space once the session shows in the title and stopped after the clip, the
# session saved with Ctrl+S. With "open" the plug-in's editor is opened first, as a user does: the
# mixer (F9), a double click on the instrument in the track's strip (at its place in Qtractor 0.9.31's
# default mixer, counted from the mixer window's corner), and it stays open while the clip plays. The saved lane must hold a node at each step the cutoff took (0 at 1.5 s,
# the top at 2.5 s, 40 at 3.5 s; the first step at 0.5 s is picked up, so it moves nothing) and none
# back at the cutoff's old value after the first move.
#
#   scripts/qtractor-learned-try.sh [bundle] [output folder] [closed|open]
#
# Exits 0 when the lane follows the controller, 1 when it does not, 77 (skipped) without Qtractor's
# folder (ORVEX_QTRACTOR_DIR, by default shared/hosts/qtractor beside the checkout) or its tools.
set -euo pipefail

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
trap 'qtr_stop 5 > /dev/null 2>&1 || true; qtr_env_down > /dev/null 2>&1 || true' EXIT
qtr_env_up "$OUT/w" "$BUNDLE" 2> "$OUT/env.log" || { echo "FAIL: Qtractor's desktop did not come up (see $OUT/env.log)"; exit 1; }
SESSION="$OUT/w/s/orvex_check.qtr"
python3 "$QTR/make_session.py" "$OUT/w/s" --plugin "$HOME/.vst3/$(basename "$BUNDLE")/Contents/x86_64-linux/Orvex V3.so" \
  --notes "69@0:4:100" --cc "74=127@0.5;74=0@1.5;74=127@2.5;74=40@3.5" --automation "Filter Cutoff=0.5@0" \
  > "$OUT/session.log" 2>&1 || { echo "FAIL: no session (see $OUT/session.log)"; exit 1; }
# The lane armed for recording, as its record button does.
sed -i 's|<capture>0</capture>|<capture>1</capture>|' "$SESSION"
grep -q '<capture>1</capture>' "$SESSION" || { echo "FAIL: the session has no lane to arm"; exit 1; }
qtr_start "$SESSION" 2>> "$OUT/env.log" || { echo "FAIL: Qtractor did not start (see $OUT/w/logs)"; exit 1; }
# Qtractor shows "Untitled" until the session has loaded with its plug-in: a key before that goes nowhere.
WIN=$(qtr_wait_win "$SESSION" 120) || { echo "FAIL: Qtractor never showed the session (see $OUT/w/logs)"; exit 1; }
if [ "$EDITOR" = open ]; then
  qtr_focus "$WIN"
  xdotool key --window "$WIN" F9
  MIXER=$(qtr_wait_win "Mixer" 30) || { echo "FAIL: F9 showed no mixer"; exit 1; }
  sleep 0.5
  # A double click on the instrument shows Qtractor's form of its parameters; its Edit button, near the
  # form's top right, opens the plug-in's own editor.
  qtr_click "$MIXER" 203 46 2
  FORM=$(qtr_wait_win "Orvex V3 - " 60) || { qtr_shot no-form > /dev/null; echo "FAIL: the double click showed no form (see $OUT/w/shots)"; exit 1; }
  sleep 0.5
  read -r _ _ form_width _ <<< "$(qtr_geom "$FORM")"
  qtr_click "$FORM" $((form_width - 107)) 25
  PLUGIN_WIN=""
  for _ in $(seq 600); do
    for w in $(xdotool search --onlyvisible --pid "$QTR_PID" --name "." 2>/dev/null); do
      [ "$w" != "$WIN" ] && [ "$w" != "$MIXER" ] && [ "$w" != "$FORM" ] && PLUGIN_WIN=$w
    done
    [ -n "$PLUGIN_WIN" ] && break
    qtr_alive || break
    sleep 0.1
  done
  [ -n "$PLUGIN_WIN" ] || { qtr_shot no-editor > /dev/null; echo "FAIL: Edit opened no editor (see $OUT/w/shots)"; exit 1; }
  echo "editor: $(xdotool getwindowname "$PLUGIN_WIN") at $(qtr_geom "$PLUGIN_WIN")"
  qtr_shot editor > /dev/null
  # The editor's window lies over the main window: the main window is raised and takes the keys.
  xdotool windowactivate --sync "$WIN" > /dev/null 2>&1 || true
  xdotool windowfocus --sync "$WIN" > /dev/null 2>&1 || true
  sleep 0.5
  qtr_shot main-raised > /dev/null
fi
qtr_focus "$WIN"
xdotool key --window "$WIN" space
# The clip plays in real time: its 4 s and a little more.
sleep 5
qtr_alive || { echo "FAIL: Qtractor ended while recording (see $OUT/w/logs)"; exit 1; }
if [ "$EDITOR" = open ]; then
  xwininfo -id "$PLUGIN_WIN" 2> /dev/null | grep -q IsViewable || { echo "FAIL: the editor closed while the clip played"; exit 1; }
fi
xdotool key --window "$WIN" space
sleep 0.5
saved_before=$(stat -c %Y "$SESSION")
xdotool key --window "$WIN" ctrl+s
for _ in $(seq 300); do
  grep -q 'Save session' "$OUT/w/logs/messages.log" 2> /dev/null && [ "$(stat -c %Y "$SESSION")" != "$saved_before" ] && break
  sleep 0.1
done
qtr_shot saved > /dev/null
qtr_alive || { echo "FAIL: Qtractor ended while saving (see $OUT/w/logs)"; exit 1; }
qtr_stop > /dev/null 2>&1 || true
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
