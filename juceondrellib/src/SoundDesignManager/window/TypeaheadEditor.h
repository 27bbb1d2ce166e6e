#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ObserverSoundDesigner.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;
class TypeaheadPopupMenu;

// A one-line field for a parameter name with a suggestion window: the names
// of the loaded instrument's parameters that contain the typed text (without
// regard to case), offered once the scope's presets share one instrument.
class TypeaheadEditor : public juce::Component,
                        public juce::TextEditor::Listener,
                        public juce::KeyListener,
                        public juce::Timer,
                        public ObserverSoundDesigner {
public:
    static constexpr int kTimerMs = 200;
    static constexpr int kMaxRows = 15;

    TypeaheadEditor(SoundDesignerModeController& controller, std::string hintText);
    ~TypeaheadEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void timerCallback() override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void OnTaskFinished(const int& currentTab) override;
    void OnSelectionChanged() override {}

    // Filters the names by the field's text and opens, moves, refreshes or
    // closes the suggestion window.
    void ShowMenu();

    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    TypeaheadPopupMenu* GetPopup() const { return mPopup.get(); }
    const std::vector<std::string>& GetMatches() const { return mMatches; }
    const std::vector<std::string>& GetNames() const { return mNames; }

    // The part whose parameters are offered; 0: every part.
    int mPartSelector = 1;
    // Whether the plug-in's process is the foreground application.
    std::function<bool()> mIsForeground = [] { return juce::Process::isForegroundProcess(); };

private:
    void ClosePopup();
    void StopWatching();
    void Choose(const std::string& text);
    bool HasFocusInside(const juce::Component* component) const;

    std::vector<std::string> mMatches;
    std::unique_ptr<TypeaheadPopupMenu> mPopup;
    std::vector<std::string> mNames;
    juce::TextEditor mTextEditor;
    SoundDesignerModeController& mController;
    std::string mHintText;
    bool mGlobalListener = false;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
