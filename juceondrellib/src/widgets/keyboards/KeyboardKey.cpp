/*
 * Ties one note to a button on its parameter and hands mouse presses and releases straight to
 * SmartComponent, so ButtonControlled's own versions are skipped.
 */
#include "widgets/keyboards/KeyboardKey.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"

namespace Ondrel::JuceOndrelLib {

KeyboardKey::KeyboardKey(const std::string& name, uint32_t note,
                         DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId)
    : ButtonControlled(name, 1, generator, paramId), mNote(note)
{
    mClickOnMouseDown = true;
    mLayoutMode = ByScale;
    // A key without a controller skips this check. Otherwise the throw ends construction, so no
    // key exists on a discrete parameter.
    if (HasController() && GetParameterController(DeclarativeUI::kNoParamId).IsDiscrete())
        throw Ondrel::CException("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                                 "inactive due to a velocity < 0.5",
                                 "KeyboardKey", __LINE__);
}

KeyboardKey::~KeyboardKey() = default;

void KeyboardKey::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
}

void KeyboardKey::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
}

} // namespace Ondrel::JuceOndrelLib
