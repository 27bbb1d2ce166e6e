#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundDesignManager/window/SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The "Export" tab: buttons that start the export and import tasks (after
// asking for a file, a folder or a factory bank where needed), the choice of
// the export folder and its label. The dialogs and the bank menu open
// asynchronously; the rest of a click runs in their callbacks.
class TabExport : public juce::Component, public juce::Button::Listener {
public:
    explicit TabExport(SoundDesignerModeController& controller);
    ~TabExport() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // The factory banks the bank menu offers, in menu order.
    static std::vector<std::string> FactoryBankNames();

    juce::Label& GetFolderLabel() { return mFolderLabel; }
    juce::Label& GetSelectionLabel() { return mSelectionLabel; }
    // The buttons in declaration order.
    std::vector<juce::TextButton*> GetButtons();

private:
    void SetUpButton(juce::TextButton& button);
    void StartImport(void (SoundDesignerModeController::*task)(), const std::string& title);
    void ChooseFactoryBank();
    void ChooseFolder();
    void ChooseParameterExport(bool difference);
    // The path of a dialog's answer; empty when cancelled.
    static std::string ChosenPath(const juce::Array<juce::File>& results);

    SDLookAndFeel mLookAndFeel;
    juce::TextButton mYamlButton{"Export to Yaml"};
    juce::TextButton mInAppButton{"Export to InApp"};
    juce::TextButton mCsvButton{"Export to .CSV"};
    juce::TextButton mCommentsButton{"Export Comments"};
    juce::TextButton mArtistsButton{"Export Artists"};
    juce::TextButton mSpellButton{"Spell Issues"};
    juce::TextButton mFactoryImportButton{"Import As Factory"};
    juce::TextButton mDefaultImportButton{"Import As Default"};
    juce::TextButton mCommentsImportButton{"Import Comments"};
    juce::Label mSelectionLabel{{}, "Actions on presets selected in the result list:"};
    juce::TextButton mAllParametersButton{"Export all params\nto .CSV"};
    juce::TextButton mDifferenceButton{"Export diff between\npresets to .CSV"};
    juce::TextButton mFolderButton{"Select Folder"};
    juce::Label mFolderLabel;
    SoundDesignerModeController& mController;
    juce::Colour mBackground;
    // Callbacks of dialogs still open check it before touching the tab.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
