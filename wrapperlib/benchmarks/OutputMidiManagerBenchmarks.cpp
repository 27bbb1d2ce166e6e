/*
 * Times three paths through the MIDI output manager: queueing a parameter packet, queueing a note,
 * and the timer tick that sends pending parameter changes. The two queueing runs need no
 * controller or port and empty their own queue after each kQueueCapacity pushes. The tick run
 * installs a recording port, loads and selects a controller from XML, then marks its parameters as
 * changed before every tick.
 */
#include "Midi/OutputMidiManager.h"
#include "xml/XmlDocument.h"
#include "midi/RecordingMidiPort.h"
#include "xml/xml_tools.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace {

using Ondrel::WrapperLib::OutputMidiManager;
using Ondrel::WrapperLib::ParamValue;

constexpr int kChanges = 100;

// One audio-thread push into the engine output ring; a full ring is emptied outside the timing.
void BM_OutputMidiParameterPush(benchmark::State& state)
{
    OutputMidiManager manager;
    size_t queued = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.AddParameterPacketOnAudioMidiOutputQueue(12, 0.5f));
        if (++queued == OutputMidiManager::kQueueCapacity) {
            state.PauseTiming();
            manager.GetEngineOutputQueue().DropAll();
            queued = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OutputMidiParameterPush);

// Notes go through the MIDI forward queue and not the engine output queue, so that is the one to
// empty here.
void BM_OutputMidiNotePush(benchmark::State& state)
{
    OutputMidiManager manager;
    size_t queued = 0;
    for (auto _ : state) {
        manager.AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 0, 0);
        if (++queued == OutputMidiManager::kQueueCapacity) {
            state.PauseTiming();
            manager.GetMidiForwardQueue().DropAll();
            queued = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OutputMidiNotePush);

// One timer tick sending 100 pending "set_value" changes through a recording port.
void BM_OutputMidiTickOfHundredChanges(benchmark::State& state)
{
    // Declared first so that JUCE is still initialised when the manager, which has a timer
    // callback, is destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    std::string xml = R"(<rootnode><defaultcontroller name="c"/><controller name="c" midiname="Dev" )"
                      R"(sleep_between_messages="0">)";
    for (int i = 0; i < kChanges; ++i)
        xml += R"(<action type="set_value" version="1" param="P)" + std::to_string(i) + R"(" itemid="1"/>)";
    xml += "</controller></rootnode>";
    const auto document = xml_tools::ParseString(xml, false);
    Ondrel::WrapperLib::ControllerParamInfo params;
    // Drops the leading P and adds 1000, so P57 becomes 1057, the same ids that the loop below
    // notifies.
    params.mIdOfName = [](const std::string& name) { return 1000 + std::stoi(name.substr(1)); };
    auto record = std::make_shared<MidiTest::PortRecord>();
    OutputMidiManager manager;
    manager.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
    manager.LoadMIDIControllers(document->Root(), "bench.xml", params, "");
    std::string input;
    std::string output;
    manager.SetCurrentController(manager.FindController("c"), {"Dev"}, input, output);
    float value = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing before each tick makes the final counter show the messages of the last tick,
        // not a running total.
        record->mMessages.clear();
        value = value > 0.9f ? 0.0f : value + 0.01f;
        for (uint32_t i = 0; i < kChanges; ++i)
            manager.ParamChangedNotification(1000 + i, ParamValue::FromFloat(value), 13);
        state.ResumeTiming();
        // Called directly, so the tick runs on this thread without waiting for a timer.
        manager.timerCallback();
    }
    state.counters["messages"] = static_cast<double>(record->mMessages.size());
}
BENCHMARK(BM_OutputMidiTickOfHundredChanges)->Unit(benchmark::kMicrosecond);

} // namespace
