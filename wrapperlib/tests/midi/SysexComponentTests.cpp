/*
 * Drives a small component tree by hand and checks how it draws, hides, passes on events and keeps
 * its colour. The probe class turns protected state and virtual calls into counters and a list of
 * names, which the tests read back. Add builds a probe, hands it to its parent and returns a
 * reference, so the tree under mRoot owns the objects under test. Draw counts are read right after
 * the calls except in the first test, which runs the JUCE message loop to let timers fire.
 */
#include "SysexTestSupport.h"

#include "log/CException.h"
#include "Midi/Controllers/HardwareEvent.h"

#include <gmock/gmock.h>

#include <memory>

using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::SysexComponent;

namespace {

// Counts its drawings and consumes events when told to.
class ProbeComponent : public SysexComponent {
public:
    // Keeps a reference to the list, so the vector must outlive the probe.
    ProbeComponent(std::string_view name, std::vector<std::string>& handled, bool consumes = false)
        : SysexComponent(name), mHandled(handled), mConsumes(consumes)
    {
    }
    void DisplayImpl() override { ++draws; }
    bool HandleHardwareEvent(HardwareEvent& /*event*/) override
    {
        // Recorded before answering, so the list names the components that were asked, including
        // those that declined the event.
        mHandled.push_back(mName);
        return mConsumes;
    }
    void SetDisplayOnRequest(bool onRequest) { mDisplayOnRequest = onRequest; }
    void RequestDisplay() { mDisplayRequested = true; }
    bool IsRefreshing() const { return isTimerRunning(kRefreshTimer); }
    int draws = 0;

private:
    std::vector<std::string>& mHandled;
    bool mConsumes;
};

class SysexComponentTest : public testing::Test {
protected:
    // The reference is taken before the pointer is moved away and stays good as long as the parent
    // keeps the child.
    ProbeComponent& Add(SysexComponent& parent, const std::string& name, bool consumes = false, bool loaded = true)
    {
        auto child = std::make_unique<ProbeComponent>(name, mHandled, consumes);
        ProbeComponent& added = *child;
        parent.AddChild(std::move(child));
        // Passing false leaves the component in its state before loading, which the visibility
        // test uses to show that such a component sends no signals.
        if (loaded)
            added.SetLoaded();
        return added;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    ControllerLogRecorder mLog;
    std::vector<std::string> mHandled;
    // Declared last, so the tree goes first: its components still find mHandled and a running JUCE
    // when they are destroyed.
    SysexComponent mRoot{"root"};
};

TEST_F(SysexComponentTest, DisplaysAreMergedOverTheRefreshPeriod)
{
    ProbeComponent& screen = Add(mRoot, "S");
    // The first request draws inside the call and starts the refresh timer, which opens the
    // period.
    screen.Display(true);
    EXPECT_EQ(screen.draws, 1);
    EXPECT_TRUE(screen.IsRefreshing());
    struct Later : juce::Timer {
        ProbeComponent* target = nullptr;
        bool inPeriod = false;
        int drawsRightAfter = -1;
        void timerCallback() override
        {
            // Makes the timer fire once; without it further requests would upset the draw count.
            stopTimer();
            // Read before Display, because that call can itself start the timer and would blur
            // whether the request fell inside the period.
            inPeriod = target->IsRefreshing();
            target->Display(true);
            drawsRightAfter = target->draws;
        }
    } later;
    later.target = &screen;
    later.startTimer(10);
    // A request in the period draws when the period's timer ends, not at once. (JUCE's timer thread
    // may fire a timer early by as long as it ran late before the timer was added: no delay is measured.)
    ASSERT_TRUE(PumpUntil([&] { return screen.draws == 2; }));
    // If this timer came late, the period was already over and drawing at once is right, so the
    // check applies just to a request made in time.
    if (later.inPeriod) {
        EXPECT_EQ(later.drawsRightAfter, 1) << "drawn at once inside the period";
    }
    // The postponed draw at the end of the period does not open a new one.
    EXPECT_FALSE(screen.IsRefreshing());
    // The period is over: the next request draws at once.
    screen.Display(false);
    EXPECT_EQ(screen.draws, 3);
}

TEST_F(SysexComponentTest, HiddenParentDrawsNothingButPassesTheCallOn)
{
    ProbeComponent& parent = Add(mRoot, "P");
    ProbeComponent& child = Add(parent, "C");
    // Hiding is done on the parent alone, so the child's missing draw and idle timer show that the
    // state reaches down the tree.
    parent.SetShown(false);
    parent.Display(true);
    EXPECT_EQ(parent.draws + child.draws, 0);
    EXPECT_FALSE(parent.IsRefreshing());
    EXPECT_FALSE(child.IsRefreshing());
}

TEST_F(SysexComponentTest, DisplayOnRequestDrawsOnceAndStartsNoTimer)
{
    ProbeComponent& popup = Add(mRoot, "P");
    ProbeComponent& child = Add(popup, "C");
    popup.SetDisplayOnRequest(true);
    popup.Display(true);
    // Until a request is made, Display is held back for the popup and for the child below it.
    EXPECT_EQ(popup.draws, 0);
    EXPECT_EQ(child.draws, 0);
    popup.RequestDisplay();
    popup.Display(true);
    // The first call used up the request, so this one draws nothing: two calls, one draw.
    popup.Display(true);
    EXPECT_EQ(popup.draws, 1);
    EXPECT_FALSE(popup.IsRefreshing());
    EXPECT_EQ(child.draws, 1);
}

TEST_F(SysexComponentTest, VisibilitySlotsAndSignals)
{
    ProbeComponent& parent = Add(mRoot, "P");
    ProbeComponent& first = Add(parent, "C1");
    ProbeComponent& grandChild = Add(first, "G");
    ProbeComponent& notLoaded = Add(parent, "N", false, false);
    SignalRecorder recorder;
    for (SysexComponent* component : std::initializer_list<SysexComponent*>{&parent, &first, &grandChild, &notLoaded})
        recorder.ListenVisibility(*component);
    // Starts the refresh timer, so that the hiding further down has something to stop.
    first.Display(true);
    ASSERT_TRUE(first.IsRefreshing());

    SignalSource source;
    // Any non-zero argument means show, and the parent is shown already, so nothing changes and no
    // signal is sent.
    ASSERT_TRUE(source.ConnectTo(parent, "ShowComponent(5)"));
    source.Go();
    SignalSource hideNone;
    // The argument is inverted here: 0 asks for not hiding, which again changes nothing.
    ASSERT_TRUE(hideNone.ConnectTo(parent, "HideComponent(0)"));
    hideNone.Go();
    EXPECT_TRUE(recorder.mEvents.empty());

    SignalSource hide;
    ASSERT_TRUE(hide.ConnectTo(parent, "HideComponent(1)"));
    hide.Go();
    // A parent reports before its children, and VisibilityChanged comes before Hidden. The
    // component that was not loaded is absent from the list.
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"P VisibilityChanged 0", "P Hidden", "C1 VisibilityChanged 0",
                                                          "C1 Hidden", "G VisibilityChanged 0", "G Hidden"}));
    EXPECT_FALSE(first.IsRefreshing());
}

TEST_F(SysexComponentTest, EventsGoToTheFirstConsumer)
{
    ProbeComponent& parent = Add(mRoot, "P");
    Add(parent, "C1", true);
    Add(parent, "C2", true);
    HardwareEvent event = HardwareEvent::Button(3, true);
    EXPECT_TRUE(mRoot.DispatchHardwareEvent(event));
    // P is asked first and declines, C1 consumes, so C2 is not asked although it would consume
    // too.
    EXPECT_EQ(mHandled, (std::vector<std::string>{"P", "C1"}));
    mHandled.clear();
    // Hiding P cuts off its whole branch: neither P nor its children are asked.
    parent.SetShown(false);
    EXPECT_FALSE(mRoot.DispatchHardwareEvent(event));
    EXPECT_TRUE(mHandled.empty());

    // Without a parent a message goes nowhere (and nothing breaks).
    std::vector<uint8_t> message{1, 2, 3};
    mRoot.SendSysex(message);
}

TEST_F(SysexComponentTest, ColourSlots)
{
    ProbeComponent& component = Add(mRoot, "C");
    component.SetColour("ff102030");
    // The text is read as hexadecimal with alpha first: ff, then 10, 20, 30.
    ASSERT_EQ(component.GetColour(), std::optional<uint32_t>(0xff102030u));
    EXPECT_EQ(component.draws, 1);
    EXPECT_THAT([&] { component.SetColour("nocolour"); },
                testing::ThrowsMessage<Ondrel::CException>(testing::HasSubstr("Attribute color malformed nocolour")));
    // The failed parse threw before touching the stored colour.
    EXPECT_EQ(component.GetColour(), std::optional<uint32_t>(0xff102030u));
    component.SetColour("");
    EXPECT_FALSE(component.GetColour().has_value());
    component.SetColourValue(0xff000000u);
    SignalSource reset;
    ASSERT_TRUE(reset.ConnectTo(component, "ResetColor"));
    reset.Go();
    EXPECT_FALSE(component.GetColour().has_value());
    // No message loop runs in this test, so a draw put off by the refresh period cannot show up in
    // this count.
    EXPECT_EQ(component.draws, 1);
}

} // namespace
