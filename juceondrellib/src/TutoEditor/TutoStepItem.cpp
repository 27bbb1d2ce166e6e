/*
 * Sets up, lays out and paints a toggle button holding two labels and a remove button, and listens
 * for clicks on itself and on that button. Mouse enter and exit flip a hover flag and ask for a
 * repaint; painting then layers background, hover fill and selection outline. Both kinds of click
 * end in buttonClicked, which hands the stored step id to the controller.
 */
#include "TutoEditor/TutoStepItem.h"

#include "TutoEditor/TutoEditorController.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::TutoEditor {

TutoStepItem::TutoStepItem(const juce::String& buttonName, TutoEditorController* controller, int stepId,
                           const juce::String& caption, const juce::String& title, bool selected)
    : juce::ToggleButton(buttonName), mController(controller), mStepId(stepId), mSelected(selected)
{
    mNumberLabel.setText(caption, juce::dontSendNotification);
    mTitleLabel.setText(title, juce::dontSendNotification);
    for (juce::Label* label : {&mNumberLabel, &mTitleLabel}) {
        // The labels let clicks fall through, so pressing the text counts as pressing the row.
        label->setInterceptsMouseClicks(false, true);
        addAndMakeVisible(*label);
    }
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemoveButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF8B0000));
    addAndMakeVisible(mRemoveButton);
    addListener(this);
    mRemoveButton.addListener(this);
}

TutoStepItem::~TutoStepItem()
{
    mRemoveButton.removeListener(this);
    removeListener(this);
}

juce::String TutoStepItem::ShownTitle(const std::string& title)
{
    // The cut comes before the line feeds go, so a title with three line feeds among its first 50
    // characters shows 47.
    const juce::String text = juce::String::fromUTF8(title.c_str(), static_cast<int>(title.size()));
    return text.substring(0, static_cast<int>(kShownTitleLength)).removeCharacters("\n");
}

void TutoStepItem::mouseEnter(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseEnter(event);
    mHover = true;
    repaint();
}

void TutoStepItem::mouseExit(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseExit(event);
    mHover = false;
    repaint();
}

void TutoStepItem::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    if (mHover)
        g.fillAll(mHoverColour);
    if (mSelected) {
        g.setColour(mSelectedColour);
        g.drawRect(getLocalBounds().toFloat(), 2.0f);
    }
}

void TutoStepItem::paintButton(juce::Graphics& g, bool /*isMouseOver*/, bool /*isButtonDown*/)
{
    paint(g);
}

void TutoStepItem::resized()
{
    // Children are 20 pixels high and centred: a row 60 high puts them at y = 20. The title takes
    // half the row's width up to 400 pixels, so 300 in a row 600 wide.
    const int y = (getHeight() - 20) / 2;
    mNumberLabel.setBounds(20, y, 50, 20);
    mTitleLabel.setBounds(90, y, std::min(getWidth() / 2, 400), 20);
    mRemoveButton.setBounds(getWidth() - 70, y, 50, 20);
}

void TutoStepItem::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    // The controller's notification rebuilds the list, deleting this row: nothing may follow.
    if (button == this)
        mController->SelectStep(mStepId);
    else if (button == &mRemoveButton)
        mController->RemoveStep(mStepId);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
