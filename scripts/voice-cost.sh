#!/usr/bin/env bash
# The cost of a voice, in instructions (callgrind, repeatable) and in time.
# Usage: scripts/voice-cost.sh [build-dir] [--modules | --silence-time | --silence-instructions]
# First the figures as the goals state them: per voice with the engine's voice
# count following the notes held (8 voices for 8 notes, 32 for 32), and
# silence per instance-block against the bare instrument (tools/baresynth) at
# 1 and 32 instances, 44.1 and 48 kHz, the side-chain flagged and unflagged;
# then the other reading of a voice (32 voices allocated whatever is held, as
# earlier waves measured) and the rest.
# For each patch: instructions per sample with 8 and 32 held notes, the
# marginal instructions per voice-sample ((32 - 8) / 24), the marginal share
# of one core per voice and 32 voices as a multiple of real time. The patches:
# the engine's initial patch, the factory preset "Default" as the bank ships it
# (the built preset file) and the full voice (the initial patch with the
# filter's audio inputs 3 and 4 at 1), each of the last two on three chords
# (whole steps from 36, fifths folded into 60-107, the peers' 32 neighbouring
# keys from 48, the high cluster from 76, the low cluster from 24, two hands from
# 28 and 84) with the worst chord's cost per voice-sample, and the full
# patch; then the
# cost of the engine's initial patch and of the factory preset "Default" (with
# 32 voices and as loaded, with its own voices) with no note held, per frame; last the
# rows "as a host loads it": the plug-in module loaded through its VST 3 entry
# and set up as a DAW's track (the preset "Default", blocks of 512 frames): no
# note held, per frame, wrapper included; its voices set to 32 and each chord
# held, per voice-sample; and silent blocks at each rate the engine runs at, on
# the whole path and at rest with the side-chain flagged and unflagged, per
# block (when tools/orvexhost/orvexhost_benchmarks is built).
# With --modules: instead, each module's share (instructions under its entry,
# callers included) per voice-sample and, for the presets, per frame with no note
# (voices following the notes). With --silence-time: instead, the silence rows
# in time: per silent process call beside the mda JX10 when ORVEX_JX10_BUNDLE
# names its bundle (SilenceTimeVsJx10, the goal's figure), then against the bare
# instrument in real time (SilenceCpuVsBare: some minutes). With --silence-instructions: instead, the
# goal's silence cells beside the JX10 in instructions (callgrind, repeatable where time is too noisy
# on a shared machine): SilenceTimeVsJx10's measured rounds, the instructions under each plug-in's
# process call per call (ORVEX_JX10_BUNDLE names its bundle; ORVEX_AB_MODULE_A another build's module).
set -euo pipefail
build="${1:-build}"
modules="${2:-}"
bench="$build/processor/processor_benchmarks"
[[ -x "$bench" ]] || { echo "no $bench: build processor_benchmarks first" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
iterations=3

# The readings of a voice's rows: the voice count following the notes (the
# goal's), then 32 voices whatever is held.
follow=VoiceCostVoicesFollowNotes
thirty_two=VoiceCostThirtyTwoVoices

# Runs one row (reading/patch/notes:N) under callgrind, counting inside
# RenderMeasured only, into file $2.
callgrind_row() {
    valgrind --tool=callgrind --callgrind-out-file="$2" --collect-atstart=no \
        --toggle-collect='*RenderMeasured*' "$bench" --benchmark_filter="^$1/" >/dev/null 2>&1
}

# The samples a row renders at a rate: 1 s of blocks per iteration, plus the
# quarter second before them.
rendered_samples() {
    awk -v r="$1" -v n="$iterations" 'BEGIN { b = int(r / 44); print (n * b + int(b / 4)) * 44 }'
}

# Instructions under RenderMeasured for one row, per rendered sample.
instructions() {
    local row="$1" rate="$2" file="$out/callgrind.$RANDOM"
    callgrind_row "$row" "$file"
    local total samples
    total=$(awk '/^summary:|^totals:/ {print $2; exit}' "$file")
    samples=$(rendered_samples "$rate")
    awk -v t="$total" -v s="$samples" 'BEGIN { printf "%.1f", t / s }'
}

# Instructions under each module's entry for one row, per rendered sample:
# lines "module instructions".
module_instructions() {
    local row="$1" file="$out/callgrind.$RANDOM"
    callgrind_row "$row" "$file"
    local samples
    samples=$(rendered_samples 44100)
    callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null | awk -v s="$samples" '
        /^ *[0-9,]+ \(/ {
            n = $1; gsub(",", "", n)
            if (match($0, /Processor::[A-Za-z]+::Process\(/)) {
                name = substr($0, RSTART + 11, RLENGTH - 21); sum[name] += n
            } else if ($0 ~ /SynthEngine::(UpdateActiveVoice|PushVoiceToModules|UpdateGateAndTrigger|UpdateVoiceState)\(/) {
                sum["voices"] += n
            } else if ($0 ~ /SynthEngine::MixVoices\(/) {
                sum["MixVoices"] += n
            } else if ($0 ~ /SynthEngine::Render\(/) {
                sum["total"] += n
            }
        }
        END { for (m in sum) printf "%s %.1f\n", m, sum[m] / s }'
}

# The module table: per voice-sample ((32 - 8) / 24) for each patch, and per
# frame with no note held for the presets; "rest" is what no module holds.
module_table() {
    local patch
    for patch in DefaultPreset FullVoice FullPatch; do
        module_instructions "$follow/$patch/notes:8" > "$out/$patch.8"
        module_instructions "$follow/$patch/notes:32" > "$out/$patch.32"
    done
    module_instructions "$thirty_two/DefaultPreset/notes:0" > "$out/DefaultPreset.0"
    module_instructions "$follow/DefaultPreset/notes:0" > "$out/DefaultPresetAsLoaded.0"
    printf '%-18s %15s %15s %15s %15s %15s\n' module "Default/v-smp" "FullVoice/v-smp" "FullPatch/v-smp" \
        "Default/no note" "AsLoaded/no note"
    awk '
        { split(FILENAME, f, "/"); key = f[length(f)]; v[key, $1] = $2; names[$1] = 1 }
        END {
            for (m in names) {
                if (m == "total") continue
                printf "%-18s", m
                split("DefaultPreset FullVoice FullPatch", p, " ")
                for (i = 1; i <= 3; ++i) { d = (v[p[i] ".32", m] - v[p[i] ".8", m]) / 24; printf " %15.1f", d; used[i] += d }
                printf " %15.1f %15.1f\n", v["DefaultPreset.0", m], v["DefaultPresetAsLoaded.0", m]
                u0 += v["DefaultPreset.0", m]; u1 += v["DefaultPresetAsLoaded.0", m]
            }
            printf "~rest"
            for (i = 1; i <= 3; ++i) printf " %15.1f", (v[p[i] ".32", "total"] - v[p[i] ".8", "total"]) / 24 - used[i]
            printf " %15.1f %15.1f\n", v["DefaultPreset.0", "total"] - u0, v["DefaultPresetAsLoaded.0", "total"] - u1
            printf "~~total"
            for (i = 1; i <= 3; ++i) printf " %15.1f", (v[p[i] ".32", "total"] - v[p[i] ".8", "total"]) / 24
            printf " %15.1f %15.1f\n", v["DefaultPreset.0", "total"], v["DefaultPresetAsLoaded.0", "total"]
        }' "$out"/*.8 "$out"/*.32 "$out"/*.0 | sort -k1,1 | sed -E 's/^~~total/total  /; s/^~rest/rest /' |
        awk '{ printf "%-18s", $1; for (i = 2; i <= NF; ++i) printf " %15s", $i; printf "\n" }'
    echo "(total: all under the engine's Render; voices: its per-voice updates, whose module updates the modules' rows count too; rest: its own work)"
}

if [[ "$modules" == "--modules" ]]; then
    module_table
    exit 0
fi

# Milliseconds per second of audio for one row.
milliseconds() {
    "$bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
        awk -F, -v n="$iterations" '/VoiceCost/ { printf "%.3f", $4 }'
}

# The table of one reading: its rows per patch, then each preset's worst chord.
voice_table() {
    local reading="$1" label="$2" patch
    echo "$label"
    printf '%-19s %12s %12s %14s %14s %12s\n' patch "instr/smp@8" "instr/smp@32" "instr/voice-smp" "%core/voice" "32v x-rt"
    worst_default=0
    worst_full=0
    for patch in DefaultPatch DefaultPreset DefaultPresetFifths DefaultPresetPeers DefaultPresetHighCluster \
        DefaultPresetLowCluster DefaultPresetTwoHands FullVoice FullVoiceFifths FullVoicePeers FullVoiceHighCluster \
        FullVoiceLowCluster FullVoiceTwoHands FullPatch; do
        i8=$(instructions "$reading/$patch/notes:8" 44100)
        i32=$(instructions "$reading/$patch/notes:32" 44100)
        t8=$(milliseconds "$reading/$patch/notes:8")
        t32=$(milliseconds "$reading/$patch/notes:32")
        awk -v p="$patch" -v i8="$i8" -v i32="$i32" -v t8="$t8" -v t32="$t32" 'BEGIN {
            printf "%-19s %12.1f %12.1f %14.1f %14.3f %12.1f\n", p, i8, i32, (i32 - i8) / 24, (t32 - t8) / 24 / 1000 * 100, 1000 / t32 }'
        worse() { awk -v w="$1" -v i8="$i8" -v i32="$i32" 'BEGIN { c = (i32 - i8) / 24; printf "%.1f", (c > w ? c : w) }'; }
        case "$patch" in
            DefaultPreset*) worst_default=$(worse "$worst_default") ;;
            FullVoice*) worst_full=$(worse "$worst_full") ;;
        esac
    done
}

# Silence per instance-block against the bare instrument: the goal's cells.
silence_table() {
    local instances rate side row ours bare
    echo "Silence, instructions per instance-block (512 frames), the plug-in against the bare instrument:"
    for instances in 1 32; do
        for rate in 44100 48000; do
            for side in 1 2; do
                row="instances:$instances/rate:$rate/side_chain:$side"
                ours=$(host_instructions "SilenceInstructions/bare:0/$row" RenderMeasuredSilence)
                bare=$(host_instructions "SilenceInstructions/bare:1/$row" RenderMeasuredSilence)
                awk -v n="$instances" -v r="$rate" -v s="$side" -v o="$ours" -v b="$bare" -v i="$iterations" '
                    BEGIN { blocks = i * int(20 * r / 512) * n
                        printf "  %2d instance%s at %d Hz, side-chain %-9s %8.0f vs bare %6.0f: %.2f x the bare instrument\n",
                            n, (n == 1 ? ", " : "s,"), r, (s == 1 ? "flagged:" : "unflagged:"), o / blocks, b / blocks, o / b }'
            done
        done
    done
}

# The plug-in as a host loads it, in a home of its own (the plug-in keeps its
# preferences and presets there).
host="$build/tools/orvexhost/orvexhost_benchmarks"
mkdir -p "$out/home"
run_host() { HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share" "$@"; }
# Instructions under one measured function for one row of the host's benchmarks.
host_instructions() {
    local row="$1" measured="$2" file="$out/callgrind.host.$RANDOM"
    run_host valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
        --toggle-collect="*$measured*" "$host" --benchmark_filter="^$row/" >/dev/null 2>&1
    awk '/^summary:|^totals:/ {print $2; exit}' "$file"
}

if [[ "$modules" == "--silence-instructions" ]]; then
    [[ -x "$host" ]] || { echo "no $host: build orvexhost_benchmarks first" >&2; exit 1; }
    [[ -n "${ORVEX_JX10_BUNDLE:-}" ]] || { echo "ORVEX_JX10_BUNDLE not given: no JX10 to count beside" >&2; exit 1; }
    echo "Silence beside the JX10, instructions per silent process call (blocks of 512):"
    for instances in 1 32; do
        for rate in 44100 48000; do
            for side in 1 2; do
                file="$out/callgrind.jx10.$RANDOM"
                run_host valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
                    --toggle-collect='*CpuSecondsPerCall*' "$host" \
                    --benchmark_filter="^SilenceTimeVsJx10/instances:$instances/rate:$rate/side_chain:$side/" >/dev/null 2>&1
                python3 "$(dirname "${BASH_SOURCE[0]}")/callgrind-calls.py" "$file" CpuSecondsPerCall |
                    awk -v n="$instances" -v r="$rate" -v s="$side" '
                        $1 ~ /^mda/ { peer = $3 } $1 ~ /^Orvex/ { ours = $3 }
                        END { printf "  %2d instance%s at %d Hz, side-chain %-9s %7.0f vs the JX10 %7.0f: %.3f x\n",
                                  n, (n == 1 ? ", " : "s,"), r, (s == 1 ? "flagged:" : "unflagged:"), ours, peer, ours / peer }'
            done
        done
    done
    exit 0
fi

if [[ "$modules" == "--silence-time" ]]; then
    [[ -x "$host" ]] || { echo "no $host: build orvexhost_benchmarks first" >&2; exit 1; }
    # The goal's figure: time per silent process call beside the JX10 (ORVEX_JX10_BUNDLE), then the
    # bare instrument's reading.
    if [[ -n "${ORVEX_JX10_BUNDLE:-}" ]]; then
        run_host "$host" --benchmark_filter='^SilenceTimeVsJx10/' --benchmark_format=csv 2>/dev/null |
            awk -F, '/SilenceTimeVsJx10/ { print }'
    else
        echo "ORVEX_JX10_BUNDLE not given: no silence time beside the JX10"
    fi
    run_host "$host" --benchmark_filter='^SilenceCpuVsBare/' --benchmark_format=csv 2>/dev/null |
        awk -F, '/SilenceCpuVsBare/ { print }'
    exit 0
fi

voice_table "$follow" "Voices following the notes (8 voices for 8 notes, 32 for 32): the goal's reading"
echo "Default (as shipped), worst chord, voices following the notes: $worst_default instructions per voice-sample (goal 125)"
echo "Full voice, worst chord, voices following the notes: $worst_full instructions per voice-sample (goal 170)"
if [[ -x "$host" ]]; then
    silence_table
fi
voice_table "$thirty_two" "32 voices allocated whatever is held (8 notes leave 24 silent): the earlier waves' reading"
echo "Default (as shipped), worst chord, 32 voices allocated: $worst_default instructions per voice-sample"
echo "Full voice, worst chord, 32 voices allocated: $worst_full instructions per voice-sample"
t96=$(milliseconds "$follow/FullPatch96k/notes:32")
awk -v t="$t96" 'BEGIN { printf "FullPatch at 96 kHz, 32 voices: %.1f x real time\n", 1000 / t }'
no_note() {
    awk -v p="$1" -v i="$(instructions "$2" 44100)" -v t="$(milliseconds "$2")" \
        'BEGIN { printf "%s, no note held: %.1f instructions per frame, %.3f ms per second of audio\n", p, i, t }'
}
no_note DefaultPatch "$follow/DefaultPatch/notes:0"
no_note "DefaultPreset (32 voices)" "$thirty_two/DefaultPreset/notes:0"
no_note "DefaultPreset (as loaded, its own voices)" "$follow/DefaultPreset/notes:0"

if [[ -x "$host" ]]; then
    # 86 blocks of 512 frames per iteration, as many iterations as the engine's rows.
    frames=$((iterations * (44100 / 512) * 512))
    total=$(host_instructions HostLoadedSilence RenderMeasured)
    ms=$(run_host "$host" --benchmark_filter='^HostLoadedSilence/' --benchmark_format=csv 2>/dev/null |
        awk -F, '/HostLoadedSilence\// { printf "%.3f", $4 * 44100 / (int(44100 / 512) * 512) }')
    awk -v t="$total" -v f="$frames" -v ms="$ms" 'BEGIN {
        printf "As a host loads it (Default, 8 voices, block 512), no note held: %.1f instructions per frame, %.3f ms per second of audio\n", t / f, ms }'
    # The Default a new instance starts with, its voices set by the host: a voice's cost per chord, the
    # voices following the notes (the goal's reading), then 32 voices whatever is held.
    for reading in HostLoadedVoicesFollowNotes HostLoadedThirtyTwoVoices; do
        worst_host=0
        for chord in 0 1 2; do
            i8=$(host_instructions "$reading/chord:$chord/notes:8" RenderMeasured)
            i32=$(host_instructions "$reading/chord:$chord/notes:32" RenderMeasured)
            c=$(awk -v a="$i8" -v b="$i32" -v f="$frames" 'BEGIN { printf "%.1f", (b - a) / f / 24 }')
            worst_host=$(awk -v w="$worst_host" -v c="$c" 'BEGIN { printf "%.1f", (c > w ? c : w) }')
            echo "As a host loads it ($reading), chord $chord: $c instructions per voice-sample"
        done
        echo "As a host loads it ($reading), worst chord: $worst_host instructions per voice-sample"
    done
    # Silent blocks of 512 frames at each rate, the side-chain zeros: on the whole path, flagged, unflagged
    # (windows of 20 s).
    rates=(44100 48000 88200 96000)
    for r in 0 1 2 3; do
        blocks=$((iterations * (20 * rates[r] / 512)))
        per_block() { awk -v t="$(host_instructions "HostSilentBlocks/rate:$r/kind:$1" RenderMeasuredSilentBlocks)" \
            -v b="$blocks" 'BEGIN { printf "%.0f", t / b }'; }
        whole=$(per_block 0)
        flagged=$(per_block 1)
        unflagged=$(per_block 2)
        awk -v r="${rates[r]}" -v w="$whole" -v f="$flagged" -v u="$unflagged" 'BEGIN {
            printf "Silent blocks at %d Hz: %d instructions per block on the whole path, %d at rest flagged (%.2f of it), %d unflagged (%.2f; %+.1f%% of flagged)\n",
                r, w, f, f / w, u, u / w, 100 * (u - f) / f }'
    done
fi
