/*
 * Drives a CV3Browser directly through its states, slots and hardware events, and checks what
 * comes out in three places: the bytes for the keyboard, the emitted signals and the log. The
 * fixture connects the byte output and the StateChanged signal before a test starts, and tests add
 * further signals when they need them. Bytes pile up in one shared list that is emptied whenever
 * it is read, so the expected messages are those since the previous reading. The preset identity
 * lives in the manager, and the browser turns it into a global colour.
 */
#include "SysexTestSupport.h"

#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/HardwareEvent.h"

#include <deque>
#include <stdexcept>

using Ondrel::WrapperLib::CV3Browser;

namespace {

namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Bytes = std::vector<uint8_t>;

// The order of the members matters: mSent is declared before the browser whose callback writes to
// it, so it is built earlier and destroyed later.
class CV3BrowserTest : public SysexFixture {
protected:
    CV3BrowserTest()
    {
        mBrowser.SetLoaded();
        mRecorder.Listen(mBrowser, "B", "StateChanged", UI::e_void_int);
        mBrowser.ConnectOutgoingBytes([this](const Bytes& bytes) { mSent.push_back(bytes); });
    }
    // A second part of 0 stands for a preset with a single part; the other values stay the same in
    // both cases.
    void TwoParts(bool two)
    {
        Ondrel::PresetDataId id;
        id.mode = 1;
        id.instrumentId = 60;
        id.instrumentPart1 = 3;
        id.instrumentPart2 = two ? 4 : 0;
        mManager.SetPresetIdentity(id);
    }
    // The slot is reached through a signal connection, so the argument in parentheses is parsed
    // from the text. A failed ASSERT here leaves only this helper, not the calling test.
    void Call(const std::string& slot)
    {
        SignalSource source;
        ASSERT_TRUE(source.ConnectTo(mBrowser, slot)) << slot;
        source.Go();
    }
    // Swapping leaves mSent empty, so a second call with nothing sent in between returns an empty
    // list.
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        sent.swap(mSent);
        return sent;
    }
    static Bytes Colour(uint32_t argb) { return Ondrel::WrapperLib::CV3Format::GlobalColorMsg(argb); }

    std::vector<Bytes> mSent;

    CV3Browser mBrowser{"B", mManager};
    SignalRecorder mRecorder;
};

TEST_F(CV3BrowserTest, HistoryForBack)
{
    // The browser already is in state 0. Setting it again is logged, but it emits no signal and
    // adds nothing to the history.
    mBrowser.SetState(0, false);
    EXPECT_TRUE(mLog.Contains("Set state 0"));
    EXPECT_TRUE(mRecorder.mEvents.empty());
    EXPECT_TRUE(mBrowser.GetStateHistory().empty());

    // The history holds the states that were left, oldest first, without the current one: 0 to 4
    // stores 0, then 4 to 5 stores 4.
    mBrowser.SetState(4, false);
    mBrowser.SetState(5, false);
    EXPECT_EQ(mBrowser.GetStateHistory(), (std::deque<int64_t>{0, 4}));
    // Going back takes the newest entry and does not store the state being left, so two steps lead
    // from 5 through 4 to 0 and use up the history. StateChanged is emitted for these steps too.
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 4);
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 0);
    EXPECT_TRUE(mBrowser.GetStateHistory().empty());
    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"B StateChanged 4", "B StateChanged 5", "B StateChanged 4",
                                                           "B StateChanged 0"}));
    // Back at home releases the keyboard.
    EXPECT_TRUE(mBrowser.UndoState());
    EXPECT_TRUE(mLog.Contains("active=0"));
}

TEST_F(CV3BrowserTest, BackWithoutHistoryAndUnknownStates)
{
    mBrowser.SetState(3, false);
    // Returning to 0 clears the history. Otherwise it would hold 0, 3, 0 after the next change
    // instead of a single 0.
    mBrowser.SetState(0, false);
    mBrowser.SetState(2, false);
    EXPECT_EQ(mBrowser.GetStateHistory(), std::deque<int64_t>{0});
    mBrowser.UndoState();
    // The first step back leads from 2 to 0. This second one finds no history and leaves the state
    // at 0.
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 0);
    mBrowser.SetState(6, false);
    EXPECT_TRUE(mLog.Contains("[CV3Browser] Trying to set a state that does not exists. 6"));
    EXPECT_EQ(mBrowser.GetState(), 0);
}

TEST_F(CV3BrowserTest, GlobalColours)
{
    mBrowser.UpdatePresetIdentity();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Colour(CV3Browser::kWhite)});
    // The last colour is remembered, so an unchanged identity sends no second message.
    mBrowser.UpdatePresetIdentity();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(mLog.Contains("Set global color: FFFFFF"));

    TwoParts(true);
    mBrowser.UpdatePresetIdentity();
    mBrowser.SetState(CV3Browser::kKeyboardSettings, false);
    Call("SetKeyboardSettingsSlot(1)");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Colour(CV3Browser::kOrange), Colour(CV3Browser::kGreen)}));

    TwoParts(false);
    // Two slot changes give one blue message, because a colour goes out only when it differs from
    // the last one.
    Call("SetKeyboardSettingsSlot(1)");
    Call("SetKeyboardSettingsSlot(0)");
    EXPECT_EQ(Sent(), std::vector<Bytes>{Colour(CV3Browser::kBlue)});
}

TEST_F(CV3BrowserTest, SoftConnectClearsTheButtonsAndRemovingPart2TakesTheEncoder)
{
    Ondrel::WrapperLib::HardwareEvent connect = Ondrel::WrapperLib::HardwareEvent::SoftConnect();
    EXPECT_TRUE(mBrowser.DispatchHardwareEvent(connect));
    // Button ids on the wire start at 1, so the eight buttons are 1 to 8, with a state of 0 for
    // off.
    std::vector<Bytes> expected;
    for (uint8_t id = 1; id <= 8; ++id)
        expected.push_back({id, 0, 0, 0});
    EXPECT_EQ(Sent(), expected);

    Ondrel::WrapperLib::HardwareEvent turn = Ondrel::WrapperLib::HardwareEvent::Turn(1, 0.0f);
    Ondrel::WrapperLib::HardwareEvent press = Ondrel::WrapperLib::HardwareEvent::Click(true);
    Ondrel::WrapperLib::HardwareEvent release = Ondrel::WrapperLib::HardwareEvent::Click(false);
    // The same turn is declined in the ordinary state and taken once part 2 is being removed. The
    // press is taken as well, but the action waits for the release.
    EXPECT_FALSE(mBrowser.DispatchHardwareEvent(turn));
    mBrowser.GoToRemovingPart2();
    EXPECT_TRUE(mBrowser.DispatchHardwareEvent(turn));
    EXPECT_TRUE(mBrowser.DispatchHardwareEvent(press));
    // The release removes part 2 through the preset browser controller, which this
    // manager without plug-in controller does not have: the state stays.
    EXPECT_THROW(mBrowser.DispatchHardwareEvent(release), std::runtime_error);
    EXPECT_EQ(mBrowser.GetState(), CV3Browser::kRemovingPart2);
}

TEST_F(CV3BrowserTest, SlotAndCategoryErrors)
{
    TwoParts(true);
    mRecorder.Listen(mBrowser, "B", "ControlledSlotChanged", UI::e_void_int);
    mRecorder.Listen(mBrowser, "B", "ControlledSlotColorChanged", UI::e_void_string);
    // Slot 3 is logged as an error, yet both signals still go out, the number first and then the
    // colour as hexadecimal text without a prefix.
    mBrowser.OnControlledSlotChanged(3);
    EXPECT_TRUE(mLog.Contains("[CV3Browser] Slot does not exist 3"));
    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"B ControlledSlotChanged 3", "B ControlledSlotColorChanged ff2aff86"}));
    Call("SetCurrentFilterCategory(6)");
    EXPECT_TRUE(mLog.Contains("[CV3Browser] Trying to set a filter category that does not exists. 6"));
    Call("SetCurrentFilterCategory(3)");
    EXPECT_EQ(mBrowser.GetFilterCategory(), 3u);
}

TEST_F(CV3BrowserTest, MessagesLeaveThroughTheBrowser)
{
    auto child = std::make_unique<Ondrel::WrapperLib::SysexComponent>("C");
    // The reference is taken before the move, since the browser owns the child afterwards.
    Ondrel::WrapperLib::SysexComponent& added = *child;
    mBrowser.AddChild(std::move(child));
    std::vector<uint8_t> message{12, 0};
    added.SendSysex(message);
    EXPECT_EQ(Sent(), std::vector<Bytes>{message});
}

} // namespace
