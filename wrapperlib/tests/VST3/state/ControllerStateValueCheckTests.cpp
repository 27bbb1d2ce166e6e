// Values restored from a state are checked against their parameter: out of
// range is clamped, a value no parameter can take refuses the record whole,
// and the host never sees an edit or a value outside 0..1.
#include "ControllerSetterTestSupport.h"
#include "ControllerStateTestSupport.h"

#include "Preset/archive/PresetArchive.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using Ondrel::PresetArchive;
using Ondrel::PresetData;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;

namespace {

// Two saved host parameters get known, different values, 0.5 and 0.25, so a test can see both what
// a restore changed and what it left alone. The handler records what the host is told meanwhile.
class ControllerStateValueCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mController.Start());
        mController.Get().setComponentHandler(&mHandler);
        const auto ids = StateTestController::SavedHostParams(2);
        ASSERT_EQ(ids.size(), 2u);
        mId = ids[0];
        mOtherId = ids[1];
        mController.Set(mId, 0.5f);
        mController.Set(mOtherId, 0.25f);
        // Forgets whatever the two sets above reported; the range check is to see only what the
        // test itself causes.
        mHandler.Clear();
    }
    // Records key their values by name while the controller goes by id; the id serves directly as
    // the index into the own instrument's descriptors.
    static std::string NameOf(uint32_t id)
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance()
            ->At(BaseController::kOwnInstrumentId)
            .GetVstDescriptors()[id]
            .mName;
    }
    // The current state with the given float entries replaced.
    std::string StateWith(const std::map<std::string, float>& values) const
    {
        // Starts from a real save, so entries not named keep their current values. A name the
        // record lacks is added, which lets a test give a float to a parameter that takes none.
        PresetData record = PresetArchive::Read(mController.Save());
        for (const auto& [name, value] : values)
            record.parameters[name] = value;
        return PresetArchive::Write(record);
    }
    double Normalized(uint32_t id) const { return mController.Get().getParamNormalized(id); }
    void ExpectNoEditOutsideTheUnitRange() const
    {
        // Both comparisons are false for NaN, so it fails here like any value out of range.
        for (const double value : mHandler.PerformedValues())
            EXPECT_TRUE(value >= 0.0 && value <= 1.0) << value;
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    // Outlives the controller, which lets go of it when it terminates.
    RecordingComponentHandler mHandler;
    StateTestController mController;
    uint32_t mId = 0;
    uint32_t mOtherId = 0;
};

} // namespace

TEST_F(ControllerStateValueCheck, OutOfRangeValuesAreClampedAndSavedClamped)
{
    struct Case {
        float stored;
        float expected;
    };
    // The stored value overwrites what the previous round left, so the order does not matter. 4.5
    // comes back as 1 and -3 as 0, while 0.75 shows that a value in range passes unchanged.
    for (const Case c : {Case{4.5f, 1.0f}, Case{-3.0f, 0.0f}, Case{1e30f, 1.0f}, Case{0.75f, 0.75f}}) {
        ASSERT_EQ(mController.Restore(StateWith({{NameOf(mId), c.stored}})), kResultOk) << c.stored;
        EXPECT_FLOAT_EQ(static_cast<float>(Normalized(mId)), c.expected) << c.stored;
        // The clamped value is also what is saved: 4.5 must not live on in the next state.
        EXPECT_FLOAT_EQ(PresetArchive::Read(mController.Save()).parameters.at(NameOf(mId)), c.expected) << c.stored;
    }
    ExpectNoEditOutsideTheUnitRange();
}

TEST_F(ControllerStateValueCheck, NonFiniteValuesInTheTextAreRefusedWhole)
{
    const std::string before = mController.Save();
    std::string state = StateWith({{NameOf(mId), 0.123f}});
    // Searches for the leading digits only, since the float's text may run on past 0.123.
    const size_t at = state.find("0.123");
    ASSERT_NE(at, std::string::npos);
    for (const char* token : {"nan", "inf", "-inf", "1e39"}) {
        std::string damaged = state;
        // Replaces up to the next space, so no leftover digits stay behind the token. 1e39 is
        // written as a plain number but exceeds the largest float, about 3.4e38.
        damaged.replace(at, damaged.find(' ', at) - at, token);
        EXPECT_EQ(mController.Restore(damaged), kResultFalse) << token;
        // Comparing whole saves shows that no other entry was applied either.
        EXPECT_EQ(mController.Save(), before) << token;
    }
}

TEST_F(ControllerStateValueCheck, AFloatForADataParameterRefusesTheRecordWhole)
{
    const auto& descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()
                                  ->At(BaseController::kOwnInstrumentId)
                                  .GetVstDescriptors();
    // Any parameter whose default is not a float will do, and the last one found is kept. The
    // internal descriptors are searched only when the host parameters have none.
    std::string dataName;
    for (const auto& descriptor : descriptors)
        if (!descriptor.mDefaultValue.IsFloat())
            dataName = descriptor.mName;
    if (dataName.empty())
        for (const auto& descriptor : CSingleton<InstrumentParamDescArray>::GetInstance()
                                          ->At(BaseController::kOwnInstrumentId)
                                          .GetInternalDescriptors())
            if (!descriptor.mDefaultValue.IsFloat())
                dataName = descriptor.mName;
    ASSERT_FALSE(dataName.empty()) << "the contents file has a data parameter";

    // Still kResultOk, unlike the non-finite values above: the refusal shows only in the unchanged
    // values and in the log.
    ASSERT_EQ(mController.Restore(StateWith({{NameOf(mId), 0.9f}, {dataName, 0.5f}})), kResultOk);
    // Nothing of the record was applied, the other value included.
    EXPECT_FLOAT_EQ(static_cast<float>(Normalized(mId)), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(Normalized(mOtherId)), 0.25f);
    EXPECT_TRUE(mLog.Contains("refused")) << "the refusal is logged";
    EXPECT_TRUE(mLog.Contains(dataName)) << "with the parameter's name";
}

TEST_F(ControllerStateValueCheck, HostValuesOutsideTheUnitRangeNeverReachAParameter)
{
    // Ignored, not clamped as a restored value is: 4.5 leaves 0.5 in place here, where a state
    // would give 1.
    for (const double value : {4.5, -0.5, 1e300, std::numeric_limits<double>::quiet_NaN()})
        mController.Get().setParamNormalized(mId, value);
    EXPECT_FLOAT_EQ(static_cast<float>(Normalized(mId)), 0.5f);
    ExpectNoEditOutsideTheUnitRange();
}

TEST_F(ControllerStateValueCheck, EveryParameterReportsADefaultInTheUnitRange)
{
    BaseController& controller = mController.Get();
    const int32 count = controller.getParameterCount();
    ASSERT_GT(count, 2080) << "the MIDI controller helpers are host parameters";
    int helpers = 0;
    for (int32 index = 0; index < count; ++index) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        EXPECT_TRUE(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0) << info.id;
        // The remainder drops whole strides from the id, so ids exactly one stride apart share a
        // descriptor.
        const auto* descriptor = CSingleton<InstrumentParamDescArray>::GetInstance()
                                     ->At(BaseController::kOwnInstrumentId)
                                     .GetVstDescriptors()
                                     .data() +
                                 (info.id % Ondrel::WrapperLib::ParamIds::kPartStride);
        // A descriptor default of -1 counts as a helper too. The default reported to the host for
        // the same parameter has just been required to lie within 0..1, so the two may differ.
        if (descriptor->mIsMidiCCHelper || descriptor->mDefaultValue == -1.0f)
            ++helpers;
    }
    // The helpers keep "no value yet" in their own records.
    EXPECT_GE(helpers, 2080);
}
