/*
 * Turns the slider's current position into a drag sensitivity by reading a curve that runs between
 * two configured limits. SetAttributes checks the limits and builds the curve, so it has to run
 * before GetDragSensitivity. The result is worked out anew on each call from the displayed value
 * and the event's modifiers, so a changed value or default counts from the next call on.
 */
#include "WithMappedSensitivity.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingFactory.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr float kDefaultSensitivity = 0.004f;
constexpr float kFineFactor = 0.0625f;
constexpr int kFineFlags = 2 | 32; // Ctrl or the right button
} // namespace

void WithMappedSensitivity::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("bipolar-sensitivity", &WithMappedSensitivity::mBipolarSensitivity, false);
}

void WithMappedSensitivity::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared,
                                          const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto sensitivity = [&](const char* attribute, const char* which) {
        const float value =
            XMLUtils::GetAttribute<float>(attribute, node, style, constants, kDefaultSensitivity, FLT_MAX);
        if (!(value > 0.0f)) // NaN too
            throw CException("(" + name + ") WithMappedSensitivity: Invalid " + which + " sensitivity", __FILE__,
                             __LINE__);
        return value;
    };
    const float minimum = sensitivity("min-sensitivity", "min");
    const float maximum = sensitivity("max-sensitivity", "max");
    const std::string curve = XMLUtils::GetAttributeString(shared, "sensitivity-mapping", node, style, "linear");
    mSensitivityMapping = MappingTools::CreatePotardMapping(curve, -1, minimum, maximum);
    mBipolarSensitivity =
        XMLUtils::GetOptionalBoolAttribute("bipolar-sensitivity", node, style, constants).value_or(false);
}

float WithMappedSensitivity::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    ISlider& slider = GetSlider();
    const auto param = static_cast<DeclarativeUI::ParamId>(id);
    float p = slider.GetDisplayValue(param);
    // Rescales the position to its distance from the default c, each side by its own length: with
    // c = 0.25, both 0.625 and 0.125 become 0.5. A parameter that cannot be reset keeps its plain
    // position.
    if (mBipolarSensitivity && slider.GetParameterController(param).IsResetable()) {
        // 0 at the default, 1 at either end.
        const float c = slider.GetParamDefaultValue(param);
        // The test on c avoids dividing by zero for a default at the top end. The other branch
        // needs no such test, since p < c with p from 0 upwards implies c > 0.
        if (p >= c)
            p = c >= 1.0f ? 1.0f : (p - c) / (1.0f - c);
        else
            p = (c - p) / c;
    }
    float s = mSensitivityMapping.PositionToValue(p);
    // Either flag is enough, and holding both still scales only once.
    if ((e.mods.getRawFlags() & kFineFlags) != 0)
        s *= kFineFactor;
    return s;
}

} // namespace Ondrel::JuceOndrelLib
