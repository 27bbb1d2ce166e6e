/*
 * Runs a toggle button whose clicks write one of two parameters: the main on/off value or, in
 * modulation mode, the on/off amount. Create checks the bound ids and their value counts, and the
 * other methods rely on those checks when they ask for a controller by index. SetModulationActive
 * switches the mode, and parameter changes arrive in UpdateViewFromModel, which emits
 * "HasModulation" or stores the feedback state. That state then decides the picture, the tooltip
 * text and, outside modulation mode, whether the button is enabled.
 */
#include "widgets/buttons/ModulableButton.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;

constexpr const char* kAssignSuffix = " (Controlled by an ASSIGN source)";

// The entry's parameter is discrete with exactly count values (an unbound entry is not).
bool HasDiscreteValues(DeclarativeUI::IViewControlled& view, int index, int count)
{
    const auto& entries = view.GetEntries();
    // GetParameterControllerAt returns a reference, so an index past the end or an entry without a
    // controller has to be caught first.
    if (index >= static_cast<int>(entries.size()) || !entries[static_cast<std::size_t>(index)].controller)
        return false;
    DeclarativeUI::IParameterController& controller = view.GetParameterControllerAt(index);
    return controller.IsDiscrete() && controller.GetItemCount() == count;
}

// The ids the button binds: the parameter list, else the single "param".
std::vector<DeclarativeUI::ParamId> BoundIds(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    if (!parameters.paramIds.empty())
        return parameters.paramIds;
    // A lone id gives a list of one, which Create then refuses because it needs at least two.
    return {parameters.paramId};
}

} // namespace

ModulableButton::ModulableButton(const std::string& name, int toggleMode,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<DeclarativeUI::ParamId>& paramIds)
    : ButtonControlled(name, toggleMode, generator, paramIds)
{
    // Always there, so connections find it before the first modulation mode.
    DeclarativeUI::MakeOwnedSignal(mHasModulationSignal, *this, "HasModulation", DeclarativeUI::e_void_int);
}

ModulableButton::~ModulableButton() = default;

std::unique_ptr<ModulableButton> ModulableButton::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         IMidiAssignmentManager* midiAssignment,
                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    const std::vector<DeclarativeUI::ParamId> ids = BoundIds(parameters);
    // An unbound main parameter counts as missing: every click would have nothing to write.
    if (ids.size() < 2 || ids.front() == kNoParamId)
        throw CException("ModulableButton need a param for the on/off value and a param for the modulation.", __FILE__,
                         __LINE__);
    auto button = std::make_unique<ModulableButton>(name, rec.mToggleMode, shared.mGenerator, ids);
    // The button has to exist before this test, since the value count is read from its
    // controllers; a throw here destroys it through the unique_ptr.
    if (!HasDiscreteValues(*button, kAmountIndex, 2))
        throw CException("ModulableButton: Mod Amount must be a On/Off parameter.", __FILE__, __LINE__);
    if (ids.size() > 2) {
        button->mHasFeedbackParam = true;
        if (!HasDiscreteValues(*button, kFeedbackIndex, 4))
            throw CException("ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, "
                             "Note Assigned On, and On.",
                             __FILE__, __LINE__);
    }
    // The entries of the list are the button's: they are not rebuilt.
    button->InitFromXml(node, name, midiAssignment, shared, rec, parameters, false);
    if (const auto colour = AColour::GetOptionalColourAttribute("mod-color", node, style, shared))
        button->mModColour = *colour;
    for (const char* key : {"img-assigned-on", "img-assigned-off"}) {
        const std::string path = XMLUtils::GetAttributeString(shared, key, node, style, {});
        if (!path.empty() && !button->SetImagePath(key, path))
            throw CException("ModulableButton: can't find image " + path + " for " + key + " of " + name, __FILE__,
                             __LINE__);
    }
    return button;
}

// --- modulation ---------------------------------------------------------------------

bool ModulableButton::AmountIsOn()
{
    return GetParameterControllerAt(kAmountIndex).GetValue() > 0.0f;
}

void ModulableButton::ToggleAmount()
{
    // The new value is derived from the parameter and not from a local copy, so a change made
    // elsewhere is respected: above 0 becomes 0, and 0 becomes 1.
    GetParameterControllerAt(kAmountIndex).SetValue(true, AmountIsOn() ? 0.0f : 1.0f);
}

void ModulableButton::UpdateEnablement()
{
    // With the feedback at kAssignedOn the button is disabled outside modulation mode, where a
    // click would write the main value, and enabled inside it, where a click writes the amount.
    setEnabled(mModulationMode || mFeedbackState == kOff || mFeedbackState == kOn);
    repaint();
}

void ModulableButton::SetModulationActive(bool on)
{
    if (on == mModulationMode)
        return;
    // The mode must change before the view update, which emits only while the mode is on. With the
    // amount on, entering emits 1; on leaving, that call does nothing, so the 0 is emitted below.
    mModulationMode = on;
    UpdateViewFromModel(GetParamIdFromIdx(kAmountIndex));
    UpdateEnablement();
    if (!mModulationMode)
        DeclarativeUI::EmitOwnedSignal(mHasModulationSignal, 0);
}

void ModulableButton::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id != kNoParamId && id == GetParamIdFromIdx(kAmountIndex)) {
        if (mModulationMode) {
            DeclarativeUI::EmitOwnedSignal(mHasModulationSignal, AmountIsOn() ? 1 : 0);
            repaint();
        }
        // Returning outside modulation mode too keeps the amount from reaching the base class as
        // if it were the main value.
        return;
    }
    if (mHasFeedbackParam && id != kNoParamId && id == GetParamIdFromIdx(kFeedbackIndex)) {
        // The item index is compared directly with kOff, kAssignedOff, kAssignedOn and kOn, so
        // these must keep the order of the parameter's items.
        const int state = GetParameterControllerAt(kFeedbackIndex).GetItemIndex();
        if (state == mFeedbackState)
            return;
        mFeedbackState = state;
        UpdateEnablement();
        return;
    }
    ButtonControlled::UpdateViewFromModel(id);
}

// --- mouse --------------------------------------------------------------------------

void ModulableButton::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    // The main parameter is the one offered to MIDI learn, in modulation mode as well. The flag is
    // kept so that mouseUp ignores the release of the same press.
    mMouseDownTakenByController = GetParameterControllerAt(0).SelectForMidiLearn(IsPopupClick(e), false);
    if (mMouseDownTakenByController)
        return; // the press belongs to MIDI learn
    if (!mModulationMode) {
        PressAfterController(e);
        return;
    }
    // The state of the button itself does not change in modulation mode.
    if (mClickOnMouseDown)
        ToggleAmount();
    SmartComponent::mouseDown(e);
}

void ModulableButton::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || mMouseDownTakenByController)
        return;
    if (!mModulationMode) {
        ReleaseAfterController(e);
        return;
    }
    // The complement of the test in mouseDown: a click flips the amount once, either on the press
    // or on the release.
    if (!mClickOnMouseDown)
        ToggleAmount();
    SmartComponent::mouseUp(e);
}

// --- looks --------------------------------------------------------------------------

juce::Image ModulableButton::GetStateImage(bool state) const
{
    // The two assigned states override the state argument, so the picture follows the feedback
    // parameter and not the button's own toggle.
    if (mFeedbackState == kAssignedOff)
        return GetImage("img-assigned-off");
    if (mFeedbackState == kAssignedOn)
        return GetImage("img-assigned-on");
    return ButtonControlled::GetStateImage(state);
}

void ModulableButton::PaintContent(juce::Graphics& g)
{
    Button::PaintContent(g);
    if (mModulationMode && AmountIsOn()) {
        // The colour goes over the finished content, so the stroke is painted after it to stay
        // visible; the MIDI learn mask comes last, on top of both.
        FillWithColour(g, mModColour);
        PaintStroke(g);
    }
    if (!IsMouseBlocked())
        PaintMidiLearnMask(g, GetMidiAssignable(kNoParamId));
}

void ModulableButton::GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    infos.clear();
    // In these two states the text comes from the feedback: kAssignedOn gives "On" plus the suffix
    // outside modulation mode, and plain "On" inside it.
    if (mFeedbackState == kAssignedOff || mFeedbackState == kAssignedOn) {
        DeclarativeUI::ParamDisplayInfo info;
        info.paramId = GetParamIdFromIdx(0);
        info.name = GetTooltipParamName(kNoParamId);
        info.text = mFeedbackState == kAssignedOn ? "On" : "Off";
        if (!mModulationMode)
            info.text += kAssignSuffix;
        info.colour = GetTooltipColour();
        infos.push_back(std::move(info));
    } else {
        ButtonControlled::GetParamDisplayInfos(infos);
    }
    if (!mModulationMode)
        return;
    // The amount is appended after whatever was listed for the main parameter, so the main value
    // keeps its place when the mode changes.
    DeclarativeUI::ParamDisplayInfo amount;
    amount.paramId = GetParamIdFromIdx(kAmountIndex);
    amount.name = GetTooltipParamName(amount.paramId);
    amount.text = AmountIsOn() ? "On" : "Off";
    amount.colour = GetTooltipColour();
    infos.push_back(std::move(amount));
}

} // namespace Ondrel::JuceOndrelLib
