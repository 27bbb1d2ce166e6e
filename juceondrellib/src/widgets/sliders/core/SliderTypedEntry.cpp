// The strip slider's own mouse rules (drag rates, the jump to a press outside
// the cursor) and the value typed into the text style after a double click.
#include "Slider.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/attributes/IParameterController.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

float Slider::GetDragSensitivity(const juce::MouseEvent& e, ParamId /*id*/)
{
    // The text and icon styles do not follow the pointer; the base follows it along the slider's length.
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
        return kNoSensitivity;
    if (mFineTune && IsPopupMenuClick(e.mods))
        return mFineSensitivity;
    if (mStepCount > 0 && mStyle == kVerticalFader && getHeight() > 0)
        return 0.5f / static_cast<float>(getHeight());
    return mSensitivity;
}

void Slider::mouseDown(const juce::MouseEvent& e)
{
    ISlider::mouseDown(e);
    Guarded("mouseDown", [&] { JumpToClick(e); });
}

void Slider::JumpToClick(const juce::MouseEvent& e)
{
    if ((mJumpOnlyAwayFromThumb && mFaderCursorSize <= 0) || !IsActive() || IsAssigning() || GetEntries().empty())
        return;
    const bool vertical = mStyle == kVerticalFader || mStyle == kVerticalBar || mStyle == kVerticalFaderAndBar ||
                          mStyle == kDraggableIcon;
    if (!vertical && !IsHorizontalStyle())
        return;
    const int w = getWidth();
    const int h = getHeight();
    const int length = vertical ? h : w;
    if (length <= 0)
        return;
    // A reference height of 0 (children not loaded yet) counts as the current height.
    const double reference = GetReferenceHeight() > 0 ? GetReferenceHeight() : h;
    const double tolerance = static_cast<double>(mFaderCursorSize) * h / reference;
    const float u = vertical ? std::clamp(1.0f - e.position.y / static_cast<float>(h), 0.0f, 1.0f)
                             : std::clamp(e.position.x / static_cast<float>(w), 0.0f, 1.0f);
    if (mJumpOnlyAwayFromThumb &&
        (tolerance <= 0.0 || std::fabs(static_cast<double>(u - GetDisplayedPosition())) <= tolerance * 0.5 / length))
        return;
    SetMainParamValue(u);
    // The drag goes on from the value jumped to.
    mGuiOldValueNormalized = GetDisplayValue(GetMainParamId());
}

void Slider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (mTextEditor == nullptr) {
        ISlider::mouseDoubleClick(e);
        return;
    }
    if (IsAssigning() || !IsActive())
        return;
    OpenTextEditor();
    SmartComponent::mouseDoubleClick(e);
}

void Slider::LayoutChildren()
{
    ISlider::LayoutChildren();
    if (mTextEditor != nullptr)
        mTextEditor->setBounds(getLocalBounds());
}

void Slider::OpenTextEditor()
{
    juce::TextEditor& editor = *mTextEditor;
    if (mFocusedBgColour)
        editor.setColour(juce::TextEditor::backgroundColourId, *mFocusedBgColour);
    editor.setBounds(getLocalBounds());
    editor.setText(juce::String::fromUTF8(GetValueText(DeclarativeUI::kNoParamId).c_str()), false);
    editor.setVisible(true);
    if (juce::Component::getCurrentlyModalComponent() != this)
        enterModalState(false);
    DeclarativeUI::KeysRecord::Give(editor);
    editor.selectAll();
    editor.setCaretVisible(true);
}

void Slider::CloseTextEditor()
{
    if (mTextEditor == nullptr)
        return;
    if (mFocusedBgColour)
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, Background().GetColour());
    if (isCurrentlyModal(false))
        exitModalState(0);
    mTextEditor->setVisible(false);
    mTextEditor->setCaretVisible(false);
}

bool Slider::CommitTypedText(const std::string& text)
{
    try {
        float position;
        if (mStepCount < 1) {
            const float y = std::stof(text);
            // A number past the range stops at its end.
            position = std::clamp(GetEffectiveMapping(GetMainParamId()).ValueToPosition(y), 0.0f, 1.0f);
        } else {
            const int k = std::max(0, std::stoi(text) - mDiscreteValueOffset);
            position = mStepCount == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(mStepCount - 1);
        }
        // The typed value is the parameter's, whichever way the slider shows it.
        SetMainParamValue(mReverse ? 1.0f - position : position);
        return true;
    } catch (const std::out_of_range&) {
        std::cout << "std::out_of_range" << std::flush;
    } catch (const std::invalid_argument&) {
        std::cout << "std::invalid_argument" << std::flush;
    }
    return false;
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    Guarded("typed value", [&] { CommitTypedText(editor.getText().toStdString()); });
    CloseTextEditor();
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    CloseTextEditor();
}

void Slider::textEditorFocusLost(juce::TextEditor&)
{
    CloseTextEditor();
}

void Slider::inputAttemptWhenModal()
{
    if (IsEditorShown())
        CloseTextEditor();
}

} // namespace Ondrel::JuceOndrelLib
