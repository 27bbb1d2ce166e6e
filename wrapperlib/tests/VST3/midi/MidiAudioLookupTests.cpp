// The MIDI configuration store on the audio thread: lookups and conversions
// read the published snapshot while the message thread assigns, removes,
// changes ranges and selects configurations; the audio side never allocates.
// (Run under ThreadSanitizer by hand with scripts/build.sh -DORVEX_SANITIZE=thread.)
#include "AllocationCounter.h"
#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;

TEST(MidiAudioLookup, TheAudioSideReadsWhileTheMessageThreadChangesEverything)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("internal", CLog::kAssert);
    MidiConfigManager store;
    for (const char* name : {"A", "B"}) {
        MidiAssignmentConfig config;
        config.SetName(name);
        config.mIsFactory = false;
        for (int controller = 0; controller < 100; ++controller)
            config.AddCCAssignment(controller, controller % 16, controller + 1, false, false);
        store.StoreConfig(config.Record(), config, false);
    }
    store.SetCurrentMidiConfigName({"A", false});
    store.SetConfigsLoaded(true);

    std::atomic<bool> stop{false};
    std::atomic<long> allocations{0};
    std::atomic<long> found{0};
    std::thread audio([&] {
        while (!stop.load()) {
            allocations += CountThreadAllocationsDuring([&] {
                for (int controller = 0; controller < 130; ++controller) {
                    const auto info = store.FindAudioAssignment(controller, controller % 16);
                    if (!info.found)
                        continue;
                    ++found;
                    float value = 0.5f;
                    store.ConvertControllerValue(MidiConfigManager::kBankAudioThread, controller, controller % 16,
                                                 1 + controller % 3, value, 0.25f);
                }
                store.FindAudioAssignment(0, 131);
            });
        }
    });
    // 10,000 changes, and on until the audio thread has looked up during them (a loaded machine may
    // start it late); bounded all the same.
    for (int change = 0; change < 10000 || (found.load() == 0 && change < 10000000); ++change) {
        const int controller = change % 130;
        switch (change % 5) {
        case 0: store.SetMIDICCAssigned(static_cast<unsigned>(change % 300), controller, change % 16, false, false); break;
        case 1: store.SetMIDICCAssigned(static_cast<unsigned>((change - 1) % 300), -1, 0, false, false); break;
        case 2: store.SetControllerRange(controller, change % 16, false, 0.25f, 0.75f); break;
        case 3: store.SetCurrentMidiConfigName({change % 2 == 0 ? "A" : "B", false}); break;
        default: store.SetDefaultTakeoverMode(change % 3); break;
        }
    }
    stop = true;
    audio.join();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(found.load(), 0);
}

} // namespace
