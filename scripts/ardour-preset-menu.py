#!/usr/bin/env python3
"""The preset files and session files of scripts/ardour-preset-menu-try.sh.

  vstpreset STATE FILE        FILE: a ".vstpreset" holding the plug-in state STATE (a factory preset a
                              user keeps as a file of their own)
  index LABEL PRESETS         the place of LABEL in Ardour's preset menu: the program list's entries
                              ("ProgramChange 1" ... "ProgramChange 128") and the ".vstpreset" files in
                              the folder PRESETS, in the byte order of their labels
  check LABEL CHOSEN REFERENCE FRESH [FILE]
                              the session CHOSEN (saved in Ardour's window right after LABEL was chosen
                              from the menu) names LABEL as its last preset, and Ardour's copy of every
                              parameter and the plug-in's own values are those of REFERENCE (the same
                              preset loaded headless), and the plug-in holds FILE's values; with FILE,
                              the load changed values away from FRESH (the session before)

Ardour keeps its copy of the parameters as "Port" elements (the host id and the plain value) in the
instrument's "vst3" element, beside "last-preset-uri" and "last-preset-label".
"""
import importlib.util
import os
import re
import sys

_spec = importlib.util.spec_from_file_location(
    'ardour_learned_session', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ardour-learned-session.py'))
_session = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_session)

CLASS_ID = b'5176726C415649534F52563350726F63'
PROGRAMS = ['ProgramChange %d' % number for number in range(1, 129)]
SHOWN = 8  # differences named in a failure


def parameters(state):
    """The state's "NAME value" pairs: an identifier of capitals, digits and underscores after its length."""
    words = state.decode('latin-1').split()
    values = {}
    for at in range(1, len(words) - 1):
        name = words[at]
        if len(name) < 3 or '_' not in name or words[at - 1] != str(len(name)):
            continue
        if not re.fullmatch(r'[A-Z0-9_]+', name):
            continue
        try:
            values[name] = float(words[at + 1])
        except ValueError:
            pass
    return values


def ardours_copy(path):
    """Ardour's copy of the instrument's parameters (host id: plain value) and its last preset's label."""
    text = open(path).read()
    processor = text.index('name="Orvex V3"')
    element = re.compile(r'<vst3 [^>]*last-preset-label="([^"]*)"[^>]*>(.*?)</vst3>', re.S).search(text, processor)
    assert element, 'the session holds no vst3 element of the instrument: %s' % path
    ports = {int(port): float(value) for port, value in re.findall(r'<Port id="(\d+)" value="([^"]*)"/>',
                                                                    element.group(2))}
    return element.group(1), ports


def same(a, b, relative):
    return abs(a - b) <= relative * max(1.0, abs(a), abs(b))


def differences(wanted, held, relative):
    return ['%s: wanted %g, held %s' % (key, value, 'nothing' if key not in held else '%g' % held[key])
            for key, value in sorted(wanted.items()) if key not in held or not same(value, held[key], relative)]


def check(label, chosen, reference, fresh, preset_file=None):
    failures = []
    last, copy = ardours_copy(chosen)
    if last != label:
        failures.append('the session names "%s" as its last preset, not "%s"' % (last, label))
    reference_last, reference_copy = ardours_copy(reference)
    assert reference_last == label, 'the headless load of %s left "%s"' % (label, reference_last)
    assert len(reference_copy) > 100, 'the reference holds %d parameters' % len(reference_copy)
    shown = differences(reference_copy, copy, 1e-4)
    if shown:
        failures.append('Ardour shows %d of %d parameters otherwise than after the same load headless: %s'
                        % (len(shown), len(reference_copy), '; '.join(shown[:SHOWN])))
    held = parameters(_session.session_state(chosen))
    shown = differences(parameters(_session.session_state(reference)), held, 1e-5)
    if shown:
        failures.append('the plug-in holds %d values otherwise than after the same load headless: %s'
                        % (len(shown), '; '.join(shown[:SHOWN])))
    if preset_file:
        image = open(preset_file, 'rb').read()
        wanted = parameters(_session.component_state(image))
        assert len(wanted) > 100, 'the preset file holds %d values' % len(wanted)
        shown = differences(wanted, held, 1e-5)
        if shown:
            failures.append('the plug-in holds %d of the preset\'s %d values otherwise: %s'
                            % (len(shown), len(wanted), '; '.join(shown[:SHOWN])))
        _, before = ardours_copy(fresh)
        moved = [port for port, value in reference_copy.items() if not same(value, before.get(port, value), 1e-4)]
        if not moved:
            failures.append('the preset changes none of the values the session started with: nothing was shown')
        else:
            print('the load moved %d of Ardour\'s %d values' % (len(moved), len(copy)))
    for failure in failures:
        print('FAIL: ' + failure)
    if not failures:
        print('Ardour shows the %d values of "%s" and the plug-in holds them' % (len(copy), label))
    return 1 if failures else 0


def main(argv):
    if len(argv) == 4 and argv[1] == 'vstpreset':
        open(argv[3], 'wb').write(_session.preset_image(CLASS_ID, open(argv[2], 'rb').read()))
        return 0
    if len(argv) == 4 and argv[1] == 'index':
        files = [name[:-len('.vstpreset')] for name in os.listdir(argv[3]) if name.endswith('.vstpreset')] \
            if os.path.isdir(argv[3]) else []
        labels = sorted(PROGRAMS + files, key=lambda text: text.encode())
        print(labels.index(argv[2]))
        return 0
    if len(argv) in (6, 7) and argv[1] == 'check':
        return check(*argv[2:])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
