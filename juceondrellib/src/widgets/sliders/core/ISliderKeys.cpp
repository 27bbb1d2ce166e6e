// The slider's keys: the arrows step the value of a focused slider as a host-visible edit.
#include "ISlider.h"

#include "DeclarativeUI/attributes/IParameterController.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::kNoParamId;

bool ISlider::keyPressed(const juce::KeyPress& key)
{
    // The base class sees the key first, and a key it consumes never steps the value.
    if (SmartComponent::keyPressed(key))
        return true;
    const int direction = ArrowDirection(key);
    if (direction == 0 || !IsActive())
        return false;
    // From here the key counts as handled, even when StepValue finds no main parameter or the
    // value already sits at an end.
    Guarded("keyPressed", [&] { StepValue(direction); });
    return true;
}

int ISlider::ArrowDirection(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    // Shift is not tested, so Shift with an arrow steps like the arrow alone.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return 0;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return 1;
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return -1;
    return 0;
}

void ISlider::StepValue(int direction)
{
    const ParamId id = GetMainParamId();
    if (id == kNoParamId)
        return;
    IParameterController& controller = GetParameterController(id);
    const int items = controller.GetItemCount();
    // A step is one item: 5 items give 1/4 = 0.25. With 0 or 1 items the fixed key step applies,
    // which also avoids a division by zero.
    const float step = items > 1 ? 1.0f / static_cast<float>(items - 1) : kKeyStep;
    const float target = std::clamp(GetDisplayValue(id) + static_cast<float>(direction) * step, 0.0f, 1.0f);
    // Begin and end enclose the write, so that each key press is one complete gesture.
    controller.BeginEdit();
    SetMainParamValue(target);
    controller.EndEdit();
}

} // namespace Ondrel::JuceOndrelLib
