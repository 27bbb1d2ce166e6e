/*
 * Snaps the position a drag would reach to a grid over the main parameter's displayed values.
 * ApplyDragDelta converts the position to a value, rounds it to the grid and converts it back
 * through the inverse mapping; the step count and modifier filter come from SetAttributes, and a
 * slot can change the count later.
 */
#include "WithDiscretization.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

void WithDiscretization::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("steps", &WithDiscretization::mNbSteps, -1);
    map.DefReadWrite("apply-discretization-only-on", &WithDiscretization::mApplyOnlyOn, 0,
                     [](const std::string& text) { return ISlider::ParseMouseModifiers(text); });
}

void WithDiscretization::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& /*name*/,
                                       DeclarativeUI::SShared& shared,
                                       const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Any count is accepted here and in the slot below, since ApplyDragDelta checks it on each
    // call. The default of -1 means no snapping.
    mNbSteps = XMLUtils::GetAttribute<int>("steps", node, style, shared.mNumericConstants, mNbSteps, INT_MAX);
    const std::string only = XMLUtils::GetAttributeString(shared, "apply-discretization-only-on", node, style, {});
    if (!only.empty())
        mApplyOnlyOn = ISlider::ParseMouseModifiers(only);
    GetSlider().RegisterSlot("SetNbDiscretizationSteps", DeclarativeUI::e_void_int,
                             std::function<void(int)>([this](int steps) { mNbSteps = steps; }));
}

ISlider::DragResult WithDiscretization::ApplyDragDelta(int /*id*/, float value, float delta)
{
    // One matching bit is enough. The modifiers are read live, so pressing or releasing the key in
    // the middle of a drag takes effect at the next move.
    if (mApplyOnlyOn != 0 && (juce::ModifierKeys::currentModifiers.getRawFlags() & mApplyOnlyOn) == 0)
        return {ISlider::kNoDragValue, false};
    // Without movement the position is handed back as it came, unsnapped.
    if (delta == 0.0f)
        return {value, false};
    // A single step would make perUnit zero and the rounding below divide by it.
    if (mNbSteps < 2)
        return {ISlider::kNoDragValue, false};
    ISlider& slider = GetSlider();
    const MappingTools::PotardMappingVariant& m = slider.GetParameterController(slider.GetMainParamId()).GetMapping();
    const float top = m.PositionToValue(1.0f);
    const float bottom = m.PositionToValue(0.0f);
    if (top == bottom) // no steps to snap to
        return {ISlider::kNoDragValue, false};
    const float v = m.PositionToValue(value + delta);
    // perUnit is the number of grid intervals per displayed unit. For 0 to 10 in 5 steps it is 4 /
    // 10 = 0.4, so 3.2 becomes round(1.28) / 0.4 = 2.5.
    const float perUnit = static_cast<float>(mNbSteps - 1) / (top - bottom);
    const float snapped = std::round(v * perUnit) / perUnit;
    float unit = snapped;
    if (!m.IsCustom()) {
        // The mapping's ends may be given in descending order, but clamp needs the lower one
        // first. The result is the share of the way from min to max: 2.5 between 0 and 10 gives
        // 0.25.
        const float low = std::min(m.GetMin(), m.GetMax());
        const float high = std::max(m.GetMin(), m.GetMax());
        unit = m.GetMax() == m.GetMin() ? 0.0f
                                        : (std::clamp(snapped, low, high) - m.GetMin()) / (m.GetMax() - m.GetMin());
    }
    // Unmap leads back to a position, and a flipped mapping mirrors it afterwards: 0.25 becomes
    // 0.75.
    float position = m.Mapping().Unmap(unit);
    if (m.IsFlipped())
        position = 1.0f - position;
    position = std::clamp(position, 0.0f, 1.0f);
    return {position, position != value};
}

} // namespace Ondrel::JuceOndrelLib
