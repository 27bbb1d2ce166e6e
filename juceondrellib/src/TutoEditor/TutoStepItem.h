#pragma once

#include "TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Ondrel::JuceOndrelLib::TutoEditor {

class TutoEditorController;

// One row of the step list: the step's number and the start of its title.
// A click selects the step, "Remove" deletes it; the current step's row is
// outlined, a row under the mouse lit.
class TutoStepItem : public juce::ToggleButton, public juce::Button::Listener {
public:
    static constexpr std::size_t kShownTitleLength = 50;

    TutoStepItem(const juce::String& buttonName, TutoEditorController* controller, int stepId,
                 const juce::String& caption, const juce::String& title, bool selected);
    ~TutoStepItem() override;

    // The first kShownTitleLength code points of title, line feeds removed.
    static juce::String ShownTitle(const std::string& title);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    int GetStepId() const { return mStepId; }
    bool IsSelected() const { return mSelected; }
    juce::Label& GetNumberLabel() { return mNumberLabel; }
    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

    static constexpr juce::uint32 kBackground = 0xFF27272D;
    static constexpr juce::uint32 kSelected = 0xFF007491;
    static constexpr juce::uint32 kHover = 0xFF47474D;

private:
    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Label mNumberLabel;
    juce::Label mTitleLabel;
    juce::TextButton mRemoveButton{"Remove"};
    int mStepId;
    juce::Colour mBackground{kBackground};
    juce::Colour mSelectedColour{kSelected};
    juce::Colour mHoverColour{kHover};
    bool mHover = false;
    bool mSelected;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
