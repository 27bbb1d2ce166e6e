#pragma once

#include "TutoEditor/TELookAndFeel.h"
#include "TutoEditor/TutoCompObserver.h"
#include "TutoEditor/TutoEditorToolbar.h"
#include "TutoEditor/TutoStepEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Ondrel::JuceOndrelLib::TutoEditor {

class TutoEditorController;
class TutoStepItem;

// The tutorial editor window's content: on the left the toolbar, the step
// list and "New Step", "Move Up", "Move Down"; on the right the step editor.
// The list is rebuilt from the controller on every notification.
class ContentWindow : public juce::Component, public juce::Button::Listener, public TutoCompObserver {
public:
    explicit ContentWindow(TutoEditorController* controller);
    ~ContentWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void Update() override;
    // The step editor, the list and its viewport (hidden while the toolbar shows a dialog).
    void SetEditingAreaVisible(bool visible);

    TutoEditorToolbar& GetToolbar() { return mToolbar; }
    TutoStepEditor& GetStepEditor() { return mStepEditor; }
    juce::Component& GetListContainer() { return mListContainer; }
    juce::Viewport& GetListViewport() { return mListViewport; }
    juce::TextButton& GetNewStepButton() { return mNewStepButton; }
    juce::TextButton& GetMoveUpButton() { return mMoveUpButton; }
    juce::TextButton& GetMoveDownButton() { return mMoveDownButton; }
    std::vector<TutoStepItem*> GetItems() const;

private:
    void DeleteItems();

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Colour mBackground;
    TutoEditorToolbar mToolbar;
    TutoStepEditor mStepEditor;
    juce::Component mListContainer;
    juce::Viewport mListViewport;
    juce::TextButton mNewStepButton{"New Step"};
    juce::TextButton mMoveUpButton{"Move Up"};
    juce::TextButton mMoveDownButton{"Move Down"};
    int mStepCount = 0;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
