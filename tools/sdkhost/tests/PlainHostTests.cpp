// The plug-in as a plain VST 3 host meets it (orvex-sdkhost: the SDK's interfaces, no JUCE): a host
// that copies the parameters and never waits for the plug-in, that quits with or without releasing,
// that offers its run loop, that fills its copy from the advertised defaults, that asks for MIDI
// assignments on its processing thread. Each row is a fresh host process with a home of its own; the
// rows of a table run at once.
#include "RemoveTree.h"
#include "EngineDamages.h"
#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A host run is bounded: one that hangs fails its row with what it printed.
constexpr int kRunLimitSeconds = 180;

struct Row {
    std::string name;
    std::string arguments; // after the host's path: the mode, the bundle, the rest
};

// A home folder of its own for one run, removed with it.
class RunHome {
public:
    explicit RunHome(const std::string& name)
        : mPath(fs::temp_directory_path() / ("orvex-sdkhost-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(mPath);
        fs::create_directories(mPath / ".local" / "share");
    }
    ~RunHome() { OrvexTest::RemoveTree(mPath); }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

    std::string Environment() const
    {
        return "HOME=" + ShellWord(mPath.string()) + " XDG_DATA_HOME=" + ShellWord((mPath / ".local" / "share").string());
    }

private:
    fs::path mPath;
};

// Runs every row at once; answers what each printed, in order.
std::vector<CommandRun> RunRows(const std::vector<Row>& rows)
{
    std::vector<std::future<CommandRun>> runs;
    for (const Row& row : rows)
        runs.push_back(std::async(std::launch::async, [row] {
            const RunHome home(row.name);
            return Execute("env " + home.Environment() + " " +
                               ShellWord(OrvexTest::BuildTreePath(ORVEX_SDKHOST_PATH)) + " " + row.arguments,
                           kRunLimitSeconds);
        }));
    std::vector<CommandRun> results;
    for (auto& run : runs)
        results.push_back(run.get());
    return results;
}

// The host's summary line: the first line that starts with its mode's word.
std::string SummaryLine(const std::string& output, const std::string& word)
{
    for (size_t start = 0; start < output.size();) {
        const size_t end = std::min(output.find('\n', start), output.size());
        if (output.compare(start, word.size() + 1, word + " ") == 0)
            return output.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

// Every row's host ends 0 and its summary line says it passed.
void ExpectEveryRowPasses(const std::vector<Row>& rows, const std::string& word)
{
    const std::vector<CommandRun> results = RunRows(rows);
    for (size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(rows[index].name);
        const std::string summary = SummaryLine(results[index].output, word);
        EXPECT_EQ(results[index].status, 0) << results[index].output;
        EXPECT_NE(summary.find(" PASS: "), std::string::npos) << results[index].output;
    }
}

// Whatever the host sets (the automatable parameters, the hidden ones and the controller helpers, the
// program changes, all of them) and from whichever thread, the copy it re-reads on each values-changed
// restart ends equal to what the plug-in answers, and no notice comes inside one of the host's calls.
TEST(PlainHost, AHostsCopyFollowsThePlugInWhateverItSetsFromEitherThread)
{
    std::vector<Row> rows;
    for (const std::string flood : {"all", "automatable", "hidden", "program"})
        for (const std::string from : {"worker", "host"})
            rows.push_back({flood + "-" + from, "race " + kBundle + " --steps=150 --flood=" + flood + " --from=" + from});
    ExpectEveryRowPasses(rows, "RACE");
}

// A host that defers its sets as JUCE's VST 3 hosting does (its copy written at once, a value set off its
// message thread handed to the controller later by that thread's timer, an edit taken as its own value)
// ends level with the plug-in, whatever it sets and from whichever thread: a values-changed restart while
// values wait would re-read the plug-in's older ones over them for good, and a target a controller helper
// moved where the host hears nothing would stay old in its copy. The hidden hardware-browsing parameters
// loaded a preset when a host set them (half the runs ended stale); the helpers handed over from the
// host's timer moved their targets (ADSR Attack, Release, Filter Resonance) after the host's own sets.
// Fifty runs over the table (the fault came in some runs only).
TEST(PlainHost, AHostThatDefersItsSetsEndsLevelWithThePlugIn)
{
    const std::vector<std::string> floods = {"hidden", "all", "program", "automatable"};
    std::vector<Row> rows;
    for (int run = 0; run < 50; ++run) {
        const std::string flood = floods[static_cast<size_t>(run) % floods.size()];
        const std::string from = (run / static_cast<int>(floods.size())) % 2 == 0 ? "worker" : "host";
        rows.push_back({"deferred-" + flood + "-" + from + "-" + std::to_string(run),
                        "race " + kBundle + " --steps=100 --defer-ms=16 --flood=" + flood + " --from=" + from});
    }
    ExpectEveryRowPasses(rows, "RACE");
}

// A host may end its process any time: with an instance alive or after releasing everything, with a
// whole bundle or one whose engine is unusable (refused), the process ends normally with status 0.
TEST(PlainHost, AHostProcessEndsNormallyWhicheverWayItQuits)
{
    const fs::path built = OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH);
    const fs::path portmux = built.parent_path() / "data" / "Shared" / "libportmux.so";
    std::vector<std::unique_ptr<BundleCopy>> copies;
    std::vector<Row> rows;
    for (const std::string way : {"keep", "release"})
        rows.push_back({"whole-" + way, "exit " + kBundle + " " + way});
    for (const EngineDamage& damage : EngineDamages(portmux)) {
        copies.push_back(std::make_unique<BundleCopy>(("orvex-sdkhost-exit-" + std::string(damage.name)).c_str(), ""));
        damage.apply(copies.back()->resources / "libOrvexProcessor.engine");
        for (const std::string way : {"keep", "release"})
            rows.push_back({std::string(damage.name) + "-" + way,
                            "exit " + ShellWord(copies.back()->bundle.string()) + " " + way});
    }
    ExpectEveryRowPasses(rows, "EXIT");
}

// With no editor open nothing of the plug-in's is registered on a run loop the host's context offers,
// and nothing stays registered after terminate, whether or not the host took its handler back first.
TEST(PlainHost, NothingOfThePlugInsIsOnTheHostsRunLoopWithNoEditorOpen)
{
    std::vector<Row> rows;
    for (const std::string offer : {"", " --no-offer"})
        for (const std::string handler : {"", " --keep-handler"})
            rows.push_back({"runloop" + (offer.empty() ? std::string("-offered") : "-none") +
                                (handler.empty() ? "-taken-back" : "-kept"),
                            "runloop " + kBundle + offer + handler});
    ExpectEveryRowPasses(rows, "RUNLOOP");
}

// A host that fills its copy from the advertised defaults when it inserts a fresh instance (Ardour
// does) holds what the instance plays; the copy taken from the values themselves checks the check.
TEST(PlainHost, AFreshInstanceAdvertisesWhatItPlays)
{
    ExpectEveryRowPasses({{"defaults", "freshcopy " + kBundle}, {"values", "freshcopy " + kBundle + " --from-values"}},
                         "FRESHCOPY");
}

// A host that asks for the MIDI assignments on its processing thread as it readies each block and hands
// the controllers over as parameter changes, and whose restart waits for the block in progress (Ardour's
// does), while another thread sets the hidden, helper and program-change parameters: no notice comes
// inside the host's calls or on the processing thread, where it would wait for itself, whether the
// blocks play on an audio thread or are bounced offline on the host's own thread (Ardour's track bounce).
TEST(PlainHost, NoNoticeComesInsideAHostsCallOrOnItsProcessingThread)
{
    ExpectEveryRowPasses({{"played", "mapping " + kBundle + " --seconds=2"},
                          {"bounced", "mapping " + kBundle + " --process-on=host --seconds=20"}},
                         "MAPPING");
}

// A host whose handler, called from another thread, waits for the host's own thread takes its handler
// back (setComponentHandler(nullptr), or terminate with it still set) right after notices came, from its
// own sets of a parameter that loads a preset or from an audio thread playing a learned controller: the
// call returns, and no handler call comes from a thread other than the host's.
TEST(PlainHost, AHostTakesItsHandlerBackAtAnyMomentAndIsCalledOnlyOnItsThread)
{
    std::vector<Row> rows;
    for (const std::string call : {"handler", "terminate"})
        for (const std::string from : {"host", "audio"})
            rows.push_back({call + "-" + from, "handback " + kBundle + " --call=" + call + " --from=" + from});
    ExpectEveryRowPasses(rows, "HANDBACK");
}

// A host that shows a knob's value texts, plain values and information on its own thread while the
// user flips the switch that gives the knob its curve, range or units (every such pair the instrument
// has), the switch set between the reads on the host's thread or meanwhile from another host thread:
// nothing crashes and the knob's texts follow the switch. The plug-in rebuilt the knob's curve in place
// on its own thread under the host's reads: the three oscillator pairs crashed the host from either thread.
TEST(PlainHost, AKnobsTextsReadWhileItsSwitchChangesItsCurve)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {{"Osc 1 Range", "Osc 1 Coarse Tune"},
                                                                    {"Osc 2 Range", "Osc 2 Coarse Tune"},
                                                                    {"Osc 3 Range", "Osc 3 Coarse Tune"},
                                                                    {"Filter Type", "Filter Resonance"}};
    std::vector<Row> rows;
    for (const auto& [switched, knob] : pairs)
        for (const std::string from : {"host", "other"})
            rows.push_back({"valuetext-" + std::to_string(rows.size()) + "-" + from,
                            "valuetext " + kBundle + " " + ShellWord("--switch=" + switched) + " " +
                                ShellWord("--knob=" + knob) + " --from=" + from});
    ExpectEveryRowPasses(rows, "VALUETEXT");
}

} // namespace
