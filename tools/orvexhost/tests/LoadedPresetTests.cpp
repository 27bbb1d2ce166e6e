// A preset sounds the same whatever way it reaches the instrument while it plays: the first note
// struck at once after the load echoes at the preset's own delay times, as it does from an
// instance that had the preset before its first block, and sounds at the preset's own master
// volume from its first sample, at 44.1, 48 and 96 kHz; restored as a state, it sounds from the
// very sample it does on an instance that had it from the start, at every host block size and
// wherever in the engine's block the state lands. The ways a host delivers it: its setState (a
// project restored, a preset it keeps as a state). Values a host sets are automation, however many
// it sets in one block, every automatable one included (JUCE's hosting, and a host that is not
// JUCE handing them to the processor and the edit controller): each glides as a knob moved under
// the music does.
#include "HostRun.h"
#include "WaveReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kLoadAt = 0.5; // seconds into the render
constexpr double kStrikeAt = 0.51; // the key struck after the load of the level test
constexpr double kLeftMs = 100.0;  // TIME_LEFT_DELAY 0.4
constexpr double kRightMs = 500.0; // TIME_RIGHT_DELAY 0.6
constexpr int64_t kEngineBlock = 44; // the engine renders blocks of 44 frames at every rate

// The time of a frame's middle, written so that the host takes it for that frame.
std::string FrameTime(int64_t frame, int rate)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(12) << (static_cast<double>(frame) + 0.5) / rate;
    return text.str();
}

enum class Way { kFirstBlock, kHostState, kHostValues, kValuesToProcessor, kKnobMove };

const char* Name(Way way)
{
    switch (way) {
    case Way::kFirstBlock: return "the preset before the first block";
    case Way::kHostState: return "the host's setState while it plays";
    case Way::kHostValues: return "every value automated by a JUCE host in one block while it plays";
    case Way::kValuesToProcessor: return "every value automated to the processor and the controller in one block";
    case Way::kKnobMove: return "the knobs moved under the music";
    }
    return "?";
}

// Values a host sets glide, however many of them; a load lands them.
bool Glides(Way way)
{
    return way == Way::kHostValues || way == Way::kValuesToProcessor || way == Way::kKnobMove;
}

class LoadedPreset : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sCopy = new BundleCopy("orvex-loaded-preset", "");
        // Before the load: a patch whose delay runs at other times, its own mix silent.
        sBefore = SaveState("before", "--set AMOUNT_AUDIO2_MIXER=0@0 --set DRY_WET_DELAY=0.5@0 "
                                      "--set TIME_LEFT_DELAY=0.9@0 --set TIME_RIGHT_DELAY=0.9@0");
        // The preset: the delay all wet (the output is its echo alone), no feedback.
        const std::string preset = "--set AMOUNT_AUDIO2_MIXER=1@0 --set DEPTH_VIBRATO=0@0 --set FEEDBACK_LEFT_DELAY=0@0 "
                                   "--set FEEDBACK_RIGHT_DELAY=0@0 ";
        sEcho = SaveState("echo", preset + "--set DRY_WET_DELAY=1@0 --set TIME_LEFT_DELAY=0.4@0 --set TIME_RIGHT_DELAY=0.6@0");
        sDry = SaveState("dry", preset + "--set DRY_WET_DELAY=0@0 --set TIME_LEFT_DELAY=0.4@0 --set TIME_RIGHT_DELAY=0.6@0");
        // The same with the knobs where the knob row starts them.
        sEchoAway = SaveState("echo-away", preset + "--set DRY_WET_DELAY=1@0 --set TIME_LEFT_DELAY=0.9@0 "
                                                    "--set TIME_RIGHT_DELAY=0.9@0");
        sDryAway = SaveState("dry-away", preset + "--set DRY_WET_DELAY=0@0 --set TIME_LEFT_DELAY=0.9@0 "
                                                  "--set TIME_RIGHT_DELAY=0.9@0");
        // A patch sounding its key through the load, then the preset at two master volumes.
        const std::string plain = "--set AMOUNT_AUDIO2_MIXER=1@0 --set DEPTH_VIBRATO=0@0 --set DRY_WET_DELAY=0@0 ";
        sSounding = SaveState("sounding", plain + "--set VOLUME_GENERAL=0.3@0");
        sLoud = SaveState("loud", plain + "--set VOLUME_GENERAL=0.8@0");
        sSoft = SaveState("soft", plain + "--set VOLUME_GENERAL=0.5@0");
    }
    static void TearDownTestSuite()
    {
        delete sCopy;
        sCopy = nullptr;
    }

    // A state the plug-in wrote after the host set those values, its effects panel open (the
    // panel is the plug-in's own setting, held in its state: a preset with a delay opens it).
    static std::filesystem::path SaveState(const std::string& name, const std::string& settings)
    {
        const std::filesystem::path path = sCopy->root / (name + ".state");
        const CommandRun run = sCopy->Host("automate " + ShellWord(sCopy->bundle.string()) + " --seconds 0.05 " + settings +
                                           " --save-state " + ShellWord(path.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string closed = " 13 TRAPPE_EFFETS 0 ";
        const size_t at = text.find(closed);
        EXPECT_NE(at, std::string::npos) << "the state names no closed effects panel";
        if (at != std::string::npos)
            text.replace(at, closed.size(), " 13 TRAPPE_EFFETS 1 ");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    // Key 60 struck right after the preset arrived (its delay all wet, or off).
    static WaveChannels Play(Way way, int rate, bool echo)
    {
        const std::filesystem::path wav =
            sCopy->root / ("render-" + std::to_string(static_cast<int>(way)) + "-" + std::to_string(rate) + ".wav");
        const std::string preset = ShellWord((echo ? sEcho : sDry).string());
        const std::string at = "@" + std::to_string(kLoadAt);
        std::string arguments = " --rate " + std::to_string(rate) + " --seconds 1.4 --notes 60 --velocity 100 --notes-at " +
                                std::to_string(kLoadAt) + " --out " + ShellWord(wav.string());
        std::string command = "render ";
        switch (way) {
        case Way::kFirstBlock: arguments += " --preset " + preset; break;
        case Way::kHostState: arguments += " --preset " + ShellWord(sBefore.string()) + " --state-at " + preset + at; break;
        case Way::kHostValues: arguments += " --preset " + ShellWord(sBefore.string()) + " --values-at " + preset + at; break;
        case Way::kValuesToProcessor:
            arguments += " --controllers processor --preset " + ShellWord(sBefore.string()) + " --values-at " + preset + at;
            break;
        case Way::kKnobMove:
            command = "automate ";
            arguments += " --preset " + ShellWord((echo ? sEchoAway : sDryAway).string()) + " --set TIME_LEFT_DELAY=0.4" +
                         at + " --set TIME_RIGHT_DELAY=0.6" + at;
            break;
        }
        const CommandRun run = sCopy->Host(command + ShellWord(sCopy->bundle.string()) + arguments);
        EXPECT_EQ(run.status, 0) << Name(way) << ": " << run.output;
        WaveChannels channels = ReadChannels(wav);
        std::filesystem::remove(wav);
        return channels;
    }

    // Key 48 held from 0.26 s, the preset at that volume arriving at 0.5 s, key 60 struck 10 ms later
    // (the engine takes what a host block brings at its own next block: on a grid of its own).
    static std::vector<float> PlayAtVolume(Way way, int rate, bool loud)
    {
        const std::filesystem::path wav = sCopy->root / ("level-" + std::to_string(static_cast<int>(way)) + ".wav");
        const std::string preset = ShellWord((loud ? sLoud : sSoft).string());
        const std::string at = "@" + std::to_string(kLoadAt);
        const std::string sounding = " --preset " + ShellWord(sSounding.string());
        std::string arguments = " --rate " + std::to_string(rate) + " --seconds 0.7 --notes 48,60 --velocity 100 " +
                                "--notes-at " + std::to_string(kStrikeAt - 0.25) + " --out " + ShellWord(wav.string());
        std::string command = "render ";
        switch (way) {
        case Way::kFirstBlock: arguments += " --preset " + preset; break;
        case Way::kHostState: arguments += sounding + " --state-at " + preset + at; break;
        case Way::kHostValues: arguments += sounding + " --values-at " + preset + at; break;
        case Way::kValuesToProcessor: arguments += " --controllers processor" + sounding + " --values-at " + preset + at; break;
        case Way::kKnobMove:
            command = "automate ";
            arguments += sounding + " --set VOLUME_GENERAL=" + (loud ? "0.8" : "0.5") + at;
            break;
        }
        const CommandRun run = sCopy->Host(command + ShellWord(sCopy->bundle.string()) + arguments);
        EXPECT_EQ(run.status, 0) << Name(way) << ": " << run.output;
        WaveChannels channels = ReadChannels(wav);
        std::filesystem::remove(wav);
        return channels.channels.empty() ? std::vector<float>() : channels.channels[0];
    }

    // As PlayAtVolume's knob move, at that host block size, with the first `lanes` automatable
    // values (all of them for 0) set in the volume's host block, each to the value it holds, by
    // JUCE's hosting ("host") or to the processor and the controller ("processor").
    static std::vector<float> PlayVolumeAmongLanes(const std::string& delivery, int rate, int block, size_t lanes,
                                                   bool loud)
    {
        const std::filesystem::path wav = sCopy->root / "lanes.wav";
        const std::string at = "@" + std::to_string(kLoadAt);
        std::string arguments = " --rate " + std::to_string(rate) + " --block " + std::to_string(block) +
                                " --seconds 0.7 --notes 48,60 --velocity 100 --notes-at " +
                                std::to_string(kStrikeAt - 0.25) + " --controllers " + delivery + " --preset " +
                                ShellWord(sSounding.string()) + " --values-at " + ShellWord(sSounding.string()) + at +
                                (lanes > 0 ? " --values-count " + std::to_string(lanes) : std::string()) +
                                " --set VOLUME_GENERAL=" + (loud ? "0.8" : "0.5") + at + " --out " +
                                ShellWord(wav.string());
        const CommandRun run = sCopy->Host("automate " + ShellWord(sCopy->bundle.string()) + arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        WaveChannels channels = ReadChannels(wav);
        std::filesystem::remove(wav);
        return channels.channels.empty() ? std::vector<float>() : channels.channels[0];
    }

    // Key 60 struck 10 ms after `loadFrame` at that host block size: on an instance that had the
    // preset before its first block, or on one playing another patch whose host restored the
    // preset (setState) before the host block starting at `loadFrame`.
    static std::vector<float> PlayAfterLoad(bool restored, int rate, int block, int64_t loadFrame)
    {
        const std::filesystem::path wav = sCopy->root / (restored ? "restored.wav" : "fresh.wav");
        const int64_t strike = loadFrame + rate / 100;
        std::string arguments = " --rate " + std::to_string(rate) + " --block " + std::to_string(block) +
                                " --seconds " + FrameTime(strike + rate / 10, rate) + " --notes 60 --velocity 100 --notes-at " +
                                FrameTime(strike, rate) + " --out " + ShellWord(wav.string());
        if (restored)
            arguments += " --preset " + ShellWord(sBefore.string()) + " --state-at " + ShellWord(sLoud.string()) + "@" +
                         FrameTime(loadFrame, rate);
        else
            arguments += " --preset " + ShellWord(sLoud.string());
        const CommandRun run = sCopy->Host("render " + ShellWord(sCopy->bundle.string()) + arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        WaveChannels channels = ReadChannels(wav);
        std::filesystem::remove(wav);
        return channels.channels.empty() ? std::vector<float>() : channels.channels[0];
    }

    static BundleCopy* sCopy;
    static std::filesystem::path sBefore, sEcho, sDry, sEchoAway, sDryAway, sSounding, sLoud, sSoft;
};

BundleCopy* LoadedPreset::sCopy = nullptr;
std::filesystem::path LoadedPreset::sBefore, LoadedPreset::sEcho, LoadedPreset::sDry, LoadedPreset::sEchoAway,
    LoadedPreset::sDryAway, LoadedPreset::sSounding, LoadedPreset::sLoud, LoadedPreset::sSoft;

size_t FirstSound(const std::vector<float>& x, size_t from)
{
    for (size_t n = from; n < x.size(); ++n)
        if (x[n] != 0.0f)
            return n;
    return x.size();
}

// How far the echo strays from the dry note moved by `ms` (the echo of sample n sounds at
// n + trunc(ms x fs / 1000) + 1) and doubled (the dry note is panned to the centre), over the
// note and 0.3 s of its echo, against the dry note's peak.
double EchoStray(const std::vector<float>& echo, const std::vector<float>& dry, double ms, double rate)
{
    const auto load = static_cast<size_t>(kLoadAt * rate);
    const auto lag = static_cast<size_t>(std::trunc(ms * rate / 1000.0)) + 1;
    const size_t end = std::min({FirstSound(dry, load) + lag + static_cast<size_t>(0.3 * rate), echo.size(), dry.size()});
    double peak = 0.0;
    double stray = 0.0;
    for (size_t n = load; n < end; ++n) {
        const double expected = n >= load + lag ? 2.0 * dry[n - lag] : 0.0;
        peak = std::max(peak, std::fabs(expected));
        stray = std::max(stray, std::fabs(echo[n] - expected));
    }
    return peak > 0.0 ? stray / peak : 1.0;
}

TEST_F(LoadedPreset, TheFirstNoteEchoesAtThePresetsTimesHoweverTheHostDeliversIt)
{
    for (const int rate : {44100, 48000, 96000}) {
        for (const Way way : {Way::kFirstBlock, Way::kHostState, Way::kHostValues, Way::kValuesToProcessor, Way::kKnobMove}) {
            SCOPED_TRACE(std::string(Name(way)) + " at " + std::to_string(rate));
            const WaveChannels echo = Play(way, rate, true);
            const WaveChannels dry = Play(way, rate, false);
            ASSERT_EQ(echo.channels.size(), 2u);
            ASSERT_EQ(dry.channels.size(), 2u);
            ASSERT_LT(FirstSound(dry.channels[0], static_cast<size_t>(kLoadAt * rate)), dry.channels[0].size());
            const double left = EchoStray(echo.channels[0], dry.channels[0], kLeftMs, rate);
            const double right = EchoStray(echo.channels[1], dry.channels[1], kRightMs, rate);
            if (Glides(way)) {
                // The times glide from where the knobs stood: the echo bends and comes early.
                EXPECT_GT(left, 0.1);
                EXPECT_GT(right, 0.1);
            } else {
                // The WAV's 24 bits: a few parts in a million of the peak.
                EXPECT_LT(left, 1e-4) << "left echo";
                EXPECT_LT(right, 1e-4) << "right echo";
            }
        }
    }
}

// The ratio two renders that differ only in the master volume settle at (over their last 0.1 s),
// and the softer one's peak there; none for renders that cannot be compared.
struct Settled {
    double ratio = 0.0;
    double softPeak = 0.0;
};
std::optional<Settled> SettledRatio(const std::vector<float>& loud, const std::vector<float>& soft, int rate)
{
    EXPECT_EQ(loud.size(), soft.size());
    EXPECT_GT(loud.size(), static_cast<size_t>(0.65 * rate));
    if (loud.size() != soft.size() || loud.size() <= static_cast<size_t>(0.65 * rate))
        return std::nullopt;
    double sumLoud = 0.0;
    double sumSoft = 0.0;
    Settled settled;
    for (size_t n = loud.size() - static_cast<size_t>(0.1 * rate); n < loud.size(); ++n) {
        sumLoud += std::fabs(loud[n]);
        sumSoft += std::fabs(soft[n]);
        settled.softPeak = std::max(settled.softPeak, std::fabs(static_cast<double>(soft[n])));
    }
    EXPECT_GT(sumSoft, 0.0);
    if (sumSoft <= 0.0)
        return std::nullopt;
    settled.ratio = sumLoud / sumSoft;
    return settled;
}

// How far two renders that differ only in the master volume stray from the ratio they settle at
// from the key's first sample on, against their peak (1 for renders that cannot be compared).
double StrayFromOneRatio(const std::vector<float>& loud, const std::vector<float>& soft, int rate)
{
    const std::optional<Settled> settled = SettledRatio(loud, soft, rate);
    if (!settled)
        return 1.0;
    const double ratio = settled->ratio;
    double peak = 0.0;
    double stray = 0.0;
    for (size_t n = static_cast<size_t>(kStrikeAt * rate); n < loud.size(); ++n) {
        peak = std::max(peak, std::fabs(static_cast<double>(loud[n])));
        stray = std::max(stray, std::fabs(loud[n] - ratio * soft[n]));
    }
    EXPECT_GT(peak, 0.0);
    return peak > 0.0 ? stray / peak : 1.0;
}

// Two loads that differ only in the preset's master volume sound in one ratio from the key's
// first sample; values a host sets, all of them in one block included, glide there.
TEST_F(LoadedPreset, TheFirstNoteSoundsAtThePresetsVolumeFromItsFirstSample)
{
    for (const int rate : {44100, 48000, 96000}) {
        for (const Way way : {Way::kFirstBlock, Way::kHostState, Way::kHostValues, Way::kValuesToProcessor, Way::kKnobMove}) {
            SCOPED_TRACE(std::string(Name(way)) + " at " + std::to_string(rate));
            const double stray = StrayFromOneRatio(PlayAtVolume(way, rate, true), PlayAtVolume(way, rate, false), rate);
            if (Glides(way))
                EXPECT_GT(stray, 1e-3) << "the volume knob glides";
            else
                EXPECT_LT(stray, 1e-4);
        }
    }
}

// How long two renders that differ only in the master volume set at `from` spend between their
// ratios, in milliseconds: before the change they are one (both at the volume before), after it
// the ratio they settle at; a volume that lands crosses at once, one that glides spends about a
// millisecond or more between them.
// Only samples above a fifth of the softer one's settled peak count (the ratio is exact there).
double MillisecondsBetweenRatios(const std::vector<float>& loud, const std::vector<float>& soft, size_t from, int rate)
{
    const std::optional<Settled> found = SettledRatio(loud, soft, rate);
    if (!found)
        return 0.0;
    const double settled = found->ratio;
    const double peak = found->softPeak;
    const double low = std::min(1.0, settled) + 0.1 * std::fabs(settled - 1.0);
    const double high = std::max(1.0, settled) - 0.1 * std::fabs(settled - 1.0);
    size_t between = 0;
    for (size_t n = from; n < loud.size(); ++n) {
        if (std::fabs(soft[n]) < 0.2 * peak)
            continue;
        const double ratio = static_cast<double>(loud[n]) / soft[n];
        if (ratio > low && ratio < high)
            ++between;
    }
    return 1000.0 * static_cast<double>(between) / rate;
}

// Automation keeps every glide however many lanes a host plays in one block: the master volume set
// with the first N automatable values in its host block (each to the value it holds, every one of
// them for the last) glides as it does alone, by JUCE's hosting and by a host handing them to the
// processor and the controller, at every rate and host block size.
TEST_F(LoadedPreset, TheVolumeGlidesHoweverManyLanesAreAutomatedInItsBlock)
{
    for (const int rate : {44100, 48000, 96000}) {
        for (const int block : {32, 512, 4096}) {
            for (const char* delivery : {"host", "processor"}) {
                for (const size_t lanes : {size_t{24}, size_t{100}, size_t{160}, size_t{0}}) {
                    SCOPED_TRACE((lanes == 0 ? std::string("every") : std::to_string(lanes)) +
                                 " lanes by " + delivery + " at " + std::to_string(rate) + " Hz, host blocks of " +
                                 std::to_string(block));
                    // From the host block the values come in.
                    const auto from = static_cast<size_t>(kLoadAt * rate) / block * block;
                    const double gliding = MillisecondsBetweenRatios(
                        PlayVolumeAmongLanes(delivery, rate, block, lanes, true),
                        PlayVolumeAmongLanes(delivery, rate, block, lanes, false), from, rate);
                    EXPECT_GT(gliding, 0.4) << "milliseconds the volume glides";
                }
            }
        }
    }
}

} // namespace

namespace {

// A state restored while the host plays leaves the engine's blocks where they stood on the host's
// frames, and the voice that plays on through the load (voice 0) where it stood: the first note
// struck after it reaches the same engine block, so it sounds from the same sample, with the same
// samples through its first 0.1 s, as on an instance that had the preset from its start. At every
// host block size, the state landing where an engine block starts and where one is part gathered.
TEST_F(LoadedPreset, TheFirstNoteAfterARestoredStateSoundsFromTheSampleAFreshInstancesDoes)
{
    for (const int rate : {44100, 48000, 96000}) {
        for (const int block : {32, 64, 441, 512, 4096}) {
            // Host blocks and engine blocks start together every lcm frames; one host block later
            // the engine's block is block % 44 frames in.
            const int64_t together = std::lcm<int64_t>(block, kEngineBlock);
            const int64_t first = (static_cast<int64_t>(0.2 * rate) / together + 1) * together;
            for (const int64_t loadFrame : {first, first + block}) {
                SCOPED_TRACE("at " + std::to_string(rate) + " Hz, host blocks of " + std::to_string(block) +
                             ", the state landing " + std::to_string(loadFrame % kEngineBlock) +
                             " frames into an engine block");
                const std::vector<float> fresh = PlayAfterLoad(false, rate, block, loadFrame);
                const std::vector<float> restored = PlayAfterLoad(true, rate, block, loadFrame);
                ASSERT_EQ(fresh.size(), restored.size());
                const size_t onset = FirstSound(fresh, static_cast<size_t>(loadFrame));
                ASSERT_LT(onset, fresh.size()) << "the fresh instance's note never sounded";
                const size_t restoredOnset = FirstSound(restored, static_cast<size_t>(loadFrame));
                EXPECT_EQ(static_cast<int64_t>(restoredOnset) - static_cast<int64_t>(onset), 0)
                    << "samples the restored instance's note starts late";
                // The same samples through the note's first 0.1 s.
                double peak = 0.0;
                double stray = 0.0;
                for (size_t n = onset; n < fresh.size(); ++n) {
                    peak = std::max(peak, std::fabs(static_cast<double>(fresh[n])));
                    stray = std::max(stray, std::fabs(static_cast<double>(restored[n]) - fresh[n]));
                }
                ASSERT_GT(peak, 0.0);
                EXPECT_LT(stray / peak, 1e-4);
            }
        }
    }
}

} // namespace
