#!/usr/bin/env bash
# guiprobe --window on a virtual X display: the GUI in its view, drawn through
# OpenGL, and in software when OpenGL gives no version.
# usage: run_window_cases.sh <guiprobe>   (under xvfb-run)
set -u
probe="$1"
export JUCE_FONT_PATH=/usr/share/fonts/truetype/dejavu
. "$(dirname "$0")/case_support.sh"
# A window run must end well whatever it prints.
run_window() { run "$@" || fail "exit status $?"; }

cat >"$work/gui.xml" <<'XML'
<rootnode><components x='0' y='0'>
  <smartcomponent title='red' x='10' y='10' w='50' h='50' bg-color='FFFF0000'/>
</components></rootnode>
XML

case="opengl frames"
run_window "$work/gui.xml" --window --frames 5 --size 200 150 --png "$work/gl.png" --pixel 20 20 --pixel 100 100
expect_line "result=1"
expect_in "Found OpenGl version : 4"
grep -qE "\[Images\] Total Loading time : [0-9]+ ms\." "$work/out" || fail "no image loading time"
grep -qxE "frames=([5-9]|[1-9][0-9]+)" "$work/out" || fail "fewer than 5 frames"
grep -qxE "opengl=4.*" "$work/out" || fail "no OpenGL 4 context"
# The widget is painted over the frame; the view's fill (EE2A2A2A over black) elsewhere.
expect_line "pixel 20,20=FFFF0000"
expect_line "pixel 100,100=FF2A2A2A"

case="no OpenGL version"
run_window "$work/gui.xml" --window --frames 2 --size 200 150 --gl-version none --png "$work/sw.png" --pixel 20 20
expect_line "result=1"
expect_in "glGetString returned nullptr"
absent "Found OpenGl version"
expect_line "opengl=none"
expect_line "frames=0"
expect_line "pixel 20,20=FFFF0000"

case="load error without a popup"
echo "<rootnode><constants/></rootnode>" >"$work/bad.xml"
run_window "$work/bad.xml" --window --size 200 150
expect_line "result=0"
expect_line "alert Error while loading the plugin interface | Something went wrong, we strongly recommend you to reinstall the product. | Reinstall | Cancel"

finish "guiprobe window cases"
