#!/usr/bin/env bash
# Loads a preset from the Presets menu of the plug-in's window in Debian's Ardour 7 on a virtual display,
# as a user does: a session with a MIDI track holding the instrument, the mixer, a double click on the
# instrument in the track's strip, a click on the window's preset menu, the entry chosen with the menu's
# keys (Home, Down to it, Return), then the session saved with Ctrl+S. The saved session must name the
# entry as its last preset and hold Ardour's copy of every parameter as the same preset loaded headless
# leaves it (Ardour's preset load from its Lua interpreter), the plug-in's values too; a preset file's
# values must be the plug-in's.
#
#   scripts/ardour-preset-menu-try.sh ENTRY [bundle] [output folder]
#     ENTRY  first, middle or last (the program list's "ProgramChange 1", "64", "128"), file (a factory
#            preset the user keeps as a ".vstpreset" of their own) or saved (a preset Ardour saved with
#            the master volume moved, set back before the load)
#
# Exits 0 when the entry loaded and shows, 1 when Ardour froze or shows other values, 77 (skipped)
# without Ardour, Xvfb, xdotool or the built test host. Each wait ends once what it waits for holds,
# bounded: a frozen Ardour never saves.
set -euo pipefail

ENTRY="${1:?ENTRY: first, middle, last, file or saved}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUNDLE="${2:-$ROOT/build/Orvex V3.vst3}"
OUT="${3:-$ROOT/build/ardour-preset-menu/$ENTRY}"
SCRIPTS="$ROOT/tools/orvexhost/tests/ardour"
FILES="$ROOT/scripts/ardour-preset-menu.py"
KNOB=""
case "$ENTRY" in
  first) LABEL="ProgramChange 1" ;;
  middle) LABEL="ProgramChange 64" ;;
  last) LABEL="ProgramChange 128" ;;
  file) LABEL="Bell Ring" ;;
  saved) LABEL="Orvex Louder" KNOB=VOLUME_GENERAL ;;
  *) echo "unknown entry $ENTRY"; exit 2 ;;
esac

HOST="${ORVEX_HOST:-$(dirname "$BUNDLE")/tools/orvexhost/orvexhost}"
# shellcheck source=scripts/ardour-window.sh
source "$ROOT/scripts/ardour-window.sh"
ardour_tools_or_skip

if [ "${ORVEX_ARDOUR_INNER:-}" != 1 ]; then
  ardour_home
  mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts"
  cp "$SCRIPTS/orvex_held_note.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
  PRESETS="$HOME/.vst3/presets/Ondrel/Orvex V3"
  mkdir -p "$PRESETS"
  PRESET_FILE=""
  if [ "$ENTRY" = file ]; then
    PRESET_FILE="$PRESETS/$LABEL.vstpreset"
    python3 "$FILES" vstpreset "$BUNDLE/Contents/preset/Orvex V3/Factory/Factory/$LABEL" "$PRESET_FILE"
  fi
  TITLES="$(awk -F'\t' '$1 == "param" && ($6 == "vst" || $6 == "vst-added") {print $4 "=" $5}' \
    "$ROOT/plugin/resources/params/orvex_parameters.tsv")"
  # The same entry loaded headless from Ardour's list (a saved preset is saved there first, with the knob
  # moved to 90 % of its range and set back before the load): what Ardour's window must show after it.
  mkdir -p "$HOME/reference" "$HOME/made"
  env ORVEX_ARDOUR_DIR="$HOME/reference" ORVEX_ARDOUR_MODE=preset-list ORVEX_ARDOUR_PRESET="$LABEL" \
    ORVEX_ARDOUR_KNOB="$KNOB" ORVEX_ARDOUR_KNOB_AT=0.9 ORVEX_ARDOUR_TITLES="$TITLES" \
    timeout 150 /usr/bin/ardour7-lua "$SCRIPTS/orvex_session.lua" > "$OUT/reference.log" 2>&1 || true
  grep -q '^orvex-done' "$OUT/reference.log" || { echo "FAIL: the headless load of \"$LABEL\" did not end (see \
$OUT/reference.log)"; exit 1; }
  [ "$ENTRY" != saved ] || PRESET_FILE="$PRESETS/$LABEL.vstpreset"
  [ -z "$PRESET_FILE" ] || [ -f "$PRESET_FILE" ] || { echo "FAIL: no preset file $PRESET_FILE"; exit 1; }
  ORVEX_ARDOUR_DIR="$HOME/made" ORVEX_ARDOUR_MODE=session timeout 150 /usr/bin/ardour7-lua \
    "$SCRIPTS/orvex_session.lua" > "$OUT/session.log" 2>&1 || true
  SESSION="$(sed -n 's/^orvex-session: //p' "$OUT/session.log")"
  [ -n "$SESSION" ] || { echo "FAIL: ardour7-lua made no session (see $OUT/session.log)"; exit 1; }
  cp "$SESSION" "$OUT/fresh.ardour"
  INDEX="$(python3 "$FILES" index "$LABEL" "$PRESETS")"
  ardour_window_config
  ORVEX_ARDOUR_INNER=1 ORVEX_ARDOUR_SESSION="$SESSION" ORVEX_ARDOUR_INDEX="$INDEX" \
    bash "$ROOT/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1400x24" "$0" "$ENTRY" "$BUNDLE" "$OUT" || exit $?
  cp "$SESSION" "$OUT/chosen.ardour"
  python3 "$FILES" check "$LABEL" "$SESSION" "$HOME/reference/session/orvex.ardour" "$OUT/fresh.ardour" \
    ${PRESET_FILE:+"$PRESET_FILE"}
  exit $?
fi

ardour_window_start "$ORVEX_ARDOUR_SESSION"
ardour_show_mixer
ardour_strip_double_click
wait_until "the plug-in's window after the double click" found_window "Orvex: Orvex V3"
EDITOR="$FOUND"
wait_until "the plug-in's window to draw its panel" settled "$EDITOR" 1500 20 250 60
picture "$EDITOR" editor
# The preset menu's button in the window's bar, 250 pixels from its right edge in Ardour 7.3's layout
# (it reads "(none)" before a preset was chosen); its menu is a window of its own on the root.
WIDTH="$(size_of "$EDITOR" | cut -dx -f1)"
# The menu: of the windows mapped since the click (a tooltip, an input-only one of GTK's may come too),
# the tallest that is drawn into, taller than a tooltip (the menu lists 128 entries and more).
preset_menu_opened() {
  MENU="$(for window in $(comm -13 <(echo "$BEFORE") <(top_windows)); do
    xwininfo -id "$window" 2> /dev/null | awk -v id="$window" '/Map State:/ {m = $3} /Class:/ {c = $2}
      /Height:/ {h = $2} END {if (m == "IsViewable" && c == "InputOutput" && h > 200) print h, id}'
  done | sort -n | tail -1 | cut -d' ' -f2)"
  [ -n "$MENU" ]
}
BEFORE="$(top_windows)"
MENU=""
xdotool mousemove --window "$EDITOR" $((WIDTH - 250)) 17 click 1
wait_until "the preset menu to open" preset_menu_opened
# The pointer leaves the menu, as a hand does that goes to the keys: it selects no entry, nor rests on
# the menu's scroll arrow under the button (which scrolls the menu while the pointer stays on it).
xdotool mousemove 200 700
wait_until "the preset menu to draw" menu_drawn
picture "$MENU" menu
# Home selects the first entry and Down moves on.
KEYS=(Home)
for _ in $(seq "$ORVEX_ARDOUR_INDEX"); do
  KEYS+=(Down)
done
xdotool key --delay 40 "${KEYS[@]}"
picture "$MENU" menu-chosen
SAVED_BEFORE="$(stat -c %.9Y "$ORVEX_ARDOUR_SESSION")"
xdotool key Return
menu_closed() {
  [ "$(map_state "$MENU" 2> /dev/null)" != IsViewable ]
}
wait_until "the preset menu to close" menu_closed
# Right afterwards the session is saved, as a user keeps what they chose: a frozen Ardour saves nothing.
xdotool windowfocus --sync "$MAIN" key ctrl+s
saved() {
  [ "$(stat -c %.9Y "$ORVEX_ARDOUR_SESSION")" != "$SAVED_BEFORE" ] && clean
}
wait_until "the session to be saved after the load (Ardour frozen?)" saved
picture "$EDITOR" editor-loaded
kill -0 "$ARDOUR_PID" 2> /dev/null || fail "Ardour is gone"
echo "\"$(sed -n 's/.*last-preset-label="\([^"]*\)".*/\1/p' "$ORVEX_ARDOUR_SESSION" | head -1)\" chosen from the preset menu and saved"
