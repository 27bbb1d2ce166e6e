#include "SysexTestSupport.h"

#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexButton.h"
#include "xml/XmlDocument.h"

#include <gmock/gmock.h>
#include <rapidxml/rapidxml.hpp>

using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::SysexButton;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

class ProbeButton : public SysexButton {
public:
    using SysexButton::SysexButton;
    bool IsLongPressRunning() const { return isTimerRunning(kLongPressTimer); }
    void DisplayImpl() override { ++draws; }
    int draws = 0;
};

class SysexButtonTest : public SysexFixture {
protected:
    SysexButtonTest()
    {
        mShared = std::make_unique<Ondrel::WrapperLib::SysexShared>(mManager, nullptr, mRoot);
    }
    // A loaded button under the root, read from the attributes, with its signals recorded.
    ProbeButton& Make(const std::string& attributes)
    {
        auto button = std::make_unique<ProbeButton>("B", std::nullopt);
        ProbeButton& made = *button;
        mRoot.AddChild(std::move(button));
        xml_tools::XmlDocument document("<cv3_button " + attributes + "/>", false, "<string>");
        made.SetAttributes(*document.Root(), *mShared);
        made.SetLoaded();
        for (const char* name : {"ToggleOn", "ToggleOff", "ButtonLongPressed"})
            mRecorder.Listen(made, "B", name, UI::e_void_void);
        for (const char* name : {"ToggleStatus", "ButtonPressed"})
            mRecorder.Listen(made, "B", name, UI::e_void_int);
        return made;
    }
    bool Send(uint32_t number, bool pressed)
    {
        HardwareEvent event = HardwareEvent::Button(number, pressed);
        return mRoot.DispatchHardwareEvent(event);
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        events.swap(mRecorder.mEvents);
        return events;
    }

    Ondrel::WrapperLib::SysexComponent mRoot{"root"};
    std::unique_ptr<Ondrel::WrapperLib::SysexShared> mShared;
    SignalRecorder mRecorder;
};

TEST_F(SysexButtonTest, ToggleAndPulse)
{
    Make("index=\"2\"");
    EXPECT_FALSE(Send(1, true));
    EXPECT_TRUE(Send(2, true));
    EXPECT_TRUE(Send(2, false));
    EXPECT_TRUE(Send(2, true));
    EXPECT_TRUE(Send(2, false));
    EXPECT_EQ(Events(), (std::vector<std::string>{"B ButtonPressed 1", "B ToggleStatus 1", "B ToggleOn",
                                                  "B ButtonPressed 0", "B ButtonPressed 1", "B ToggleStatus 0",
                                                  "B ToggleOff", "B ButtonPressed 0"}));
    EXPECT_TRUE(mLog.Contains("SysexButton B on"));
    EXPECT_TRUE(mLog.Contains("SysexButton B off"));
}

TEST_F(SysexButtonTest, MonostableReleasePulses)
{
    ProbeButton& button = Make("index=\"0\" monostable=\"true\"");
    Send(0, true);
    Events();
    Send(0, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"B ToggleStatus 1", "B ToggleOn", "B ToggleStatus 0", "B ToggleOff",
                                                  "B ButtonPressed 0"}));
    EXPECT_FALSE(button.GetToggleState());
}

TEST_F(SysexButtonTest, LongPress)
{
    ProbeButton& button = Make("index=\"1\" action-on-long-press=\"1\"");
    Send(1, true);
    ASSERT_TRUE(PumpUntil([&] { return !button.IsLongPressRunning(); }));
    Send(1, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"B ButtonPressed 1", "B ButtonLongPressed", "B ButtonPressed 0"}));
    EXPECT_FALSE(button.GetToggleState());
    // A short press reports no long press and toggles.
    Send(1, true);
    Send(1, false);
    EXPECT_FALSE(button.IsLongPressRunning());
    EXPECT_TRUE(button.GetToggleState());
}

TEST_F(SysexButtonTest, PressSlotIndexAndAttributes)
{
    ProbeButton& button = Make("");
    EXPECT_FALSE(Send(0, true));
    SignalSource source;
    ASSERT_TRUE(source.ConnectTo(button, "Press(1, 0)"));
    source.Go();
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(mLog.Contains("SysexButton B on"));
    EXPECT_EQ(button.draws, 1);
    // The state it already has: nothing at all, not even a drawing.
    button.SetToggleState(true, true);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(button.draws, 1);

    ProbeButton& wide = Make("index=\"4294967296 + 5\"");
    EXPECT_EQ(wide.GetIndex(), std::optional<std::size_t>(4294967301u));
    EXPECT_TRUE(Send(5, true));

    EXPECT_THAT([&] { Make("monostable=\"yes\""); },
                testing::Throws<std::exception>(testing::Property(&std::exception::what,
                                                                  testing::HasSubstr("monostable"))));
}

} // namespace
