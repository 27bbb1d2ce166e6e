#include "SysexTestSupport.h"

#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/HardwareEvent.h"

using Ondrel::WrapperLib::CV3Browser;

namespace {

class CV3BrowserTest : public SysexFixture {
protected:
    CV3BrowserTest()
    {
        mBrowser.SetLoaded();
        mRecorder.Listen(mBrowser, "B", "StateChanged", Ondrel::JuceOndrelLib::DeclarativeUI::e_void_int);
    }

    CV3Browser mBrowser{"B", mManager};
    SignalRecorder mRecorder;
};

TEST_F(CV3BrowserTest, HistoryForBack)
{
    mBrowser.ChangeState(0, false);
    EXPECT_TRUE(mLog.Contains("Set state 0"));
    EXPECT_TRUE(mRecorder.mEvents.empty());
    EXPECT_TRUE(mBrowser.GetStateHistory().empty());

    mBrowser.ChangeState(4, false);
    mBrowser.ChangeState(5, false);
    EXPECT_EQ(mBrowser.GetStateHistory(), (std::vector<uint32_t>{0, 4}));
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 4u);
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 0u);
    EXPECT_TRUE(mBrowser.GetStateHistory().empty());
    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"B StateChanged 4", "B StateChanged 5", "B StateChanged 4",
                                                           "B StateChanged 0"}));
    // Back at home releases the keyboard.
    mBrowser.UndoState();
    EXPECT_EQ(mManager.GetSoftConnectsSent(), std::vector<int>{0});
}

TEST_F(CV3BrowserTest, BackWithoutHistoryAndUnknownStates)
{
    mBrowser.ChangeState(3, false);
    mBrowser.ChangeState(0, false);
    mBrowser.ChangeState(2, false);
    EXPECT_EQ(mBrowser.GetStateHistory(), std::vector<uint32_t>{0});
    mBrowser.UndoState();
    mBrowser.UndoState();
    EXPECT_EQ(mBrowser.GetState(), 0u);
    mBrowser.ChangeState(6, false);
    EXPECT_TRUE(mLog.Contains("[CV3Browser] Trying to set a state that does not exists. 6"));
    EXPECT_EQ(mBrowser.GetState(), 0u);
}

TEST_F(CV3BrowserTest, SoftConnectIsConsumedAndMessagesLeaveThroughTheBrowser)
{
    std::vector<std::vector<uint8_t>> sent;
    mBrowser.ConnectOutgoingBytes([&sent](const std::vector<uint8_t>& bytes) { sent.push_back(bytes); });
    auto child = std::make_unique<Ondrel::WrapperLib::SysexComponent>("C");
    Ondrel::WrapperLib::SysexComponent& added = *child;
    mBrowser.AddChild(std::move(child));
    std::vector<uint8_t> message{12, 0};
    added.SendSysex(message);
    EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{message});
    Ondrel::WrapperLib::HardwareEvent event = Ondrel::WrapperLib::HardwareEvent::SoftConnect();
    EXPECT_TRUE(mBrowser.DispatchHardwareEvent(event));
    Ondrel::WrapperLib::HardwareEvent turn = Ondrel::WrapperLib::HardwareEvent::Turn(1, 0.0f);
    EXPECT_FALSE(mBrowser.DispatchHardwareEvent(turn));
}

} // namespace
