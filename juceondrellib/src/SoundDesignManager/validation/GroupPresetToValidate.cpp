/*
 * Shows one kind of validation result as a collapsible group and turns clicks in it into fixes.
 * The constructor fills the header, the list and, for a fixable kind, the button that starts
 * mFixAllRun. JUCE then drives the rest: the list asks for a component per row, and a size change
 * runs resized. Collapsing changes the height of the whole group, so the owner is told through
 * mRelayout to place its neighbours again. Errors from loading a preset end in the controller's
 * status line.
 */
#include "GroupPresetToValidate.h"

#include <exception>

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Preset/manager/IPresetManager.h"
#include "SoundDesignManager/window/ISoundDesignStatusDisplay.h"
#include "LinePresetToValidate.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "TabPresetValidator.h"
#include "ValidationKindTitles.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {
const juce::Colour kListBackground(0xff27272d);
const juce::Colour kGrey(0xff808080);
} // namespace

// A group is fixable only when its kind has a repair and the sound design tool is available.
// mFixAllRun receives its own copy of the results, so it does not depend on the rows shown here.
GroupPresetToValidate::GroupPresetToValidate(int kind, std::vector<PresetValidationReport::Entry> results,
                                             SoundDesignerModeController& controller, TabPresetValidator& tab,
                                             float width, float maximumHeight)
    : mTab(tab), mFixable(ValidationKindTitles::IsFixable(kind) && controller.GetPresetManager().IsSoundDesignToolAvailable()),
      mController(controller), mResults(std::move(results)), mList({}, this), mFixAllRun(controller, mResults)
{
    const std::string title = ValidationKindTitles::Title(kind);
    const std::string help = ValidationKindTitles::Help(kind);
    if (!help.empty())
        mHelpText = "[HELP] " + help;
    // With nothing to fix the button is never made visible and gets no listener, although it still
    // exists as a member.
    if (mFixable && !mResults.empty()) {
        mFixAll.addListener(this);
        mFixAll.addMouseListener(this, false);
        mFixAll.setName(juce::String::fromUTF8(title.c_str()));
        mFixAll.setButtonText("Fix All");
        mFixAll.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff008000));
        mFixAll.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        mFixAll.setLookAndFeel(&mLookAndFeel);
        addAndMakeVisible(mFixAll);
    }
    mCollapse.setLookAndFeel(&mLookAndFeel);
    mCollapse.addListener(this);
    addAndMakeVisible(mCollapse);
    mHeader.setFont(juce::Font(20.0f, juce::Font::plain));
    mHeader.setColour(juce::Label::textColourId, juce::Colours::white);
    mHeader.setText(juce::String::fromUTF8(title.c_str()) + " (" + juce::String(static_cast<int>(mResults.size())) +
                        ") ",
                    juce::dontSendNotification);
    addAndMakeVisible(mHeader);
    addAndMakeVisible(mList);
    mList.setColour(juce::ListBox::outlineColourId, kGrey);
    mList.setColour(juce::ListBox::backgroundColourId, kListBackground);
    mList.setOutlineThickness(1);
    mList.setRowHeight(kRowHeight);
    mList.updateContent();
    mList.getViewport()->setScrollBarThickness(10);

    // A list that would reach the maximum height gets half of it and scrolls; a shorter one is
    // shown whole. With 10 rows (250 pixels), a maximum of 400 gives 250 + 20 + 5 = 275, and a
    // maximum of 200 gives 100 + 5 = 105.
    const int rowsHeight = getNumRows() * kRowHeight;
    const int height = static_cast<float>(rowsHeight) >= maximumHeight
                           ? static_cast<int>(maximumHeight * 0.5f) + kBottomMargin
                           : rowsHeight + kHeaderHeight + kBottomMargin;
    setSize(static_cast<int>(width), height);
}

GroupPresetToValidate::~GroupPresetToValidate()
{
    // The list is cut off from its model first, so it cannot call back into the group while the
    // members are torn down. The buttons then drop their pointer to mLookAndFeel, which JUCE
    // requires before a look-and-feel is destroyed.
    mList.setModel(nullptr);
    mCollapse.setLookAndFeel(nullptr);
    mFixAll.removeMouseListener(this);
    mFixAll.setLookAndFeel(nullptr);
}

void GroupPresetToValidate::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colours::white);
}

// JUCE hands over ownership of the existing component: it must be returned for reuse or deleted
// here. A row past the end therefore deletes it, and so does a component of another type before a
// new line replaces it.
juce::Component* GroupPresetToValidate::refreshComponentForRow(int row, bool selected, juce::Component* existing)
{
    if (row < 0 || row >= getNumRows()) {
        delete existing;
        return nullptr;
    }
    const PresetValidationReport::Entry& result = mResults[static_cast<size_t>(row)];
    auto* line = dynamic_cast<LinePresetToValidate*>(existing);
    if (line == nullptr) {
        delete existing;
        line = new LinePresetToValidate(*this, result, row);
    }
    line->Update(result, row, selected);
    if (selected)
        mTab.DeselectOtherGroups(*this);
    return line;
}

// Starts the fix run, or toggles the list between hidden and shown.
void GroupPresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &mFixAll) {
        mFixAllRun.Start();
        return;
    }
    if (button != &mCollapse)
        return;
    // The height has to be kept before setSize below shrinks the group to its header, because
    // expanding takes it back from here.
    if (mList.isVisible())
        mSavedHeight = getHeight();
    mList.setVisible(!mList.isVisible());
    const int rowsHeight = getNumRows() * kRowHeight;
    int height = kHeaderHeight;
    if (!mList.isVisible()) {
        mList.setBounds(kIndent, kHeaderHeight, 0, 0);
    } else if (rowsHeight < getHeight() - 30) {
        mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, rowsHeight);
        height = rowsHeight + 30;
    } else {
        mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, mSavedHeight - 30);
        height = mSavedHeight;
    }
    // A changed size makes JUCE call resized, which sets the final bounds of a visible list.
    setSize(getWidth(), height);
    if (mRelayout)
        mRelayout();
    repaint();
}

void GroupPresetToValidate::resized()
{
    mCollapse.setBounds(0, 4, kIndent, kIndent);
    mFixAll.setBounds(getWidth() - kFixAllWidth, 0, kFixAllWidth, kHeaderHeight);
    mHeader.setBounds(kIndent, 0, getWidth() - 80, kHeaderHeight);
    if (!mList.isVisible())
        return;
    // The list is never taller than its rows need: 4 rows in a group 125 high have 105 available
    // and take 100 + 2, the 2 matching the 1-pixel outline above and below. Otherwise it takes
    // what is left and scrolls.
    const int rowsHeight = getNumRows() * kRowHeight;
    const int available = getHeight() - kHeaderHeight;
    mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, rowsHeight < available ? rowsHeight + 2 : available);
}

// The group receives its own mouse events as well as those of the button it listens to, hence the
// check of the event's component. The status display may be null.
void GroupPresetToValidate::mouseEnter(const juce::MouseEvent& event)
{
    if (event.eventComponent == &mFixAll && !mHelpText.empty() && mController.GetStatusDisplay() != nullptr)
        mController.GetStatusDisplay()->ShowHelpText(mHelpText);
}

void GroupPresetToValidate::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent == &mFixAll && !mHelpText.empty() && mController.GetStatusDisplay() != nullptr)
        mController.GetStatusDisplay()->HideHelp();
}

// A refused load shows a fixed text, while an exception shows its own message; neither leaves this
// method.
void GroupPresetToValidate::LoadPreset(const std::string& path)
{
    try {
        if (!mController.RequireBrowserController().LoadPresetFromPath(0, 0, path, 3))
            mController.SetStatus(SoundDesignerModeController::kPresetNotLoadedText, Error);
    } catch (const std::exception& error) {
        mController.SetStatus(error.what(), Error);
        mController.ShowProgress();
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
