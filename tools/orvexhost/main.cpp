// orvexhost: a headless VST3 host for the project's checks and demo.
//   orvexhost scan <bundle>
//   orvexhost open <bundle> [--report-threads [--run-loop]]
//   orvexhost render <bundle> --out file.wav [--bits 24|32] [--rate 48000] [--block 512 | --blocks 31,4097,...] [--seconds 2]
//                    [--notes 60,64,67] [--velocity 100] [--midi file.mid]
//                    [--cc "controller=value@seconds"]... [--program "number@seconds"]... [--report Name]...
//                    [--preset file] [--save-state file] [--id-of Name]... [--controllers host|processor]
//                    [--notes-at SECONDS] [--state-at "file@seconds"]... [--values-at "file@seconds"]... [--values-count N]
//                    [--every-value SECONDS]... [--speed offline|realtime] [--report-threads [--run-loop]]
//   orvexhost automate <bundle> ... (as render) --set "Name=value@seconds" (repeatable), --set-file FILE (one a line)
//   orvexhost state <bundle> [--set "Name=value"]... [--notes 60,64,67] [--seconds 2] [--held]
//   orvexhost restore <bundle> [--changes 30] [--notes 60,64,67] [--seconds 2] [--thread host|worker]
//                     [--read-back yes|no]
//   orvexhost agree <bundle> [--rounds 20] [--values 5] [--flood 0] [--load 0] [--audio] [--refresh now|later] [--editor]
//                   [--editor-flood N [--flood-pause 10]]
//   orvexhost newest <bundle> [--rounds 20] [--last worker|held]
//   orvexhost console <bundle> [--seconds S] [--out file.wav] [--notes-out] [--editor]
//   orvexhost editor <bundle> [--snapshot file.png] [--seconds S] [--set "Name=value"]... [--reopen] [--cycles N] [--idle S]
//                    [--audio]
//   orvexhost editor <bundle> --commands -|fifo [--controllers host|processor]   (a script drives the open editor: EditorDriver.h)
#include "ComponentHandlerRecorder.h"
#include "ConsoleHost.h"
#include "CrashReport.h"
#include "EditorDriver.h"
#include "EditorSession.h"
#include "HostCommandLine.h"
#include "files/BoundedFile.h"
#include "log/ConsoleReport.h"
#include "MessageThreadGate.h"
#include "NewestValueCheck.h"
#include "OfflineRenderer.h"
#include "PluginHostSession.h"
#include "RealtimeAudioThread.h"
#include "SimulatedRunLoop.h"
#include "StateAgreementCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsageLine =
    "usage: orvexhost scan|open|render|automate|state|restore|agree|newest|console|editor <bundle.vst3> [options]\n";

// Every command with its options, for --help.
constexpr const char* kCommands =
    "  --help              this list\n"
    "  scan <bundle>       the bundle's plug-in classes\n"
    "  open <bundle>       opens an instance and prints what it reports [--rate 48000] [--block 512]\n"
    "                      [--report-threads [--run-loop]]: then sets up 22050 Hz and reports on which\n"
    "                      thread the latency announcement reaches the host (see render)\n"
    "  render <bundle>     plays into a WAV file and prints the levels:\n"
    "                      --out file.wav [--bits 24|32] (32: float samples) [--rate 48000]\n"
    "                      [--block 512 | --blocks 31,4097,...] [--seconds 2]\n"
    "                      [--notes 60,64,67] [--velocity 100] [--midi file.mid] [--cc \"controller=value@seconds\"]...\n"
    "                      (controller 128: channel pressure, 129: pitch bend, value 0..127) [--program \"number@seconds\"]...\n"
    "                      [--report Name]...: the value the plug-in holds, then the host's copy (\"Name (host)\")\n"
    "                      [--preset file] [--save-state file] [--id-of Name]... [--notes-at SECONDS]: the\n"
    "                      --notes list starts then [--state-at \"file@seconds\"]...: the state handed to the\n"
    "                      component (setState) before that block, as a host restoring it while it plays\n"
    "                      [--values-at \"file@seconds\"]...: every automatable value that state holds, set\n"
    "                      one by one then (with --controllers processor: as a host that is not JUCE)\n"
    "                      [--values-count N]: only the first N of them, as a host automating N lanes\n"
    "                      [--controllers host|processor]: mapped MIDI controllers as JUCE's host hands them\n"
    "                      (edit controller and processor, the default) or to the processor only (--set too)\n"
    "                      [--every-value SECONDS]...: with --controllers processor, every automatable\n"
    "                      parameter's value to the processor at that time, as a host (re)activating it\n"
    "                      hands them over (Qtractor's real-time start)\n"
    "                      [--speed offline|realtime]: blocks as fast as they compute with the host's message\n"
    "                      loop and the plug-in's message thread held until the end, or at a sound card's pace\n"
    "                      [--hold-messages FROM:TO]: the plug-in's message thread held from one time to\n"
    "                      another (seconds) while the host's message loop runs on, as on a loaded machine\n"
    "                      [--report-threads]: the plug-in's calls into the host's component handler are\n"
    "                      recorded with their threads (in place of JUCE's handler) [--run-loop]: the\n"
    "                      handler offers the plug-in a run loop served by the host's message pump\n"
    "  automate <bundle>   as render, with --set \"Name=value@seconds\" (at least one; --set-file FILE: one a line)\n"
    "  state <bundle>      saves, restores into a new instance and compares\n"
    "                      [--set \"Name=value\"]... [--notes 60,64,67] [--seconds 2] [--held]: the plug-in's\n"
    "                      message thread held from the first value set until the state is taken\n"
    "  restore <bundle>    restores a saved state over changed parameters\n"
    "                      [--changes 30] [--notes 60,64,67] [--seconds 2] [--thread host|worker]\n"
    "                      [--read-back yes|no]: no hands the state to the component alone\n"
    "  agree <bundle>      sets every parameter to several values from a worker thread, saves, moves the\n"
    "                      parameters, restores, and checks that the host shows the saved values\n"
    "                      [--rounds 20] [--values 5] [--flood 0] [--load 0] [--audio] [--refresh now|later] [--editor]:\n"
    "                      --flood sets every parameter that many times from the message thread first, --load spins\n"
    "                      that many threads meanwhile, --audio plays the plug-in in real time meanwhile,\n"
    "                      --refresh later re-reads the values for a values-changed restart later, from\n"
    "                      the message loop (JUCE 8's hosting), instead of during the call (JUCE 7's); --editor\n"
    "                      opens and closes the editor between the rounds (an X display needed);\n"
    "                      --editor-flood N first opens the editor, sets every listed parameter (program-change\n"
    "                      and hidden ones too) N times from a worker thread, --flood-pause ms apart (10), and\n"
    "                      closes it (an X display needed); the rounds follow at once\n"
    "  newest <bundle>     holds the plug-in's thread (inside setState), sets every parameter --rounds times\n"
    "                      from this thread, then the last values (--last worker: from a worker thread, --last\n"
    "                      held: on this thread inside the held call), and checks that every value read back is\n"
    "                      the last, at once, while the plug-in's thread catches up and after [--rounds 20]\n"
    "  console <bundle>    serves the plug-in's remote console while rendering in real time\n"
    "                      [--seconds S] [--out file.wav] [--notes-out] [--editor]\n"
    "  editor <bundle>     opens the editor on the X display (DISPLAY)\n"
    "                      [--snapshot file.png] [--seconds S] [--set \"Name=value\"]... [--reopen] [--cycles N] [--idle S]\n"
    "                      [--audio]: an audio thread plays the plug-in in real time until the editor's last close\n"
    "                      [--watch-edits]: records the plug-in's edits and names those of read-only parameters\n"
    "                      [--commands -|fifo]: a script on stdin or a FIFO drives the open editor while it\n"
    "                      plays in real time [--controllers host|processor]\n"
    "\n"
    "Name is a parameter's identifier in the plug-in's parameter table (COARSE_TUNE_FILTER), not the title a\n"
    "host shows; values are normalised (0 to 1). --set reaches host parameters only: the plug-in's own\n"
    "settings, such as \"GUI Size\", are chosen in its editor (the header's size menu) and kept in its\n"
    "preference file.\n";

int Usage()
{
    std::cerr << kUsageLine << "orvexhost --help lists the commands and their options\n";
    return kUsageError;
}

int Help()
{
    ConsoleReport() << kUsageLine << kCommands;
    return 0;
}

const std::string& Bundle(const HostCommandLine& line)
{
    if (line.Positional().empty())
        throw std::invalid_argument("no bundle given");
    return line.Positional().front();
}

// --controllers host (the JUCE host's way: the edit controller and the processor hear of a mapped
// controller) or processor (the processor only, as Qtractor delivers them).
bool ProcessorOnly(const HostCommandLine& line)
{
    const std::string delivery = line.Option("controllers").value_or("host");
    if (delivery != "host" && delivery != "processor")
        throw std::invalid_argument("option --controllers is host or processor, got " + delivery);
    return delivery == "processor";
}

OfflineRenderer::Settings RenderSettings(const HostCommandLine& line)
{
    OfflineRenderer::Settings settings;
    settings.processorOnly = ProcessorOnly(line);
    if (const auto speed = line.Option("speed")) {
        if (*speed != "offline" && *speed != "realtime")
            throw std::invalid_argument("option --speed is offline or realtime, got " + *speed);
        settings.speed = *speed == "offline" ? OfflineRenderer::Settings::Speed::kOffline
                                             : OfflineRenderer::Settings::Speed::kRealtime;
    }
    settings.sampleRate = line.NumberOption("rate", settings.sampleRate);
    settings.blockSize = static_cast<int>(line.NumberOption("block", settings.blockSize));
    settings.seconds = line.NumberOption("seconds", settings.seconds);
    if (const auto bits = line.Option("bits")) {
        if (*bits != "24" && *bits != "32")
            throw std::invalid_argument("option --bits is 24 or 32 (floats), got " + *bits);
        settings.bitsPerSample = std::stoi(*bits);
    }
    if (const auto hold = line.Option("hold-messages")) {
        const size_t colon = hold->find(':');
        if (colon == std::string::npos || settings.speed != OfflineRenderer::Settings::Speed::kTurns)
            throw std::invalid_argument("option --hold-messages is FROM:TO (seconds), without --speed, got " + *hold);
        settings.holdMessagesFrom = std::stod(hold->substr(0, colon));
        settings.holdMessagesUntil = std::stod(hold->substr(colon + 1));
        if (!(settings.holdMessagesFrom >= 0.0) || !(settings.holdMessagesUntil > settings.holdMessagesFrom))
            throw std::invalid_argument("option --hold-messages needs 0 <= FROM < TO, got " + *hold);
    }
    for (const std::string& at : line.Options("every-value")) {
        if (!settings.processorOnly)
            throw std::invalid_argument("option --every-value goes with --controllers processor");
        settings.everyValueAt.push_back(std::stod(at));
    }
    if (const auto sizes = line.Option("blocks")) {
        std::istringstream list(*sizes);
        std::string size;
        while (std::getline(list, size, ','))
            settings.blockSizes.push_back(std::stoi(size));
        if (!settings.blockSizes.empty()) // the host announces the largest
            settings.blockSize = *std::max_element(settings.blockSizes.begin(), settings.blockSizes.end());
    }
    return settings;
}

struct ParameterSetting {
    std::string name;
    float value = 0.0f;
    double time = 0.0;
};

// "Name=value" or "Name=value@seconds".
ParameterSetting ParseSetting(const std::string& text)
{
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        throw std::invalid_argument("expected Name=value[@seconds], got " + text);
    ParameterSetting setting;
    setting.name = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    if (const size_t at = value.find('@'); at != std::string::npos) {
        setting.time = std::stod(value.substr(at + 1));
        value = value.substr(0, at);
    }
    setting.value = std::stof(value);
    return setting;
}

int Scan(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto found = session.Scan(Bundle(line));
    for (const auto* description : found) {
        ConsoleReport() << description->name << "\n"
                        << "  manufacturer: " << description->manufacturerName << "\n"
                        << "  category: " << description->category << "\n"
                        << "  instrument: " << (description->isInstrument ? "yes" : "no") << "\n"
                        << "  version: " << description->version << "\n"
                        << "  format: " << description->pluginFormatName << "\n"
                        << "  inputs: " << description->numInputChannels << ", outputs: "
                        << description->numOutputChannels << "\n";
    }
    ConsoleReport() << "found " << found.size() << " plug-in(s)\n";
    return found.isEmpty() ? 1 : 0;
}

// The host's thread moves the edit controller's first parameter and sets it back, as a host passes
// its values on (JUCE's dispatcher does on its message thread): moments the plug-in may tell the host
// what waited for it.
void HostSetsAValue(juce::AudioPluginInstance& plugin)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> controller(OfflineRenderer::EditController(plugin));
    if (controller && controller->getParameterCount() > 0) {
        Steinberg::Vst::ParameterInfo info{};
        if (controller->getParameterInfo(0, info) == Steinberg::kResultOk) {
            const double held = controller->getParamNormalized(info.id);
            controller->setParamNormalized(info.id, held < 0.5 ? held + 0.25 : held - 0.25);
            controller->setParamNormalized(info.id, held);
        }
    }
}

// --report-threads: the plug-in's calls into the host's component handler are recorded, with the
// thread each came on, in place of JUCE's handler; --run-loop: the handler offers the plug-in a run
// loop of the host's (as Ardour's does), served from the host's message pump alone.
class ThreadReport {
public:
    ThreadReport(juce::AudioPluginInstance& plugin, const HostCommandLine& line)
        : mPlugin(plugin), mLoop(line.Flag("run-loop") ? std::make_unique<SimulatedRunLoop>() : nullptr),
          mRecorder(mLoop.get()), mController(OfflineRenderer::EditController(plugin))
    {
        mController->setComponentHandler(&mRecorder);
    }
    ~ThreadReport() { mController->setComponentHandler(nullptr); }
    ThreadReport(const ThreadReport&) = delete;
    ThreadReport& operator=(const ThreadReport&) = delete;

    ComponentHandlerRecorder::Seen Seen() const { return mRecorder.Recorded(); }
    // After a render the plug-in's message thread may still be on its way with calls the render asked
    // for (on a loaded machine; an offline render ends long before): the host goes on serving its pump
    // and passing one of its values on at each turn, as a session would, until they have stopped coming
    // (bounded). It asks the plug-in nothing meanwhile.
    void Settle() const
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto quietSince = start;
        int calls = Seen().calls;
        for (;;) {
            OfflineRenderer::PumpMessages();
            HostSetsAValue(mPlugin);
            const auto now = Clock::now();
            if (const int seen = Seen().calls; seen != calls) {
                calls = seen;
                quietSince = now;
            }
            if ((calls > 0 && now - quietSince > std::chrono::milliseconds(250)) || now - start > std::chrono::seconds(10))
                return;
            juce::Thread::sleep(2);
        }
    }
    void Print() const
    {
        const ComponentHandlerRecorder::Seen seen = Seen();
        std::printf("handler calls: %d, on the host's thread: %d, through the host's run loop: %d\n"
                    "restarts: latency %d, titles %d, values %d, other %d; edits: %d, gestures: %d; dirty marks: %d\n",
                    seen.calls, seen.onHostThread, seen.throughRunLoop, seen.latencyRestarts, seen.titleRestarts,
                    seen.valueRestarts, seen.otherRestarts, seen.edits, seen.gestures, seen.dirtyMarks);
    }

private:
    juce::AudioPluginInstance& mPlugin;
    std::unique_ptr<SimulatedRunLoop> mLoop;
    ComponentHandlerRecorder mRecorder;
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> mController;
};

// A rate the engine does not run at: the plug-in tells of its latency from its message queue. The
// host then waits (bounded) for the news, serving its loop and asking the plug-in nothing.
void ReportLatencyAnnouncement(juce::AudioPluginInstance& plugin, const HostCommandLine& line)
{
    ThreadReport report(plugin, line);
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor(OfflineRenderer::EditController(plugin));
    if (!processor)
        throw std::runtime_error("the plug-in's component is not an audio processor");
    // First at the rate the engine then runs at (its lowest), then one it does not run at: the
    // announcement awaited below is the unsupported rate's.
    int before = 0;
    for (const double rate : {44100.0, 22050.0}) {
        before = report.Seen().latencyRestarts;
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, rate};
        if (processor->setupProcessing(setup) != Steinberg::kResultOk)
            throw std::runtime_error("the plug-in refuses the processing set-up");
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (report.Seen().latencyRestarts == before && std::chrono::steady_clock::now() < end) {
        OfflineRenderer::PumpMessages();
        HostSetsAValue(plugin);
        juce::Thread::sleep(2);
    }
    std::printf("latency restart at 22050 Hz: %s\n", report.Seen().latencyRestarts > before ? "yes" : "no");
    report.Print();
}

int Open(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    // The plug-in tells the host of a latency change (a restart request) on the host's thread as one of
    // its sets ends: the host's loop runs and hands the controller a value each turn, until the news is
    // in (bounded).
    const int processorLatency = OfflineRenderer::ProcessorLatency(*plugin);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        OfflineRenderer::PumpMessages();
        if (plugin->getLatencySamples() == processorLatency)
            break;
        HostSetsAValue(*plugin);
        juce::Thread::sleep(2);
    } while (std::chrono::steady_clock::now() < end);
    const auto description = plugin->getPluginDescription();
    ConsoleReport() << "opened " << plugin->getName() << " by " << description.manufacturerName << "\n"
                    << "  inputs: " << plugin->getTotalNumInputChannels()
                    << ", outputs: " << plugin->getTotalNumOutputChannels() << "\n"
                    << "  accepts MIDI: " << (plugin->acceptsMidi() ? "yes" : "no") << "\n"
                    << "  parameters: " << plugin->getParameters().size() << "\n"
                    << "  latency: " << plugin->getLatencySamples() << " samples\n"
                    << "  processor latency: " << processorLatency << " samples\n"
                    << "  tail: " << plugin->getTailLengthSeconds() << " s\n";
    // What a host reads once processing runs at the rate and block size given.
    plugin->prepareToPlay(settings.sampleRate, settings.blockSize);
    ConsoleReport() << "  latency when active: " << plugin->getLatencySamples() << " samples\n"
                    << "  processor latency when active: " << OfflineRenderer::ProcessorLatency(*plugin) << " samples\n";
    plugin->releaseResources();
    if (line.Flag("report-threads"))
        ReportLatencyAnnouncement(*plugin, line);
    plugin.reset();
    ConsoleReport() << "closed\n";
    return 0;
}

// The --notes list: one note every quarter second, each held for 60 % of the length.
void AddNotes(OfflineRenderer& renderer, const HostCommandLine& line, const OfflineRenderer::Settings& settings)
{
    const int velocity = static_cast<int>(line.NumberOption("velocity", 100));
    const double from = line.NumberOption("notes-at", 0.0);
    if (const auto notes = line.Option("notes")) {
        std::istringstream list(*notes);
        std::string note;
        for (int index = 0; std::getline(list, note, ','); ++index)
            renderer.AddNote(std::stoi(note), velocity, from + 0.25 * index, settings.seconds * 0.6);
    }
}

// A preset or state file handed to the plug-in whole: a regular file, bounded.
juce::MemoryBlock ReadStateFile(const std::string& path, const char* kind)
{
    constexpr std::uintmax_t kMaxStateBytes = 64u << 20;
    std::string bytes;
    const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Read(path, kMaxStateBytes, bytes);
    if (status != Ondrel::BoundedFile::Status::kRead)
        throw std::runtime_error(std::string("cannot read the ") + kind + " file: " +
                                 Ondrel::BoundedFile::Refusal(path, status, kMaxStateBytes));
    return juce::MemoryBlock(bytes.data(), bytes.size());
}

int Render(const HostCommandLine& line, bool withAutomation)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    if (const auto preset = line.Option("preset")) {
        // A preset file is one archive, as the host state is: handed over as the state stream.
        OfflineRenderer::SetComponentState(*plugin, ReadStateFile(*preset, "preset"));
    }
    const auto threads = line.Flag("report-threads") ? std::make_unique<ThreadReport>(*plugin, line) : nullptr;
    OfflineRenderer renderer(*plugin, settings);
    AddNotes(renderer, line, settings);
    if (const auto midi = line.Option("midi"))
        if (!renderer.AddMidiFile(*midi))
            throw std::runtime_error("cannot read the MIDI file " + *midi);
    for (const std::string& text : line.Options("cc")) {
        const ParameterSetting setting = ParseSetting(text);
        renderer.AddController(std::stoi(setting.name), static_cast<int>(setting.value), setting.time);
    }
    for (const std::string& text : line.Options("program")) {
        const ParameterSetting setting = ParseSetting("program=" + text);
        renderer.AddProgramChange(static_cast<int>(setting.value), setting.time);
    }
    // A whole state handed over while playing: as one stream, or as every value it holds.
    const auto countText = line.Option("values-count");
    const size_t valuesCount = countText ? static_cast<size_t>(std::stoul(*countText)) : SIZE_MAX;
    for (const bool asValues : {false, true}) {
        for (const std::string& text : line.Options(asValues ? "values-at" : "state-at")) {
            const size_t at = text.rfind('@');
            if (at == std::string::npos || at == 0)
                throw std::invalid_argument("expected file@seconds, got " + text);
            const juce::MemoryBlock bytes = ReadStateFile(text.substr(0, at), "state");
            const double time = std::stod(text.substr(at + 1));
            if (asValues)
                renderer.AddValueLoad(bytes, time, valuesCount);
            else
                renderer.AddStateLoad(bytes, time);
        }
    }
    if (withAutomation) {
        auto settingsText = line.Options("set");
        // A lane's worth of values: one Name=value@seconds a line.
        for (const std::string& path : line.Options("set-file")) {
            const juce::MemoryBlock bytes = ReadStateFile(path, "settings");
            std::istringstream lines(bytes.toString().toStdString());
            for (std::string text; std::getline(lines, text);)
                if (!text.empty())
                    settingsText.push_back(text);
        }
        if (settingsText.empty())
            throw std::invalid_argument("automate needs at least one --set Name=value@seconds");
        for (const std::string& text : settingsText) {
            const ParameterSetting setting = ParseSetting(text);
            renderer.AddParameterChange(setting.name, setting.value, setting.time);
        }
    }
    const std::string out = line.Option("out").value_or("");
    const auto levels = renderer.Render(out);
    std::printf("rendered %lld samples at %.0f Hz, block %d%s%s\n", static_cast<long long>(levels.samples),
                settings.sampleRate, settings.blockSize, out.empty() ? "" : " into ", out.c_str());
    std::printf("peak: %.6f\nrms: %.6f\n", levels.peak, levels.rms);
    if (threads != nullptr) {
        threads->Settle();
        threads->Print();
    }
    if (!line.Options("report").empty()) {
        // Values the audio thread reported (a learnt controller's, for one) reach the
        // parameters from a timer of the plug-in's own message loop: give it its turns. The
        // plug-in's edits of them reach the host on its thread as its sets end: it hands one on
        // each turn, as a host's loop passes its values on.
        for (int turn = 0; turn < 20; ++turn) {
            OfflineRenderer::PumpMessages();
            HostSetsAValue(*plugin);
            juce::Thread::sleep(5);
        }
    }
    // The edit controller's value, then the host's own copy (what JUCE's hosting shows and saves).
    for (const std::string& name : line.Options("report")) {
        std::printf("%s = %.6f\n", name.c_str(), OfflineRenderer::ReadControllerValue(*plugin, name));
        std::printf("%s (host) = %.6f\n", name.c_str(), OfflineRenderer::RequireParameter(*plugin, name).getValue());
    }
    for (const std::string& name : line.Options("id-of")) {
        auto* parameter = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(
            &OfflineRenderer::RequireParameter(*plugin, name));
        if (parameter == nullptr)
            throw std::invalid_argument("the plug-in has no parameter named \"" + name + "\"");
        std::printf("id of %s = %s\n", name.c_str(), parameter->getParameterID().toRawUTF8());
    }
    if (const auto statePath = line.Option("save-state")) {
        const juce::MemoryBlock state = OfflineRenderer::GetComponentState(*plugin);
        if (!juce::File(*statePath).replaceWithData(state.getData(), state.getSize()))
            throw std::runtime_error("cannot write the state file " + *statePath);
    }
    return 0;
}

// The notes of the command line rendered by one instance: its output levels.
OfflineRenderer::Levels RenderNotes(juce::AudioPluginInstance& plugin, const HostCommandLine& line,
                                    const OfflineRenderer::Settings& settings)
{
    OfflineRenderer renderer(plugin, settings);
    AddNotes(renderer, line, settings);
    return renderer.Render("");
}

// Within a relative tolerance (levels of two instances of one process differ in
// their last digits: the engine keeps process-wide state between renders).
bool Alike(float first, float second, float tolerance)
{
    return std::abs(first - second) <= tolerance * std::max(std::abs(first), std::abs(second));
}

// The host id JUCE reports for a hosted parameter.
std::string HostId(const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::AudioPluginInstance::HostedParameter*>(&parameter);
    return hosted != nullptr ? hosted->getParameterID().toStdString() : std::to_string(parameter.getParameterIndex());
}

// The edit controller's value of every parameter, by host id.
std::map<std::string, double> ControllerValues(juce::AudioPluginInstance& plugin)
{
    std::map<std::string, double> values;
    for (auto* parameter : plugin.getParameters())
        values[HostId(*parameter)] = OfflineRenderer::ReadControllerValue(plugin, *parameter);
    return values;
}

// Waits until the edit controller holds the value: JUCE's host hands values
// over from a timer of its message loop, and the plug-in applies a restored
// state on its own message thread. The bound is generous (a loaded machine
// only delays the hand-over); the wait ends as soon as the value is there.
bool WaitForControllerValue(juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter,
                            double value)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        OfflineRenderer::PumpMessages();
        if (std::abs(OfflineRenderer::ReadControllerValue(plugin, parameter) - value) < 1e-6)
            return true;
        juce::Thread::sleep(2);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

int State(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto original = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    // --held: the plug-in's message thread is held from the first value to the saved state, so the
    // values wait for it and getState's wait for them runs out.
    auto gate = line.Flag("held") ? std::make_unique<MessageThreadGate>() : nullptr;
    std::vector<ParameterSetting> settingsList;
    for (const std::string& text : line.Options("set")) {
        const ParameterSetting setting = ParseSetting(text);
        OfflineRenderer::RequireParameter(*original, setting.name).setValueNotifyingHost(setting.value);
        settingsList.push_back(setting);
    }
    for (const ParameterSetting& setting : settingsList)
        if (!WaitForControllerValue(*original, OfflineRenderer::RequireParameter(*original, setting.name), setting.value))
            throw std::runtime_error("the plug-in did not take the value of " + setting.name);
    juce::MemoryBlock saved;
    original->getStateInformation(saved);
    if (gate != nullptr) {
        std::printf("state taken with the plug-in's message thread held: %zu bytes\n", saved.getSize());
        gate->Open();
    }

    auto restored = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    restored->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    for (const ParameterSetting& setting : settingsList)
        WaitForControllerValue(*restored, OfflineRenderer::RequireParameter(*restored, setting.name), setting.value);
    juce::MemoryBlock again;
    restored->getStateInformation(again);

    // The edit controllers' own values: the host's copies follow only what the plug-in reports.
    const std::map<std::string, double> originalValues = ControllerValues(*original);
    const std::map<std::string, double> restoredValues = ControllerValues(*restored);
    int differing = 0;
    for (const auto& [id, value] : originalValues)
        if (restoredValues.count(id) == 0 || restoredValues.at(id) != value)
            ++differing;
    bool identical = saved == again && differing == 0;
    ConsoleReport() << "state: " << saved.getSize() << " bytes\n"
                    << "parameters differing: " << differing << "\n"
                    << "restored: " << (identical ? "identical" : "different") << "\n";
    if (line.Option("notes")) {
        // The same notes through both instances: the restored one must sound the same.
        const OfflineRenderer::Levels first = RenderNotes(*original, line, settings);
        const OfflineRenderer::Levels second = RenderNotes(*restored, line, settings);
        const bool sameAudio = first.samples == second.samples && first.rms > 0.0f && Alike(first.rms, second.rms, 0.01f)
                               && Alike(first.peak, second.peak, 0.02f);
        std::printf("audio: %s (peak %.6f and %.6f, rms %.6f and %.6f)\n", sameAudio ? "alike" : "different",
                    first.peak, second.peak, first.rms, second.rms);
        identical = identical && sameAudio;
    }
    return identical ? 0 : 1;
}

// Saves the state, changes automatable parameters, restores the state into the
// same instance and reports what the host sees right after setState returns:
// the values, the edits and restart requests the plug-in sent, and the sound.
int Restore(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    RenderNotes(*plugin, line, settings);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    const juce::MemoryBlock savedComponent = OfflineRenderer::GetComponentState(*plugin);
    const std::map<std::string, double> savedValues = ControllerValues(*plugin);
    // JUCE's own restore re-reads every value after the state; a host that hands the state to the
    // component alone keeps the values it set until the plug-in tells it.
    const std::string readBack = line.Option("read-back").value_or("yes");
    if (readBack != "yes" && readBack != "no")
        throw std::invalid_argument("option --read-back is yes or no, got " + readBack);

    const auto wanted = static_cast<size_t>(line.NumberOption("changes", 30));
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> changes;
    for (auto* parameter : plugin->getParameters()) {
        if (changes.size() == wanted)
            break;
        if (!parameter->isAutomatable())
            continue;
        const double value = savedValues.at(HostId(*parameter));
        const auto changed = static_cast<float>(value < 0.5 ? value + 0.4 : value - 0.4);
        parameter->setValueNotifyingHost(changed);
        changes.emplace_back(parameter, changed);
    }
    int taken = 0;
    for (const auto& [parameter, value] : changes)
        taken += WaitForControllerValue(*plugin, *parameter, value) ? 1 : 0;
    // The processor takes the changes before the restore, as it would from a host's running audio.
    OfflineRenderer(*plugin, settings).FlushParameterChanges();

    ComponentHandlerRecorder recorder;
    const auto controller = OfflineRenderer::EditController(*plugin);
    controller->setComponentHandler(&recorder);
    // Some hosts load a project's states on a worker thread of their own.
    const std::string thread = line.Option("thread").value_or("host");
    if (thread != "host" && thread != "worker")
        throw std::invalid_argument("option --thread is host or worker, got " + thread);
    const auto restore = [&] {
        if (readBack == "yes")
            plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        else
            OfflineRenderer::SetComponentState(*plugin, savedComponent);
    };
    if (thread == "worker") {
        // JUCE's host side takes its own message loop's lock: the loop keeps running meanwhile.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            restore();
            done.store(true);
        });
        while (!done.load()) {
            OfflineRenderer::PumpMessages();
            juce::Thread::sleep(1);
        }
        worker.join();
    } else {
        restore();
    }
    // A host that did not read back reads nothing of what it changed until it hears of the restored
    // values, on its own thread as one of its sets ends (a value read is a value read back: its copy
    // would no longer be stale; the first parameter it hands on is set to what it holds).
    bool heard = true;
    if (readBack == "no") {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (recorder.Recorded().valueRestarts == 0 && std::chrono::steady_clock::now() < end) {
            HostSetsAValue(*plugin);
            juce::Thread::sleep(1);
        }
        heard = recorder.Recorded().valueRestarts != 0;
    }
    // Read at once (or as soon as the host heard): no message is dispatched before.
    int inPlace = 0;
    for (const auto& [parameter, value] : changes)
        inPlace += OfflineRenderer::ReadControllerValue(*plugin, *parameter) == savedValues.at(HostId(*parameter)) ? 1 : 0;
    const std::map<std::string, double> restoredValues = ControllerValues(*plugin);
    int differing = 0;
    for (const auto& [name, value] : savedValues)
        differing += restoredValues.at(name) != value ? 1 : 0;
    controller->setComponentHandler(nullptr);
    const ComponentHandlerRecorder::Seen seen = recorder.Recorded();

    const OfflineRenderer::Levels after = RenderNotes(*plugin, line, settings);
    // The oscillators run free from one render to the next, so the second render is compared
    // with that of an instance that played the same blocks and restored its own state, unchanged.
    auto reference = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    RenderNotes(*reference, line, settings);
    juce::MemoryBlock referenceState;
    reference->getStateInformation(referenceState);
    OfflineRenderer(*reference, settings).FlushParameterChanges();
    reference->setStateInformation(referenceState.getData(), static_cast<int>(referenceState.getSize()));
    const OfflineRenderer::Levels expected = RenderNotes(*reference, line, settings);
    const bool sameAudio = after.samples == expected.samples && expected.rms > 0.0f &&
                           Alike(expected.rms, after.rms, 0.01f) && Alike(expected.peak, after.peak, 0.02f);
    ConsoleReport() << "changed: " << taken << " of " << changes.size() << "\n"
                    << (readBack == "no" ? "in place when the host heard: " : "in place at once: ") << inPlace << " of "
                    << changes.size() << "\n"
                    << "parameters differing: " << differing << "\n"
                    << "gestures: " << seen.gestures << ", edits: " << seen.edits << "\n"
                    << "values-changed restart awaited: " << (readBack == "no" ? (heard ? "came" : "none within 120 s") : "no") << "\n"
                    << "value restarts: " << seen.valueRestarts << ", title restarts: " << seen.titleRestarts
                    << ", other restarts: " << seen.otherRestarts << "\n";
    std::printf("audio: %s (peak %.6f and %.6f, rms %.6f and %.6f)\n", sameAudio ? "alike" : "different",
                expected.peak, after.peak, expected.rms, after.rms);
    const bool good = taken == static_cast<int>(changes.size()) && inPlace == taken && differing == 0
                      && seen.edits == 0 && seen.gestures == 0 && heard
                      && (readBack == "yes" ? seen.valueRestarts <= 1 : seen.valueRestarts == 1) && sameAudio;
    return good ? 0 : 1;
}

// Whether the host's values and the plug-in's state agree through a validator's sequence.
int Agree(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    StateAgreementCheck::Settings check;
    check.rounds = static_cast<int>(line.NumberOption("rounds", check.rounds));
    check.valuesPerParameter = static_cast<int>(line.NumberOption("values", check.valuesPerParameter));
    check.floodRounds = static_cast<int>(line.NumberOption("flood", check.floodRounds));
    check.loadThreads = static_cast<int>(line.NumberOption("load", check.loadThreads));
    const std::string refresh = line.Option("refresh").value_or("now");
    if (refresh != "now" && refresh != "later")
        throw std::invalid_argument("option --refresh is now or later, got " + refresh);
    check.lateRefresh = refresh == "later";
    // --editor: the editor opens and closes between the rounds (an X display needed), as a user's
    // look at it between a validator's tests; the plug-in's loop goes to the host's thread and back.
    std::unique_ptr<EditorSession> editor;
    if (line.Flag("editor")) {
        if (!EditorSession::PrepareDisplay())
            throw std::runtime_error("no X display for the editor (run under xvfb-run)");
        editor = std::make_unique<EditorSession>(*plugin);
        check.betweenRounds = [&editor] {
            if (!editor->Open())
                throw std::runtime_error("the plug-in offers no editor");
            EditorSession::RunFor(0.05);
            editor->Close();
            EditorSession::RunFor(0.02);
        };
    }
    // --editor-flood N: before the rounds, with the editor open, a worker thread sets every listed
    // parameter N times (--flood-pause milliseconds apart), as a validator's editor test does.
    check.editorFlood = static_cast<int>(line.NumberOption("editor-flood", 0));
    check.floodPause = static_cast<int>(line.NumberOption("flood-pause", check.floodPause));
    if (check.editorFlood > 0) {
        if (!editor) {
            if (!EditorSession::PrepareDisplay())
                throw std::runtime_error("no X display for the editor (run under xvfb-run)");
            editor = std::make_unique<EditorSession>(*plugin);
        }
        check.openEditor = [&editor] {
            if (!editor->Open())
                throw std::runtime_error("the plug-in offers no editor");
        };
        check.closeEditor = [&editor] { editor->Close(); };
    }
    // --audio: the plug-in plays in real time meanwhile, as in a validator that processes between its tests.
    std::unique_ptr<RealtimeAudioThread> audio;
    if (line.Flag("audio"))
        audio = std::make_unique<RealtimeAudioThread>(*plugin, settings.sampleRate, settings.blockSize);
    const StateAgreementCheck::Result result = StateAgreementCheck::Run(*plugin, check);
    audio.reset();
    editor.reset();
    {
        ConsoleReport notKept;
        notKept << "not kept in a state:";
        for (const std::string& name : result.notKept)
            notKept << " \"" << name << "\"";
        notKept << "\n";
    }
    ConsoleReport() << "rounds: " << result.rounds << "\n"
                    << "host and plug-in differ after getState: " << result.disagreeingAfterSave << "\n"
                    << "not restored at once: " << result.notRestoredAtOnce << "\n"
                    << "not restored after the message loop ran: " << result.notRestoredLater << "\n"
                    << "host and plug-in differ after the message loop ran: " << result.disagreeingLater << "\n"
                    << "host and plug-in differ after the editor's flood: " << result.disagreeingAfterFlood << "\n"
                    << "values-changed restarts answered late: " << result.refreshes << "\n";
    for (const std::string& fault : result.faults)
        ConsoleReport() << "  " << fault << "\n";
    return result.Good() ? 0 : 1;
}

// Whether the host reads back the newest value it set, however far behind the plug-in's thread is.
int Newest(const HostCommandLine& line)
{
    PluginHostSession session;
    const auto settings = RenderSettings(line);
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    NewestValueCheck::Settings check;
    check.rounds = static_cast<int>(line.NumberOption("rounds", check.rounds));
    const std::string last = line.Option("last").value_or("worker");
    if (last != "worker" && last != "held")
        throw std::invalid_argument("option --last is worker or held, got " + last);
    check.lastFrom = last == "held" ? NewestValueCheck::LastFrom::kHeldCall : NewestValueCheck::LastFrom::kWorker;
    const NewestValueCheck::Result result = NewestValueCheck::Run(*plugin, check);
    ConsoleReport() << "parameters: " << result.parameters << "\n"
                    << "values set before the last: " << result.setsBeforeTheLast << "\n"
                    << "plug-in's thread caught up: " << (result.caughtUp ? "yes" : "no") << "\n"
                    << "wrong at once: " << result.wrongAtOnce << "\n"
                    << "wrong while the plug-in's thread catches up: " << result.wrongWhileCatchingUp << "\n"
                    << "wrong after: " << result.wrongAfter << "\n";
    for (const std::string& fault : result.faults)
        ConsoleReport() << "  " << fault << "\n";
    return result.Good() ? 0 : 1;
}

std::atomic<bool> gStopRequested{false};

extern "C" void RequestStop(int)
{
    gStopRequested.store(true);
}

// Plays the standalone application for the plug-in's remote console: the plug-in serves its
// console while this renders in real time, until the time is up or SIGTERM/SIGINT arrives.
// With --editor (an X display needed) the plug-in's editor is open meanwhile, as in the
// standalone application, so that the console's GUI commands reach a built panel.
int Console(const HostCommandLine& line)
{
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    const bool withEditor = line.Flag("editor");
    if (withEditor && !EditorSession::PrepareDisplay())
        throw std::runtime_error("no X display for the editor (run under xvfb-run)");
    PluginHostSession session;
    ConsoleHost::Settings settings;
    settings.seconds = line.NumberOption("seconds", 0.0);
    settings.wavPath = line.Option("out").value_or("");
    settings.printNotes = line.Flag("notes-out");
    auto plugin = session.Open(Bundle(line), settings.sampleRate, settings.blockSize);
    OfflineRenderer::Levels levels;
    std::size_t played = 0;
    {
        std::unique_ptr<EditorSession> editor;
        if (withEditor) {
            editor = std::make_unique<EditorSession>(*plugin);
            if (!editor->Open())
                throw std::runtime_error("the plug-in offers no editor");
            // However loaded the machine, the embedding settles well within this.
            editor->WaitUntilShown(20.0);
            std::printf("editor: open\n");
        }
        ConsoleHost host(*plugin, settings);
        std::printf("console: running\n");
        std::fflush(stdout);
        levels = host.Run([] { return gStopRequested.load(); });
        played = host.PlayedMessageCount();
        if (editor != nullptr) {
            editor->Close();
            EditorSession::RunFor(0.2);
        }
    }
    plugin.reset();
    std::printf("midi messages played: %zu\npeak: %.6f\nrms: %.6f\n", played, levels.peak, levels.rms);
    if (withEditor)
        std::printf("X errors: %d\n", EditorSession::XErrorCount());
    return withEditor && EditorSession::XErrorCount() != 0 ? 1 : 0;
}

// The number of distinct colours of an image, counted up to a limit.
size_t DistinctColours(const juce::Image& image, size_t limit)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight() && colours.size() < limit; y += 2)
        for (int x = 0; x < image.getWidth() && colours.size() < limit; x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return colours.size();
}

void PrintSize(const char* what, juce::Rectangle<int> bounds)
{
    std::printf("%s: %dx%d\n", what, bounds.getWidth(), bounds.getHeight());
}

// While a script drives the editor, stdout carries the replies alone: everything else printed (the
// plug-in's logs among it) goes to stderr. Answers the replies' descriptor.
int SeparateReplies()
{
    std::fflush(stdout);
    std::cout.flush();
    const int replies = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (replies < 0 || ::dup2(2, 1) < 0)
        throw std::runtime_error("cannot keep stdout for the replies");
    // Line by line: a host that dies keeps in its log what it printed up to then.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return replies;
}

// The script's commands ("-": stdin, else a FIFO or file) run against the open editor, with the
// plug-in playing in real time meanwhile, until the script quits or ends, or SIGTERM or SIGINT.
void DriveEditor(juce::AudioPluginInstance& plugin, EditorSession& editor, const std::string& commands, int replies,
                 bool processorOnly)
{
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    // A FIFO opens once its writer does.
    const int input = commands == "-" ? 0 : ::open(commands.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        throw std::runtime_error("cannot read the commands from " + commands);
    {
        constexpr double kSampleRate = 48000.0;
        constexpr int kBlockSize = 256;
        RealtimeAudioThread audio(plugin, kSampleRate, kBlockSize, processorOnly);
        EditorDriver driver(plugin, editor, audio, input, replies);
        driver.AnnounceReady();
        driver.Run([] { return gStopRequested.load(); });
        std::printf("close: the audio thread\n");
    }
    if (input != 0)
        ::close(input);
}

// Opens the editor in a window of its own, runs the loop, sets parameters,
// optionally closes and reopens it, and writes the window's pixels.
int Editor(const HostCommandLine& line)
{
    const std::optional<std::string> commands = line.Option("commands");
    const int replies = commands ? SeparateReplies() : -1;
    // A driven editor's log tells each step of the close and a death on the way (signal and stack).
    if (commands)
        CrashReport::Install();
    const auto step = [&](const char* what) {
        if (commands)
            std::printf("close: %s\n", what);
    };
    if (!EditorSession::PrepareDisplay())
        throw std::runtime_error("no X display (run under xvfb-run)");
    PluginHostSession session;
    auto plugin = session.Open(Bundle(line), 48000.0, 512);
    const double seconds = line.NumberOption("seconds", 1.0);
    // However loaded the machine, the embedding settles well within this.
    constexpr double kSettleSeconds = 20.0;
    // --watch-edits: the plug-in's edits and gestures are recorded instead of reaching JUCE's host.
    ComponentHandlerRecorder recorder;
    const auto controller = OfflineRenderer::EditController(*plugin);
    const bool watchEdits = line.Flag("watch-edits");
    if (watchEdits)
        controller->setComponentHandler(&recorder);
    // --audio: a validator's life cycle, the editor opened and closed while an audio thread of the
    // host's plays the plug-in; the playing stops and the processor is released after the last close.
    std::unique_ptr<RealtimeAudioThread> audio;
    if (line.Flag("audio"))
        audio = std::make_unique<RealtimeAudioThread>(*plugin, 48000.0, 512);
    EditorSession editor(*plugin);
    if (!editor.Open())
        throw std::runtime_error("the plug-in offers no editor");
    EditorSession::RunFor(seconds);
    editor.WaitUntilShown(kSettleSeconds);
    PrintSize("editor", editor.EditorBounds());
    for (const std::string& text : line.Options("set")) {
        const ParameterSetting setting = ParseSetting(text);
        OfflineRenderer::RequireParameter(*plugin, setting.name).setValueNotifyingHost(setting.value);
        EditorSession::RunFor(0.5);
        editor.WaitUntilShown(kSettleSeconds);
        PrintSize(("editor after " + setting.name).c_str(), editor.EditorBounds());
    }
    const auto close = [&](bool good) {
        step("the editor");
        editor.Close();
        step("the loop after the editor");
        EditorSession::RunFor(0.2);
        if (watchEdits) {
            controller->setComponentHandler(nullptr);
            const ComponentHandlerRecorder::Seen seen = recorder.Recorded();
            // The parameters the host may only read, and which of them came as edits or gestures.
            int readOnly = 0;
            std::string edited;
            for (Steinberg::int32 index = 0; index < controller->getParameterCount(); ++index) {
                Steinberg::Vst::ParameterInfo info{};
                if (controller->getParameterInfo(index, info) != Steinberg::kResultOk
                    || (info.flags & Steinberg::Vst::ParameterInfo::kIsReadOnly) == 0)
                    continue;
                ++readOnly;
                if (seen.editedIds.count(info.id) != 0 || seen.gesturedIds.count(info.id) != 0)
                    edited += " " + std::to_string(info.id);
            }
            std::printf("edits: %d, gestures: %d, dirty marks: %d\nread-only parameters: %d\nread-only edited:%s\n",
                        seen.edits, seen.gestures, seen.dirtyMarks, readOnly, edited.empty() ? " none" : edited.c_str());
            good = good && edited.empty();
        }
        if (audio != nullptr) {
            step("the audio thread");
            audio.reset();
        }
        step("the plug-in");
        plugin.reset();
        step("done");
        std::printf("X errors: %d\n", EditorSession::XErrorCount());
        return good && EditorSession::XErrorCount() == 0 ? 0 : 1;
    };
    if (commands) {
        DriveEditor(*plugin, editor, *commands, replies, ProcessorOnly(line));
        return close(true);
    }
    // Open and close cycles on the same instance before the last opening.
    const int cycles = static_cast<int>(line.NumberOption("cycles", 0));
    for (int cycle = 0; cycle < cycles; ++cycle) {
        editor.Close();
        EditorSession::RunFor(0.05);
        if (!editor.Open())
            throw std::runtime_error("the plug-in offers no editor again");
        EditorSession::RunFor(0.1);
    }
    if (cycles > 0)
        std::printf("cycles: %d\n", cycles);
    if (line.Flag("reopen")) {
        editor.Close();
        EditorSession::RunFor(0.3);
        std::printf("closed\n");
        if (!editor.Open())
            throw std::runtime_error("the plug-in offers no editor the second time");
        EditorSession::RunFor(seconds);
        editor.WaitUntilShown(kSettleSeconds);
        std::printf("reopened\n");
        PrintSize("editor", editor.EditorBounds());
    }
    const juce::Rectangle<int> view = editor.PluginWindowBounds();
    PrintSize("view", view);
    // A view of one pixel is an X window that nothing gave a size.
    bool good = view.getWidth() > 1 && view.getHeight() > 1;
    if (const auto idleSeconds = line.Option("idle")) {
        // Nothing changes meanwhile: what the plug-in costs while it only waits.
        const EditorSession::IdleCost idle = editor.MeasureIdle(std::stod(*idleSeconds));
        std::printf("idle: %.3f s CPU in %.3f s (%.2f %% of a core), damaged rectangles: %d\n", idle.cpuSeconds,
                    idle.seconds, idle.seconds > 0.0 ? 100.0 * idle.cpuSeconds / idle.seconds : 0.0, idle.repaints);
        for (const auto& [thread, cpu] : idle.threads)
            std::printf("idle thread %s: %.3f s\n", thread.c_str(), cpu);
    }
    if (const auto snapshot = line.Option("snapshot")) {
        // A window of one colour has not been painted yet.
        juce::Image image;
        EditorSession::RunUntil(
            [&] {
                image = editor.Snapshot();
                return DistinctColours(image, 2) >= 2;
            },
            kSettleSeconds);
        if (!EditorSession::WritePng(image, *snapshot))
            throw std::runtime_error("cannot write the snapshot " + *snapshot);
        std::printf("snapshot: %s (%dx%d)\n", snapshot->c_str(), image.getWidth(), image.getHeight());
    }
    return close(good);
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    try {
        const HostCommandLine line(argc, argv);
        const std::string& command = line.Command();
        if (line.Flag("help") || command == "help")
            return Help();
        if (command == "scan")
            return Scan(line);
        if (command == "open")
            return Open(line);
        if (command == "render")
            return Render(line, false);
        if (command == "automate")
            return Render(line, true);
        if (command == "state")
            return State(line);
        if (command == "restore")
            return Restore(line);
        if (command == "agree")
            return Agree(line);
        if (command == "newest")
            return Newest(line);
        if (command == "editor")
            return Editor(line);
        if (command == "console")
            return Console(line);
        return Usage();
    } catch (const std::invalid_argument& error) {
        std::cerr << "orvexhost: " << error.what() << "\n";
        return Usage();
    } catch (const std::exception& error) {
        std::cerr << "orvexhost: error: " << error.what() << "\n";
        return 1;
    }
}
