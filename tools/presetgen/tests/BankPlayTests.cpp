// The factory bank played as a musician plays it at the limits a player reaches, through
// the built bundle and the test host: every voice in chords held to the slowest attack's
// peak, an arpeggio, a fast run and a run under the pedal, all at velocity 127 (peaks); a
// ringing key struck ten times and a key pressed eight times, at its key, an octave up and
// at C2 (levels); velocity from 1 to 127 (touch); the pitch wheel to both ends; the
// sustain pedal held over a release; the mod wheel and channel pressure (what the
// preset's comment says they do); and the first note, on the first sample of playback
// after a preset load and after a state restore, against later identical ones. Every
// preset and a new instance, at the rate ORVEX_BANK_RATE names (48 kHz without it). At
// 48 kHz the gestures a controller shapes play in both ways hosts deliver controllers (to
// the edit controller through the MIDI mapping and to the processor, as JUCE's hosting
// does; to the processor only, as Qtractor does), and velocity climbs its whole ladder; at
// every rate a host's real-time start hands the processor every value with the first note.
// Only the gestures the selected cases read are rendered, each once.
#include "RemoveTree.h"
#include "BankPlayFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace BankPlayFigures;

// What the bank must hold to: the figures of a professional instrument.
constexpr double kHeadroomDb = -1.0;        // every sample of every gesture at or under it
constexpr double kAttackTopRoom = 0.5;      // a chord is held at least this long past its attack's top
constexpr double kBendToleranceCents = 5.0;
constexpr double kSoftUnderFullDb = 6.0;    // velocity 30 at least this far under 127
constexpr double kTouchSpanDb = 24.0;       // velocity 1 at least this far under 127
constexpr double kEvenStepShare = 2.5;      // no step of the ladder over 2.5 times its even share...
constexpr double kLeastStepShare = 0.25;    // ...nor under a quarter of it
constexpr double kFlatVelocityDb = 1.0;     // a preset that plays at one level: velocity 1 against 127
constexpr double kPedalHoldDb = 3.0;        // a pedal-held note against the key held as long
constexpr double kRestrikeDropDb = 6.0;     // a re-struck ringing key at most this far under the first strike
constexpr double kKeyLineSpreadDb = 3.0;    // the loudest of a key's strikes or presses against the quietest
constexpr double kFirstNoteDb = 1.0;        // the first note against a later identical one
// Where a single key at velocity 100 sits (RMS of its loudest 50 ms): the level that leaves every voice
// at full velocity under the headroom.
constexpr double kSingleNoteDb = -24.0;
constexpr double kSingleNoteBandDb = 5.0;   // noise through a band-pass sits 2-3 dB lower at 96 kHz
constexpr double kGlideCents = 25.0;
constexpr const char* kDeliveries[] = {"host", "processor"};

bool AtBankRate()
{
    return RateHz() == kDefaultRate;
}

// The gestures each case reads.
const std::map<std::string, std::vector<Gesture>>& CaseGestures()
{
    static const std::map<std::string, std::vector<Gesture>> cases{
        {"EveryGestureAtFullVelocityKeepsItsHeadroom",
         {Gesture::kChord, Gesture::kLowChord, Gesture::kTwoHands, Gesture::kArpeggio, Gesture::kRun,
          Gesture::kPedalRun, Gesture::kVelocity}},
        {"ASingleKeySitsInTheBanksBand", {Gesture::kVelocity}},
        {"ARingingKeyStruckAgainKeepsItsLevel",
         {Gesture::kRepeat, Gesture::kRepeatHigh, Gesture::kRepeatLow, Gesture::kAgain, Gesture::kAgainLow}},
        {"DynamicPresetsFollowVelocityAndEveryCommentSaysHow", {Gesture::kVelocity}},
        {"ThePitchWheelBendsEveryPitchedPresetByItsRange",
         {Gesture::kVelocity, Gesture::kBend, Gesture::kBentUp, Gesture::kBentDown, Gesture::kHeldKey}},
        {"TheSustainPedalHoldsAReleasedKey", {Gesture::kVelocity, Gesture::kHeldKey, Gesture::kPedal}},
        {"TheModWheelAndPressureDoWhatTheCommentSays", {Gesture::kVelocity, Gesture::kModWheel, Gesture::kPressure}},
        {"DefaultsWheelAddsVibrato", {Gesture::kVelocity, Gesture::kModWheel}},
        {"TheFirstNoteSoundsAsALaterOneDoes", {Gesture::kFirstNote, Gesture::kRestored, Gesture::kRealTimeStart}},
    };
    return cases;
}

// Whether the rate plays the gesture at all: the mod wheel's path does not hang on the rate, and
// plays at the bank's own.
bool PlaysAtThisRate(Gesture gesture)
{
    return AtBankRate() || gesture != Gesture::kModWheel;
}

// What the cases this run selects read, at this rate.
const std::set<Gesture>& PlayedGestures()
{
    static const std::set<Gesture> played = [] {
        std::set<Gesture> gestures;
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
            const ::testing::TestSuite& cases = *unit.GetTestSuite(suite);
            for (int index = 0; index < cases.total_test_count(); ++index) {
                const ::testing::TestInfo& info = *cases.GetTestInfo(index);
                const auto found = CaseGestures().find(info.name());
                if (!info.should_run() || found == CaseGestures().end())
                    continue;
                for (const Gesture gesture : found->second)
                    if (PlaysAtThisRate(gesture))
                        gestures.insert(gesture);
            }
        }
        return gestures;
    }();
    return played;
}

bool Played(Gesture gesture)
{
    return PlayedGestures().count(gesture) != 0;
}

// The single key's velocities: the whole ladder at the bank's rate, where touch is judged; at the
// other rates those the level and brightness measures name.
std::vector<int> PlayedVelocities()
{
    std::set<int> velocities{kSoftVelocity, kPlayedVelocity, kFullVelocity};
    if (AtBankRate())
        velocities.insert(std::begin(kTouchLadder), std::end(kTouchLadder));
    return {velocities.begin(), velocities.end()};
}

// What the processor's delivery plays: at the bank's rate the gestures a controller shapes too, at the
// others the real-time start alone (a controller's path does not hang on the rate; the values a host
// hands over meet whatever the rate tuned).
bool PlayedInProcessorDeliveryHere(Gesture gesture)
{
    return AtBankRate() ? PlayedInProcessorDelivery(gesture) : ProcessorDeliveryOnly(gesture);
}

void PrintTable(const std::vector<PlayFigures>& bank)
{
    const auto line = [](const PlayFigures& f, Gesture g) {
        const auto found = f.keyLines.find(g);
        return found != f.keyLines.end() ? found->second.Spread() : 0.0;
    };
    std::printf("[play] %d Hz. Peaks (dBFS): chord6, low4, chord8, arpeggio, run, pedalled run, key at 127; "
                "spreads (dB) of ten strikes at the key, an octave up and at C2, of eight presses at the key and "
                "at C2; velocity 1, 30 and 100 against 127 (dB); first note after a load and a restore against a "
                "later one (dB over 20 ms)\n",
                RateHz());
    std::printf("[play] %-16s %-9s %6s %6s %6s %6s %6s %6s %6s %5s %5s %5s %5s %5s %6s %5s %5s %6s %5s %5s %4s\n",
                "preset", "delivery", "chord6", "low4", "chord8", "arp", "run", "pedal", "key127", "str", "strH",
                "strL", "again", "agL", "v1", "v30", "v100", "v100dB", "first", "rest", "clip");
    for (const PlayFigures& f : bank) {
        const double full = f.VelocityDb(kFullVelocity);
        const auto under = [&](int velocity) { return f.velocityDb.count(velocity) ? f.VelocityDb(velocity) - full : 0.0; };
        std::printf("[play] %-16.16s %-9s %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %5.1f %5.1f %5.1f %5.1f %5.1f "
                    "%6.1f %5.1f %5.1f %6.1f %5.1f %5.1f %4zu\n",
                    f.label.c_str(), f.delivery.c_str(), f.Peak(Gesture::kChord), f.Peak(Gesture::kLowChord),
                    f.Peak(Gesture::kTwoHands), f.Peak(Gesture::kArpeggio), f.Peak(Gesture::kRun),
                    f.Peak(Gesture::kPedalRun), f.Peak(Gesture::kVelocity), line(f, Gesture::kRepeat),
                    line(f, Gesture::kRepeatHigh), line(f, Gesture::kRepeatLow), line(f, Gesture::kAgain),
                    line(f, Gesture::kAgainLow), under(1), under(kSoftVelocity), under(kPlayedVelocity),
                    f.VelocityDb(kPlayedVelocity), f.firstEarlyDb, f.restoredEarlyDb, f.clipped);
        // A render that failed left its figures out: the test says why, the table shows what there is.
        const auto handed = f.handOverLevels.find(Gesture::kRealTimeStart);
        const auto unhanded = f.handOverLevels.find(Gesture::kFirstNote);
        if (handed != f.handOverLevels.end() && unhanded != f.handOverLevels.end()) {
            const std::vector<double>& none = unhanded->second;
            std::printf("[play] %-16.16s %-9s every value handed over, against none (dB): first 4 ms %.1f, first 20 ms "
                        "%.1f, a held note %.1f\n",
                        f.label.c_str(), f.delivery.c_str(), handed->second[0] - none[0], handed->second[1] - none[1],
                        handed->second[2] - none[2]);
        }
    }
    std::printf("[play] %-16s %-9s %6s %6s %6s %6s %6s %6s %6s %8s %8s %8s %8s %8s %8s\n", "preset", "delivery",
                "up", "down", "bentup", "bentdn", "pedal", "glide", "bright", "wheel", "wheel+", "centre",
                "centre+", "press", "press+");
    for (const PlayFigures& f : bank) {
        std::printf("[play] %-16.16s %-9s %6.1f %6.1f %6.1f %6.1f %6.1f %6.0f %6.2f %8.1f %8.1f %8.0f %8.0f "
                    "%8.0f %8.0f\n",
                    f.label.c_str(), f.delivery.c_str(), f.HeldBendUpCents(), f.HeldBendDownCents(), f.BentUpCents(),
                    f.BentDownCents(), f.pedalDb - f.heldDb, f.firstGlideCents,
                    f.velocity127Centroid / std::max(f.velocity30Centroid, 1.0), f.wheelOff.spreadCents,
                    f.WheelOn().spreadCents, f.wheelOff.centroidHz, f.wheelOn.centroidHz, f.pressureOff.centroidHz,
                    f.pressureOn.centroidHz);
    }
}

// The bank's balance: where the presets' single keys sit against each other.
void PrintBalance(const std::vector<PlayFigures>& bank)
{
    std::vector<double> levels;
    for (const PlayFigures& f : bank)
        if (f.delivery == kDeliveries[0] && !f.newInstance && f.velocityDb.count(kPlayedVelocity))
            levels.push_back(f.VelocityDb(kPlayedVelocity));
    if (levels.empty())
        return;
    std::printf("[play] balance at %d Hz: single keys at velocity 100 from %.1f to %.1f dBFS (spread %.1f dB, "
                "standard deviation %.1f dB)\n",
                RateHz(), *std::min_element(levels.begin(), levels.end()),
                *std::max_element(levels.begin(), levels.end()), SpreadOf(levels), StandardDeviation(levels));
}

// One render of one gesture for one entry.
struct Job {
    size_t entry = 0;
    Gesture gesture = Gesture::kVelocity;
    int velocity = kPlayedVelocity;
};

// Renders the jobs, measuring each render as it comes in (the entries' own locks keep two measures
// of one entry apart) and letting its samples and files go.
class BankSession {
public:
    explicit BankSession(std::vector<PlayFigures>& figures)
        : mFigures(figures), mScratch(Scratch("orvex_bankplay")), mLocks(figures.size())
    {
    }
    ~BankSession() { OrvexTest::RemoveTree(mScratch); }
    BankSession(const BankSession&) = delete;
    BankSession& operator=(const BankSession&) = delete;

    // The state the entry's first-note render leaves, restored for its restore gesture.
    std::filesystem::path SavedState(size_t entry) const
    {
        return mScratch / ("entry" + std::to_string(entry) + ".state");
    }

    void Add(const Job& job)
    {
        const PlayFigures& f = mFigures[job.entry];
        const Phrase phrase = PhraseOf(job.gesture, f.TouchOf(), job.velocity);
        const std::string stem = "entry" + std::to_string(job.entry) + "." +
                                 std::to_string(static_cast<int>(job.gesture)) + "." + std::to_string(job.velocity);
        const auto midi = mScratch / (stem + ".mid");
        WriteBytes(midi, phrase.midi.FileBytes());
        std::string state;
        if (job.gesture == Gesture::kRestored)
            state = SavedState(job.entry).string();
        else if (!f.newInstance)
            state = BankFixture::GeneratedPath(f.preset->patch.name);
        Render render;
        render.wav = mScratch / (stem + ".wav");
        render.command = StateRender(state, midi, phrase.seconds, render.wav) + " --controllers " + f.delivery;
        if (job.gesture == Gesture::kFirstNote)
            render.command += " --save-state " + ShellWord(SavedState(job.entry).string());
        for (const double at : phrase.everyValueAt)
            render.command += " --every-value " + std::to_string(at);
        mRenders.push_back(std::move(render));
        mJobs.push_back(job);
    }

    // Everything added since the last run.
    void Run()
    {
        RenderAll(mRenders, [this](size_t index, Render& render) {
            const Job& job = mJobs[index];
            std::lock_guard<std::mutex> lock(mLocks[job.entry]);
            PlayFigures& entry = mFigures[job.entry];
            if (render.run.status != 0 || render.wave.channels.empty())
                entry.failedRuns.push_back(render.command + "\n" + render.run.output);
            else
                Measure(entry, job.gesture, job.velocity, render.wave);
            render.wave = {};
            std::error_code ignored;
            std::filesystem::remove(render.wav, ignored);
        });
        mRenders.clear();
        mJobs.clear();
    }

private:
    std::vector<PlayFigures>& mFigures;
    std::filesystem::path mScratch;
    std::vector<std::mutex> mLocks;
    std::vector<Render> mRenders;
    std::vector<Job> mJobs;
};

// The host delivery's gestures of one entry.
void AddGestures(BankSession& session, size_t entry, bool processorDelivery)
{
    for (const Gesture gesture : PlayedGestures()) {
        const bool here = processorDelivery ? PlayedInProcessorDeliveryHere(gesture) : !ProcessorDeliveryOnly(gesture);
        if (gesture == Gesture::kRestored || !here)
            continue;
        if (gesture != Gesture::kVelocity) {
            session.Add({entry, gesture, kPlayedVelocity});
            continue;
        }
        for (const int velocity : PlayedVelocities())
            session.Add({entry, gesture, velocity});
    }
}

// Every preset and a new instance played once per process in every gesture the selected cases read:
// first in the host's delivery, then the state the first note's render left restored into a new
// instance, and the gestures a controller shapes in the processor's delivery (the rest of that
// delivery's figures are the host's: notes reach the processor alike).
const std::vector<PlayFigures>& BankPlayed()
{
    static const std::vector<PlayFigures> bank = [] {
        std::vector<PlayFigures> figures;
        const auto& presets = BankFixture::Bank().Presets();
        for (const std::string delivery : kDeliveries) {
            for (const FactoryPreset& preset : presets) {
                PlayFigures entry;
                entry.preset = &preset;
                entry.label = preset.patch.name;
                entry.delivery = delivery;
                figures.push_back(std::move(entry));
            }
            // A new instance plays Default from its own start, with no preset loaded.
            PlayFigures fresh;
            fresh.preset = &presets.front();
            fresh.label = "(new instance)";
            fresh.newInstance = true;
            fresh.delivery = delivery;
            figures.push_back(std::move(fresh));
        }
        const size_t perDelivery = presets.size() + 1;
        BankSession session(figures);
        for (size_t entry = 0; entry < perDelivery; ++entry)
            AddGestures(session, entry, false);
        session.Run();
        for (size_t entry = perDelivery; entry < figures.size(); ++entry) {
            const std::string delivery = figures[entry].delivery;
            figures[entry] = figures[entry - perDelivery];
            figures[entry].delivery = delivery;
            AddGestures(session, entry, true);
        }
        if (Played(Gesture::kRestored))
            for (size_t entry = 0; entry < perDelivery; ++entry)
                session.Add({entry, Gesture::kRestored, kPlayedVelocity});
        session.Run();
        PrintTable(figures);
        PrintBalance(figures);
        return figures;
    }();
    return bank;
}

class BankPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const PlayFigures& entry : BankPlayed())
            ASSERT_TRUE(entry.failedRuns.empty()) << entry.label << ": " << entry.failedRuns.front();
    }
    static std::string Trace(const PlayFigures& entry) { return entry.label + " (" + entry.delivery + ")"; }
};

// The sample peak of every gesture at velocity 127 with every voice a preset has, at or under
// -1 dBFS; the chords held long enough for the slowest attack's peak.
TEST_F(BankPlay, EveryGestureAtFullVelocityKeepsItsHeadroom)
{
    constexpr Gesture peaks[] = {Gesture::kChord, Gesture::kLowChord, Gesture::kTwoHands, Gesture::kArpeggio,
                                 Gesture::kRun,   Gesture::kPedalRun, Gesture::kVelocity};
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        EXPECT_EQ(entry.clipped, 0u) << "samples at full scale";
        for (const Gesture gesture : peaks)
            EXPECT_LE(entry.Peak(gesture), kHeadroomDb) << NameOf(gesture);
        EXPECT_LE(kAttackTopFactor * AttackSeconds(*entry.preset) + kAttackTopRoom, kChordHold)
            << "the chords are let go before the preset's attack reaches its top";
    }
}

TEST_F(BankPlay, ASingleKeySitsInTheBanksBand)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        EXPECT_NEAR(entry.VelocityDb(kPlayedVelocity), kSingleNoteDb, kSingleNoteBandDb) << "a key at velocity 100";
    }
}

// A key struck again while it rings, and pressed again once it rang out, keeps its level over every
// strike and press, at the preset's key, an octave up and at C2, where detuned voices beat slowest.
// A preset whose swing between presses is its sound says so ("a level of its own"), over the whole
// keyboard or the keys it names, and swings there within a bound; the strikes' floor holds for all.
TEST_F(BankPlay, ARingingKeyStruckAgainKeepsItsLevel)
{
    constexpr Gesture strikes[] = {Gesture::kRepeat, Gesture::kRepeatHigh, Gesture::kRepeatLow};
    constexpr Gesture lines[] = {Gesture::kRepeat, Gesture::kRepeatHigh, Gesture::kRepeatLow, Gesture::kAgain,
                                 Gesture::kAgainLow};
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        const Promise promise = PromiseOf(*entry.preset);
        for (const Gesture gesture : strikes) {
            const KeyLine& line = entry.keyLines.at(gesture);
            EXPECT_GE(line.WorstDrop(), -kRestrikeDropDb)
                << NameOf(gesture) << ": the quietest against the first, " << line.Text();
        }
        for (const Gesture gesture : lines) {
            const KeyLine& line = entry.keyLines.at(gesture);
            const bool declared = promise.LevelOfItsOwnAt(StruckKey(gesture, entry.Key()));
            EXPECT_LE(line.Spread(), declared ? kDeclaredSwingDb : kKeyLineSpreadDb)
                << NameOf(gesture) << ": the loudest against the quietest, " << line.Text()
                << (declared ? " (a level of its own, as the comment says)" : "");
        }
    }
}

// Presets whose comment says velocity sets their level span at least 24 dB from velocity 1 to 127
// over an even curve: every step of the ladder louder, none far over or under its share. Presets
// that play at one level say so, are of a kind played flat, and are flat.
TEST_F(BankPlay, DynamicPresetsFollowVelocityAndEveryCommentSaysHow)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        const Promise promise = PromiseOf(*entry.preset);
        EXPECT_TRUE(promise.mentionsVelocity) << "the comment does not say what velocity does: "
                                              << entry.preset->patch.comment;
        const double full = entry.VelocityDb(kFullVelocity);
        const int softest = AtBankRate() ? kTouchLadder[0] : kSoftVelocity;
        if (promise.flatVelocity) {
            EXPECT_FALSE(PlayedDynamically(*entry.preset)) << "a " << entry.preset->patch.type << " is played dynamically";
            EXPECT_NEAR(entry.VelocityDb(softest), full, kFlatVelocityDb) << "velocity " << softest << " against 127";
            continue;
        }
        EXPECT_LE(entry.VelocityDb(kSoftVelocity), full - kSoftUnderFullDb)
            << "velocity 30: " << entry.VelocityDb(kSoftVelocity) << " dB, 127: " << full << " dB";
        if (!AtBankRate())
            continue;
        const double span = full - entry.VelocityDb(kTouchLadder[0]);
        EXPECT_GE(span, kTouchSpanDb) << "velocity 1 against 127";
        const double even = span / static_cast<double>(std::size(kTouchLadder) - 1);
        for (size_t step = 1; step < std::size(kTouchLadder); ++step) {
            const double rise = entry.VelocityDb(kTouchLadder[step]) - entry.VelocityDb(kTouchLadder[step - 1]);
            EXPECT_LE(rise, kEvenStepShare * even) << "velocity " << kTouchLadder[step - 1] << " to " << kTouchLadder[step];
            EXPECT_GE(rise, kLeastStepShare * even) << "velocity " << kTouchLadder[step - 1] << " to " << kTouchLadder[step];
        }
    }
}

// A key struck with the wheel at either end sounds its range away from one struck at rest, at the
// same moments of the note (a drum's falling pitch, a riser's rising one, a sequence's steps, a
// vibrato's swing), in every preset whose keys have a pitch; and a sounding held key follows
// the wheel moved under it, against the key held without it.
TEST_F(BankPlay, ThePitchWheelBendsEveryPitchedPresetByItsRange)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        const double range = 100.0 * PromiseOf(*entry.preset).bendSemitones;
        if (BankExpectations::ExpectationOf(*entry.preset).tonal) {
            ASSERT_TRUE(entry.HasPitch()) << "no pitch found";
        }
        // Where the held key still sounds with a pitch of its own (a pluck or a drum has gone by then,
        // an echo mixes in the key's pitch from before the move).
        if (entry.heldDb > entry.VelocityDb(kPlayedVelocity) - 30.0 && entry.HeldBendUpCents() != 0.0 &&
            !HasEcho(*entry.preset)) {
            EXPECT_NEAR(entry.HeldBendUpCents(), range, kBendToleranceCents) << "moved full up under the held key";
            EXPECT_NEAR(entry.HeldBendDownCents(), -range, kBendToleranceCents) << "moved full down under the held key";
        }
        if (entry.HasPitch()) {
            EXPECT_NEAR(entry.BentUpCents(), range, kBendToleranceCents) << "struck full up";
            EXPECT_NEAR(entry.BentDownCents(), -range, kBendToleranceCents) << "struck full down";
        }
    }
}

TEST_F(BankPlay, TheSustainPedalHoldsAReleasedKey)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        if (entry.heldDb < entry.VelocityDb(kPlayedVelocity) - 40.0)
            continue; // nothing rings by then, held or not (a drum)
        EXPECT_NEAR(entry.pedalDb, entry.heldDb, kPedalHoldDb) << "0.3 s after the key was let go under the pedal";
    }
}

TEST_F(BankPlay, TheModWheelAndPressureDoWhatTheCommentSays)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        const Promise promise = PromiseOf(*entry.preset);
        if (Played(Gesture::kModWheel)) {
            const std::string wheel = Kept(promise.wheel, entry.wheelOff, entry.WheelOn());
            EXPECT_TRUE(wheel.empty()) << "mod wheel: " << wheel;
        }
        if (!promise.pressure.empty()) {
            const std::string pressure = Kept(promise.pressure, entry.pressureOff, entry.pressureOn);
            EXPECT_TRUE(pressure.empty()) << "pressure: " << pressure;
        }
    }
}

// Default's wheel brings in a vibrato.
TEST_F(BankPlay, DefaultsWheelAddsVibrato)
{
    if (!Played(Gesture::kModWheel))
        GTEST_SKIP() << "the mod wheel is played at the bank's own rate";
    for (const PlayFigures& entry : BankPlayed()) {
        if (entry.preset->patch.name != "Default")
            continue;
        SCOPED_TRACE(Trace(entry));
        EXPECT_NE(PromiseOf(*entry.preset).wheel.find("vibrato"), std::string::npos);
        EXPECT_TRUE(Kept("vibrato", entry.wheelOff, entry.WheelOn()).empty())
            << Kept("vibrato", entry.wheelOff, entry.WheelOn());
    }
}

TEST_F(BankPlay, TheFirstNoteSoundsAsALaterOneDoes)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(Trace(entry));
        EXPECT_LE(std::abs(entry.firstEarlyDb), kFirstNoteDb) << "its first 20 ms after the preset's load";
        EXPECT_LE(std::abs(entry.firstLoudestDb), kFirstNoteDb) << "its loudest 50 ms after the preset's load";
        EXPECT_LE(std::abs(entry.restoredEarlyDb), kFirstNoteDb) << "its first 20 ms after a state restore";
        EXPECT_LE(std::abs(entry.restoredLoudestDb), kFirstNoteDb) << "its loudest 50 ms after a state restore";
        EXPECT_LE(std::abs(entry.realTimeEarlyDb), kFirstNoteDb) << "its first 20 ms with every value handed over";
        EXPECT_LE(std::abs(entry.realTimeLoudestDb), kFirstNoteDb) << "its loudest 50 ms with every value handed over";
        if (const auto handed = entry.handOverLevels.find(Gesture::kRealTimeStart); handed != entry.handOverLevels.end()) {
            static const char* const where[] = {"the first 4 ms", "the first 20 ms", "a held note"};
            const std::vector<double>& none = entry.handOverLevels.at(Gesture::kFirstNote);
            for (size_t at = 0; at < handed->second.size() && at < none.size(); ++at)
                EXPECT_NEAR(handed->second[at], none[at], kFirstNoteDb)
                    << where[at] << " with every value handed over, against none handed over";
        }
        if (BankExpectations::ExpectationOf(*entry.preset).tonal) {
            EXPECT_LE(std::abs(entry.firstGlideCents), kGlideCents) << "its start glides in from another key";
        }
    }
}

} // namespace
