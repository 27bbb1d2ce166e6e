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

case="load error in the shared message popup"
# The first build error of the panel shows in its popup: title "Error", the error on two lines
# (the thrower named relative to the checkout, so the same from any folder), the Ok button alone
# (no product address to reinstall from), over the darkened panel.
cat >"$work/popup.xml" <<'XML'
<rootnode><components x='0' y='0'>
  <smartcomponent title='panel' x='0' y='0' w='640' h='300' bg-color='FF3060A0'/>
  <message-popup title='MessagePopup' x='20' y='60' w='600' h='130' hide='1' bg-color='FF202020'>
    <label title='MessagePopup Title' x='10' y='5' w='540' h='20' text-color='FFFFFFFF' text-justify='l'/>
    <label title='MessagePopup Title Icon' x='570' y='5' w='20' h='20' text-color='FFFFFFFF'/>
    <label title='MessagePopup Separator' x='10' y='28' w='580' h='1' bg-color='FF808080'/>
    <label title='MessagePopup Message' x='10' y='34' w='580' h='40' text-color='FFE0E0E0' text-justify='l'
           text-multiline='true'/>
    <button title='MessagePopup Buttons 1' x='520' y='100' w='70' h='22' bg-color='FF505050' text-color='FFFFFFFF'/>
    <button title='MessagePopup Buttons 2' x='440' y='100' w='70' h='22' bg-color='FF505050' text-color='FFFFFFFF'/>
  </message-popup>
  <window title='broken' x='0' y='0' w='10' h='10'/>
</components></rootnode>
XML
run_window "$work/popup.xml" --window --frames 3 --size 640 300 --png "$work/popup.png" --pixel 5 5 --pixel 60 100 \
    --pixel 40 88 --pixel 40 212 --pixel 40 220
expect_line "result=0"
expect_in "broken: Attribute (window-title) required not defined(juceondrellib/src/widgets/windows/AWindow.cpp:"
absent "alert "
# The panel under the overlay is darkened by half: FF3060A0 becomes FF183050.
expect_line "pixel 5,5=FF183050"
expect_line "pixel 60,100=FF202020"
# Centred and fitted to its message: a two-line message makes the popup 131 pixels high (y 85 to 215);
# one line would leave y 88 and 212 darkened, three would cover y 220.
expect_line "pixel 40,88=FF202020"
expect_line "pixel 40,212=FF202020"
expect_line "pixel 40,220=FF183050"
[ -n "${GUIPROBE_KEEP_PNG:-}" ] && cp "$work/popup.png" "$GUIPROBE_KEEP_PNG"

case="load error without a popup"
echo "<rootnode><constants/></rootnode>" >"$work/bad.xml"
run_window "$work/bad.xml" --window --size 200 150
expect_line "result=0"
# Without a product address the box only acknowledges.
expect_line "alert Error while loading the plugin interface | Something went wrong, we strongly recommend you to reinstall the product. | Ok | "

finish "guiprobe window cases"
