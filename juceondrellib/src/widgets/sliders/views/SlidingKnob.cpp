/*
 * Paints a full ring track and, over it, an arc of fixed length whose place follows the main
 * parameter's display value. The XML reader and the attribute map both turn the position text into
 * an int through one parser, and painting turns that int back into a start and length in fractions
 * of the travel. Arc drawing and geometry are the soft knob's, so only the span arithmetic is done
 * here.
 */
#include "widgets/sliders/views/SlidingKnob.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cfloat>

namespace Ondrel::JuceOndrelLib {

namespace {

// The index of a name is its ThumbPosition value, so the order must match the enum.
constexpr std::array<const char*, 4> kThumbPositionNames{"standard", "centered", "left", "right"};

} // namespace

SlidingKnob::ThumbPosition SlidingKnob::ParseThumbPosition(const std::string& text, const std::string& componentName)
{
    for (std::size_t i = 0; i < kThumbPositionNames.size(); ++i)
        if (text == kThumbPositionNames[i])
            return static_cast<ThumbPosition>(i);
    throw CException(componentName + ": thumb-position unknown: '" + text + "'.", __FILE__, __LINE__);
}

// With v = 0.5 and l = 0.2 the thumb covers 0.4 to 0.6 (standard and centered), 0.3 to 0.5 (left)
// or 0.5 to 0.7 (right). Only standard stays inside the travel at both ends: at v = 1 it starts at
// 0.8.
SlidingKnob::Span SlidingKnob::ThumbSpan(int position, float v, float l)
{
    switch (static_cast<ThumbPosition>(position)) {
    case ThumbPosition::Standard:
        return {v * (1.0f - l), l};
    case ThumbPosition::Centered:
        return {v - l / 2.0f, l};
    case ThumbPosition::Left:
        return {v - l, l};
    case ThumbPosition::Right:
        return {v, l};
    }
    // Reached when the int matches no enumerator; the thumb then rests at the start.
    return {0.0f, l};
}

float SlidingKnob::GetThumbLength() const
{
    // A travel of zero gives a thumb of length zero instead of a division by zero.
    const float travel = GetAngle() + GetLeftAngle();
    return travel != 0.0f ? mThumbAngle / travel : 0.0f;
}

const AttributesMap& SlidingKnob::GetAttributesMap() const
{
    // Built once, on the first call; the entries are member pointers, so one map serves every
    // instance.
    static const AttributesMap map = [this] {
        AttributesMap m("slidingknob", SoftKnob::GetAttributesMap());
        m.DefReadWrite("thumb-angle", &SlidingKnob::mThumbAngle, 0.15707964f);
        m.DefReadWrite("thumb-position", &SlidingKnob::mThumbPosition, 0,
                       [](const std::string& text, const std::string& context) {
                           return static_cast<int>(ParseThumbPosition(text, context));
                       });
        return m;
    }();
    return map;
}

void SlidingKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    SoftKnob::SetSpecificAttributes(node, shared);
    const std::string name = getName().toStdString();
    if (IsBipolar())
        throw CException(name + ": SlidingKnob can't be bipolar.", __FILE__, __LINE__);
    const rapidxml::xml_node<char>* style =
        node != nullptr ? DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"))
                        : nullptr;
    // The current angle is the fallback, whereas a missing position goes back to "standard".
    mThumbAngle = XMLUtils::GetAttribute<float>("thumb-angle", node, style, shared.mNumericConstants, mThumbAngle,
                                                FLT_MAX);
    mThumbPosition = static_cast<int>(
        ParseThumbPosition(XMLUtils::GetAttributeString(shared, "thumb-position", node, style, "standard"), name));
}

void SlidingKnob::PaintContent(juce::Graphics& g)
{
    if (!HasController())
        return;
    const float t = GetGeometry().ringThickness;
    const auto arc = [&](juce::Colour colour, float start, float length) {
        PaintArc(g, {colour, true, true, start, length, 1.0f, t, 1.0f, 0.0f});
    };
    arc(Background().GetColour(), 0.0f, 1.0f);
    const Span thumb = ThumbSpan(mThumbPosition, GetDisplayValue(GetMainParamId()), GetThumbLength());
    arc(Foreground().GetColour(), thumb.start, thumb.length);
    const juce::Colour overlay = GetMidiOverlayColour();
    if (overlay.getAlpha() != 0)
        arc(overlay, 0.0f, 1.0f);
}

} // namespace Ondrel::JuceOndrelLib
