/*
 * Draws a line whose end points are stored as fractions of an area, so that it scales when the
 * area is resized. Pixels are divided by the area's size on the way in and multiplied by its
 * current size in Paint and GetStartXInPixels. The end points are inherited as one set from the
 * nearest line in the parent chain that has them.
 */
#include "DrawableLine.h"

#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"


namespace Ondrel::JuceOndrelLib {

void DrawableLine::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                     const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& /*prefix*/,
                                     bool /*readBounds*/)
{
    StrokeDrawable::ReadXmlAttributes(node, styleNode, shared, "line-", false);
    const auto& constants = shared.mNumericConstants;
    const auto coordinate = [&](const char* name) {
        return XMLUtils::GetOptionalFloatAttribute(name, "", node, styleNode, constants);
    };
    const std::optional<float> x1 = coordinate("x1"), x2 = coordinate("x2");
    const std::optional<float> y1 = coordinate("y1"), y2 = coordinate("y2");
    // With no coordinate given, the end points stay as they are. If at least one is given, the
    // others become 0: x2 = 50 alone in an area 200 wide stores (0, 0) to (0.25, 0).
    if (!x1 && !x2 && !y1 && !y2)
        return;
    SetEndPointsInPixels(x1.value_or(0.0f), y1.value_or(0.0f), x2.value_or(0.0f), y2.value_or(0.0f));
}

DrawableLine::EndPoints DrawableLine::GetEndPoints() const
{
    // A line's parent may be a plain border part, which has no end points.
    for (const IDrawable* d = this; d != nullptr; d = d->GetParent())
        if (const auto* line = dynamic_cast<const DrawableLine*>(d); line != nullptr && line->mEndPoints)
            return *line->mEndPoints;
    return {};
}

void DrawableLine::SetEndPointsInPixels(float x1, float y1, float x2, float y2)
{
    const auto* area = FindArea();
    EndPoints points;
    // Guards the divisions below. Without a sized area zeros are stored and the pixel values are
    // not kept, so the area must be known before this is called.
    if (area != nullptr && (*area)->getWidth() > 0 && (*area)->getHeight() > 0) {
        const float w = (*area)->getWidth(), h = (*area)->getHeight();
        points = {x1 / w, y1 / h, x2 / w, y2 / h};
    }
    // A first set counts as a change even if it equals the inherited points.
    const bool changed = !mEndPoints || mEndPoints->x1 != points.x1 || mEndPoints->y1 != points.y1 ||
                         mEndPoints->x2 != points.x2 || mEndPoints->y2 != points.y2;
    mEndPoints = points;
    if (changed)
        RequestRepaint();
}

float DrawableLine::GetStartXInPixels() const
{
    const auto* area = FindArea();
    return area != nullptr ? GetEndPoints().x1 * (*area)->getWidth() : 0.0f;
}

void DrawableLine::Paint(juce::Graphics& g)
{
    const auto* found = FindArea();
    const juce::Rectangle<float> area = found != nullptr ? **found : juce::Rectangle<float>();
    const EndPoints p = GetEndPoints();
    juce::Path path;
    path.startNewSubPath(p.x1 * area.getWidth(), p.y1 * area.getHeight());
    path.lineTo(p.x2 * area.getWidth(), p.y2 * area.getHeight());
    const juce::Rectangle<float> rect = GetResolvedRect();
    // Without a usable rectangle the line's own bounds stand in; for a horizontal line their
    // height is 0.
    const bool empty = rect.getWidth() <= 0 || rect.getHeight() <= 0;
    PaintShape(g, {ContentShape::Path, path, empty ? path.getBounds() : rect});
}

} // namespace Ondrel::JuceOndrelLib
