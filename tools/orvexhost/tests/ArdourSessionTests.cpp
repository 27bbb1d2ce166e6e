// A real DAW: Debian's Ardour, driven headless by the project's Lua script,
// plays the built bundle. A held C4 is bounced from its MIDI track (Ardour hands
// the plug-in long offline blocks) and the master bus is exported; both sound at
// the default patch's pitch. Three parameters set by identifier survive saving and
// reopening the session. The pitch wheel, the mod wheel and the sustain pedal reach the sound.
#include "ArdourHome.h"
#include "WaveReading.h"

#include "../../../basictools/tests/support/ToneAnalysis.h"
#include "../../presetgen/tests/AudioMeasures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

namespace fs = std::filesystem;

using namespace ArdourSessionRun;

double Cents(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

class ArdourSession : public ArdourTest {};

TEST_F(ArdourSession, BounceAndMasterExportSoundAtThePatchsPitch)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun run = home.Run("render");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(Results(run.output, "rate"), std::vector<std::string>{"48000"}) << run.output;
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    std::vector<std::string> files = Results(run.output, "bounce");
    const std::vector<std::string> exports = Results(run.output, "export");
    ASSERT_EQ(files.size(), 1u) << run.output;
    ASSERT_EQ(exports.size(), 1u) << run.output;
    files.push_back(exports.front());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const WaveChannel wave = ReadFirstChannel(file);
        ASSERT_EQ(wave.rate, 48000.0);
        ASSERT_GE(wave.samples.size(), static_cast<size_t>(1.9 * wave.rate));
        for (const float sample : wave.samples)
            ASSERT_TRUE(std::isfinite(sample));
        // The note holds from the start: its steady part lies between 0.5 and 1.5 s.
        const std::vector<float> steady(wave.samples.begin() + static_cast<long>(0.5 * wave.rate),
                                        wave.samples.begin() + static_cast<long>(1.5 * wave.rate));
        EXPECT_GT(ToneAnalysis::PeakOf(steady), 0.01f);
        const double pitch = ToneAnalysis::StrongestNear(steady, ToneAnalysis::kDefaultPresetC4, wave.rate);
        EXPECT_LE(std::abs(Cents(pitch, ToneAnalysis::kDefaultPresetC4)), 25.0) << pitch << " Hz";
    }
}

// Ardour as these tests run it mixes one buffer into another inside the destination, whatever the two
// buffers' alignments (its export mixes its delay lines so): its heap stays whole through a bounce and
// an export, and its exit is its own.
TEST_F(ArdourSession, ArdoursMixingWritesNothingPastTheDestinationAtAnyAlignment)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun run = home.Run("mixing");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Results(run.output, "mix-outside"), std::vector<std::string>{"0"})
        << "cases of 16 x 16 alignments x 64 frame counts that wrote past the destination";
}

TEST_F(ArdourSession, ParametersSetByNameComeBackFromTheSavedSession)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun run = home.Run("state");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    const std::vector<std::string> lines = Results(run.output, "param");
    // Three pulse widths among them, whose shown values fall from 0.95 to 0.02.
    ASSERT_EQ(lines.size(), 6u) << run.output;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string name, set, read;
        double written = 0.0;
        double restored = 0.0;
        words >> name >> set >> written >> read >> restored;
        EXPECT_NEAR(restored, written, 1e-4 * std::max(1.0, std::abs(written))) << line;
    }
}

// A keyboard player's controllers through a real DAW: Ardour hands the pitch wheel, the mod wheel and
// the sustain pedal of a MIDI track to the plug-in through its MIDI mapping, in a bounce (long offline
// blocks). Middle C in the Default preset bends two semitones at the wheel's top, takes a vibrato
// from the mod wheel, and rings on under the pedal after the key is let go until the pedal is up.
TEST_F(ArdourSession, ThePitchWheelModWheelAndPedalReachTheSound)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun run = home.Run("played");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    const std::vector<std::string> files = Results(run.output, "bounce");
    ASSERT_EQ(files.size(), 1u) << run.output;
    const WaveChannel wave = ReadFirstChannel(files.front());
    ASSERT_EQ(wave.rate, 48000.0);
    ASSERT_GE(wave.samples.size(), static_cast<size_t>(3.1 * wave.rate));
    const auto stretch = [&](double from, double to) {
        return std::vector<float>(wave.samples.begin() + static_cast<long>(from * wave.rate),
                                  wave.samples.begin() + static_cast<long>(to * wave.rate));
    };
    const double c4 = ToneAnalysis::kDefaultPresetC4;
    const double rest = ToneAnalysis::StrongestNear(stretch(0.3, 0.55), c4, wave.rate);
    const double bent = ToneAnalysis::StrongestNear(stretch(0.8, 1.0), c4 * std::pow(2.0, 2.0 / 12.0), wave.rate);
    EXPECT_NEAR(Cents(rest, c4), 0.0, 5.0) << rest << " Hz";
    EXPECT_NEAR(Cents(bent, rest), 200.0, 5.0) << bent << " Hz";
    // The vibrato: the pitch of 20 ms windows swings with the wheel up, keeps still with it down.
    const auto swing = [&](double from, double to) {
        std::vector<double> cents;
        for (double at = from; at + 0.02 <= to; at += 0.02)
            if (const double pitch = AudioMeasures::Pitch(wave.samples, static_cast<size_t>(at * wave.rate),
                                                          static_cast<size_t>(0.02 * wave.rate), wave.rate, 0.03,
                                                          c4 / 1.5, c4 * 1.5);
                pitch > 0.0)
                cents.push_back(Cents(pitch, c4));
        double mean = 0.0, spread = 0.0;
        for (const double value : cents)
            mean += value / static_cast<double>(cents.size());
        for (const double value : cents)
            spread += (value - mean) * (value - mean) / static_cast<double>(cents.size());
        return cents.size() > 4 ? std::sqrt(spread) : -1.0;
    };
    EXPECT_LT(swing(0.3, 0.55), 3.0);
    EXPECT_GT(swing(1.35, 1.75), 8.0);
    // The key let go at 2.0 s under the pedal rings on; the pedal up at 2.6 s lets it go.
    const double held = AudioMeasures::Rms(wave.samples, static_cast<size_t>(1.85 * wave.rate),
                                           static_cast<size_t>(1.95 * wave.rate));
    const double pedal = AudioMeasures::Rms(wave.samples, static_cast<size_t>(2.3 * wave.rate),
                                            static_cast<size_t>(2.5 * wave.rate));
    const double released = AudioMeasures::Rms(wave.samples, static_cast<size_t>(2.95 * wave.rate),
                                               static_cast<size_t>(3.1 * wave.rate));
    EXPECT_NEAR(AudioMeasures::ToDecibels(pedal), AudioMeasures::ToDecibels(held), 3.0);
    EXPECT_LT(AudioMeasures::ToDecibels(released), AudioMeasures::ToDecibels(held) - 30.0);
}

// The factory layout's controller 74 (the filter cutoff) swept from its top to its bottom in a bounce,
// one value a cycle, or moved there in two values (127, then 0 in the next cycle): Ardour's own copy of
// the cutoff (what it shows, saves and automates) ends at the bottom too.
TEST_F(ArdourSession, AControllerMovedInABounceLeavesArdoursCopyOfTheCutoffAtItsEnd)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    for (const char* mode : {"sweep", "jump"}) {
        SCOPED_TRACE(mode);
        const CommandRun run = home.Run(mode);
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
        const std::vector<std::string> lines = Results(run.output, "param");
        ASSERT_EQ(lines.size(), 1u) << run.output;
        std::istringstream words(lines.front());
        std::string name, bottomWord, readWord;
        double bottom = -1.0;
        double read = -1.0;
        words >> name >> bottomWord >> bottom >> readWord >> read;
        EXPECT_NEAR(read, bottom, 1e-4 * std::max(1.0, std::abs(bottom))) << lines.front();
    }
}

// Ardour fills its copy of a fresh instance from the parameters' advertised defaults (before it hears
// of anything), and its generic editor, its automation lanes and its first save start from that copy:
// right after insertion it must hold what the instance plays, every parameter it lists (a plain host's
// reading of a fresh instance is what plays).
TEST_F(ArdourSession, ArdoursCopyOfAFreshInstanceIsWhatItPlays)
{
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun run = home.Run("fresh");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    const CommandRun plain = Execute(ShellWord(OrvexTest::BuildTreePath(ORVEX_SDKHOST_PATH)) + " values " + kBundle);
    ASSERT_EQ(plain.status, 0) << plain.output;
    std::map<std::string, double> plays;
    std::istringstream lines(plain.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("VALUE ", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        std::string id, title, normalised, value;
        std::getline(fields, id, '\t');
        std::getline(fields, title, '\t');
        std::getline(fields, normalised, '\t');
        std::getline(fields, value, '\t');
        plays[title] = std::stod(value);
    }
    const std::vector<std::string> fresh = Results(run.output, "fresh");
    ASSERT_GT(fresh.size(), 100u) << run.output;
    int differing = 0;
    for (const std::string& line : fresh) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string title = line.substr(0, tab);
        const double held = std::stod(line.substr(tab + 1));
        const auto found = plays.find(title);
        ASSERT_NE(found, plays.end()) << "Ardour lists a parameter the plug-in does not: " << title;
        if (std::abs(held - found->second) > 1e-3 * std::max(1.0, std::abs(found->second)) && ++differing <= 8)
            ADD_FAILURE() << title << ": Ardour holds " << held << ", the instance plays " << found->second;
    }
    EXPECT_EQ(differing, 0) << "of " << fresh.size() << " parameters Ardour lists";
}

} // namespace
