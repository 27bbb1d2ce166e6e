#!/usr/bin/env python3
"""The session files of scripts/ardour-learned-try.sh.

  learn SESSION SECONDS       controller 74 learned to the filter cutoff in the plug-in's saved state
                              (the layout's other assignments gone) and the session's end at SECONDS
  check MODE LOG RECORDED REFERENCE PLAYED
                              the cutoff's lane in the RECORDED session follows the controller's steps,
                              and PLAYED (the lane played back) leaves the plug-in where REFERENCE (the
                              controller alone) did

The plug-in's state lies in the session as a ".vstpreset" image in base64 ("VST3", version, class id,
the chunk list's offset; the chunks; "List", their count and each one's id, offset and size), its MIDI
mapping after "__STATE__RESERVED__MIDICONFIG" as the XML's length in bytes, a space and the XML.
"""
import base64
import re
import struct
import sys

# Ardour's time of a new session: superclock ticks a second, beat ticks a beat, 120 beats a minute.
SUPERCLOCK = 282240000
BEAT_TICKS = 1920
BEATS_PER_SECOND = 2.0
# The steps the track plays (seconds, controller value) and the rest that ends their gesture.
STEPS = [(0.5, 127), (0.7, 0), (0.9, 127), (1.1, 40)]  # the first picks the cutoff up
REST = 0.3
MAPPING = 'MIDICONFIG'


def chunk_span(text):
    processor = text.index('name="Orvex V3"')
    start = text.index('<chunk>', processor) + len('<chunk>')
    return start, text.index('</chunk>', start)


def component_state(image):
    listed = struct.unpack_from('<Q', image, 40)[0]
    assert image[listed:listed + 4] == b'List', 'no chunk list'
    for index in range(struct.unpack_from('<I', image, listed + 4)[0]):
        entry = listed + 8 + index * 20
        offset, size = struct.unpack_from('<QQ', image, entry + 4)
        if image[entry:entry + 4] == b'Comp':
            return image[offset:offset + size]
    raise AssertionError('no component state')


def preset_image(class_id, state):
    head = b'VST3' + struct.pack('<I', 1) + class_id
    listed = len(head) + 8 + 2 * len(state)
    entries = b''.join(name + struct.pack('<QQ', len(head) + 8 + at * len(state), len(state))
                       for at, name in enumerate((b'Comp', b'Cont')))
    return head + struct.pack('<Q', listed) + state + state + b'List' + struct.pack('<I', 2) + entries


def session_state(path):
    text = open(path).read()
    start, end = chunk_span(text)
    return component_state(base64.b64decode(text[start:end]))


def state_value(state, identifier):
    found = re.search(rb' %d %s (\S+) ' % (len(identifier), identifier.encode()), state)
    assert found, 'the state holds no ' + identifier
    return float(found.group(1))


def learn(path, seconds):
    text = open(path).read()
    start, end = chunk_span(text)
    image = base64.b64decode(text[start:end])
    state = component_state(image)
    found = re.search(rb' __STATE__RESERVED__%s (\d+) ' % MAPPING.encode(), state)
    assert found, 'the state holds no MIDI mapping'
    old = state[found.end():found.end() + int(found.group(1))]
    cutoff = re.search(rb'controller="74" paramid="(\d+)"', old)
    assert cutoff, 'the layout maps no controller 74'
    xml = (b'<?xml version="1.0" encoding="utf-8"?>\n<rootnode>\n\t<midiconfig name="Learned" factory="0">\n'
           b'\t\t<assignment controller="74" paramid="' + cutoff.group(1) + b'" channel="0"/>\n'
           b'\t</midiconfig>\n</rootnode>\n')
    state = state[:found.start(1)] + str(len(xml)).encode() + b' ' + xml + state[found.end() + len(old):]
    text = text[:start] + base64.b64encode(preset_image(image[8:40], state)).decode() + text[end:]
    session_range = ('<Locations>\n    <Location id="900001" name="session" start="a0" end="a%d" '
                     'flags="IsSessionRange" locked="0" timestamp="1" cue="0"/>\n  </Locations>'
                     % int(float(seconds) * SUPERCLOCK))
    assert '<Locations/>' in text, 'the session has locations already'
    open(path, 'w').write(text.replace('<Locations/>', session_range, 1))


def lane_points(path, lane):
    text = open(path).read()
    found = re.search(r'<AutomationList automation-id="%s"[^>]*?state="(\w+)"(/>|>\s*<events>([^<]*)</events>)' % lane,
                      text[text.index('name="Orvex V3"'):])
    assert found, 'the session has no lane ' + lane
    print('the saved lane is in %s' % found.group(1))
    points = []
    for line in (found.group(3) or '').split('\n'):
        if line.strip():
            when, value = line.split()
            ticks = int(when[1:])
            seconds = ticks / SUPERCLOCK if when[0] == 'a' else ticks / BEAT_TICKS / BEATS_PER_SECOND
            points.append((seconds, float(value)))
    return points


def check(mode, log, recorded, reference, played):
    lines = open(log).read().splitlines()
    value = dict(line.split(': ', 1) for line in lines if line.startswith('orvex-') and ': ' in line)
    lower, upper = map(float, value['orvex-range'].split())
    before = float(value['orvex-start'])
    lane = value['orvex-lane']
    span = upper - lower
    points = lane_points(recorded, lane)
    print('lane %s in %s: %s' % (lane, mode, ' '.join('%.3f@%.3f' % (v, t) for t, v in points)))
    failures = []
    near = lambda a, b: abs(a - b) <= 0.01 * span
    # The points where the controller moved the cutoff, from a block before its first step.
    moved = [(t, v) for t, v in points if t >= STEPS[0][0] - 0.05 and not near(v, before)]
    print('moved points: %d' % len(moved))
    # Each step the cutoff takes, in order: the controller's first value (its top) only picks the cutoff
    # up where it stood above it, so the cutoff goes to its bottom, its top, then where 40 leaves it.
    expected = [('bottom', lambda v: v <= lower + 0.001 * span), ('top', lambda v: v >= upper - 0.05 * span)]
    at = 0
    for name, matches in expected:
        while at < len(moved) and not matches(moved[at][1]):
            at += 1
        if at == len(moved):
            failures.append('the lane holds no point at the %s step' % name)
            break
        at += 1
    last = [v for t, v in moved if t <= STEPS[-1][0] + REST]
    if not last or last[-1] >= upper - 0.05 * span or last[-1] <= lower + 0.001 * span:
        failures.append('the lane does not end the move at the last step (40)')
    # No point back at the old value while the move lasts (Touch lets go after the rest; Write and
    # Latch hold until Ardour ends the pass at the session's end, 2 s, where it returns to the lane
    # that was there).
    if moved:
        until = STEPS[-1][0] + REST - 0.05 if mode == 'Touch' else 1.9
        back = [(t, v) for t, v in points if moved[0][0] < t <= until and near(v, before)]
        if back:
            failures.append('the lane falls back to the old value %g at %s' %
                            (before, ', '.join('%.3f s' % t for t, _ in back)))
    # The lane played back drives the plug-in where the controller alone left it.
    left = state_value(session_state(reference), 'COARSE_TUNE_FILTER')
    driven = state_value(session_state(played), 'COARSE_TUNE_FILTER')
    print('cutoff after the controller alone %.6f, after the lane played back %.6f' % (left, driven))
    if abs(left - driven) > 0.01:
        failures.append('the lane played back leaves the cutoff at %.6f, the controller at %.6f' % (driven, left))
    for failure in failures:
        print('FAIL: ' + failure)
    if not failures:
        print('PASS: the lane follows the controller in %s and drives the plug-in played back' % mode)
    return 1 if failures else 0


if __name__ == '__main__':
    if sys.argv[1] == 'learn':
        learn(sys.argv[2], sys.argv[3])
    else:
        sys.exit(check(*sys.argv[2:7]))
