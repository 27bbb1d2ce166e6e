// The factory bank struck at many moments after its load, through the built bundle and the test host:
// every voicing a player reaches with every voice at velocity 127 (the eight-note two-hand chord, a
// cluster, low fifths, both hands at the top, a run under the pedal, a fast arpeggio), each struck at
// moments of its own, keeps its headroom at the loudest of them; a key struck again and again keeps
// its level from strike to strike, at its own keys and over the keyboard; every strike sounds while
// the pedal, the hold or another key holds the keyboard; and the master volume automated with many
// other lanes keeps its glide. Every preset and a new instance, at the rate ORVEX_BANK_RATE
// names (48 kHz without it), at the count of moments ORVEX_BANK_MOMENTS names (12 without it).
#include "BankMoments.h"
#include "BankPlayFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace BankMoments;
using BankPlayFigures::AttackSeconds;
using BankPlayFigures::KeyOf;
using Ondrel::PresetGen::FactoryPreset;

constexpr double kHeadroomDb = -1.0; // every sample of every strike at or under it
constexpr double kRestrikeSwingDb = 4.0; // the loudest strike of a key against the quietest
constexpr double kSilenceBeforeDb = -40.0; // the 100 ms before a strike against its peak: it starts from silence

// The presets whose movement from strike to strike is their point, and why: each says so in its
// comment ("never strikes the same twice").
const std::map<std::string, std::string>& MovementIsThePoint()
{
    static const std::map<std::string, std::string> presets{
        {"Drift Field", "sample and hold steps move its filter: a strike meets the step where it stands"},
        {"Wind Noise", "an LFO sweeps its band-pass, the wind's gusts: a strike meets the sweep where it stands"},
    };
    return presets;
}
constexpr const char* kMovementWords = "never strikes the same twice";

// One entry of the bank: a preset, or a new instance (which plays Default with no preset loaded).
struct Entry {
    const FactoryPreset* preset = nullptr;
    std::string label;
    bool newInstance = false;
    std::vector<std::string> failedRuns;
};

std::vector<Entry> Entries()
{
    std::vector<Entry> entries;
    const auto& presets = BankFixture::Bank().Presets();
    for (const FactoryPreset& preset : presets)
        entries.push_back({&preset, preset.patch.name, false, {}});
    entries.push_back({&presets.front(), "(new instance)", true, {}});
    return entries;
}

// Renders one phrase per job, several at a time, handing each render to `measure` under its entry's lock.
template <typename Job, typename MakePhrase, typename MeasureRender>
void RenderJobs(std::vector<Entry>& entries, const std::vector<Job>& jobs, const MakePhrase& makePhrase,
                const MeasureRender& measure)
{
    const auto scratch = BankRenders::Scratch("orvex_bankmoments");
    std::vector<BankRenders::Render> renders;
    std::vector<MomentPhrase> phrases;
    for (size_t index = 0; index < jobs.size(); ++index) {
        const Entry& entry = entries[jobs[index].entry];
        phrases.push_back(makePhrase(jobs[index]));
        const auto midi = scratch / ("job" + std::to_string(index) + ".mid");
        BankRenders::WriteBytes(midi, phrases.back().midi.FileBytes());
        BankRenders::Render render;
        render.wav = scratch / ("job" + std::to_string(index) + ".wav");
        const MomentPhrase& phrase = phrases.back();
        render.command = BankRenders::StateRender(
            entry.newInstance ? std::string() : BankFixture::GeneratedPath(entry.preset->patch.name), midi,
            phrase.seconds, render.wav, phrase.settings.empty() ? "render" : "automate");
        if (!phrase.settings.empty()) {
            std::string lines;
            for (const std::string& setting : phrase.settings)
                lines += setting + "\n";
            const auto settings = scratch / ("job" + std::to_string(index) + ".set");
            BankRenders::WriteBytes(settings, lines);
            render.command += " --set-file " + ShellWord(settings.string());
        }
        renders.push_back(std::move(render));
    }
    std::vector<std::mutex> locks(entries.size());
    BankRenders::RenderAll(renders, [&](size_t index, BankRenders::Render& render) {
        const Job& job = jobs[index];
        std::lock_guard<std::mutex> lock(locks[job.entry]);
        if (render.run.status != 0 || render.wave.channels.empty())
            entries[job.entry].failedRuns.push_back(render.command + "\n" + render.run.output);
        else
            measure(job, phrases[index], render.wave);
        render.wave = {};
        std::error_code ignored;
        std::filesystem::remove(render.wav, ignored);
    });
    std::filesystem::remove_all(scratch);
}

// ---- headroom at any moment ----------------------------------------------------------------------

struct Loudest {
    double peakDb = -200.0;
    int moment = -1;
    int over = 0; // strikes over the headroom
    std::vector<double> peaks; // every strike's
    double residueDb = -200.0; // the loudest 50 ms before a strike against that strike's peak: the one before
    std::string Text() const
    {
        std::string text;
        char peak[16];
        for (const double db : peaks) {
            std::snprintf(peak, sizeof peak, " %.2f", db);
            text += peak;
        }
        return "peaks (dBFS):" + text;
    }
};

struct HeadroomFigures {
    std::vector<Entry> entries;
    std::vector<std::map<Voicing, Loudest>> loudest; // per entry
};

const HeadroomFigures& Headroom()
{
    static const HeadroomFigures figures = [] {
        HeadroomFigures f;
        f.entries = Entries();
        f.loudest.resize(f.entries.size());
        struct Job {
            size_t entry;
            Voicing voicing;
        };
        std::vector<Job> jobs;
        for (size_t entry = 0; entry < f.entries.size(); ++entry)
            for (const Voicing voicing : kVoicings)
                jobs.push_back({entry, voicing});
        RenderJobs(
            f.entries, jobs,
            [&](const Job& job) {
                const FactoryPreset& preset = *f.entries[job.entry].preset;
                const bool ringsOn = BankPlayFigures::RingsOn(preset);
                return VoicingAtMoments(job.voicing, Moments(),
                                        Strike{HoldOf(AttackSeconds(preset), ringsOn),
                                               TailOf(BankPlayFigures::ReleaseSeconds(preset), ringsOn)});
            },
            [&](const Job& job, const MomentPhrase& phrase, const WaveChannels& wave) {
                const std::vector<double> peaks = StrikePeaks(wave, phrase.starts, phrase.seconds);
                Loudest& loudest = f.loudest[job.entry][job.voicing];
                loudest.peaks = peaks;
                const std::vector<float> mid = BankRenders::Mid(wave);
                for (size_t moment = 1; moment < peaks.size(); ++moment) {
                    const size_t at = BankRenders::At(phrase.starts[moment]);
                    loudest.residueDb = std::max(loudest.residueDb,
                        AudioMeasures::ToDecibels(BankRenders::LoudestRms(mid, at - BankRenders::At(0.1), at)) -
                            peaks[moment]);
                }
                for (size_t moment = 0; moment < peaks.size(); ++moment) {
                    loudest.over += peaks[moment] > kHeadroomDb ? 1 : 0;
                    if (peaks[moment] > loudest.peakDb) {
                        loudest.peakDb = peaks[moment];
                        loudest.moment = static_cast<int>(moment);
                    }
                }
            });
        std::printf("[moments] %d Hz, %d moments each. Loudest peak (dBFS) of each voicing at velocity 127, the "
                    "strikes over %.1f dBFS in brackets\n[moments] %-16s",
                    BankRenders::RateHz(), Moments(), kHeadroomDb, "preset");
        for (const Voicing voicing : kVoicings)
            std::printf(" %11s", ShortName(voicing));
        std::printf("\n");
        for (size_t entry = 0; entry < f.entries.size(); ++entry) {
            std::printf("[moments] %-16.16s", f.entries[entry].label.c_str());
            for (const Voicing voicing : kVoicings) {
                const Loudest& l = f.loudest[entry][voicing];
                std::printf(" %6.2f (%2d) %5.1f", l.peakDb, l.over, l.residueDb);
            }
            std::printf("\n");
        }
        return f;
    }();
    return figures;
}

// ---- a key struck again and again ----------------------------------------------------------------

struct RestrikeFigures {
    std::vector<Entry> entries;
    std::vector<std::map<int, std::vector<double>>> levels; // per entry, per key: each strike's level (dB)
};

// The keys struck again: the preset's own and the lowest its kind is played at, where detuned voices
// beat slowest, 25 times each; and, for a preset whose movement is not its point, every C and F from
// C1 to C6 and the D and A keys between, 20 times each.
struct RestruckKey {
    int key;
    int strikes;
};

bool MovementIsItsPoint(const FactoryPreset& preset)
{
    return MovementIsThePoint().count(preset.patch.name) != 0;
}

std::vector<RestruckKey> RestruckKeys(const FactoryPreset& preset)
{
    const std::vector<int> kindKeys = BankExpectations::ExpectationOf(preset).keys;
    const int lowest = *std::min_element(kindKeys.begin(), kindKeys.end());
    std::vector<RestruckKey> keys{{KeyOf(preset), kRestrikes}};
    if (lowest != KeyOf(preset))
        keys.push_back({lowest, kRestrikes});
    if (MovementIsItsPoint(preset))
        return keys;
    for (const int key : KeyboardKeys())
        if (std::none_of(keys.begin(), keys.end(), [&](const RestruckKey& k) { return k.key == key; }))
            keys.push_back({key, kKeyboardRestrikes});
    return keys;
}

double SwingOf(const std::vector<double>& levels)
{
    if (levels.empty())
        return 0.0;
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    return *high - *low;
}

const RestrikeFigures& Restrikes()
{
    static const RestrikeFigures figures = [] {
        RestrikeFigures f;
        f.entries = Entries();
        f.levels.resize(f.entries.size());
        struct Job {
            size_t entry;
            int key;
            int strikes;
        };
        std::vector<Job> jobs;
        for (size_t entry = 0; entry < f.entries.size(); ++entry)
            for (const RestruckKey& key : RestruckKeys(*f.entries[entry].preset))
                jobs.push_back({entry, key.key, key.strikes});
        RenderJobs(
            f.entries, jobs,
            [&](const Job& job) {
                return KeyStruckAgain(job.key, AttackSeconds(*f.entries[job.entry].preset), job.strikes);
            },
            [&](const Job& job, const MomentPhrase& phrase, const WaveChannels& wave) {
                const std::vector<float> mid = BankRenders::Mid(wave);
                const double from = RestrikeMeasureFrom(AttackSeconds(*f.entries[job.entry].preset));
                std::vector<double>& levels = f.levels[job.entry][job.key];
                for (const double start : phrase.starts)
                    levels.push_back(AudioMeasures::ToDecibels(AudioMeasures::Rms(
                        mid, BankRenders::At(start + from), BankRenders::At(start + from + kRestrikeWindow))));
            });
        std::printf("[restrike] %d Hz: %d strikes of a key at velocity 100 (%d over the keyboard), %.1f-%.1f s apart; "
                    "the loudest against the quietest (dB, RMS over %.1f s), the quietest and the loudest (dBFS), "
                    "the first strike against the quietest of the rest (dB)\n",
                    BankRenders::RateHz(), kRestrikes, kKeyboardRestrikes, kRestrikeGap, kRestrikeGap + kRestrikeGapSpan,
                    kRestrikeWindow);
        for (size_t entry = 0; entry < f.entries.size(); ++entry)
            for (const auto& [key, levels] : f.levels[entry])
                if (!levels.empty())
                    std::printf("[restrike] %-16.16s key %3d swing %5.2f  (%6.1f .. %6.1f) first %5.2f\n",
                                f.entries[entry].label.c_str(), key, SwingOf(levels),
                                *std::min_element(levels.begin(), levels.end()),
                                *std::max_element(levels.begin(), levels.end()),
                                levels.front() - *std::min_element(levels.begin() + 1, levels.end()));
        return f;
    }();
    return figures;
}

// ---- a key struck while another strike holds the keyboard ----------------------------------------

struct StrikeFigures {
    std::vector<Entry> entries;
    std::vector<std::map<int, double>> alone;                     // per entry, per key: its onset (dBFS)
    std::vector<std::map<Overlap, std::vector<double>>> onsets;  // per entry: each strike's onset (dBFS)
};

constexpr double kStrikeUnderAloneDb = 20.0; // a strike's onset at most this far under the key struck alone
constexpr double kSilenceDb = -120.0;

std::vector<double> Onsets(const WaveChannels& wave, const std::vector<double>& starts)
{
    const std::vector<float> mid = BankRenders::Mid(wave);
    std::vector<double> onsets;
    for (const double start : starts)
        onsets.push_back(AudioMeasures::ToDecibels(
            AudioMeasures::Rms(mid, BankRenders::At(start), BankRenders::At(start + kOnsetWindow))));
    return onsets;
}

const StrikeFigures& Strikes()
{
    static const StrikeFigures figures = [] {
        StrikeFigures f;
        f.entries = Entries();
        f.alone.resize(f.entries.size());
        f.onsets.resize(f.entries.size());
        struct Job {
            size_t entry;
            std::optional<Overlap> overlap; // none: the keys alone
        };
        std::vector<Job> jobs;
        for (size_t entry = 0; entry < f.entries.size(); ++entry) {
            jobs.push_back({entry, std::nullopt});
            for (const Overlap overlap : kOverlaps)
                jobs.push_back({entry, overlap});
        }
        RenderJobs(
            f.entries, jobs,
            [&](const Job& job) {
                if (job.overlap)
                    return StrikesOver(*job.overlap);
                const FactoryPreset& preset = *f.entries[job.entry].preset;
                return KeysAlone(kLetGoLength + TailOf(BankPlayFigures::ReleaseSeconds(preset),
                                                       BankPlayFigures::RingsOn(preset)));
            },
            [&](const Job& job, const MomentPhrase& phrase, const WaveChannels& wave) {
                const std::vector<double> onsets = Onsets(wave, phrase.starts);
                if (job.overlap) {
                    f.onsets[job.entry][*job.overlap] = onsets;
                    return;
                }
                for (size_t strike = 0; strike < onsets.size(); ++strike)
                    f.alone[job.entry][kOverlapKeys[strike]] = onsets[strike];
            });
        std::printf("[strikes] %d Hz: each strike's onset (dB, RMS over its first %.0f ms) against the same key "
                    "struck alone, the lowest of eight; pedal, hold, higher, lower, same key\n",
                    BankRenders::RateHz(), 1000.0 * kOnsetWindow);
        for (size_t entry = 0; entry < f.entries.size(); ++entry) {
            std::printf("[strikes] %-16.16s", f.entries[entry].label.c_str());
            for (const auto& [overlap, onsets] : f.onsets[entry]) {
                const std::vector<int> keys = OverlapKeys(overlap);
                double lowest = 1000.0;
                for (size_t strike = 0; strike < onsets.size(); ++strike)
                    lowest = std::min(lowest, onsets[strike] - f.alone[entry][keys[strike]]);
                std::printf(" %7.1f", lowest);
            }
            std::printf("\n");
        }
        return f;
    }();
    return figures;
}

// ---- the master volume automated with many lanes -------------------------------------------------

struct ZipperFigures {
    std::vector<Entry> entries;
    std::vector<std::map<Automation, double>> zipperDb; // per entry: the volume's zipper (dB)
};

constexpr double kZipperOverAloneDb = 3.0; // many lanes at most this far over the volume automated alone

// The values the preset sets: the volume's, then each lane's, as the edit controller reports them.
std::vector<double> PresetValues(const Entry& entry, std::vector<std::string>& failures)
{
    std::vector<std::string> names{kVolume};
    names.insert(names.end(), std::begin(kAutomationLanes), std::end(kAutomationLanes));
    std::string command = "render " + kBundle + " --seconds 0.01";
    if (!entry.newInstance)
        command += " --preset " + ShellWord(BankFixture::GeneratedPath(entry.preset->patch.name));
    for (const std::string& name : names)
        command += " --report " + name;
    const CommandRun run = Host(command);
    std::vector<double> values;
    for (const std::string& name : names) {
        const std::string mark = "\n" + name + " = ";
        const size_t at = run.output.find(mark);
        if (run.status != 0 || at == std::string::npos) {
            failures.push_back(command + "\n" + run.output);
            return {};
        }
        values.push_back(std::stod(run.output.substr(at + mark.size())));
    }
    return values;
}

const ZipperFigures& Zippers()
{
    static const ZipperFigures figures = [] {
        ZipperFigures f;
        f.entries = Entries();
        f.zipperDb.resize(f.entries.size());
        std::vector<std::vector<double>> values;
        for (Entry& entry : f.entries)
            values.push_back(PresetValues(entry, entry.failedRuns));
        struct Job {
            size_t entry;
        };
        std::vector<Job> jobs;
        for (size_t entry = 0; entry < f.entries.size(); ++entry)
            if (!values[entry].empty())
                jobs.push_back({entry});
        // Each job's three renders, measured together once the last is in.
        std::vector<std::map<Automation, std::vector<float>>> mids(f.entries.size());
        for (const Automation automation : kAutomations) {
            RenderJobs(
                f.entries, jobs,
                [&](const Job& job) {
                    return Swell(automation, KeyOf(*f.entries[job.entry].preset), values[job.entry]);
                },
                [&](const Job& job, const MomentPhrase&, const WaveChannels& wave) {
                    mids[job.entry][automation] = BankRenders::Mid(wave);
                });
        }
        for (const Job& job : jobs) {
            auto& mid = mids[job.entry];
            if (mid.size() != std::size(kAutomations))
                continue;
            for (const Automation automation : {Automation::kVolumeAlone, Automation::kVolumeAndLanes})
                f.zipperDb[job.entry][automation] =
                    ZipperDb(mid[automation], mid[Automation::kStill], BankRenders::At(kSwellFrom),
                             BankRenders::At(kSwellFrom + kSwellSeconds));
        }
        std::printf("[zipper] %d Hz: the master volume's zipper (dB against the whole) automated alone and with %zu "
                    "more lanes in the same blocks\n",
                    BankRenders::RateHz(), std::size(kAutomationLanes));
        for (size_t entry = 0; entry < f.entries.size(); ++entry) {
            const auto& z = f.zipperDb[entry];
            if (z.size() == 2)
                std::printf("[zipper] %-16.16s %7.1f %7.1f\n", f.entries[entry].label.c_str(),
                            z.at(Automation::kVolumeAlone), z.at(Automation::kVolumeAndLanes));
        }
        return f;
    }();
    return figures;
}

void ExpectRendered(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries)
        ASSERT_TRUE(entry.failedRuns.empty()) << entry.label << ": " << entry.failedRuns.front();
}

// Every voicing at velocity 127 with every voice a preset has, struck at many moments after the load:
// the loudest strike's every sample at or under -1 dBFS.
TEST(BankMoments, EveryVoicingAtAnyMomentKeepsItsHeadroom)
{
    const HeadroomFigures& f = Headroom();
    ExpectRendered(f.entries);
    for (size_t entry = 0; entry < f.entries.size(); ++entry) {
        SCOPED_TRACE(f.entries[entry].label);
        for (const Voicing voicing : kVoicings) {
            const Loudest& loudest = f.loudest[entry].at(voicing);
            EXPECT_LE(loudest.residueDb, kSilenceBeforeDb)
                << NameOf(voicing) << ": a strike met the tail of the one before";
            EXPECT_LE(loudest.peakDb, kHeadroomDb)
                << NameOf(voicing) << ": loudest at moment " << loudest.moment << " of " << Moments() << ", "
                << loudest.over << " strikes over; " << loudest.Text();
        }
    }
}

// A key struck again and again, far apart as a player plays it, keeps its level within 4 dB in every
// preset a player strikes, at its own keys and over the keyboard (every C, D, F and A from C1 to C6);
// a preset whose movement is its point says so and the table says why. A preset whose comment names
// the keys where each press sounds at a level of its own ("from the C two octaves under middle C
// down") swings there within the bound of a declared swing.
TEST(BankMoments, AKeyStruckAgainAndAgainKeepsItsLevel)
{
    const RestrikeFigures& f = Restrikes();
    ExpectRendered(f.entries);
    for (size_t entry = 0; entry < f.entries.size(); ++entry) {
        const Entry& e = f.entries[entry];
        SCOPED_TRACE(e.label);
        const std::string comment = BankPlayFigures::Lower(e.preset->patch.comment);
        const bool declared = comment.find(kMovementWords) != std::string::npos;
        const auto exempt = MovementIsThePoint().find(e.preset->patch.name);
        EXPECT_EQ(declared, exempt != MovementIsThePoint().end())
            << "a preset's comment and the table agree on whether its movement is its point";
        if (exempt != MovementIsThePoint().end()) {
            for (const auto& [key, levels] : f.levels[entry])
                std::printf("[restrike] %s key %d swings %.1f dB: its movement is its point (%s)\n", e.label.c_str(),
                            key, SwingOf(levels), exempt->second.c_str());
            continue;
        }
        const BankPlayFigures::Promise promise = BankPlayFigures::PromiseOf(*e.preset);
        for (const auto& [key, levels] : f.levels[entry]) {
            const bool declared = promise.namesItsOwnLevelKeys && promise.LevelOfItsOwnAt(key);
            EXPECT_LE(SwingOf(levels), declared ? BankPlayFigures::kDeclaredSwingDb : kRestrikeSwingDb)
                << "key " << key << " struck " << levels.size() << " times"
                << (declared ? " (a level of its own, as the comment says)" : "");
            if (declared)
                std::printf("[restrike] %s key %d swings %.1f dB: each press at a level of its own, as its comment "
                            "says\n", e.label.c_str(), key, SwingOf(levels));
        }
    }
}

// Every strike sounds while another holds the keyboard (the pedal, the hold, a key held over the next
// one up or down, the same key held): its onset within 20 dB of the same key struck alone, never silence.
TEST(BankMoments, EveryStrikeSoundsWhateverHoldsTheKeyboard)
{
    const StrikeFigures& f = Strikes();
    ExpectRendered(f.entries);
    for (size_t entry = 0; entry < f.entries.size(); ++entry) {
        SCOPED_TRACE(f.entries[entry].label);
        for (const auto& [overlap, onsets] : f.onsets[entry]) {
            const std::vector<int> keys = OverlapKeys(overlap);
            ASSERT_EQ(onsets.size(), keys.size()) << NameOf(overlap);
            for (size_t strike = 0; strike < onsets.size(); ++strike) {
                const double alone = f.alone[entry].at(keys[strike]);
                EXPECT_GT(onsets[strike], kSilenceDb) << NameOf(overlap) << ": strike " << strike + 1 << " is silent";
                EXPECT_GE(onsets[strike], alone - kStrikeUnderAloneDb)
                    << NameOf(overlap) << ": strike " << strike + 1 << " at " << onsets[strike] << " dBFS, the key alone at "
                    << alone << " dBFS";
            }
        }
    }
}

// The master volume automated with 24 more lanes in the same blocks keeps its glide: its zipper
// within 3 dB of the volume automated alone.
TEST(BankMoments, TheMasterVolumeGlidesHoweverManyLanesAreAutomated)
{
    const ZipperFigures& f = Zippers();
    ExpectRendered(f.entries);
    for (size_t entry = 0; entry < f.entries.size(); ++entry) {
        SCOPED_TRACE(f.entries[entry].label);
        const auto& zipper = f.zipperDb[entry];
        ASSERT_EQ(zipper.size(), 2u) << "a render is missing";
        EXPECT_LE(zipper.at(Automation::kVolumeAndLanes), zipper.at(Automation::kVolumeAlone) + kZipperOverAloneDb)
            << NameOf(Automation::kVolumeAndLanes) << " against " << NameOf(Automation::kVolumeAlone);
    }
}

} // namespace
