#include "widgets/wrappers/CustomShapedComponent.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;
using Point = juce::Point<float>;

// The control points sit 0.55 r from each corner end: the usual cubic
// approximation of a quarter circle.
constexpr float kControlRatio = 0.45f;
constexpr float kThinnestBorder = 0.1f;

bool ReadFlag(const Node* node, const Node* style, const std::string& name, const char* attribute, bool fallback)
{
    const auto* found = XMLUtils::GetAttribute(attribute, node, style);
    return found == nullptr ? fallback
                            : xml_tools::GetBoolAttributeValue({found->value(), found->value_size()}, name, attribute);
}

juce::PathStrokeType::EndCapStyle ReadEndCap(const Node* node, const Node* style, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const std::string cap = XMLUtils::GetAttributeString(shared, "end-cap-style", node, style, {});
    if (cap.empty() || cap == "butt")
        return juce::PathStrokeType::butt;
    if (cap == "square")
        return juce::PathStrokeType::square;
    if (cap == "rounded")
        return juce::PathStrokeType::rounded;
    throw CException("CustomShapedComponent " + name + " has invalid end-cap-style : " + cap, __FILE__, __LINE__);
}

// The direction from a vertex toward a neighbour (zero when they coincide).
Point Towards(Point from, Point to)
{
    const Point d = to - from;
    const float length = d.getDistanceFromOrigin();
    return length > 0.0f ? d / length : Point();
}

} // namespace

CustomShapedComponent::CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points,
                                             bool closed)
    : SmartComponent(name), mPoints(std::move(points)), mClosed(closed)
{
}

CustomShapedComponent::~CustomShapedComponent() = default;

std::unique_ptr<CustomShapedComponent> CustomShapedComponent::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const bool closed = ReadFlag(node, style, name, "closed-shape", true);
    std::vector<Point> points;
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "point",
        [&](Node* point) {
            points.emplace_back(
                XMLUtils::GetRequiredAttribute<float>("x", point, nullptr, shared.mNumericConstants, FLT_MAX, {}),
                XMLUtils::GetRequiredAttribute<float>("y", point, nullptr, shared.mNumericConstants, FLT_MAX, {}));
        },
        0);
    if (points.size() < 2 || (closed && points.size() < 3))
        throw CException("CustomShapedComponent " + name + " needs at least 2 points to be drawn, 3 points if closed",
                         __FILE__, __LINE__);
    auto component = std::make_unique<CustomShapedComponent>(name, std::move(points), closed);
    if (!closed)
        component->mEndCap = ReadEndCap(node, style, name, shared);
    component->mCubicRoundedCorners = ReadFlag(node, style, name, "cubic-rounded-corners", false);
    return component;
}

void CustomShapedComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    const Point unit(1.0f / w, 1.0f / h);
    const float r = mCubicRoundedCorners ? GetCornerRadius() : 0.0f;
    mUnitPath.clear();
    const std::size_t count = mPoints.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool endOfLine = !mClosed && (i == 0 || i + 1 == count);
        if (r > 0.0f && !endOfLine) {
            AddVertex(mUnitPath, i, r, unit);
        } else if (i == 0) {
            mUnitPath.startNewSubPath(mPoints[0] * unit);
        } else {
            mUnitPath.lineTo(mPoints[i] * unit);
        }
    }
    if (mClosed)
        mUnitPath.closeSubPath();
    LayoutChildren();
}

// The corner runs from S = V + r·u (u towards the previous point) through
// controls at 0.45 r from V to E = V + r·v (v towards the next point).
// Diagonal edges take the same rule along their own directions.
void CustomShapedComponent::AddVertex(juce::Path& path, std::size_t index, float r, juce::Point<float> unit) const
{
    const std::size_t count = mPoints.size();
    const Point v = mPoints[index];
    const Point previous = mPoints[(index + count - 1) % count];
    const Point next = mPoints[(index + 1) % count];
    const Point u = Towards(v, previous);
    const Point w = Towards(v, next);
    const float m = kControlRatio * r;
    const Point start = (v + u * r) * unit;
    if (index == 0)
        path.startNewSubPath(start);
    else
        path.lineTo(start);
    path.cubicTo((v + u * m) * unit, (v + w * m) * unit, (v + w * r) * unit);
}

void CustomShapedComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mShapePath.clear();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    mShapePath.addPath(mUnitPath, juce::AffineTransform::scale(w, h));
    const float r = GetCornerRadius();
    if (r > 0.0f && !mCubicRoundedCorners)
        mShapePath = mShapePath.createPathWithRoundedCorners(r);
    repaint();
}

float CustomShapedComponent::BorderThickness() const
{
    if (!IsBorderShown())
        return 0.0f;
    const float thickness = Border().GetThickness();
    return thickness > 0.0f ? std::max(thickness, kThinnestBorder) : 0.0f;
}

juce::PathStrokeType CustomShapedComponent::Stroke(float width) const
{
    return juce::PathStrokeType(width, juce::PathStrokeType::mitered, mEndCap);
}

void CustomShapedComponent::PaintContent(juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved(g);
    if (mClosed) {
        g.reduceClipRegion(mShapePath);
        const juce::Colour background = Background().GetColour();
        if (!background.isTransparent()) {
            g.setColour(background);
            g.fillAll();
        }
    }
    const juce::Colour border = Border().GetColour();
    const float thickness = BorderThickness();
    if (!border.isTransparent() && thickness > 0.0f) {
        // Closed: only the inner half survives the clip, so the visible border is the thickness.
        g.setColour(border);
        g.strokePath(mShapePath, Stroke(mClosed ? thickness * 2.0f : thickness));
    }
    PaintText(g);
    if (mClosed) {
        const juce::Colour foreground = Foreground().GetColour();
        if (!foreground.isTransparent()) {
            g.setColour(foreground);
            g.fillAll();
        }
    }
}

ContentShape CustomShapedComponent::GetContentShape() const
{
    if (mClosed)
        return ContentShape::FromPath(mShapePath);
    const float thickness = BorderThickness();
    if (thickness <= 0.0f)
        return ContentShape::FromPath({});
    juce::Path outline;
    Stroke(thickness).createStrokedPath(outline, mShapePath);
    return ContentShape::FromPath(outline);
}

ContentShape CustomShapedComponent::GetInnerShape() const
{
    return mClosed ? ADrawable::GetInnerShape() : ContentShape::FromPath({});
}

} // namespace Ondrel::JuceOndrelLib
