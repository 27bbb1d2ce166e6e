// The button of "confirmationbutton": the press only opens the message
// popup; "Ok" replays press and release (monostable pulse, bistable flip,
// the latest press, MIDI learn), "Cancel" does nothing; the popup found
// after the build, and a popup action that outlives its button.
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ConfirmationButton.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ConfirmationButton;
using Ondrel::JuceOndrelLib::MessagePopup;

using Gestures = std::vector<std::string>;

// Counts the clicks the button's listeners hear.
struct ClickCounter : DUI::ISmartComponentListener {
    ClickCounter() { name = "clicks"; }
    void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { ++count; }
    int count = 0;
};

// A confirmation button "c" on the parameter "Reset" beside the GUI's message popup.
struct Bench {
    explicit Bench(const std::string& attributes)
    {
        bench.mParameters = {FakeParameter{"Reset"}};
        if (!bench.Build(kMessagePopupXml + "<confirmationbutton title='c' x='0' y='200' w='60' h='20' param='Reset' " +
                         attributes + "/>"))
            throw std::runtime_error(bench.Error());
        bench.Calls().takeMidiLearnPress = false;
        bench.Calls().gestures.clear();
        bench.Calls().midiSelections.clear();
        Button().AddListener(&clicks);
    }
    ~Bench()
    {
        if (bench.Shared().mComponents.count("c") != 0)
            Button().RemoveListener(&clicks);
    }
    ConfirmationButton& Button() { return bench.Get<ConfirmationButton>("c"); }
    MessagePopup& Popup() { return bench.Get<MessagePopup>("MessagePopup"); }
    // The real press and release, the pointer over the button.
    void Press(juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        Button().mForcedHover = true;
        Button().mouseDown(MouseAt(Button(), mods));
    }
    void Release() { Button().mouseUp(MouseAt(Button())); }
    // A click on the popup's button i (0 "Ok", 1 "Cancel").
    void Answer(std::size_t i)
    {
        if (bench.Shared().mComponents.count("c") != 0)
            Button().mForcedHover = false; // the popup is in front of the button
        Click(dynamic_cast<Ondrel::JuceOndrelLib::Button&>(*Popup().GetButtons()[i].button));
    }
    Gestures& Written() { return bench.Calls().gestures; }

    ButtonBench bench;
    ClickCounter clicks;
};

TEST(ConfirmationButton, MonostablePressAsksOkPulsesAndCancelDoesNothing)
{
    Bench b("monostable='1' info-text='Reset every setting?'");
    SignalJournal journal;
    journal.Watch<>(b.Button(), "MouseUpVoid");
    journal.Watch<int>(b.Button(), "MouseClick");
    b.Press();
    MessagePopup& popup = b.Popup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Warning") << "type 5";
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Reset every setting?");
    EXPECT_TRUE(popup.GetMessageComponent()->isVisible());
    EXPECT_EQ(popup.GetButtons()[0].button->GetText(), "Ok");
    EXPECT_EQ(popup.GetButtons()[1].button->GetText(), "Cancel");
    EXPECT_TRUE(popup.GetButtons()[1].button->isVisible());
    b.Release();
    EXPECT_TRUE(b.Written().empty()) << "the press and the real release write nothing";
    EXPECT_TRUE(b.bench.Calls().midiSelections.empty()) << "the real press skips the controller";
    EXPECT_FALSE(b.Button().GetToggleState());
    journal.Take();

    b.Answer(1);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(b.Written().empty()) << "Cancel";
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(b.clicks.count, 0);

    b.Press();
    b.Release();
    journal.Take(); // the real release's own mouse-up signals
    b.Answer(0);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(b.Written(), (Gestures{"begin 0", "set 0 1.000000", "end 0", "begin 0", "set 0 0.000000", "end 0"}))
        << "a pulse";
    EXPECT_EQ(journal.Take(), (Gestures{"MouseClick(1)", "MouseUpVoid()", "MouseClick(0)"}));
    EXPECT_EQ(b.clicks.count, 1) << "Ok delivers the click";
    EXPECT_FALSE(b.Button().GetToggleState());
    EXPECT_FALSE(b.Button().HasPendingPress());

    b.Written().clear();
    b.Answer(0);
    EXPECT_TRUE(b.Written().empty()) << "an Ok without a new press replays nothing";
}

TEST(ConfirmationButton, BistableOkFlipsOnceAndTheLatestPressIsReplayed)
{
    Bench b("");
    b.Press();
    b.Release();
    EXPECT_FALSE(b.Button().GetToggleState()) << "the real release changes nothing";
    EXPECT_FALSE(b.Popup().GetMessageComponent()->isVisible()) << "no info-text: no message";
    // Two presses before the answer: the second (a right click, kept by the
    // controller's hook as a pop-up click) is the one replayed.
    b.Press();
    b.Press(juce::ModifierKeys::rightButtonModifier);
    b.Answer(0);
    EXPECT_TRUE(b.Button().GetToggleState());
    EXPECT_EQ(b.Written(), (Gestures{"begin 0", "set 0 1.000000", "end 0"})) << "written once";
    ASSERT_EQ(b.bench.Calls().midiSelections.size(), 1u);
    EXPECT_TRUE(b.bench.Calls().midiSelections[0].second) << "the right click reached the hook";

    b.Written().clear();
    b.Press();
    b.Answer(0);
    EXPECT_FALSE(b.Button().GetToggleState());
    EXPECT_EQ(b.Written(), (Gestures{"begin 0", "set 0 0.000000", "end 0"}));
}

TEST(ConfirmationButton, MidiLearnTakesTheReplayedPressAndTheMouseUpStillRuns)
{
    Bench b("monostable='1'");
    SignalJournal journal;
    journal.Watch<>(b.Button(), "MouseUpVoid");
    b.Press();
    b.bench.Calls().takeMidiLearnPress = true;
    b.Answer(0);
    EXPECT_EQ(b.bench.Calls().midiSelections.size(), 1u);
    EXPECT_TRUE(b.Written().empty());
    EXPECT_FALSE(b.Button().GetToggleState());
    EXPECT_EQ(journal.Take(), (Gestures{"MouseUpVoid()"}));
}

TEST(ConfirmationButton, DisabledButtonOpensNothing)
{
    Bench b("monostable='1'");
    b.Button().setEnabled(false);
    b.Press();
    EXPECT_FALSE(b.Popup().isVisible());
    EXPECT_FALSE(b.Button().HasPendingPress());
}

TEST(ConfirmationButton, NoInitialStatusAndTheRequiredPopup)
{
    struct Case {
        std::string before;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"", "Mandatory component MessagePopup not found."},
             {"<label title='MessagePopup' x='0' y='0' w='10' h='10'/>",
              "Mandatory component MessagePopup has wrong type."}}) {
        ButtonBench bench;
        bench.mParameters = {FakeParameter{"Reset"}};
        EXPECT_FALSE(bench.Build(c.before + "<confirmationbutton title='c' x='0' y='0' w='60' h='20' param='Reset'/>"));
        EXPECT_EQ(bench.Error(), c.error);
    }

    // Button's initial "ToggleStatus" is not emitted for this button.
    Bench b("");
    SignalJournal journal;
    journal.WatchToggleSignals(b.Button());
    b.Button().InitAfterAllGUILoaded(b.bench.Shared());
    EXPECT_TRUE(journal.Take().empty());
}

TEST(ConfirmationButton, AnOkAfterTheButtonIsGoneOnlyClosesThePopup)
{
    Bench b("monostable='1'");
    b.Press();
    b.Button().RemoveListener(&b.clicks);
    // The GUI rebuilt while the popup stays open: the button is deleted first.
    DUI::SmartComponent* parent = b.Button().GetSmartParent();
    ASSERT_NE(parent, nullptr);
    DUI::SmartComponent* button = &b.Button();
    b.bench.Shared().mComponents.erase("c");
    parent->RemoveSmartChild(button);
    b.Answer(0);
    EXPECT_TRUE(b.Written().empty());
    EXPECT_FALSE(b.Popup().isVisible());
}

} // namespace
