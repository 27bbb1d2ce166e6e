/*
 * Drives ControllerUndo with fakes for the value store, the preset side and the clock. The
 * fixture's Set stands in for the controller's setter: it passes the old and new value to Record,
 * then writes the store. Tests move the clock by hand: changes 50 ms apart share a transaction,
 * while 500 ms separates them unless a gesture or voice conversion keeps it open. Parameterised
 * suites check which changes are recorded and how sequencer generations are named; the last suite
 * brackets preset loads with begin and end capture calls.
 */
#include "UndoSystemTestSupport.h"

#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Undo/ControllerUndo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::ControllerUndo;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParamValue;
namespace ParamFlags = Ondrel::WrapperLib::ParamFlags;

constexpr int32_t kGui = 13;
constexpr int32_t kEngine = 3;
constexpr int32_t kHost = 0;
constexpr uint64_t kPreset = ParamFlags::kSavedInPreset;
// With this bit alone a kGui change is still recorded, but it leaves no entry in the preset
// snapshot, which depends on kPreset.
constexpr uint64_t kAlwaysForwarded = 0x80;

ParameterDescriptor Descriptor(const std::string& name, uint64_t flags)
{
    ParameterDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mFlags = flags;
    return descriptor;
}

// A controller's recording step on fakes: parameters keep their values in the store.
class ControllerUndoTest : public ::testing::Test {
protected:
    // Internal ids: their changes are named by numbers.
    bool Set(int32_t source, uint32_t index, const ParameterDescriptor& descriptor, float value,
             uint32_t instrument = 0, uint32_t mappedDestination = ControllerUndo::kNoParam)
    {
        // The kInternal bit makes transaction names use the number: index 1 appears as "P1" and
        // index 4 as "P4" in the expected texts.
        const uint32_t id = FakeParamStore::kInternal | index;
        // The destination needs the same bit as the id built above, or a later Set of that index
        // would not match it. The no-destination marker is passed on unchanged.
        if (mappedDestination != ControllerUndo::kNoParam)
            mappedDestination |= FakeParamStore::kInternal;
        const ParamValue newValue = ParamValue::FromFloat(value);
        const ControllerUndo::Change change{source,     id,         store.values[id], newValue, descriptor,
                                            instrument, true,       stateBeingApplied, mappedDestination};
        // Record runs before the store is written, while the store still holds the old value. The
        // write follows even when Record returns false, so a dropped change still becomes the old
        // value of the next one.
        const bool recorded = undo.Record(change);
        store.values[id] = newValue;
        return recorded;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Names count from 1 up to and including the transaction count, because name 0 belongs to
        // the initial state and not to a transaction.
        for (int32_t index = 1; index <= History().GetTransactionCount(); ++index)
            names.push_back(History().GetTransactionName(static_cast<uint32_t>(index)));
        return names;
    }
    const Ondrel::WrapperLib::UndoSystem& History() const { return undo.GetSystem(); }

    FakeUndoEnvironment environment;
    FakeParamStore store;
    FakePresetSide presetSide;
    // Declared after the fakes because its initialiser uses all three: members are built in
    // declaration order and destroyed in reverse, so the fakes outlive it.
    ControllerUndo undo{store, &presetSide, environment.Clock(), environment.Poster()};
    bool stateBeingApplied = false;
};

struct GateCase {
    int32_t source;
    uint64_t flags;
    bool stateBeingApplied;
    bool recorded;
};

// Each row runs on a fresh fixture, so the parameter starts at zero and the 0.5 set by the test is
// a real change. A false result therefore comes from the row's source, flags or state.
class ControllerUndoGateTest : public ControllerUndoTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ControllerUndoGateTest, RecordsUserChangesOfPresetParameters)
{
    const GateCase& c = GetParam();
    stateBeingApplied = c.stateBeingApplied;
    const ParameterDescriptor descriptor = Descriptor("Cutoff", c.flags);
    Set(c.source, 1, descriptor, 0.5f);
    EXPECT_EQ(History().GetTransactionCount(), c.recorded ? 1 : 0);
    // The preset snapshot follows every change of a preset parameter, recorded or not.
    const bool snapshot = (c.flags & kPreset) != 0 && c.source != 6;
    // Host source 0 with kPreset shows the difference: no transaction, yet "Cutoff" is in the
    // snapshot. Source 6 is the exception that leaves both empty.
    EXPECT_EQ(undo.GetCapturedSnapshot().parameters.count("Cutoff"), snapshot ? 1u : 0u);
}

// The out-of-undo flags depend on the source: kGuiChangesOutOfUndo stops sources 13 and 11 but not
// 3, whose own flag is kEngineChangesOutOfUndo. A state being applied stops even a kGui change of
// a preset parameter.
INSTANTIATE_TEST_SUITE_P(
    SourcesAndFlags, ControllerUndoGateTest,
    ::testing::Values(GateCase{kGui, 0, false, false}, GateCase{kGui, kPreset, false, true},
                      GateCase{kGui, kAlwaysForwarded, false, true},
                      GateCase{kGui, kPreset | ParamFlags::kGuiChangesOutOfUndo, false, false},
                      GateCase{kGui, kPreset | ParamFlags::kOutOfUndo, false, false},
                      GateCase{kGui, kPreset, true, false}, GateCase{kEngine, kPreset, false, true},
                      GateCase{kEngine, kPreset | ParamFlags::kEngineChangesOutOfUndo, false, false},
                      GateCase{kEngine, kPreset | ParamFlags::kGuiChangesOutOfUndo, false, true},
                      GateCase{kHost, kPreset, false, false}, GateCase{1, kPreset, false, false},
                      GateCase{2, kPreset, false, false}, GateCase{4, kPreset, false, false},
                      GateCase{5, kPreset, false, true}, GateCase{6, kPreset, false, false},
                      GateCase{7, kPreset, false, false}, GateCase{8, kPreset, false, false},
                      GateCase{9, kPreset, false, true}, GateCase{10, kPreset, false, true},
                      GateCase{11, kPreset | ParamFlags::kGuiChangesOutOfUndo, false, false},
                      GateCase{12, kPreset, false, true}));

TEST_F(ControllerUndoTest, EqualValuesDataSnapshotsAndTheRecordingSwitch)
{
    const ParameterDescriptor cutoff = Descriptor("Cutoff", kPreset);
    EXPECT_FALSE(Set(kGui, 1, cutoff, 0.0f)) << "an equal value is no change";
    EXPECT_TRUE(Set(kGui, 1, cutoff, 0.5f));

    const ParameterDescriptor sample = Descriptor("SamplePath", kPreset);
    // The length 5 covers the characters of "a.wav" without the terminating zero, and the snapshot
    // must give back exactly that text.
    const ParamValue path = ParamValue::FromData("a.wav", 5);
    const ControllerUndo::Change data{kGui, 2, store.values[2], path, sample};
    undo.Record(data);
    EXPECT_EQ(undo.GetCapturedSnapshot().textParameters.at("SamplePath"), "a.wav");

    undo.SetRecording(false, false);
    // The pause rules out joining the earlier transaction, so an unchanged count of 1 can only
    // mean that the 0.7 was not recorded.
    environment.AdvanceMs(500);
    EXPECT_FALSE(Set(kGui, 1, cutoff, 0.7f));
    EXPECT_EQ(History().GetTransactionCount(), 1) << "switched off without clearing keeps the history";
    undo.SetRecording(false, true);
    EXPECT_EQ(History().GetTransactionCount(), 0);
    EXPECT_FALSE(undo.IsRecording());
}

TEST_F(ControllerUndoTest, AutomatingAMacroDropsItsDestinationsNextChangeOnce)
{
    const ParameterDescriptor macro = Descriptor("Macro1", kPreset);
    const ParameterDescriptor destination = Descriptor("Cutoff", kPreset);
    const uint32_t kDestination = 7;
    // The host change itself is not recorded, yet it still has to reach Record, which remembers
    // destination 7. Engine changes of preset parameters are normally recorded, so the false on
    // the next line is due to this call alone.
    EXPECT_FALSE(Set(kHost, 6, macro, 0.4f, 0, kDestination));
    EXPECT_FALSE(Set(kEngine, kDestination, destination, 0.4f)) << "the destination's echo";
    EXPECT_TRUE(Set(kEngine, kDestination, destination, 0.6f)) << "only once";
}

struct SequencerCase {
    std::string parameter;
    float value;
    std::string transaction; // the name the change and the step change share
};

class SequencerNamingTest : public ControllerUndoTest, public ::testing::WithParamInterface<SequencerCase> {};

TEST_P(SequencerNamingTest, NamesTheGenerationThatItsStepsJoin)
{
    const SequencerCase& c = GetParam();
    constexpr uint32_t kSequencer = 22;
    const ParameterDescriptor step = Descriptor("ArpSeq_Pitch3", kPreset);
    Set(kGui, 1, Descriptor("Volume", kPreset), 0.5f, kSequencer);
    environment.AdvanceMs(500);
    // Dropped from the history but written to the store, which is why the unnamed cases below
    // expect P2 to start from 0.100 and not 0.000.
    EXPECT_FALSE(Set(kEngine, 2, step, 0.1f, kSequencer)) << "the sequencer's own step changes stay out";

    environment.AdvanceMs(500);
    Set(kGui, 3, Descriptor(c.parameter, kPreset), c.value, kSequencer);
    environment.AdvanceMs(50);
    // Holds for the unnamed cases too: a step change joins any transaction still within its
    // window, whether or not that transaction has a generation name.
    EXPECT_TRUE(Set(kEngine, 2, step, 0.2f, kSequencer)) << "a step change within the window joins";
    EXPECT_EQ(Names().back(), c.transaction);

    environment.AdvanceMs(500);
    // After 500 ms there is nothing left to join, so the step is dropped again, and the current
    // position must still be at the end of the history.
    EXPECT_FALSE(Set(kEngine, 2, step, 0.3f, kSequencer));
    EXPECT_EQ(History().GetCurrentIndex(), History().GetTransactionCount());
}

// Randomize and Apply count as generations only above some value: 0.6 names a "Sequencer Regen",
// while 0.5 does not. Without a name the transaction lists its changes, joined by " | ", as in "P3
// : 0.000 > 0.500 | P2 : 0.100 > 0.200".
INSTANTIATE_TEST_SUITE_P(
    Generations, SequencerNamingTest,
    ::testing::Values(SequencerCase{"ArpSeq_GeneratePitch", 1.0f, "Pitch Random Generation"},
                      SequencerCase{"ArpSeq_GenerateOnOff", 1.0f, "OnOff Random Generation"},
                      SequencerCase{"ArpSeq_GenerateOctave", 1.0f, "Octave Random Generation"},
                      SequencerCase{"ArpSeq_GenerateVelocity", 1.0f, "Velocity Random Generation"},
                      SequencerCase{"ArpSeq_GenerateGateLength", 1.0f, "Gate Length Random Generation"},
                      SequencerCase{"ArpSeq_GenerateSlide", 1.0f, "Slide Random Generation"},
                      SequencerCase{"ArpSeq_ClearPitch", 1.0f, "Sequencer Reset Pitch"},
                      SequencerCase{"ArpSeq_Randomize", 0.6f, "Sequencer Regen"},
                      SequencerCase{"ArpSeq_Randomize", 0.5f, "P3 : 0.000 > 0.500 | P2 : 0.100 > 0.200"},
                      SequencerCase{"ArpSeq_Apply", 1.0f, "Sequencer Apply Random Values"},
                      SequencerCase{"ArpSeq_Apply", 0.4f, "P3 : 0.000 > 0.400 | P2 : 0.100 > 0.200"}));

TEST_F(ControllerUndoTest, OtherInstrumentsGiveNoSequencerNames)
{
    // The same parameter names as in the sequencer cases, but with instrument 5 in place of 22, so
    // the transaction falls back to listing its changes.
    Set(kGui, 3, Descriptor("ArpSeq_GeneratePitch", kPreset), 1.0f, 5);
    environment.AdvanceMs(50);
    EXPECT_TRUE(Set(kEngine, 2, Descriptor("ArpSeq_Pitch3", kPreset), 0.2f, 5));
    EXPECT_EQ(Names(), std::vector<std::string>{"P3 : 0.000 > 1.000 | P2 : 0.000 > 0.200"});
}

TEST_F(ControllerUndoTest, AVoiceConversionIsOneTransactionUntilItsWavetableArrives)
{
    constexpr uint32_t kVoices = 26;
    Set(kGui, 1, Descriptor("Voice3_Sunvale_Voice_Analyse", kPreset), 1.0f, kVoices);
    // Far longer than the 500 ms that separates ordinary changes, so the level change can only
    // join because the conversion keeps its transaction open.
    environment.AdvanceMs(2000);
    Set(kEngine, 2, Descriptor("Voice3_Level", kPreset), 0.5f, kVoices);
    environment.AdvanceMs(50);
    // Closes the transaction before it is recorded: it joins through the window.
    Set(kEngine, 3, Descriptor("Voice3_WavetableVoicePath", kPreset), 0.7f, kVoices);
    environment.AdvanceMs(50);
    // The transaction is already closed, but this change comes 50 ms after the last one and still
    // joins. It is the fourth change, after the analyse, level and wavetable ones; the next, 500
    // ms later, starts a new transaction.
    Set(kGui, 4, Descriptor("Other", kPreset), 0.7f, kVoices);
    environment.AdvanceMs(500);
    Set(kGui, 4, Descriptor("Other", kPreset), 0.9f, kVoices);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Track 3 Convert To Synthesis", "P4 : 0.700 > 0.900"}));
    // GetTransaction counts from 0, unlike GetTransactionName, so this is the transaction whose
    // name comes first in Names().
    EXPECT_EQ(History().GetTransaction(0).GetChangeCount(), 4);
    EXPECT_FALSE(History().IsTransactionOpen());
}

TEST_F(ControllerUndoTest, OnlyRecordableGesturesGroup)
{
    const ParameterDescriptor cutoff = Descriptor("Cutoff", kPreset);
    undo.GestureBegin(kHost, 1, cutoff, false); // host automation: no undo gesture
    Set(kGui, 1, cutoff, 0.1f);
    environment.AdvanceMs(500);
    Set(kGui, 1, cutoff, 0.2f);
    undo.GestureEnd(kHost, 1, cutoff, false);
    EXPECT_EQ(History().GetTransactionCount(), 2);

    environment.AdvanceMs(500);
    undo.GestureBegin(kGui, 1, cutoff, false);
    // Each value is 500 ms after the last and would be its own transaction without the gesture.
    // The gesture keeps the first old value and the last new one: 0.2 to 0.5, with 0.3 and 0.4
    // gone.
    for (float value : {0.3f, 0.4f, 0.5f}) {
        Set(kGui, 1, cutoff, value);
        environment.AdvanceMs(500);
    }
    undo.GestureEnd(kGui, 1, cutoff, false);
    EXPECT_EQ(Names().back(), "P1 : 0.200 > 0.500");
    EXPECT_EQ(History().GetTransactionCount(), 3);
}

class PresetLoadCaptureTest : public ControllerUndoTest {
protected:
    PresetLoadCaptureTest()
    {
        // With modified set, undoing a load must lead back to "Edited Init" and not to the
        // unedited "Init".
        presetSide.edited = Named("Edited Init");
        presetSide.current = Named("Init");
        presetSide.modified = true;
    }
    // A load as the preset manager runs it: its values are set by the controller (source 2 and 4).
    void LoadPreset(const std::string& name, bool initialised = true)
    {
        // Begin has to come before the preset side changes and End after it, so that the capture
        // sees the old preset first and the new one last.
        undo.BeginPresetLoadCapture(0, stateBeingApplied, initialised);
        // Every load needs a new value, because writing an equal one is no change and would prove
        // nothing about recording.
        loadedValue += 0.1f;
        Set(kGui, 1, Descriptor("Cutoff", kPreset), loadedValue); // written by the load
        presetSide.current = Named(name);
        presetSide.modified = false;
        undo.EndPresetLoadCapture(stateBeingApplied, initialised);
    }

    float loadedValue = 0.0f;
};

TEST_F(PresetLoadCaptureTest, APresetLoadIsOneStepThatUndoesToTheEditedPreset)
{
    LoadPreset("Warm Pad");
    EXPECT_EQ(Names(), std::vector<std::string>{"Preset Load : Warm Pad"});
    EXPECT_TRUE(History().GetEnabled());
    EXPECT_FALSE(undo.IsCapturing());

    undo.GetSystem().Undo();
    EXPECT_EQ(presetSide.log, (std::vector<std::string>{"save Edited Init", "load /tmp/undo/Edited Init", "delete",
                                                        "modified 0"}))
        << "the preset was modified before the load: it is again";
    environment.AdvanceMs(200);
    presetSide.log.clear();
    undo.GetSystem().Redo();
    EXPECT_EQ(presetSide.log,
              (std::vector<std::string>{"save Warm Pad", "load /tmp/undo/Warm Pad", "delete"}));
}

TEST_F(PresetLoadCaptureTest, LoadsThatAreNotUndoable)
{
    Set(kGui, 2, Descriptor("Volume", kPreset), 0.5f);
    environment.AdvanceMs(500);

    undo.SetRecording(false, false);
    LoadPreset("Off");
    EXPECT_EQ(History().GetTransactionCount(), 1) << "switch off: history untouched";
    undo.SetRecording(true, false);

    // Without a browser no capture opens, so the load's Cutoff write, 500 ms after the Volume
    // change, becomes a second transaction of its own.
    presetSide.hasBrowser = false;
    LoadPreset("No Browser");
    EXPECT_EQ(History().GetTransactionCount(), 2) << "no capture: the load's values are recorded as they come";
    EXPECT_TRUE(History().GetEnabled());
    presetSide.hasBrowser = true;

    environment.AdvanceMs(500);
    undo.BeginPresetLoadCapture(0, false, true);
    undo.BeginPresetLoadCapture(1, false, true); // a second begin is ignored
    // Recording is switched off between begin and end, so the end call must still enable the
    // history that the capture had disabled.
    undo.SetRecording(false, false);
    undo.EndPresetLoadCapture(false, true);
    EXPECT_TRUE(History().GetEnabled()) << "a capture closed while switched off gives the history back";
    undo.SetRecording(true, false);

    stateBeingApplied = true;
    LoadPreset("From Host State");
    EXPECT_EQ(History().GetTransactionCount(), 0) << "a host state restore empties the history";
    stateBeingApplied = false;

    environment.AdvanceMs(4000);
    // Gives the history something to lose: it is empty after the host state load, so without this
    // change the last check would pass regardless.
    Set(kGui, 2, Descriptor("Volume", kPreset), 0.6f);
    LoadPreset("Start-up", false);
    EXPECT_EQ(History().GetTransactionCount(), 0) << "a load during start-up empties it too";
}

} // namespace
