// The test host loads the built bundle exactly as a host does; the host kind
// probe is run under host application names.
#include "HostRun.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

TEST(TestHost, ScanListsOneInstrumentFromOndrel)
{
    const CommandRun run = Host("scan " + kBundle);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Orvex V3\n"), 0u) << run.output;
    EXPECT_NE(run.output.find("  manufacturer: Ondrel\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  instrument: yes\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  category: Instrument|Synth\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("found 1 plug-in(s)\n"), std::string::npos) << run.output;
}

TEST(TestHost, OpenCreatesAndClosesAnInstance)
{
    const CommandRun run = Host("open " + kBundle);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3 by Ondrel\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("outputs: 2\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("accepts MIDI: yes\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("closed\n"), std::string::npos) << run.output;
}

// The number after the label in the output, -1 when the line is missing.
int FigureAfter(const std::string& output, const std::string& label)
{
    const size_t at = output.find("\n  " + label + ": ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + label.size() + 5);
}

// The figure after the label ("label N"), -1 when the label is missing.
int FigureAfterLabel(const std::string& output, const std::string& label)
{
    const size_t at = output.find(label + " ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + label.size() + 1);
}

// JUCE's hosting reads the latency before processing is set up (as JUCE-based hosts and
// validators do) and again once active: both are what the plug-in's processor answers.
TEST(TestHost, EveryHostReadsTheSameLatencyBeforeAndAfterActivation)
{
    for (const char* rate : {"44100", "48000", "96000"}) {
        SCOPED_TRACE(rate);
        const CommandRun run = Host("open " + kBundle + " --rate " + rate + " --block 256");
        ASSERT_EQ(run.status, 0) << run.output;
        const int reported = FigureAfter(run.output, "processor latency");
        EXPECT_GT(reported, 0) << run.output;
        EXPECT_EQ(FigureAfter(run.output, "latency"), reported) << run.output;
        EXPECT_EQ(FigureAfter(run.output, "latency when active"), reported) << run.output;
        EXPECT_EQ(FigureAfter(run.output, "processor latency when active"), reported) << run.output;
    }
}

TEST(TestHost, HelpPrintsEveryCommandAndHowParametersAreNamed)
{
    const CommandRun run = Host("--help");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* command : {"scan", "open", "render", "automate", "state", "restore", "console", "editor"})
        EXPECT_NE(run.output.find("\n  " + std::string(command) + " <bundle>"), std::string::npos) << command;
    EXPECT_NE(run.output.find("GUI Size"), std::string::npos) << run.output;
    // The plug-in's own setting is refused with the reason and the place to set it.
    const CommandRun size = Host("automate " + kBundle + " --seconds 0.1 --set 'GUI Size=0@0'");
    EXPECT_EQ(size.status, 2) << size.output;
    EXPECT_NE(size.output.find("\"GUI Size\" is a setting the plug-in keeps itself"), std::string::npos)
        << size.output;
}

TEST(TestHost, RenderWritesAWaveFileAndItsLevels)
{
    const std::filesystem::path wav = std::filesystem::temp_directory_path() / ("orvexhost-render-test-" + std::to_string(::getpid()) + ".wav");
    std::filesystem::remove(wav);
    const CommandRun run = Host("render " + kBundle + " --out " + ShellWord(wav.string()) +
                         " --rate 44100 --block 100 --seconds 0.5 --notes 60,64,67");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("rendered 22050 samples at 44100 Hz, block 100"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("peak: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("rms: "), std::string::npos) << run.output;
    ASSERT_TRUE(std::filesystem::exists(wav));
    // 44-byte header (at least) and 22050 stereo frames of 24 bits.
    EXPECT_GE(std::filesystem::file_size(wav), 44u + 22050u * 2u * 3u);
    std::filesystem::remove(wav);
}

// The levels of a render: {peak, rms}, or nothing when the output has none.
std::optional<std::pair<double, double>> RenderedLevels(const std::string& output)
{
    const size_t peak = output.find("peak: ");
    const size_t rms = output.find("rms: ");
    if (peak == std::string::npos || rms == std::string::npos)
        return std::nullopt;
    return std::make_pair(std::stod(output.substr(peak + 6)), std::stod(output.substr(rms + 5)));
}

// The parameter values of a preset archive or host state: each value follows its name, and each
// name its length.
std::map<std::string, double> ArchivedValues(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> tokens{std::istream_iterator<std::string>(file), std::istream_iterator<std::string>()};
    std::map<std::string, double> values;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        const std::string& name = tokens[i + 1];
        if (tokens[i] != std::to_string(name.size()) || !std::isupper(static_cast<unsigned char>(name[0])))
            continue;
        char* end = nullptr;
        const double value = std::strtod(tokens[i + 2].c_str(), &end);
        if (end != tokens[i + 2].c_str() && *end == '\0')
            values[name] = value;
    }
    return values;
}

std::vector<std::string> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// As a host loads the built bundle: the instance plays the factory bank's Default, keeps its
// database and preferences in the user's folder and leaves the bundle as it was built.
TEST(TestHost, ANewInstanceStartsWithTheFactoryDefaultAndWritesNothingIntoTheBundle)
{
    const std::vector<std::string> built = FilesUnder(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const std::filesystem::path wav = folder / ("orvexhost-default-" + tag + ".wav");
    const std::filesystem::path state = folder / ("orvexhost-default-" + tag + ".state");
    const std::string render = "render " + kBundle + " --out " + ShellWord(wav.string()) +
                               " --rate 48000 --block 256 --seconds 0.5 --notes 48,60";
    const CommandRun fresh = Host(render + " --save-state " + ShellWord(state.string()));
    ASSERT_EQ(fresh.status, 0) << fresh.output;
    const std::filesystem::path defaultPreset = std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)) /
                                                "Contents/preset/Orvex V3/Factory/Factory/Default";
    const CommandRun loaded = Host(render + " --preset " + ShellWord(defaultPreset.string()));
    ASSERT_EQ(loaded.status, 0) << loaded.output;
    std::filesystem::remove(wav);

    // Every value of the Default preset is the fresh instance's.
    const std::map<std::string, double> expected = ArchivedValues(defaultPreset);
    const std::map<std::string, double> started = ArchivedValues(state);
    std::filesystem::remove(state);
    size_t compared = 0;
    for (const auto& [name, value] : expected) {
        const auto found = started.find(name);
        if (found == started.end())
            continue; // kept out of a host state (a hardware flag)
        EXPECT_NEAR(found->second, value, 1e-6) << name;
        ++compared;
    }
    EXPECT_GT(compared, 250u);
    // And it sounds like the Default handed over as a host state. Not to the sample: the state sets
    // VOICE_DETUNE and MONO_UNI_POLY once more, and each of those rebuilds the voices' small detune
    // jitter and pan spread from the engine's running logistic sequence (its next values).
    const auto freshLevels = RenderedLevels(fresh.output);
    const auto loadedLevels = RenderedLevels(loaded.output);
    ASSERT_TRUE(freshLevels && loadedLevels) << fresh.output << loaded.output;
    EXPECT_GT(freshLevels->second, 0.01);
    EXPECT_NEAR(freshLevels->first, loadedLevels->first, 0.001 * loadedLevels->first);
    EXPECT_NEAR(freshLevels->second, loadedLevels->second, 0.001 * loadedLevels->second);

    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::string(home) + "/.local/share/Ondrel/Orvex V3/preset/db.db3"));
    EXPECT_EQ(FilesUnder(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)), built);
}

TEST(TestHost, AutomateNamesAnUnknownParameter)
{
    const CommandRun run = Host("automate " + kBundle + " --seconds 0.1 --set 'No Such Knob=0.5@0.05'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("the plug-in has no parameter named \"No Such Knob\""), std::string::npos)
        << run.output;
}

// Values set through the host are saved, restored into a new instance, saved
// again unchanged, and the restored instance plays the same notes at the same levels. Also with the
// plug-in's message thread held from the first value to the saved state: the values still wait for it
// and getState's bounded wait for them runs out (the command returns while the thread is held, so no
// wait of getState's is unbounded); the state holds the values the host set all the same.
TEST(TestHost, StateRoundTripsIntoANewInstance)
{
    for (const std::string held : {"", " --held"}) {
        SCOPED_TRACE(held);
        const CommandRun run = Host("state " + kBundle + " --set VOLUME_GENERAL=0.25 --set TUNE_GENERAL=0.625" +
                                    " --notes 48,55 --seconds 0.5" + held);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("state: 0 bytes"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("parameters differing: 0\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("restored: identical\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("audio: alike "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("state taken with the plug-in's message thread held") != std::string::npos,
                  !held.empty())
            << run.output;
    }
}

// A state restored over 30 changed parameters is in place when setState returns, reaches the host
// as no edit, and sounds again. A host that hands the state to the component alone (no read-back)
// holds the values it set until the plug-in's values-changed restart, which comes once; JUCE's own
// restore re-reads every value, so a restart tells it nothing and may come only before its read.
TEST(TestHost, RestoredStateIsThereAtOnceAndIsNoUserEdit)
{
    // From the host's thread and from a worker of its own: the plug-in applies it under its message loop's lock.
    for (const char* thread : {"host", "worker"})
        for (const char* readBack : {"yes", "no"}) {
            SCOPED_TRACE(std::string(thread) + ", read back: " + readBack);
            const CommandRun run = Host("restore " + kBundle + " --changes 30 --notes 48,55 --seconds 0.5 --thread " +
                                        thread + " --read-back " + readBack);
            EXPECT_NE(run.output.find("changed: 30 of 30\n"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(std::string(readBack) == "no" ? "in place when the host heard: 30 of 30\n"
                                                                    : "in place at once: 30 of 30\n"),
                      std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("parameters differing: 0\n"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("gestures: 0, edits: 0\n"), std::string::npos) << run.output;
            const int valueRestarts = FigureAfterLabel(run.output, "value restarts:");
            if (std::string(readBack) == "no") {
                EXPECT_NE(run.output.find("values-changed restart awaited: came\n"), std::string::npos) << run.output;
                EXPECT_EQ(valueRestarts, 1) << run.output;
            } else {
                EXPECT_LE(valueRestarts, 1) << run.output;
            }
            EXPECT_NE(run.output.find(", other restarts: 0\n"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("audio: "), std::string::npos) << run.output;
        }
    for (const char* thread : {"host", "worker"}) {
        SCOPED_TRACE(thread);
        // The audio is compared over the first 17 changes only. The 18th, AMOUNT_FM4_OSC2 from 0,
        // patches the normalled cable from oscillator 1 into oscillator 2 for a while: the source's
        // voices restart at start phases drawn from its chaotic sequence when its output opens, and
        // the free-running phases do not come back when the restore cuts the cable again (the
        // amount does not matter; a render that patches it at 0.05 s and cuts it at 0.1 s sounds
        // as changed). The restored instance then plays the same patch with other phases.
        const CommandRun unpatched =
            Host("restore " + kBundle + " --changes 17 --notes 48,55 --seconds 0.5 --thread " + thread);
        EXPECT_EQ(unpatched.status, 0) << unpatched.output;
        EXPECT_NE(unpatched.output.find("audio: alike "), std::string::npos) << unpatched.output;
    }
}

// The plug-in calls the host's component handler only on the host's own thread: never from its own
// message thread, never through a run loop the host offers while no editor is open. What it finds
// meanwhile waits for the host's thread and arrives as a set of the host's ends there: the new units
// of Coarse Tune with each Osc Range (the plug-in's message thread finds them, the host's next set
// brings them) and the latency announcement of a rate the engine does not run at, with or without a
// host run loop on offer.
TEST(TestHost, ComponentHandlerCallsComeOnlyOnTheHostsThread)
{
    std::string ranges;
    for (int step = 0; step < 8; ++step)
        ranges += " --set 'RANGE_OSC1=" + std::string(step % 2 == 0 ? "1" : "0") + "@" +
                  std::to_string(0.05 + 0.1 * step) + "'";
    for (const std::string loop : {"", " --run-loop"}) {
        SCOPED_TRACE(loop);
        const CommandRun automated = Host("automate " + kBundle + " --seconds 1 --notes 48" + ranges +
                                          " --report-threads" + loop);
        ASSERT_EQ(automated.status, 0) << automated.output;
        EXPECT_EQ(FigureAfterLabel(automated.output, "on the host's thread:"),
                  FigureAfterLabel(automated.output, "handler calls:")) << automated.output;
        EXPECT_EQ(FigureAfterLabel(automated.output, "through the host's run loop:"), 0) << automated.output;
        EXPECT_GE(FigureAfterLabel(automated.output, "titles"), 1) << automated.output;

        const CommandRun opened = Host("open " + kBundle + " --report-threads" + loop);
        ASSERT_EQ(opened.status, 0) << opened.output;
        EXPECT_NE(opened.output.find("latency restart at 22050 Hz: yes\n"), std::string::npos) << opened.output;
        EXPECT_EQ(FigureAfterLabel(opened.output, "on the host's thread:"),
                  FigureAfterLabel(opened.output, "handler calls:")) << opened.output;
        EXPECT_EQ(FigureAfterLabel(opened.output, "through the host's run loop:"), 0) << opened.output;
    }
}

TEST(TestHost, BadCommandLinesGetTheUsage)
{
    for (const std::string& arguments : {std::string(""), std::string("fly " + kBundle),
                                         std::string("render " + kBundle + " --rate")}) {
        const CommandRun run = Host(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage: orvexhost"), std::string::npos) << run.output;
    }
    const CommandRun missing = Host("scan /no/such/bundle.vst3");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no such bundle"), std::string::npos) << missing.output;
}

TEST(HostKind, DetectedFromTheRunningExecutablesName)
{
    struct Case {
        std::string relativePath;
        int kind;
    };
    const std::vector<Case> cases = {
        {"Cubase 10", 27},
        {"Reflector", 15},
        {"Live 8.2.2.app/Contents/MacOS/Live", 3},
        {"bin/REAPER", 21},
        {"Orvex V3", 9},
        {"plainhost", 0},
    };
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvex-hostkind-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const Case& c : cases) {
        const std::filesystem::path copy = root / c.relativePath;
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_HOSTKIND_PROBE_PATH), copy);
        const CommandRun run = Execute(ShellWord(copy.string()));
        ASSERT_EQ(run.status, 0) << c.relativePath;
        EXPECT_EQ(run.output, std::to_string(c.kind) + "\n") << c.relativePath;
    }
    std::filesystem::remove_all(root);
}

// The module finds its description files by its own file name, in the bundle's
// resources; a log.conf there makes its log visible on the console.

TEST(TestHost, ModuleFindsItsDescriptionFilesByItsName)
{
    BundleCopy copy("orvex-bundle-copy-test", "description info\n");
    const std::filesystem::path& resources = copy.resources;
    for (const char* name : {"Orvex V3_actions.xml", "Orvex V3_gui.xml"})
        std::ofstream(resources / name) << "<rootnode/>\n";

    const CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string folder = resources.string();
    EXPECT_NE(run.output.find("[CONF] File found on " + folder + "/Orvex V3.xml\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[CONF] File found on " + folder + "/Orvex V3_gui.xml\n"), std::string::npos);
    EXPECT_NE(run.output.find("[CONF] File found on " + folder + "/Orvex V3_actions.xml\n"), std::string::npos);
    EXPECT_NE(run.output.find("Set Resources Folder to : " + folder + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[XML] File not found"), std::string::npos) << run.output;
}

TEST(TestHost, OpenRunsTheStartUpAndReadsTheContentsFile)
{
    BundleCopy copy("orvex-bundle-startup-test", "description info\ngui info\ntiming info\n");
    const CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("VST3 32 bits"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("JUCE INITIALIZE GUI"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Read Parameter XML Orvex V3.xml : "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("JUCE SHUTDOWN GUI 0 instance"), std::string::npos) << run.output;
    const size_t count = run.output.find("  parameters: ");
    ASSERT_NE(count, std::string::npos) << run.output;
    EXPECT_GT(std::stoi(run.output.substr(count + 14)), 2080) << run.output; // the instrument's and the MIDI helpers
}

TEST(TestHost, MissingContentsFileRefusesTheInstanceAndTheHostGoesOn)
{
    BundleCopy copy("orvex-bundle-missing-test", "description info\n");
    std::filesystem::remove(copy.resources / "Orvex V3.xml");
    const CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 1) << run.output; // a reported error, not a crash
    EXPECT_NE(run.output.find("VST3 32 bits"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
}

// Without a mapping description the instance opens as before; an unreadable one refuses it,
// and the host goes on.
TEST(TestHost, AnUnreadableMappingFileRefusesTheInstanceAndTheHostGoesOn)
{
    BundleCopy copy("orvex-bundle-mapping-test", "parameters info\n");
    const std::string file = (copy.resources / "mapping.pref.xml").string();
    CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" No param mapping file : " + file), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;

    std::ofstream(copy.resources / "mapping.pref.xml").flush();
    run = copy.Host("open " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 1) << run.output; // a reported error, not a crash
    EXPECT_NE(run.output.find("[XML] Error on parse mapping file " + file + " : "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Error on opening mapping XML file : " + file), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
}

// Where the start-up reads files from outside: the preferences, the user's MIDI configuration,
// the controller definitions with their includes (one of them hostile, and a tree of 32 levels
// that each include the next twice) and the mapping description. A FIFO there hung the host's
// scan for ever, the tree ran for ever: now each is refused and the instance opens in seconds
// (an unusable mapping description refuses it, as an unreadable one always has).
TEST(TestHost, HostileFilesWhereTheStartUpReadsThemAreRefusedAndTheOpenReturns)
{
    BundleCopy copy("orvex-bundle-hostile-test", "midi info\ngui info\nparameters info\n");
    const std::filesystem::path controllers = copy.resources / "controllers";
    std::filesystem::create_directories(controllers);
    const auto twice = [](int level) {
        const std::string include = "<include controllers=\"level" + std::to_string(level) + ".xml\"/>";
        return include + include;
    };
    constexpr int kLevels = 32;
    for (int level = 0; level < kLevels; ++level)
        std::ofstream(controllers / ("level" + std::to_string(level) + ".xml"))
            << "<rootnode><controller name=\"L" << level << "\" midiname=\"None\"/>"
            << (level + 1 < kLevels ? twice(level + 1) : std::string()) << "</rootnode>";
    std::ofstream(controllers / "controllers.prefmidi.xml")
        << "<rootnode><defaultcontroller name=\"L0\"/><controller name=\"Main\" midiname=\"None\"/>"
        << "<include controllers=\"hostile.xml\"/>" << twice(0) << "</rootnode>";
    const std::string open = "open " + ShellWord(copy.bundle.string());
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        for (const std::filesystem::path& path : {copy.userData / "tmp" / "plugin.pref.xml",
                                                  copy.userData / "tmp" / "plugin.prefmidi.xml",
                                                  controllers / "hostile.xml"})
            PlaceHostileFile(kind, path.string(), std::uintmax_t{64} << 20);
        const auto start = std::chrono::steady_clock::now();
        const CommandRun run = copy.Host(open);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
        EXPECT_LT(took, std::chrono::seconds(30)) << run.output;
        EXPECT_NE(run.output.find("Controller definitions file not read: " + (controllers / "hostile.xml").string()),
                  std::string::npos) << run.output;
        EXPECT_NE(run.output.find(" Error on opening preferences XML file : "), std::string::npos) << run.output;
    }
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, (copy.resources / "mapping.pref.xml").string(), std::uintmax_t{64} << 20);
        const CommandRun run = copy.Host(open);
        EXPECT_EQ(run.status, 1) << run.output; // refused, reported, no hang
        EXPECT_NE(run.output.find("[XML] Error on parse mapping file "), std::string::npos) << run.output;
    }
}

// The bundle carries the instrument's own actions file, and the instance opens with it.
TEST(TestHost, TheBundlesActionsFileIsReadAtOpen)
{
    BundleCopy copy("orvex-bundle-own-actions-test", "description info\n");
    ASSERT_TRUE(std::filesystem::exists(copy.resources / "Orvex V3_actions.xml"));
    const CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[CONF] File found on " + copy.resources.string() + "/Orvex V3_actions.xml\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[XML] Error on parse file "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
}

// The hardware controller's port library is looked for in the Shared folder beside the bundle;
// a bundle without it uses JUCE's MIDI ports, says so, and opens all the same.
TEST(TestHost, ABundleWithoutThePortLibraryFallsBackToJucePorts)
{
    const std::filesystem::path library =
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).parent_path() / "data" / "Shared" /
        "libportmux.so";
    BundleCopy copy("orvex-bundle-portmux-test", "midi error\n");
    CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("portmux.dll not found !"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;

    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "the build has no " << library;
    const std::filesystem::path shared = copy.root / "data" / "Shared";
    std::filesystem::create_directories(shared);
    std::filesystem::copy_file(library, shared / library.filename());
    run = copy.Host("open " + ShellWord(copy.bundle.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("portmux.dll not found !"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
}

// An actions file with a tag no action has refuses the instance; the host goes on.
TEST(TestHost, UnknownActionRefusesTheInstanceAndTheHostGoesOn)
{
    BundleCopy copy("orvex-bundle-actions-test", "description info\n");
    std::ofstream(copy.resources / "Orvex V3_actions.xml") << "<rootnode><param_forcer val='0.5'/><foo/></rootnode>\n";
    CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 1) << run.output; // a reported error, not a crash
    EXPECT_NE(run.output.find("Unknown action: foo"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[XML] Error on parse file \""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("opened Orvex V3"), std::string::npos) << run.output;

    // A forced value out of 0..1 refuses it too.
    std::ofstream(copy.resources / "Orvex V3_actions.xml", std::ios::trunc)
        << "<rootnode><param_forcer val=\"2\"/></rootnode>\n";
    run = copy.Host("open " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ParamForcer: val attribute's value must be 0 <= x <= 1, but is 2.000000"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("opened Orvex V3"), std::string::npos) << run.output;

    // Valid actions: the instance opens.
    std::ofstream(copy.resources / "Orvex V3_actions.xml", std::ios::trunc)
        << "<rootnode><constants><double name='N' value='2'/></constants><param_forcer val='0.5'/></rootnode>\n";
    run = copy.Host("open " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
}

// The controllers a keyboard player moves reach the parameters the instrument declares for them
// (the engine's pitch wheel, pressure, hold and mod wheel) in both ways hosts deliver them: JUCE's
// host asks for the assignment at start-up and hands each controller message to the edit controller
// and the processor, Qtractor to the processor alone; the plug-in's parameter follows either way.
TEST(TestHost, PlayedControllersSetTheDeclaredParameters)
{
    struct Case {
        const char* controller; // the test host's numbering: 128 channel pressure, 129 pitch bend
        const char* value;      // 0..127 (pitch bend: its top seven bits)
        const char* parameter;
        const char* reported;
    };
    const Case cases[] = {{"1", "64", "VST3_CtrlModWheel", "0.503937"},     // 64/127
                          {"64", "127", "VST3_CtrlSustainOnOff", "1.000000"},
                          {"128", "32", "VST3_AfterTouch", "0.251969"},      // 32/127
                          {"129", "127", "VST3_PitchBend", "1.000000"}};     // 16383/16383
    for (const char* delivery : {"host", "processor"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.parameter) + " (" + delivery + ")");
            const CommandRun run = Host("render " + kBundle + " --seconds 0.1 --block 256 --cc " + c.controller + "=" +
                                        c.value + "@0.02 --controllers " + delivery + " --report " + c.parameter);
            ASSERT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find(std::string(c.parameter) + " = " + c.reported + "\n"), std::string::npos)
                << run.output;
        }
    }
}

// The host kind the plug-in detects from the host's executable name, and the
// rules it draws from it, with the test host copied under those names.
TEST(TestHost, HostKindRulesFollowTheHostsName)
{
    struct Case {
        std::string executable;
        std::string classification;
        bool keepsEngineMidiOutput;
    };
    const std::vector<Case> cases = {
        {"reaper", "Host kind 21, host category 10", true},
        {"FL64", "Host kind 15, host category 3", true},
        {"Digital Performer", "Host kind 14, host category 11", false},
    };
    BundleCopy copy("orvex-bundle-hostkind-test", "init info\nmidi notice\n");
    for (const Case& c : cases) {
        const std::filesystem::path host = copy.root / c.executable;
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_HOST_PATH), host,
                                   std::filesystem::copy_options::overwrite_existing);
        const CommandRun run = Execute(ShellWord(host.string()) + " open " + ShellWord(copy.bundle.string()));
        ASSERT_EQ(run.status, 0) << c.executable << "\n" << run.output;
        EXPECT_NE(run.output.find(c.classification), std::string::npos) << c.executable << "\n" << run.output;
        EXPECT_EQ(run.output.find("Engine MIDI output is not sent to this host") == std::string::npos,
                  c.keepsEngineMidiOutput)
            << c.executable;
    }
    // The session's usage record names the host by its kind.
    const std::filesystem::path reaper = copy.root / "reaper";
    const CommandRun run = Execute(ShellWord(reaper.string()) + " open " + ShellWord(copy.bundle.string()));
    EXPECT_NE(run.output.find("\"host\":\"Reaper\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"AppName\":\"Orvex V3\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"rev\":2,"), std::string::npos) << run.output;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host state's MIDI configuration text replaced: the archive keeps each
// text as its length, a blank and its bytes.
std::string WithMidiConfigText(const std::string& state, const std::string& text)
{
    const std::string key = "__STATE__RESERVED__MIDICONFIG";
    const std::string keyField = std::to_string(key.size()) + " " + key + " ";
    const size_t at = state.find(keyField);
    if (at == std::string::npos)
        return {};
    const size_t lengthStart = at + keyField.size();
    const size_t blank = state.find(' ', lengthStart);
    const size_t length = std::stoul(state.substr(lengthStart, blank - lengthStart));
    return state.substr(0, lengthStart) + std::to_string(text.size()) + " " + text +
           state.substr(blank + 1 + length);
}

// The learnt MIDI assignments travel in the host state: a state whose
// configuration assigns controller 74 to a parameter makes that controller
// move it after the host restores the state, and the state saved afterwards
// holds the assignment again. A hostile configuration text is refused and the
// instance plays on.

// A fresh instance plays with the shipped factory layout: controller 74 on
// MIDI channel 1 drives the filter cutoff, and the pick-up mode decides
// whether a first movement far from the value applies.
TEST(TestHost, TheFactoryLayoutDrivesTheFilterCutoffByThePickUpMode)
{
    BundleCopy copy("orvex-bundle-factory-midi-test", "midi info\n");
    const std::string bundle = ShellWord(copy.bundle.string());
    SetTakeOverMode(copy, "0");
    CommandRun run = copy.Host("render " + bundle + " --seconds 0.1 --block 256 --cc 74=32@0.02 --report COARSE_TUNE_FILTER");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("COARSE_TUNE_FILTER = 0.251969\n"), std::string::npos) << run.output; // 32/127
    // "Hook": the first movement, far from the value, leaves it where an instance without one has it.
    SetTakeOverMode(copy, "0.5");
    run = copy.Host("render " + bundle + " --seconds 0.1 --block 256 --report COARSE_TUNE_FILTER");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find("COARSE_TUNE_FILTER = ");
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string untouched = run.output.substr(at, run.output.find('\n', at) - at + 1);
    EXPECT_EQ(untouched.find("COARSE_TUNE_FILTER = 0.07874"), std::string::npos) << untouched;
    run = copy.Host("render " + bundle + " --seconds 0.1 --block 256 --cc 74=10@0.02 --report COARSE_TUNE_FILTER");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(untouched), std::string::npos) << run.output;
}

TEST(TestHost, MidiAssignmentsTravelInTheHostState)
{
    BundleCopy copy("orvex-bundle-midiconfig-test", "midi info\n");
    // Values apply at once (the default pick-up mode, "Scale", takes no first value).
    SetTakeOverMode(copy, "0");
    const std::filesystem::path first = copy.root / "first.state";
    const std::filesystem::path crafted = copy.root / "crafted.state";
    const std::filesystem::path second = copy.root / "second.state";
    const std::string bundle = ShellWord(copy.bundle.string());
    CommandRun run = copy.Host("render " + bundle + " --seconds 0.05 --id-of TUNE_GENERAL --save-state " +
                          ShellWord(first.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string idLine = "id of TUNE_GENERAL = ";
    const size_t idAt = run.output.find(idLine);
    ASSERT_NE(idAt, std::string::npos) << run.output;
    const std::string id = run.output.substr(idAt + idLine.size(), run.output.find('\n', idAt) - idAt - idLine.size());

    const std::string config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><midiconfig name=\"Learnt\" "
                               "factory=\"0\"><assignment controller=\"74\" paramid=\"" + id +
                               "\" channel=\"0\"/></midiconfig></rootnode>\n";
    const std::string state = WithMidiConfigText(ReadFile(first), config);
    ASSERT_FALSE(state.empty()) << "no MIDI configuration in the saved state";
    std::ofstream(crafted, std::ios::binary) << state;
    run = copy.Host("render " + bundle + " --seconds 0.1 --block 256 --preset " + ShellWord(crafted.string()) +
               " --cc 74=32@0.02 --report TUNE_GENERAL --save-state " + ShellWord(second.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("TUNE_GENERAL = 0.251969\n"), std::string::npos) << run.output; // 32/127
    const std::string saved = ReadFile(second);
    EXPECT_NE(saved.find("name=\"Learnt\""), std::string::npos);
    EXPECT_NE(saved.find("<assignment controller=\"74\" paramid=\"" + id + "\" channel=\"0\"/>"), std::string::npos)
        << saved.substr(0, 2000);

    struct Hostile {
        std::string text;
        bool refused; // else read, with the bad assignment skipped
    };
    const std::vector<Hostile> hostiles = {
        {"<rootnode><midiconfig", true},
        {std::string(300000, '<'), true},
        {"<rootnode><midiconfig name=\"x\"><assignment controller=\"74\" paramid=\"" + id +
             "\" channel=\"99\"/></midiconfig></rootnode>",
         false},
    };
    for (const Hostile& hostile : hostiles) {
        std::ofstream(crafted, std::ios::binary | std::ios::trunc) << WithMidiConfigText(ReadFile(first), hostile.text);
        run = copy.Host("render " + bundle + " --seconds 0.1 --block 256 --preset " + ShellWord(crafted.string()) +
                   " --cc 74=32@0.02 --report TUNE_GENERAL");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("MIDI configuration text refused: ") != std::string::npos, hostile.refused)
            << run.output;
        // The controller drives nothing: the parameter keeps its value.
        EXPECT_EQ(run.output.find("TUNE_GENERAL = 0.251969\n"), std::string::npos) << run.output;
    }
}

// A second, non-JUCE loader, when Ardour is installed (it is not a build dependency).
TEST(ForeignHost, ArdourScannerIndexesTheBundle)
{
    const std::string scanner = "/usr/lib/ardour7/ardour-vst3-scanner";
    if (!std::filesystem::exists(scanner))
        GTEST_SKIP() << "Ardour's VST3 scanner is not installed";
#ifdef ORVEX_SANITIZED_BUILD
    GTEST_SKIP() << "a sanitized module does not load into Ardour's scanner";
#endif
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("orvex-ardour-scan-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const CommandRun run = Execute("HOME=" + ShellWord(home.string()) + " LD_LIBRARY_PATH=/usr/lib/ardour7 " +
                                   ShellWord(scanner) + " -v -f " + kBundle);
    std::filesystem::remove_all(home);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Found Plugin: Orvex V3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("vendor=\"Ondrel\" category=\"Instrument|Synth\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("sdk-version=\"VST 3.7.5\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Skipping non-effect class: Plugin Compatibility Class"), std::string::npos);
}

} // namespace
