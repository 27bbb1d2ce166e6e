#!/usr/bin/env python3
"""Renders every factory preset and a new instance at 44.1, 48 and 96 kHz, as a musician plays, into
32-bit float WAV files, or compares two such folders sample for sample. The proof that an engine change
keeps the sound: render with the bundle before the change, again with the one after, compare.

  bank-render-digest.py render BUNDLE HOST OUT-FOLDER [--jobs 4]
  bank-render-digest.py compare FOLDER-A FOLDER-B

The phrase (12 s): an eight-note chord of two hands at velocity 127; a 16-note run under the pedal;
a key struck again and again; the pitch wheel and the mod wheel moved under a held key; a cluster at
velocity 127; then the release. The host plays it in blocks of 512, and of 4096 at 48 kHz."""
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile

RATES = (44100, 48000, 96000)
SECONDS = 12.0
TICKS = 960  # per second: 480 a quarter note at 120 bpm


def Varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def PhraseEvents():
    events = []  # (seconds, status, data1, data2)

    def note(key, at, hold, velocity):
        events.append((at, 0x90, key, velocity))
        events.append((at + hold, 0x80, key, 0))

    for key in (36, 43, 48, 52, 55, 60, 64, 76):  # two hands, every voice at full velocity
        note(key, 0.3, 1.5, 127)
    events.append((2.45, 0xB0, 64, 127))  # the pedal down under a run
    for index, key in enumerate(range(48, 80, 2)):
        note(key, 2.5 + 0.1 * index, 0.08, 100)
    events.append((4.2, 0xB0, 64, 0))
    for index in range(6):  # one key struck again and again
        note(60, 4.5 + 0.25 * index, 0.15, 90)
    note(67, 6.2, 1.6, 110)  # the wheels under a held key
    for step in range(33):
        at = 6.3 + 0.04 * step
        bend = int(8192 + 8191 * (step / 16 if step <= 16 else (32 - step) / 16))
        events.append((at, 0xE0, bend & 0x7F, (bend >> 7) & 0x7F))
        events.append((at, 0xB0, 1, min(127, 4 * step)))
    events.append((7.7, 0xB0, 1, 0))
    for key in range(60, 73):  # a cluster at full velocity
        note(key, 8.0, 1.0, 127)
    return sorted(events, key=lambda e: (e[0], e[1] != 0x80))


def MidiFile():
    track = bytearray(b"\x00\xFF\x51\x03\x07\xA1\x20")  # 120 bpm
    last = 0
    for at, status, data1, data2 in PhraseEvents():
        tick = int(round(at * TICKS))
        track += Varlen(tick - last) + bytes((status, data1, data2))
        last = tick
    track += b"\x00\xFF\x2F\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def Presets(bundle):
    folder = os.path.join(bundle, "Contents", "preset", "Orvex V3", "Factory", "Factory")
    names = sorted(n for n in os.listdir(folder) if not n.endswith(".xml"))
    return [(n, os.path.join(folder, n)) for n in names] + [("(new instance)", None)]


def Render(host, bundle, midi, home, preset, rate, block, out):
    command = [host, "render", bundle, "--bits", "32", "--rate", str(rate), "--block", str(block),
               "--seconds", str(SECONDS), "--midi", midi, "--out", out]
    if preset:
        command += ["--preset", preset]
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
    run = subprocess.run(command, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(" ".join(command) + "\n" + run.stdout + run.stderr)


def RenderAll(bundle, host, out, jobs):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="bank-render-digest-") as scratch:
        midi = os.path.join(scratch, "phrase.mid")
        with open(midi, "wb") as file:
            file.write(MidiFile())
        work = []
        for name, path in Presets(bundle):
            for rate in RATES:
                for block in (512, 4096) if rate == 48000 else (512,):
                    work.append((name, path, rate, block))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            futures = []
            for index, (name, path, rate, block) in enumerate(work):
                home = os.path.join(scratch, "home%d" % index)
                os.makedirs(home)
                wav = os.path.join(out, "%s %d %d.wav" % (name, rate, block))
                futures.append(pool.submit(Render, host, bundle, midi, home, path, rate, block, wav))
            for future in futures:
                future.result()
    print("rendered %d files into %s" % (len(work), out))


def Samples(path):
    data = open(path, "rb").read()
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            tag, channels = struct.unpack("<HH", data[at + 8:at + 12])
            if tag != 3:
                raise RuntimeError(path + " holds no float samples")
        if kind == b"data":
            body = data[at + 8:at + 8 + size]
            return channels, struct.unpack("<%df" % (len(body) // 4), body)
        at += 8 + size + (size & 1)
    raise RuntimeError(path + " has no data")


def Compare(a, b):
    names = sorted(n for n in os.listdir(a) if n.endswith(".wav"))
    if names != sorted(n for n in os.listdir(b) if n.endswith(".wav")) or not names:
        print("the folders hold different renders")
        return 1
    differing = 0
    for name in names:
        (ca, sa), (cb, sb) = Samples(os.path.join(a, name)), Samples(os.path.join(b, name))
        if ca != cb or len(sa) != len(sb):
            print("%s: the shapes differ" % name)
            differing += 1
            continue
        if open(os.path.join(a, name), "rb").read() == open(os.path.join(b, name), "rb").read():
            continue
        worst = max(abs(x - y) for x, y in zip(sa, sb))
        count = sum(1 for x, y in zip(sa, sb) if struct.pack("<f", x) != struct.pack("<f", y))
        print("%s: %d of %d samples differ, by %.3g at most" % (name, count, len(sa), worst))
        differing += 1
    print("%d of %d renders bit for bit the same" % (len(names) - differing, len(names)))
    return 1 if differing else 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "render":
        jobs = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else 4
        RenderAll(os.path.abspath(argv[1]), os.path.abspath(argv[2]), os.path.abspath(argv[3]), jobs)
        return 0
    if len(argv) == 3 and argv[0] == "compare":
        return Compare(argv[1], argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
