// The hardware-side operations of the controller: the browsing mode and its
// lock of the MIDI controller choice, the controller's name in the preferences,
// parameter and slot look-ups, a listener leaving one parameter, and the values
// kept in the preferences coming back at start-up.

#include "ControllerStateTestSupport.h"
#include "../../../../basictools/tests/ParamsLogRecorder.h"

#include "Params/BaseParameter.h"
#include "Params/IParamListener.h"
#include "VST3/parameters/ReservedParamIds.h"
#include "VST3/state/SlotRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Ondrel::WrapperLib::BaseController;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

struct CountingListener : Ondrel::WrapperLib::IParamListener {
    void ParamChangedNotification(uint32_t, const Ondrel::WrapperLib::ParamValue&, uint32_t) override { ++calls; }
    int calls = 0;
};

class ControllerHardwareSide : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mController.Start()); }
    BaseController& Get() { return mController.Get(); }
    uint32_t CommonId(const char* name)
    {
        const uint64_t id = Get().GetCommonParamId(ReservedParamIds::CommonIndex(name), 0);
        EXPECT_TRUE(OptionalParamId::IsFound(id)) << name;
        return static_cast<uint32_t>(OptionalParamId::IdOf(id));
    }

    InstrumentContentsCopy mContents;
    StateTestController mController;
};

// Without a GUI description there is no preset browser: both operations that
// need it refuse, the name already kept in the preferences.
TEST_F(ControllerHardwareSide, BrowsingModeAndControllerNameNeedTheBrowser)
{
    EXPECT_THROW(Get().SetBrowsingMode(2), std::runtime_error);
    EXPECT_THROW(Get().SetMidiControllerName("Petrel mkII"), std::runtime_error);
    std::string stored;
    ASSERT_TRUE(Get().GetSlot(0, 0).mPreferences.GetGuiString("MidiController", stored));
    EXPECT_EQ(stored, "Petrel mkII");
}

// Every reserved parameter passes the reserved rules, the data ones too: the
// controller's name is written at each controller change and must not be read
// as a number on its way (which logged an error each time).
TEST_F(ControllerHardwareSide, WritingTheControllerNameReadsNoDataAsANumber)
{
    const uint64_t nameId = Get().GetReservedInternalParamId(ReservedParamIds::InternalIndex("MidiControllerName"), 0);
    ASSERT_TRUE(OptionalParamId::IsFound(nameId));
    ParamsLogRecorder log({"internal"}, CLog::kError);
    const std::string name = "Petrel 3";
    Ondrel::WrapperLib::ParamValue value = Ondrel::WrapperLib::ParamValue::FromData(name.c_str(), name.size() + 1);
    Get().SetParamValue(2, static_cast<uint32_t>(OptionalParamId::IdOf(nameId)), value);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("GetFloat called"), std::string::npos) << line;
}

TEST_F(ControllerHardwareSide, AnUnknownControllerSelectsTheFirstItem)
{
    const uint64_t choice = Get().GetReservedInternalParamId(ReservedParamIds::InternalIndex("MIDI Controller"), 0);
    ASSERT_TRUE(OptionalParamId::IsFound(choice));
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(choice));
    mController.Set(id, 1.0f);
    Get().SelectDiscreteItemByName("Some Keyboard 49 Pro");
    EXPECT_EQ(Get().GetParamNormalizedValue(id), 0.0f);
}

// A look-up of an id that names no parameter is a caller's fault and says what was asked where; the
// id that means "none" is asked for on purpose and says nothing.
TEST_F(ControllerHardwareSide, AWrongIdIsReportedWithItsContext)
{
    Ondrel::WrapperLib::SlotData slot = Get().GetSlotRecord(0);
    const auto count = static_cast<uint32_t>(slot.mVstParameters.getParameterCount());
    ParamsLogRecorder log({"internal"}, CLog::kError);
    EXPECT_EQ(Get().GetParamFromId(slot, count), nullptr);
    EXPECT_EQ(Get().GetParamFromId(slot, 0xFFFFFFFFu), nullptr);
    ASSERT_EQ(log.Count("Param not found (wrong id) "), 1u) << log.All();
    const std::string expected =
        "Param not found (wrong id) \n[LOG] ## inParamId = " + std::to_string(count) +
        "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = " + std::to_string(count) +
        "\n[LOG] ## inSlotData.mSlot->mInternalParameters.size() = " +
        std::to_string(slot.mSlot.mInternalParameters.size()) +
        "\n[LOG] ## inSlotData.mVstParameters->getParameterCount() = " + std::to_string(count) +
        "\n[LOG] ## inSlotData.mSlot->mInstrumentUI = " + slot.mSlot.mInstrumentUI + "\n[LOG] ## inSlotData.mSlotId = 0";
    EXPECT_EQ(log.Count(expected), 1u) << log.All();
}

TEST_F(ControllerHardwareSide, LookupsAndOneListenerLeavingOneParameter)
{
    const auto ids = StateTestController::SavedHostParams(2);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(Get().GetParameter(0xFFFFFFFFu), nullptr);
    Ondrel::WrapperLib::BaseParameter* parameter = Get().GetParameter(ids[0]);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(Get().GetSlotRecord(0).mSlotId, 0);
    EXPECT_EQ(&Get().GetSlotRecord(0).mSlot, &Get().GetSlot(0, 0));

    CountingListener listener;
    for (const uint32_t id : ids)
        Get().RegisterController(id, &listener);
    listener.UnregisterFromParam(ids[0]);
    listener.UnregisterFromParam(ids[0]); // a second time: nothing
    EXPECT_FALSE(listener.GetRegistrations().contains(ids[0]));
    EXPECT_TRUE(listener.GetRegistrations().contains(ids[1]));
    mController.Set(ids[0], 0.125f);
    mController.Set(ids[1], 0.125f);
    EXPECT_EQ(listener.calls, 1);
    listener.UnregisterFromParam(ids[1]);
}

} // namespace

namespace {

// A value kept in the preferences comes back in the next instance's start-up.
TEST(ControllerPreferenceValues, AKeptValueReturnsInTheNextInstance)
{
    InstrumentContentsCopy contents;
    const int index = ReservedParamIds::InternalIndex("MIDITakeOverMode");
    ASSERT_GE(index, 0);
    uint32_t id = 0;
    float kept = 0.0f;
    {
        StateTestController first;
        ASSERT_TRUE(first.Start());
        const uint64_t found = first.Get().GetReservedInternalParamId(index, 0);
        ASSERT_TRUE(OptionalParamId::IsFound(found));
        id = static_cast<uint32_t>(OptionalParamId::IdOf(found));
        const float value = first.Get().GetParamNormalizedValue(id);
        kept = value < 0.5f ? 1.0f : 0.0f;
        first.Set(id, kept);
        ASSERT_EQ(first.Get().GetParamNormalizedValue(id), kept);
    } // terminate saves the preferences
    StateTestController second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Get().GetParamNormalizedValue(id), kept);
}

} // namespace
