// MIDI learn as the widgets, the assignment list and the toolbar drive it
// through the controller: selection, learn switch, removal, map-assign mode,
// ranges and flags, and who hears of each change in which order.
#include "ControllerSetterTestSupport.h"
#include "MappingControllerTables.h"

#include "Mapping/ParamMappingMgr.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "VST3/controller/BaseController.h"
#include "midi/ControllerDefinitionsText.h"
#include "midi/RecordingMidiPort.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::JuceOndrelLib::IMidiAssignmentManager;
using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::MappedParameterModel;
using Ondrel::WrapperLib::MappingFamily;
using Ondrel::WrapperLib::ParamValue;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;
namespace ParamFlags = Ondrel::WrapperLib::ParamFlags;
namespace ParamIds = Ondrel::WrapperLib::ParamIds;

namespace {

constexpr int kAssignIndex = 2;
constexpr int kSelectedIndex = 3;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Writes what it hears, with its own tag, into a log shared with other listeners.
class RecordingListener : public MidiConfigManager::IListener {
public:
    RecordingListener(std::string tag, std::vector<std::string>& log) : mTag(std::move(tag)), mLog(log) {}
    void OnMidiConfigChanged() override { Add("configs"); }
    void OnLearnTargetChanged(int paramId, bool flag) override
    {
        Add("selected " + std::to_string(paramId) + " " + std::to_string(flag));
    }
    void OnAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback, float minimum,
                             float maximum) override
    {
        Add("assignment " + std::to_string(static_cast<int>(paramId)) + " " + std::to_string(controller) + " " +
            std::to_string(channel) + " " + std::to_string(fallback) + " " + Number(minimum) + " " + Number(maximum));
    }
    void OnRangeChanged(int controller, int channel, bool fallback, float minimum, float maximum) override
    {
        Add("range " + std::to_string(controller) + " " + std::to_string(channel) + " " + std::to_string(fallback) +
            " " + Number(minimum) + " " + Number(maximum));
    }
    void OnRelativeChanged(int controller, bool fallback) override
    {
        Add("relative " + std::to_string(controller) + " " + std::to_string(fallback));
    }
    void OnSpareNotification() override { Add("spare"); }
    void OnFallbackConfigChanged() override { Add("fallback"); }

private:
    static std::string Number(float value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    void Add(const std::string& event) { mLog.push_back(mTag + ": " + event); }

    std::string mTag;
    std::vector<std::string>& mLog;
};

// Sets or clears a flag of an instrument's descriptor for as long as it lives.
class FlagOverride {
public:
    FlagOverride(uint32_t id, uint64_t flag, bool on)
        : mDescriptor(CSingleton<InstrumentParamDescArray>::GetInstance()
                          ->At(BaseController::kOwnInstrumentId)
                          .GetDescriptorForOndrelMandatoryParameter(id)),
          mFlags(mDescriptor.mFlags)
    {
        mDescriptor.mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
    }
    ~FlagOverride() { mDescriptor.mFlags = mFlags; }

private:
    Ondrel::WrapperLib::ParameterDescriptor& mDescriptor;
    uint64_t mFlags;
};

class ControllerMidiLearn : public StartedController {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
        StartedController::SetUp();
        Manager().AddListener(&mFirst);
        Manager().AddListener(&mSecond);
        mKnob = FindHostParam(0);
        mOtherKnob = FindHostParam(mKnob + 1);
    }
    void TearDown() override
    {
        Manager().RemoveListener(&mFirst);
        Manager().RemoveListener(&mSecond);
        StartedController::TearDown();
    }
    BaseController& Controller() const { return *mController; }
    IMidiAssignmentManager& Manager() const { return *mController; }
    // An automatable, MIDI-learnable host parameter from id first on.
    static uint32_t FindHostParam(uint32_t first)
    {
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = first; id < records.size(); ++id)
            if ((records[id].mVstFlags & Ondrel::WrapperLib::VstFlags::kCanAutomate) != 0 &&
                records[id].HasFlag(ParamFlags::kMidiAssignable) && records[id].mNbMapping <= 1 &&
                !records[id].mIsMidiCCHelper)
                return id;
        ADD_FAILURE() << "no learnable host parameter";
        return 0;
    }
    // A host parameter whose value is one of several items.
    static uint32_t FindHostParamWithItems()
    {
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = 0; id < records.size(); ++id)
            if (records[id].mItemList != nullptr && records[id].mItemList->mItemNames.size() > 1)
                return id;
        ADD_FAILURE() << "no host parameter with items";
        return 0;
    }
    float Selected() { return ValueOf(ReservedInternal(kSelectedIndex)).GetFloat(); }
    bool LearnOn() { return Controller().IsMidiLearnActive(); }
    void SetLearn(bool on)
    {
        ParamValue value = ParamValue::FromFloat(on ? 1.0f : 0.0f);
        Controller().SetParamValue(BaseController::kSourceController, ReservedInternal(kAssignIndex), value);
    }
    size_t Restarts() const
    {
        size_t count = 0;
        for (const std::string& call : mHandler.Calls())
            count += call == "restart " + std::to_string(Vst::kMidiCCAssignmentChanged) ? 1 : 0;
        return count;
    }
    Ondrel::WrapperLib::OutputMidiManager& Output() const { return *Controller().GetOutputMidiManager(); }
    // A hardware controller on a present device: the knob as a value (item 1), controls 74 and
    // 75 as values of whatever they are assigned to.
    void UseFeedbackController()
    {
        Output().SetDeviceLister([] { return std::vector<std::string>{"Dev"}; });
        Output().SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(mPort));
        Ondrel::WrapperLib::ControllerParamInfo params;
        params.mIdOfName = [this](const std::string& name) { return name == "Knob" ? static_cast<int32_t>(mKnob) : -1; };
        ASSERT_TRUE(MidiTest::LoadDefinitions(Output(), R"(<controller name="Feedback" midiname="Dev" sleep_between_messages="0">
            <action type="set_value" version="1" param="Knob" itemid="1"/>
            <actions type="set_value" version="1"><control control="74" itemid="4"/><control control="75" itemid="5"/></actions>
          </controller>)", params));
        ASSERT_TRUE(Output().SelectControllerOnMessageThread("Feedback"));
        ASSERT_NE(Output().GetCurrentOutputPort(), nullptr);
    }
    int32_t ControlTarget(int32_t control) const
    {
        return Output().FindController("Feedback").mControlActions.at(control).mParamId;
    }
    // The messages sent since `from` that carry the item.
    size_t SentForItem(size_t from, uint8_t item) const
    {
        size_t count = 0;
        for (size_t i = from; i < mPort->mMessages.size(); ++i)
            count += mPort->mMessages[i].size() > 7 && mPort->mMessages[i][7] == item ? 1 : 0;
        return count;
    }
    std::vector<std::string> Both(const std::string& event) const { return {"first: " + event, "second: " + event}; }

    std::shared_ptr<MidiTest::PortRecord> mPort = std::make_shared<MidiTest::PortRecord>();
    std::vector<std::string> mEvents;
    RecordingListener mFirst{"first", mEvents};
    RecordingListener mSecond{"second", mEvents};
    uint32_t mKnob = 0;
    uint32_t mOtherKnob = 0;
    // Outlives the controller, whose mapping tables may point into it.
    MappingFamily mDirectFamily;
};

TEST_F(ControllerMidiLearn, ClickingTheLearnSwitchEndsTheSelectionAndResendsTheFeedback)
{
    UseFeedbackController();
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, false, false);
    ASSERT_FLOAT_EQ(Selected(), static_cast<float>(mKnob));
    mEvents.clear();
    mHandler.Clear();
    const size_t sentBefore = mPort->mMessages.size();

    Controller().SetLastSelectedParameterId(ReservedInternal(kAssignIndex), false, false);
    EXPECT_FLOAT_EQ(Selected(), -1.0f);
    EXPECT_EQ(Controller().MIDICCAssignmentParamChanged(), kNone);
    EXPECT_EQ(mEvents, Both("selected -1 0"));
    // The knob's value went to the controller again.
    EXPECT_EQ(SentForItem(sentBefore, 1), 1u);
    EXPECT_TRUE(LearnOn()); // the switch itself is the widget's business
    EXPECT_EQ(Restarts(), 0u);
}

TEST_F(ControllerMidiLearn, InternalAndUnlearnableParametersChangeNothing)
{
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, false, false);
    mEvents.clear();

    // An internal parameter marked learnable: refused with its name.
    const uint32_t internalId = ReservedInternal(5); // "MIDI Channel"
    {
        FlagOverride learnable(internalId, ParamFlags::kMidiAssignable, true);
        Controller().SetLastSelectedParameterId(internalId, false, true);
    }
    EXPECT_TRUE(mLog.Contains("SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a "
                              "internal parameter " +
                              Controller().GetParamName(internalId)));
    EXPECT_FLOAT_EQ(Selected(), static_cast<float>(mKnob));
    EXPECT_TRUE(mEvents.empty());

    // A host parameter without the learnable flag: nothing at all, not even the log line.
    const size_t lines = mLog.Lines().size();
    {
        FlagOverride unlearnable(mOtherKnob, ParamFlags::kMidiAssignable, false);
        Controller().SetLastSelectedParameterId(mOtherKnob, false, true);
        Controller().SetLastSelectedParameterId(mOtherKnob, true, true);
    }
    EXPECT_FLOAT_EQ(Selected(), static_cast<float>(mKnob));
    EXPECT_TRUE(LearnOn());
    EXPECT_TRUE(mEvents.empty());
    for (size_t i = lines; i < mLog.Lines().size(); ++i)
        EXPECT_EQ(mLog.Lines()[i].find("SetLastSelectedParameterId"), std::string::npos) << mLog.Lines()[i];
}

TEST_F(ControllerMidiLearn, TheMappingManagerSeesTheControllersOfTheCurrentConfiguration)
{
    const Ondrel::WrapperLib::ParamMappingMgr& mapping = Controller().GetParamMappingMgr();
    EXPECT_FALSE(mapping.SourceHasMidiController(static_cast<int32_t>(mKnob)));
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    EXPECT_TRUE(mapping.SourceHasMidiController(static_cast<int32_t>(mKnob)));
    EXPECT_FALSE(mapping.SourceHasMidiController(static_cast<int32_t>(mOtherKnob)));
    EXPECT_FALSE(mapping.SourceHasMidiController(-1));
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, true, false); // removes its assignments
    EXPECT_FALSE(mapping.SourceHasMidiController(static_cast<int32_t>(mKnob)));
}

TEST_F(ControllerMidiLearn, ToggleLearnAndRemoval)
{
    // Learn off: one click switches it on and selects the parameter.
    ASSERT_FALSE(LearnOn());
    Controller().SetLastSelectedParameterId(mKnob, false, true);
    EXPECT_TRUE(LearnOn());
    EXPECT_FLOAT_EQ(Selected(), static_cast<float>(mKnob));
    EXPECT_EQ(mEvents, Both("selected " + std::to_string(mKnob) + " 0"));

    // Without toggle and with learn off nothing is selected.
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    mEvents.clear();
    mHandler.Clear();
    SetLearn(false);
    Controller().SetLastSelectedParameterId(mOtherKnob, false, false);
    EXPECT_FLOAT_EQ(Selected(), static_cast<float>(mKnob));

    // Toggle with remove while learning: learn goes off, the assignment stays.
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, true, true);
    EXPECT_FALSE(LearnOn());
    EXPECT_EQ(Controller().GetParamForController(74, 0, 0), mKnob);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(Restarts(), 0u);

    // Remove while learning, without toggle: the parameter's assignments go and the host hears of it.
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, true, false);
    EXPECT_TRUE(LearnOn());
    EXPECT_EQ(Controller().GetParamForController(74, 0, 0), kNone);
    EXPECT_EQ(mEvents, Both("assignment -1 74 0 0 0.00 0.00"));
    EXPECT_EQ(Restarts(), 1u);
}

TEST_F(ControllerMidiLearn, MapAssignModeRoutesClicksToTheMacros)
{
    Ondrel::WrapperLib::ParamMappingMgr& mapping = Controller().GetParamMappingMgr();
    mapping.SetMapAssignMode(true);
    SetLearn(true);

    // The mode's own switch stops there.
    const uint64_t modeWord = Controller().GetCommonParamId(12, 0);
    if (OptionalParamId::IsFound(modeWord)) {
        mapping.SetMacroPanelOpenParam(true);
        Controller().SetLastSelectedParameterId(static_cast<uint32_t>(OptionalParamId::IdOf(modeWord)), false, false);
        EXPECT_TRUE(mapping.IsMacroPanelOpen());
        EXPECT_TRUE(mEvents.empty());
    }

    // Macro 0 of the tables is mOtherKnob, a direct source whose one destination the
    // "__Mapped__0" model parameter holds.
    const auto modelParam = static_cast<int32_t>(IdOf("__Mapped__0"));
    MappedParameterModel& model = MappingControllerTesting::MapAsDirectSource(
        mapping, mDirectFamily, 0, static_cast<int32_t>(mOtherKnob), modelParam);
    mapping.GetSlot(0).mMacroParamIds = {static_cast<int32_t>(mOtherKnob)};
    const auto itemed = static_cast<int32_t>(FindHostParamWithItems());

    const std::string knob = std::to_string(mKnob);
    struct Case {
        const char* what;
        int32_t editedMacro;
        int32_t destination;
        // Selecting a map-assign source closes the panel; assigning to the macro leaves it open.
        bool becomesSource;
    };
    const std::vector<Case> cases = {
        {"no macro edited: the destination is assigned", -1, -1, false},
        {"an edited macro without destination: it becomes the source", 0, -1, true},
        {"an edited macro with a plain destination: it becomes the source", 0, static_cast<int32_t>(mKnob), true},
        {"an edited macro whose destination has items: the destination is assigned", 0, itemed, false},
        {"no such macro: it becomes the source", 1, itemed, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(modelParam), -2, c.destination, model, 0));
        mapping.SetMacroPanelOpenParam(true);
        mapping.SetMapAssignMode(true);
        mapping.SetEditedMacro(c.editedMacro);
        mEvents.clear();
        Controller().SetLastSelectedParameterId(mKnob, false, false);
        EXPECT_EQ(mapping.IsMacroPanelOpen(), !c.becomesSource) << c.what;
        // MIDI learn goes on afterwards.
        EXPECT_EQ(mEvents, Both("selected " + knob + " 0")) << c.what;
    }

    // An internal parameter is no macro destination.
    mapping.SetMacroPanelOpenParam(true);
    mapping.SetEditedMacro(0);
    mapping.SetMapAssignMode(true);
    Controller().SetLastSelectedParameterId(ReservedInternal(kSelectedIndex), false, false);
    EXPECT_TRUE(mapping.IsMacroPanelOpen());
}

TEST_F(ControllerMidiLearn, RangeRelativeAndFlagsReachTheStoreAndTheListenersInOrder)
{
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    mEvents.clear();
    Manager().SetControllerRange(74, 0, false, 0.3f, 0.7f);
    const auto& assignment = Controller().GetWorkingConfig(false).mCCAssignments.at(MidiAssignmentConfig::CCKey(74, 0));
    EXPECT_EQ(assignment.min, 38);
    EXPECT_EQ(assignment.max, 89);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"first: range 74 0 0 0.30 0.70", "second: range 74 0 0 0.30 0.70"}));

    mEvents.clear();
    Manager().SetControllerRelative(true, 74, 0, false);
    EXPECT_EQ(assignment.isRelative, 1);
    EXPECT_EQ(mEvents, Both("relative 74 0"));

    // The flag answers whether the assignment exists and tells nobody.
    mEvents.clear();
    EXPECT_TRUE(Manager().SetControllerEditable(true, 74, 0, false));
    EXPECT_TRUE(assignment.editable);
    EXPECT_FALSE(Manager().SetControllerEditable(true, 75, 0, false));
    EXPECT_TRUE(mEvents.empty());

    // A listener that leaves hears nothing more; the other still does.
    Manager().RemoveListener(&mFirst);
    Manager().NotifyConfigChanged();
    EXPECT_EQ(mEvents, std::vector<std::string>{"second: configs"});
    Manager().AddListener(&mFirst);
}

TEST_F(ControllerMidiLearn, NotificationsReachTheListenersThenTheHardwareFeedback)
{
    UseFeedbackController();
    MidiAssignmentConfig& working = Controller().GetMidiConfigManager().GetWorkingConfig(false);
    working.mCCAssignments.clear();
    working.AddCCAssignment(74, 0, mKnob, false, false);
    working.AddCCAssignment(75, 0, mOtherKnob, false, false);
    ASSERT_EQ(ControlTarget(74), -1);

    // Every control of the controller follows the configuration.
    mEvents.clear();
    Manager().NotifyConfigChanged();
    EXPECT_EQ(mEvents, Both("configs"));
    EXPECT_EQ(ControlTarget(74), static_cast<int32_t>(mKnob));
    EXPECT_EQ(ControlTarget(75), static_cast<int32_t>(mOtherKnob));

    // One assignment: that control only.
    working.mCCAssignments.clear();
    mEvents.clear();
    Manager().NotifyAssignmentChanged(mKnob, 74, 1, false, 0.25f, 0.75f);
    EXPECT_EQ(mEvents, Both("assignment " + std::to_string(mKnob) + " 74 1 0 0.25 0.75"));
    EXPECT_EQ(ControlTarget(74), -1);
    EXPECT_EQ(ControlTarget(75), static_cast<int32_t>(mOtherKnob));

    // Deleting a configuration first ends the selection.
    SetLearn(true);
    Controller().SetLastSelectedParameterId(mKnob, false, false);
    Ondrel::JuceOndrelLib::MidiAssignmentConfig mine;
    mine.SetName("Mine");
    mine.mIsFactory = false;
    Manager().StoreConfig({"Mine", false}, mine, false);
    Ondrel::JuceOndrelLib::MidiAssignmentConfig empty;
    empty.SetName("Empty");
    empty.mIsFactory = true;
    Manager().StoreConfig(MidiConfigManager::kEmptyConfigRecord, empty, false);
    Manager().SetCurrentMidiConfigName({"Mine", false});
    ASSERT_TRUE(Controller().SetMIDICCAssigned(mKnob, 74, 0, false, false));
    mEvents.clear();
    Manager().DeleteMidiConfig({"Mine", false});
    EXPECT_EQ(mEvents, (std::vector<std::string>{"first: selected -1 0", "second: selected -1 0"}));
    EXPECT_EQ(Controller().GetCurrentMidiConfigName(), "Empty");
    EXPECT_FALSE(Manager().ConfigExists({"Mine", false}));
    EXPECT_EQ(Controller().GetParamForController(74, 0, false), kNone);
}

TEST_F(ControllerMidiLearn, ControllerNumbersAndNames)
{
    EXPECT_TRUE(Manager().IsAftertouchController(128));
    EXPECT_FALSE(Manager().IsAftertouchController(129));
    EXPECT_TRUE(Manager().IsPitchBendController(129));
    EXPECT_FALSE(Manager().IsPitchBendController(128));
    EXPECT_TRUE(Manager().IsCompatibleLayout(16, 130));
    EXPECT_FALSE(Manager().IsCompatibleLayout(16, 128));
    EXPECT_FALSE(Manager().IsCompatibleLayout(15, 130));
    EXPECT_EQ(Manager().GetMidiAssignParamId(), ReservedInternal(kAssignIndex));
    EXPECT_EQ(Manager().GetAssignmentChangedParamId(), ReservedInternal(4));
    EXPECT_EQ(Manager().GetParamName(mKnob), Descriptors().GetVstDescriptors()[mKnob].mName);
    EXPECT_EQ(Manager().GetParamName(kNone), Descriptors().GetDefaultDescriptor().mName);

    Manager().SetMidiLearnActive(true);
    EXPECT_TRUE(Manager().IsMidiLearnActive());
    Manager().SelectParamForMidiLearn(mKnob, true);
    EXPECT_EQ(Manager().GetParamSelectedForMidiLearn(), mKnob);
    EXPECT_EQ(mEvents, Both("selected " + std::to_string(mKnob) + " 1"));
    Manager().SetMidiLearnActive(false);
    EXPECT_FALSE(Manager().IsMidiLearnActive());
}

// Ableton Live asks for the assignments again by itself; our own wrappers do not.
class ControllerMidiLearnInLive : public ControllerMidiLearn {
protected:
    void SetUp() override
    {
        mHost.SetName(u"VST2 Wrapper");
        ControllerMidiLearn::SetUp();
    }
};

TEST_F(ControllerMidiLearn, AbletonLiveIsNotAskedToReadTheAssignmentsAgain)
{
    Controller().SetHostCategory(1);
    mHandler.Clear();
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, true));
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), -1, -1, 0, true));
    EXPECT_EQ(Restarts(), 0u);
}

TEST_F(ControllerMidiLearnInLive, TheVst2WrapperInLiveIsAskedToReadThemAgain)
{
    Controller().SetHostCategory(1);
    mHandler.Clear();
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, true));
    // After the session-changed sign (for a handler without setDirty, an edit of the first parameter
    // with the value it holds).
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin 0", "perform 0", "end 0",
                                                          "restart " + std::to_string(Vst::kMidiCCAssignmentChanged)}));
}

// Without the reserved parameters (a controller before its start-up) the
// selection still reaches the listeners.
TEST(ControllerMidiLearnBare, WithoutTheLearnParametersListenersStillHearTheSelection)
{
    ControllerLogRecorder log;
    FUnknown* unknown = BaseController::CreateInstance(nullptr);
    auto* controller = static_cast<BaseController*>(static_cast<Vst::IEditController*>(unknown));
    std::vector<std::string> events;
    RecordingListener listener("only", events);
    controller->AddListener(&listener);
    EXPECT_EQ(controller->GetMidiAssignParamId(), kNone);
    controller->SetMidiLearnActive(true);
    EXPECT_FALSE(controller->IsMidiLearnActive());
    controller->SelectParamForMidiLearn(7, true);
    EXPECT_EQ(events, std::vector<std::string>{"only: selected 7 1"});
    controller->RemoveListener(&listener);
    unknown->release();
}

// The assignments are part of the state the host saves: every change of them marks the host's
// session changed, once until the host saves (a host without the second handler hears an edit that
// moves nothing instead); restoring a state that carries them is no change.
TEST_F(ControllerMidiLearn, EveryChangeOfTheAssignmentsTellsTheHostTheStateChanged)
{
    DirtyRecordingHandler host;
    mController->setComponentHandler(&host);
    ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 74, 0, 0, false));
    const std::string saved = Controller().GetCurrentMIDIConfigXml();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"learn", [&] { ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mKnob), 75, 0, 0, false)); }},
        {"another parameter",
         [&] { ASSERT_TRUE(Controller().SetMIDICCAssigned(static_cast<int32_t>(mOtherKnob), 74, 0, 0, false)); }},
        {"range", [&] { Manager().SetControllerRange(74, 0, false, 0.3f, 0.7f); }},
        {"relative", [&] { Manager().SetControllerRelative(true, 74, 0, false); }},
        {"pick-up mode", [&] { Controller().SetTakeoverModeForController(2, 74); }},
        {"configuration", [&] { ASSERT_TRUE(Controller().SetCurrentMIDIConfigFromXml(saved)); }},
        // Removal while learning, as the page's delete does (the configuration above gave 74 back to the knob).
        {"delete",
         [&] {
             SetLearn(true);
             Controller().SetLastSelectedParameterId(mKnob, true, false);
             ASSERT_EQ(Controller().GetParamForController(74, 0, 0), kNone);
         }},
    };
    // Each change after the host saved (a session it knows holds changes is told once).
    const auto save = [&] {
        Steinberg::MemoryStream saved;
        ASSERT_EQ(mController->getState(&saved), kResultOk);
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        save();
        const int before = host.Marks();
        change.make();
        EXPECT_EQ(host.Marks(), before + 1);
    }
    // Until the next save, once is enough.
    Manager().SetControllerRange(74, 0, false, 0.1f, 0.9f);
    EXPECT_EQ(host.Marks(), static_cast<int>(changes.size()) + 1); // the first assignment's too

    // Without the second handler (as Qtractor, which takes no values-changed restart for a change of
    // its session): an edit the host records, of the first parameter with the value it holds, which
    // changes no sound; no restart.
    RecordingComponentHandler plain;
    mController->setComponentHandler(&plain);
    const double held = mController->getParamNormalized(0);
    Manager().SetControllerRange(74, 0, false, 0.2f, 0.8f);
    DrainMessages();
    const std::vector<std::string> calls = plain.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "perform 0"), 1) << ::testing::PrintToString(calls);
    EXPECT_EQ(plain.mLastPerformed, held);
    EXPECT_EQ(mController->getParamNormalized(0), held);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "restart " + std::to_string(Vst::kParamValuesChanged)), calls.end());

    // A restored state is what the host already has.
    mController->setComponentHandler(&host);
    Steinberg::MemoryStream stream;
    ASSERT_EQ(mController->getState(&stream), kResultOk);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    const int before = host.Marks();
    ASSERT_EQ(mController->setState(&stream), kResultOk);
    EXPECT_EQ(host.Marks(), before);
    mController->setComponentHandler(&mHandler);
}

} // namespace
