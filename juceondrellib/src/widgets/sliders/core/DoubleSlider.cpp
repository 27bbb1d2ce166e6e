/*
 * Runs one knob over two parameters by switching which list entry is the main one around each
 * mouse gesture. Press and release both choose the entry before handing the event to Slider, so
 * the base class edits whichever parameter is current. The release then goes back to the first
 * entry, which is the resting state.
 */
#include "DoubleSlider.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"

#include <exception>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<DeclarativeUI::SmartComponent> DoubleSlider::Create(rapidxml::xml_node<char>* node,
                                                                    const std::string& name,
                                                                    IMidiAssignmentManager* midiManager,
                                                                    DeclarativeUI::SShared& shared)
{
    SNodeReading read = ReadNode(node, name, shared);
    // Focused colours and typed values are the single slider's only.
    read.attribute.focusedBgColour.reset();
    // The attributes are changed before the constructor and LoadMainImage receive them.
    read.attribute.focusedBorderColour.reset();
    read.attribute.typeValue = false;
    auto slider =
        std::make_unique<DoubleSlider>(name, read.base, read.attribute, shared.mGenerator, read.parameters.paramIds);
    slider->LoadMainImage(read.attribute, "double slider");
    slider->BindParameters(node, name, midiManager, shared, read.parameters);
    return slider;
}

void DoubleSlider::SelectParam(std::size_t index)
{
    // An index past the list is ignored, so the return to entry 0 after a release does nothing on
    // a slider with no entries.
    if (index >= GetEntries().size())
        return;
    SetCurrentParamIdx(static_cast<int>(index));
    SetMainParamIndex(index);
    try {
        RefreshStepCount();
    } catch (const std::exception& error) {
        // A configuration error met in a mouse handler is logged: throwing would take the host down.
        OLOG("gui", CLog::kError, getName().toStdString(), ": ", error.what());
    }
    // Runs even after a logged error, and GetMainParamId already names the newly selected entry
    // here.
    UpdateViewFromModel(GetMainParamId());
}

void DoubleSlider::SelectForModifiers(const juce::MouseEvent& e)
{
    // With a single parameter there is nothing to switch to, and MIDI learn is not told either.
    if (GetEntries().size() < 2)
        return;
    const bool popup = IsPopupMenuClick(e.mods);
    if (popup) {
        // This comes before the switch, so it reaches the parameter that was current until now:
        // the first one on a press.
        GetParameterController(GetMainParamId()).SelectForMidiLearn(true, false);
        SelectParam(1);
    }
    if (e.mods.isShiftDown()) {
        SelectParam(1);
        // Here the main parameter is already the second. Shift alone passes false; Shift with a
        // popup click passes true, so both parameters are selected on that press.
        GetParameterController(GetMainParamId()).SelectForMidiLearn(popup, false);
    }
}

void DoubleSlider::mouseDown(const juce::MouseEvent& e)
{
    SelectForModifiers(e);
    Slider::mouseDown(e);
}

void DoubleSlider::mouseUp(const juce::MouseEvent& e)
{
    SelectForModifiers(e);
    Slider::mouseUp(e);
    // Must stay last: Slider::mouseUp has to finish the gesture on the parameter that it was
    // editing.
    SelectParam(0);
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent& /*e*/)
{
    // Slider's own double-click handling is not called.
    ResetAllToDefault(true);
}

float DoubleSlider::GetDragSensitivity(const juce::MouseEvent& e, ParamId id)
{
    // Skipping the base class here means that its sensitivity rules apply only while Ctrl is held.
    if (!e.mods.isCtrlDown())
        return mSensitivity;
    return Slider::GetDragSensitivity(e, id);
}

} // namespace Ondrel::JuceOndrelLib
