# Shared by the scripts that drive Debian's Ardour 7 in its own window on a virtual display
# (scripts/ardour-editor-try.sh, scripts/ardour-learned-try.sh): a private home, Ardour's first-run
# answers, its windows found by title, pictures of them, bounded waits. Sourced; OUT is the output folder.

# Exits 77 (skipped), saying why, without Ardour, its scanner, Xvfb, xdotool or the built test host (HOST).
ardour_tools_or_skip() {
  for tool in /usr/bin/ardour /usr/bin/ardour7-lua /usr/lib/ardour7/ardour-vst3-scanner Xvfb xdotool xwininfo \
              gcc python3 "$HOST"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  [ -d "$BUNDLE" ] || { echo "no bundle at $BUNDLE (build first)"; exit 1; }
}

# A private home whose user opened the plug-in once before (its first-start prompt answered, by the
# test host), with the bundle in ~/.vst3, the controller's MIDI output library where the README's
# install step puts it, and Ardour's scan of the bundle, in a fresh output folder $OUT. Sets HOME_DIR,
# removed when the script exits.
ardour_home() {
  rm -rf "$OUT"
  mkdir -p "$OUT"
  HOME_DIR="$(mktemp -d /tmp/orvex-ardour-window.XXXXXX)"
  trap 'rm -rf "$HOME_DIR"' EXIT
  export HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_CACHE_HOME="$HOME_DIR/.cache" \
         XDG_DATA_HOME="$HOME_DIR/.local/share"
  mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  cp -r "$BUNDLE" "$HOME/.vst3/"
  # Without the library the panel opens on a "Some files are missing" message, which would take the clicks.
  local portmux
  portmux="$(dirname "$BUNDLE")/data/Shared/libportmux.so"
  if [ -f "$portmux" ]; then
    mkdir -p "$XDG_DATA_HOME/Ondrel/Shared"
    cp "$portmux" "$XDG_DATA_HOME/Ondrel/Shared/"
  fi
  bash "$ROOT/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1280x24" "$HOST" editor "$HOME/.vst3/$(basename "$BUNDLE")" \
    --seconds 2 > "$OUT/first-start.log" 2>&1 || { echo "FAIL: the test host could not open the editor once \
(see $OUT/first-start.log)"; exit 1; }
  ardour_scan
}

# Ardour trusts its scan cache only for a module older than the cache.
ardour_scan() {
  find "$HOME/.vst3" -exec touch -d '-2 minutes' {} +
  LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/$(basename "$BUNDLE")" \
    > "$OUT/scan.log" 2>&1
}

# A user who went through Ardour's first-run pages and chose the dummy audio system (no sound card
# here): the pages are done (.a7) and the engine starts by itself. Options named are switched on.
ardour_window_config() {
  touch "$XDG_CONFIG_HOME/ardour7/.a7"
  {
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<Ardour>' '  <Config>' \
      '    <Option name="hide-dummy-backend" value="0"/>' '    <Option name="try-autostart-engine" value="1"/>'
    for option in "$@"; do
      printf '    <Option name="%s" value="1"/>\n' "$option"
    done
    cat << 'EOF'
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device=""
               sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
               lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
  } > "$XDG_CONFIG_HOME/ardour7/config"
}

ARDOUR_PID=""
ardour_window_finish() {
  [ -n "$ARDOUR_PID" ] && kill "$ARDOUR_PID" 2> /dev/null || true
}

fail() {
  [ -z "${MAIN:-}" ] || picture "$MAIN" failed || true
  echo "FAIL: $1 (pictures and Ardour's log in $OUT)"
  exit 1
}

# A picture of one window, read with XGetImage (xwd stops at Ardour's windows, which have no colormap).
grab_tool() {
  if [ ! -x "$OUT/grab" ]; then
    gcc -O2 -x c -o "$OUT/grab" - -lX11 << 'EOF' || fail "the window grabber does not compile (libx11-dev)"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || argc < 2)
        return 2;
    Window window = (Window) strtoul(argv[1], NULL, 0);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == NULL)
        return 3;
    printf("P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            putchar((int) (pixel >> 16) & 255);
            putchar((int) (pixel >> 8) & 255);
            putchar((int) pixel & 255);
        }
    return 0;
}
EOF
  fi
}
picture() {
  grab_tool
  "$OUT/grab" "$1" > "$OUT/$2.ppm" && python3 - "$OUT/$2.ppm" "$OUT/$2.png" << 'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
lines = data.split(b'\n', 3)
width, height = map(int, lines[1].split())
pixels = lines[3]
rows = b''.join(b'\0' + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
EOF
  rm -f "$OUT/$2.ppm"
}

# Every wait ends as soon as what it waits for holds, within a bound that a loaded machine only
# approaches; a bound that passes fails the run, naming what was waited for.
BOUND=120

# Runs the command every 0.2 s until it succeeds: wait_until WHAT COMMAND [ARGUMENT...].
wait_until() {
  local what="$1" end=$((SECONDS + BOUND))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "waited $BOUND s for $what in vain"
    sleep 0.2
  done
}

# The first window whose name matches, in FOUND.
found_window() {
  FOUND="$(xdotool search --name "$1" 2> /dev/null | head -1 || true)"
  [ -n "$FOUND" ]
}

size_of() {
  xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

map_state() {
  xwininfo -id "$1" | awk '/Map State:/ {print $3}'
}

# Runs the Python code over the pixels of the window's area X Y W H (bytes "area", three a pixel):
# over_area WINDOW X Y W H CODE.
over_area() {
  grab_tool
  "$OUT/grab" "$1" | python3 -c '
import sys
x, y, w, h = map(int, sys.argv[1:5])
data = sys.stdin.buffer.read()
lines = data.split(b"\n", 3)
width, height = map(int, lines[1].split())
pixels = lines[3]
area = b"".join(pixels[(row * width + x) * 3:(row * width + min(x + w, width)) * 3] for row in range(y, min(y + h, height)))
exec(sys.argv[5])' "$2" "$3" "$4" "$5" "$6"
}
# A digest of the window's pixels in the area X Y W H, and whether the area holds more than one colour
# ("plain" or "drawn"): region WINDOW X Y W H.
region() {
  over_area "$@" '
import hashlib
colours = {area[i:i + 3] for i in range(0, len(area), 3)}
print(hashlib.sha1(area).hexdigest(), "drawn" if len(colours) > 1 else "plain")'
}
# The area holds a lit green (Ardour's active transport button): lit WINDOW X Y W H.
lit() {
  over_area "$@" '
sys.exit(0 if any(area[i + 1] > 150 and area[i] < 120 and area[i + 2] < 120 for i in range(0, len(area), 3)) else 1)'
}
# The area shows something else than the digest given: changed WINDOW X Y W H DIGEST.
changed() {
  [ "$(region "$1" "$2" "$3" "$4" "$5" | cut -d' ' -f1)" != "$6" ]
}
# The area is drawn and two pictures in a row agree over it: settled WINDOW X Y W H.
settled() {
  local first second
  first="$(region "$@")"
  second="$(region "$@")"
  [ "$first" = "$second" ] && [ "${first#* }" = drawn ]
}
placed_at() {
  xwininfo -id "$1" | awk -v x="$2" '/Absolute upper-left X:/ {found = ($4 == x)} END {exit !found}'
}

# The windows on the root, and a menu opened since BEFORE was taken (the new viewable one, in MENU).
top_windows() {
  xwininfo -root -children | awk '/^ +0x/ {print $1}' | sort
}
new_menu() {
  for window in $(comm -13 <(echo "$BEFORE") <(top_windows)); do
    [ "$(map_state "$window")" = IsViewable ] && MENU="$window"
  done
  [ -n "$MENU" ]
}
menu_drawn() {
  settled "$MENU" 0 0 "$(size_of "$MENU" | cut -dx -f1)" "$(size_of "$MENU" | cut -dx -f2)"
}

title_of_main() {
  xdotool getwindowname "$MAIN"
}
# A "*" before the session's name in the main window's title marks it modified.
modified() {
  [[ "$(title_of_main)" == \** ]]
}
clean() {
  ! modified
}

# Ardour with the session, its main window in MAIN once drawn (the area of the track's strip settled).
ardour_window_start() {
  trap ardour_window_finish EXIT
  /usr/bin/ardour -n -a "$1" > "$OUT/ardour.log" 2>&1 &
  ARDOUR_PID=$!
  wait_until "Ardour's window of the session" found_window "orvex - Ardour"
  MAIN="$FOUND"
  wait_until "Ardour's window to draw the session" settled "$MAIN" 230 150 200 100
}

# The mixer by its key binding (Alt+M, "Common/show-mixer"; with no window manager the keys go to the
# window under the pointer), once the area of the strip shows something else.
ardour_show_mixer() {
  local editor_view
  editor_view="$(region "$MAIN" 230 150 200 100 | cut -d' ' -f1)"
  xdotool mousemove --window "$MAIN" 600 400
  xdotool key alt+m
  wait_until "the mixer to show" changed "$MAIN" 230 150 200 100 "$editor_view"
  wait_until "the mixer to draw" settled "$MAIN" 230 150 200 100
  picture "$MAIN" 1-mixer
}

# A double click on the instrument in the track's strip, at its place in Ardour 7.3's default layout
# (the strip's first processor; with one before it, STRIP_Y 218 for the second).
# GTK takes a click that comes within its double-click time (400 ms by default) of the clicks before
# as a third or fourth one, no double click: a second double click comes a second after the first at
# the earliest (a lower bound of GTK's own, which a busy machine only makes later).
LAST_STRIP=0
ardour_strip_double_click() {
  local wait
  wait="$(python3 -c 'import sys, time; print(max(0.0, float(sys.argv[1]) + 1.0 - time.time()))' "$LAST_STRIP")"
  sleep "$wait"
  xdotool mousemove --window "$MAIN" 330 "${STRIP_Y:-194}" click --repeat 2 --delay 80 1
  LAST_STRIP="$(date +%s.%N)"
}
