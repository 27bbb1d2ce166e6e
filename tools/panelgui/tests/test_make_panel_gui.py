#!/usr/bin/env python3
"""The panel generator's checks: the shipped tables pass and give the expected document; each kind of
fault in a changed copy of the layout table is refused with the row at fault named.

Usage: test_make_panel_gui.py PARAMETER_TABLE LAYOUT_TABLE
"""
import html
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import make_panel_gui as generator  # noqa: E402

PARAMETERS, LAYOUT = sys.argv[1], sys.argv[2]
del sys.argv[1:3]


def layout_lines():
    with open(LAYOUT, encoding="utf-8") as table:
        return table.read().split("\n")


def line_of(lines, prefix):
    """1-based number of the first line starting with prefix."""
    return next(n for n, line in enumerate(lines, 1) if line.startswith(prefix))


class Shipped(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.panel = generator.load(PARAMETERS, LAYOUT)
        cls.folder = tempfile.TemporaryDirectory()
        generator.write(cls.panel, cls.folder.name)
        with open(os.path.join(cls.folder.name, generator.GUI_FILE), encoding="utf-8") as main:
            cls.main = main.read()
        cls.subfiles = {}
        for name in os.listdir(os.path.join(cls.folder.name, generator.SUB_FOLDER)):
            if os.path.isdir(os.path.join(cls.folder.name, generator.SUB_FOLDER, name)):
                continue
            with open(os.path.join(cls.folder.name, generator.SUB_FOLDER, name), encoding="utf-8") as sub:
                cls.subfiles[name] = sub.read()

    def test_one_sub_file_per_module_with_the_header_among_them(self):
        self.assertEqual(set(self.subfiles), {m.name for m in self.panel.modules.values()})
        self.assertIn("gui-toolbar-generated.xml", self.subfiles)
        for name in self.subfiles:
            if name != "gui-toolbar-generated.xml":
                self.assertIn(f'filename="gui_xml/{name}"', self.main)

    def test_patch_bay_binds_every_cable_in_engine_order(self):
        cables = re.findall(r'<multiple_params param="(IN_[A-Z0-9_]+)"/>', self.main)
        self.assertEqual(len(cables), 73)
        self.assertEqual(cables[0], "IN_FM1_OSC1")
        self.assertEqual(cables[-1], "IN_LATCH_KEYBOARD")
        self.assertIn('nb-inputs="73" nb-outputs="65" none-index="1"', self.main)
        text = "".join(self.subfiles.values())
        inputs = re.findall(r'<cableinput title="Patch In (\d+)" param="([A-Z0-9_]+)"[^>]*>', text)
        self.assertEqual(sorted(int(n) for n, _ in inputs), list(range(1, 74)))
        for number, name in inputs:
            self.assertEqual(cables[int(number) - 1], name)
        outputs = re.findall(r'TITLE="Patch Out (\d+)" TARGET="([^"]+)"', text)
        self.assertEqual(sorted(int(n) for n, _ in outputs), list(range(3, 66)))
        for number, target in outputs:
            self.assertEqual(self.panel.sources[int(number) - 1], html.unescape(target))

    def test_only_normalled_inputs_offer_the_bypass(self):
        text = "".join(self.subfiles.values())
        bypass = set(re.findall(r'<cableinput [^>]*param="([A-Z0-9_]+)"[^>]*bypass-index="0"', text))
        self.assertEqual(len(bypass), 38)
        self.assertIn("IN_AUDIO2_FILTER", bypass)
        self.assertNotIn("IN_PWM_OSC1", bypass)

    def test_every_placed_parameter_is_bound_once(self):
        text = self.main + "".join(self.subfiles.values())
        bound = re.findall(r'(?:PARAM|param)="([^"]+)"', text)
        offpanel = {r.name for r in self.panel.rows if r.row == "offpanel"}
        # Curves bind their data parameter twice (editor and view) and the view shows the lamp's parameter.
        counted = {}
        for name in bound:
            counted[name] = counted.get(name, 0) + 1
        # The keyboard binds its first key's parameter; its keys play the ones after it (test_keyboard_...).
        notes = {name for name, param in self.panel.params.items() if param["row"] == "notes"}
        expected = set(self.panel.params) - offpanel - notes - {"TOOLTIP_UPDATE", "TOOLTIP_TEXT"}
        expected.add("KeyboardNote37")
        cables = {c["name"] for c in self.panel.cables}
        self.assertEqual(set(counted) - {"TOOLTIP_UPDATE", "TOOLTIP_TEXT", "GUI Size"}, expected - {"GUI Size"})
        for name, count in counted.items():
            if name.startswith(("COURBE", "TRACKING_ACTIVE")) or name in cables or name == "GUI Size":
                continue
            self.assertEqual(count, 1, name)

    def layers(self):
        """Every accessibility layer of the generated and checked-in files: title -> its entries in order,
        a component's title or a nested layer's marked by a leading tab."""
        texts = [self.main] + list(self.subfiles.values()) + [r.text for r in self.panel.includes]
        layers = {}
        tag = re.compile(r'<(/?)(accessibilitylayer|smartcomponent)\b([^>]*?)(/?)>')
        for text in texts:
            open_layers = []
            for closing, kind, attributes, empty in tag.findall(text):
                title = re.search(r'\btitle="([^"]*)"', attributes)
                title = html.unescape(title.group(1)) if title else ""
                if kind == "smartcomponent":
                    if not closing and open_layers:
                        layers[open_layers[-1]].append(title)
                    continue
                if closing:
                    open_layers.pop()
                    continue
                if open_layers:
                    layers[open_layers[-1]].append("\t" + title)
                layers.setdefault(title, [])
                if not empty:
                    open_layers.append(title)
        return layers

    def test_every_placed_control_but_the_lamps_is_in_exactly_one_layer(self):
        layers = self.layers()
        entries = [e for entries in layers.values() for e in entries if not e.startswith("\t")]
        in_layers = {title: entries.count(title) for title in entries}
        self.assertEqual([t for t, n in in_layers.items() if n > 1], [], "components in more than one layer")
        # The component that works each placed parameter: its widget's title, the curve editor for the
        # position its view shows, the keyboard for the notes on its keys, the jack for a cable.
        text = self.main + "".join(self.subfiles.values())
        binder = {html.unescape(p): html.unescape(t) for t, p in
                  re.findall(r'(?:title|TITLE)="([^"]+)" (?:param|PARAM)="([^"]+)"', text)}
        for row in self.panel.rows:
            if row.row == "curve":
                binder[row.name] = binder[row.widget] = row.name
            elif row.row == "keyboard":
                for note in range(row.notes[0], row.notes[1] + 1):
                    binder[f"{row.name}{note + 1}"] = row.label
        missing, doubled = [], []
        lamps = []
        for name, row in self.panel.placed.items():
            if row.row == "offpanel" or (row.row == "keyboard" and name in row.offpanel):
                continue
            title = binder.get(name, panel_output_title(self.panel, name))
            count = in_layers.get(title, 0)
            if getattr(row, "kind", None) == "lamp":
                # A lamp only shows the engine's state: Tab passes over it.
                (lamps if count else []).append(name)
                continue
            (missing if count == 0 else doubled if count > 1 else []).append(name)
        self.assertEqual(missing, [], "placed parameters in no layer")
        self.assertEqual(lamps, [], "lamps that Tab stops at")
        self.assertIn("SEQ_LED_CLOCK", [n for n, r in self.panel.placed.items() if getattr(r, "kind", None) == "lamp"])
        self.assertEqual(doubled, [])

    def test_layers_follow_the_panel_reading_order_under_the_root(self):
        layers = self.layers()
        root = layers[generator.ROOT_LAYER]
        modules = [m.label + generator.LAYER_SUFFIX for m in self.panel.modules.values()]
        pages = [r.label + generator.LAYER_SUFFIX for r in self.panel.includes if not r.module]
        self.assertIn("Quick Preset Browser Layer", pages)
        self.assertEqual(root, ["\t" + t for t in modules[:1] + pages + ["MessagePopup Layer"] + modules[1:] +
                                ["Keyboard Layer"]])
        # The header left to right: the preset toolbar, the two toggles, then the size menu and panic.
        header = layers[modules[0]]
        self.assertEqual(header, ["\tPreset Toolbar Layer", "\tMIDI Toggle Layer", "\tTours Toggle Layer",
                                  "\tOrvex V3 Controls 1 Layer"])
        self.assertEqual(layers["Orvex V3 Controls 1 Layer"], ["GUI Size", "VST3_CtrlAllSoundsOff"])
        # Every included file that shows controls declares its layer, with entries.
        for row in self.panel.includes:
            self.assertTrue(layers.get(row.label + generator.LAYER_SUFFIX), row.label)
        # A module's cells in the table's order; the first one carries the module's shortcut.
        osc1 = layers["Oscillator 1 Layer"]
        self.assertEqual(osc1[:3], ["WIDTH_OSC1", "FINE_TUNE_OSC1", "COARSE_TUNE_OSC1"])
        self.assertEqual(osc1[-2:], ["Patch Out 6", "Patch Out 7"])
        self.assertIn('<smartcomponent shortcut="Alt+1" title="WIDTH_OSC1" name="Oscillator 1 Width" '
                      'description="Osc 1 Pulse Width, knob" help="Up or Right raises it, Down or Left lowers it."/>',
                      self.main)
        shortcuts = re.findall(r'shortcut="Alt\+(\w)"', self.main + "".join(r.text for r in self.panel.includes))
        self.assertEqual(len(shortcuts), len(set(shortcuts)), "a shortcut used twice")
        self.assertEqual(len(shortcuts), 19 + 4)

    def test_keyboard_plays_notes_36_to_96_below_the_modules(self):
        keyboards = re.findall(r'<soft-keyboard ([^>]*)>(.*?)</soft-keyboard>', self.main, re.S)
        self.assertEqual(len(keyboards), 1)
        attributes, children = keyboards[0]
        self.assertEqual(attributes, 'title="Keyboard" param="KeyboardNote37" first-midi-note="36" nb-keys="61" '
                                     'x="4" y="1125" w="1792" h="120"')
        self.assertEqual(re.findall(r'<template:(\w+) TITLE="([^"]+)"', children),
                         [("WhiteKey", "Keyboard White Key Template"), ("BlackKey", "Keyboard Black Key Template")])
        # The patch bay ends where the keyboard begins; every module ends above it.
        # The patch bay fills the drop target over the instrument.
        self.assertIn('<droppresetcomponent title="Instrument Drop Target" slot="0" x="0" y="54" w="1800" h="1071"',
                      self.main)
        self.assertIn('<cablemanager title="Patch" x="0" y="0" w="1800" h="1071"', self.main)
        for module in self.panel.modules.values():
            self.assertLessEqual(module.cell[1] + module.cell[3], 1125, module.module)
        # Notes 36 to 96 are on the keys (note n is KeyboardNote n + 1), the 67 others are played from MIDI.
        keyboard = self.panel.keyboards[0]
        on_keys = {f"KeyboardNote{n + 1}" for n in range(36, 97)}
        self.assertEqual(len(keyboard.offpanel), 67)
        self.assertEqual(set(keyboard.offpanel) | on_keys, {f"KeyboardNote{n}" for n in range(1, 129)})
        self.assertFalse(set(keyboard.offpanel) & on_keys)
        for name in on_keys | set(keyboard.offpanel):
            self.assertIs(self.panel.placed[name], keyboard)

    def test_step_sequencer_draws_the_sixteen_steps_as_bars(self):
        sub = self.subfiles["gui-module-sequencer.xml"]
        found = re.findall(r'<step-sequencer ([^>]*)>(.*?)</step-sequencer>', sub, re.S)
        self.assertEqual(len(found), 1)
        attributes, children = found[0]
        self.assertEqual(attributes, 'title="Step Sequencer" predefined-style="step-sequencer" x="10" y="48" w="1020" '
                                     'h="58" max-step="16" min-step="16" link="0" accent="0" auto-layout="1" '
                                     'reset-value="0.5" step-margin="4" horizontal-grid="16"')
        bars = re.findall(r'<softbar title="([^"]+)" param="([^"]+)"[^>]*bipolar="1"', children)
        self.assertEqual(bars, [(f"SET_PAS{n}_SEQUENCEUR", f"SET_PAS{n}_SEQUENCEUR") for n in range(1, 17)])
        # The sequencer binds no parameter of its own; the lamps and bus selectors keep their rows.
        self.assertNotIn("<multiple_params", children)
        self.assertNotIn('template:KnobBipolarS TITLE="SET_PAS', sub)
        for n in range(1, 17):
            self.assertIn(f'TITLE="SEQ_LED{n}"', sub)
            self.assertIn(f'"SWITCH_PAS{n}_SEQUENCEUR"', sub)

    def test_tool_buttons_call_the_sequencers_slots(self):
        sub = self.subfiles["gui-module-sequencer.xml"]
        buttons = re.findall(r'<button title="Step Sequencer ([^"]+)" predefined-style="momentary" text="([^"]+)"', sub)
        self.assertEqual([html.unescape(b[0]) for b in buttons],
                         ["Draw", "Line", "Erase", "Clear", "Random", "Shift <", "Shift >"])
        actions = re.search(r"<actions>(.*?)</actions>", self.main, re.S).group(1)
        for slot, text in (("EraseAll", "Clear"), ("Randomize", "Random"), ("ShiftLeft", "Shift &lt;"),
                           ("ShiftRight", "Shift &gt;")):
            self.assertIn(f'<connect src="Step Sequencer {text}" signal="MouseDownVoid" dest="Step Sequencer" '
                          f'slot="{slot}"/>', actions)
        # A tool's press gives its number (row 1); its release (row 0) gives nothing.
        for tool, text in enumerate(("Draw", "Line", "Erase")):
            converter = f"Step Sequencer {text} Tool"
            self.assertRegex(actions, rf'<discrete_signal_converter title="{converter}" type="int">\s*'
                                      rf'<child ignore="1"/>\s*<child int="{tool}"/>')
            self.assertIn(f'<connect src="Step Sequencer {text}" signal="MouseClick" dest="{converter}" '
                          f'slot="Convert"/>', actions)
            self.assertIn(f'<connect src="{converter}" signal="IntChanged" dest="Step Sequencer" '
                          f'slot="SelectCurrentTool"/>', actions)

    def test_white_keys_fill_the_keyboard_edge_to_edge(self):
        white = int(re.search(r'<template:WhiteKey [^>]*W="(\d+)" H="(\d+)"', self.main).group(1))
        black = int(re.search(r'<template:BlackKey [^>]*W="(\d+)" H="(\d+)"', self.main).group(1))
        whites = sum(1 for n in range(36, 97) if n % 12 not in (1, 3, 6, 8, 10))
        self.assertEqual(whites, 36)
        self.assertLessEqual(whites * white, 1792)
        self.assertGreater(whites * (white + 1), 1792)
        self.assertLess(black, white)

    def test_document_nodes(self):
        for text in ('<rootnode syntax_version="2">', '<string name="__SIZE__" param="GUI Size"/>',
                     '<resolution name="60%" path="60%" w="1080" h="750"/>',
                     '<resolution name="100%" path="100%" w="1800" h="1250"/>', '<messagemanager predefined-style="value-bubble">',
                     '<message-popup title="MessagePopup"'):
            self.assertIn(text, self.main)
        for text in self.subfiles.values():
            self.assertIn('<rootnode syntax_version="2">', text)
        # The message manager writes into the header's description line, found by its name.
        self.assertIn('<autoscroll-label title="Toolbar_bottom_Description"', self.subfiles["gui-toolbar-generated.xml"])


def sub_file(x, y, w, h, children='    <label title="Included Label" x="0" y="0" w="10" h="10"/>', head=""):
    """A checked-in sub-file whose components node states the frame x, y, w, h."""
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>', head + '<rootnode syntax_version="2">',
                      f'  <components x="{x}" y="{y}" w="{w}" h="{h}">', children, "  </components>",
                      "</rootnode>", ""])


def header_include(name="toolbar.xml", x=580, y=3, w=700, h=44, label="Included Toolbar"):
    return "\t".join(["include", "header", name, "", str(x), str(y), str(w), str(h), label, ""])


def panel_include(name="page.xml", x=0, y=50, w=1800, h=1075, label="Included Page"):
    return "\t".join(["include", "", name, "", str(x), str(y), str(w), str(h), label, ""])


def checked_in_files():
    """The shipped table's own checked-in sub-files (the files its include rows name), by name."""
    files = {}
    for line in layout_lines():
        cells = line.split("\t")
        if len(cells) > 2 and cells[0] == "include":
            with open(os.path.join(os.path.dirname(LAYOUT), cells[2]), encoding="utf-8") as sub:
                files[cells[2]] = sub.read()
    return files


def panel_output_title(panel, name):
    """The jack of an engine source ("source N"), else the name itself."""
    if name.startswith("source "):
        return f"Patch Out {int(name.split()[1]) + 3}"
    return name


class TableCopy:
    """A changed copy of the layout table in a temporary folder, with checked-in sub-files beside it: the
    shipped table's own, then the test's."""

    def __init__(self, change, files):
        self.folder = tempfile.TemporaryDirectory()
        # The cases place their own toolbar in the header, where the shipped one sits (a comment keeps the
        # line numbers).
        lines = ["#" if line.startswith("include\theader\t") else line for line in layout_lines()]
        change(lines)
        files = {**checked_in_files(), **files}
        self.path = os.path.join(self.folder.name, "layout.tsv")
        with open(self.path, "w", encoding="utf-8") as copy:
            copy.write("\n".join(lines))
        for name, text in files.items():
            with open(os.path.join(self.folder.name, name), "w", encoding="utf-8") as sub:
                sub.write(text)

    def close(self):
        self.folder.cleanup()


def append(*rows):
    return lambda lines: lines.extend(rows)


class Includes(unittest.TestCase):
    def written(self, change, files):
        """The main file, the header file and the component count written from a changed table."""
        copy = TableCopy(change, files)
        out = tempfile.TemporaryDirectory()
        try:
            panel = generator.load(PARAMETERS, copy.path)
            generator.write(panel, out.name)
            with open(os.path.join(out.name, generator.GUI_FILE), encoding="utf-8") as main:
                main_text = main.read()
            with open(os.path.join(out.name, generator.SUB_FOLDER, generator.HEADER_FILE), encoding="utf-8") as head:
                header_text = head.read()
        finally:
            copy.close()
            out.cleanup()
        count = int(re.search(r"<!-- The builder makes (\d+) components. -->", main_text).group(1))
        return main_text, header_text, count

    def test_included_files_are_placed_and_counted(self):
        _, _, plain = self.written(lambda lines: None, {})
        children = "\n".join(f'    <label title="L{n}" x="0" y="0" w="10" h="10"/>' for n in range(3))
        main, header, count = self.written(
            append(header_include(), panel_include(), panel_include("popup.xml", 660, 440, 480, 220, "Popup")),
            {"toolbar.xml": sub_file(580, 3, 700, 44),
             # A comment's text is not counted; the template use counts its components.
             "page.xml": sub_file(0, 50, 1800, 1075, children + "\n    <!-- <label/> -->"),
             "popup.xml": sub_file(660, 440, 480, 220, '    <template:Label TITLE="P" X="0" Y="0" W="9" TEXT="p"/>')})
        self.assertIn('<xmlfile_component title="Included Toolbar" filename="gui_xml/toolbar.xml"/>', header)
        self.assertNotIn("toolbar.xml", main)
        # Panel-wide files come after the keyboard, in the table's order, so they draw above everything.
        keyboard = main.index("</soft-keyboard>")
        page = main.index('<xmlfile_component title="Included Page" filename="gui_xml/page.xml"/>')
        popup = main.index('<xmlfile_component title="Popup" filename="gui_xml/popup.xml"/>')
        self.assertLess(keyboard, page)
        self.assertLess(page, popup)
        self.assertLess(popup, main.index("</components>"))
        # Each file's components node and its widgets: toolbar 1 + 1, page 1 + 3, popup 1 + 1 (one label).
        self.assertEqual(count, plain + 2 + 4 + 2)

    def refused(self, change, files):
        copy = TableCopy(change, files)
        try:
            generator.load(PARAMETERS, copy.path)
        except generator.LayoutError as error:
            return str(error)
        finally:
            copy.close()
        self.fail("the changed table was accepted")

    def test_faults_of_included_files_are_refused_naming_the_row(self):
        at = len(layout_lines()) + 1
        good = {"toolbar.xml": sub_file(580, 3, 700, 44), "page.xml": sub_file(0, 50, 1800, 1075)}
        cases = [
            ("unknown module", append(header_include().replace("\theader\t", "\tosc1\t")), good,
             rf"^layout line {at} \(toolbar.xml\): an included file goes into the header"),
            ("a path", append(panel_include("../page.xml")), good,
             rf"^layout line {at} \(../page.xml\): an include names a checked-in sub-file"),
            ("a generated file", append(panel_include("gui-module-osc1.xml")), good,
             rf"^layout line {at} \(gui-module-osc1.xml\): gui-module-osc1.xml is a generated file"),
            ("missing", append(panel_include("absent.xml")), good,
             rf"^layout line {at} \(absent.xml\): cannot read absent.xml"),
            ("not well-formed", append(panel_include()), {"page.xml": "<rootnode><components>"},
             rf"^layout line {at} \(page.xml\): page.xml is not well-formed XML"),
            ("no components", append(panel_include()), {"page.xml": "<rootnode><constants/></rootnode>"},
             rf"^layout line {at} \(page.xml\): page.xml has no components node under its rootnode$"),
            ("frame in words", append(panel_include()),
             {"page.xml": '<rootnode><components x="0" y="50" w="FULL" h="1075"/></rootnode>'},
             rf"^layout line {at} \(page.xml\): the components node of page.xml gives x, y, w and h as whole"),
            ("frame differs", append(panel_include()), {"page.xml": sub_file(0, 54, 1800, 1075)},
             rf"^layout line {at} \(page.xml\): the components node of page.xml is at \(0, 54, 1800, 1075\), "
             rf"the row's cell at \(0, 50, 1800, 1075\)$"),
            ("outside the panel", append(panel_include(h=1300)), {"page.xml": sub_file(0, 50, 1800, 1300)},
             rf"^layout line {at} \(page.xml\): outside the panel of 1800 x 1250$"),
            ("over a header control", append(header_include(x=1500)), {"toolbar.xml": sub_file(1500, 3, 700, 44)},
             rf"^layout line {at} \(toolbar.xml\): outside its module header"),
            ("over the size menu", append(header_include(x=1000)), {"toolbar.xml": sub_file(1000, 3, 700, 44)},
             rf"^layout line {at} \(toolbar.xml\): overlaps layout line \d+ \(GUI Size\)$"),
            ("no title", append(panel_include(label="")), good,
             rf"^layout line {at} \(page.xml\): an include needs its title in the label$"),
            ("duplicate title", append(panel_include(label="Oscillator 1")), good,
             rf"^layout line {at} \(page.xml\): duplicate title 'Oscillator 1'"),
            ("an unknown template", append(panel_include()),
             {"page.xml": sub_file(0, 50, 1800, 1075, '    <template:Fancy TITLE="F"/>')},
             r"^the component count does not know the template Fancy$"),
        ]
        for name, change, files, pattern in cases:
            with self.subTest(name):
                if name == "an unknown template":
                    # The count runs when the files are written.
                    with self.assertRaisesRegex(generator.LayoutError, pattern):
                        self.written(change, files)
                    continue
                self.assertRegex(self.refused(change, files), pattern)


class Refusals(unittest.TestCase):
    def refused(self, change):
        """The generator's message for the layout table changed by change(lines)."""
        lines = layout_lines()
        change(lines)
        with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as copy:
            copy.write("\n".join(lines))
        try:
            # The shipped table's checked-in sub-files stay beside it.
            generator.load(PARAMETERS, copy.name, os.path.dirname(os.path.abspath(LAYOUT)))
        except generator.LayoutError as error:
            return str(error)
        finally:
            os.unlink(copy.name)
        self.fail("the changed table was accepted")

    def test_faults_are_refused_naming_the_row(self):
        lines = layout_lines()
        knob = line_of(lines, "control\tosc1\tFINE_TUNE_OSC1\t")
        other = line_of(lines, "control\tosc1\tCOARSE_TUNE_OSC1\t")
        module = line_of(lines, "module\tosc2\t")
        offpanel = line_of(lines, "offpanel\t\tPresetLoading\t")
        description = line_of(lines, "description\theader\t")
        keyboard = line_of(lines, "keyboard\t")
        steps = line_of(lines, "steps\t")
        draw = line_of(lines, "tool\tsequencer\tSelectCurrentTool\t0\t")
        clear = line_of(lines, "tool\tsequencer\tEraseAll\t")
        lamp = line_of(lines, "control\tsequencer\tSEQ_LED1\t")

        def cells(n, **values):
            def change(lines):
                row = lines[n - 1].split("\t")
                for key, value in values.items():
                    row[generator.COLUMNS.index(key)] = str(value)
                lines[n - 1] = "\t".join(row)
            return change

        cases = [
            ("unplaced", lambda l: l.pop(knob - 1),
             r"^FINE_TUNE_OSC1 \(parameter table line \d+\) is neither placed nor listed as not on the panel$"),
            ("placed twice", cells(other, name="FINE_TUNE_OSC1"),
             rf"^layout line {other} \(FINE_TUNE_OSC1\): FINE_TUNE_OSC1 placed twice "
             rf"\(first at layout line {knob}\)$"),
            ("outside", cells(knob, x=340), rf"^layout line {knob} \(FINE_TUNE_OSC1\): outside its module osc1"),
            ("overlapping", cells(other, x=70),
             rf"^layout line {other} \(COARSE_TUNE_OSC1\): overlaps layout line {knob} \(FINE_TUNE_OSC1\)$"),
            ("duplicate title", cells(module, label="Oscillator 1"),
             rf"^layout line {module} \(gui-module-osc2.xml\): duplicate title 'Oscillator 1'"),
            ("no reason", cells(offpanel, note=""),
             rf"^layout line {offpanel} \(PresetLoading\): a parameter not on the panel needs its reason"),
            ("unknown parameter", cells(knob, name="FINE_TUNE_OSC9"),
             rf"^layout line {knob} \(FINE_TUNE_OSC9\): no parameter FINE_TUNE_OSC9"),
            ("resolutions", lambda l: l.pop(line_of(l, "resolution\t\t80%") - 1),
             r"the resolutions \['60%', '100%'\] do not match the 'GUI Size' items"),
            ("description misnamed", cells(description, name="Status"),
             rf"^layout line {description} \(Status\): the description line is named 'Toolbar_bottom_Description'$"),
            ("module outside", cells(module, x=1500), rf"^layout line {module} \(gui-module-osc2.xml\): outside the panel"),
            ("no keyboard", lambda l: l.pop(keyboard - 1),
             r"^KeyboardNote1 \(parameter table line \d+\) is neither on a keyboard nor listed as not on the panel: "
             r"the note run KeyboardNote needs a keyboard row$"),
            ("keyboard over a module", cells(keyboard, y=1000),
             rf"^layout line {keyboard} \(KeyboardNote\): overlaps module sequencer"),
            ("keyboard above the modules", cells(keyboard, y=51, h=2),
             rf"^layout line {keyboard} \(KeyboardNote\): a keyboard lies below the modules \(module osc1 ends at y 326\)$"),
            ("keyboard outside", cells(keyboard, h=200), rf"^layout line {keyboard} \(KeyboardNote\): outside the panel"),
            ("keyboard notes", cells(keyboard, widget="96..36"),
             rf"^layout line {keyboard} \(KeyboardNote\): a keyboard's notes lie from 0 to 127, lowest first$"),
            ("keyboard notes unreadable", cells(keyboard, widget="all"),
             rf"^layout line {keyboard} \(KeyboardNote\): a keyboard's widget column gives its notes as LOW..HIGH$"),
            ("keyboard of no run", cells(keyboard, name="WIDTH_OSC1"),
             rf"^layout line {keyboard} \(WIDTH_OSC1\): a keyboard plays a note run"),
            ("keyboard title", cells(keyboard, label="Sequencer"),
             rf"^layout line {keyboard} \(KeyboardNote\): duplicate title 'Sequencer'"),
            ("steps unplaced", lambda l: l.__setitem__(slice(None), [x for x in l if not x.startswith(("steps\t", "tool\t"))]),
             r"^SET_PAS1_SEQUENCEUR \(parameter table line \d+\) is neither placed nor listed as not on the panel$"),
            ("step placed twice", cells(lamp, name="SET_PAS1_SEQUENCEUR"),
             rf"^layout line {steps} \(SET_PAS#_SEQUENCEUR\): SET_PAS1_SEQUENCEUR placed twice "
             rf"\(first at layout line {lamp}\)$"),
            ("steps overlapping", cells(steps, y=40),
             rf"^layout line {steps} \(SET_PAS#_SEQUENCEUR\): overlaps layout line {lamp} \(SEQ_LED1\)$"),
            ("step not a knob", cells(steps, widget="1..17"),
             rf"^layout line {steps} \(SET_PAS#_SEQUENCEUR\): no parameter SET_PAS17_SEQUENCEUR"),
            ("steps unreadable", cells(steps, widget="all"),
             rf"^layout line {steps} \(SET_PAS#_SEQUENCEUR\): a step sequencer's widget column gives its step"),
            ("one step", cells(steps, widget="1..1"),
             rf"^layout line {steps} \(SET_PAS#_SEQUENCEUR\): a step sequencer names at least two steps"),
            ("tool without a sequencer", lambda l: l.pop(steps - 1),
             rf"^layout line {draw - 1} \(SelectCurrentTool\): a tool button drives the step sequencer of its module"),
            ("unknown slot", cells(clear, name="Reset"),
             rf"^layout line {clear} \(Reset\): a tool button calls one of the slots SelectCurrentTool, EraseAll"),
            ("tool number", cells(draw, widget="3"),
             rf"^layout line {draw} \(SelectCurrentTool\): the tool selector takes a tool number 0, 1 or 2"),
            ("argument of a plain slot", cells(clear, widget="1"),
             rf"^layout line {clear} \(EraseAll\): the tool selector takes a tool number 0, 1 or 2"),
            ("tool over a control", cells(draw, x=690),
             rf"^layout line {draw} \(SelectCurrentTool\): overlaps layout line \d+ \(SEQ_LED_CLOCK\)$"),
            ("steps of a switch", cells(steps, name="SWITCH_PAS#_SEQUENCEUR"),
             rf"^layout line {steps} \(SWITCH_PAS#_SEQUENCEUR\): a step sequencer's step moves a knob parameter"),
            ("shortcut of the log file", cells(module, widget="l"),
             rf"^layout line {module} \(gui-module-osc2.xml\): a module's shortcut key is one of 0123"),
            ("shortcut of an arrow key", cells(module, widget="r"),
             rf"^layout line {module} \(gui-module-osc2.xml\): a module's shortcut key is one of"),
            ("shortcut of two keys", cells(module, widget="ab"),
             rf"^layout line {module} \(gui-module-osc2.xml\): a module's shortcut key is one of"),
            ("shortcut taken", cells(module, widget="1"),
             rf"^layout line {module} \(gui-module-osc2.xml\): shortcut key 1 taken by module osc1 \(layout line "
             rf"{module - 22}\)$"),
        ]
        for name, change, pattern in cases:
            with self.subTest(name):
                self.assertRegex(self.refused(change), pattern)


class Tutorials(unittest.TestCase):
    """The shipped tutorials placed from the table, and the faults of a placed zone refused naming it."""

    @classmethod
    def setUpClass(cls):
        cls.panel = generator.load(PARAMETERS, LAYOUT)

    def test_shipped_tutorials_are_placed_on_their_cells(self):
        self.assertGreaterEqual(len(self.panel.tutorials), 2)
        categories = set()
        for name, text in self.panel.tutorials.items():
            categories.update(re.findall(r'<category title="([^"]+)"', text))
            self.assertNotRegex(text, r"<(zone|tooltip)\b[^>]*\b(module|cell|include)=", name)
            zones = re.findall(r'<zone [^>]*x="(\d+)" y="(\d+)" w="(\d+)" h="(\d+)"', text)
            self.assertEqual(len(zones), text.count("<zone "), name)
            for zone in zones:
                x, y, w, h = (int(v) for v in zone)
                self.assertTrue(generator.inside((x, y, w, h), 1800, 1250), (name, zone))
        self.assertGreaterEqual(len(categories), 2)
        # A cell lies at its module's place plus its own.
        osc1 = self.panel.modules["osc1"].cell
        saw = next(r for r in self.panel.modules["osc1"].children if r.label == "Saw").cell
        cables = self.panel.tutorials["02_Cables.xml"]
        self.assertIn(f'<zone id="1" x="{osc1[0] + saw[0]}" y="{osc1[1] + saw[1]}" w="{saw[2]}" h="{saw[3]}"/>', cables)
        self.assertIn(f'<tooltip id="1" text="Start here" x="{osc1[0] + saw[0]}" y="{osc1[1] + saw[1] + saw[3] + 6}"'
                      f' w="110"/>', cables)
        filter_frame = self.panel.modules["filter"].cell
        self.assertIn('<zone id="1" x="%d" y="%d" w="%d" h="%d"/>' % filter_frame, self.panel.tutorials["01_Modules.xml"])
        toolbar = next(r for r in self.panel.modules["header"].children if r.label == "Preset Toolbar").cell
        self.assertIn('<zone id="1" x="%d" y="%d" w="%d" h="%d"/>' % toolbar, self.panel.tutorials["03_Browser.xml"])
        # A panel-wide include row places a zone too.
        page = next(r for r in self.panel.includes if r.label == "Preset Browser Panel").cell
        self.assertEqual(generator.place_tutorial(self.panel, "t.xml", '<zone include="Preset Browser Panel"/>'),
                         '<zone x="%d" y="%d" w="%d" h="%d"/>' % page)

    def test_the_engine_and_the_text_styles_are_no_components(self):
        text = ('<rootnode><tuto-list title="L"><maintitle font="f"/><body font="f"/></tuto-list>'
                '<tuto_text_display title="D"><title font="f"/><image font="f"/></tuto_text_display>'
                '<actions><tuto_action title="Tutorial"/></actions></rootnode>')
        # The root and the message manager, then the list and the display.
        self.assertEqual(generator.component_count([text]), 2 + 2)

    def test_a_zone_written_by_hand_is_kept(self):
        text = '<rootnode><screen cond="next"><zone id="a" x="1" y="2" w="3" h="4"/></screen></rootnode>'
        self.assertEqual(generator.place_tutorial(self.panel, "t.xml", text), text)

    def test_faults_of_placed_zones_are_refused_naming_the_tutorial_and_line(self):
        cases = [
            ('<zone module="osc9"/>', r"^tutorial t.xml, line 2: no module 'osc9' in the layout table$"),
            ('<zone module="osc1" cell="Nothing"/>', r"^tutorial t.xml, line 2: module osc1 has no cell 'Nothing'$"),
            ('<zone module="osc1" x="3"/>', r"^tutorial t.xml, line 2: a placed zone takes its coordinates from"),
            ('<tooltip id="1" text="t" module="osc1" y="3"/>', r"^tutorial t.xml, line 2: a placed tooltip takes"),
            ('<zone cell="Saw" x="1" y="1" w="1" h="1"/>', r"^tutorial t.xml, line 2: a cell is named within a module$"),
            ('<zone include="Preset Browser Panel" module="osc1"/>', r"^tutorial t.xml, line 2: an include is named"),
            ('<zone include="Nowhere"/>', r"^tutorial t.xml, line 2: no panel-wide include 'Nowhere'"),
            ('<zone module="osc1"/><screen>', r"^tutorial t.xml is not well-formed XML"),
        ]
        for tag, pattern in cases:
            with self.subTest(tag):
                with self.assertRaisesRegex(generator.LayoutError, pattern):
                    generator.place_tutorial(self.panel, "t.xml", "<rootnode>\n" + tag + "\n</rootnode>")

    def test_a_tutorial_no_longer_in_the_sources_leaves_the_bundle(self):
        with tempfile.TemporaryDirectory() as out:
            target = os.path.join(out, generator.SUB_FOLDER, generator.TUTORIAL_FOLDER)
            os.makedirs(target)
            with open(os.path.join(target, "99_Old.xml"), "w", encoding="utf-8") as old:
                old.write("<rootnode/>")
            generator.write_tutorials(self.panel, out)
            self.assertEqual(sorted(os.listdir(target)), sorted(self.panel.tutorials))


if __name__ == "__main__":
    unittest.main()
