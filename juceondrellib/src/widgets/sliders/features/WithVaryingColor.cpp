#include "WithVaryingColor.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

namespace {
// An ARGB channel of c; shift 24 alpha, 16 red, 8 green, 0 blue.
double Channel(juce::Colour c, int shift)
{
    return static_cast<double>((c.getARGB() >> shift) & 0xFFu);
}
} // namespace

void WithVaryingColor::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("min-alpha", &WithVaryingColor::mMinAlpha, 0.5f);
    map.DefReadWrite("max-alpha", &WithVaryingColor::mMaxAlpha, 1.0f);
    map.DefReadWrite("alpha-origin", &WithVaryingColor::mAlphaOrigin, 0.5f);
    map.DefReadWrite("positive-color", &WithVaryingColor::mPositiveColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("neutral-color", &WithVaryingColor::mNeutralColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("negative-color", &WithVaryingColor::mNegativeColour, juce::Colour(0x00FFFFFFu));
}

void WithVaryingColor::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared,
                                     const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto read = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, shared.mNumericConstants, fallback, FLT_MAX);
    };
    const auto fail = [&](const char* what) {
        throw CException("(" + name + ") WithVaryingColor: " + what, __FILE__, __LINE__);
    };
    // Written as negated ranges so that a value that is not a number fails too.
    mMinAlpha = read("min-alpha", 0.5f);
    if (!(mMinAlpha >= 0.0f && mMinAlpha <= 1.0f))
        fail("Invalid min alpha");
    mMaxAlpha = read("max-alpha", 1.0f);
    if (!(mMaxAlpha >= mMinAlpha && mMaxAlpha <= 1.0f))
        fail("Invalid max alpha");
    mAlphaOrigin = read("alpha-origin", 0.5f);
    if (!(mAlphaOrigin >= 0.0f && mAlphaOrigin <= 1.0f))
        fail("Invalid alpha origin");
    mPositiveColour = AColour::GetOptionalColourAttribute("positive-color", node, style, shared).value_or(mPositiveColour);
    mNeutralColour = AColour::GetOptionalColourAttribute("neutral-color", node, style, shared).value_or(mNeutralColour);
    mNegativeColour = AColour::GetOptionalColourAttribute("negative-color", node, style, shared).value_or(mNegativeColour);
    mMaxAlphaDistance = std::max(mMaxAlpha - mAlphaOrigin, mAlphaOrigin - mMinAlpha);
}

bool WithVaryingColor::IsColourMode() const
{
    return mPositiveColour.getAlpha() != 0 || mNeutralColour.getAlpha() != 0 || mNegativeColour.getAlpha() != 0;
}

juce::Colour WithVaryingColor::ColourAt(float v) const
{
    if (IsColourMode()) {
        const double e = std::fabs(2.0 * static_cast<double>(v) - 1.0);
        const juce::Colour target = v >= 0.5f ? mPositiveColour : mNegativeColour;
        uint32_t argb = 0;
        for (const int shift : {24, 16, 8, 0}) {
            const double channel = Channel(mNeutralColour, shift) * (1.0 - e) + Channel(target, shift) * e;
            argb |= static_cast<uint32_t>(channel) << shift;
        }
        return juce::Colour(argb);
    }
    float d = std::fabs(v - mAlphaOrigin) / mMaxAlphaDistance;
    d = std::isnan(d) ? 0.0f : std::clamp(d, 0.0f, 1.0f);
    const float alpha = mMinAlpha + (mMaxAlpha - mMinAlpha) * d;
    const float byte = alpha <= 0.0f ? 0.0f : alpha >= 1.0f ? 255.0f : std::nearbyint(alpha * 255.0f);
    const juce::Colour base = GetSlider().Background().GetColour();
    return base.withAlpha(static_cast<uint8_t>(byte));
}

void WithVaryingColor::OnParamChanged(int id)
{
    ISlider& slider = GetSlider();
    const DeclarativeUI::ParamId main = slider.GetMainParamId();
    if (static_cast<DeclarativeUI::ParamId>(id) != main)
        return;
    // The fill becomes the slider's own; an equal colour asks for no repaint.
    slider.Background().SetColour(ColourAt(slider.GetDisplayValue(main)));
    slider.RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
