#!/usr/bin/env python3
"""Writes the instrument's factory MIDI configuration file from its table.

Usage: make_factory_midi_file.py PARAMETER_TABLE MIDI_TABLE OUTPUT [OUTPUT ...]

The MIDI table (plugin/resources/params/orvex_factory_midi.tsv) names parameters;
their host ids are their places among the host-visible rows of the parameter
table. Any fault stops the build with a message naming the row.
"""
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_contents_file  # noqa: E402

COLUMNS = ["config", "controller", "midi_channel", "param"]
LAYOUTS = ("Generic", "Petrel 3", "Clavero")


class MidiTableError(Exception):
    pass


def host_ids(parameter_table):
    """Host id of every host-visible parameter row, by name, in the table's order."""
    rows = make_contents_file.read_table(parameter_table)
    make_contents_file.check(rows)
    return make_contents_file.host_ids(rows)


def read_assignments(midi_table, ids):
    configs = {}
    for number, cells in make_contents_file.read_cells(midi_table, COLUMNS, MidiTableError):
        row = dict(zip(COLUMNS, cells))
        where = f"{midi_table}:{number}"
        if row["config"] not in LAYOUTS:
            raise MidiTableError(f"{where}: {row['config']} is not a factory layout {LAYOUTS}")
        controller, channel = int(row["controller"]), int(row["midi_channel"])
        if not 0 <= controller <= 129 or not 1 <= channel <= 16:
            raise MidiTableError(f"{where}: controller 0..129 and MIDI channel 1..16 expected")
        if row["param"] not in ids:
            raise MidiTableError(f"{where}: {row['param']} is no host-visible parameter")
        assignments = configs.setdefault(row["config"], [])
        if any(c == controller and ch == channel - 1 for c, ch, _ in assignments):
            raise MidiTableError(f"{where}: controller {controller} on channel {channel} twice")
        assignments.append((controller, channel - 1, ids[row["param"]]))
    return configs


def factory_file(configs):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Generated from plugin/resources/params/orvex_factory_midi.tsv by"
           " tools/contentsfile/make_factory_midi_file.py. Edit the table, not this file. -->",
           "<rootnode>"]
    for name, assignments in configs.items():
        out.append(f'  <midiconfig name={quoteattr(name)} factory="1">')
        out += [f'    <assignment controller="{c}" paramid="{p}" channel="{ch}"/>' for c, ch, p in assignments]
        out.append("  </midiconfig>")
    out.append("</rootnode>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        configs = read_assignments(argv[2], host_ids(argv[1]))
    except (make_contents_file.TableError, MidiTableError, ValueError, KeyError) as error:
        print(f"{error}", file=sys.stderr)
        return 1
    text = factory_file(configs)
    for path in argv[3:]:
        with open(path, "w", encoding="utf-8") as output:
            output.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
