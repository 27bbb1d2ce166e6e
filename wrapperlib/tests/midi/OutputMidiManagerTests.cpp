/*
 * Exercises the manager that turns parameter changes into controller messages, from loading the
 * definitions to the bytes on the port. A change passes the source, automation and echo checks,
 * waits in the pending list and goes out on a timer tick, or at the latest when another controller
 * is selected. Notes and parameter packets from the audio side take another path, through rings
 * that a worker thread empties once woken. Both paths share one port and must take turns on it.
 * Most tests use a recording port and a clock moved by hand; the queue tests run the real worker
 * with time-bounded waits.
 */
#include "log/CException.h"
#include "ContentLoaderTestSupport.h"
#include "ControllerTestSupport.h"
#include "Midi/MappedRpnValue.h"
#include "Midi/MidiConfigManager.h"
#include "Midi/OutputMidiManager.h"
#include "Params/ParameterDescriptor.h"
#include "RecordingMidiPort.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

using MidiTest::Bytes;
using Ondrel::WrapperLib::ControllerDefinition;
using Ondrel::WrapperLib::ControllerParamInfo;
using Ondrel::WrapperLib::OutputMidiManager;
using Ondrel::WrapperLib::ParamValue;

// A source that is none of host, engine or controller, so its changes are the ones the manager
// forwards.
constexpr uint32_t kGui = 13;

ControllerParamInfo Params()
{
    ControllerParamInfo params;
    // Only three names are known, and -1 marks a parameter that doesn't exist. The ids differ from
    // the order of the definitions, which the listener test uses.
    params.mIdOfName = [](const std::string& name) {
        static const std::map<std::string, int32_t> ids{{"Cutoff", 12}, {"Resonance", 13}, {"Drive", 40}};
        const auto found = ids.find(name);
        return found != ids.end() ? found->second : -1;
    };
    return params;
}

class OutputManager : public ::testing::Test {
protected:
    OutputManager()
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
        // The factory belongs to the manager, but the record is shared, so the tests can read what
        // was opened and sent.
        mManager.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(mRecord));
        // The manager reads the time from mNow, so a test passes milliseconds by adding to it and
        // without sleeping.
        mManager.SetClock([this] { return mNow; });
        Ondrel::WrapperLib::OutputMidiHooks hooks;
        hooks.mPortState = [this](int state) { mStates.push_back(state); };
        hooks.mControllerOpened = [this](const std::string& name) { mOpened.push_back(name); };
        hooks.mIsHostAutomating = [this] { return mAutomating; };
        // Cutoff (12) currently stands at 0.5 and the others at 1.0; this is the value that
        // send_current_values has to pick up.
        hooks.mCurrentValue = [](uint32_t id) { return std::make_optional(ParamValue::FromFloat(id == 12 ? 0.5f : 1.0f)); };
        hooks.mListenToParam = [this](uint32_t id) { mListened.push_back(id); };
        // Stores the message count at the moment of the notice, which shows whether the close
        // actions had already gone out by then.
        hooks.mControllerQuitting = [this] { mQuitsAt.push_back(Sent()); };
        hooks.mCurrentControllerChanged = [this](const std::string& name) { mChanged.push_back(name); };
        mManager.SetHooks(std::move(hooks));
    }

    // Loads the controllers; the default one is selected among JUCE's devices (none here).
    void Load(const std::string& controllers)
    {
        // "c" is the default, so the load itself selects it and each text passed in has to define
        // it.
        mDocument = xml_tools::ParseString(R"(<rootnode><defaultcontroller name="c"/>)" + controllers + "</rootnode>",
                                           false);
        ASSERT_TRUE(mManager.LoadMIDIControllers(mDocument->Root(), "defs.xml", Params(), ""));
        EXPECT_EQ(mManager.GetCurrentControllerName(), "c");
        // The selection made by the load finds no matching device, which is reported as the single
        // state 0.
        EXPECT_EQ(mStates, std::vector<int>{0});
        EXPECT_EQ(mChanged, std::vector<std::string>{"c"});
        // Clears what the load's own selection recorded, so a test sees only the effects of its
        // own calls.
        mStates.clear();
        mQuitsAt.clear();
        mChanged.clear();
    }
    // "Dev" stands second by default, so an opened index of 1 proves that the name was looked up
    // in the list. The result is 1 for an opened device, 0 for one that refused to open and 2 when
    // no device is opened, because none matches or the definition doesn't want one.
    int Select(const std::string& name, const std::vector<std::string>& devices = {"Other", "Dev"})
    {
        std::string input;
        std::string output;
        const int status = mManager.SetCurrentController(mManager.FindController(name), devices, input, output);
        mInput = input;
        mOutput = output;
        return status;
    }
    void Change(uint32_t id, float value, uint32_t source = kGui)
    {
        mManager.ParamChangedNotification(id, ParamValue::FromFloat(value), source);
    }
    size_t Sent() const { return mRecord->mMessages.size(); }

    // Declared first so that JUCE is initialised before the manager, which has a timer, and shut
    // down only after it is gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ControllerLogRecorder mLog;
    std::shared_ptr<MidiTest::PortRecord> mRecord = std::make_shared<MidiTest::PortRecord>();
    OutputMidiManager mManager;
    std::unique_ptr<xml_tools::XmlDocument> mDocument;
    // An hour past the clock's epoch, so a default time point lies far outside the fifty
    // milliseconds of the echo check.
    std::chrono::steady_clock::time_point mNow = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    std::vector<int> mStates;
    std::vector<std::string> mOpened;
    std::vector<uint32_t> mListened;
    std::vector<size_t> mQuitsAt; // how many messages had gone out at each quit notice
    std::vector<std::string> mChanged;
    bool mAutomating = false;
    std::string mInput;
    std::string mOutput;
};

// "c" on device "Dev": Cutoff as a value with an init and a close action.
const char* const kController = R"(<controller name="c" midiname="Dev" sleep_between_messages="0">
    <action type="set_value" version="1" param="Cutoff" itemid="1"/>
    <action type="set_led" version="1" init="1" itemid="2"/>
    <action type="set_led" version="1" on_close="1" itemid="3"/>
  </controller>)";

TEST_F(OutputManager, SelectingAControllerClosesThePreviousOneAndOpensItsDevice)
{
    // "quiet" matches the device but asks for no output, while "absent" names a device that isn't
    // in the list: two different ways to end without a port.
    Load(std::string(kController) + R"(<controller name="quiet" midiname="Dev" openoutput="0"/>)"
         + R"(<controller name="absent" midiname="Nowhere"/>)");
    EXPECT_EQ(Select("c"), 1);
    EXPECT_EQ(mRecord->mOpenedIndexes, std::vector<int>{1});
    EXPECT_EQ(mOpened, std::vector<std::string>{"c"});
    EXPECT_EQ(mOutput, "Dev");
    EXPECT_EQ(mInput, "Dev");
    EXPECT_TRUE(mLog.Contains("OutputMidiManager::SetMidiOutput Dev open device"));
    EXPECT_TRUE(mLog.Contains("OutputMidiManager::SetCurrentController Device found: Other"));
    // The init action with 1.0: the LED on.
    ASSERT_EQ(Sent(), 1u);
    // Byte 7 is the item id and byte 8 the value: item 2 at 0x7F. The close action below sends
    // item 3 at 0x00.
    EXPECT_EQ(mRecord->mMessages[0], (Bytes{0xF0, 0x7D, 0, 0, 0x02, 0x08, 0x03, 0x02, 0x7F, 0xF7}));

    // The change is only queued here; no timer tick runs before the next selection.
    Change(12, 0.25f);
    EXPECT_EQ(Select("quiet"), 2);
    // The pending change went out before the close action (with 0.0: the LED off).
    ASSERT_EQ(Sent(), 3u);
    // Item 1 is Cutoff's action, so the queued change is the first of the two new messages.
    EXPECT_EQ(mRecord->mMessages[1][7], 0x01);
    EXPECT_EQ(mRecord->mMessages[2], (Bytes{0xF0, 0x7D, 0, 0, 0x02, 0x08, 0x03, 0x03, 0x00, 0xF7}));
    // The quit notice follows the close actions; the new controller is announced, port or not.
    EXPECT_EQ(mQuitsAt, (std::vector<size_t>{0, 3}));
    EXPECT_EQ(mChanged, (std::vector<std::string>{"c", "quiet"}));
    // The last values belong to the controller that was left, so none of them carries over.
    EXPECT_EQ(mManager.FindLastValue(12), nullptr);
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);

    EXPECT_EQ(Select("absent"), 2);
    EXPECT_EQ(mStates, std::vector<int>{0});
    // The device is in the list this time but refuses to open, which gives 0 instead of the 2 for
    // no match.
    mRecord->mRefuseOpening = true;
    EXPECT_EQ(Select("c"), 0);
    EXPECT_TRUE(mLog.Contains("OutputMidiManager::SetMidiOutput Dev Failed to open device"));
    // The name asked for is kept even though no port came of it.
    EXPECT_EQ(mManager.GetRequestedOutputDeviceName(), "Dev");
}

TEST_F(OutputManager, SubstringMatchingTakesTheLastMatchingDeviceAtItsFirstPosition)
{
    Load(R"(<controller name="c" midiname="Dev" substr="1"/>)");
    // Indexes 0, 1 and 3 contain "Dev". The last match is "Dev A" at 3, and that name is first
    // found at 0, so index 0 is opened.
    EXPECT_EQ(Select("c", {"Dev A", "Dev B", "Other", "Dev A"}), 1);
    EXPECT_EQ(mOutput, "Dev A");
    EXPECT_EQ(mRecord->mOpenedIndexes, std::vector<int>{0});
    // A definition without input names pairs the input with the output device.
    ControllerDefinition bare;
    // This definition was never loaded: SetCurrentController works on whichever definition it is
    // handed.
    bare.mName = "bare";
    bare.mOutputNames = {"Dev B"};
    std::string input;
    std::string output;
    EXPECT_EQ(mManager.SetCurrentController(bare, {"Dev A", "Dev B"}, input, output), 1);
    EXPECT_EQ(input, "Dev B");
    // The same controller again keeps its open device, wherever it is in the list.
    input.clear();
    output.clear();
    // "Dev B" has moved from index 1 to index 0, so the position has to come from the new list and
    // not from the earlier selection.
    EXPECT_EQ(mManager.SetCurrentController(bare, {"Dev B", "Dev A"}, input, output), 1);
    EXPECT_EQ(mRecord->mOpenedIndexes.back(), 0);
}

TEST_F(OutputManager, IgnoredSourcesAutomationAndAClosedPortSendNothing)
{
    Load(kController);
    // "c" is current after the load but has no port, so the change is dropped at once and not kept
    // for a later opening.
    Change(12, 0.5f);
    EXPECT_TRUE(mManager.GetPendingChanges().empty());
    ASSERT_EQ(Select("c"), 1);
    // Changes from the host and the engine are dropped although the port is now open.
    Change(12, 0.5f, OutputMidiManager::kSourceHost);
    Change(12, 0.5f, OutputMidiManager::kSourceEngine);
    // While the host automates, even a change from an otherwise accepted source is dropped.
    mAutomating = true;
    Change(12, 0.5f);
    EXPECT_TRUE(mManager.GetPendingChanges().empty());
    mAutomating = false;
    // The same change is accepted now, which shows that the dropped ones left nothing behind.
    // Queuing it also starts the timer.
    Change(12, 0.5f);
    EXPECT_EQ(mManager.GetPendingChanges().size(), 1u);
    EXPECT_TRUE(mManager.IsTimerRunning());
}

TEST_F(OutputManager, TheControllersOwnMovesAreNotEchoedWithinFiftyMilliseconds)
{
    Load(kController);
    ASSERT_EQ(Select("c"), 1);
    // A move made on the controller itself is remembered as the last value but not queued, because
    // the device already shows it.
    Change(12, 0.7f, OutputMidiManager::kSourceControllerCC);
    ASSERT_NE(mManager.FindLastValue(12), nullptr);
    EXPECT_EQ(*mManager.FindLastValue(12), 0.7f);
    EXPECT_TRUE(mManager.GetPendingChanges().empty());
    mNow += std::chrono::milliseconds(30);
    // 30 ms after the controller's own move, so this change still counts as its echo and is
    // dropped.
    Change(12, 0.6f);
    EXPECT_TRUE(mManager.GetPendingChanges().empty());
    mNow += std::chrono::milliseconds(30);
    // 60 ms after the controller's move but only 30 ms after the dropped change: the window runs
    // from the controller's move, and a dropped change doesn't extend it.
    Change(12, 0.6f);
    EXPECT_EQ(mManager.GetPendingChanges().size(), 1u);
}

TEST_F(OutputManager, AsyncKeepsTheLastValueAndPacingSendsOneParameterPerTick)
{
    // Without sleep_between_messages="0" the default pacing applies, which sends one parameter per
    // tick.
    Load(R"(<controller name="c" midiname="Dev">
        <action type="set_value" version="1" param="Cutoff" itemid="1" async="1"/>
        <action type="set_value" version="1" param="Resonance" itemid="2" onlyifchanged="1"/>
      </controller>)");
    ASSERT_EQ(Select("c"), 1);
    const size_t before = Sent();
    Change(12, 0.1f);
    Change(12, 0.2f);
    Change(12, 0.5f);
    // Cutoff is async, so its three changes share one entry that holds the latest value, 0.5.
    ASSERT_EQ(mManager.GetPendingChanges().size(), 1u);
    EXPECT_EQ(mManager.GetPendingChanges()[0].mValue, 0.5f);
    Change(13, 0.1f);
    Change(13, 0.2f);
    Change(13, 0.3f);
    // Resonance isn't async: its three changes each keep an entry, which with Cutoff's one makes
    // 4.
    EXPECT_EQ(mManager.GetPendingChanges().size(), 4u);
    mManager.timerCallback();
    // The first tick sends Cutoff alone. The timer has to keep running for the three entries left.
    EXPECT_EQ(Sent(), before + 1);
    EXPECT_TRUE(mLog.Contains("[OutputMidi] Processing ASYNC param 12 with value 0.5"));
    EXPECT_TRUE(mManager.IsTimerRunning());
    for (int tick = 0; tick < 3; ++tick)
        mManager.timerCallback();
    EXPECT_EQ(Sent(), before + 4);
    // Resonance's values in order.
    EXPECT_EQ(mRecord->mMessages[before + 1][8], 12);
    EXPECT_EQ(mRecord->mMessages[before + 3][8], 38);
    // The same value as last sent is skipped.
    Change(13, 0.3f);
    // onlyifchanged compares with the last value sent, 0.3, so this tick adds no message.
    mManager.timerCallback();
    EXPECT_EQ(Sent(), before + 4);
}

TEST_F(OutputManager, WithoutPacingEveryPendingChangeGoesInOneTick)
{
    Load(kController);
    ASSERT_EQ(Select("c"), 1);
    const size_t before = Sent();
    // Ten changes of one parameter from 0.0 to 0.9. Its action isn't async, so none replaces
    // another.
    for (int i = 0; i < 10; ++i)
        Change(12, static_cast<float>(i) / 10.0f);
    mManager.timerCallback();
    EXPECT_EQ(Sent(), before + 10);
    EXPECT_TRUE(mManager.GetPendingChanges().empty());
    // The last value is that of the final entry, 9 / 10.
    EXPECT_EQ(*mManager.FindLastValue(12), 0.9f);
}

TEST_F(OutputManager, DispatchLogsWhatCannotBeSentAndResendsCurrentValues)
{
    Load(std::string(kController));
    ASSERT_EQ(Select("c"), 1);
    const size_t before = Sent();
    Ondrel::WrapperLib::ControllerAction action;
    // Each of the next three sends fails for a different reason, and each has to leave its own log
    // line.
    action.mProtocolVersion = 4;
    mManager.SendAction(action, ParamValue::FromFloat(1.0f));
    EXPECT_TRUE(mLog.Contains("OutputMidiManager: Unknown protocol version '4'"));
    action.mProtocolVersion = 1;
    // 12 names no action type; the cast is the only way to get such a value past the parser.
    action.mType = static_cast<Ondrel::WrapperLib::ControllerActionType>(12);
    mManager.SendAction(action, ParamValue::FromFloat(1.0f));
    EXPECT_TRUE(mLog.Contains("OutputMidiManager: Unknown action"));
    // Lcd is a known type, but protocol version 1 has no message for it.
    action.mType = Ondrel::WrapperLib::ControllerActionType::Lcd;
    mManager.SendAction(action, ParamValue::FromFloat(1.0f));
    EXPECT_TRUE(mLog.Contains("OutputMidiManager: No action lcd for protocol version 1"));
    EXPECT_EQ(Sent(), before);
    // send_current_values: Cutoff's value again, at once without pacing.
    action.mType = Ondrel::WrapperLib::ControllerActionType::SendCurrentValues;
    mManager.SendAction(action, ParamValue::FromFloat(1.0f));
    ASSERT_EQ(Sent(), before + 1);
    EXPECT_EQ(mRecord->mMessages.back()[8], 64);
    EXPECT_FALSE(mLog.Contains("No action send_current_values"));
}

TEST_F(OutputManager, TheListenedParametersAreEveryParameterActionInAscendingOrder)
{
    // Cutoff appears in both controllers and is listened to once. "d" isn't selected, yet its
    // Resonance counts, since the listeners cover every loaded definition.
    Load(R"(<controller name="c" midiname="Dev">
        <action type="set_value" version="1" param="Drive" itemid="1"/>
        <action type="set_value" version="1" param="Cutoff" itemid="2"/>
      </controller><controller name="d" midiname="D">
        <action type="set_value" version="1" param="Resonance" itemid="1"/>
        <action type="set_value" version="1" param="Cutoff" itemid="2"/>
      </controller>)");
    mManager.RegisterParamListeners();
    EXPECT_EQ(mListened, (std::vector<uint32_t>{12, 13, 40}));
}

TEST_F(OutputManager, ControlActionsFollowTheAssignmentsAndRpnAssignmentsBecomeActions)
{
    // The action is bound to control 74 and names no parameter; which one it shows depends on the
    // CC assignments.
    Load(R"(<controller name="c" midiname="Dev">
        <actions type="set_value" version="1"><control control="74" itemid="4"/></actions>
        <action type="set_value" version="1" param="Cutoff" itemid="1"/>
      </controller>)");
    Ondrel::JuceOndrelLib::MidiConfigManager store;
    store.GetWorkingConfig(false).AddCCAssignment(74, 0, 13, false, false);
    // Control 74 takes over parameter 13 from its assignment, and that parameter is listened to
    // from then on.
    mManager.OnMidiAssignmentChanged(store, 74);
    EXPECT_EQ(mManager.FindController("c").mControlActions.at(74).mParamId, 13);
    EXPECT_EQ(store.GetWorkingConfig(false).FindCC(74, 0)->takeover, 4);
    EXPECT_EQ(mListened, std::vector<uint32_t>{13});
    store.GetWorkingConfig(false).mCCAssignments.clear();
    // With -1 no single control is named, and control 74 is still brought up to date: its
    // assignment is gone, so its parameter returns to -1.
    mManager.OnMidiAssignmentChanged(store, -1);
    EXPECT_EQ(mManager.FindController("c").mControlActions.at(74).mParamId, -1);

    Ondrel::JuceOndrelLib::MidiAssignmentConfig& fallback = store.GetWorkingConfig(true);
    fallback.mName = "c";
    // Three cases: 40 has no action yet, 12 already has a set_value action, and 41 isn't marked to
    // be sent by action.
    fallback.AddRPNAssignment(5, 0, 40, false).sendRpnByAction = true;
    fallback.AddRPNAssignment(6, 0, 12, false).sendRpnByAction = true;
    fallback.AddRPNAssignment(7, 0, 41, false);
    mManager.AddRPNActionsFromMidiConfig(store);
    const auto& actions = mManager.FindController("c").mParamActions;
    ASSERT_EQ(actions.count(40), 1u);
    EXPECT_EQ(actions.at(40).mType, Ondrel::WrapperLib::ControllerActionType::Rpn);
    // The RPN number of the assignment becomes the item id of the new action.
    EXPECT_EQ(actions.at(40).mItemId, 5);
    // The new action reacts to changes from other sources but not to those that came in by CC.
    EXPECT_FALSE(actions.at(40).mTransmitFromCC);
    EXPECT_TRUE(actions.at(40).mTransmitFromOther);
    // An existing action of the parameter stays; an assignment not sent by action adds nothing.
    EXPECT_EQ(actions.at(12).mType, Ondrel::WrapperLib::ControllerActionType::SetValue);
    EXPECT_EQ(actions.count(41), 0u);
}

TEST_F(OutputManager, ConnectedControllersAreListedPerMatchingOutputName)
{
    // "c" needs the exact name and matches "Dev" only. "s" matches every name containing "De", so
    // "Dev" and "Devices" list it twice.
    Load(R"(<controller name="c" midiname="Dev"/><controller name="s" midiname="De" substr="1"/>)");
    std::vector<std::string> names;
    mManager.GetConnectedControllers({"Dev", "Other", "Devices"}, names);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "s", "s"}));
}

TEST_F(OutputManager, ADefinitionErrorLeavesNoDefinitionAndIsPassedOn)
{
    ContentTest::TempFolder folder;
    // The controller has no midiname and so no output name, which the reader treats as an error.
    const std::string path = folder.Write("defs.xml", R"(<rootnode><defaultcontroller name="c"/>)"
                                                      R"(<controller name="c"/></rootnode>)");
    // The error is logged with the file's path and then passed on. The caller is left with an
    // empty set of definitions instead of a partly read one.
    EXPECT_THROW(mManager.LoadMIDIControllersFromFile(path, Params(), ""), Ondrel::CException);
    EXPECT_TRUE(mLog.Contains("Error when parsing xml file: " + path + ": c : You must give at least 1 output name"));
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file : " + path));
    EXPECT_TRUE(mManager.GetDefinitions().mDefinitions.empty());
}

// Controller "c" current with its port open on a recording factory.
void OpenController(OutputMidiManager& manager, const std::shared_ptr<MidiTest::PortRecord>& record)
{
    manager.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
    // A name and one output name are enough for a definition to open its port; no file has to be
    // loaded.
    ControllerDefinition controller;
    controller.mName = "c";
    controller.mOutputNames = {"Dev"};
    std::string input;
    std::string output;
    ASSERT_EQ(manager.SetCurrentController(controller, {"Dev"}, input, output), 1);
}

TEST(OutputManagerRpn, TheMappedFormatSendsTheValueOfTheParametersKnobMapping)
{
    ControllerLogRecorder log;
    Ondrel::WrapperLib::ParameterDescriptor descriptor;
    // A knob position x from 0 to 1 maps to -1 + 2x here, so 0.75 stands for +0.5.
    descriptor.mMapping.SetRange(-1.0f, 1.0f);
    OutputMidiManager manager(Ondrel::JuceOndrelLib::MidiRPN::Format::Mapped, false, false);
    Ondrel::WrapperLib::OutputMidiHooks hooks;
    std::vector<int32_t> asked;
    // The descriptor is captured by reference, so the changes to its mapping between the cases
    // take effect without setting the hook again.
    hooks.mMappedRpnValue = [&](int32_t id, float x) {
        asked.push_back(id);
        return Ondrel::WrapperLib::MappedRpnValue(descriptor, x);
    };
    manager.SetHooks(std::move(hooks));
    auto record = std::make_shared<MidiTest::PortRecord>();
    OpenController(manager, record);
    Ondrel::WrapperLib::ControllerAction rpn;
    rpn.mType = Ondrel::WrapperLib::ControllerActionType::Rpn;
    rpn.mProtocolVersion = 1;
    rpn.mParamId = 12;
    rpn.mItemId = 5;
    struct Case {
        float x;
        bool reversed;
        uint8_t lsb;
        uint8_t msb;
    };
    // +1.0 is 8191, -1.0 is 8192, +0.5 is 4095; a reversed knob turns 1.0 into -1.0.
    const Case cases[] = {{1.0f, false, 0x7F, 0x3F}, {0.0f, false, 0x00, 0x40}, {0.75f, false, 0x7F, 0x1F},
                          {1.0f, true, 0x00, 0x40}};
    for (const Case& c : cases) {
        descriptor.mMapping.SetFlipped(c.reversed);
        // Emptied for each case, so the count below covers this send only.
        record->mMessages.clear();
        manager.SendAction(rpn, ParamValue::FromFloat(c.x));
        ASSERT_EQ(record->mMessages.size(), 1u) << c.x;
        // Four control changes in one message: 0x64 and 0x65 select RPN 5, low half first, then
        // 0x26 and 0x06 carry the low and high halves of the value.
        EXPECT_EQ(record->mMessages[0], (Bytes{0xB0, 0x64, 0x05, 0xB0, 0x65, 0x00, 0xB0, 0x26, c.lsb, 0xB0, 0x06, c.msb}))
            << c.x << (c.reversed ? " reversed" : "");
    }
    // The hook is asked once per case, and with the parameter id 12, not with the RPN number 5.
    EXPECT_EQ(asked, std::vector<int32_t>(std::size(cases), 12));
    // A value outside the mapping's range is refused with a warning.
    descriptor.mMapping.SetFlipped(false);
    descriptor.mMapping.SetRange(2.0f, 5.0f);
    record->mMessages.clear();
    manager.SendAction(rpn, ParamValue::FromFloat(0.5f));
    // Nothing at all goes out, not even the control changes that select the RPN.
    EXPECT_TRUE(record->mMessages.empty());
    EXPECT_TRUE(log.Contains("Converting param to RPN or NRPN failed due to out of mapping range. Value : 0.5"
                             " / Mapping Min : 2 / Mapping Max : 5"));
}

} // namespace

namespace {

// Linux lists each thread of the process under /proc/self/task with its name in "comm". Names are
// limited to 15 characters there, and "OutputMidiMgr" has 13.
bool AThreadIsNamed(const std::string& name)
{
    // If the directory can't be opened, the error code makes the loop empty and the answer false
    // instead of throwing.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        // getline drops the newline that ends "comm". A thread that has exited meanwhile leaves
        // the name empty, which matches nothing.
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name)
            return true;
    }
    return false;
}

// Waits (bounded) until the worker has finished a pass begun after the call.
bool WakeAndWaitForAPass(OutputMidiManager& manager)
{
    // Read before the wake-up: a pass that ends right after it would otherwise be missed, and the
    // loop would wait for one that doesn't come. Every caller queues something first.
    const uint64_t passes = manager.GetWorkerPasses();
    manager.WakeIfPending();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (manager.GetWorkerPasses() == passes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return manager.GetWorkerPasses() != passes;
}

TEST(OutputManagerQueues, TheRingsHold512EntriesAndTheWorkerDrainsThemAfterAWake)
{
    ControllerLogRecorder log;
    {
        // The inner scope ends the manager's life before the check that its worker is gone.
        OutputMidiManager manager;
        // The worker names itself once it runs.
        const auto named = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!AThreadIsNamed("OutputMidiMgr") && std::chrono::steady_clock::now() < named)
            std::this_thread::yield();
        ASSERT_TRUE(AThreadIsNamed("OutputMidiMgr")) << "the worker did not name itself within 30 s";
        // The worker is running but hasn't been woken, so it takes nothing and the ring can fill
        // completely. If it drained on its own, the extra push below could succeed.
        for (size_t i = 0; i < OutputMidiManager::kQueueCapacity; ++i)
            ASSERT_TRUE(manager.AddParameterPacketOnAudioMidiOutputQueue(12, 0.5f));
        EXPECT_FALSE(manager.AddParameterPacketOnAudioMidiOutputQueue(12, 0.5f));
        ASSERT_TRUE(WakeAndWaitForAPass(manager)) << "no pass of the worker over the engine ring within 30 s";
        EXPECT_TRUE(manager.GetEngineOutputQueue().Empty());
        // The refused entry is reported by the worker, not on the audio side.
        EXPECT_TRUE(log.Contains("No more space available in the parameter outputqueue"));
        // The second parameter ring holds as many and is drained the same way.
        for (size_t i = 0; i < OutputMidiManager::kQueueCapacity; ++i)
            ASSERT_TRUE(manager.GetParamOutputQueue().Push({13, 0.25f}));
        EXPECT_FALSE(manager.GetParamOutputQueue().Push({13, 0.25f}));
        ASSERT_TRUE(WakeAndWaitForAPass(manager)) << "no pass of the worker over the parameter ring within 30 s";
        EXPECT_TRUE(manager.GetParamOutputQueue().Empty());
        // Without a port a forwarded note is logged, not sent.
        manager.AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 0, 0);
        ASSERT_TRUE(WakeAndWaitForAPass(manager)) << "no pass of the worker over the forwarded note within 30 s";
        EXPECT_TRUE(log.Contains("Cannot send midi message. Output port seems closed."));
    }
    // Destroying the manager joined its worker. A joined thread can still be listed for a moment while the
    // kernel finishes its exit, so its entry is given a while to go.
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls with a bound, as the entry's disappearance is up to the kernel and not to the join.
    while (AThreadIsNamed("OutputMidiMgr") && std::chrono::steady_clock::now() < gone)
        std::this_thread::yield();
    EXPECT_FALSE(AThreadIsNamed("OutputMidiMgr")) << "the joined worker is still listed after 30 s";
}

// Counts what it sends and every time two threads were inside it at once.
struct SharedUse {
    // Atomic because the worker and the message thread both update them, possibly at the same
    // moment.
    std::atomic<int> sent{0};
    std::atomic<int> overlaps{0};
    std::atomic<bool> inside{false};
};

class CountingPort : public Ondrel::WrapperLib::IMidiOutputPort {
public:
    explicit CountingPort(SharedUse& use) : mUse(use) {}
    // Locking succeeds unconditionally, so the port itself keeps nobody out and any exclusion the
    // test sees comes from the manager.
    bool LockPort() override { return true; }
    bool UnlockPort() override { return true; }
    bool SendDataNow(const juce::MidiMessage&) override { return Use(); }
    bool SendMessage(const juce::MidiBuffer&) override { return Use(); }
    bool SendSoftDisconnect() override { return true; }
    int GetLockState() const override { return 0; }
    bool CanSpeak() const override { return true; }

private:
    bool Use()
    {
        // exchange returns the previous value: true means another thread had entered and not yet
        // left.
        if (mUse.inside.exchange(true))
            ++mUse.overlaps;
        // A little work inside, so that an unguarded second thread would meet this one here.
        std::this_thread::yield();
        mUse.sent.fetch_add(1);
        mUse.inside.store(false);
        return true;
    }
    // The counters outlive the port because the test declares them before the manager that owns
    // it.
    SharedUse& mUse;
};

class CountingPortFactory : public Ondrel::WrapperLib::IMidiOutputPortFactory {
public:
    explicit CountingPortFactory(SharedUse& use) : mUse(use) {}
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPort(int) override
    {
        // Every port opened reports to the same counters.
        return std::make_unique<CountingPort>(mUse);
    }
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
    std::string GetOpenFailureMessage(const std::string&) override { return {}; }

private:
    SharedUse& mUse;
};

// The audio thread queues notes block by block while the message thread sends controller
// messages: the worker and the message thread take turns on the port and nothing is lost.
TEST(OutputManagerQueues, AudioPushesAndMessageSendsShareThePortInTurn)
{
    constexpr int kBlocks = 40;
    constexpr int kNotesPerBlock = 32;
    // 40 * 32 = 1280 notes from the audio side and 400 actions make the 1680 sends expected below.
    constexpr int kActions = 400;
    SharedUse use;
    OutputMidiManager manager;
    manager.SetPortFactory(std::make_unique<CountingPortFactory>(use));
    ControllerDefinition controller;
    controller.mName = "c";
    controller.mOutputNames = {"Dev"};
    std::string input;
    std::string output;
    ASSERT_EQ(manager.SetCurrentController(controller, {"Dev"}, input, output), 1);
    std::thread audio([&manager] {
        // Hang bounds: the worker takes each block as soon as it is woken.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Each block queues its notes and one parameter packet and wakes the worker once, as an
        // audio callback would.
        for (int block = 0; block < kBlocks; ++block) {
            for (int note = 0; note < kNotesPerBlock; ++note)
                manager.AddMidiNoteOnAudioMidiOutputQueue(static_cast<uint8_t>(note), 100, true, 0, 0);
            manager.AddParameterPacketOnAudioMidiOutputQueue(12, 0.5f);
            manager.WakeIfPending();
            // The next block once the worker took this one (the ring never fills).
            while (!manager.GetMidiForwardQueue().Empty() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
    });
    Ondrel::WrapperLib::ControllerAction led;
    led.mType = Ondrel::WrapperLib::ControllerActionType::SetLed;
    led.mProtocolVersion = 1;
    led.mItemId = 2;
    // Runs on the test's own thread while the audio thread is still pushing, so that the two paths
    // compete for the port. The values alternate between on and off.
    for (int i = 0; i < kActions; ++i)
        manager.SendAction(led, ParamValue::FromFloat(i % 2 == 0 ? 1.0f : 0.0f));
    // After the join nothing more is queued, though the worker may still be sending.
    audio.join();
    constexpr int kExpected = kBlocks * kNotesPerBlock + kActions;
    // The last block's parameter packet sends nothing (no mapping): the worker may still hold it
    // queued when the last note went out, so both are waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((use.sent.load() < kExpected || !manager.GetEngineOutputQueue().Empty())
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // A lower count means a lost message; a single overlap means two threads were inside the port
    // together.
    EXPECT_EQ(use.sent.load(), kExpected);
    EXPECT_EQ(use.overlaps.load(), 0);
    EXPECT_TRUE(manager.GetEngineOutputQueue().Empty());
}

TEST(OutputManagerQueues, TheWorkerSurvivesAThrowingPortAndReleasesThePort)
{
    ControllerLogRecorder log;
    auto record = std::make_shared<MidiTest::PortRecord>();
    OutputMidiManager manager;
    OpenController(manager, record);
    record->mThrowOnSend = true;
    // The first note meets the exception and is lost; the second stays in the ring because the
    // pass ends there.
    manager.AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 0, 0);
    manager.AddMidiNoteOnAudioMidiOutputQueue(62, 100, true, 0, 0);
    // A pass ended by an exception still counts as a pass, so this wait returns.
    ASSERT_TRUE(WakeAndWaitForAPass(manager));
    EXPECT_TRUE(log.Contains("the port went away"));
    EXPECT_TRUE(log.Contains("OutputMidiManager::WaitAndSendQueueDataToOutput working quit unexpectedly"));
    EXPECT_TRUE(record->mMessages.empty());
    // The note after the failed one waits for the next wake-up, and still goes out.
    record->mThrowOnSend = false;
    // A note-off with velocity 90 on the second channel, which gives the status byte 0x81.
    manager.AddMidiNoteOnAudioMidiOutputQueue(64, 90, false, 0, 1);
    ASSERT_TRUE(WakeAndWaitForAPass(manager));
    // 62 was left in the ring and goes out first, then 64. Note 60 isn't tried again.
    EXPECT_EQ(record->mMessages, (std::vector<Bytes>{{0x90, 62, 100}, {0x81, 64, 90}}));
    // The failed send gave the port back: the message thread can use it.
    Ondrel::WrapperLib::ControllerAction led;
    led.mType = Ondrel::WrapperLib::ControllerActionType::SetLed;
    led.mProtocolVersion = 1;
    led.mItemId = 2;
    // If the failed send had kept the port, this call could not get it; the third message shows
    // that it did.
    manager.SendAction(led, ParamValue::FromFloat(1.0f));
    EXPECT_EQ(record->mMessages.size(), 3u);
}

} // namespace
