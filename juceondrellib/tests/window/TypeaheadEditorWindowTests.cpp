// The typeahead parameter editor in a window on a virtual display: the
// suggestions it filters, the window's size and place, keys between the
// field and the window, choosing, closing, and the hint before a check.
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/KeysSeen.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TabUtils.h"
#include "SoundDesignManager/window/TypeaheadEditor.h"
#include "SoundDesignManager/window/TypeaheadPopupMenu.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;

// Serves the parameter names behind the suggestions. An id is simply an index into names, so the
// two overrides agree for whatever list a test puts there, as long as it does so before the click
// that fetches the names.
class NamedParametersManager : public Ondrel::StubPresetManager {
public:
    std::vector<unsigned> GetPresetParamIds(int part) override
    {
        askedPart = part;
        // Ids run from 0 to the size less one: the three default names give 0, 1 and 2, and
        // GetParamNameFromId(2) then returns "Resonance".
        std::vector<unsigned> ids(names.size());
        for (unsigned id = 0; id < ids.size(); ++id)
            ids[id] = id;
        return ids;
    }
    // An id outside the list throws std::out_of_range here instead of reading past the end.
    std::string GetParamNameFromId(unsigned id) override { return names.at(id); }
    std::vector<std::string> names{"Cutoff", "VCF Cutoff", "Resonance"};
    // Starts at a value that is no part, so finding 0 here after a click shows that the request
    // was made and carried the editor's mPartSelector.
    int askedPart = -1;
};

// The field's change notices (posted by the field) as its listeners get them.
struct FieldChanges : juce::TextEditor::Listener {
    // Type waits on this copy and not on the field's own text, because the notice arrives later
    // than the change it reports.
    void textEditorTextChanged(juce::TextEditor& field) override { last = field.getText().toStdString(); }
    std::string last;
};

// Holds an editor in an 800 by 400 window, with a second component to click on outside it.
// Declaration order matters: the controller is built from mManager, so the manager comes first,
// and the destructor takes the editor and the window down by hand before the other members go.
class TypeaheadEditorWindow : public ::testing::Test {
protected:
    TypeaheadEditorWindow()
    {
        mWindow = std::make_unique<ShownWindow>(800, 400);
        mEditor = std::make_unique<TypeaheadEditor>(mController, "Press Check ! The instrument must be the same for all presets");
        mEditor->setBounds(50, 40, 200, 24);
        mWindow->addAndMakeVisible(*mEditor);
        mWindow->addAndMakeVisible(mOutside);
        mOutside.setBounds(400, 300, 100, 40);
        // The editor asks the fixture's flag whether the application is in front, so a test plays
        // a move to the background by clearing mForeground.
        mEditor->mIsForeground = [this] { return mForeground; };
        mEditor->mPartSelector = 0;
        mEditor->GetTextEditor().addListener(&mChanges);
        // Puts the controller in the state in which suggestions may open; the test of the hint
        // turns this off again before it clicks.
        mController.mSingleInstrumentSelection = true;
        // A fatal ASSERT cannot be used in a constructor, so without a display the body still runs
        // and fails at its first click.
        EXPECT_TRUE(mPointer.IsOpen() && mKeys.IsOpen()) << "no X display";
    }
    ~TypeaheadEditorWindow() override
    {
        // mChanges is declared after mEditor and would be destroyed before it, so the listener is
        // taken off first. The editor then goes while its parent window still exists.
        mEditor->GetTextEditor().removeListener(&mChanges);
        mEditor.reset();
        mWindow.reset();
    }
    // A real click: false when the pointer's press or release was never seen.
    bool Click(juce::Component& component, juce::Point<int> at)
    {
        return mPointer.Click(component, at);
    }
    // A click in the field as the user makes it: the field takes the keys.
    bool ClickField()
    {
        juce::TextEditor& field = mEditor->GetTextEditor();
        // The press alone does not prove the focus, hence the wait. Passing false counts the focus
        // of the field itself and not that of a child.
        return Click(field, {5, 5}) && PumpMessagesUntil([&field] { return field.hasKeyboardFocus(false); }, 5000);
    }
    // Types the text over the field's through the X server (Ctrl+A, then the keys), until the field's
    // posted notice of it reached its listeners.
    bool Type(const std::string& text)
    {
        // Selecting everything changes no text, so its condition is true at once. The typed keys
        // then replace the selection: "CUT" after "cut" leaves "CUT" and not "cutCUT". The
        // comparison is of the whole text and minds case; a text equal to the last one noticed
        // would meet it before a key was typed.
        return mKeys.Press("a", [] { return true; }, XKeyboard::kCtrl)
               && mKeys.Type(text, [this, &text] { return mChanges.last == text; });
    }
    std::vector<std::string> Rows() const
    {
        // An empty result means either that no window is open or that it has no rows; tests that
        // care about the difference look at GetPopup.
        return mEditor->GetPopup() != nullptr ? mEditor->GetPopup()->GetItems() : std::vector<std::string>{};
    }
    // A real click on a row of a suggestion window.
    bool ClickRow(TypeaheadPopupMenu& popup, int row)
    {
        juce::ListBox& list = popup.GetListBox();
        // Passing true gives the row's place relative to the list, which is the component clicked.
        // An empty place is refused, and otherwise the click lands 10 pixels in from the left at
        // half the row's height.
        const juce::Rectangle<int> place = list.getRowPosition(row, true);
        return !place.isEmpty() && Click(list, {place.getX() + 10, place.getCentreY()});
    }

    NamedParametersManager mManager;
    SoundDesignerModeController mController{mManager, 5};
    std::unique_ptr<ShownWindow> mWindow;
    std::unique_ptr<TypeaheadEditor> mEditor;
    juce::Component mOutside;
    FieldChanges mChanges;
    XPointer mPointer;
    XKeyboard mKeys;
    bool mForeground = true;
};

// "cut" stands at the start of "Cutoff" but in the middle of "VCF Cutoff", so the two rows show a
// search anywhere in the name and not just at its beginning.
TEST_F(TypeaheadEditorWindow, TypingFiltersWithoutRegardToCase)
{
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    // The click by itself asks for the names, and an empty field lets every one of them through.
    EXPECT_EQ(mManager.askedPart, 0);
    EXPECT_EQ(mController.GetStatus().first, "Retrieving parameters");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cutoff", "VCF Cutoff", "Resonance"}));
    ASSERT_TRUE(Type("cut")) << "the field holds " << mEditor->GetTextEditor().getText();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cutoff", "VCF Cutoff"}));
    ASSERT_TRUE(Type("CUT")) << "the field holds " << mEditor->GetTextEditor().getText();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cutoff", "VCF Cutoff"}));
    ASSERT_TRUE(Type("x")) << "the field holds " << mEditor->GetTextEditor().getText();
    // No name contains an "x": with nothing to suggest the window goes away, and its timer stops
    // with it.
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());
}

TEST_F(TypeaheadEditorWindow, TheWindowLiesBelowTheFieldAndShowsAtMostFifteenRows)
{
    // The names are replaced before the click, since the click fetches them. Twenty are five more
    // than the window shows.
    mManager.names.clear();
    for (int i = 0; i < 20; ++i)
        mManager.names.push_back("Param " + std::to_string(i));
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([popup] { return popup->isShowing(); }, 5000));
    EXPECT_TRUE(popup->isOnDesktop());
    EXPECT_TRUE(popup->isAlwaysOnTop());
    const juce::Rectangle<int> field = mEditor->getScreenBounds();
    EXPECT_EQ(popup->getScreenX(), field.getX());
    EXPECT_EQ(popup->getScreenY(), field.getBottom());
    // The width does not follow the field, which is 200 wide here.
    EXPECT_EQ(popup->getWidth(), 500);
    // The height is exactly fifteen rows, so none is cut in half, and the other five are reached
    // through the scroll bar.
    EXPECT_EQ(popup->getHeight(), popup->GetListBox().getRowHeight() * 15);
    EXPECT_EQ(popup->GetListBox().getNumRowsOnScreen(), 15);
    EXPECT_TRUE(popup->GetListBox().getVerticalScrollBar().isVisible());
}

TEST_F(TypeaheadEditorWindow, KeysMoveBetweenTheFieldAndTheWindow)
{
    juce::TextEditor& field = mEditor->GetTextEditor();
    // A click in the field: it takes the keys and the window opens.
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([popup] { return popup->isShowing(); }, 5000));
    // Shift+Down is the field's own: the window is left alone.
    ASSERT_TRUE(PressOnFocused(mKeys, "Down", [] { return true; }, XKeyboard::kShift)) << "Shift+Down never reached the field";
    // A ListBox answers -1 while no row is selected.
    EXPECT_EQ(popup->GetListBox().getSelectedRow(), -1);
    EXPECT_TRUE(field.hasKeyboardFocus(false));
    EXPECT_TRUE(mKeys.Press("Down", [popup] { return popup->GetListBox().getSelectedRow() == 0; }))
        << "Down selected no first row";
    // Passing true also counts a focused child, so it does not matter whether the window or the
    // list inside it holds the keys.
    EXPECT_TRUE(PumpMessagesUntil([popup] { return popup->hasKeyboardFocus(true); }, 5000));
    // A letter the list does not use lands in the field and filters.
    EXPECT_TRUE(mKeys.Press("r", [&field] { return field.getText() == "r"; })) << "the letter did not reach the field";
    // The filter follows the field's posted notice, so the rows may change after the letter is
    // already visible. Of the three names only "Resonance" contains an "r".
    EXPECT_TRUE(PumpMessagesUntil([this] { return Rows() == std::vector<std::string>{"Resonance"}; }, 5000));
}

TEST_F(TypeaheadEditorWindow, ChoosingARowFillsTheFieldAndCloses)
{
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    ASSERT_TRUE(Type("cut")) << "the field holds " << mEditor->GetTextEditor().getText();
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    // This first Down goes to the field, selects row 0 and moves the keys into the window; the
    // next one is handled there and goes on to row 1.
    ASSERT_TRUE(mKeys.Press("Down", [popup] { return popup->GetListBox().getSelectedRow() == 0; }))
        << "Down selected no first row";
    ASSERT_TRUE(mKeys.Press("Down", [popup] { return popup->GetListBox().getSelectedRow() == 1; }))
        << "Down in the window selected no second row";
    ASSERT_TRUE(mKeys.Press("Return", [this] { return mEditor->GetPopup() == nullptr; })) << "Return chose nothing";
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "VCF Cutoff");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    // Filtering by the chosen "VCF Cutoff" would have left that single match. Both names are still
    // there, so filling the field started no new search.
    EXPECT_EQ(mEditor->GetMatches(), (std::vector<std::string>{"Cutoff", "VCF Cutoff"})); // not filtered again

    // Passing false sends no change notice, so it is the click below that opens the window again,
    // now with the full list and "Cutoff" in row 0.
    mEditor->GetTextEditor().setText("", false);
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([popup] { return popup->isShowing(); }, 5000));
    ASSERT_TRUE(ClickRow(*popup, 0)) << "the click on the first row was not seen";
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "Cutoff");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
}

TEST_F(TypeaheadEditorWindow, ClicksOutsideAndTheBackgroundCloseTheWindow)
{
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    EXPECT_TRUE(mEditor->isTimerRunning());
    ASSERT_TRUE(Click(mOutside, {20, 20})) << "the click outside was not seen";
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());

    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    // Nothing tells the editor of this change; it has to notice it by asking mIsForeground again.
    mForeground = false;
    // The background is looked for on the editor's timer, a few times a second (30 s: a hang bound only).
    EXPECT_LE(mEditor->getTimerInterval(), 400);
    EXPECT_TRUE(PumpMessagesUntil([this] { return mEditor->GetPopup() == nullptr; }, 30000));
}

TEST_F(TypeaheadEditorWindow, BeforeACheckTheHintShowsAndNoWindowOpens)
{
    mController.mSingleInstrumentSelection = false;
    ASSERT_TRUE(ClickField()) << "a click in the field gave it no keys";
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_EQ(mController.GetStatus().first, "Press Check ! The instrument must be the same for all presets");
    EXPECT_EQ(mController.GetStatus().second, Error);
    EXPECT_EQ(mEditor->GetTextEditor().getTextToShowWhenEmpty(), "Parameters");
    // The hint as a row chooses nothing.
    TypeaheadPopupMenu menu("hint");
    // A value that is no row's text, so an unwanted call of mOnChoose would show.
    std::string chosen = "none";
    menu.mOnChoose = [&chosen](std::string text) { chosen = std::move(text); };
    menu.SetItems({"hint", "Cutoff"});
    // Two rows high, so both rows can be clicked without scrolling.
    menu.setBounds(300, 150, 300, menu.GetListBox().getRowHeight() * 2);
    menu.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    menu.setVisible(true);
    ASSERT_TRUE(PumpMessagesUntil([&menu] { return menu.isShowing(); }, 5000));
    ASSERT_TRUE(ClickRow(menu, 0)) << "the click on the hint was not seen";
    EXPECT_EQ(chosen, "none");
    // Another row chooses: the click did reach the window.
    ASSERT_TRUE(ClickRow(menu, 1)) << "the click on the second row was not seen";
    EXPECT_EQ(chosen, "Cutoff");
    menu.removeFromDesktop();
}

// The whole utilities tab shown on the display (no browser: "ALL" alone).
TEST(UtilitiesTabWindow, TheTabShowsItsRowsOnTheDisplay)
{
    NamedParametersManager manager;
    SoundDesignerModeController controller(manager, 5);
    ShownWindow window(1000, 640);
    TabUtils tab(&controller);
    tab.setBounds(0, 0, 1000, 640);
    window.addAndMakeVisible(tab);
    ASSERT_TRUE(PumpMessagesUntil([&tab] { return tab.isShowing(); }, 5000));
    const juce::Image image = window.createComponentSnapshot(window.getLocalBounds(), false);
    const juce::File file(::testing::TempDir() + "sound_design_utilities_window.png");
    // A FileOutputStream on an existing file writes after its end, so an image left by an earlier
    // run has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    // The buttons' colours, within the look and feel's shading.
    const auto near = [&image](int x, int y, juce::uint32 argb) {
        const juce::Colour seen = image.getPixelAt(x, y);
        const juce::Colour wanted(argb);
        // The allowance holds for each channel: a wanted green of 128 accepts 96 to 160. Alpha is
        // not compared.
        return std::abs(seen.getRed() - wanted.getRed()) <= 32 && std::abs(seen.getGreen() - wanted.getGreen()) <= 32 &&
               std::abs(seen.getBlue() - wanted.getBlue()) <= 32;
    };
    EXPECT_TRUE(near(2, 266, 0xff47464d));   // "Check"
    EXPECT_TRUE(near(702, 266, 0xff008000)); // "GET"
    EXPECT_TRUE(near(802, 266, 0xffffa500)); // "Reset RL"
    // This point is compared exactly, with no allowance: it must be opaque white.
    EXPECT_EQ(image.getPixelAt(500, 80).getARGB(), 0xffffffffu);
    window.removeChildComponent(&tab);
}

} // namespace
