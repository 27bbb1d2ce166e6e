/*
 * Turns the controller's current step into widgets and writes the user's edits back to it. Update
 * pulls: it rebuilds the substep rows, title and preset label from the step, then has
 * UpdateSignalRows fill the signal rows. The click, combo and text handlers push: they change the
 * step, its XML attributes or the signal slots. Selection modes are shared state in the
 * controller: 0 is off, 1 picks components, 2 edits zones and 3 picks the target of one signal
 * row. The three selection handlers set mode and row before they call ApplySelectionMode, and keep
 * at most one toggle button down.
 */
#include "TutoEditor/TutoStepEditor.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/manager/PresetSpellChecker.h"
#include "TutoEditor/SubstepComponent.h"
#include "TutoEditor/TutoEditorController.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Utils/XMLAllocation.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <filesystem>

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace {

constexpr int kMargin = 10;
constexpr int kRowHeight = 30;
constexpr int kTitleEditorWidth = 250;
constexpr int kSubstepHeight = 60;
constexpr int kSubstepGap = 5;
constexpr int kWarningHeight = 16;

bool IsValidName(const juce::String& text)
{
    // An empty text passes, as containsOnly finds no character to refuse, so a blank title is
    // accepted.
    return text.containsOnly(ValidFileNameCharacters);
}

int TextWidth(const juce::Label& label)
{
    return static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(label.getText())));
}

} // namespace

TutoStepEditor::TutoStepEditor(TutoEditorController* controller) : mController(controller)
{
    mTitleLabel.setText("Step Title ", juce::dontSendNotification);
    mWarningsLabel.setText("Spell warnings:", juce::dontSendNotification);
    mTitleEditor.setMultiLine(false);
    mSubstepViewport.setScrollBarThickness(5);
    // The false keeps ownership here: both containers are members, and the viewports must not
    // delete them.
    mSubstepViewport.setViewedComponent(&mSubstepContainer, false);
    mWarningViewport.setScrollBarThickness(4);
    mWarningViewport.setViewedComponent(&mWarningContainer, false);
    mAddButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mAddButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    for (juce::TextButton* button : {&mComponentSelectionButton, &mZonesButton}) {
        // JUCE flips the toggle before it calls buttonClicked, so handlers see the new state,
        // which ClickZones relies on.
        button->setClickingTogglesState(true);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    }
    for (juce::TextButton* button : {&mAddButton, &mComponentSelectionButton, &mZonesButton})
        button->setLookAndFeel(&mLookAndFeel);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &mTitleLabel, &mTitleEditor, &mPresetLabel, &mPresetButton, &mSubstepViewport, &mAddButton,
             &mWarningViewport, &mWarningsLabel, &mComponentSelectionButton, &mZonesButton, &mSpellButton})
        addAndMakeVisible(child);
    for (int row = 0; row < kRows; ++row) {
        auto button = std::make_unique<juce::TextButton>("Select Component");
        button->setClickingTogglesState(true);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF006400));
        button->setLookAndFeel(&mLookAndFeel);
        button->addListener(this);
        addAndMakeVisible(*button);
        auto box = std::make_unique<juce::ComboBox>();
        for (const int id : {SwitchState::kSwitchOn, SwitchState::kSwitchOff})
            box->addItem(SwitchState::NameById().at(id), id);
        box->setSelectedId(SwitchState::kSwitchOn, juce::dontSendNotification);
        box->addListener(this);
        addChildComponent(*box);
        mTargetButtons[row] = std::move(button);
        mSlotBoxes[row] = std::move(box);
    }
    for (juce::TextButton* button :
         {&mPresetButton, &mAddButton, &mComponentSelectionButton, &mZonesButton, &mSpellButton})
        button->addListener(this);
    mTitleEditor.addListener(this);
    // Registered last, because Update dereferences the button and box of every row, and these must
    // exist when a notification arrives.
    if (mController != nullptr)
        mController->AddObserver(this);
}

TutoStepEditor::~TutoStepEditor()
{
    mSubsteps.clear();
    mWarnings.clear();
    // Whatever was given mLookAndFeel lets go of it here; a further button styled with it needs
    // the same.
    for (auto& [row, button] : mTargetButtons)
        button->setLookAndFeel(nullptr);
    for (juce::TextButton* button : {&mAddButton, &mComponentSelectionButton, &mZonesButton})
        button->setLookAndFeel(nullptr);
}

// The pointers are borrowed and last only until the next Update, which destroys and recreates the
// rows.
std::vector<SubstepComponent*> TutoStepEditor::GetSubstepRows() const
{
    std::vector<SubstepComponent*> rows;
    for (const auto& row : mSubsteps)
        rows.push_back(row.get());
    return rows;
}

// Works without a controller or a current step: the substep rows, title and preset label then
// become empty. Without a controller the step number falls back to 1.
void TutoStepEditor::Update()
{
    mSubsteps.clear();
    StepController* step = mController != nullptr ? mController->CurrentStep() : nullptr;
    if (step != nullptr) {
        for (std::size_t i = 0; i < step->mSubsteps.size(); ++i) {
            const auto& [text, style] = step->mSubsteps[i];
            auto row = std::make_unique<SubstepComponent>(mController, static_cast<int>(i));
            row->GetTextEditor().setText(juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size())), true);
            row->GetStyleBox().setSelectedId(style, juce::sendNotificationAsync);
            row->setSize(getWidth(), kSubstepHeight);
            row->setName("Substep " + juce::String(static_cast<int>(i)));
            mSubstepContainer.addAndMakeVisible(*row);
            mSubsteps.push_back(std::move(row));
        }
    }
    resized();
    const bool hasSteps = mController != nullptr && !mController->mSteps.empty();
    const std::string title = step != nullptr && hasSteps ? step->mTitle : std::string();
    mTitleEditor.setText(juce::String::fromUTF8(title.c_str(), static_cast<int>(title.size()))
                             .removeCharacters("\r\n"),
                         true);
    const int number = mController != nullptr ? mController->CurrentStepNumber() : 1;
    mTitleLabel.setText("Step " + juce::String(number) + " title ", juce::dontSendNotification);
    const std::string preset = step != nullptr ? step->mPreset : std::string();
    mPresetLabel.setText(preset.empty() ? juce::String() : juce::String("Preload preset: ") + preset,
                         juce::dontSendNotification);
    UpdateSignalRows();
}

// Each row shows its target's name and slot, or a prompt with the box hidden if it has no target.
// A null target also covers a missing controller, so the code after that check may use
// mController.
void TutoStepEditor::UpdateSignalRows()
{
    for (int row = 0; row < kRows; ++row) {
        DeclarativeUI::SmartComponent* target = mController != nullptr ? mController->GetSignalTarget(row) : nullptr;
        juce::ComboBox& box = *mSlotBoxes[row];
        if (target == nullptr) {
            mTargetButtons[row]->setButtonText("Select Component");
            box.setVisible(false);
            continue;
        }
        mTargetButtons[row]->setButtonText(target->getName());
        box.setVisible(true);
        const auto found = mController->mSignalTargets.find(row);
        const int slot = found != mController->mSignalTargets.end() && found->second != nullptr ? found->second->slot : 1;
        // Async, so that a changed selection reaches comboBoxChanged, and through it ChangeSlot,
        // after the loop and not while the rows are being filled.
        box.setSelectedId(slot, juce::sendNotificationAsync);
    }
}

// Also called when another selection mode is clicked, so the zones edited so far are stored in the
// step before the button is released. Without a zone selection or a step, only the button is
// reset.
void TutoStepEditor::CloseZonesEditor()
{
    if (mController != nullptr && mController->mZoneSelection != nullptr)
        if (StepController* step = mController->CurrentStep())
            step->mZones = mController->mZoneSelection->GetZones();
    mZonesButton.setButtonText("Zones Selection");
    // Silent, or the reset would count as another click and reach ClickZones.
    mZonesButton.setToggleState(false, juce::dontSendNotification);
}

void TutoStepEditor::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    for (int row = 0; row < kRows; ++row)
        if (button == mTargetButtons[row].get()) {
            ClickTargetButton(row);
            return;
        }
    if (button == &mComponentSelectionButton)
        ClickComponentSelection();
    else if (button == &mZonesButton)
        ClickZones();
    else if (button == &mAddButton)
        AddSubstep();
    else if (button == &mPresetButton)
        try {
            CapturePreset();
        } catch (const std::exception& error) {
            // A failed file operation must not reach JUCE's click handler, which would end the host.
            OLOG("gui", CLog::kError, "[TutoStepEditor] Couldn't store the step's preset: ", error.what());
        }
    else if (button == &mSpellButton)
        CheckSpell();
}

// From any other mode, a click starts mode 3 for its row. In mode 3, a click on the same row ends
// it and one on a different row only moves the selection: with row 2 active, clicking 4 keeps mode
// 3, and clicking 4 again gives 0. The row is stored after the comparison, which needs the
// previous one.
void TutoStepEditor::ClickTargetButton(int row)
{
    int& mode = mController->mSelectionMode;
    if (mode != 3)
        mode = 3;
    else if (mController->mSelectedSignalRow == row)
        mode = 0;
    mController->mSelectedSignalRow = row;
    mController->ApplySelectionMode();
    mComponentSelectionButton.setToggleState(false, juce::dontSendNotification);
    CloseZonesEditor();
    UpdateSignalRows();
    for (auto& [other, button] : mTargetButtons)
        if (other != row)
            button->setToggleState(false, juce::dontSendNotification);
}

void TutoStepEditor::ClickComponentSelection()
{
    mController->mSelectionMode = mController->mSelectionMode == 1 ? 0 : 1;
    // Row 0 can't be mistaken for an active row: ClickTargetButton compares rows only while the
    // mode is 3.
    mController->mSelectedSignalRow = 0;
    mController->ApplySelectionMode();
    for (auto& [row, button] : mTargetButtons)
        button->setToggleState(false, juce::dontSendNotification);
    UpdateSignalRows();
    CloseZonesEditor();
}

void TutoStepEditor::ClickZones()
{
    // The toggle has already flipped: true means the click opens the zones editor, false that it
    // asks to save and close.
    const bool on = mZonesButton.getToggleState();
    mController->mSelectionMode = mController->mSelectionMode == 2 ? 0 : 2;
    mController->mSelectedSignalRow = 0;
    mController->ApplySelectionMode();
    if (on) {
        mZonesButton.setButtonText("Save Zones");
        mComponentSelectionButton.setToggleState(false, juce::dontSendNotification);
        for (auto& [row, button] : mTargetButtons)
            button->setToggleState(false, juce::dontSendNotification);
        UpdateSignalRows();
    } else {
        CloseZonesEditor();
    }
}

// Appends an empty text with style 1, which needs an open tutorial and a current step; otherwise
// the panel is only refreshed.
void TutoStepEditor::AddSubstep()
{
    if (mController->mTutoOpen)
        if (StepController* step = mController->CurrentStep()) {
            step->mSubsteps.emplace_back(std::string(), 1);
            // The entry must be in the step before this call, as this panel is an observer itself
            // and rebuilds its rows from the step's list.
            mController->NotifyObservers();
            mController->ResolveStepComponents();
        }
    Update();
}

// Moves a temporary preset file into the tutorial's preset folder and links the step to it. The
// step stays as it was if there is no preset manager, or if the save fails or names no file. For a
// tutorial file intro.xml and step 3 the preset is intro_Step3, so capturing again replaces the
// earlier file.
void TutoStepEditor::CapturePreset()
{
    namespace fs = std::filesystem;
    StepController* step = mController->CurrentStep();
    if (mController->mPresetManager == nullptr || step == nullptr)
        return;
    std::string temporary;
    if (!mController->mPresetManager->SaveCurrentPresetToTmp(temporary) || temporary.empty())
        return;
    const fs::path folder = mController->mTutoPresetFolder;
    if (!fs::exists(folder))
        fs::create_directories(folder);
    const std::string presetName =
        fs::path(mController->mTutoPath).stem().string() + "_Step" + std::to_string(mController->CurrentStepNumber());
    const fs::path target = folder / presetName;
    // By default copy_file fails when the target exists, so an earlier capture must be gone before
    // the fallback can work.
    if (fs::exists(target))
        fs::remove(target);
    try {
        fs::rename(temporary, target);
    } catch (const fs::filesystem_error&) {
        // Another file system: copy, then the temporary file goes below.
        fs::copy_file(temporary, target);
    }
    // After a successful rename the temporary path no longer exists; only a copy leaves something
    // to delete.
    if (fs::exists(temporary))
        fs::remove(temporary);
    // Without a screen element the file stays stored, but the step's preset name is left
    // unchanged.
    if (step->mScreen != nullptr) {
        step->mPreset = mController->mTutoPresetPrefix + "/" + presetName;
        rapidxml::xml_document<char>& document = *mController->mDocument;
        rapidxml::xml_attribute<char>* fresh =
            XMLUtils::AllocateAttribute(document, "preset", 0, step->mPreset.c_str(), step->mPreset.size());
        // The new attribute goes in front of the old one and so takes over its position among the
        // others. The old one serves as the anchor and can be removed only afterwards.
        if (rapidxml::xml_attribute<char>* preset = step->mScreen->first_attribute("preset")) {
            step->mScreen->insert_attribute(preset, fresh);
            step->mScreen->remove_attribute(preset);
        } else {
            step->mScreen->append_attribute(fresh);
        }
    }
    Update();
}

// Checks what the row editors show now, not the texts held in the step. SpellLines splits at white
// space and drops one trailing punctuation mark, so "Helo wrld." is checked as Helo and wrld and
// gives at most two lines. Without a checker the list is just emptied.
void TutoStepEditor::CheckSpell()
{
    mController->mSpellWarnings.clear();
    if (mController->mSpellChecker != nullptr)
        for (const auto& row : mSubsteps)
            for (std::string& line :
                 SpellLines(*mController->mSpellChecker, row->GetTextEditor().getText().toStdString()))
                mController->mSpellWarnings.push_back(std::move(line));
    ShowWarnings();
}

void TutoStepEditor::ShowWarnings()
{
    // A destroyed label removes itself from the container, so the old lines vanish before new ones
    // are added.
    mWarnings.clear();
    for (const std::string& line : mController->mSpellWarnings) {
        auto label = std::make_unique<juce::Label>();
        label->setText(juce::String::fromUTF8(line.c_str(), static_cast<int>(line.size())), juce::dontSendNotification);
        label->setFont(juce::Font(16.0f));
        mWarningContainer.addAndMakeVisible(*label);
        mWarnings.push_back(std::move(label));
    }
    // The labels get their positions, and the container its height, only in resized.
    resized();
    repaint();
}

void TutoStepEditor::comboBoxChanged(juce::ComboBox* box)
{
    for (int row = 0; row < kRows; ++row)
        if (box == mSlotBoxes[row].get())
            ChangeSlot(row);
}

// Gives the row's target the slot chosen in its box, keyed by the target's name. A row without a
// target, an empty selection (id 0) and a text that IdByName doesn't hold are ignored.
void TutoStepEditor::ChangeSlot(int row)
{
    if (mController == nullptr)
        return;
    DeclarativeUI::SmartComponent* target = mController->GetSignalTarget(row);
    juce::ComboBox& box = *mSlotBoxes[row];
    if (target == nullptr || box.getSelectedId() == 0 || box.getText().isEmpty())
        return;
    const std::string name = target->getName().toStdString();
    const auto& slots = SwitchState::IdByName();
    const auto found = slots.find(box.getText().toStdString());
    if (found == slots.end())
        return;
    // Removal comes first; the other way round it could take away the slot just set.
    mController->RemoveSignal(name);
    mController->SetSignalSlot(name, found->second);
}

// Writes a valid title through to the step and to an existing title attribute of its screen
// element. An invalid one leaves the step's last valid title in place and puts a message in the
// editor.
void TutoStepEditor::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mTitleEditor || mController == nullptr)
        return;
    const juce::String text = mTitleEditor.getText();
    if (!IsValidName(text)) {
        // The false suppresses the change message; otherwise this text would come back here as if
        // it had been typed.
        mTitleEditor.setText("Wrong character in step name !", false);
        return;
    }
    StepController* step = mController->CurrentStep();
    if (!mController->mTutoOpen || step == nullptr)
        return;
    step->mTitle = text.toStdString();
    if (step->mScreen == nullptr)
        return;
    if (rapidxml::xml_attribute<char>* title = step->mScreen->first_attribute("title")) {
        step->mScreen->insert_attribute(title, XMLUtils::AllocateAttribute(*mController->mDocument, "title", 0,
                                                                           step->mTitle.c_str(), step->mTitle.size()));
        step->mScreen->remove_attribute(title);
    }
}

void TutoStepEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mButtonWidth = w / 6;
    const int titleWidth = TextWidth(mTitleLabel) + kMargin;
    mTitleLabel.setBounds(kMargin, 0, titleWidth, kRowHeight);
    mTitleEditor.setBounds(2 * kMargin + titleWidth, 0, kTitleEditorWidth, kRowHeight);
    mPresetLabel.setBounds((w - kTitleEditorWidth) / 2, 0, kTitleEditorWidth, kRowHeight);
    mPresetButton.setBounds(w - kTitleEditorWidth, 0, kTitleEditorWidth, kRowHeight);
    for (int row = 0; row < kRows; ++row) {
        // Columns are an eighth of the width, 10 apart: at width 960, row 5 starts at 20 + 5 * 130
        // = 670 and ends at 790.
        const int x = 2 * kMargin + row * (kMargin + w / 8);
        mTargetButtons[row]->setBounds(x, 50, w / 8, kRowHeight);
        mSlotBoxes[row]->setBounds(x, 80, w / 8, kRowHeight);
    }
    // The texts get five sixths of the height less 165. At height 700 that is 583 - 165 = 418, so
    // the viewport ends at 533.
    const int viewportHeight = static_cast<int>(std::floor(h * 0.8333333)) - 165;
    mSubstepViewport.setBounds(2 * kMargin, 115, w - 3 * kMargin, viewportHeight);
    const int rows = static_cast<int>(mSubsteps.size());
    // The height follows the number of rows, 65 each, so that the viewport can scroll: four rows
    // make 260.
    mSubstepContainer.setBounds(2 * kMargin, 115, w - 4 * kMargin, (kSubstepHeight + kSubstepGap) * rows);
    for (int i = 0; i < rows; ++i)
        mSubsteps[static_cast<std::size_t>(i)]->setBounds(0, (kSubstepHeight + kSubstepGap) * i, w - 4 * kMargin,
                                                          kSubstepHeight);
    const int bottom = 115 + viewportHeight;
    const int warningsWidth = TextWidth(mWarningsLabel);
    mWarningsLabel.setBounds(0, bottom + kMargin, warningsWidth, 20);
    mSpellButton.setBounds(warningsWidth + kMargin, bottom + kMargin, warningsWidth, 20);
    // The height leaves 10 pixels above the bottom buttons: at height 700 the viewport starts at
    // 563, is 97 high and ends at 660, and the buttons start at 670.
    mWarningViewport.setBounds(0, bottom + kMargin + 20, w - 2 * kMargin, h - bottom - 70);
    const int lines = static_cast<int>(mWarnings.size());
    mWarningContainer.setBounds(0, bottom + kMargin + 20, w, kWarningHeight * lines);
    for (int i = 0; i < lines; ++i)
        mWarnings[static_cast<std::size_t>(i)]->setBounds(0, kWarningHeight * i, w - 4 * kMargin, kWarningHeight);
    mAddButton.setBounds(0, h - kRowHeight, mButtonWidth, kRowHeight);
    mComponentSelectionButton.setBounds(w - 2 * mButtonWidth, h - kRowHeight, mButtonWidth, kRowHeight);
    mZonesButton.setBounds(w - mButtonWidth, h - kRowHeight, mButtonWidth, kRowHeight);
}

void TutoStepEditor::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
