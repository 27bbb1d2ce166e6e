#pragma once

#include "TutoEditor/TELookAndFeel.h"
#include "TutoEditor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::TutoEditor {

class SubstepComponent;
class TutoEditorController;

// The right-hand panel of the tutorial editor: the current step's title,
// six signal-target rows, its texts, the component and zone selection, the
// capture of the plug-in state as the step's preset and a spell check.
// Rebuilt from the controller on every notification; edits go straight into
// the step and its element.
class TutoStepEditor : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener,
                       public TutoCompObserver {
public:
    static constexpr int kRows = 6;
    static constexpr juce::uint32 kBackground = 0xFF27272D;

    explicit TutoStepEditor(TutoEditorController* controller);
    ~TutoStepEditor() override;

    void Update() override;
    void UpdateSignalRows();
    void CloseZonesEditor();
    // The spell check of every substep row into the controller's warning lines.
    void CheckSpell();
    // Stores the plug-in state as the current step's preset; file-system errors throw.
    void CapturePreset();

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void resized() override;
    void paint(juce::Graphics& g) override;

    // Words of text that the checker refuses, one line each: word " -> " suggestions.
    template <class Checker>
    static std::vector<std::string> SpellLines(const Checker& checker, const std::string& text);

    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextEditor& GetTitleEditor() { return mTitleEditor; }
    juce::Label& GetPresetLabel() { return mPresetLabel; }
    juce::TextButton& GetPresetButton() { return mPresetButton; }
    juce::TextButton& GetAddButton() { return mAddButton; }
    juce::TextButton& GetComponentSelectionButton() { return mComponentSelectionButton; }
    juce::TextButton& GetZonesButton() { return mZonesButton; }
    juce::TextButton& GetSpellButton() { return mSpellButton; }
    juce::TextButton& GetTargetButton(int row) { return *mTargetButtons.at(row); }
    juce::ComboBox& GetSlotBox(int row) { return *mSlotBoxes.at(row); }
    juce::Component& GetSubstepContainer() { return mSubstepContainer; }
    juce::Component& GetWarningContainer() { return mWarningContainer; }
    std::vector<SubstepComponent*> GetSubstepRows() const;

private:
    void ClickTargetButton(int row);
    void ClickComponentSelection();
    void ClickZones();
    void AddSubstep();
    void ShowWarnings();
    void ChangeSlot(int row);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Label mTitleLabel;
    juce::TextEditor mTitleEditor;
    juce::Label mPresetLabel;
    juce::TextButton mPresetButton{"Save current state as preloaded preset"};
    juce::Component mSubstepContainer;
    juce::Viewport mSubstepViewport;
    juce::TextButton mAddButton{"Add Text"};
    juce::Component mWarningContainer;
    juce::Viewport mWarningViewport;
    juce::Label mWarningsLabel;
    juce::TextButton mComponentSelectionButton{"Component Selection"};
    juce::TextButton mZonesButton{"Zones Editor"};
    juce::TextButton mSpellButton{"Check Spell"};
    std::map<int, std::unique_ptr<juce::TextButton>> mTargetButtons;
    std::map<int, std::unique_ptr<juce::ComboBox>> mSlotBoxes;
    std::vector<std::unique_ptr<SubstepComponent>> mSubsteps;
    std::vector<std::unique_ptr<juce::Label>> mWarnings;
    int mButtonWidth = 50;
    juce::Colour mBackground{kBackground};
};

template <class Checker>
std::vector<std::string> TutoStepEditor::SpellLines(const Checker& checker, const std::string& text)
{
    static const std::string kTrailing = "?,;:!+&-.";
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        start = text.find_first_not_of(" \t\r\n\f\v", start);
        if (start == std::string::npos)
            break;
        const std::size_t end = text.find_first_of(" \t\r\n\f\v", start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end;
        if (!word.empty() && kTrailing.find(word.back()) != std::string::npos)
            word.pop_back();
        if (checker.IsCorrect(word))
            continue;
        std::string line = word + " -> ";
        for (const std::string& suggestion : checker.Suggest(word))
            line += suggestion + " ";
        lines.push_back(line);
    }
    return lines;
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
