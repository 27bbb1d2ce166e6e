#!/usr/bin/env bash
# Opens the instrument's editor in Debian's Ardour 7 on a virtual display, as a user would:
# a session with a MIDI track holding the instrument, the mixer, a double click on the
# instrument in the track's strip. Then a cable is dragged between two of the panel's jacks and
# pulled out again, each marking the session modified in Ardour's title and each saved with Ctrl+S;
# the size menu of the panel switches to 60%, and the editor is closed and opened again. Pictures
# of each step go to the output folder.
#
#   scripts/ardour-editor-try.sh [bundle] [output folder]
#
# Exits 0 when every step was seen, 1 when one was not, 77 (skipped) without Ardour, Xvfb,
# xdotool or the built test host. The home is a user's who opened the plug-in once before (its
# first-start prompt answered, by the test host), so that no prompt takes the clicks. Ardour's
# windows are found by their titles and its mixer by its key binding (Alt+M, "Common/show-mixer");
# the instrument's slot in the track's strip is clicked at its place in Ardour 7.3's default layout,
# counted from the main window's corner, the panel's size menu at its place in the editor's window,
# and the jacks where the test host's editor has them in the panel at 100 %. The screen is 1920 x 1400: Ardour frames the editor with its own 34-pixel bar, so the panel
# at 100 % (1800 x 1250) takes 1284 pixels, more than a 1280-pixel screen has.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUNDLE="${1:-$ROOT/build/Orvex V3.vst3}"
OUT="${2:-$ROOT/build/ardour-editor}"
SCRIPTS="$ROOT/tools/orvexhost/tests/ardour"

HOST="${ORVEX_HOST:-$(dirname "$BUNDLE")/tools/orvexhost/orvexhost}"
# The cable's ends: oscillator 1's sine output and the filter's third audio input.
FROM_JACK="Patch Out 3"
TO_JACK="Patch In 18"
# shellcheck source=scripts/ardour-window.sh
source "$ROOT/scripts/ardour-window.sh"
ardour_tools_or_skip

# The inner part runs on the virtual display.
if [ "${ORVEX_ARDOUR_INNER:-}" != 1 ]; then
  ardour_home
  # The two jacks the cable joins, where the panel at 100 % has them (the test host's editor tells,
  # asked through its command pipe; the commands are written once the answers before them came).
  {
    printf '%s\n' "component $FROM_JACK" "component $TO_JACK"
    for _ in $(seq 600); do
      [ "$(grep -c '^ok$' "$OUT/jacks.log" 2> /dev/null)" -ge 2 ] && break
      sleep 0.2
    done
    echo quit
  } | bash "$ROOT/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1280x24" "$HOST" editor "$HOME/.vst3/$(basename "$BUNDLE")" \
    --commands - > "$OUT/jacks.log" 2> "$OUT/jacks-host.log" || true
  python3 - "$OUT/jacks.log" "$FROM_JACK" "$TO_JACK" > "$OUT/jacks" << 'EOF' || { echo "FAIL: the test host did not tell \
where the panel's jacks are (see $OUT/jacks.log)"; exit 1; }
import sys
lines = open(sys.argv[1]).read().splitlines()
panel = next(line.split()[-1] for line in lines if line.startswith('ready '))
places = []
for name in sys.argv[2:]:
    at = lines.index('name ' + name)
    described = dict(line.split(' ', 1) for line in lines[at:lines.index('ok', at)] if ' ' in line)
    assert described['reached'] == '1', name + ' cannot be reached'
    x, y, w, h = map(int, described['bounds'].replace('x', ' ').split())
    places += [x + w // 2, y + h // 2]
print(*places, panel.split('x')[1])
EOF
  mkdir -p "$HOME/session-dir"
  ORVEX_ARDOUR_DIR="$HOME/session-dir" ORVEX_ARDOUR_MODE=session timeout 150 /usr/bin/ardour7-lua \
    "$SCRIPTS/orvex_session.lua" > "$OUT/session.log" 2>&1
  SESSION="$(sed -n 's/^orvex-session: //p' "$OUT/session.log")"
  [ -n "$SESSION" ] || { echo "FAIL: ardour7-lua made no session (see $OUT/session.log)"; exit 1; }
  ardour_window_config
  ORVEX_ARDOUR_INNER=1 ORVEX_ARDOUR_SESSION="$SESSION" bash "$ROOT/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1400x24" \
    "$0" "$BUNDLE" "$OUT"
  exit $?
fi

width_below() {
  [ "$(size_of "$1" | cut -dx -f1)" -lt "$2" ]
}
mapped_as() {
  [ "$(map_state "$1")" = "$2" ]
}

ardour_window_start "$ORVEX_ARDOUR_SESSION"
ardour_show_mixer
ardour_strip_double_click
wait_until "the editor's window after the double click" found_window "Orvex: Orvex V3"
EDITOR="$FOUND"
# The panel drawn: the header around its size box settled.
wait_until "the editor to draw its panel" settled "$EDITOR" 1500 20 250 60
FULL="$(size_of "$EDITOR")"
picture "$EDITOR" 2-editor
echo "editor open at $FULL"
[ "${FULL%x*}" -ge 1800 ] || fail "the editor is $FULL, narrower than the panel at 100%"

# A cable patched in the panel marks the session modified, as Ardour shows it: a "*" before the
# session's name in its main window's title. The patch is kept in the plug-in's state and no parameter
# shows it. Saved (Ctrl+S), the title is clean again and the session file holds the patch; the cable
# pulled out marks it again. The keys go to Ardour's main window once it has the X focus back, which
# the panel took at the press on its jack (with no window manager, the script gives it back as one would).
read -r FROM_X FROM_Y TO_X TO_Y PANEL_H < "$OUT/jacks"
BAR=$((${FULL#*x} - PANEL_H)) # Ardour's bar above the panel
# The value the saved session holds for the filter's third input, read from the plug-in's state in
# Ardour's session file (the state's archive writes a value after its name and the name's length).
saved_patch() {
  python3 - "$ORVEX_ARDOUR_SESSION" << 'EOF'
import base64, re, sys
session = open(sys.argv[1]).read()
chunks = re.findall(r'<chunk>([^<]*)</chunk>', session)
assert len(chunks) == 1, 'the session holds %d plug-in states' % len(chunks)
state = base64.b64decode(chunks[0])
found = re.search(rb' 16 IN_AUDIO3_FILTER (\S+) ', state)
assert found, "the plug-in's state holds no patch of the filter's third input"
print(found.group(1).decode())
EOF
}
saved_patch_is() {
  [ "$(saved_patch)" = "$1" ]
}
saved_patch_is_not() {
  [ "$(saved_patch)" != "$1" ]
}
# Pressed on one jack, pulled across the panel, released over the other, at a hand's pace: a few moves
# a tenth of a second apart, a short rest over the jack, the release. drag X1 Y1 X2 Y2 (panel places).
drag() {
  local input=(mousemove --window "$EDITOR" "$1" $(($2 + BAR)) mousedown 1)
  for step in 1 2 3 4; do
    input+=(sleep 0.1 mousemove --window "$EDITOR" $(($1 + ($3 - $1) * step / 4)) $(($2 + BAR + ($4 - $2) * step / 4)))
  done
  xdotool "${input[@]}" sleep 0.2 mouseup 1
}
save_session() {
  xdotool windowfocus --sync "$MAIN" key ctrl+s
}
UNPATCHED="$(saved_patch)" || fail "the session file holds no state of the plug-in"
clean || fail "the session is marked modified before any change: \"$(title_of_main)\""
drag "$FROM_X" "$FROM_Y" "$TO_X" "$TO_Y"
wait_until "the title to mark the session modified after the cable went in" modified
picture "$EDITOR" 2-editor-patched
echo "cable patched: \"$(title_of_main)\""
save_session
wait_until "the title to be clean after the save" clean
wait_until "the saved session to hold the patch" saved_patch_is_not "$UNPATCHED"
PATCHED="$(saved_patch)"
echo "saved: \"$(title_of_main)\", the filter's third input $UNPATCHED -> $PATCHED"
drag "$TO_X" "$TO_Y" "$FROM_X" "$FROM_Y"
wait_until "the title to mark the session modified after the cable came out" modified
echo "cable pulled out: \"$(title_of_main)\""
save_session
wait_until "the title to be clean after the second save" clean
wait_until "the saved session to hold no patch" saved_patch_is "$UNPATCHED"
picture "$EDITOR" 2-editor-unpatched
echo "saved: \"$(title_of_main)\", the filter's third input $PATCHED -> $(saved_patch)"

# The panel's size menu, then its 60% item (a JUCE menu takes a press and release after a move). The
# menu is a window of its own on the root: the new one after the click. Its text size follows the
# panel's, so no fixed place would do: the rows of text in its picture are found, and 60 % is the
# first of the last three (60, 80, 100 %; a heading may stand above them).
BEFORE="$(top_windows)"
xdotool mousemove --window "$EDITOR" 1614 49 click 1
MENU=""
wait_until "the size menu to open" new_menu
wait_until "the size menu to draw" menu_drawn
picture "$MENU" 3-size-menu
read -r MENU_X MENU_Y MENU_W < <(xwininfo -id "$MENU" | awk '/Absolute upper-left X:/ {x = $4}
  /Absolute upper-left Y:/ {y = $4} /Width:/ {w = $2} END {print x, y, w}')
ROW="$(python3 - "$OUT/3-size-menu.png" << 'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
width, height = struct.unpack('>II', data[16:24])
raw = zlib.decompress(data[data.index(b'IDAT') + 4:data.rindex(b'IEND') - 8])
stride = width * 3 + 1
def bright(y):
    row = raw[y * stride + 1:(y + 1) * stride]
    return any(sum(row[x:x + 3]) > 450 for x in range(0, len(row), 3))
rows, start = [], None
for y in range(height):
    if bright(y) and start is None:
        start = y
    elif not bright(y) and start is not None:
        rows.append((start + y) // 2)
        start = None
print(rows[-3] if len(rows) >= 3 else -1)
EOF
)"
[ "$ROW" -ge 0 ] || fail "the size menu shows fewer than three items"
ITEM_X=$((MENU_X + MENU_W / 2))
ITEM_Y=$((MENU_Y + ROW))
# A press as long as a hand's, long after the menu opened (JUCE's menu lets go unheard a release
# within 250 ms of its opening).
xdotool mousemove "$ITEM_X" "$((ITEM_Y - 2))" mousemove "$ITEM_X" "$ITEM_Y"
xdotool mousedown 1 sleep 0.3 mouseup 1
wait_until "the editor to take the size of 60 %" width_below "$EDITOR" 1200
SMALL="$(size_of "$EDITOR")"
picture "$EDITOR" 3-editor-60
echo "editor at 60%: $SMALL"
[ "${SMALL%x*}" -lt 1200 ] || fail "the editor kept its size $SMALL after choosing 60%"

# Closed and opened again from the strip (moved aside first: it covers the strip).
xdotool windowmove "$EDITOR" 800 500
wait_until "the editor to move aside" placed_at "$EDITOR" 800
ardour_strip_double_click
wait_until "the editor to close" mapped_as "$EDITOR" IsUnMapped
ardour_strip_double_click
wait_until "the editor to open again" mapped_as "$EDITOR" IsViewable
picture "$EDITOR" 4-editor-reopened
echo "editor reopened at $(size_of "$EDITOR")"
kill -0 "$ARDOUR_PID" 2> /dev/null || fail "Ardour is gone"
echo "PASS: the editor opened in Ardour, followed the size menu, closed and opened again"
