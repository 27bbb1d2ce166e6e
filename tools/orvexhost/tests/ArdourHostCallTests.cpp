// What users of Ardour 7.3 met when the plug-in called Ardour from threads and at moments Ardour does
// not expect, through Debian's Ardour driven headless:
// - a learned controller recorded into the filter cutoff's automation lane in Write, Touch and Latch
//   while the transport rolls (Ardour writes a point wherever its edit comes from, and its tempo map
//   exists only on its own threads);
// - a preset loaded from Ardour's own preset list (Ardour holds a lock of its own across the state it
//   hands over, and a restart the plug-in asks for meanwhile takes that lock).
// Every Ardour run is bounded: a hung one is killed and its threads' stacks are in the failure.
#include "ArdourHome.h"
#include "Base64Text.h"
#include "PluginStateText.h"
#include "VstPresetFile.h"
#include "WaveReading.h"

#include "../../presetgen/tests/AudioMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

namespace fs = std::filesystem;
using namespace ArdourSessionRun;

// The plug-in's processor class as hosts know it (Ardour names it so in sessions and presets).
const std::string kClassId = "5176726C415649534F52563350726F63";
constexpr double kRate = 48000.0;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Where the plug-in's state lies in a saved session: the base64 text of the first chunk after the
// plug-in's processor (a ".vstpreset" image).
struct SessionChunk {
    size_t from = 0;
    size_t to = 0;
};

std::optional<SessionChunk> FindChunk(const std::string& session)
{
    const size_t processor = session.find("name=\"Orvex V3\"");
    const size_t open = processor == std::string::npos ? processor : session.find("<chunk>", processor);
    const size_t close = open == std::string::npos ? open : session.find("</chunk>", open);
    if (close == std::string::npos)
        return std::nullopt;
    return SessionChunk{open + 7, close};
}

std::optional<std::string> SessionPluginState(const fs::path& session)
{
    const std::string text = ReadWhole(session);
    const auto chunk = FindChunk(text);
    const auto bytes = chunk ? Base64Text::Decode(text.substr(chunk->from, chunk->to - chunk->from)) : std::nullopt;
    const auto preset = bytes ? VstPresetFile::Read(*bytes) : std::nullopt;
    return preset ? std::optional<std::string>(preset->second) : std::nullopt;
}

bool ReplaceSessionPluginState(const fs::path& session, const std::string& state)
{
    std::string text = ReadWhole(session);
    const auto chunk = FindChunk(text);
    if (!chunk)
        return false;
    text.replace(chunk->from, chunk->to - chunk->from, Base64Text::Encode(VstPresetFile::Write(kClassId, state)));
    WriteWhole(session, text);
    return true;
}

// The mapping a user makes by learning controller 74 on the filter cutoff, with the layout's other
// assignments removed: a configuration of the user's own, which the saved state carries.
std::optional<std::string> LearnedCutoffConfig(const std::string& state)
{
    const auto config = PluginStateText::MidiConfig(state);
    const std::string key = "controller=\"74\" paramid=\"";
    const size_t at = config ? config->find(key) : std::string::npos;
    if (at == std::string::npos)
        return std::nullopt;
    const std::string id = config->substr(at + key.size(), config->find('"', at + key.size()) - at - key.size());
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<midiconfig name=\"Learned\" factory=\"0\">\n"
           "\t\t<assignment controller=\"74\" paramid=\"" + id + "\" channel=\"0\"/>\n\t</midiconfig>\n</rootnode>\n";
}

std::string RunReport(const CommandRun& run)
{
    return "status " + std::to_string(run.status) + "\n" + run.output;
}

class ArdourHostCalls : public ArdourTest {};

// Ardour's automation modes that record a control's moves while the transport rolls.
class ArdourLearnedAutomation : public ArdourHostCalls, public ::testing::WithParamInterface<const char*> {};

// A session saved with controller 74 learned to the filter cutoff is opened again; its MIDI track plays
// middle C and moves controller 74 from its top (0.5 s) to its bottom (1.5 s) while the cutoff's lane is
// in the row's mode and the transport rolls in real time (its value read meanwhile, as Ardour's window
// reads a shown lane). Ardour survives, and its lane follows the controller where it moved: from where
// the cutoff stood down to its bottom, never back up on the way (a lane that falls back to its old value
// between the controller's steps plays back something nobody played).
TEST_P(ArdourLearnedAutomation, RecordsTheLearnedControllersMovesIntoTheCutoffsLane)
{
    const std::string mode = GetParam();
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const CommandRun saved = home.Run("session", mode);
    ASSERT_EQ(saved.status, 0) << RunReport(saved);
    const std::vector<std::string> sessions = Results(saved.output, "session");
    ASSERT_EQ(sessions.size(), 1u) << saved.output;
    const auto state = SessionPluginState(sessions.front());
    ASSERT_TRUE(state) << "no plug-in state in " << sessions.front();
    const auto learned = LearnedCutoffConfig(*state);
    ASSERT_TRUE(learned) << "the state's mapping holds no controller 74:\n" << PluginStateText::MidiConfig(*state).value_or("");
    const auto withLearned = PluginStateText::WithMidiConfig(*state, *learned);
    ASSERT_TRUE(withLearned);
    ASSERT_TRUE(ReplaceSessionPluginState(sessions.front(), *withLearned));

    const CommandRun run = home.Run("record", mode, "ORVEX_ARDOUR_AUTOMATION=" + mode);
    ASSERT_EQ(run.status, 0) << RunReport(run);
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    // The session went on with the learned mapping (the state Ardour saves after the pass holds it).
    const auto after = SessionPluginState(Results(run.output, "session").at(0));
    ASSERT_TRUE(after);
    EXPECT_NE(PluginStateText::MidiConfig(*after).value_or("").find("name=\"Learned\""), std::string::npos)
        << PluginStateText::MidiConfig(*after).value_or("");

    const std::vector<std::string> range = Results(run.output, "range");
    const std::vector<std::string> start = Results(run.output, "start");
    ASSERT_EQ(range.size(), 1u) << run.output;
    ASSERT_EQ(start.size(), 1u) << run.output;
    double lower = 0.0, upper = 0.0;
    std::istringstream(range.front()) >> lower >> upper;
    ASSERT_GT(upper, lower);
    const double before = std::stod(start.front());
    std::vector<std::pair<double, double>> moved; // seconds, value: the points where the controller moved
    for (const std::string& line : Results(run.output, "point")) {
        double at = 0.0, value = 0.0;
        std::istringstream(line) >> at >> value;
        at /= kRate;
        // A block and the plug-in's hand-over late at most. Headless, Ardour writes a Touch or Latch lane
        // outside a write pass: each value it takes comes between guard points at the lane's old value
        // (its own touch of the control does the same); those are left out.
        if (at >= 0.45 && at <= 1.75 && std::abs(value - before) > 1e-6 * (upper - lower))
            moved.push_back({at, value});
    }
    std::ostringstream lane;
    for (const auto& [at, value] : moved)
        lane << " " << at << " s: " << value;
    // Kept in the test's report (--gtest_output): how many points a run's lane holds where the controller moved.
    RecordProperty("moved_points", static_cast<int>(moved.size()));
    ASSERT_GE(moved.size(), 10u) << "the lane holds " << Results(run.output, "point").size() << " points\n"
                                 << run.output;
    // The controller takes the cutoff from where it stood (its top picks the cutoff up there) down to its
    // bottom: the lane starts near that value as the move begins and only falls until it reaches the
    // bottom as the controller does (a Touch lane may go back to its old value once the gesture ends).
    EXPECT_GE(moved.front().second, 0.8 * before) << "the lane does not start where the cutoff stood:" << lane.str();
    EXPECT_LT(moved.front().first, 0.7) << lane.str();
    const double bottom = lower + 0.05 * std::abs(lower) + 1e-4 * (upper - lower);
    const auto reached = std::find_if(moved.begin(), moved.end(), [&](const auto& point) { return point.second <= bottom; });
    ASSERT_NE(reached, moved.end()) << "the controller's bottom at 1.5 s is not in the lane:" << lane.str();
    EXPECT_GE(reached->first, 1.45) << "the lane reaches the bottom before the controller does:" << lane.str();
    // Headless, a Touch or Latch lane's guard points may also take values between the old one and the
    // controller's (Ardour's own touch of the control gives such lanes too): only a Write lane is
    // followed point by point.
    for (auto point = moved.begin() + 1; mode == "Write" && point <= reached; ++point)
        if (point->second > 1.02 * (point - 1)->second + 1e-3 * (upper - lower)) {
            ADD_FAILURE() << "the lane rises at " << point->first << " s while the controller falls:" << lane.str();
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, ArdourLearnedAutomation, ::testing::Values("Write", "Touch", "Latch"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A preset in Ardour's preset list and how it came there.
struct PresetRow {
    const char* name;
    const char* label;
    // Empty: a factory preset the user keeps as a ".vstpreset" of their own (or, with program, an entry
    // of the plug-in's program list). Else Ardour's "save preset" with this knob moved to that fraction of
    // its range, the knob set back before the load.
    const char* knob;
    double fraction;
    // An entry Ardour makes of the plug-in's program list ("ProgramChange N"): Ardour sets the program
    // parameter inside its preset load, holding the lock its restartComponent takes.
    bool program = false;
};

void PrintTo(const PresetRow& row, std::ostream* out)
{
    *out << row.name;
}

class ArdourPresetList : public ArdourHostCalls, public ::testing::WithParamInterface<PresetRow> {};

// Ardour loads the preset (VST3Plugin::load_preset, which hands the plug-in the preset's state): the
// load returns, and the plug-in then holds every value the preset file holds, plays it (a knob moved in
// the preset sounds so) and Ardour's own copy of the knob shows it.
TEST_P(ArdourPresetList, LoadsThePresetAndThePluginPlaysIt)
{
    const PresetRow& row = GetParam();
    const ArdourHome home;
    ASSERT_EQ(home.Scan().status, 0) << home.Scan().output;
    const bool factory = std::string(row.knob).empty() && !row.program;
    const fs::path file = home.UserPresets() / (std::string(row.label) + ".vstpreset");
    std::map<std::string, double> plain;
    if (factory) {
        const fs::path bank = fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)) / "Contents" / "preset" / "Orvex V3" /
                              "Factory" / "Factory";
        const std::string preset = ReadWhole(bank / row.label);
        plain = PluginStateText::Parameters(ReadWhole(bank / "Default"));
        const auto values = PluginStateText::Parameters(preset);
        // The preset differs from the patch a new instance starts with: its load shows.
        ASSERT_GT(std::count_if(values.begin(), values.end(),
                                [&](const auto& entry) {
                                    const auto found = plain.find(entry.first);
                                    return found == plain.end() || std::abs(found->second - entry.second) > 1e-3;
                                }),
                  5);
        WriteWhole(file, VstPresetFile::Write(kClassId, preset));
    }
    std::string environment = "ORVEX_ARDOUR_PRESET=" + ShellWord(row.label);
    if (!factory)
        environment += " ORVEX_ARDOUR_KNOB=" + std::string(row.knob) + " ORVEX_ARDOUR_KNOB_AT=" + std::to_string(row.fraction);
    const CommandRun run = home.Run("preset-list", row.name, environment);
    ASSERT_EQ(run.status, 0) << RunReport(run);
    ASSERT_EQ(Results(run.output, "loaded").size(), 1u) << run.output;
    ASSERT_NE(run.output.find("orvex-done"), std::string::npos) << run.output;
    if (row.program) {
        // The load returned (Ardour's lock let go, Ardour not frozen) and the plug-in goes on: Ardour still
        // reads its copy of every parameter it lists and saves the plug-in's state with the session.
        ASSERT_TRUE(SessionPluginState(Results(run.output, "session").at(0))) << run.output;
        EXPECT_GT(Results(run.output, "copy-after").size(), 100u) << run.output;
        return;
    }

    const auto preset = VstPresetFile::Read(ReadWhole(file));
    ASSERT_TRUE(preset) << "no preset file " << file;
    EXPECT_EQ(preset->first, kClassId);
    const auto state = SessionPluginState(Results(run.output, "session").at(0));
    ASSERT_TRUE(state);
    if (factory) {
        EXPECT_TRUE(PluginStateText::Names(*state, row.label)) << state->substr(0, 200);
    }
    const auto wanted = PluginStateText::Parameters(preset->second);
    const auto held = PluginStateText::Parameters(*state);
    ASSERT_GT(wanted.size(), 100u);
    int differing = 0;
    for (const auto& [name, value] : wanted) {
        const auto found = held.find(name);
        const bool same = found != held.end() && std::abs(found->second - value) <= 1e-5 * std::max(1.0, std::abs(value));
        if (!same && ++differing <= 8)
            ADD_FAILURE() << name << ": the preset holds " << value << ", the plug-in "
                          << (found == held.end() ? std::string("nothing") : std::to_string(found->second));
    }
    EXPECT_EQ(differing, 0) << "of " << wanted.size() << " values";
    if (factory) {
        // Ardour's own copy follows: every listed parameter the preset sets away from the patch a new
        // instance starts with shows a new value after the load.
        const auto copyOf = [&](const std::string& tag) {
            std::map<std::string, double> values;
            for (const std::string& line : Results(run.output, "copy-" + tag))
                values[line.substr(0, line.find('\t'))] = std::stod(line.substr(line.find('\t') + 1));
            return values;
        };
        const auto before = copyOf("before");
        const auto after = copyOf("after");
        ASSERT_GT(after.size(), 100u) << run.output;
        int stale = 0, checked = 0;
        for (const ParameterTableRow& parameter : HostVisibleTableRows()) {
            const auto set = wanted.find(parameter.name);
            const auto started = plain.find(parameter.name);
            if (set == wanted.end() || started == plain.end() || std::abs(set->second - started->second) < 1e-3 ||
                !before.count(parameter.displayName) || !after.count(parameter.displayName))
                continue;
            ++checked;
            if (after.at(parameter.displayName) == before.at(parameter.displayName) && ++stale <= 8)
                ADD_FAILURE() << parameter.name << " (" << parameter.displayName << "): Ardour still shows "
                              << before.at(parameter.displayName) << " after the load";
        }
        EXPECT_GT(checked, 5);
        EXPECT_EQ(stale, 0) << "of " << checked << " parameters the preset changes";
        return;
    }

    // The knob's value is Ardour's again, and the sound follows: the preset sounds as it did when saved.
    std::string knob, movedWord, backWord;
    double moved = 0.0, back = 0.0, read = 0.0;
    std::istringstream(Results(run.output, "knob").at(0)) >> knob >> movedWord >> moved >> backWord >> back;
    std::string readKnob, readWord;
    std::istringstream(Results(run.output, "param").at(0)) >> readKnob >> readWord >> read;
    ASSERT_GT(std::abs(moved - back), 1.0);
    EXPECT_NEAR(read, moved, 1e-3 * std::max(1.0, std::abs(moved)));
    std::map<std::string, double> levels;
    for (const std::string& line : Results(run.output, "bounce")) {
        const size_t space = line.find(' ');
        const WaveChannel wave = ReadFirstChannel(line.substr(space + 1));
        ASSERT_GE(wave.samples.size(), static_cast<size_t>(1.6 * wave.rate)) << line;
        levels[line.substr(0, space)] = AudioMeasures::ToDecibels(AudioMeasures::Rms(
            wave.samples, static_cast<size_t>(0.5 * wave.rate), static_cast<size_t>(1.5 * wave.rate)));
    }
    ASSERT_EQ(levels.size(), 3u) << run.output;
    const auto heard = [&] {
        return "saved " + std::to_string(levels["orvex-saved"]) + " dB, before the load " +
               std::to_string(levels["orvex-before"]) + " dB, after it " + std::to_string(levels["orvex-after"]) + " dB";
    };
    ASSERT_GT(std::abs(levels["orvex-saved"] - levels["orvex-before"]), 3.0) << heard();
    EXPECT_NEAR(levels["orvex-after"], levels["orvex-saved"], 0.5) << heard();
}

INSTANTIATE_TEST_SUITE_P(
    Presets, ArdourPresetList,
    ::testing::Values(PresetRow{"FactoryPresetAsUserFile", "Bell Ring", "", 0.0},
                      PresetRow{"SavedByArdourWithOneKnobMoved", "Orvex Louder", "VOLUME_GENERAL", 0.9},
                      PresetRow{"FirstProgramListEntry", "ProgramChange 1", "", 0.0, true},
                      PresetRow{"MiddleProgramListEntry", "ProgramChange 64", "", 0.0, true},
                      PresetRow{"LastProgramListEntry", "ProgramChange 128", "", 0.0, true}),
    [](const ::testing::TestParamInfo<PresetRow>& info) { return std::string(info.param.name); });

} // namespace
