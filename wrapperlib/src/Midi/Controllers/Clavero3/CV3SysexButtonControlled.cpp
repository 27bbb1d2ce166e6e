/*
 * Ties a display button to one parameter, in one of two modes. By default the second line shows
 * the value text, and while the button is on the encoder nudges the parameter. With
 * "param-control-state" the toggle mirrors the parameter instead, in both directions, and there is
 * no value line. Changes come in through OnParamChanged and go out through the controller, and a
 * signal passes value text and button index to whatever is connected. The controller holds a raw
 * pointer to the button between constructor and destructor, so it must outlive the button.
 */
#include "Midi/Controllers/Clavero3/CV3SysexButtonControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <stdexcept>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

// The keyboard's edits come in with this source tag.
constexpr int32_t kHardwareSource = 2;

// A missing attribute leaves flag as it was, so the member's default holds.
void ReadBool(const rapidxml::xml_node<char>& node, const char* name, SysexShared& shared, bool& flag)
{
    if (node.first_attribute(name) == nullptr)
        return;
    flag = xml_tools::GetBoolAttributeValue(XMLUtils::GetAttributeString(shared, name, &node, nullptr, ""),
                                            std::string_view(node.name(), node.name_size()), name);
}

// Passes the id through so that the check can sit in the constructor's initialiser list.
uint32_t CheckedParamId(std::string_view name, uint32_t paramId)
{
    if (paramId == ParamIds::kInvalid)
        throw Ondrel::CException("CV3SysexButtonControlled - Unknown parameter for comp " + std::string(name),
                                 "CV3SysexButtonControlled", 136);
    return paramId;
}

} // namespace

CV3SysexButtonControlled::CV3SysexButtonControlled(std::string_view name, uint32_t paramId, BaseController& controller)
    : CV3SysexButton(name), IMidiControllerParamListener(controller), mController(controller),
      mParamId(CheckedParamId(name, paramId)),
      mSendParamValueAndIndex(std::make_unique<NamedSignal<void(const std::string&, int)>>()),
      mResetControl(std::make_unique<NamedSignal<void()>>())
{
    // Checked before registering: when a constructor throws, its destructor does not run, so the
    // unregistering there would never happen.
    if (controller.GetParamDescriptor(paramId).mName.empty())
        throw std::logic_error("ParamInterface " + std::to_string(paramId) + " not found");
    controller.RegisterController(mParamId, this);
    RegisterSignal("SendParamValueAndIndex", UI::e_void_string_int, mSendParamValueAndIndex.get());
    RegisterSignal("ResetControl", UI::e_void_void, mResetControl.get());
    ConnectShown([this] { OnShown(); });
}

CV3SysexButtonControlled::~CV3SysexButtonControlled()
{
    // No change may reach the button once it starts going.
    mController.UnregisterController(mParamId, this);
    // The base destructor calls this too, but only after this class's members are gone, and the
    // shown callback reads them.
    EndSlotConnections();
}

std::unique_ptr<CV3SysexButtonControlled> CV3SysexButtonControlled::Create(const rapidxml::xml_node<char>& node,
                                                                           const std::string& name, SysexShared& shared)
{
    const std::string param = XMLUtils::GetRequiredAttributeString(shared, "param", &node);
    // Without a controller no name can be looked up; passing kInvalid makes this call throw, so
    // the dereference below is not reached.
    if (shared.mController == nullptr)
        CheckedParamId(name, ParamIds::kInvalid);
    auto button = std::make_unique<CV3SysexButtonControlled>(name, shared.mController->GetFunParamNameToId(0)(param),
                                                             *shared.mController);
    return button;
}

void CV3SysexButtonControlled::OnAllLoaded(SysexShared& shared)
{
    CV3SysexButton::OnAllLoaded(shared);
    // Read here and not in the constructor, because the text depends on mShowUnit, which
    // SetAttributes sets after construction.
    mValueText = CurrentValueText(ParamValue::FromFloat(mController.GetParamNormalizedValue(mParamId)));
}

std::string CV3SysexButtonControlled::CurrentValueText(const ParamValue& value) const
{
    return IMidiControllerParamListener::GetValueText(mParamId, value, mShowUnit);
}

// The encoder belongs to this button only while it is shown, on and not mirroring its parameter;
// other events go to the base class. A click just emits ResetControl and does not touch the
// parameter itself.
bool CV3SysexButtonControlled::HandleHardwareEvent(HardwareEvent& event)
{
    if (IsEffectivelyShown() && mToggleState && !mParamControlState) {
        if (event.kind == HardwareEvent::kEncoderClick) {
            (*mResetControl)();
            return true;
        }
        if (event.kind == HardwareEvent::kEncoderTurn) {
            mController.NudgeParamValue(mParamId, {event.steps, event.fraction});
            return true;
        }
    }
    return CV3SysexButton::HandleHardwareEvent(event);
}

// The base class takes the new state first, so that what follows works with the button already
// switched. Switching off in the default mode sends nothing.
void CV3SysexButtonControlled::SetToggleState(bool on, bool notify)
{
    CV3SysexButton::SetToggleState(on, notify);
    if (mParamControlState) {
        const bool paramOn = mController.GetParamNormalizedValue(mParamId) > 0.5f;
        // Writing only on a difference ends the round trip when a change comes in through
        // OnParamChanged, and keeps values between the ends: at 0.7 the parameter already counts
        // as on and is not pushed to 1. Exactly 0.5 counts as off.
        if (paramOn != on)
            SetParam(on ? 1.0f : 0.0f);
    } else if (on) {
        SendValueAndIndex();
    }
}

void CV3SysexButtonControlled::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    CV3SysexButton::SetAttributes(node, shared);
    ReadBool(node, "unit", shared, mShowUnit);
    ReadBool(node, "param-control-state", shared, mParamControlState);
}

// Puts the parameter back to its default, or to 0 when the default is not a float.
void CV3SysexButtonControlled::OnLongPress()
{
    CV3SysexButton::OnLongPress();
    const ParamValue& defaultValue = mController.GetParamDescriptor(mParamId).mDefaultValue;
    SetParam(defaultValue.IsFloat() ? defaultValue.GetFloat() : 0.0f);
}

// With an empty second line DisplayImpl counts one line at most, so a mirroring button shows its
// title alone.
std::string CV3SysexButtonControlled::GetLineText(bool firstLine) const
{
    if (firstLine)
        return CV3SysexButton::GetLineText(true);
    return mParamControlState ? std::string() : mValueText;
}

void CV3SysexButtonControlled::OnParamChanged(uint32_t id, const ParamValue& value)
{
    if (id != mParamId)
        return;
    if (mParamControlState) {
        // A data value logs and counts as off.
        SetToggleState(value.GetFloat() > 0.5f, true);
        return;
    }
    std::string text = CurrentValueText(value);
    // A change too small to alter the text causes neither a signal nor a redraw.
    if (text == mValueText)
        return;
    mValueText = std::move(text);
    // Sent whether the button is on or off, and with an empty text too, unlike in
    // SendValueAndIndex. The new text is stored before the redraw because GetLineText reads it
    // from mValueText.
    if (mIndex)
        (*mSendParamValueAndIndex)(mValueText, static_cast<int>(*mIndex));
    Display(false);
}

void CV3SysexButtonControlled::SetParam(float normalized)
{
    ParamValue value = ParamValue::FromFloat(normalized);
    mController.SetParamValue(kHardwareSource, mParamId, value);
}

// The index sent counts from 0. Nothing goes out while the value text is empty, as it is until
// OnAllLoaded has run.
void CV3SysexButtonControlled::SendValueAndIndex()
{
    if (mIndex && !mValueText.empty())
        (*mSendParamValueAndIndex)(mValueText, static_cast<int>(*mIndex));
}

// A button that is already on when it comes into view announces its value again, since no toggle
// will do it.
void CV3SysexButtonControlled::OnShown()
{
    if (!mParamControlState && mToggleState)
        SendValueAndIndex();
}

} // namespace Ondrel::WrapperLib
