#!/usr/bin/env python3
"""Writes the instrument's contents file from its parameter table.

Usage: make_contents_file.py TABLE OUTPUT [OUTPUT ...]

The table (plugin/resources/params/orvex_parameters.tsv) is checked first; any
fault stops the build with a message naming the row.
"""
import sys
from xml.sax.saxutils import quoteattr

ENGINE_PARAMETER_COUNT = 298
ENGINE_SOURCE_COUNT = 63
CABLE_ITEM_COUNT = ENGINE_SOURCE_COUNT + 2  # Cut, Normalled, then the sources
# Item counts the engine's switches and selectors decode: 2, 3 and 5 positions, and the voice counts.
ITEM_COUNTS = {"switch": {2}, "selector": {3, 5, 10}, "control": {0, 2}}
MANDATORY = {"VST3_CtrlAllNotesOff": "ALL_NOTES_OFF", "VST3_CtrlAllSoundsOff": "Panic", "PresetLoading": "PresetLoading"}
# A note run ("notes" row): one parameter per MIDI note.
NOTE_COUNT = 128
DATA_SIZES = {"COURBE1_TRACKING": 1020, "COURBE2_TRACKING": 1020, "COURBE3_TRACKING": 1020,
              "COURBE4_TRACKING": 1020, "TOOLTIP_TEXT": 256}
# Host-visible parameters the plug-in adds after the vst rows: 16 program changes, the reserved and
# MPE parameters and 16 x 130 MIDI controller helpers. The vst-added rows take the host ids after them.
RESERVED_HOST_PARAMETERS = 2174
HOST_SECTIONS = ("vst", "vst-added")
COLUMNS = ["row", "index", "engine_name", "name", "display_name", "section", "kind", "values", "unit",
           "default", "curve", "automatable", "saved", "options", "note"]


class TableError(Exception):
    pass


def read_cells(path, columns, error=None):
    """(line number, cells) of each row of a tab-separated table whose first row names the columns;
    blank lines and lines starting with # are skipped."""
    error = error or TableError
    with open(path, encoding="utf-8") as table:
        lines = [(number, line.rstrip("\n")) for number, line in enumerate(table, 1)]
    lines = [(number, line) for number, line in lines if line and not line.startswith("#")]
    if not lines or lines[0][1].split("\t") != columns:
        raise error(f"{path}: the first row must name the columns {columns}")
    rows = []
    for number, line in lines[1:]:
        cells = line.split("\t")
        if len(cells) != len(columns):
            raise error(f"{path}:{number}: {len(cells)} cells instead of {len(columns)}")
        rows.append((number, cells))
    return rows


def read_table(path):
    rows = []
    for number, cells in read_cells(path, COLUMNS):
        row = dict(zip(COLUMNS, cells))
        row["line"] = number
        rows.append(row)
    return rows


def fail(row, message):
    raise TableError(f"line {row['line']} ({row['name'] or row['engine_name']}): {message}")


def item_texts(row, lists):
    values = row["values"]
    if values.startswith("@"):
        if values[1:] not in lists:
            fail(row, f"unknown list {values}")
        return lists[values[1:]]
    return values.split("|") if values else []


def check(rows):
    lists = {r["name"]: r["values"].split("|") for r in rows if r["row"] == "list"}
    curves = {r["name"]: [float(v) for v in r["values"].split(",")] for r in rows if r["row"] == "curve"}
    params = [r for r in rows if r["row"] == "param"]
    if len(lists["PatchSources"]) != CABLE_ITEM_COUNT:
        raise TableError(f"PatchSources has {len(lists['PatchSources'])} items, the engine encodes {CABLE_ITEM_COUNT}")

    indices = sorted(int(r["index"]) for r in params)
    if indices != list(range(ENGINE_PARAMETER_COUNT)):
        missing = sorted(set(range(ENGINE_PARAMETER_COUNT)) - set(indices))
        raise TableError(f"every engine parameter needs exactly one row; missing {missing}, rows {len(indices)}")
    for key in ("engine_name", "name"):
        seen = set()
        for r in params:
            if r[key] in seen:
                fail(r, f"{key} used twice")
            seen.add(r[key])

    non_automatable_seen = False
    for r in params:
        section, kind = r["section"], r["kind"]
        if section not in HOST_SECTIONS + ("internal", "unbound"):
            fail(r, f"unknown section {section}")
        if section == "unbound":
            if not r["note"]:
                fail(r, "an unbound parameter needs its reason in the note")
            continue
        if r["automatable"] not in ("yes", "no", "") or r["saved"] not in ("yes", "no"):
            fail(r, "automatable and saved take yes or no")
        if section == "vst":
            if r["automatable"] == "yes" and non_automatable_seen:
                fail(r, "automatable host parameters come before all others")
            non_automatable_seen |= r["automatable"] != "yes"
        if kind == "data":
            if section != "internal":
                fail(r, "data parameters are internal")
            if DATA_SIZES.get(r["engine_name"]) != int(r["values"]):
                fail(r, f"the engine takes {DATA_SIZES.get(r['engine_name'])} bytes")
            continue
        if kind in ("knob", "meter"):
            if r["curve"] and r["curve"] != "linear" and r["curve"] not in curves:
                fail(r, f"unknown curve {r['curve']}")
            precision_of(r)
            if not 0.0 <= float(r["default"]) <= 1.0:
                fail(r, "a knob's default is a position from 0 to 1")
            continue
        texts = item_texts(r, lists)
        if kind == "cable":
            if len(texts) != CABLE_ITEM_COUNT:
                fail(r, f"a cable lists {CABLE_ITEM_COUNT} choices")
        elif kind not in ITEM_COUNTS or len(texts) not in ITEM_COUNTS[kind]:
            fail(r, f"{len(texts)} items do not fit a {kind}")
        if texts and not 0 <= int(r["default"]) < len(texts):
            fail(r, f"default item {r['default']} outside the {len(texts)} items")
        if not texts and not 0.0 <= float(r["default"]) <= 1.0:
            fail(r, "a default value is a position from 0 to 1")

    by_name = {r["name"]: r for r in params}
    for r in params:
        for option in r["options"].split():
            if option.startswith("former=") and option[len("former="):] in by_name:
                fail(r, f"its former key {option[len('former='):]} is another parameter's key")
    for name, engine_name in MANDATORY.items():
        if name not in by_name or by_name[name]["engine_name"] != engine_name:
            raise TableError(f"{name} must be bound to {engine_name}")
    if by_name["PresetLoading"]["section"] != "internal":
        raise TableError("PresetLoading is internal")
    check_plugin_rows(rows, lists, by_name)
    check_note_runs(rows, by_name)
    return lists, curves, params


def note_run_names(row):
    """The names of a note run: its name followed by 1 to 128, one per MIDI note (note n is number n + 1)."""
    return [f"{row['name']}{number}" for number in range(1, NOTE_COUNT + 1)]


def check_note_runs(rows, engine_names):
    taken = set(engine_names) | {r["name"] for r in rows if r["row"] == "plugin"}
    for r in rows:
        if r["row"] != "notes":
            continue
        if r["index"] or r["engine_name"]:
            fail(r, "a note run has no engine index or name")
        if r["section"] != "internal" or r["kind"] != "knob" or r["saved"] != "no" or r["automatable"] != "no":
            fail(r, "a note run is internal, a knob, not automatable and not saved")
        if r["values"] != str(NOTE_COUNT):
            fail(r, f"a note run holds one parameter per MIDI note: values {NOTE_COUNT}")
        # A default above 0 would show every key pressed and could start notes whenever values are sent.
        if r["default"] != "0":
            fail(r, "a note run's default is 0 (no key held)")
        clashes = sorted(taken.intersection(note_run_names(r)))
        if clashes:
            fail(r, f"names used twice: {', '.join(clashes)}")
        taken.update(note_run_names(r))


def check_plugin_rows(rows, lists, engine_names):
    for r in rows:
        if r["row"] != "plugin":
            continue
        if r["index"] or r["engine_name"]:
            fail(r, "a plug-in parameter has no engine index or name")
        if r["name"] in engine_names:
            fail(r, "name used twice")
        if r["section"] != "internal" or r["saved"] not in ("pref", "no"):
            fail(r, "a plug-in parameter is internal, saved in the preference file (pref) or not at all (no)")
        texts = item_texts(r, lists)
        if r["kind"] not in ITEM_COUNTS or len(texts) < 2 or not 0 <= int(r["default"]) < len(texts):
            fail(r, "a plug-in parameter is a switch or selector with its default item")


def precision_of(row):
    """The decimals of the "precision=N" option, or None; only a knob with a curve or a range has it."""
    given = [option for option in row["options"].split() if option.startswith("precision=")]
    if not given:
        return None
    text = given[0][len("precision="):]
    if len(given) > 1 or not text.isdigit() or int(text) > 6:
        fail(row, "one precision=N option, N from 0 to 6")
    mapped = row["curve"] not in ("", "linear") or row["values"] not in ("", "0..1")
    if row["kind"] != "knob" or not mapped:
        fail(row, "precision needs a knob with a curve or a range")
    return int(text)


def attributes(pairs):
    return "".join(f" {key}={quoteattr(str(value))}" for key, value in pairs)


def mapping_attributes(row, curves):
    curve = row["curve"]
    if curve in ("", "linear"):
        if row["values"] and row["values"] != "0..1":
            low, high = row["values"].split("..")
            return [("mapping", "linear"), ("mapping-min", low), ("mapping-max", high)]
        return []
    points = curves[curve]
    # The loader's table curves rise; a falling curve is written rising and flipped.
    if points[0] > points[-1]:
        return [("mapping-table", curve), ("mapping-flipped", "1")]
    return [("mapping-table", curve)]


def param_element(row, lists, curves):
    pairs = [("name", row["name"]), ("display_name", row["display_name"])]
    if row["row"] == "plugin":
        pairs.append(("transmittedtoprocessor", "0"))
        if row["saved"] == "pref":
            pairs.append(("savedinpreffile", "1"))
    elif row["name"] != row["engine_name"]:
        pairs.append(("processor_paramname", row["engine_name"]))
    if row["unit"]:
        pairs.append(("unit", row["unit"]))
    if row["section"] in HOST_SECTIONS and row["automatable"] == "no":
        pairs.append(("automatable", "0"))
    if row["saved"] in ("no", "pref"):
        pairs.append(("notsetmodified", "1"))
    options = row["options"].split()
    if "listener" in options:
        pairs.append(("enginelistener", "1"))
    former = [option[len("former="):] for option in options if option.startswith("former=")]
    if former:
        # The key presets, states and MIDI configurations saved before the rename still name it by.
        pairs.append(("former_name", former[0]))
    if "ignoreonload" in options:
        pairs.append(("ignoreonload", "1"))
    if "momentary" in options:
        # Never saved, so every load and state restore releases it (its default):
        # a host reading it back then sees what the engine has.
        pairs.append(("resetonload", "1"))

    kind = row["kind"]
    if kind == "data":
        pairs.append(("datasize", row["values"]))
        return f"    <param{attributes(pairs)}/>"
    if kind in ("knob", "selector"):
        # A double click on its control brings it back to its default.
        pairs.append(("resetable", "1"))
    texts = [] if kind in ("knob", "meter") else item_texts(row, lists)
    if not texts:
        pairs += mapping_attributes(row, curves)
        if (precision := precision_of(row)) is not None:
            pairs.append(("mapping-precision", precision))
        pairs.append(("defaultvalnorm", row["default"]))
        return f"    <param{attributes(pairs)}/>"
    pairs.append(("default_item", row["default"]))
    if row["values"].startswith("@"):
        # One shared record; its values are automatic, so an item's index is what the engine decodes.
        children = [f'      <item_list name={quoteattr(row["values"][1:])}/>']
    else:
        children = [f"      <item text={quoteattr(text)}/>" for text in texts]
    return "\n".join([f"    <param{attributes(pairs)}>"] + children + ["    </param>"])


def host_ids(rows):
    """Host id of every host-visible parameter row (the engine's vst and vst-added rows), by name."""
    visible = [r for r in rows if r["row"] == "param" and r["section"] == "vst"]
    ids = {r["name"]: index for index, r in enumerate(visible)}
    added = [r for r in rows if r["row"] == "param" and r["section"] == "vst-added"]
    first = first_added_host_id(rows)
    ids.update({r["name"]: first + index for index, r in enumerate(added)})
    return ids


def first_added_host_id(rows):
    runs = {"param": 1, "plugin": 1, "notes": NOTE_COUNT}
    return sum(runs.get(r["row"], 0) for r in rows if r["section"] == "vst") + RESERVED_HOST_PARAMETERS


def note_run_elements(row):
    """The run's parameters, consecutive so that the controller finds note n at the first one's id + n:
    written by the GUI and turned into notes by the plug-in (never sent as values to the engine), kept out of
    the host state, presets and undo, and never marking the preset modified. Internal parameters are neither
    MIDI-assignable nor mappable unless they say so (the loader refuses "midiassignable" on them)."""
    pairs = [("transmittedtoprocessor", "0"), ("savedinstate", "0"), ("savedinpreset", "0"),
             ("notsetmodified", "1"), ("historyignorefromUI", "1"), ("defaultvalnorm", row["default"])]
    return [f"    <param{attributes([('name', name), ('display_name', row['display_name'] + ' ' + name[len(row['name']):])] + pairs)}/>"
            for name in note_run_names(row)]


def contents_file(lists, curves, params, rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Generated from plugin/resources/params/orvex_parameters.tsv by tools/contentsfile/make_contents_file.py."
           " Edit the table, not this file. -->",
           '<rootnode version="3.0.0">',
           # The engine library sits beside the plug-in module.
           '  <processor instance="Orvex" libname="OrvexProcessor" libpath="."/>']
    for r in rows:
        if r["row"] == "list":
            out.append(f"  <item_list name={quoteattr(r['name'])}>")
            out += [f"    <item text={quoteattr(text)}/>" for text in lists[r["name"]]]
            out.append("  </item_list>")
    for r in rows:
        if r["row"] == "curve":
            points = sorted(curves[r["name"]])
            out.append(f"  <mapping-table name={quoteattr(r['name'])} values={quoteattr(', '.join(f'{p:.9g}' for p in points))}/>")
    for section in ("vst", "internal"):
        out.append(f"  <{section}>")
        out += [param_element(r, lists, curves) for r in params if r["section"] == section]
        out += [param_element(r, lists, curves) for r in rows if r["row"] == "plugin" and r["section"] == section]
        for r in rows:
            if r["row"] == "notes" and r["section"] == section:
                out += note_run_elements(r)
        out.append(f"  </{section}>")
        added = [r for r in params if r["section"] == "vst-added"]
        if section == "vst" and added:
            # The loader refuses the file if its own layout would give them other ids.
            out.append(f'  <vst_added first_host_id="{first_added_host_id(rows)}">')
            out += [param_element(r, lists, curves) for r in added]
            out.append("  </vst_added>")
    out.append("</rootnode>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        rows = read_table(argv[1])
        lists, curves, params = check(rows)
    except (TableError, ValueError, KeyError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    text = contents_file(lists, curves, params, rows)
    for path in argv[2:]:
        with open(path, "w", encoding="utf-8") as output:
            output.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
