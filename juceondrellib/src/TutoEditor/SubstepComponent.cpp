/*
 * Edits one entry of the current step's mSubsteps in place. The row keeps only an index and looks
 * the entry up on each edit, while removal goes through the controller, whose notification makes
 * the views rebuild.
 */
#include "TutoEditor/SubstepComponent.h"

#include "DeclarativeUI/builder/SharedConstants.h"
#include "TutoEditor/TutoEditorController.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

SubstepComponent::SubstepComponent(TutoEditorController* controller, int substepIndex)
    : mSubstepIndex(substepIndex), mController(controller)
{
    mTextEditor.setMultiLine(true, true);
    mTextEditor.setReturnKeyStartsNewLine(true);
    // Items 1 to 10: the text styles after "title", whose id is the item id.
    for (int id = 1; id < static_cast<int>(TextStyle::kNames.size()); ++id)
        mStyleBox.addItem(juce::String(std::string(TextStyle::kNames[static_cast<std::size_t>(id)])), id);
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    addAndMakeVisible(mTextEditor);
    addAndMakeVisible(mStyleBox);
    addAndMakeVisible(mRemoveButton);
    mTextEditor.addListener(this);
    mStyleBox.addListener(this);
    mRemoveButton.addListener(this);
}

SubstepComponent::~SubstepComponent()
{
    // Detaches the button while mLookAndFeel still exists, so that no component is left pointing
    // to it.
    mRemoveButton.setLookAndFeel(nullptr);
}

std::pair<std::string, int>* SubstepComponent::Substep() const
{
    // Looked up on each call and not cached: erasing a substep or changing the step would leave a
    // stored pointer dangling.
    if (mController == nullptr || !mController->mTutoOpen)
        return nullptr;
    StepController* step = mController->CurrentStep();
    if (step == nullptr || mSubstepIndex < 0 || static_cast<std::size_t>(mSubstepIndex) >= step->mSubsteps.size())
        return nullptr;
    return &step->mSubsteps[static_cast<std::size_t>(mSubstepIndex)];
}

void SubstepComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Integer shares of the width: at w = 160 the text gets 140 pixels, then the style box and the
    // button 10 each. At w = 100 they end at 87, 93 and 99.
    mTextEditor.setBounds(0, 0, 7 * w / 8, h);
    mStyleBox.setBounds(7 * w / 8, h / 4, w / 16, h / 2);
    mRemoveButton.setBounds(15 * w / 16, h / 4, w / 16, h / 2);
}

void SubstepComponent::buttonClicked(juce::Button* button)
{
    // The controller's notification deletes this row: nothing may follow.
    if (button == &mRemoveButton && mController != nullptr)
        mController->RemoveSubstep(mSubstepIndex);
}

void SubstepComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mTextEditor)
        return;
    // Changes the step without a notification, so the row being typed in is not rebuilt under the
    // cursor.
    if (auto* substep = Substep())
        substep->first = mTextEditor.getText().toStdString();
}

void SubstepComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mStyleBox)
        return;
    if (auto* substep = Substep())
        substep->second = mStyleBox.getSelectedId();
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
