// The learnt MIDI assignments in the host state: saved by getState, restored by
// setState, and a hostile configuration text refused without harm.
#include "ControllerStateTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Preset/archive/PresetArchive.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using Ondrel::PresetArchive;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::MidiAssignmentConfig;

namespace {

constexpr char kMidiConfigKey[] = "__STATE__RESERVED__MIDICONFIG";

class ControllerMidiConfigState : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
        ASSERT_TRUE(mSaved.Start());
        ASSERT_TRUE(mRestored.Start());
        const auto ids = StateTestController::SavedHostParams(2);
        ASSERT_EQ(ids.size(), 2u);
        mKnob = ids[0];
        mOther = ids[1];
    }
    // The state of mSaved with its configuration text replaced.
    std::string StateWithConfigText(const std::string& text) const
    {
        PresetData record = PresetArchive::Read(mSaved.Save());
        record.textParameters[kMidiConfigKey] = text;
        return PresetArchive::Write(record);
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mSaved;
    StateTestController mRestored;
    uint32_t mKnob = 0;
    uint32_t mOther = 0;
};

TEST_F(ControllerMidiConfigState, LearntAssignmentsComeBackWithTheState)
{
    auto& saved = mSaved.Get();
    ASSERT_TRUE(saved.SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    ASSERT_TRUE(saved.SetMIDICCAssigned(static_cast<int32_t>(mOther), 1, 9, 0, false));
    saved.SetControllerRange(74, 0, false, 0.3f, 0.7f);
    saved.SetControllerRelative(true, 1, 9, false);
    const std::string state = mSaved.Save();

    auto& restored = mRestored.Get();
    ASSERT_TRUE(restored.SetMIDICCAssigned(static_cast<int32_t>(mOther), 20, 0, 0, false)); // replaced by the state
    ASSERT_EQ(mRestored.Restore(state), kResultOk);
    EXPECT_EQ(restored.GetParamForController(74, 0, 0), mKnob);
    EXPECT_EQ(restored.GetParamForController(1, 9, 0), mOther);
    EXPECT_EQ(restored.GetParamForController(20, 0, 0), 0xFFFFFFFFu);
    const auto& assignments = restored.GetWorkingConfig(false).mCCAssignments;
    EXPECT_EQ(assignments.at(MidiAssignmentConfig::CCKey(74, 0)).min, 38);
    EXPECT_EQ(assignments.at(MidiAssignmentConfig::CCKey(74, 0)).max, 89);
    EXPECT_EQ(assignments.at(MidiAssignmentConfig::CCKey(1, 9)).isRelative, 1);
    // The host reads the restored assignment: controller 74 reaches the knob's helper.
    Vst::ParamID id = 0;
    ASSERT_EQ(restored.getMidiControllerAssignment(0, 0, 74, id), kResultOk);
    // Saved again, the same configuration text.
    EXPECT_EQ(PresetArchive::Read(mRestored.Save()).textParameters.at(kMidiConfigKey),
              PresetArchive::Read(state).textParameters.at(kMidiConfigKey));
}

TEST_F(ControllerMidiConfigState, AHostileConfigurationTextIsRefusedAndTheRestGoesOn)
{
    auto& restored = mRestored.Get();
    ASSERT_TRUE(restored.SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    mSaved.Set(mOther, 0.75f);
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<midiconfig name=\"x\">";
    const std::string tooMany = "<rootnode><midiconfig name=\"x\">" + [] {
                                    std::string list;
                                    for (int i = 0; i < 5000; ++i)
                                        list += "<assignment controller=\"1\" channel=\"0\" paramid=\"1\"/>";
                                    return list;
                                }() + "</midiconfig></rootnode>";
    for (const std::string& text : {std::string("<rootnode><midiconfig"), deep, tooMany}) {
        ASSERT_EQ(mRestored.Restore(StateWithConfigText(text)), kResultOk) << text.size();
        EXPECT_EQ(restored.GetParamForController(74, 0, 0), mKnob);
        EXPECT_FLOAT_EQ(static_cast<float>(restored.getParamNormalized(mOther)), 0.75f);
        EXPECT_TRUE(mLog.Contains("MIDI configuration text refused: "));
        EXPECT_FALSE(restored.IsStateBeingApplied());
    }
    // A text beyond what a state may carry: the reader refuses the whole state, nothing changes.
    mSaved.Set(mOther, 0.25f);
    EXPECT_NE(mRestored.Restore(StateWithConfigText(std::string(4 << 20, '<'))), kResultOk);
    EXPECT_EQ(restored.GetParamForController(74, 0, 0), mKnob);
    EXPECT_FLOAT_EQ(static_cast<float>(restored.getParamNormalized(mOther)), 0.75f);
}

TEST_F(ControllerMidiConfigState, ANameThatIsNotUtf8AndUnknownParametersStillLetTheHostSave)
{
    // Latin-1 bytes, a cut multi-byte character and a lone continuation byte;
    // one assignment to a real parameter, others to ids the instrument lacks.
    const std::string text = "<rootnode><midiconfig name=\"Caf\xE9 \xC3 \x80\">"
                             "<assignment controller=\"74\" channel=\"0\" paramid=\"" +
                             std::to_string(mKnob) +
                             "\"/>"
                             "<assignment controller=\"75\" channel=\"0\" paramid=\"4000000000\"/>"
                             "<assignment controller=\"76\" channel=\"0\" paramid=\"-7\"/>"
                             "<assignment rpn=\"3\" channel=\"0\" paramid=\"123456789\"/>"
                             "</midiconfig></rootnode>";
    ASSERT_EQ(mRestored.Restore(StateWithConfigText(text)), kResultOk);
    auto& restored = mRestored.Get();
    EXPECT_EQ(restored.GetParamForController(74, 0, 0), mKnob);
    EXPECT_EQ(restored.GetWorkingConfig(false).mCCAssignments.size(), 1u);
    EXPECT_TRUE(restored.GetWorkingConfig(false).mRPNAssignments.empty());
    EXPECT_EQ(restored.GetWorkingConfig(false).mName, "Caf\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD");

    // Every later save works and carries the configuration.
    for (int round = 0; round < 2; ++round) {
        tresult answer = kResultFalse;
        const std::string saved = mRestored.Save(&answer);
        ASSERT_EQ(answer, kResultOk);
        ASSERT_EQ(PresetArchive::Read(saved).textParameters.count(kMidiConfigKey), 1u);
        ASSERT_EQ(mSaved.Restore(saved), kResultOk);
        EXPECT_EQ(mSaved.Get().GetParamForController(74, 0, 0), mKnob);
    }
}

} // namespace

namespace {

// A state without a configuration text (an older host state): the user's
// default configuration becomes current, when the user has one.
TEST_F(ControllerMidiConfigState, AStateWithoutAConfigurationSelectsTheUsersDefault)
{
    auto& restored = mRestored.Get();
    MidiAssignmentConfig mine;
    mine.SetName("Mine");
    mine.mIsFactory = false;
    mine.AddCCAssignment(40, 0, static_cast<int32_t>(mOther), false, false);
    restored.StoreConfig(mine.Record(), mine, false);
    PresetData record = PresetArchive::Read(mSaved.Save());
    record.textParameters.erase(kMidiConfigKey);
    const std::string state = PresetArchive::Write(record);

    ASSERT_EQ(mRestored.Restore(state), kResultOk);
    EXPECT_NE(restored.GetCurrentMidiConfigName(), "Mine") << "no default configuration yet";
    restored.mDefaultConfig = {"Mine", false};
    ASSERT_EQ(mRestored.Restore(state), kResultOk);
    EXPECT_EQ(restored.GetCurrentMidiConfigName(), "Mine");
    EXPECT_EQ(restored.GetParamForController(40, 0, false), mOther);
    EXPECT_EQ(restored.FindAudioAssignment(40, 0).paramId, static_cast<int32_t>(mOther));
}

} // namespace
