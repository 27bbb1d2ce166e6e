/*
 * Ties a toggle button to a plug-in parameter, so that a change of either one is carried over to
 * the other. Create reads the parameter and toggle attributes, constructs the button and lets
 * InitFromXml apply the remaining XML. A new state runs through SetToggleState into
 * UpdateModelFromView, which writes and announces the value; a new parameter value enters at
 * UpdateViewFromModel, which uses the base class's operation so that nothing is written back. A
 * press is offered to MIDI learn first, and the release depends on the two flags kept for it:
 * whether learn took the press and whether the state has been sent.
 */
#include "widgets/buttons/ButtonControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;

// Together with the separator added by Fail, a message begins "buttoncontrolled : ".
const std::string kErrorStart = "buttoncontrolled ";

[[noreturn]] void Fail(const std::string& text)
{
    // The recorded line is the one of this throw, not of the caller, so the text has to name the
    // attribute at fault.
    throw CException(kErrorStart + ": " + text, "SetButtonControlledAttributes", __LINE__);
}

// The index of a normalized value among n values: clamp(truncate(n x value), 0, n - 1); 0 without values.
int IndexOf(float value, int n)
{
    // With n = 0 the upper bound below would be -1, and std::clamp is undefined when its bounds
    // are reversed.
    if (n <= 0)
        return 0;
    // With n = 4, 0.5 gives index 2; 1.0 gives 4, which the clamp brings back to 3.
    return std::clamp(static_cast<int>(static_cast<float>(n) * value), 0, n - 1);
}

// "automatic-reset-ms": a plain decimal integer (no constants).
int ReadResetDuration(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use, so the end has to be compared
    // as well: "200ms" would otherwise read as 200. A number too large for int is reported through
    // error.
    if (text.empty() || error != std::errc() || last != end)
        Fail("automatic-reset-ms is not a decimal integer: \"" + text + "\".");
    return value;
}

// One state's value pair ("state-on-value" and "state-on-discrete-value", or the off pair).
std::optional<float> ReadStateValue(ButtonControlled& button, const char* plainName, const char* discreteName,
                                    const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                    const DeclarativeUI::SShared& shared, bool offPair)
{
    // Presence is tested apart from the value, so an absent pair returns nullopt and the button
    // keeps the value it has.
    const bool plain = XMLUtils::GetAttribute(plainName, node, style) != nullptr;
    const bool discrete = XMLUtils::GetAttribute(discreteName, node, style) != nullptr;
    if (plain && discrete)
        Fail(std::string(plainName) + " and " + discreteName + " are exclusive.");
    if (plain)
        return XMLUtils::GetAttribute<float>(plainName, node, style, shared.mNumericConstants, 0.0f,
                                             std::numeric_limits<float>::max());
    if (!discrete)
        return std::nullopt;
    // Reached only when the discrete attribute is present, which the dereference relies on.
    const long long index = *XMLUtils::GetOptionalIntAttribute(discreteName, node, style, shared.mNumericConstants,
                                                               std::numeric_limits<long long>::max());
    const int n = button.GetParamItemCount(kNoParamId);
    if (!button.GetParameterController(kNoParamId).IsDiscrete())
        Fail(std::string("can't use ") + discreteName +
             (offPair ? " with non-discrete parameter " : " with non-discrete parameter.") +
             button.GetParameterController(kNoParamId).GetName());
    // A negative index is as far outside the values as one past the last.
    if (index < 0 || index >= n)
        Fail(std::string("using ") + discreteName + "=\"" + std::to_string(index) + "\" but param has " +
             std::to_string(n) + " discrete values.");
    // Spreads the indexes evenly over 0..1: with n = 5, index 2 becomes 0.5 and index 4 becomes
    // 1.0, and IndexOf turns both back into 2 and 4. A single value would divide by zero, hence 0.
    return n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
}

} // namespace

ButtonControlled::ButtonControlled(const std::string& name, int toggleMode,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::ParamId paramId)
    : ButtonControlled(name, toggleMode, generator, std::vector<DeclarativeUI::ParamId>{paramId})
{
}

// The view base and the timer receive this while the button is still under construction; a virtual
// call made on it then would not reach the overrides of a deriving class.
ButtonControlled::ButtonControlled(const std::string& name, int toggleMode,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<DeclarativeUI::ParamId>& paramIds)
    : Button(name, toggleMode), IViewControlled(generator, paramIds, this), mResetTimer(this)
{
}

ButtonControlled::~ButtonControlled() = default;

std::unique_ptr<ButtonControlled> ButtonControlled::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           IMidiAssignmentManager* midiAssignment,
                                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    // The unique_ptr owns the button before the set-up starts, so an exception from InitFromXml
    // destroys it.
    auto button = std::make_unique<ButtonControlled>(name, rec.mToggleMode, shared.mGenerator, parameters.paramId);
    button->InitFromXml(node, name, midiAssignment, shared, rec, parameters, true);
    return button;
}

void ButtonControlled::InitFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                   IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared,
                                   const ButtonAttributes& toggleRecord,
                                   const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                                   bool rebuildEntries)
{
    SetToggleAttributes(toggleRecord);
    ReadIconAndSwitch(node, shared, "icon-buttoncontrolled");
    // Comes before the controllers are set up, so the inversion and state values are already in
    // place for any view update made from there on.
    SetButtonControlledAttributes(*this, node, name, shared);
    InitParameterControllers(node, name, shared, parameters, rebuildEntries);
    InitMidiAssignables(midiAssignment);
    DeclarativeUI::AttachComponent(this, this, shared.mParamTooltipRegistry, parameters);
}

void SetButtonControlledAttributes(ButtonControlled& button, rapidxml::xml_node<char>* node, const std::string&,
                                   DeclarativeUI::SShared& shared)
{
    // The style is named on the node itself, hence the null style in this lookup; the later ones
    // consult both node and style.
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    if (const auto invert = XMLUtils::GetOptionalBoolAttribute("invert", node, style, shared.mNumericConstants)) {
        button.mInvert = *invert;
        // Inversion changes what the same parameter value shows, so the view is worked out again.
        // Without a controller this does nothing.
        button.UpdateViewFromModel(kNoParamId);
    }
    if (const auto* reset = XMLUtils::GetAttribute("automatic-reset-ms", node, style)) {
        // rapidxml values need not be null-terminated, so the string is built from pointer and
        // size.
        button.GetResetTimer().SetDurationMs(ReadResetDuration({reset->value(), reset->value_size()}));
        if (shared.mRecordUsedComponents)
            shared.mUsedComponents.insert(std::string(node->name(), node->name_size()) + "_automatic-reset-ms");
    }
    // The test asks whether a value was read, not whether it is non-zero: a state-on-value of 0 is
    // stored too.
    if (const auto on = ReadStateValue(button, "state-on-value", "state-on-discrete-value", node, style, shared, false))
        button.mStateOnValue = *on;
    if (const auto off =
            ReadStateValue(button, "state-off-value", "state-off-discrete-value", node, style, shared, true))
        button.mStateOffValue = *off;
    // Unlike the attributes above, an absent "midi-only" overwrites the member, with false.
    button.mMidiOnly =
        XMLUtils::GetOptionalBoolAttribute("midi-only", node, style, shared.mNumericConstants).value_or(false);
}

// --- values ------------------------------------------------------------------------

float ButtonControlled::GetValueOfState(bool on) const
{
    // Without inversion on gives the on value and off the off value; with it, on == mInvert holds
    // for the on state, which then gives the off value.
    return on == mInvert ? mStateOffValue : mStateOnValue;
}

float ButtonControlled::GetClampedValue()
{
    return std::clamp(GetParameterController(kNoParamId).GetValue(), 0.0f, 1.0f);
}

bool ButtonControlled::ParameterSaysOn()
{
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    const float value = GetClampedValue();
    if (controller.IsDiscrete()) {
        const int n = controller.GetItemCount();
        // Comparing indexes instead of floats tolerates rounding. With three values and an on
        // value of 1.0 (index 2), a parameter at 0.5 (index 1) means off, even if the off value is
        // 0.
        return IndexOf(mStateOnValue, n) == IndexOf(value, n);
    }
    // For a continuous parameter the on value plays no part: anything above zero means on.
    return value > 0.0f;
}

void ButtonControlled::SetToggleState(bool on)
{
    // The base goes first because UpdateModelFromView reads the new state back through
    // GetToggleState.
    Button::SetToggleState(on);
    UpdateModelFromView();
}

void ButtonControlled::UpdateModelFromView()
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    const bool on = GetToggleState();
    const float value = GetValueOfState(on);
    // Also skips the announcement and leaves mStateSent as it was.
    if (GetClampedValue() == value)
        return;
    mStateSent = true;
    if (!mMidiOnly) {
        controller.BeginEdit();
        SetSelectedValue(true, value);
        controller.EndEdit();
    }
    // A negative current index falls back to the first parameter. The announced value ignores
    // inversion: with default values and "invert", the on state writes 0 and announces 1.
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(std::max(GetCurrentIndex(), 0)),
                                         GetAnnouncedValueOfState(on));
}

void ButtonControlled::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!HasController())
        return;
    const bool parameterOn = ParameterSaysOn();
    // Has to precede the update below, which would remove the difference being tested.
    if (parameterOn != GetToggleState())
        EmitParameterValueChanged(static_cast<double>(GetClampedValue()));
    if (parameterOn != mInvert) {
        // Button's operation: a change that comes from the parameter is not written back.
        Button::SetToggleState(true);
        // A fade left over from an earlier off value must not end by switching the button off
        // again.
        mResetTimer.stopTimer();
        return;
    }
    mResetTimer.StartFade();
}

// --- mouse ---------------------------------------------------------------------------

void ButtonControlled::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    // Kept for the matching release, which mouseUp then ignores as well.
    mMouseDownTakenByController =
        HasController() && GetParameterController(kNoParamId).SelectForMidiLearn(IsPopupClick(e), false);
    if (mMouseDownTakenByController)
        return; // the press belongs to MIDI learn
    PressAfterController(e);
}

void ButtonControlled::PressAfterController(const juce::MouseEvent& e)
{
    if (!IsMouseBlocked()) {
        if (mClickOnMouseDown && PassesClickFilter(e))
            SetToggleState(!GetToggleState());
        SmartComponent::mouseDown(e);
    }
    // Also runs when the click filter refused the press: the current state's value is written if
    // the parameter differs from it.
    if (mClickOnMouseDown)
        UpdateModelFromView();
}

void ButtonControlled::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || mMouseDownTakenByController)
        return;
    ReleaseAfterController(e);
}

void ButtonControlled::ReleaseAfterController(const juce::MouseEvent& e)
{
    // Cleared before the base handles the release, since a toggle made there passes through the
    // SetToggleState override and raises it again.
    mStateSent = false;
    Button::mouseUp(e);
    // The press has already toggled and sent the state.
    if (mClickOnMouseDown && IsBistable())
        return;
    if (mWatchedByBuilder && e.mods.isAltDown())
        return; // the developer tool's click
    // A release that toggled has sent its state already: with "midi-only" the
    // parameter keeps its value, and sending again would announce twice.
    if (!mStateSent)
        UpdateModelFromView();
}

// --- build phases and painting --------------------------------------------------------------

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    // By now the state values from the XML are in place, so the button starts out showing what the
    // parameter holds.
    UpdateViewFromModel(kNoParamId);
}

void ButtonControlled::PaintContent(juce::Graphics& g)
{
    Button::PaintContent(g);
    if (IsMouseBlocked() || !HasController())
        return;
    PaintMidiLearnMask(g, GetMidiAssignable(kNoParamId));
}

const AttributesMap& ButtonControlled::GetAttributesMap() const
{
    // Built on the first call and shared by the instances; being static, it outlives the returned
    // reference.
    static const AttributesMap map("buttoncontrolled", Button::GetAttributesMap());
    return map;
}

} // namespace Ondrel::JuceOndrelLib
