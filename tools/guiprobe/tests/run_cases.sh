#!/usr/bin/env bash
# The builder's document checks through guiprobe: one small GUI file per case.
# usage: run_cases.sh <guiprobe> [<the instrument's contents file>]
set -u
probe="$1"
contents="${2:-}"
. "$(dirname "$0")/case_support.sh"

case="missing file"
run "$work/missing/gui.xml" --record
expect_line "result=0"
expect_line "lastError=[XML] File not existing $work/missing/gui.xml"
mkdir -p "$work/absent"
run "$work/absent/gui.xml" --record
[ -f "$work/absent/usedcomponents_gui.csv" ] && [ ! -s "$work/absent/usedcomponents_gui.csv" ] ||
    fail "no empty usedcomponents_gui.csv"

case="no components node"
mkdir -p "$work/nocomp"
echo "<rootnode><constants/></rootnode>" >"$work/nocomp/gui.xml"
run "$work/nocomp/gui.xml"
expect_line "result=0"
expect_in "lastError=[XML] Error on parse file gui.xml : Node (components) required not defined ("

case="stray closing tag"
mkdir -p "$work/stray"
echo "<rootnode><components x='0' y='0'/></rootnode></x>" >"$work/stray/gui.xml"
run "$work/stray/gui.xml"
expect_in " Error parsing the XML document, you might have too many closing brackets gui.xml"
expect_line "lastError=[XML] Error on parse file gui.xml : expected element name"

case="empty file"
mkdir -p "$work/empty"
: >"$work/empty/gui.xml"
run "$work/empty/gui.xml"
expect_in " Error on opening XML document $work/empty/gui.xml"
expect_in "lastError=[XML] Error on parse file gui.xml : Node (rootnode) required not defined ("

case="empty components"
mkdir -p "$work/plain"
echo "<gui><components x='0' y='0'/></gui>" >"$work/plain/gui.xml"
run "$work/plain/gui.xml"
expect_line "result=1"
expect_in "[XML] Parse file OK. (1 Components)"
grep -qE "UIBuilder::BuildUI : [0-9]+ ms" "$work/out" || fail "no BuildUI timing line"

case="recorded tags"
mkdir -p "$work/record"
cat >"$work/record/gui.xml" <<'XML'
<rootnode><components x='0' y='0'>
  <button title='b1' x='0' y='0' w='10' h='10'/>
  <smartcomponent title='s' x='0' y='0' w='10' h='10'/>
  <button title='b2' x='0' y='0' w='10' h='10'/>
</components></rootnode>
XML
run "$work/record/gui.xml" --record
expect_line "result=1"
[ "$(cat "$work/record/usedcomponents_gui.csv" 2>/dev/null)" = "button,smartcomponent," ] ||
    fail "csv is \"$(cat "$work/record/usedcomponents_gui.csv" 2>/dev/null)\""
expect_in "Record all used components on file $work/record/usedcomponents_gui.csv"
expect_line "component   b1 Ondrel::JuceOndrelLib::Button 0,0,10,10"

case="painted background"
mkdir -p "$work/paint"
echo "<rootnode><components x='0' y='0'><smartcomponent title='red' x='10' y='10' w='50' h='50' bg-color='FFFF0000'/></components></rootnode>" >"$work/paint/gui.xml"
run "$work/paint/gui.xml" --size 100 80 --png "$work/paint/out.png" --pixel 20 20 --pixel 5 5
expect_line "result=1"
expect_line "pixel 20,20=FFFF0000"
expect_line "pixel 5,5=00000000"

case="button kinds"
mkdir -p "$work/buttons"
cat >"$work/buttons/gui.xml" <<'XML'
<rootnode><components x='0' y='0'>
  <button title='text' x='0' y='0' w='60' h='20' text='Text' bg-color='FF404040' bg-active-color='FF2060C0'/>
  <button title='knob' x='70' y='0' w='60' h='20' bg-color='FF606060' switch='true' switch-w='16' switch-h='16'
          switch-color='FFFFFFFF' switch-position='tl'/>
  <icon-button title='icon' x='140' y='0' w='40' h='20' icon-text='A'/>
  <button title='bitmap' x='0' y='30' w='40' h='32' img-off='red.png'/>
  <button title='svg' x='50' y='30' w='20' h='20' img-off='shape.svg' text-color='FF00FF00'/>
  <buttoncontrolled title='bound' x='80' y='30' w='40' h='20' param='Power' invert='true' bg-color='FF404040'
                    bg-active-color='FF2060C0'/>
</components></rootnode>
XML
# The bitmap: the painted-background case's picture, red from (10,10) to (60,60) of 100 x 80.
cp "$work/paint/out.png" "$work/buttons/red.png"
echo '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#000000"/></svg>' \
    >"$work/buttons/shape.svg"
echo "Power 0" >"$work/buttons/params.txt"
run "$work/buttons/gui.xml" --params "$work/buttons/params.txt" --size 200 70 --png "$work/buttons/out.png" \
    --pixel 30 2 --pixel 71 1 --pixel 160 10 --pixel 8 38 --pixel 60 40 --pixel 100 40
expect_line "result=1"
expect_line "pixel 30,2=FF404040"
expect_line "pixel 71,1=FFFFFFFF"
expect_in "component   icon Ondrel::JuceOndrelLib::Button"
# The image stretched over the button, the SVG in the label colour, the bound button on (inverted, value 0).
expect_line "pixel 8,38=FFFF0000"
expect_line "pixel 60,40=FF00FF00"
expect_line "pixel 100,40=FF2060C0"
expect_in "component   bound Ondrel::JuceOndrelLib::ButtonControlled"
[ -s "$work/buttons/out.png" ] || fail "no PNG"

case="slot view"
mkdir -p "$work/slot/gui_xml"
cat >"$work/slot/gui_xml/gui-toolbar-generated.xml" <<'XML'
<rootnode><components><label title='tool' x='0' y='0' w='10' h='10'/></components>
<actions><layout title='L'/></actions></rootnode>
XML
cat >"$work/slot/gui.xml" <<'XML'
<rootnode><components x='0' y='0'>
  <xmlfile_component title='bar' filename='gui_xml/gui-toolbar-generated.xml'/>
  <xmlfile_component title='macro' filename='gui_xml/gui-macro-generated.xml'/>
  <presetbrowser title='pb' x='0' y='0' w='10' h='10'><label title='inner' x='0' y='0' w='5' h='5'/></presetbrowser>
</components></rootnode>
XML
run "$work/slot/gui.xml" --slot 1 --record
expect_line "result=1"
expect_in "component   tool "
expect_in "component   bar "
expect_in "component   macro "
expect_in "component   pb "
grep -qF "inner" "$work/out" && fail "the preset browser's children were built"
grep -qF "layout" "$work/slot/usedcomponents_gui.csv" && fail "the toolbar's actions were read"

case="first-generation editors"
# The older instrument's slot views build the old velocity curve editor, its profile browser and the
# four-band EQ; the same file in another instrument's slot builds the current velocity curve editor.
mkdir -p "$work/old"
{
    for k in $(seq 0 127); do echo "F$k $k"; done
    echo "N 128 0,1,2,3,4"
    for j in 0 1 2 3; do echo "X$j $((129 + 2 * j))"; echo "Y$j $((130 + 2 * j))"; done
    id=137
    for role in B1F B1G B1On B2F B2G B2Q B2On B3F B3G B3Q B3On B4F B4G B4On; do echo "$role $id"; id=$((id + 1)); done
} >"$work/old/params.txt"
curve=""
for k in $(seq 0 127); do curve="$curve<multiple_params param='F$k'/>"; done
curve="$curve<multiple_params param='N'/>"
for j in 0 1 2 3; do curve="$curve<multiple_params param='X$j'/><multiple_params param='Y$j'/>"; done
bands=""
for role in B1F B1G B1On B2F B2G B2Q B2On B3F B3G B3Q B3On B4F B4G B4On; do bands="$bands<multiple_params param='$role'/>"; done
cat >"$work/old/gui.xml" <<XML
<rootnode><components x='0' y='0'>
  <browsablevelocityeditor title='b' x='0' y='0' w='300' h='130'>
    <velocitycurveeditor title='b Editor' x='0' y='0' w='300' h='100'>$curve</velocitycurveeditor>
    <button title='b List Button' x='0' y='104' w='80' h='24'/>
  </browsablevelocityeditor>
  <param-eq title='eq' x='0' y='140' w='300' h='100' color='FFE8A33D'>$bands</param-eq>
</components></rootnode>
XML
run "$work/old/gui.xml" --params "$work/old/params.txt" --slot 1 --instrument "Ivorine V" --size 300 240
expect_line "result=1"
expect_in "component   b Ondrel::JuceOndrelLib::BrowsableVelocityEditor"
expect_in "component     b Editor Ondrel::JuceOndrelLib::DeprecatedVelocityCurveEditor"
expect_in "component   eq Ondrel::JuceOndrelLib::DeprecatedParamEQ"
run "$work/old/gui.xml" --params "$work/old/params.txt" --slot 1 --instrument "Orvex V3" --size 300 240
expect_in "component     b Editor Ondrel::JuceOndrelLib::VelocityCurveEditor"

case="actions"
mkdir -p "$work/actions"
cat >"$work/actions/gui.xml" <<'XML'
<rootnode><components x='0' y='0'><label title='a' x='0' y='0' w='10' h='10'/></components>
<actions><param_changed_notifier title='n' param='7'/><actions><tabbed_group title='g'/></actions>
<foo title='x'/></actions></rootnode>
XML
run "$work/actions/gui.xml"
expect_line "result=0"
expect_in "[XML] Add actions foo (x)"
expect_in "lastError=[XML] Error on parse file gui.xml : Actions - Node not existing foo title = x"
expect_line "action g Ondrel::JuceOndrelLib::DeclarativeUI::TabbedGroup"
expect_line "action n Ondrel::JuceOndrelLib::DeclarativeUI::ParamChangedNotifier"
sed -i "s/<foo title='x'\/>/<layout title='a'\/>/" "$work/actions/gui.xml"
run "$work/actions/gui.xml"
expect_in "lastError=[XML] Error on parse file gui.xml : Name already used for component a."

case="shared components"
mkdir -p "$work/shared"
cat >"$work/shared/gui.xml" <<'XML'
<rootnode><sharedcomponents><messagemanager parent='panel'/><text_tooltip/><dialog_midi_assign/></sharedcomponents>
<components x='0' y='0'><smartcomponent title='panel' x='0' y='0' w='50' h='20'/></components></rootnode>
XML
run "$work/shared/gui.xml" --record
expect_line "result=1"
expect_line "component     Message Manager Ondrel::JuceOndrelLib::MessageManager 0,0,0,0"
[ "$(cat "$work/shared/usedcomponents_gui.csv" 2>/dev/null)" = "dialog_midi_assign,messagemanager,smartcomponent,text_tooltip," ] ||
    fail "csv is \"$(cat "$work/shared/usedcomponents_gui.csv" 2>/dev/null)\""
sed -i "s/<messagemanager parent='panel'\/><text_tooltip\/>/<text_tooltip\/><messagemanager\/>/" "$work/shared/gui.xml"
run "$work/shared/gui.xml"
expect_line "result=0"
expect_in "lastError=[XML] Error on parse file gui.xml : Can't have both \"text_tooltip\" and \"messagemanager\"."

if [ -n "$contents" ]; then
    case="parameters of the contents file"
    mkdir -p "$work/contents"
    for name in WIDTH_OSC1 NOT_A_PARAM; do
        echo "<rootnode><components x='0' y='0'/><actions><param_changed_notifier title='n' param='$name'/></actions></rootnode>" \
            >"$work/contents/$name.xml"
    done
    run "$work/contents/WIDTH_OSC1.xml" --strict --contents "$contents"
    expect_line "result=1"
    expect_line "action n Ondrel::JuceOndrelLib::DeclarativeUI::ParamChangedNotifier"
    run "$work/contents/NOT_A_PARAM.xml" --strict --contents "$contents"
    expect_line "result=0"
    expect_in "Parameter NOT_A_PARAM of n does not exist"
fi

finish "guiprobe cases"
