#include "widgets/sliders/WithFader.h"

#include "widgets/sliders/ISlider.h"

namespace Ondrel::JuceOndrelLib {

float WithFader::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    constexpr int kPopupMenuClick = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
    if ((e.mods.getRawFlags() & kPopupMenuClick) != 0)
        return ISlider::kNoSensitivity;
    ISlider& slider = GetSlider();
    if (slider.GetParamItemCount(static_cast<DeclarativeUI::ParamId>(id)) <= 0)
        return ISlider::kNoSensitivity;
    if (slider.mDragDirection == ISliderAttribute::kHorizontal || slider.mFollowMouse || slider.getHeight() <= 0)
        return ISlider::kNoSensitivity;
    return 0.5f / static_cast<float>(slider.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
