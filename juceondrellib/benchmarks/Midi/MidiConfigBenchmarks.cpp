// The MIDI configuration store: the audio thread's lookup and pick-up
// conversion, publishing the snapshot after one assignment, and reading a user
// file of 16 full configurations.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "AllocationCounter.h"

#include "Midi/MidiConfigManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;

// Every controller of every channel assigned, in one configuration.
MidiAssignmentConfig FullConfig(const std::string& name, bool factory)
{
    MidiAssignmentConfig config;
    config.SetName(name);
    config.mIsFactory = factory;
    config.mReadOnly = false;
    // Each entry gets the key of its own controller and channel as its parameter id. With 16
    // channels of 130 controllers this makes 2080 entries.
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
            config.AddCCAssignment(controller, channel, MidiAssignmentConfig::CCKey(controller, channel), false, false);
    return config;
}

// Both working configurations hold 2080 entries.
void FillStore(MidiConfigManager& store)
{
    // Both configurations are stored before they are selected by name further down. One is a user
    // configuration and the other a factory one, as the last argument of each StoreConfig call
    // also says.
    MidiAssignmentConfig current = FullConfig("Mine", false);
    store.StoreConfig(current.Record(), current, false);
    MidiAssignmentConfig fallback = FullConfig("Hardware", true);
    store.StoreConfig(fallback.Record(), fallback, true);
    store.SetCurrentMidiConfigName(current.Record());
    store.SetCurrentFallbackMidiConfigName("Hardware");
    store.SetConfigsLoaded(true);
    store.SetDefaultTakeoverMode(1);
}

void BM_MidiAudioLookupAndHookConversion(benchmark::State& state)
{
    MidiConfigManager store;
    FillStore(store);
    int index = 0;
    const auto call = [&] {
        // The index is split into 130 controllers per channel: 126 is controller 126 on channel 0,
        // and the next index, 133, is controller 3 on channel 1. Steps of 7 spread the calls over
        // the table instead of asking for the same entry again.
        const int controller = index % 130;
        const int channel = (index / 130) % 16;
        const auto info = store.FindAudioAssignment(controller, channel);
        // The value starts afresh at 0.5 in each call, so no result feeds into the next
        // conversion.
        float value = 0.5f;
        benchmark::DoNotOptimize(store.ConvertControllerValue(MidiConfigManager::kBankAudioThread, controller, channel,
                                                              info.takeover, value, info.min + 0.3f));
        benchmark::DoNotOptimize(value);
        index = (index + 7) % MidiAssignmentConfig::kNbAssignableControllers;
    };
    for (auto _ : state)
        call();
    // Counted apart, so the counter's own cost stays out of the timing.
    state.counters["allocations"] = static_cast<double>(CountThreadAllocationsDuring([&] {
        // The counter is the total over these 10,000 calls, not a figure per call, so a single
        // allocation anywhere among them would show.
        for (int n = 0; n < 10000; ++n)
            call();
    }));
}
BENCHMARK(BM_MidiAudioLookupAndHookConversion);

void BM_MidiPublishAfterOneAssignment(benchmark::State& state)
{
    MidiConfigManager store;
    FillStore(store);
    // Controller 74 on channel 0 stays the same while the parameter runs through 0 to 3999 and
    // starts over. Each step therefore assigns that controller to a different parameter than the
    // step before.
    unsigned paramId = 0;
    for (auto _ : state)
        store.SetMIDICCAssigned(paramId++ % 4000, 74, 0, false, false);
}
BENCHMARK(BM_MidiPublishAfterOneAssignment)->Unit(benchmark::kMicrosecond);

void BM_MidiLoadUserFileOf16FullConfigurations(benchmark::State& state)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/plugin.prefmidi.xml";
    {
        // The writer lives only in this block. Its 16 configurations, "User 0" to "User 15", are
        // saved once and it is gone before the timing starts, so the loop depends on the file
        // alone.
        MidiConfigManager writer;
        for (int n = 0; n < 16; ++n) {
            MidiAssignmentConfig config = FullConfig("User " + std::to_string(n), false);
            writer.StoreConfig(config.Record(), config, false);
        }
        writer.SaveMIDIConfigs(path, false);
    }
    for (auto _ : state) {
        // A new store in each pass means that the count checked below can only come from this
        // load. Making and destroying the store is part of the time.
        MidiConfigManager store;
        benchmark::DoNotOptimize(store.LoadMIDIConfigs(path, false));
        if (store.GetConfigCount() != 16)
            state.SkipWithError("the user file did not load");
    }
}
BENCHMARK(BM_MidiLoadUserFileOf16FullConfigurations)->Unit(benchmark::kMillisecond);

} // namespace
