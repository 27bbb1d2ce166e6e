#!/usr/bin/env bash
# A learned controller recorded in Debian's Ardour 7 in its own window on a virtual display, as a user
# runs it: controller 74 learned to the filter cutoff, a MIDI track playing middle C held while the
# controller steps 127, 0, 127, 40 (one move of a hand), the cutoff's lane in Write, Touch or Latch. The
# plug-in's window stays closed, or is opened first with a double click on the instrument in the
# track's mixer strip. The transport is started with Space, stops at the session's end, and the session
# is saved with Ctrl+S. Then the saved lane is read from the session file and, played back headless
# (Play, the controller silent), must drive the plug-in to where the controller left it.
#
#   scripts/ardour-learned-try.sh MODE WINDOW [bundle] [output folder]
#     MODE    Write, Touch or Latch
#     WINDOW  closed or open (the plug-in's window while the transport rolls)
#
# Exits 0 when the lane follows the controller, 1 when it does not, 77 (skipped) without Ardour, Xvfb,
# xdotool or the built test host. Each wait ends once what it waits for holds, bounded.
set -euo pipefail

MODE="${1:?MODE: Write, Touch or Latch}"
WINDOW="${2:?WINDOW: closed or open}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUNDLE="${3:-$ROOT/build/Orvex V3.vst3}"
OUT="${4:-$ROOT/build/ardour-learned/$MODE-$WINDOW}"
SCRIPTS="$ROOT/tools/orvexhost/tests/ardour"
case "$MODE" in Write | Touch | Latch) ;; *) echo "unknown mode $MODE"; exit 2 ;; esac
case "$WINDOW" in closed | open) ;; *) echo "unknown window $WINDOW"; exit 2 ;; esac

HOST="${ORVEX_HOST:-$(dirname "$BUNDLE")/tools/orvexhost/orvexhost}"
# shellcheck source=scripts/ardour-window.sh
source "$ROOT/scripts/ardour-window.sh"
ardour_tools_or_skip

# A headless run of the project's session script in the private home: headless MODE FOLDER [NAME=value...].
headless() {
  local mode="$1" folder="$2"
  shift 2
  env "$@" ORVEX_ARDOUR_DIR="$folder" ORVEX_ARDOUR_MODE="$mode" ORVEX_ARDOUR_TITLES="COARSE_TUNE_FILTER=Filter Cutoff" \
    timeout 150 /usr/bin/ardour7-lua "$SCRIPTS/orvex_session.lua"
}

if [ "${ORVEX_ARDOUR_INNER:-}" != 1 ]; then
  ardour_home
  mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts"
  cp "$SCRIPTS/orvex_cc_moves.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
  mkdir -p "$HOME/made"
  # Ardour opens a lane saved in Write as Manual: a Write row's lane is set to Write in the window.
  PREPARED="$MODE"
  [ "$MODE" != Write ] || PREPARED=Touch
  headless steps-session "$HOME/made" ORVEX_ARDOUR_AUTOMATION="$PREPARED" > "$OUT/session.log" 2>&1 || true
  SESSION="$(sed -n 's/^orvex-session: //p' "$OUT/session.log")"
  [ -n "$SESSION" ] || { echo "FAIL: ardour7-lua made no session (see $OUT/session.log)"; exit 1; }
  # Controller 74 learned to the cutoff (the user's own mapping, the layout's other assignments gone),
  # and the session's end after the steps and the rest that ends their gesture (Ardour stops there).
  python3 "$ROOT/scripts/ardour-learned-session.py" learn "$SESSION" 2.0 || { echo "FAIL: the session \
holds no plug-in state to learn the controller in"; exit 1; }
  # Where the controller leaves the plug-in: the same session played with its lane off.
  cp -r "$HOME/made" "$HOME/reference"
  headless steps-roll "$HOME/reference" ORVEX_ARDOUR_AUTOMATION=Off > "$OUT/reference.log" 2>&1 || true
  grep -q '^orvex-done' "$OUT/reference.log" || { echo "FAIL: the reference pass did not end (see \
$OUT/reference.log)"; exit 1; }
  ardour_window_config stop-at-session-end
  ORVEX_ARDOUR_INNER=1 ORVEX_ARDOUR_SESSION="$SESSION" bash "$ROOT/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1400x24" \
    "$0" "$MODE" "$WINDOW" "$BUNDLE" "$OUT" || exit $?
  # The lane Ardour saved, played back with the controller silent.
  cp -r "$HOME/made" "$HOME/played"
  headless steps-roll "$HOME/played" ORVEX_ARDOUR_AUTOMATION=Play ORVEX_ARDOUR_STEPS=off > "$OUT/played.log" 2>&1 \
    || true
  grep -q '^orvex-done' "$OUT/played.log" || { echo "FAIL: the played-back pass did not end (see \
$OUT/played.log)"; exit 1; }
  python3 "$ROOT/scripts/ardour-learned-session.py" check "$MODE" "$OUT/session.log" "$SESSION" \
    "$HOME/reference/session/orvex.ardour" "$HOME/played/session/orvex.ardour"
  exit $?
fi

ardour_window_start "$ORVEX_ARDOUR_SESSION"
picture "$MAIN" session
if [ "$MODE" = Write ]; then
  # The lane's mode button in its header (Ardour 7.3's default layout), then the third of its five items
  # (Manual, Play, Write, Touch, Latch).
  MODE_BUTTON="150 428 68 20"
  SHOWN="$(region "$MAIN" $MODE_BUTTON | cut -d' ' -f1)"
  BEFORE="$(top_windows)"
  MENU=""
  xdotool mousemove --window "$MAIN" 183 437 click 1
  wait_until "the lane's mode menu to open" new_menu
  wait_until "the lane's mode menu to draw" menu_drawn
  picture "$MENU" mode-menu
  read -r MENU_X MENU_Y MENU_W MENU_H < <(xwininfo -id "$MENU" | awk '/Absolute upper-left X:/ {x = $4}
    /Absolute upper-left Y:/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
  xdotool mousemove $((MENU_X + MENU_W / 2)) $((MENU_Y + MENU_H / 2)) click 1
  wait_until "the lane's mode button to show Write" changed "$MAIN" $MODE_BUTTON "$SHOWN"
  picture "$MAIN" write
fi
# The transport's roll button and its clock at their places in Ardour 7.3's default layout: the button
# lit green while it rolls.
ROLL_BUTTON="146 33 22 20"
CLOCK="664 31 150 26"
if [ "$WINDOW" = open ]; then
  ardour_show_mixer
  # The instrument is the strip's second processor, after the track's controller moves.
  STRIP_Y=218
  ardour_strip_double_click
  wait_until "the plug-in's window after the double click" found_window "Orvex: Orvex V3"
  EDITOR="$FOUND"
  wait_until "the plug-in's window to draw its panel" settled "$EDITOR" 1500 20 250 60
  picture "$EDITOR" editor
  # Moved aside, as a user would: it covers the transport's buttons.
  xdotool windowmove "$EDITOR" 800 500
  wait_until "the plug-in's window to move aside" placed_at "$EDITOR" 800
fi
SAVED_BEFORE="$(stat -c %.9Y "$ORVEX_ARDOUR_SESSION")"
AT_START="$(region "$MAIN" $CLOCK | cut -d' ' -f1)"
# Space starts the transport, the session's end stops it: the button lit first (before it lights, the
# clock may have moved a frame and rest a moment), then no longer lit, the clock moved and resting.
xdotool windowfocus --sync "$MAIN" key space
wait_until "the transport to roll" lit "$MAIN" $ROLL_BUTTON
stopped() {
  ! lit "$MAIN" $ROLL_BUTTON && changed "$MAIN" $CLOCK "$AT_START" && settled "$MAIN" $CLOCK
}
wait_until "the transport to stop at the session's end" stopped
picture "$MAIN" stopped
xdotool windowfocus --sync "$MAIN" key ctrl+s
saved() {
  [ "$(stat -c %.9Y "$ORVEX_ARDOUR_SESSION")" != "$SAVED_BEFORE" ] && clean
}
wait_until "the session to be saved" saved
kill -0 "$ARDOUR_PID" 2> /dev/null || fail "Ardour is gone"
echo "recorded and saved in Ardour's window (the plug-in's window $WINDOW, the lane in $MODE)"
