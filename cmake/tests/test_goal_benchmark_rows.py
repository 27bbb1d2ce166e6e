#!/usr/bin/env python3
"""The benchmark rows that stand for the sound engine's goals exist, named for what they measure.

Usage: test_goal_benchmark_rows.py PROCESSOR_BENCHMARKS ORVEXHOST_BENCHMARKS

scripts/voice-cost.sh reads these rows (the voice count following the notes first, then the reading of
32 voices allocated whatever is held; silence per instance-block against the bare instrument); the
memory figures come from ThirtyTwoInstancesSettledRss. Fails naming every row that is missing.
"""
import subprocess
import sys


def rows(program):
    listed = subprocess.run([program, "--benchmark_list_tests"], check=True, capture_output=True, text=True,
                            env={"ORVEX_BENCHMARK_SMOKE": "1"}).stdout
    return {line.strip() for line in listed.splitlines() if line.strip()}


def expected_engine_rows():
    names = []
    for reading in ("VoiceCostVoicesFollowNotes", "VoiceCostThirtyTwoVoices"):
        for patch in ("DefaultPatch", "DefaultPreset", "DefaultPresetFifths", "DefaultPresetPeers",
                      "DefaultPresetHighCluster", "DefaultPresetLowCluster", "DefaultPresetTwoHands", "FullVoice",
                      "FullVoiceFifths", "FullVoicePeers", "FullVoiceHighCluster", "FullVoiceLowCluster",
                      "FullVoiceTwoHands", "FullPatch"):
            for notes in (8, 32):
                names.append(f"{reading}/{patch}/notes:{notes}")
        for patch in ("DefaultPatch", "DefaultPreset", "FullVoice"):
            names.append(f"{reading}/{patch}/notes:0")
    names.append("VoiceCostVoicesFollowNotes/FullPatch96k/notes:32")
    return names


def expected_host_rows():
    names = ["ThirtyTwoInstancesSettledRss"]
    for reading in ("HostLoadedVoicesFollowNotes", "HostLoadedThirtyTwoVoices"):
        for chord in (0, 1, 2):
            for notes in (8, 32):
                names.append(f"{reading}/chord:{chord}/notes:{notes}")
    for instances in (1, 32):
        for rate in (44100, 48000):
            for side in (1, 2):
                cell = f"instances:{instances}/rate:{rate}/side_chain:{side}"
                names += [f"SilenceInstructions/bare:0/{cell}", f"SilenceInstructions/bare:1/{cell}",
                          f"SilenceCpuVsBare/{cell}", f"SilenceTimeVsJx10/{cell}"]
    return names


def missing(program, expected):
    listed = rows(program)
    # A row prints as its name with the run's settings after it (/iterations:3, /manual_time ...).
    return [name for name in expected if not any(row == name or row.startswith(name + "/") for row in listed)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    gone = missing(sys.argv[1], expected_engine_rows()) + missing(sys.argv[2], expected_host_rows())
    if gone:
        sys.exit("missing benchmark rows:\n  " + "\n  ".join(gone))
    print("every goal's benchmark row is there")


if __name__ == "__main__":
    main()
