/*
 * Keeps a scale of twelve notes in step between one parameter that stores it as a bit mask, twelve
 * toggle buttons and, when present, twelve weight sliders. Create checks the parameters and
 * collects the preset scales; UpdateAfterChildrenLoading must then bind the children before a
 * click or drag can be matched to a note. Edits go from the widgets into mNoteStates and mWeights,
 * and WriteMask sends the mask to the parameter. UpdateViewFromModel goes the other way, from the
 * parameters to the state and the widgets. Index k means the same note in the buttons, the states,
 * the weights and the mask bits.
 */
#include "widgets/pianorolls/Scales.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/sliders/views/SoftBar.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::SmartComponent;

namespace {

constexpr float kMaskScale = 0.00024420026f; // 1 / 4095
constexpr int kMaskValues = 4096;

[[noreturn]] void Fail(const std::string& message, int line)
{
    throw Ondrel::CException(message, __FILE__, line);
}

} // namespace

// All notes start on, which is mask 4095, until UpdateViewFromModel reads the data parameter. The
// weights start at 0.
Scales::Scales(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this)
{
    ISmartComponentListener::name = name;
    mNoteStates.fill(true);
}

// The listener part detaches itself from every child still alive.
Scales::~Scales()
{
    UnregisterFromAll();
}

std::unique_ptr<SmartComponent> Scales::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // The expected names stand in the order of the Role enum, because roles are used as indices
    // into the entries and into mParamIds.
    auto scales = std::make_unique<Scales>(
        name, DeclarativeUI::ParamAttributesWithExpectedNames{{"user-scale-data", "scale-preset"}, attribute.paramNames,
                                                              attribute.paramIds, shared.mGenerator});
    scales->CheckRequiredParam(name, kScaleData);
    const IParameterController* data = scales->RoleController(kScaleData);
    // Twelve bits give 4096 masks, so with exactly this many values the item index is the mask
    // itself and needs no conversion.
    if (data == nullptr || data->GetItemCount() != kMaskValues)
        Fail("[Scales] : ScaleData parameter has not a valid size.", __LINE__);
    if (const IParameterController* preset = scales->RoleController(kScalePreset)) {
        std::vector<std::string> names = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "scales-to-use", node,
                                                                                          style, ",");
        // Without a list in the XML, the preset parameter's own values name the scales. The order
        // matters: UpdateViewFromModel uses the preset's item index directly as an index into
        // mScales. With four scales followed by "Custom", indices 0 to 3 pick a scale and index 4
        // falls past the end, which means the custom choice.
        if (names.empty())
            for (const std::string& value : preset->GetItemList())
                if (value != "Custom")
                    names.push_back(value);
        const ScaleTable& table = GetScaleTable();
        for (const std::string& scale : names) {
            const auto found = table.find(scale);
            if (found == table.end())
                Fail("[Scales] : Scale " + scale + " does not exist", __LINE__);
            scales->mScales.push_back(found->second);
            scales->mScaleNames.push_back(scale);
        }
    }
    return scales;
}

// Gives null for a role past the end of the entries as well as for an entry without a controller,
// so callers need a single test to learn whether a role is bound.
IParameterController* Scales::RoleController(int role) const
{
    const auto& entries = GetEntries();
    return role >= 0 && role < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(role)].controller.get()
                                                                : nullptr;
}

// A slider is added before the search goes on inside it. Each SoftBar at any depth counts, so one
// placed under this component for another purpose would upset the count of twelve and shift the
// note indices.
void Scales::FindWeightSliders(const SmartComponent& component, std::vector<SoftBar*>& sliders)
{
    for (const auto& entry : component.GetSmartChildren()) {
        if (auto* slider = dynamic_cast<SoftBar*>(entry.child.get()))
            sliders.push_back(slider);
        FindWeightSliders(*entry.child, sliders);
    }
}

void Scales::UpdateAfterChildrenLoading()
{
    const std::string prefix = getName().toStdString() + "_";
    for (std::size_t k = 0; k < 12; ++k) {
        const std::string childName = prefix + std::string(kNoteNames[k]);
        auto* button = dynamic_cast<ButtonBase*>(FindChild(childName, true));
        // The cast gives null both for a missing child and for one of another class, so both end
        // in this error.
        if (button == nullptr)
            Fail("[Scales] : component " + childName + " is not a button.", __LINE__);
        mButtons[k] = button;
        button->AddListener(this);
    }
    // FindWeightSliders only appends, so the list is emptied first.
    mWeightSliders.clear();
    FindWeightSliders(*this, mWeightSliders);
    // No sliders at all is fine; otherwise each slider needs its own place among the twelve
    // weights.
    if (!mWeightSliders.empty() && mWeightSliders.size() != 12)
        Fail("[Scales] : if using weights, 12 weight sliders must be defined", __LINE__);
    for (SoftBar* slider : mWeightSliders) {
        const IParameterController* weight =
            slider->HasController() ? &slider->GetParameterController(DeclarativeUI::kNoParamId) : nullptr;
        // Six discrete values lie 0.2 apart between 0 and 1, which is the step used when
        // UpdateViewFromModel sets the sliders.
        if (weight == nullptr || !weight->IsDiscrete() || weight->GetItemCount() != kWeightValues)
            Fail("[Scales] : weights sliders must use a discrete parameter with " + std::to_string(kWeightValues) +
                     " values",
                 __LINE__);
        slider->AddListener(this);
    }
    UpdateViewFromModel(mParamIds[kScaleData]);
}

// Packs the states with note k at bit k. Notes 0, 4 and 7 give 1 + 16 + 128 = 145.
int Scales::Mask() const
{
    int mask = 0;
    for (int k = 0; k < 12; ++k)
        mask |= mNoteStates[static_cast<std::size_t>(k)] ? 1 << k : 0;
    return mask;
}

// Scales the mask to the parameter's 0 to 1 range: 145 becomes about 0.0354 and 4095 about 1.
void Scales::WriteMask()
{
    SetParamIdValue(mParamIds[kScaleData], true, static_cast<float>(Mask()) * kMaskScale);
}

// Changes the buttons only and leaves mNoteStates alone, so a preset can be shown without losing
// the user's own scale. A start of 1 skips the first note, which the caller has already set.
void Scales::ShowBits(int mask, int from)
{
    // Buttons forgotten after their deletion are left alone.
    for (int k = from; k < 12; ++k)
        if (ButtonBase* button = mButtons[static_cast<std::size_t>(k)])
            button->SetToggleState((mask >> k & 1) != 0);
}

void Scales::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const IParameterController* data = RoleController(kScaleData);
    const IParameterController* preset = RoleController(kScalePreset);
    if (id == mParamIds[kScaleData] && data != nullptr) {
        const int mask = data->GetItemIndex();
        // The first note is on whatever bit 0 says: a stored mask of 144 is taken as 145.
        mNoteStates[0] = true;
        if (mButtons[0] != nullptr)
            mButtons[0]->SetToggleState(true);
        for (int k = 1; k < 12; ++k)
            mNoteStates[static_cast<std::size_t>(k)] = (mask >> k & 1) != 0;
        // While a preset scale is chosen the buttons go on showing it, and the new mask is only
        // remembered in mNoteStates.
        if (preset == nullptr || preset->GetItemIndex() >= static_cast<int>(mScales.size()))
            ShowBits(Mask(), 1);
    } else if (preset != nullptr && id == mParamIds[kScalePreset]) {
        const int index = preset->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(mScales.size())) {
            const ScaleDefinition& scale = mScales[static_cast<std::size_t>(index)];
            ShowBits(scale.mask, 0);
            // Table weights count from 1, so 1 gives 0, 4 gives 0.6 and 6 gives 1. The values in
            // mWeights count from 0 and need no subtraction below.
            for (std::size_t k = 0; k < mWeightSliders.size() && k < 12; ++k)
                mWeightSliders[k]->SetMainParamValue(static_cast<float>(scale.weights[k] - 1) * 0.2f);
        } else {
            // The custom choice brings back the notes and weights kept in mNoteStates and
            // mWeights, which the preset branch above never overwrites.
            ShowBits(Mask(), 0);
            if (data == nullptr || !data->IsControllerBusy())
                for (std::size_t k = 0; k < mWeightSliders.size() && k < 12; ++k)
                    mWeightSliders[k]->SetMainParamValue(static_cast<float>(mWeights[k]) * 0.2f);
        }
    }
    repaint();
}

// The null test is needed because forgotten buttons are null entries, which a null component would
// otherwise match.
int Scales::ButtonIndex(const SmartComponent* component) const
{
    const auto found = std::find(mButtons.begin(), mButtons.end(), component);
    return found == mButtons.end() || component == nullptr ? -1 : static_cast<int>(found - mButtons.begin());
}

int Scales::SliderIndex(const SmartComponent* component) const
{
    const auto found = std::find(mWeightSliders.begin(), mWeightSliders.end(), component);
    return found == mWeightSliders.end() || component == nullptr ? -1 : static_cast<int>(found - mWeightSliders.begin());
}

// Cuts 0 to 1 into six equal parts: 0.6 gives 3.6, so weight 3, or 2 on a reversed slider. A value
// of 1 gives 6 and is clamped to 5.
uint8_t Scales::WeightOf(const SoftBar& slider) const
{
    const float value = const_cast<SoftBar&>(slider).GetParameterController(DeclarativeUI::kNoParamId).GetValue();
    const int weight = static_cast<int>((slider.mReverse ? 1.0f - value : value) * static_cast<float>(kWeightValues));
    return static_cast<uint8_t>(std::clamp(weight, 0, kWeightValues - 1));
}

void Scales::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int button = ButtonIndex(component);
    const bool presetBound = RoleController(kScalePreset) != nullptr;
    // With no preset bound, a click changes just the bit of its own button.
    if (button >= 0 && !presetBound) {
        mNoteStates[static_cast<std::size_t>(button)] = mButtons[static_cast<std::size_t>(button)]->GetToggleState();
        WriteMask();
        return;
    }
    if ((button < 0 && SliderIndex(component) < 0) || !presetBound)
        return;
    SetParamIdValue(mParamIds[kScalePreset], false, mCustomPresetValue);
    // The buttons may be showing a preset that differs from mNoteStates, so the custom scale takes
    // over everything on display, not just the clicked item.
    for (std::size_t k = 0; k < 12; ++k)
        if (mButtons[k] != nullptr)
            mNoteStates[k] = mButtons[k]->GetToggleState();
    for (std::size_t k = 0; k < mWeightSliders.size() && k < 12; ++k)
        mWeights[k] = WeightOf(*mWeightSliders[k]);
    WriteMask();
}

void Scales::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    if (const int slider = SliderIndex(component); slider >= 0) {
        mWeights[static_cast<std::size_t>(slider)] = WeightOf(*mWeightSliders[static_cast<std::size_t>(slider)]);
        return;
    }
    // A drag paints the first button's state onto the buttons it crosses, but only when no preset
    // is bound.
    const int source = ButtonIndex(component);
    if (source < 0 || RoleController(kScalePreset) != nullptr)
        return;
    const ButtonBase& from = *mButtons[static_cast<std::size_t>(source)];
    // The note button under the pointer, by its area (a button's own hit test may refuse a point without image).
    const juce::Point<int> at = getLocalPoint(&from, e.getPosition());
    int target = -1;
    for (std::size_t k = 0; k < mButtons.size() && target < 0; ++k)
        if (mButtons[k] != nullptr && getLocalArea(mButtons[k], mButtons[k]->getLocalBounds()).contains(at))
            target = static_cast<int>(k);
    if (target < 0 || target == source)
        return;
    ButtonBase& to = *mButtons[static_cast<std::size_t>(target)];
    // Stops further writes while the pointer stays inside a button that already matches.
    if (to.GetToggleState() == from.GetToggleState())
        return;
    // The target button is not toggled here; ShowBits does that when UpdateViewFromModel runs for
    // the data parameter.
    mNoteStates[static_cast<std::size_t>(target)] = from.GetToggleState();
    WriteMask();
}

// Forgets all twelve buttons whichever component went. From then on ButtonIndex finds nothing and
// ShowBits skips every note.
void Scales::onSmartComponentDeleted(SmartComponent*)
{
    mButtons.fill(nullptr);
}

} // namespace Ondrel::JuceOndrelLib
