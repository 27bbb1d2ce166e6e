#!/usr/bin/env python3
"""Writes the instrument's panel from its layout table.

Usage: make_panel_gui.py PARAMETER_TABLE LAYOUT_TABLE OUTPUT_FOLDER [OUTPUT_FOLDER ...]

Each output folder receives "Orvex V3_gui.xml" and, in its gui_xml/ folder, the header
("gui-toolbar-generated.xml") and one sub-file per module row. Include rows name checked-in
sub-files beside the layout table (the build copies those into gui_xml/ itself). The tutorials in the
tutorials/ folder beside the table go to gui_xml/tutorials/, their zones and tooltips placed on the
modules and cells they name (see place_tutorial). Parameter names, kinds and
item lists come from the parameter table; the layout table only places them. Any fault
stops the build with a message naming the layout row.
"""
import html
import os
import re
import sys
import xml.parsers.expat
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "contentsfile"))
import make_contents_file as contents  # noqa: E402

GUI_FILE = "Orvex V3_gui.xml"
SUB_FOLDER = "gui_xml"
# The drop target over the instrument, and the preset toolbar an included file may hold.
DROP_TARGET = "Instrument Drop Target"
PRESET_TOOLBAR = "ToolbarPreset"
HEADER_FILE = "gui-toolbar-generated.xml"
SIZE_PARAMETER = "GUI Size"
# The size box names the size in use: a font that keeps its digits apart at the smallest size.
SIZE_BOX_FONT_SIZE = 20
# The message manager writes the hovered control's name (and its messages) into the label of this name.
DESCRIPTION_LABEL = "Toolbar_bottom_Description"
COLUMNS = ["row", "module", "name", "widget", "x", "y", "w", "h", "label", "note"]
# The patch bay starts below the header; module rows give panel coordinates.
PATCH_TOP = 54
LABEL_H = 16
# Selectors with more items than this open a menu instead of stepping round a ring.
RING_SELECTOR_MAX_ITEMS = 5
BIPOLAR_CURVES = {"FineTune", "Bipolar"}
# Cable colours by the module family of the source (its first word in the source list).
# (the jack templates of gui_xml/templates.xml, one per family; the rest are modulation sources).
CABLE_FAMILIES = [("Osc", "JackOutOscillators"), ("Filter", "JackOutFilterAmp"), ("VCA", "JackOutFilterAmp"),
                  ("Mixer", "JackOutOutput"), ("Output", "JackOutOutput"), ("Reverb", "JackOutOutput"),
                  ("ADSR", "JackOutEnvelopes"), ("AR", "JackOutEnvelopes"), ("Envelope", "JackOutEnvelopes"),
                  ("Seq", "JackOutSequencer"), ("Kbd", "JackOutKeyboard"), ("Mod Wheel", "JackOutKeyboard"),
                  ("Pitch Wheel", "JackOutKeyboard"), ("Hold", "JackOutKeyboard")]
# Control sizes of gui_xml/constants.xml (KNOB_S, SWITCH_W, BUTTON_W, BUTTON_H, LED_SIZE, JACK_SIZE), used to
# centre the controls in their cells.
KNOB_SIZE, SWITCH_W, BUTTON_W, BUTTON_H, LED_SIZE, JACK_SIZE, BAR_W = 36, 22, 44, 22, 10, 24, 20
# The gap between a step sequencer's bars, and the slots its tool buttons call.
STEP_MARGIN = 4
SEQUENCER_SLOTS = ("SelectCurrentTool", "EraseAll", "Randomize", "ShiftLeft", "ShiftRight")
# The keyboard's keys: the notes of black keys (by note modulo 12), the gap between white keys, a black key's
# share of a white key's width and of the keyboard's height, and the keyboard's margin at its cell's sides.
BLACK_KEYS = {1, 3, 6, 8, 10}
KEY_GAP, BLACK_KEY_WIDTH, BLACK_KEY_HEIGHT, KEYBOARD_MARGIN = 0, 0.6, 0.62, 4
# A checked-in sub-file is read whole to check and count it: one larger than this is refused.
INCLUDE_MAX_BYTES = 4 * 1024 * 1024
# The tutorial sources beside the layout table, and where their placed copies go.
TUTORIAL_FOLDER = "tutorials"
TUTORIAL_MAX_FILES = 64
# A tooltip placed on a cell sits this far below it.
TOOLTIP_GAP = 6
# Keyboard navigation: the root of the layers, and the name of each module's (and included file's) layer.
ROOT_LAYER = "Main Layer"
LAYER_SUFFIX = " Layer"
# A module's shortcut key (its widget column) focuses its first control with Alt. Not taken: l (Alt+L
# turns the log file on), and q r s t, whose key codes share their low byte with the arrow keys' (an
# arrow with Alt would fire them).
SHORTCUT_MODIFIER = "Alt+"
SHORTCUT_KEYS = set("abcdefghijkmnopuvwxyz0123456789")
# What a screen reader says a control is, and how the keys work it.
CONTROL_WORDS = {"knob": "knob", "bar": "slider", "ring": "selector", "switch": "switch", "momentary": "button",
                 "menu": "menu", "lamp": "lamp"}
ARROWS_HELP = "Up or Right raises it, Down or Left lowers it."
# Controls that only show the engine's state: the keyboard passes over them.
NOT_TAB_STOPS = {"lamp"}
CONTROL_HELP = {"knob": ARROWS_HELP, "bar": ARROWS_HELP, "ring": "Up or Right chooses the next item, Down or Left the"
                " one before.", "switch": "Return or Space switches it.", "momentary": "Return or Space presses it.",
                "menu": "Return opens its menu.", "lamp": "It shows the engine's state."}


class LayoutError(Exception):
    pass


class Row:
    def __init__(self, number, cells):
        self.line = number
        self.__dict__.update(zip(COLUMNS, cells))
        self.cell = None  # (x, y, w, h)

    def where(self):
        return f"layout line {self.line} ({self.name or self.module})"

    def fail(self, message):
        raise LayoutError(f"{self.where()}: {message}")


def read_layout(path):
    rows = []
    for number, cells in contents.read_cells(path, COLUMNS, LayoutError):
        row = Row(number, cells)
        if row.row not in ("resolution", "module", "control", "curve", "input", "output", "description", "offpanel",
                           "keyboard", "steps", "tool", "include"):
            row.fail(f"unknown row kind {row.row}")
        if row.row not in ("offpanel",):
            try:
                row.cell = tuple(int(getattr(row, key)) for key in ("x", "y", "w", "h"))
            except ValueError:
                row.fail("x, y, w and h are whole numbers")
            if row.row != "resolution" and (row.cell[2] <= 0 or row.cell[3] <= 0):
                row.fail("an empty cell")
        rows.append(row)
    return rows


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def inside(inner, outer_w, outer_h):
    return inner[0] >= 0 and inner[1] >= 0 and inner[0] + inner[2] <= outer_w and inner[1] + inner[3] <= outer_h


class Panel:
    """The checked layout: modules with their rows, and what each parameter needs to be drawn."""

    def __init__(self, parameter_rows, layout_rows, include_folder=None):
        self.include_folder = include_folder
        self.lists, self.curves, engine = contents.check(parameter_rows)
        plugin = [r for r in parameter_rows if r["row"] == "plugin"]
        self.params = {r["name"]: r for r in engine + plugin if r["section"] != "unbound"}
        # Note runs: name -> its row; their parameters are placed by a keyboard row, note by note.
        self.note_runs = {r["name"]: r for r in parameter_rows if r["row"] == "notes"}
        for run in self.note_runs.values():
            self.params.update({name: run for name in contents.note_run_names(run)})
        self.keyboards = [r for r in layout_rows if r.row == "keyboard"]
        self.cables = [r for r in sorted(engine, key=lambda r: int(r["index"])) if r["kind"] == "cable"]
        self.sources = self.lists["PatchSources"]
        self.rows = layout_rows
        self.modules = {}
        self.resolutions = [r for r in layout_rows if r.row == "resolution"]
        self.check()

    def param(self, row, name=None):
        name = row.name if name is None else name
        if name not in self.params:
            row.fail(f"no parameter {name} in the parameter table")
        return self.params[name]

    def items(self, param):
        return contents.item_texts(param, self.lists) if param["kind"] not in ("knob", "meter", "data") else []

    def check(self):
        self.check_resolutions()
        titles = {}
        placed = {}
        shortcuts = {}

        def place(row, name):
            if name in placed:
                row.fail(f"{name} placed twice (first at layout line {placed[name].line})")
            placed[name] = row

        def title(row, text):
            if text in titles:
                row.fail(f"duplicate title {text!r} (first at layout line {titles[text].line})")
            titles[text] = row

        for row in self.rows:
            if row.row == "module":
                if row.module in self.modules:
                    row.fail(f"module {row.module} declared twice")
                if not row.name.endswith(".xml") or "/" in row.name:
                    row.fail("a module names its sub-file (a plain .xml file name)")
                title(row, row.label)
                row.children = []
                self.modules[row.module] = row
                self.check_shortcut(row, shortcuts)
        reference = self.resolutions[-1].cell
        frames = [m for m in self.modules.values()]
        for i, module in enumerate(frames):
            if not inside(module.cell, reference[2], reference[3]):
                module.fail(f"outside the panel of {reference[2]} x {reference[3]}")
            if module.name != HEADER_FILE and module.cell[1] < PATCH_TOP:
                module.fail(f"a module of the patch bay starts at y {PATCH_TOP} or below")
            for other in frames[:i]:
                if overlap(module.cell, other.cell):
                    module.fail(f"overlaps module {other.module} (layout line {other.line})")

        for keyboard in self.keyboards:
            self.check_keyboard(keyboard, reference, frames, place, title)
        self.includes = [r for r in self.rows if r.row == "include"]
        for row in self.includes:
            self.check_include(row, reference, title)

        for row in self.rows:
            if row.row in ("control", "curve", "input", "output", "description", "steps", "tool") or (
                    row.row == "include" and row.module):
                if row.module not in self.modules:
                    row.fail(f"no module {row.module}")
                module = self.modules[row.module]
                if not inside(row.cell, module.cell[2], module.cell[3]):
                    row.fail(f"outside its module {row.module} ({module.cell[2]} x {module.cell[3]})")
                for other in module.children:
                    if overlap(row.cell, other.cell):
                        row.fail(f"overlaps layout line {other.line} ({other.name})")
                module.children.append(row)
            if row.row == "control":
                param = self.param(row)
                row.kind = self.widget_kind(row, param)
                place(row, row.name)
                title(row, row.name)
            elif row.row == "curve":
                curve = self.param(row)
                tracking = self.param(row, row.widget)
                if curve["kind"] != "data" or tracking["kind"] != "meter":
                    row.fail("a curve view shows a data parameter with its position meter in the widget column")
                place(row, row.name)
                place(row, row.widget)
                title(row, row.name)
                title(row, row.name + " View")
            elif row.row == "input":
                if self.param(row)["kind"] != "cable":
                    row.fail(f"{row.name} is not a cable parameter")
                place(row, row.name)
                title(row, self.input_title(row))
            elif row.row == "output":
                if not row.name.isdigit() or int(row.name) + 2 >= len(self.sources):
                    row.fail(f"an output names an engine source number from 0 to {len(self.sources) - 3}")
                place(row, "source " + row.name)
                title(row, self.output_title(row))
            elif row.row == "steps":
                self.check_steps(row, place, title)
            elif row.row == "tool":
                self.check_tool(row, title)
            elif row.row == "description":
                if row.name != DESCRIPTION_LABEL:
                    row.fail(f"the description line is named {DESCRIPTION_LABEL!r}")
                title(row, row.name)
            elif row.row == "offpanel":
                self.param(row)
                if not row.note:
                    row.fail("a parameter not on the panel needs its reason in the note")
                place(row, row.name)

        for name, param in self.params.items():
            if name not in placed:
                where = f"parameter table line {param['line']}"
                if param["row"] == "notes":
                    raise LayoutError(f"{name} ({where}) is neither on a keyboard nor listed as not on the panel:"
                                      f" the note run {param['name']} needs a keyboard row")
                raise LayoutError(f"{name} ({where}) is neither placed nor listed as not on the panel")
        for number in range(len(self.sources) - 2):
            if "source " + str(number) not in placed:
                raise LayoutError(f"engine source {number} ({self.sources[number + 2]}) has no output jack")
        self.placed = placed

    def check_shortcut(self, row, shortcuts):
        """A module's widget column is its shortcut key (or empty): one lower-case letter or digit that
        Alt turns into a shortcut, used by no other module."""
        if not row.widget:
            return
        if row.widget not in SHORTCUT_KEYS:
            row.fail(f"a module's shortcut key is one of {''.join(sorted(SHORTCUT_KEYS))}, not {row.widget!r}")
        if row.widget in shortcuts:
            row.fail(f"shortcut key {row.widget} taken by module {shortcuts[row.widget].module}"
                     f" (layout line {shortcuts[row.widget].line})")
        shortcuts[row.widget] = row

    def check_steps(self, row, place, title):
        """A step sequencer edits the knob parameters its name gives with # standing for the step numbers
        FIRST..LAST of its widget column, one bar per step in step order; each parameter counts as placed."""
        try:
            first, last = (int(n) for n in row.widget.split(".."))
        except ValueError:
            row.fail("a step sequencer's widget column gives its step numbers as FIRST..LAST")
        if "#" not in row.name or last - first + 1 < 2:
            row.fail("a step sequencer names at least two steps, # standing for the step number")
        if not row.label:
            row.fail("a step sequencer needs its title in the label")
        title(row, row.label)
        row.steps = [row.name.replace("#", str(n)) for n in range(first, last + 1)]
        for name in row.steps:
            if self.param(row, name)["kind"] != "knob":
                row.fail(f"a step sequencer's step moves a knob parameter, not {name}")
            place(row, name)
            title(row, name)

    def check_include(self, row, reference, title):
        """An include row draws a checked-in sub-file (a plain .xml file name beside the layout table): in the
        header when its module is header, else over the whole panel, above the patch bay and the keyboards.
        Its cell is the frame of the file's components node, which the file must state in whole numbers."""
        if row.module not in ("", "header"):
            row.fail("an included file goes into the header (module header) or over the panel (no module)")
        if not row.name.endswith(".xml") or "/" in row.name or "\\" in row.name or row.name.startswith("."):
            row.fail("an include names a checked-in sub-file (a plain .xml file name)")
        if row.name in (GUI_FILE, HEADER_FILE) or any(m.name == row.name for m in self.modules.values()):
            row.fail(f"{row.name} is a generated file, not a checked-in one")
        if not row.label:
            row.fail("an include needs its title in the label")
        title(row, row.label)
        if not row.module and not inside(row.cell, reference[2], reference[3]):
            row.fail(f"outside the panel of {reference[2]} x {reference[3]}")
        row.text = self.read_include(row)
        try:
            components = top_components(row.text)
        except xml.parsers.expat.ExpatError as error:
            row.fail(f"{row.name} is not well-formed XML ({error})")
        if components is None:
            row.fail(f"{row.name} has no components node under its rootnode")
        try:
            frame = tuple(int(components.get(key, "")) for key in ("x", "y", "w", "h"))
        except ValueError:
            row.fail(f"the components node of {row.name} gives x, y, w and h as whole numbers")
        if frame != row.cell:
            row.fail(f"the components node of {row.name} is at {frame}, the row's cell at {row.cell}")

    def read_include(self, row):
        if self.include_folder is None:
            row.fail("no folder for checked-in sub-files")
        path = os.path.join(self.include_folder, row.name)
        try:
            with open(path, "rb") as source:
                data = source.read(INCLUDE_MAX_BYTES + 1)
        except OSError as error:
            row.fail(f"cannot read {row.name} ({error.strerror})")
        if len(data) > INCLUDE_MAX_BYTES:
            row.fail(f"{row.name} is larger than {INCLUDE_MAX_BYTES} bytes")
        try:
            return data.decode("utf-8")
        except UnicodeDecodeError:
            row.fail(f"{row.name} is not UTF-8 text")

    def check_tool(self, row, title):
        """A tool button calls a slot of the step sequencer of its module (a steps row before it); the tool
        selector takes its tool number in the widget column, the other slots take none."""
        if row.name not in SEQUENCER_SLOTS:
            row.fail(f"a tool button calls one of the slots {', '.join(SEQUENCER_SLOTS)}, not {row.name}")
        if (row.name == "SelectCurrentTool") != (row.widget != ""):
            row.fail("the tool selector takes a tool number 0, 1 or 2 in the widget column, the other slots none")
        if row.widget and row.widget not in ("0", "1", "2"):
            row.fail("the tool selector takes a tool number 0, 1 or 2 in the widget column, the other slots none")
        if not row.label:
            row.fail("a tool button needs its text in the label")
        sequencer = next((r for r in self.modules[row.module].children if r.row == "steps"), None)
        if sequencer is None:
            row.fail(f"a tool button drives the step sequencer of its module; module {row.module} has none before it")
        row.sequencer = sequencer
        row.title = f"{sequencer.label} {row.label}"
        title(row, row.title)

    def check_keyboard(self, row, reference, frames, place, title):
        """A keyboard plays a note run: the keys of the notes LOW..HIGH of its widget column are placed, the
        run's other notes are listed as not on the panel (they are played from MIDI). It lies inside the
        panel, below every module."""
        if row.name not in self.note_runs:
            row.fail(f"a keyboard plays a note run of the parameter table, not {row.name}")
        try:
            low, high = (int(n) for n in row.widget.split(".."))
        except ValueError:
            row.fail("a keyboard's widget column gives its notes as LOW..HIGH")
        if not 0 <= low <= high < contents.NOTE_COUNT:
            row.fail(f"a keyboard's notes lie from 0 to {contents.NOTE_COUNT - 1}, lowest first")
        if not row.label:
            row.fail("a keyboard needs its title in the label")
        if not inside(row.cell, reference[2], reference[3]):
            row.fail(f"outside the panel of {reference[2]} x {reference[3]}")
        for module in frames:
            if overlap(row.cell, module.cell):
                row.fail(f"overlaps module {module.module} (layout line {module.line})")
            if module.name != HEADER_FILE and row.cell[1] < module.cell[1] + module.cell[3]:
                row.fail(f"a keyboard lies below the modules (module {module.module} ends at y"
                         f" {module.cell[1] + module.cell[3]})")
        title(row, row.label)
        row.notes = (low, high)
        row.offpanel = []
        for note, name in enumerate(contents.note_run_names(self.note_runs[row.name])):
            if not low <= note <= high:
                row.offpanel.append(name)
            place(row, name)

    def check_resolutions(self):
        if SIZE_PARAMETER not in self.params:
            raise LayoutError(f"the parameter table has no {SIZE_PARAMETER!r} row")
        items = self.items(self.params[SIZE_PARAMETER])
        names = [r.name for r in self.resolutions]
        if names != items:
            row = self.resolutions[0] if self.resolutions else None
            message = f"the resolutions {names} do not match the {SIZE_PARAMETER!r} items {items}"
            if row is None:
                raise LayoutError(message)
            row.fail(message)
        last = self.resolutions[-1].cell
        for row in self.resolutions:
            percent = int(row.name.rstrip("%"))
            expected = (round(last[2] * percent / 100), round(last[3] * percent / 100))
            if (row.cell[2], row.cell[3]) != expected:
                row.fail(f"{row.name} of {last[2]} x {last[3]} is {expected[0]} x {expected[1]}")

    def widget_kind(self, row, param):
        kind = param["kind"]
        options = param["options"].split()
        if row.widget == "softbar":
            if kind != "knob":
                row.fail("a bar moves a knob parameter")
            return "bar"
        if row.widget == "combobox":
            if kind != "selector":
                row.fail("a combobox chooses among a selector's items")
            return "menu"
        if row.widget:
            row.fail(f"unknown widget {row.widget}")
        if "momentary" in options:
            return "momentary"
        if kind == "knob":
            return "knob"
        if kind == "switch":
            return "switch"
        if kind == "selector":
            return "ring" if len(self.items(param)) <= RING_SELECTOR_MAX_ITEMS else "menu"
        if kind == "meter":
            return "lamp"
        row.fail(f"no control draws a {kind} parameter")

    def input_title(self, row):
        return f"Patch In {self.cable_position(row.name) + 1}"

    def output_title(self, row):
        return f"Patch Out {int(row.name) + 3}"

    def cable_position(self, name):
        return [c["name"] for c in self.cables].index(name)


def attributes(pairs):
    return "".join(f" {key}={quoteattr(str(value))}" for key, value in pairs)


def element(tag, pairs, children=None, indent="    "):
    if not children:
        return f"{indent}<{tag}{attributes(pairs)}/>"
    return "\n".join([f"{indent}<{tag}{attributes(pairs)}>"] + children + [f"{indent}</{tag}>"])


def box(x, y, w, h):
    return [("x", x), ("y", y), ("w", w), ("h", h)]


def is_bipolar(param):
    if param["curve"] in BIPOLAR_CURVES:
        return True
    values = param["values"]
    if ".." in values:
        low, high = values.split("..")
        return float(low) == -float(high)
    return param["name"] == "AMOUNT_PAN_MIXER"


class Writer:
    """Writes the placed rows through the templates and styles of gui_xml/templates.xml and styles.xml."""

    def __init__(self, panel):
        self.panel = panel

    def control(self, row):
        """The elements of one placed control in its cell."""
        panel = self.panel
        x, y, w, h = row.cell
        if row.row == "curve":
            return self.curve(row)
        if row.row == "steps":
            return self.step_sequencer(row)
        if row.row == "tool":
            return [element("button", [("title", row.title), ("predefined-style", "momentary"), ("text", row.label)] +
                            box(x + (w - BUTTON_W) // 2, y + 2, BUTTON_W, BUTTON_H))]
        param = panel.params[row.name]
        kind = row.kind
        common = [("TITLE", row.name), ("PARAM", row.name)]
        named = [("NAME", param["display_name"])]
        labelled = [("LABEL", row.label), ("LW", w)]
        if kind == "knob":
            template = "KnobBipolarS" if is_bipolar(param) else "KnobS"
            return [template_use(template, common + named + [("X", x + (w - KNOB_SIZE) // 2), ("Y", y + 2)] +
                                 labelled)]
        if kind == "ring":
            return [template_use("Selector", common + named + [("X", x + (w - KNOB_SIZE) // 2), ("Y", y + 2),
                                                       ("SIZE", "KNOB_S"), ("VW", w)] + labelled)]
        if kind == "switch":
            return [template_use("Switch", common + named + [("X", x + (w - SWITCH_W) // 2), ("Y", y + 2)] +
                                 labelled)]
        if kind == "momentary":
            if row.module == "header":
                # The header is one strip: its push buttons carry their name on their face.
                return [element("ibutton", [("title", row.name), ("param", row.name), ("predefined-style", "momentary"),
                                            ("text", row.label)] +
                                box(x + (w - BUTTON_W) // 2, y + (h - BUTTON_H) // 2, BUTTON_W, BUTTON_H))]
            return [template_use("Momentary", common + [("X", x + (w - BUTTON_W) // 2), ("Y", y + 2)] + labelled)]
        if kind == "menu":
            # The template's list box has no drop-down glyph: the element is written here with its style.
            out = [element("combobox", [("title", row.name), ("param", row.name), ("predefined-style", "list-box"),
                                        ("param-tooltip-name", param["display_name"])] +
                           box(x + 2, y + 2, w - 4, BUTTON_H) + [("display-drop-down", "1")] +
                           ([("fontsize", SIZE_BOX_FONT_SIZE)] if row.name == SIZE_PARAMETER else []))]
            return out + self.label(row, x, y + 2 + BUTTON_H + 2, w)
        if kind == "lamp":
            out = [template_use("Lamp", common + [("X", x + (w - LED_SIZE) // 2), ("Y", y + 2)])]
            return out + self.label(row, x, y + 2 + LED_SIZE + 2, w)
        # kind == "bar": no template draws a bar.
        out = [element("softbar", [("title", row.name), ("param", row.name), ("predefined-style", "knob"),
                                   ("param-tooltip-name", param["display_name"])] +
                       box(x + (w - BAR_W) // 2, y + 2, BAR_W, h - LABEL_H - 6))]
        return out + self.label(row, x, y + h - LABEL_H - 2, w)

    def step_sequencer(self, row):
        """The step sequencer of a steps row: one bar per step drawn from the centre, laid out by the
        sequencer across its cell; the engine has no length nor position parameter, so it binds none."""
        x, y, w, h = row.cell
        pitch = w // len(row.steps)
        bars = [element("softbar", [("title", name), ("param", name), ("predefined-style", "knob"),
                                    ("param-tooltip-name", self.panel.params[name]["display_name"]),
                                    ("bipolar", "1")] + box(i * pitch, 0, pitch - STEP_MARGIN, h), indent="      ")
                for i, name in enumerate(row.steps)]
        count = len(row.steps)
        return [element("step-sequencer", [("title", row.label), ("predefined-style", "step-sequencer")] +
                        box(x, y, w, h) + [("max-step", count), ("min-step", count), ("link", "0"), ("accent", "0"),
                                           ("auto-layout", "1"), ("reset-value", "0.5"),
                                           ("step-margin", STEP_MARGIN), ("horizontal-grid", count)], bars)]

    def actions(self):
        """The tool buttons' connections, and the drop target's load request to the preset toolbar when an
        included file holds it."""
        out = self.tool_actions()
        if any(f'title="{PRESET_TOOLBAR}"' in row.text for row in self.panel.includes):
            out.append(element("connect", [("src", DROP_TARGET), ("signal", "SlotToLoad"), ("dest", PRESET_TOOLBAR),
                                           ("slot", "NewPresetToLoad")]))
        out += self.layers()
        return ["  <actions>"] + out + ["  </actions>"] if out else []

    def layers(self):
        """The keyboard navigation: under the root layer, the header's layer (its included files' layers in
        its order), then the layers of the pages and popups drawn over the panel, the message popup's, each
        module's in the table's order and each keyboard's; a layer holds its cells' controls in the table's
        order (the panel's reading order) with their accessibility texts. An included file declares its own
        layer (its label + " Layer") where it has controls; it is nested here by title."""
        panel = self.panel
        modules = list(panel.modules.values())
        header = [m for m in modules if m.name == HEADER_FILE]
        nested = [self.module_layer(m) for m in header]
        nested += [self.included_layer(r) for r in panel.includes if not r.module and self.declares_layer(r)]
        nested.append(layer("MessagePopup" + LAYER_SUFFIX,
                            [self.layer_component(f"MessagePopup Buttons {n}", f"Message button {n}", "button",
                                                  "Return presses it.") for n in range(1, 4)], keep_focus=True))
        nested += [self.module_layer(m) for m in modules if m.name != HEADER_FILE]
        for keyboard in panel.keyboards:
            low, high = keyboard.notes
            nested.append(layer(keyboard.label + LAYER_SUFFIX,
                                [self.layer_component(keyboard.label, keyboard.label, f"keyboard, notes {low} to {high}",
                                                      "Click a key to play it.")]))
        lines = "\n".join(nested).split("\n")
        return [element("accessibilitylayer", [("title", ROOT_LAYER)], ["      " + line for line in lines])]

    def module_layer(self, module):
        """A module's layer: its cells' controls in the table's order (the header, one strip, from left to
        right). Where included files nest their layers among the controls, each run of controls becomes a
        layer of its own: Tab passes over the first nested layer of a layer that also holds controls."""
        cells = module.children
        if module.name == HEADER_FILE:
            cells = sorted(cells, key=lambda row: row.cell[0])
        runs = [[]]
        for row in cells:
            if row.row == "include":
                if self.declares_layer(row):
                    runs += [self.included_layer(row), []]
            elif row.row != "description":
                runs[-1] += self.cell_entries(module, row)
        if module.widget:
            run = next((r for r in runs if isinstance(r, list) and r), None)
            if run is not None:
                run[0] = run[0].replace(
                    "<smartcomponent", f"<smartcomponent shortcut={quoteattr(SHORTCUT_MODIFIER + module.widget)}", 1)
        runs = [r for r in runs if r]
        if all(isinstance(r, list) for r in runs):
            return layer(module.label + LAYER_SUFFIX, [entry for r in runs for entry in r])
        parts, number = [], 0
        for run in runs:
            if isinstance(run, list):
                number += 1
                run = layer(f"{module.label} Controls {number}{LAYER_SUFFIX}", run)
            parts.append(run)
        return layer(module.label + LAYER_SUFFIX, parts)

    @staticmethod
    def declares_layer(row):
        return f'<accessibilitylayer title="{row.label}{LAYER_SUFFIX}"' in row.text

    @staticmethod
    def included_layer(row):
        return layer(row.label + LAYER_SUFFIX, [])

    @staticmethod
    def layer_component(title, name, description, help_text):
        return element("smartcomponent", [("title", title), ("name", name), ("description", description),
                                          ("help", help_text)], indent="")

    def cell_entries(self, module, row):
        """The layer entries of one cell: its controls, each named by its module and label."""
        panel = self.panel
        where = module.label
        if row.row == "control":
            param = panel.params[row.name]
            if row.kind in NOT_TAB_STOPS:
                return []
            return [self.layer_component(row.name, f"{where} {row.label or param['display_name']}",
                                         f"{param['display_name']}, {CONTROL_WORDS[row.kind]}", CONTROL_HELP[row.kind])]
        if row.row == "curve":
            param = panel.params[row.name]
            return [self.layer_component(row.name, f"{where} {param['display_name']}", "curve editor",
                                         "Drag its points with the mouse.")]
        if row.row == "input":
            param = panel.params[row.name]
            return [self.layer_component(panel.input_title(row), f"{where} {row.label} input",
                                         f"{param['display_name']}, input jack",
                                         "Up and Down choose the output that feeds it, or drag a cable to it.")]
        if row.row == "output":
            source = panel.sources[int(row.name) + 2]
            return [self.layer_component(panel.output_title(row), f"{where} {row.label} output",
                                         f"{source}, output jack", "Drag a cable from it to an input.")]
        if row.row == "steps":
            first = int(row.widget.split("..")[0])
            return [self.layer_component(name, f"{where} step {first + i}", f"{panel.params[name]['display_name']}, step",
                                         ARROWS_HELP) for i, name in enumerate(row.steps)]
        if row.row == "tool":
            return [self.layer_component(row.title, f"{where} {row.label}", "button", "Return presses it.")]
        return []

    def tool_actions(self):
        """The connections of the tool buttons: a slot without argument is called at the press; the tool
        selector gets its tool number from a converter of the press (row 1) that ignores the release (row 0)."""
        out = []
        for row in (r for r in self.panel.rows if r.row == "tool"):
            target = row.sequencer.label
            if row.name != "SelectCurrentTool":
                out.append(element("connect", [("src", row.title), ("signal", "MouseDownVoid"), ("dest", target),
                                               ("slot", row.name)]))
                continue
            converter = row.title + " Tool"
            rows = [element("child", [("ignore", "1")], indent="      "),
                    element("child", [("int", row.widget)], indent="      ")]
            out += [element("discrete_signal_converter", [("title", converter), ("type", "int")], rows),
                    element("connect", [("src", row.title), ("signal", "MouseClick"), ("dest", converter),
                                        ("slot", "Convert")]),
                    element("connect", [("src", converter), ("signal", "IntChanged"), ("dest", target),
                                        ("slot", row.name)])]
        return out

    def curve(self, row):
        x, y, w, h = row.cell
        tracking = row.widget
        active = tracking.replace("TRACKING_POS", "TRACKING_ACTIVE")
        editor = template_use("CurveEditor", [("TITLE", row.name), ("PARAM", row.name), ("X", x), ("Y", y),
                                              ("W", w), ("H", h)])
        # The view on top shows the engine's position; the editor under it takes the mouse.
        views = [element("multiple_params", [("title", t), ("param", p)], indent="      ")
                 for t, p in (("Curve", row.name), ("Tracking", tracking), ("Active", active))]
        view = element("curve-small-view", [("title", row.name + " View"), ("predefined-style", "curve-view")] +
                       box(x, y, w, h) + [("intercept-mouse", "0"), ("bg-color", "0x00000000")], views)
        return [editor, view]

    def description(self, row):
        return element("autoscroll-label", [("title", row.name), ("predefined-style", "description-line")] + box(*row.cell))

    def label(self, row, x, y, w):
        if not row.label:
            return []
        return [template_use("Label", [("TITLE", row.name + " Label"), ("X", x), ("Y", y), ("W", w),
                                       ("TEXT", row.label)])]

    def jack(self, row):
        panel = self.panel
        x, y, w, h = row.cell
        at = [("X", x + (w - JACK_SIZE) // 2), ("Y", y + 2), ("LABEL", row.label), ("LW", w)]
        if row.row == "output":
            source = panel.sources[int(row.name) + 2]
            family = next((t for prefix, t in CABLE_FAMILIES if source.startswith(prefix)), "JackOutModulation")
            return [template_use(family, [("TITLE", panel.output_title(row)), ("TARGET", source)] + at)]
        # The template's input jack has no connection indexes: the element is written here with its style.
        name = panel.input_title(row)
        pairs = [("title", name), ("param", row.name), ("predefined-style", "jack-in")]
        pairs += box(at[0][1], at[1][1], JACK_SIZE, JACK_SIZE) + [("none-index", 1)]
        if "normalled" in panel.params[row.name]["options"].split():
            pairs.append(("bypass-index", 0))
        out = [element("cableinput", pairs)]
        if row.label:
            out.append(template_use("Label", [("TITLE", name + " Label"), ("X", x), ("Y", y + 2 + JACK_SIZE + 2),
                                              ("W", w), ("TEXT", row.label)]))
        return out

    def keyboard(self, row):
        """The soft keyboard of a keyboard row: its keys are cloned from the two key templates, white keys
        as wide as fit the cell edge to edge (their own borders draw the line between them, so no seam
        between two keys plays nothing), black keys narrower and shorter."""
        low, high = row.notes
        x, y, w, h = row.cell
        x, w = x + KEYBOARD_MARGIN, w - 2 * KEYBOARD_MARGIN
        whites = sum(1 for note in range(low, high + 1) if note % 12 not in BLACK_KEYS)
        white_w = (w - KEY_GAP * (whites - 1)) // whites if whites > 1 else w
        black_w, black_h = round(white_w * BLACK_KEY_WIDTH), round(h * BLACK_KEY_HEIGHT)
        templates = [template_use("WhiteKey", [("TITLE", row.label + " White Key Template"), ("W", white_w), ("H", h)]),
                     template_use("BlackKey", [("TITLE", row.label + " Black Key Template"), ("W", black_w),
                                               ("H", black_h)])]
        templates = ["  " + line for line in templates]
        first = f"{row.name}{low + 1}"
        return element("soft-keyboard", [("title", row.label), ("param", first), ("first-midi-note", low),
                                         ("nb-keys", high - low + 1)] + box(x, y, w, h), templates)

    def module_file(self, module):
        w, h = module.cell[2], module.cell[3]
        frame = [("TITLE", module.label + " Frame"), ("X", 0), ("Y", 0), ("W", w), ("H", h), ("TEXT", module.label)]
        if module.name == HEADER_FILE:
            # The header's cells fill its middle and right: the name goes into the space before the first.
            first = min((row.cell[0] for row in module.children), default=w)
            children = [template_use("HeaderFrame", frame + [("TW", max(first - 24, 0))])]
        else:
            children = [template_use("ModuleFrame", frame)]
        for row in module.children:
            if row.row == "description":
                children.append(self.description(row))
            elif row.row == "include":
                children.append(include_use(row))
            else:
                children += self.jack(row) if row.row in ("input", "output") else self.control(row)
        top = module.cell[1] - (0 if module.name == HEADER_FILE else PATCH_TOP)
        frame = box(module.cell[0], top, w, h)
        return document([f"  <components{attributes(frame)}>"] + children + ["  </components>"],
                        f"The {module.label} module of the panel.")

    def main_file(self):
        panel = self.panel
        reference = panel.resolutions[-1].cell
        resolutions = [element("resolution", [("name", r.name), ("path", r.name), ("w", r.cell[2]), ("h", r.cell[3])])
                       for r in panel.resolutions]
        cable_params = [element("multiple_params", [("param", c["name"])], indent="        ")
                        for c in panel.cables]
        modules = [element("xmlfile_component", [("title", m.label), ("filename", f"{SUB_FOLDER}/{m.name}")],
                           indent="      ")
                   for m in panel.modules.values() if m.name != HEADER_FILE]
        header = [element("xmlfile_component", [("title", m.label), ("filename", f"{SUB_FOLDER}/{m.name}")])
                  for m in panel.modules.values() if m.name == HEADER_FILE]
        # The patch bay ends where the keyboards below the modules begin.
        patch_bottom = min([k.cell[1] for k in panel.keyboards] + [reference[3]])
        patch = element("cablemanager", [("title", "Patch")] + box(0, 0, reference[2], patch_bottom - PATCH_TOP) +
                        [("nb-inputs", len(panel.cables)), ("nb-outputs", len(panel.sources)), ("none-index", 1)],
                        ["      <params>"] + cable_params + ["      </params>"] + hidden_outputs(panel) + modules)
        # A preset dragged from the browser and dropped anywhere on the instrument loads: the drop target
        # holds the patch bay, so that a drop on any module reaches it.
        patch = element("droppresetcomponent", [("title", DROP_TARGET), ("slot", 0)] +
                        box(0, PATCH_TOP, reference[2], patch_bottom - PATCH_TOP), ["  " + line for line in patch.split("\n")])
        lines = ["  <constants>",
                 element("xmlfile", [("filename", f"{SUB_FOLDER}/constants.xml")]),
                 element("string", [("name", "__SIZE__"), ("param", SIZE_PARAMETER)]),
                 "  </constants>",
                 "  <lookandfeel>",
                 element("xmlfile", [("filename", f"{SUB_FOLDER}/lookandfeel.xml")]),
                 "  </lookandfeel>",
                 "  <resolutions>"] + resolutions + ["  </resolutions>",
                 "  <predefined-styles>",
                 element("predef-xml-file", [("filename", f"{SUB_FOLDER}/styles.xml")]),
                 "  </predefined-styles>",
                 "  <sharedcomponents>",
                 element("messagemanager", [("predefined-style", "value-bubble")],
                         [element("multiple_params", [("param", "TOOLTIP_UPDATE")], indent="      "),
                          element("multiple_params", [("param", "TOOLTIP_TEXT")], indent="      ")]),
                 "  </sharedcomponents>",
                 "  <templates>",
                 element("template-xml-file", [("filename", f"{SUB_FOLDER}/templates.xml")]),
                 "  </templates>",
                 f"  <components{attributes(box(0, 0, reference[2], reference[3]) + [('bg-color', 'PANEL_BG'), ('bg-image', '__SIZE__/background.png')])}>"]
        # The popup comes first: a load error in any later component still finds it (it comes to the front
        # when it opens).
        # Panel-wide includes come last, so they draw above the patch bay and the keyboards.
        overlays = [include_use(r) for r in panel.includes if not r.module]
        lines += [message_popup(), about_panel()] + header + [patch] + [self.keyboard(k) for k in panel.keyboards] + overlays
        lines += ["  </components>"]
        lines += self.actions()
        return document(lines, "The instrument's panel.")


# Components each template of gui_xml/templates.xml builds (the jack outputs of every family as JackOut).
TEMPLATE_COMPONENTS = {"KnobS": 2, "KnobBipolarS": 2, "Selector": 3, "Switch": 2, "Momentary": 2, "Lamp": 1,
                       "JackOut": 2, "ModuleFrame": 2, "HeaderFrame": 2, "Label": 1, "CurveEditor": 1, "WhiteKey": 1, "BlackKey": 1}
# Elements of the panel that are read by their owner instead of becoming components.
NOT_COMPONENTS = {"multiple_params", "params", "xmlfile_component", "components", "rootnode", "constants", "string",
                  "xmlfile", "lookandfeel", "resolutions", "resolution", "predefined-styles", "predef-xml-file",
                  "sharedcomponents", "messagemanager", "templates", "template-xml-file",
                  # The actions and their connections are not components either.
                  "actions", "connect", "discrete_signal_converter", "child", "tabbed_group", "controller", "default",
                  "tuto_action", "accessibilitylayer"}
# Widgets whose children are text styles they read, not components.
STYLE_OWNERS = re.compile(r"(<(tuto-list|tuto_text_display)\b[^>]*>).*?(</\2>)", re.S)


def component_count(texts):
    """The components the builder makes of the generated files, as it counts them: every widget, each
    module's own component, the root ("View Component") and the message manager."""
    count = 2
    for text in texts:
        text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
        text = without_layers(text)
        text = STYLE_OWNERS.sub(r"\1\3", text)
        for tag in re.findall(r"<([a-zA-Z][\w:-]*)", text):
            if tag.startswith("template:"):
                name = tag[len("template:"):]
                name = "JackOut" if name.startswith("JackOut") else name
                if name not in TEMPLATE_COMPONENTS:
                    raise LayoutError(f"the component count does not know the template {name}")
                count += TEMPLATE_COMPONENTS[name]
            elif tag not in NOT_COMPONENTS:
                count += 1
        # A sub-file's components node with attributes is a component of its own.
        count += len(re.findall(r"<components\s+[\w:-]+=", text)) if "<cablemanager" not in text else 0
    return count


LAYER_TAG = re.compile(r"<(/?)accessibilitylayer\b[^>]*?(/?)>")


def without_layers(text):
    """The text without its accessibility layers (their "smartcomponent" entries name components, they
    make none)."""
    out, depth, start = [], 0, 0
    for match in LAYER_TAG.finditer(text):
        closing, empty = match.group(1) == "/", match.group(2) == "/"
        if depth == 0 and not closing:
            out.append(text[start:match.start()])
        if closing:
            depth -= 1
        elif not empty:
            depth += 1
        if depth == 0:
            start = match.end()
    out.append(text[start:] if depth == 0 else "")
    return "".join(out)


def top_components(text):
    """The attributes of the first components node under the rootnode of a GUI file, or None. The
    builder's files use prefixed tags ("template:Label") without namespaces, so no namespace parsing."""
    parser = xml.parsers.expat.ParserCreate()
    path, found = [], []

    def start(tag, attributes):
        if len(path) == 1 and path[0] == "rootnode" and tag == "components" and not found:
            found.append(attributes)
        path.append(tag)

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda tag: path.pop()
    parser.Parse(text, True)
    return found[0] if found else None


def include_use(row):
    return element("xmlfile_component", [("title", row.label), ("filename", f"{SUB_FOLDER}/{row.name}")])


def hidden_outputs(panel):
    """The outputs of the two items that are no source ("Cut", "Normalled"): the manager needs them, the
    panel never shows them."""
    return [element("cableoutput", [("title", f"Patch Out {n}"), ("out-target", panel.sources[n - 1]),
                                    ("predefined-style", "jack-out")] + box(0, 0, JACK_SIZE, JACK_SIZE) +
                    [("hide", "1")], indent="      ") for n in (1, 2)]


def layer(title, entries, keep_focus=False):
    """An accessibility layer of entries (components and nested layers, each a text of lines)."""
    pairs = [("title", title)] + ([("keep-focus", "1")] if keep_focus else [])
    return element("accessibilitylayer", pairs, ["  " + line for entry in entries for line in entry.split("\n")],
                   indent="")


def template_use(name, pairs):
    return element("template:" + name, pairs)


def message_popup():
    """The popup the panel shows its load errors and other messages in, hidden until needed."""
    text = [("font", "Inter-Regular.ttf"), ("text-color", "TEXT_TITLE")]
    children = [element("label", [("title", "MessagePopup Title")] + box(20, 14, 400, 24) + text +
                        [("fontsize", "TEXT_TITLE_SIZE"), ("text-justify", "l")], indent="      "),
                element("label", [("title", "MessagePopup Title Icon")] + box(436, 14, 24, 24) +
                        [("font", "Ondrel.ttf"), ("fontsize", "18"), ("text-color", "TEXT_VALUE")], indent="      "),
                element("label", [("title", "MessagePopup Message")] + box(20, 48, 440, 116) + text +
                        [("fontsize", "TEXT_LABEL_SIZE"), ("text-justify", "l"), ("text-multiline", "1")],
                        indent="      ")]
    for n in range(1, 4):
        children.append(element("ibutton", [("title", f"MessagePopup Buttons {n}")] +
                                box(480 - 150 * (4 - n), 176, 130, 28) + text +
                                [("fontsize", "TEXT_LABEL_SIZE"), ("bg-color", "KNOB_BODY"),
                                 ("hover-bg-color", "BUTTON_HOVER"), ("hover-text-color", "KNOB_TRACK"),
                                 ("rounded-corners-size", "4")], indent="      "))
    return element("message-popup", [("title", "MessagePopup")] + box(660, 440, 480, 220) +
                   [("hide", "1"), ("bg-color", "MODULE_BG"), ("border", "1"), ("border-color", "MODULE_BORDER"),
                    ("rounded-corners-size", "6")], children)


def about_panel():
    """The about box of the settings menu: the product's name and version, and the build's date; a click or
    Escape closes it."""
    text = [("font", "Inter-Regular.ttf"), ("text-justify", "c")]
    children = [element("label", [("title", "AboutPanel_Name")] + box(20, 24, 360, 32) + text +
                        [("fontsize", "TEXT_TITLE_SIZE"), ("text-color", "TEXT_TITLE")], indent="      "),
                element("label", [("title", "AboutPanel_Version")] + box(20, 64, 360, 24) + text +
                        [("fontsize", "TEXT_LABEL_SIZE"), ("text-color", "TEXT_VALUE")], indent="      "),
                element("label", [("title", "AboutPanel_BuildTime")] + box(20, 96, 360, 24) + text +
                        [("fontsize", "TEXT_LABEL_SIZE"), ("text-color", "TEXT_LABEL")], indent="      ")]
    return element("aboutpanel", [("title", "AboutPanel")] + box(700, 500, 400, 144) +
                   [("hide", "1"), ("capture-all-keys", "1"), ("bg-color", "MODULE_BG"), ("border", "1"), ("border-color", "MODULE_BORDER"),
                    ("rounded-corners-size", "6")], children)


def document(lines, what):
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                      f"<!-- {what} Generated from plugin/resources/gui/orvex_panel_layout.tsv by"
                      " tools/panelgui/make_panel_gui.py. Edit the table, not this file. -->",
                      '<rootnode syntax_version="2">'] + lines + ["</rootnode>", ""])


def write(panel, folder):
    writer = Writer(panel)
    os.makedirs(os.path.join(folder, SUB_FOLDER), exist_ok=True)
    files = {os.path.join(SUB_FOLDER, m.name): writer.module_file(m) for m in panel.modules.values()}
    main = writer.main_file()
    count = component_count([main] + list(files.values()) + [r.text for r in panel.includes])
    # The editor's check reads the count here.
    files[GUI_FILE] = main.replace("<rootnode", f"<!-- The builder makes {count} components. -->\n<rootnode", 1)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as output:
            output.write(text)


PLACED_TAG = re.compile(r"<(zone|tooltip)\b([^>]*?)/>", re.S)
ATTRIBUTE = re.compile(r'([\w:-]+)\s*=\s*"([^"]*)"')


def cell_frame(panel, where, attributes):
    """The panel frame (reference size) of a tutorial zone's module="id" and optional cell="name or title":
    the module's frame, or the cell of the module's row of that name (its layout name column, else its
    title); or of include="title", a panel-wide include row."""
    if "include" in attributes:
        if "module" in attributes or "cell" in attributes:
            raise LayoutError(f"{where}: an include is named alone")
        rows = [r for r in panel.includes if not r.module and r.label == attributes["include"]]
        if not rows:
            raise LayoutError(f"{where}: no panel-wide include {attributes['include']!r} in the layout table")
        return rows[0].cell
    module_id = attributes.get("module")
    if module_id not in panel.modules:
        raise LayoutError(f"{where}: no module {module_id!r} in the layout table")
    module = panel.modules[module_id]
    wanted = attributes.get("cell")
    if wanted is None:
        return module.cell
    rows = [r for r in module.children if r.name == wanted] or [r for r in module.children if r.label == wanted]
    if not rows:
        raise LayoutError(f"{where}: module {module_id} has no cell {wanted!r}")
    x, y, w, h = rows[0].cell
    return (module.cell[0] + x, module.cell[1] + y, w, h)


def place_tutorial(panel, name, text):
    """A tutorial source with its zones and tooltips placed: a zone or tooltip naming a module (and a cell)
    or an include instead of coordinates gets the frame's x, y, w (and h for a zone; a tooltip sits below the frame), so
    that the tutorials follow the layout table. Coordinates written by hand are kept."""
    def replace(match):
        where = f"tutorial {name}, line {text.count(chr(10), 0, match.start()) + 1}"
        pairs = ATTRIBUTE.findall(match.group(2))
        attributes = dict(pairs)
        if "module" not in attributes and "include" not in attributes:
            if "cell" in attributes:
                raise LayoutError(f"{where}: a cell is named within a module")
            return match.group(0)
        # A tooltip may give its own width: its text is often wider than the cell it points at.
        own = ("x", "y", "w", "h") if match.group(1) == "zone" else ("x", "y", "h")
        if any(key in attributes for key in own):
            raise LayoutError(f"{where}: a placed {match.group(1)} takes its coordinates from the layout table")
        x, y, w, h = cell_frame(panel, where, attributes)
        if match.group(1) == "zone":
            frame = [("x", x), ("y", y), ("w", w), ("h", h)]
        else:
            frame = [("x", x), ("y", y + h + TOOLTIP_GAP), ("w", attributes.get("w", w))]
        kept = [(k, html.unescape(v)) for k, v in pairs if k not in ("module", "cell", "include", "w")]
        return f"<{match.group(1)}{attributes_of(kept + frame)}/>"

    placed = PLACED_TAG.sub(replace, text)
    try:
        parser = xml.parsers.expat.ParserCreate()
        parser.Parse(placed, True)
    except xml.parsers.expat.ExpatError as error:
        raise LayoutError(f"tutorial {name} is not well-formed XML ({error})")
    return placed


def attributes_of(pairs):
    return "".join(f" {key}={quoteattr(str(value))}" for key, value in pairs)


def tutorial_sources(folder):
    """The tutorial sources (name -> text) of the tutorials folder beside the layout table; none without it."""
    source = os.path.join(folder, TUTORIAL_FOLDER)
    if not os.path.isdir(source):
        return {}
    names = sorted(n for n in os.listdir(source) if n.endswith(".xml"))
    if len(names) > TUTORIAL_MAX_FILES:
        raise LayoutError(f"{source}: more than {TUTORIAL_MAX_FILES} tutorials")
    texts = {}
    for name in names:
        with open(os.path.join(source, name), "rb") as file:
            data = file.read(INCLUDE_MAX_BYTES + 1)
        if len(data) > INCLUDE_MAX_BYTES:
            raise LayoutError(f"tutorial {name} is larger than {INCLUDE_MAX_BYTES} bytes")
        try:
            texts[name] = data.decode("utf-8")
        except UnicodeDecodeError:
            raise LayoutError(f"tutorial {name} is not UTF-8 text")
    return texts


def write_tutorials(panel, folder):
    """The placed tutorials into the folder the plug-in reads; a tutorial no longer in the sources goes."""
    target = os.path.join(folder, SUB_FOLDER, TUTORIAL_FOLDER)
    os.makedirs(target, exist_ok=True)
    for name in os.listdir(target):
        if name.endswith(".xml") and name not in panel.tutorials:
            os.remove(os.path.join(target, name))
    for name, text in panel.tutorials.items():
        with open(os.path.join(target, name), "w", encoding="utf-8") as output:
            output.write(text)


def load(parameter_table, layout_table, include_folder=None):
    """include_folder holds the checked-in sub-files of include rows (default: the layout table's folder)."""
    parameter_rows = contents.read_table(parameter_table)
    folder = os.path.dirname(os.path.abspath(layout_table)) if include_folder is None else include_folder
    panel = Panel(parameter_rows, read_layout(layout_table), folder)
    panel.tutorials = {name: place_tutorial(panel, name, text) for name, text in tutorial_sources(folder).items()}
    return panel


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        panel = load(argv[1], argv[2])
    except (LayoutError, contents.TableError, ValueError, KeyError) as error:
        print(f"{argv[2]}: {error}", file=sys.stderr)
        return 1
    for folder in argv[3:]:
        write(panel, folder)
        write_tutorials(panel, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
