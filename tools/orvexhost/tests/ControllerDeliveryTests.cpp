// MIDI controllers in both ways hosts deliver them: as JUCE's host does (the edit controller's
// setParamNormalized and the processor) and to the processor only (as Qtractor does).
#include "HostRun.h"
#include "WaveReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The RMS of the first channel from one time to another (seconds).
double Rms(const WaveChannel& wave, double from, double to)
{
    const auto first = static_cast<size_t>(from * wave.rate);
    const auto last = std::min(wave.samples.size(), static_cast<size_t>(to * wave.rate));
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += static_cast<double>(wave.samples[i]) * wave.samples[i];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// The first time (seconds) at which two renders' first channels differ by more than a step of
// 1/1000, -1 when they never do.
double FirstDifference(const WaveChannel& first, const WaveChannel& second)
{
    const size_t length = std::min(first.samples.size(), second.samples.size());
    for (size_t i = 0; i < length; ++i)
        if (std::abs(first.samples[i] - second.samples[i]) > 1.0e-3f)
            return static_cast<double>(i) / first.rate;
    return -1.0;
}

// The value --report printed for the name, -1 when the line is missing.
double Reported(const std::string& output, const std::string& name)
{
    const size_t at = output.find(name + " = ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + name.size() + 3);
}

// delivery, pick-up mode ("MIDITakeOverMode")
class AssignedController : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

// The factory layout's controller 74 (the filter cutoff) swept from the top to the bottom while a
// note sounds: the cutoff ends at its bottom, whatever the pick-up mode, and the note ends
// darker than with no controller at all.
TEST_P(AssignedController, ASweptCutoffEndsWhereTheControllerEnds)
{
    const auto& [delivery, takeover] = GetParam();
    BundleCopy copy(("orvex-cc-sweep-" + delivery).c_str(), "");
    SetTakeOverMode(copy, takeover.c_str());
    std::string sweep;
    constexpr int kSteps = 24;
    for (int step = 0; step <= kSteps; ++step)
        sweep += " --cc 74=" + std::to_string(127 - 127 * step / kSteps) + "@" + std::to_string(0.2 + 0.04 * step);
    // The note is held for 60 % of the render: up to 1.8 s; the sweep ends at 1.16 s. Without resonance
    // (the default patch's peak sweeps through the note's harmonics on the way down) the level
    // follows the cutoff alone.
    const std::string common = "automate " + ShellWord(copy.bundle.string()) + " --seconds 3 --block 256 --notes 60" +
                               " --set RESONANCE_FILTER=0@0 --controllers " + delivery +
                               " --report COARSE_TUNE_FILTER --out ";
    const std::filesystem::path swept = copy.root / "swept.wav";
    const std::filesystem::path plain = copy.root / "plain.wav";
    CommandRun run = copy.Host(common + ShellWord(swept.string()) + sweep);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), 0.0) << run.output;
    // The host heard of the moves: its own copy (what it shows, saves and sends back) ends there too.
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER (host)"), 0.0) << run.output;
    run = copy.Host(common + ShellWord(plain.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const double sweptLevel = Rms(ReadFirstChannel(swept), 1.3, 1.75);
    const double plainLevel = Rms(ReadFirstChannel(plain), 1.3, 1.75);
    ASSERT_GT(plainLevel, 0.0);
    // Half the level is 6 dB; the cutoff at its bottom takes well over 10 dB off this patch.
    EXPECT_LT(sweptLevel, 0.5 * plainLevel) << 20.0 * std::log10(sweptLevel) << " dB against "
                                            << 20.0 * std::log10(plainLevel) << " dB";
}

// JUCE's host hands each value to setParamNormalized (from a timer of its own) as well as to the
// processor, the processor only the last of each block: where the first values come the first way and
// the rest the second, none may be lost or applied twice (the "Hook" pick-up keeps its catch there).
INSTANTIATE_TEST_SUITE_P(Delivery, AssignedController,
                         ::testing::Values(std::make_tuple("host", "0"), std::make_tuple("host", "0.5"),
                                           std::make_tuple("host", "1"),
                                           std::make_tuple("processor", "0"), std::make_tuple("processor", "0.5"),
                                           std::make_tuple("processor", "1")),
                         [](const auto& info) {
                             const std::string mode = std::get<1>(info.param);
                             return std::get<0>(info.param) + (mode == "0" ? "_None" : mode == "0.5" ? "_Hook" : "_Scale");
                         });

// Scale pick-up: the cutoff set near one end, then the factory layout's controller 74 moved from far behind
// it toward that end in two quick moves, the last to the end itself. The first move leaves the cutoff
// ahead of the controller (scaled steps), the last takes it to the end with the controller. In both
// deliveries, and through JUCE's host with the plug-in's message thread held over the moves (a loaded
// machine: the edit controller takes the first values after the processor played them).
TEST(ScalePickUp, AControllerMovedToItsEndTakesTheParameterToThatEnd)
{
    struct Case {
        const char* name;
        const char* cutoff;
        int controller[3];
        double end;
    };
    constexpr Case kCases[] = {{"up", "0.9", {25, 64, 127}, 1.0}, {"down", "0.1", {102, 64, 0}, 0.0}};
    for (const char* delivery : {"processor", "host", "host --hold-messages 0.25:1.2"})
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ", " + delivery);
        BundleCopy copy(("orvex-scale-end-" + std::string(c.name)).c_str(), "");
        SetTakeOverMode(copy, "1");
        std::string moves;
        for (int step = 0; step < 3; ++step)
            moves += " --cc 74=" + std::to_string(c.controller[step]) + "@" + std::to_string(0.3 + 0.2 * step);
        const CommandRun run = copy.Host("automate " + ShellWord(copy.bundle.string()) + " --seconds 1.5 --block 256" +
                                         " --set COARSE_TUNE_FILTER=" + c.cutoff + "@0" +
                                         " --controllers " + delivery + " --report COARSE_TUNE_FILTER --out " +
                                         ShellWord((copy.root / "out.wav").string()) + moves);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), c.end) << run.output;
    }
}

// delivery, render speed
class ControllerJump : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

// The factory layout's controller 74 (the filter cutoff) opened at 0.2 s and shut at 1 s while a
// note sounds: the sound departs from the same render without the second move within one block of
// 1 s (the engine's latency is shorter than a block), however fast the host renders and whichever
// way it delivers the controller (offline: with the host's and the plug-in's message threads held all
// along), and the controller's copy and the host's follow once the message threads run.
TEST_P(ControllerJump, TheSoundFollowsTheControllerWithinOneBlock)
{
    const auto& [delivery, speed] = GetParam();
    BundleCopy copy(("orvex-cc-jump-" + delivery + "-" + speed).c_str(), "");
    SetTakeOverMode(copy, "0");
    constexpr int kBlock = 512;
    constexpr double kRate = 48000.0;
    // The note is held for 60 % of the render: up to 1.2 s.
    const std::string common = "render " + ShellWord(copy.bundle.string()) + " --seconds 2 --rate 48000 --block " +
                               std::to_string(kBlock) + " --notes 60 --cc 74=127@0.2 --controllers " + delivery +
                               " --speed " + speed + " --report COARSE_TUNE_FILTER --out ";
    const std::filesystem::path jump = copy.root / "jump.wav";
    const std::filesystem::path plain = copy.root / "plain.wav";
    CommandRun run = copy.Host(common + ShellWord(jump.string()) + " --cc 74=0@1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), 0.0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER (host)"), 0.0) << run.output;
    run = copy.Host(common + ShellWord(plain.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), 1.0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER (host)"), 1.0) << run.output;
    const double departs = FirstDifference(ReadFirstChannel(jump), ReadFirstChannel(plain));
    ASSERT_GE(departs, 0.0) << "the sound never followed the controller";
    EXPECT_GE(departs, 1.0 - kBlock / kRate) << "the sound changed before the controller moved";
    EXPECT_LE(departs, 1.0 + kBlock / kRate) << "the sound changed late";
}

INSTANTIATE_TEST_SUITE_P(Speed, ControllerJump,
                         ::testing::Combine(::testing::Values("host", "processor"),
                                            ::testing::Values("offline", "realtime")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

// kind of controller, delivery, render speed
class OtherControllerJump : public ::testing::TestWithParam<std::tuple<std::string, std::string, std::string>> {};

// The assignment that drives the filter cutoff (parameter 34) for the kind, in the copy's layout files.
void AssignToCutoff(const BundleCopy& copy, const std::string& kind)
{
    if (kind == "nrpn") {
        // NRPN and RPN numbers are looked up in the hardware controller's configuration.
        std::filesystem::create_directories(copy.resources / "controllers");
        std::ofstream(copy.resources / "controllers" / "controllers.prefmidi.xml", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n  <midiconfig name=\"Test Pad\">\n"
               "    <assignment nrpn=\"300\" paramid=\"34\" channel=\"0\"/>\n  </midiconfig>\n"
               "  <defaultmidiconfig name=\"Test Pad\"/>\n</rootnode>\n";
        return;
    }
    const std::string controller = kind == "bend" ? "129" : "128";
    std::ofstream(copy.resources / "plugin.prefmidi.xml", std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n  <midiconfig name=\"Generic\" factory=\"1\">\n"
        << "    <assignment controller=\"" << controller << "\" paramid=\"34\" channel=\"0\"/>\n"
        << "  </midiconfig>\n</rootnode>\n";
}

// The kind's messages that set the cutoff to value (0 or 127) at a time.
std::string MoveCutoff(const std::string& kind, int value, const std::string& at)
{
    const std::string byte = std::to_string(value);
    if (kind == "nrpn") // NRPN 300 (2 x 128 + 44), its 14-bit data word all ones or zeros
        return " --cc 99=2@" + at + " --cc 98=44@" + at + " --cc 6=" + byte + "@" + at + " --cc 38=" + byte + "@" + at;
    return " --cc " + std::string(kind == "bend" ? "129" : "128") + "=" + byte + "@" + at;
}

// NRPN data entry, pitch bend and channel pressure assigned to the filter cutoff, opened at 0.2 s
// and shut at 1 s while a note sounds: as for a control change above, the sound departs from the same
// render without the second move within one block of 1 s, at either speed and in either delivery
// (offline: with the message threads held all along), and the controller's copy follows. JUCE's host
// hands the edit controller the first controller values before the processor has seen one; a
// controller at 0.1 s that nothing is assigned to comes first, so that the values under test are the
// processor's.
TEST_P(OtherControllerJump, TheSoundFollowsTheControllerWithinOneBlock)
{
    const auto& [kind, delivery, speed] = GetParam();
    BundleCopy copy(("orvex-other-jump-" + kind + "-" + delivery + "-" + speed).c_str(), "");
    SetTakeOverMode(copy, "0");
    AssignToCutoff(copy, kind);
    constexpr int kBlock = 512;
    constexpr double kRate = 48000.0;
    const std::string common = "render " + ShellWord(copy.bundle.string()) + " --seconds 2 --rate 48000 --block " +
                               std::to_string(kBlock) + " --notes 60 --cc 20=0@0.1" + MoveCutoff(kind, 127, "0.2") +
                               " --controllers " + delivery + " --speed " + speed + " --report COARSE_TUNE_FILTER --out ";
    const std::filesystem::path jump = copy.root / "jump.wav";
    const std::filesystem::path plain = copy.root / "plain.wav";
    CommandRun run = copy.Host(common + ShellWord(jump.string()) + MoveCutoff(kind, 0, "1"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), 0.0) << run.output;
    run = copy.Host(common + ShellWord(plain.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, "COARSE_TUNE_FILTER"), 1.0) << run.output;
    const double departs = FirstDifference(ReadFirstChannel(jump), ReadFirstChannel(plain));
    ASSERT_GE(departs, 0.0) << "the sound never followed the controller";
    EXPECT_GE(departs, 1.0 - kBlock / kRate) << "the sound changed before the controller moved";
    EXPECT_LE(departs, 1.0 + kBlock / kRate) << "the sound changed late";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherControllerJump,
                         ::testing::Combine(::testing::Values("nrpn", "bend", "pressure"),
                                            ::testing::Values("host", "processor"),
                                            ::testing::Values("offline", "realtime")),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param) + "_" +
                                    std::get<2>(info.param);
                         });

// delivery, render speed
class ProgramChanges : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

// A bank select and MIDI program changes select a playlist and presets on the message thread (a
// preset is read from files and the database there): whether the host passes a program change as MIDI
// (JUCE's hosts: a legacy controller event) or as the channel's program-change parameter to the
// processor only, every one is taken once, in order, the bank select before them; offline, once the
// message threads run again after the render (--report gives the plug-in's message thread its turns
// before the host ends).
TEST_P(ProgramChanges, EveryProgramChangeIsTakenInOrder)
{
    const auto& [delivery, speed] = GetParam();
    BundleCopy copy(("orvex-programs-" + delivery + "-" + speed).c_str(), "midi notice\n");
    const CommandRun run = copy.Host("render " + ShellWord(copy.bundle.string()) +
                                     " --seconds 1 --block 512 --notes 60 --cc 0=2@0.1 --program 3@0.2 --program 5@0.5"
                                     " --program 3@0.6 --controllers " + delivery + " --speed " + speed +
                                     " --report COARSE_TUNE_FILTER --out " +
                                     ShellWord((copy.root / "out.wav").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> taken;
    const std::string line = "Program Change message catch to select a preset chan 0 val ";
    for (size_t at = run.output.find(line); at != std::string::npos; at = run.output.find(line, at + 1))
        taken.push_back(run.output.substr(at + line.size(), run.output.find('\n', at) - at - line.size()));
    EXPECT_EQ(taken, (std::vector<std::string>{"0.023622", "0.0393701", "0.023622"})) << run.output; // 3, 5, 3 of 127
    const std::string bank = "Midi message catch to select a playlist 0 chan 0 val 0.015748"; // 2 of 127
    const size_t selected = run.output.find(bank);
    ASSERT_NE(selected, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(bank, selected + 1), std::string::npos) << run.output;
    EXPECT_LT(selected, run.output.find(line)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Deliveries, ProgramChanges,
                         ::testing::Combine(::testing::Values("host", "processor"),
                                            ::testing::Values("offline", "realtime")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

struct FirstValuesCase {
    int controller; // as --cc numbers it
    std::string parameter; // the parameter it drives
    std::string delivery;
};

std::vector<FirstValuesCase> FirstValuesCases()
{
    const std::pair<int, const char*> kControllers[] = {{129, "VST3_PitchBend"},
                                                        {128, "VST3_AfterTouch"},
                                                        {1, "VST3_CtrlModWheel"},
                                                        {64, "VST3_CtrlSustainOnOff"},
                                                        {74, "COARSE_TUNE_FILTER"}}; // the factory layout's
    std::vector<FirstValuesCase> cases;
    for (const auto& [controller, parameter] : kControllers)
        for (const char* delivery : {"host", "processor"})
            cases.push_back({controller, parameter, delivery});
    return cases;
}

void PrintTo(const FirstValuesCase& c, std::ostream* out)
{
    *out << "cc " << c.controller << " (" << c.parameter << "), " << c.delivery;
}

class FirstControllerValues : public ::testing::TestWithParam<FirstValuesCase> {};

// A controller's first values while the plug-in's message thread is held (a loaded machine): to the top
// at 1 s, to the bottom at 1.8 s, the thread let go at 2 s under the held key. JUCE's host hands the
// edit controller each value before the processor (whether the processor hears of them too is not known
// yet at the first): the first ones, taken late there, change nothing the processor already played. The
// sound is the sound of an idle machine, sample for sample, and the parameter ends at the bottom.
TEST_P(FirstControllerValues, TakenLateTheyChangeNothingThatWasPlayed)
{
    const auto& [controller, parameter, delivery] = GetParam();
    BundleCopy copy(("orvex-first-cc-" + std::to_string(controller) + "-" + delivery).c_str(), "");
    SetTakeOverMode(copy, "0");
    const std::string cc = " --cc " + std::to_string(controller) + "=";
    // The key is held for 60 % of the render: up to 2.4 s.
    const std::string common = "render " + ShellWord(copy.bundle.string()) +
                               " --seconds 4 --rate 48000 --block 512 --notes 60" + cc + "127@1" + cc + "0@1.8" +
                               " --controllers " + delivery + " --report " + parameter;
    const std::filesystem::path idle = copy.root / "idle.wav";
    const std::filesystem::path loaded = copy.root / "loaded.wav";
    CommandRun run = copy.Host(common + " --out " + ShellWord(idle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, parameter), 0.0) << run.output;
    run = copy.Host(common + " --hold-messages 0.9:2 --out " + ShellWord(loaded.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Reported(run.output, parameter), 0.0) << run.output;
    EXPECT_EQ(FirstDifference(ReadFirstChannel(idle), ReadFirstChannel(loaded)), -1.0)
        << "the sound departed (seconds) from an idle machine's";
}

INSTANTIATE_TEST_SUITE_P(Controllers, FirstControllerValues, ::testing::ValuesIn(FirstValuesCases()),
                         [](const auto& info) { return "cc" + std::to_string(info.param.controller) + "_" + info.param.delivery; });

// The test host names its two deliveries and refuses any other.
TEST(ControllerDelivery, AnUnknownDeliveryIsRefused)
{
    const CommandRun run = Host("render " + kBundle + " --seconds 0.1 --controllers both");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("option --controllers is host or processor, got both"), std::string::npos) << run.output;
}

} // namespace
