// The macro panel: its required widgets, its rows of the edited macro's destinations,
// the macro controls it enables, selection, deletion, assign mode and the edit gestures
// of its envelope editors, over the fixture instrument of the slot-loading tests.
#include "IdleParameterControllers.h"
#include "MappingSlotLoadingFixture.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "GUI/MacroContentPanel.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/buttons/Button.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/sliders/core/ISlider.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace MappingTablesTesting;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::BasicMultiPointEnvelopEditor;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::ISliderAttribute;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::WrapperLib::MacroContentPanel;

// Builds a single click without dragging. Both component pointers name the given widget, so a
// handler called directly can tell from the event which one was pressed.
juce::MouseEvent EventOn(juce::Component& component, juce::ModifierKeys mods = {})
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, {2.0f, 2.0f}, now, 1, false);
}

// The widgets the panel needs, in the order it looks for them; "skip" leaves one out.
class MacroContentPanelTest : public MappingSlotLoading {
protected:
    void SetUp() override
    {
        mAssigned = Id(Add("MacroAssignedParamIdChanged", 0));
        Build();
        // Eight zero bytes are the two int32 values AssignedRecord() reads. A record of {0, 0}
        // therefore means the panel has not written it yet, since a refresh without a target
        // writes {-1, 0}.
        mManager.mValues[static_cast<uint32_t>(mAssigned)] = ParamValue::FromData("\0\0\0\0\0\0\0\0", 8);
        // Stands in for the popup menu: it counts the request and answers at once with mAnswer, so
        // the chosen action has already run when Click() returns. An answer of 0 is a dismissed
        // menu.
        mShower.emplace([this](const juce::PopupMenu&, const juce::PopupMenu::Options&,
                               PopupMenuRunner::Callback done) {
            ++mMenus;
            done(mAnswer);
        });
    }
    // The panel goes first, while the manager it unregisters from and the page and toolbar sliders
    // it was initialised with still exist. Left to member destruction, those widgets would go
    // before it, being declared later.
    void TearDown() override { mPanel.reset(); }

    // The slider starts with one empty parameter slot, which a refresh of the panel later points
    // at the mapping's parameter.
    std::unique_ptr<ISlider> Slider(const std::string& name)
    {
        return std::make_unique<ISlider>(name, ISliderAttribute{}, &mGenerator, std::vector<DUI::ParamId>{DUI::kNoParamId});
    }
    // Builds the panel and its page; the widget named skip is left out.
    void MakeWidgets(const std::string& skip = {})
    {
        mPanel = std::make_unique<MacroContentPanel>("Panel", mManager);
        mPanel->setBounds(0, 0, 400, 200);
        // The number in the names ties a row's widgets together. The minimum and maximum knobs are
        // children of the row's button, whereas the view slider and the envelope editor are
        // children of the panel.
        for (int i = 1; i <= 2; ++i) {
            const std::string n = std::to_string(i);
            // Leaves out both rows entirely, not just their buttons, since the knobs need a button
            // as parent.
            if (skip == "mButton")
                break;
            auto button = std::make_unique<Button>("Macro Container " + n);
            button->setBounds(0, 40 * i, 200, 30);
            if (skip != "mMinSlider")
                button->AddSmartChild(Slider("Macro Min " + n + " Knob"));
            if (skip != "mMaxSlider")
                button->AddSmartChild(Slider("Macro Max " + n + " Knob"));
            // The panel owns the button from here on. The stored pointer dangles once the panel is
            // replaced, so the lists must be cleared before widgets are built again.
            mButtons.push_back(static_cast<Button*>(mPanel->AddSmartChild(std::move(button))));
            if (skip != "mMacroViewSlider")
                mPanel->AddSmartChild(Slider("Macro Envelope " + n + " Macro View"));
            if (skip != "mMacroEnv") {
                // Nine slots are needed: the tests find the first point's X parameter in slot 0
                // and the last active point index in slot 8.
                auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(
                    "Macro Envelope " + n + " Editor", &mGenerator, std::vector<DUI::ParamId>(9, DUI::kNoParamId));
                mEditors.push_back(static_cast<BasicMultiPointEnvelopEditor*>(mPanel->AddSmartChild(std::move(editor))));
            }
        }
        mPage = std::make_unique<DUI::SmartComponent>("macroPanel");
        // The shared components hold a plain pointer; the fixture owns the page. When skipped, the
        // page and its button exist but cannot be found by name.
        if (skip != "parent")
            mShared.mComponents["macroPanel"] = mPage.get();
        if (skip != "mAddDestination")
            mAdd = static_cast<Button*>(mPage->AddSmartChild(std::make_unique<Button>("Panel Macro Add Destination")));
        // Three toolbar sliders against two rows: a slider belongs to a macro, a row to one
        // destination of the edited macro.
        for (int i = 1; i <= 3; ++i) {
            auto toolbar = Slider("Toolbar_Macros " + std::to_string(i) + " Slider");
            mShared.mComponents[toolbar->getName().toStdString()] = toolbar.get();
            mToolbar.push_back(std::move(toolbar));
        }
    }
    void Init()
    {
        MakeWidgets();
        mPanel->InitAfterAllGUILoaded(mShared);
        ASSERT_TRUE(mPanel->IsInitialized());
        // JUCE components start invisible, so panel and rows are shown here; a row found hidden
        // later was hidden by a refresh.
        mPanel->setVisible(true);
        for (Button* button : mButtons)
            button->setVisible(true);
    }
    // Maps from the first macro, the one being edited unless a test changes mEdited. Rows count
    // from 0.
    void Map(int row, int32_t destination)
    {
        mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(destination), row);
    }
    // The first value is the assign target's parameter id and the second its row: {mLevel, 1} for
    // Level in the second row, {-1, 0} for no target. The bytes are copied out because the value
    // is stored as raw data.
    std::array<int32_t, 2> AssignedRecord()
    {
        std::array<int32_t, 2> record{};
        const ParamValue& value = mManager.mValues.at(static_cast<uint32_t>(mAssigned));
        std::memcpy(record.data(), value.GetData(), sizeof(record));
        return record;
    }
    std::vector<bool> Toggles() const
    {
        std::vector<bool> states;
        for (const Button* button : mButtons)
            states.push_back(button->GetToggleState());
        return states;
    }
    // Calls the panel's handler directly, so the button never toggles itself. Tests first set the
    // toggle state a real click would have left behind.
    void Click(int row, juce::ModifierKeys mods = {})
    {
        mPanel->onSmartComponentClicked(mButtons[static_cast<std::size_t>(row)],
                                        EventOn(*mButtons[static_cast<std::size_t>(row)], mods));
    }

    // The widgets keep a pointer to it, so it is declared before them and destroyed after them.
    IdleControllersTesting::IdleParameterControllers mGenerator;
    DUI::SShared mShared;
    std::unique_ptr<MacroContentPanel> mPanel;
    std::unique_ptr<DUI::SmartComponent> mPage;
    std::vector<Button*> mButtons;
    std::vector<BasicMultiPointEnvelopEditor*> mEditors;
    std::vector<std::unique_ptr<ISlider>> mToolbar;
    Button* mAdd = nullptr;
    int32_t mAssigned = -1;
    std::optional<PopupMenuRunner::ScopedShower> mShower;
    int mMenus = 0;
    int mAnswer = 0;
};

TEST_F(MacroContentPanelTest, EachMissingWidgetIsReported)
{
    for (const char* what :
         {"mButton", "mMinSlider", "mMaxSlider", "mMacroViewSlider", "mMacroEnv", "parent", "mAddDestination"}) {
        // These pointers refer to widgets of the previous round, which MakeWidgets() destroys by
        // replacing the panel and page. They are dropped first, along with the names in the shared
        // components.
        mButtons.clear();
        mEditors.clear();
        mToolbar.clear();
        mShared.mComponents.clear();
        MakeWidgets(what);
        try {
            mPanel->InitAfterAllGUILoaded(mShared);
            ADD_FAILURE() << what << ": no exception";
        } catch (const Ondrel::CException& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; the rest of the message is free.
            EXPECT_EQ(std::string(error.what()).rfind(std::string("Error in MacroContentPanel ") + what, 0), 0u)
                << error.what();
        }
        EXPECT_FALSE(mPanel->IsInitialized()) << what;
    }
    // The macro knob widgets are optional; the panel is the manager's until it goes.
    mButtons.clear();
    mEditors.clear();
    mToolbar.clear();
    mShared.mComponents.clear();
    MakeWidgets();
    mPanel->InitAfterAllGUILoaded(mShared);
    EXPECT_TRUE(mPanel->IsInitialized());
    EXPECT_EQ(mPanel->GetRows().size(), 2u);
    EXPECT_EQ(mPanel->GetMacroKnobs().size(), 3u);
    EXPECT_EQ(mManager.GetMacroPanel(), mPanel.get());
    // Destroying the panel must also clear the manager's pointer to it, or later refreshes would
    // call a dead object.
    mPanel.reset();
    EXPECT_EQ(mManager.GetMacroPanel(), nullptr);
}

TEST_F(MacroContentPanelTest, RefreshShowsTheEditedMacrosDestinations)
{
    Init();
    Map(0, mCutoff);
    Map(1, mLevel);
    // The target is set before the refresh, which compares it with the destinations to decide
    // which row is toggled.
    mManager.Set(mReserved.at("CurrentMapAssignTargetParamId"), static_cast<float>(mLevel));
    mPanel->UpdateMappingRows();
    EXPECT_EQ(mButtons[0]->GetText(), mManager.GetParamDisplayName(static_cast<uint32_t>(mCutoff), false));
    EXPECT_FALSE(mButtons[0]->GetText().empty());
    EXPECT_TRUE(mButtons[0]->isVisible());
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true})) << "only the assign target's row";
    EXPECT_EQ(AssignedRecord(), (std::array<int32_t, 2>{mLevel, 1}));
    // The row's knobs and envelope follow the mapping's parameters.
    EXPECT_EQ(mPanel->GetRows()[1].mMinSlider->GetParamIdFromIdx(0), static_cast<DUI::ParamId>(mMin[1]));
    EXPECT_EQ(mPanel->GetRows()[1].mMaxSlider->GetParamIdFromIdx(0), static_cast<DUI::ParamId>(mMax[1]));
    EXPECT_EQ(mEditors[1]->GetParamIdFromIdx(8), static_cast<DUI::ParamId>(Envelope(1, 1).mLastActivePointIndexParamId));
    EXPECT_EQ(mEditors[1]->GetParamIdFromIdx(0), static_cast<DUI::ParamId>(Envelope(1, 1).mPointXParamIds[0]));
    EXPECT_TRUE(mToolbar[0]->isEnabled());
    EXPECT_FALSE(mToolbar[1]->isEnabled()) << "macro 2 drives nothing";

    // An unmapped row closes; with MIDI learn on every toolbar slider is enabled.
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(-1), 1);
    // No refresh is called between the change and this check: removing a mapping through the
    // manager reaches the panel by itself.
    EXPECT_FALSE(mButtons[1]->isVisible());
    mManager.Set(mReserved.at("MIDI Assign"), 1.0f);
    mPanel->UpdateMacroKnobs();
    EXPECT_TRUE(mToolbar[1]->isEnabled());
    EXPECT_TRUE(mToolbar[2]->isEnabled());
}

TEST_F(MacroContentPanelTest, AddDestinationAndHidingSwitchAssignMode)
{
    Init();
    std::vector<int> views;
    DUI::SignalInfo info;
    ASSERT_TRUE(mPanel->GetSignal("OpenEditViewPanel", info));
    (*info.value.Get<boost::signals2::signal<void(int)>*>())->connect([&views](int part) { views.push_back(part); });

    mPanel->onSmartComponentClicked(mAdd, EventOn(*mAdd));
    EXPECT_TRUE(mManager.IsMacroPanelOpen());
    EXPECT_EQ(views, std::vector<int>{0});
    // Set by hand, as the handler is called without a real click. The second click must leave
    // assign mode, switch the toggle off and emit no further view change, so the list stays at one
    // entry.
    mAdd->SetToggleState(true);
    mPanel->onSmartComponentClicked(mAdd, EventOn(*mAdd));
    EXPECT_FALSE(mManager.IsMacroPanelOpen());
    EXPECT_FALSE(mAdd->GetToggleState());
    EXPECT_EQ(views.size(), 1u);

    // Hidden in assign mode: off, target cleared; "QuitAssignMode" does the same.
    mManager.SetMacroPanelOpenParam(true);
    mManager.Set(mReserved.at("CurrentMapAssignTargetParamId"), static_cast<float>(mCutoff));
    mPanel->NotifyShowingChanged(false);
    EXPECT_FALSE(mManager.IsMacroPanelOpen());
    EXPECT_EQ(mManager.Value(mReserved.at("CurrentMapAssignTargetParamId")), -1.0f);
    mManager.SetMacroPanelOpenParam(true);
    ASSERT_TRUE(mPanel->GetSlot("QuitAssignMode", info));
    // The slot arrives type-erased and has to be cast to its exact function type before it can be
    // called.
    DUI::SignalValueCast<std::function<void()>>(info.value)();
    EXPECT_FALSE(mManager.IsMacroPanelOpen());
}

TEST_F(MacroContentPanelTest, SelectionKeysAndDeletion)
{
    Init();
    Map(0, mCutoff);
    Map(1, mLevel);
    mPanel->UpdateMappingRows();
    // With mappings but no assign target, a refresh leaves both rows off.
    ASSERT_EQ(Toggles(), (std::vector<bool>{false, false}));

    // A plain click on a row that ends on selects it and targets its destination.
    mButtons[0]->SetToggleState(true);
    Click(0);
    EXPECT_EQ(mPanel->GetAnchorRow(), 0);
    EXPECT_EQ(mManager.Value(mReserved.at("CurrentMapAssignTargetParamId")), static_cast<float>(mCutoff));
    // A plain click deselects the others, a command-click keeps them.
    mButtons[1]->SetToggleState(true);
    Click(1);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true}));
    mButtons[0]->SetToggleState(true);
    // Row 1 stays on from the step before. Without the modifier this click would have left {true,
    // false}.
    Click(0, juce::ModifierKeys(juce::ModifierKeys::commandModifier));
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, true}));
    // A click that leaves the row off clears the target.
    mButtons[0]->SetToggleState(false);
    Click(0);
    // Row 1 was still on before this click: a plain click deselects the other rows even when the
    // clicked one ends off.
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false}));
    EXPECT_EQ(mManager.Value(mReserved.at("CurrentMapAssignTargetParamId")), -1.0f);

    // Command-A selects every row, again deselects them; A alone is not handled.
    const juce::KeyPress commandA('a', juce::ModifierKeys::commandModifier, 'a');
    EXPECT_TRUE(mPanel->keyPressed(commandA));
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, true}));
    // The second press finds both rows on, which is what turns it into a deselection.
    EXPECT_TRUE(mPanel->keyPressed(commandA));
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false}));
    // Returning false lets JUCE offer the key to the parent components.
    EXPECT_FALSE(mPanel->keyPressed(juce::KeyPress('a', 0, 'a')));

    // A dismissed menu changes nothing; "Delete" on an unselected row removes only its own.
    mButtons[0]->SetToggleState(true);
    mAnswer = 0;
    // Row 0 is selected and row 1 is clicked, so the deletion below must follow the clicked row
    // and not the selection.
    Click(1, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(mMenus, 1);
    // Stored() counts macros from 1 and rows from 0: this is the first macro's second row. An
    // empty row holds -1.
    EXPECT_NE(Stored(1, 1), -1);
    mAnswer = MacroContentPanel::kResultDelete;
    {
        ParamsLogRecorder log({"gui"});
        Click(1, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        // The log counts rows from 1, so row 1 appears as mapping 2.
        EXPECT_EQ(log.CountContaining("Right-Click - Delete Mapping 2"), 1u);
    }
    EXPECT_EQ(Stored(1, 1), -1);
    EXPECT_NE(Stored(1, 0), -1);
    // Backspace removes the selected rows' mappings.
    Map(1, mLevel);
    mPanel->UpdateMappingRows();
    mButtons[1]->SetToggleState(true);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(127)));
    EXPECT_NE(Stored(1, 0), -1);
    EXPECT_EQ(Stored(1, 1), -1);
    // This key code is consumed as well, even though row 1's mapping is already gone.
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(63272)));
}

TEST_F(MacroContentPanelTest, PressesInAnEnvelopeEditorBracketAnEditOfTheRowsMinimum)
{
    Init();
    Map(1, mLevel);
    mPanel->UpdateMappingRows();
    // Drops anything recorded during set-up, so the comparison below sees the press and release
    // alone.
    mManager.mGestures.clear();
    // The panel gets the event itself and finds the row from the editor named in it: the second
    // editor leads to mMin[1]. The begin must be matched by an end on release, or the edit would
    // stay open.
    mPanel->mouseDown(EventOn(*mEditors[1]));
    mPanel->mouseUp(EventOn(*mEditors[1]));
    const std::string id = std::to_string(mMin[1]);
    EXPECT_EQ(mManager.mGestures, (std::vector<std::string>{"begin " + id, "end " + id}));
    mManager.mGestures.clear();
    mPanel->mouseDown(EventOn(*mButtons[0]));
    EXPECT_TRUE(mManager.mGestures.empty()) << "a press outside every editor";
}

TEST_F(MacroContentPanelTest, AMissingMidiAssignStopsTheBuildButNotTheManagersRefreshes)
{
    MakeWidgets();
    mManager.mValues.erase(static_cast<uint32_t>(mReserved.at("MIDI Assign")));
    // The failed build leaves the panel uninitialised but reusable: the same object and widgets
    // are initialised below once the value is back.
    EXPECT_THROW(mPanel->InitAfterAllGUILoaded(mShared), Ondrel::CException);
    EXPECT_FALSE(mPanel->IsInitialized());

    mManager.Set(mReserved.at("MIDI Assign"), 0.0f);
    mPanel->InitAfterAllGUILoaded(mShared);
    ASSERT_TRUE(mPanel->IsInitialized());
    Map(0, mCutoff);
    // The same loss after a successful build must not throw. The refresh logs it once and treats
    // learn as off, so whether a macro drives something decides its slider again.
    mManager.mValues.erase(static_cast<uint32_t>(mReserved.at("MIDI Assign")));
    ParamsLogRecorder log({"gui"});
    EXPECT_NO_THROW(mPanel->UpdateMacroKnobs());
    EXPECT_EQ(log.CountContaining("MIDI Assign"), 1u);
    EXPECT_TRUE(mToolbar[0]->isEnabled()) << "macro 1 drives Cutoff";
    EXPECT_FALSE(mToolbar[1]->isEnabled()) << "learn counts as off";
}

TEST_F(MacroContentPanelTest, RefreshesChangeNothingBeforeTheBuildAndFollowTheEditedMacro)
{
    MakeWidgets();
    Map(0, mCutoff);
    mButtons[0]->SetText("old");
    // The mapping exists already, yet the refresh must return without touching the text or the
    // record, because the rows are not bound to their widgets yet.
    mPanel->UpdateMappingRows();
    EXPECT_EQ(mButtons[0]->GetText(), "old") << "not initialised";
    EXPECT_EQ(AssignedRecord(), (std::array<int32_t, 2>{0, 0}));

    mPanel->InitAfterAllGUILoaded(mShared);
    mPanel->setVisible(true);
    mPanel->UpdateMappingRows();
    EXPECT_NE(mButtons[0]->GetText(), "old");
    // "Macro Edited" at 0.99 of three steps edits the third macro, which drives nothing.
    mManager.Set(mEdited, 0.99f);
    mPanel->UpdateMappingRows();
    // Each macro has two mapping slots, so the third macro's first slot is index 2 * 2 + 0 = 4.
    EXPECT_EQ(mPanel->GetRows()[0].mMinSlider->GetParamIdFromIdx(0), static_cast<DUI::ParamId>(mMin[4]));
    EXPECT_TRUE(mButtons[0]->GetText().empty());
    EXPECT_FALSE(mButtons[0]->isVisible());
    // The edited macro has no destinations, so the record is written as no target instead of
    // keeping its seed.
    EXPECT_EQ(AssignedRecord(), (std::array<int32_t, 2>{-1, 0}));
}

// Rendered under Xvfb to "macro_panel_rows.png" in the working folder: both mapped rows
// with their names, the second toggled (the assign target).
TEST_F(MacroContentPanelTest, RendersTheRowsWithTheTargetToggled)
{
    Init();
    mPanel->SetBackgroundColour(juce::Colour(0xFF202428));
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        Button& button = *mButtons[i];
        // The rows cover y 10 to 50 and 60 to 100. The pixels compared below, at y 15 and 65, lie
        // at the same offset in each row and left of the knobs, which start at x 290 within the
        // button.
        button.setBounds(10, 10 + 50 * static_cast<int>(i), 380, 40);
        button.SetBackgroundColourOfState(false, juce::Colour(0xFF3A4048));
        button.SetBackgroundColourOfState(true, juce::Colour(0xFF2F7FD0));
        button.SetTextColourOfState(false, juce::Colours::white);
        button.SetTextColourOfState(true, juce::Colours::white);
        button.SetFont(juce::Font(16.0f), true);
        mPanel->addAndMakeVisible(button);
        const MacroContentPanel::MacroRow& row = mPanel->GetRows()[i];
        for (ISlider* knob : {row.mMinSlider, row.mMaxSlider}) {
            knob->setBounds(knob == row.mMinSlider ? 290 : 335, 5, 30, 30);
            knob->SetBackgroundColour(juce::Colour(0xFFE0B030));
            button.addAndMakeVisible(*knob);
        }
    }
    Map(0, mCutoff);
    Map(1, mLevel);
    mManager.Set(mReserved.at("CurrentMapAssignTargetParamId"), static_cast<float>(mLevel));
    mPanel->UpdateMappingRows();
    ASSERT_EQ(Toggles(), (std::vector<bool>{false, true}));
    const juce::Image image = mPanel->createComponentSnapshot(mPanel->getLocalBounds());
    // The toggled row shows its own background.
    EXPECT_NE(image.getPixelAt(20, 15), image.getPixelAt(20, 65));
    juce::File picture = juce::File::getCurrentWorkingDirectory().getChildFile("macro_panel_rows.png");
    // A juce::FileOutputStream opened on an existing file continues at its end, so a picture from
    // an earlier run has to go first.
    picture.deleteFile();
    juce::FileOutputStream out(picture);
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

TEST_F(MacroContentPanelTest, ShiftClicksSelectARangeAndDeleteOnASelectedRowRemovesEverySelectedRow)
{
    Init();
    Map(0, mCutoff);
    Map(1, mLevel);
    mPanel->UpdateMappingRows();
    // A plain click on a row that ends on sets the anchor that the shift-click measures its range
    // from.
    mButtons[0]->SetToggleState(true);
    Click(0);
    ASSERT_EQ(mPanel->GetAnchorRow(), 0);
    // Shift turns the clicked row on: the range from the anchor is selected.
    Click(1, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    // Row 1 was not toggled by hand here, unlike with the plain clicks: the handler itself turns
    // on the whole range. The anchor stays at row 0, so a further shift-click would start from
    // there again.
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, true}));
    EXPECT_EQ(mPanel->GetAnchorRow(), 0);

    mAnswer = MacroContentPanel::kResultDelete;
    // The clicked row is part of the selection, so the deletion takes both rows. For an unselected
    // row it would take that one alone.
    Click(0, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(Stored(1, 0), -1);
    EXPECT_EQ(Stored(1, 1), -1);
    EXPECT_EQ(mManager.Value(mReserved.at("CurrentMapAssignTargetParamId")), -1.0f);
    EXPECT_FALSE(mButtons[0]->isVisible()) << "refreshed once the removals ended";
    // The removed row can no longer serve as the start of a range, so the anchor returns to -1.
    EXPECT_EQ(mPanel->GetAnchorRow(), -1);
}

} // namespace
