// The form dialogs in their own desktop windows: a modal run ends through
// Return, Escape or the title-bar button and hands its result over once the
// window is gone; a non-modal one stores its values when hidden and loses its
// window on the next turn of the message loop.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/KeysSeen.h"
#include "window/XKeyboard.h"

#include "colours/AColour.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/OndrelDialog.h"
#include "dialogs/TempDialog.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::OkCancelDialog;
using Ondrel::JuceOndrelLib::OndrelDialog;

// Journals a dialog's "ButtonClosePressed", "IsVisible" and "SwitchToNotVisible",
// each marked with whether the dialog still had its window then. Being a smart
// component, the dialog also raises the two visibility signals when its window
// shows or hides it; the dialog's own ones come once the window exists or is gone.
class DialogSignals {
public:
    // Each slot looks the window up when the signal fires, so the suffix records the state at that
    // moment, not at connection. Only signals raised after construction are journaled, so build
    // this before the dialog opens. The slots hold this object's address: it must stay where it
    // was built, and the dialog must outlive it.
    explicit DialogSignals(OndrelDialog& dialog) : mDialog(dialog)
    {
        for (const char* name : {"ButtonClosePressed", "IsVisible", "SwitchToNotVisible"}) {
            DUI::SignalInfo info;
            EXPECT_TRUE(dialog.GetSignal(name, info)) << name;
            auto* signal = DUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
            // The init-capture makes a string of its own for each slot, as the slot outlives the
            // loop variable.
            mConnections.push_back(signal->connect([this, name = std::string(name)] {
                mCalls.push_back(name + (mDialog.GetWindow() != nullptr ? "" : " (no window)"));
            }));
        }
    }
    // Matches by prefix, so calls with and without a window count together: "IsVisible" and
    // "IsVisible (no window)" give 2. None of the three names begins with another, so their counts
    // stay apart.
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(), [&name](const std::string& call) {
            return call.rfind(name, 0) == 0;
        }));
    }
    // The last call of that signal, "" when none.
    std::string Last(const std::string& name) const
    {
        // Walks back from the newest call and returns it with its suffix, so a caller comparing
        // the whole string checks both the signal and whether the window existed.
        for (auto call = mCalls.rbegin(); call != mCalls.rend(); ++call)
            if (call->rfind(name, 0) == 0)
                return *call;
        return {};
    }

private:
    OndrelDialog& mDialog;
    std::vector<std::string> mCalls;
    // Declared last and so destroyed first: the slots are disconnected before the journal they
    // write to goes away.
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// A real click on the button.
bool Click(juce::Component& button)
{
    XPointer pointer;
    return pointer.IsOpen() && pointer.Click(button);
}

// An OkCancelDialog with one field, run modally; Result() waits for the answer.
class ModalRun {
public:
    // The order matters: the field must exist before the run shows the dialog, and the journal
    // must be connected before RunModal for the signals of the showing to be caught.
    explicit ModalRun(const std::string& text)
    {
        mDialog.AddField("tuto_id", "Id", text);
        mSignals = std::make_unique<DialogSignals>(mDialog);
        mDialog.RunModal([this](int result) {
            mWindowGoneAtResult = mDialog.GetWindow() == nullptr;
            mResult = result;
        });
    }
    // Returns an empty optional when the time runs out, which lets a test assert that nothing
    // ended the run.
    std::optional<int> Result(int timeoutMs = 5000)
    {
        PumpMessagesUntil([this] { return mResult.has_value(); }, timeoutMs);
        return mResult;
    }
    juce::TextEditor& Field() { return *mDialog.GetTextField(0); }
    bool FieldFocused()
    {
        return PumpMessagesUntil([this] { return Field().hasKeyboardFocus(true); }, 5000);
    }

    // The callback accepts every Ok, so a refusal seen in a test comes from the dialog's own
    // check. Declared before mSignals, the dialog is destroyed after the journal that refers to
    // it.
    OkCancelDialog mDialog{"Curve name", "Name the curve", [](OndrelDialog*) { return true; }};
    std::unique_ptr<DialogSignals> mSignals;
    // Optional because -1 is a genuine result and could not also stand for "no answer yet".
    std::optional<int> mResult;
    bool mWindowGoneAtResult = false;
};

TEST(DialogWindow, ModalRunEndsWithTheButtonThatClosedIt)
{
    struct Case {
        const char* how;
        std::string text;
        int expected;
    };
    // Three ways out, three results: Return gives kOk, Escape gives kCancel, and the title-bar
    // button gives -1, the same as a caller's Close.
    for (const Case& c : std::vector<Case>{
             {"Return", "lesson 2", OkCancelDialog::kOk},
             {"Escape", "lesson 2", OkCancelDialog::kCancel},
             {"title-bar close", "lesson 2", -1},
         }) {
        // A fresh dialog for each way of closing, so journal and result start empty.
        ModalRun run(c.text);
        OndrelDialog::TempDialog* window = run.mDialog.GetWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isCurrentlyModal());
        EXPECT_TRUE(window->isOnDesktop());
        EXPECT_EQ(window->getName(), "Curve name");
        EXPECT_EQ(window->getBackgroundColour(), juce::Colour(0xFF27272Du));
        EXPECT_EQ(window->getContentComponent(), &run.mDialog);
        EXPECT_TRUE(run.FieldFocused()) << "the first field takes the keyboard focus";
        EXPECT_EQ(run.mSignals->Last("IsVisible"), "IsVisible") << "raised with the window open";
        const std::string how = c.how;
        XKeyboard keys;
        ASSERT_TRUE(keys.IsOpen()) << "no X display";
        if (how == "title-bar close") {
            ASSERT_NE(window->getCloseButton(), nullptr);
            EXPECT_TRUE(Click(*window->getCloseButton())) << "the click on the close button was not seen";
        } else
            EXPECT_TRUE(keys.Press(how, [&run] { return run.mResult.has_value(); })) << how << " ended no run";
        // An empty optional equals no int, so a run that never ended fails here too.
        ASSERT_EQ(run.Result(), c.expected) << how;
        EXPECT_TRUE(run.mWindowGoneAtResult) << "the window is gone before the result arrives";
        // The typed text is expected after Escape and the title-bar button as well: cancelling
        // changes the result, not the storing of the values.
        EXPECT_EQ(run.mDialog.GetAttributeValue("tuto_id"), c.text) << how;
        EXPECT_FALSE(run.mDialog.isVisible());
        // Hiding may raise this signal earlier, while the window still exists; the suffix on the
        // last call shows that the dialog's own one followed once the window was gone.
        EXPECT_EQ(run.mSignals->Last("SwitchToNotVisible"), "SwitchToNotVisible (no window)") << how;
        EXPECT_EQ(run.mSignals->Count("ButtonClosePressed"), how == "title-bar close" ? 1 : 0) << how;
    }
}

TEST(DialogWindow, ReturnInAnEmptyFieldAndAnInvalidOkKeepTheDialogOpen)
{
    ModalRun run("");
    ASSERT_TRUE(run.FieldFocused());
    XKeyboard keys;
    ASSERT_TRUE(keys.IsOpen()) << "no X display";
    // Return in an empty field has no visible effect to wait for, so the condition is simply true.
    ASSERT_TRUE(PressOnFocused(keys, "Return", [] { return true; })) << "Return never reached the field";
    ASSERT_TRUE(Click(run.mDialog.OkButton())) << "the click on Ok was not seen";
    // Nothing is expected to arrive, so this wait runs its full length; hence 300 ms in place of
    // the default 5000.
    EXPECT_FALSE(run.Result(300).has_value()) << "nothing closes it";
    EXPECT_EQ(run.mDialog.GetDescription().getText(), "Please enter a name for this config");
    EXPECT_FALSE(run.mDialog.OkButton().isEnabled());
    EXPECT_TRUE(run.FieldFocused()) << "the refused Ok left the keys nowhere: typing goes nowhere";
    // Typing enables "Ok" again (the editor tells its listeners asynchronously).
    ASSERT_TRUE(keys.Type("x", [&run] { return run.mDialog.OkButton().isEnabled(); })) << "typing enabled no Ok";
    run.mDialog.Close();
    EXPECT_EQ(run.Result(), -1) << "a caller's Close ends the run with -1";
    EXPECT_EQ(run.mDialog.GetAttributeValue("tuto_id"), "x");
}

TEST(DialogWindow, ModalXmlDialogCoversItsParentAndARerunBuildsANewWindow)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>"
                            "<dialog title='d' x='0' y='0' w='300' h='120' window-title='Ask' "
                            "darkening-parent='true'/></smartcomponent>"))
        << bench.Error();
    auto& dialog = bench.Get<OndrelDialog>("d");
    dialog.AddButton("Go", [](OndrelDialog*) { return true; });
    dialog.Open();
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_TRUE(dialog.GetWindow()->isCurrentlyModal()) << "Open of a modal dialog runs it";
    DUI::SmartComponent& panel = dialog.GetTransparentPanel();
    EXPECT_TRUE(panel.isVisible());
    // The panel takes the size of the 400 by 300 holder, not that of the 300 by 120 dialog.
    EXPECT_EQ(panel.getLocalBounds(), bench.Get<DUI::SmartComponent>("holder").getLocalBounds());
    ASSERT_TRUE(Click(*dialog.GetButton(0))) << "the click on Go was not seen";
    ASSERT_TRUE(PumpMessagesUntil([&dialog] { return dialog.GetWindow() == nullptr; }, 5000));
    EXPECT_FALSE(panel.isVisible());

    dialog.Open();
    // The first window was seen to be gone above, so a non-null pointer here must be a new one.
    // Comparing addresses would prove nothing, as a freed one can be reused.
    EXPECT_NE(dialog.GetWindow(), nullptr) << "every showing builds a new window";
    dialog.Close();
    EXPECT_TRUE(PumpMessagesUntil([&dialog] { return dialog.GetWindow() == nullptr; }, 5000));
}

TEST(DialogWindow, NonModalDialogStoresWhenHiddenAndLosesItsWindowOnTheNextTurn)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>"
                            "<dialog title='d' x='0' y='0' w='300' h='120' window-title='Tutorial' modal='false'/>"
                            "</smartcomponent>"))
        << bench.Error();
    auto& dialog = bench.Get<OndrelDialog>("d");
    dialog.AddTextField("tuto_id", "Id", "", 25, 64, [](OndrelDialog*) { return true; }, true);
    DialogSignals signals(dialog);
    dialog.Open();
    OndrelDialog::TempDialog* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isCurrentlyModal());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    // A non-modal dialog takes its background from the colour table, unlike the fixed colour
    // checked for the modal run.
    EXPECT_EQ(window->getBackgroundColour(), AColour::GetInstance()->GetColour("window-bg"));
    // With false no change message is sent, so the value found after hiding owes nothing to a text
    // listener.
    dialog.GetTextField(0)->setText("intro", false);
    // A click on the dialog's own button runs its callback but does not close it.
    bool applied = false;
    // The assignment both records the call and returns true. In the modal dialog above a button
    // returning true closes the window; here it must stay.
    dialog.AddButton("Apply", [&applied](OndrelDialog*) { return applied = true; });
    ASSERT_TRUE(Click(*dialog.GetButton(0))) << "the click on Apply was not seen";
    EXPECT_TRUE(applied);
    EXPECT_EQ(dialog.GetWindow(), window);

    // Called directly: what holds inside the callback, before the message loop turns again.
    window->closeButtonPressed();
    EXPECT_EQ(dialog.GetAttributeValue("tuto_id"), "intro") << "stored as the window hides";
    // Destroying the window inside closeButtonPressed would pull the object from under its own
    // running method, so the removal waits for the message loop.
    EXPECT_EQ(dialog.GetWindow(), window) << "the window outlives its own callback";
    EXPECT_EQ(signals.Count("ButtonClosePressed"), 1);
    EXPECT_EQ(signals.Last("SwitchToNotVisible"), "SwitchToNotVisible") << "only the hidden content's so far";
    // From here on the local window pointer dangles; ask the dialog instead.
    ASSERT_TRUE(PumpMessagesUntil([&dialog] { return dialog.GetWindow() == nullptr; }, 5000));
    EXPECT_EQ(signals.Last("SwitchToNotVisible"), "SwitchToNotVisible (no window)") << "emitted when the window is gone";
}

// A child that notes when it is first painted.
class FirstPaint : public juce::Component {
public:
    void paint(juce::Graphics&) override
    {
        // Zero means "not painted yet", so later repaints leave the first time untouched.
        if (mPaintedAt == 0.0)
            mPaintedAt = juce::Time::getMillisecondCounterHiRes();
    }
    double mPaintedAt = 0.0;
};

TEST(DialogWindow, TimeFromRunModalToTheFirstPaintedFrame)
{
    OkCancelDialog dialog("Curve name", "Name the curve", [](OndrelDialog*) { return true; });
    dialog.AddField("name", "Name", "curve");
    FirstPaint probe;
    probe.setBounds(0, 0, 600, 130);
    probe.setInterceptsMouseClicks(false, false);
    // Z-order 0 puts the probe behind the dialog's other children, where it is painted before them
    // and covers none; it draws nothing itself.
    dialog.addAndMakeVisible(probe, 0);
    // Taken after the dialog and its field are built, so the figure leaves out their construction.
    const double start = juce::Time::getMillisecondCounterHiRes();
    std::optional<int> result;
    dialog.RunModal([&result](int value) { result = value; });
    ASSERT_TRUE(PumpMessagesUntil([&probe] { return probe.mPaintedAt > 0.0; }, 30000)) << "a hang bound only";
    const double ms = probe.mPaintedAt - start;
    // The time is printed, not asserted, so a slow machine does not fail the test.
    std::cout << "[ figure ] RunModal to first painted frame: " << ms << " ms\n";
    // The window as drawn: title bar, description, labelled field, "Cancel" and "Ok".
    OndrelDialog::TempDialog& window = *dialog.GetWindow();
    PaintProbe picture(window.getWidth(), window.getHeight(), juce::Colours::transparentBlack, "ok-cancel");
    picture.PaintComponent(window);
    picture.Save();
    // The picture uses window coordinates, and the title bar shifts the content: were the dialog
    // at (0, 30) in the window, (5, 100) would become (5, 130).
    const juce::Point<int> inDialog = window.getLocalPoint(&dialog, juce::Point<int>(5, 100));
    EXPECT_EQ(picture.At(inDialog.x, inDialog.y), juce::Colour(0xFF27272Du)) << "the modal background";
    // The result callback writes to a local variable, so the run has to end, and its answer
    // arrive, before the test returns.
    dialog.Close();
    ASSERT_TRUE(PumpMessagesUntil([&result] { return result.has_value(); }, 5000));
}

} // namespace
