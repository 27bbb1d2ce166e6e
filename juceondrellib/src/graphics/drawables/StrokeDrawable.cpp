/*
 * Strokes the outline of a shape with a colour or gradient, solid or dashed. Lengths are held as
 * optional design-size values; the getters resolve them through the parent chain and scale them,
 * and the setters divide the scale out again. PaintShape does the drawing, and Paint hands it the
 * resolved rectangle.
 */
#include "StrokeDrawable.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// A visible stroke is never thinner than this.
constexpr float kThinnestStroke = 0.1f;

} // namespace

const AttributesMap& StrokeDrawable::GetAttributesMap() const
{
    static const AttributesMap map = [] {
        AttributesMap built("stroke-drawable");
        built.DefAccessors("thickness", &StrokeDrawable::GetThickness, &StrokeDrawable::SetThickness, 0.0f);
        AddColourEntries(built);
        built.DefAccessors("dash-length", &StrokeDrawable::GetDashLength, &StrokeDrawable::SetDashLength, 0.0f);
        return built;
    }();
    return map;
}

void StrokeDrawable::Paint(juce::Graphics& g)
{
    PaintShape(g, ContentShape::FromRectangle(GetResolvedRect()));
}

void StrokeDrawable::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                       const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                       bool readBounds)
{
    const auto& constants = shared.mNumericConstants;
    // Assigned even when the attribute is absent, which clears an earlier value so that the parent
    // chain decides again.
    mThickness = XMLUtils::GetOptionalFloatAttribute("thickness", prefix, node, styleNode, constants);
    ReadColourAttributes(node, styleNode, shared, prefix);
    mDashLength = XMLUtils::GetOptionalFloatAttribute("dash-length", prefix, node, styleNode, constants);
    if (readBounds)
        ReadXmlBounds(node, styleNode, shared, prefix);
}

void StrokeDrawable::SetParent(IDrawable* parent)
{
    IDrawable::SetParent(dynamic_cast<StrokeDrawable*>(parent));
}

float StrokeDrawable::GetThickness() const
{
    return ResolveLength(*this, &StrokeDrawable::mThickness).value_or(0.0f);
}

float StrokeDrawable::GetDashLength() const
{
    return ResolveLength(*this, &StrokeDrawable::mDashLength).value_or(0.0f);
}

void StrokeDrawable::SetThickness(float thickness)
{
    // At a drawing scale of 2, a thickness of 6 is stored as 3, and GetThickness scales it back to
    // 6.
    StoreAttribute(mThickness, thickness / GetDrawingScale());
}

void StrokeDrawable::SetDashLength(float dashLength)
{
    StoreAttribute(mDashLength, dashLength / GetDrawingScale());
}

bool StrokeDrawable::IsInvisible() const
{
    const std::optional<float> thickness = ResolveLength(*this, &StrokeDrawable::mThickness);
    // A thickness such as 0.04 counts as visible, because PaintShape raises it to the minimum
    // instead of dropping it.
    if (!thickness.has_value() || *thickness <= 0)
        return true;
    return PaintsOnlyTransparent();
}

void StrokeDrawable::PaintShape(juce::Graphics& g, const ContentShape& shape) const
{
    float thickness = GetThickness();
    // Zero and negative values stay out of the raise, so they still reach the return below.
    if (thickness > 0 && thickness < kThinnestStroke)
        thickness = kThinnestStroke;
    if (shape.rect.getWidth() <= 0 || shape.rect.getHeight() <= 0 || thickness <= 0)
        return;

    const juce::Graphics::ScopedSaveState state(g);
    const juce::Path outline = shape.ToPath();
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Half the thickness lies outside the outline, and a mitred right-angle corner reaches about
    // 0.71 of it, so expanding by the full thickness covers the stroke.
    const juce::Rectangle<float> strokedBounds = outline.getBounds().expanded(thickness);
    if (!ApplyFill(g, shape.rect, strokedBounds))
        return;

    const std::optional<float> dash = ResolveLength(*this, &StrokeDrawable::mDashLength);
    if (dash.has_value() && *dash > 0) {
        // Dash and gap are equally long; butt caps add nothing to either.
        const float pattern[] = {*dash, *dash};
        juce::Path dashed;
        stroke.createDashedStroke(dashed, outline, pattern, 2, {}, 1.0f);
        g.fillPath(dashed);
    } else {
        g.strokePath(outline, stroke);
    }
}

} // namespace Ondrel::JuceOndrelLib
