/*
 * Collects model and layout changes for an envelope display and turns them into vertices at render
 * time. UpdateViewFromModel and LayoutChildren store new values and raise mDirty;
 * RenderOpenGLWithinParentContext then calls RebuildVertices, which samples the subclass's
 * ShapeValue and lowers the flag. Sampling scales by the margins, so UpdateMargins has to run
 * before it, after a resize as well as after a change of shape. Dragging writes to the continuous
 * twin and leaves the displayed value alone, which is taken from "env-param" updates. The two
 * static readers serve the factories of the subclasses.
 */
#include "widgets/shapes/EnvelopeShapeScreen.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

std::vector<int32_t> EnvelopeShapeScreen::ReadShapeOrder(const rapidxml::xml_node<char>* node,
                                                         DeclarativeUI::SShared& shared, std::size_t maximum,
                                                         const std::string& messagePrefix)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto* attribute = XMLUtils::GetAttribute("shape-order", node, style);
    // A missing attribute is no error: the empty result tells the caller to use its own default
    // order.
    if (attribute == nullptr)
        return {};
    std::vector<int32_t> order;
    std::stringstream parts(shared.ReplaceConstants(attribute->value()));
    // Empty parts are skipped, so "0,,3" gives {0, 3}. An attribute holding just commas therefore
    // ends up empty and throws below, unlike a missing one.
    for (std::string part; std::getline(parts, part, ',');)
        if (!part.empty())
            order.push_back(std::atoi(part.c_str()));
    if (order.empty() || order.size() > maximum)
        throw CException(messagePrefix + std::to_string(maximum) +
                             " shape indexes separated by ',' in the shape-order attribute",
                         "Create", __LINE__);
    return order;
}

DeclarativeUI::ParamAttributesWithExpectedNames EnvelopeShapeScreen::ReadRoles(rapidxml::xml_node<char>* node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    // The order matches the values of Role, which serve as indexes into mParamIds and the
    // controller entries.
    roles.expectedNames = {"env-type", "env-param", "env-param-cont"};
    roles.paramNames = attributes.paramNames;
    roles.paramIds = attributes.paramIds;
    roles.generator = shared.mGenerator;
    return roles;
}

EnvelopeShapeScreen::EnvelopeShapeScreen(const std::string& name,
                                         const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                         std::vector<int32_t> order, float coverAlpha)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this), mOrder(std::move(order)),
      mCoverAlpha(coverAlpha)
{
    mUsesOpenGL = true;
}

DeclarativeUI::IParameterController* EnvelopeShapeScreen::RoleController(Role role) const
{
    const auto& entries = GetEntries();
    const auto index = static_cast<std::size_t>(role);
    // The entry keeps ownership of the controller. Null is a normal result for an unbound role, so
    // callers test it before use.
    return index < entries.size() ? entries[index].controller.get() : nullptr;
}

void EnvelopeShapeScreen::LayoutChildren()
{
    UpdateMargins();
    // Leaves room for the stroke at both ends of the curve: 3 pixels at scale 1, and never under
    // one pixel, as at scale 0.2, where 0.6 becomes 1.
    mStrokeMargin = std::max(3.0f * GetScale(), 1.0f);
    mDrawableWidth = static_cast<float>(getWidth()) - 2.0f * mStrokeMargin;
    mDirty = true;
}

void EnvelopeShapeScreen::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // The test against kNoParamId keeps an update without a parameter from matching a role that is
    // itself unbound.
    if (id != DeclarativeUI::kNoParamId && id == mParamIds[kParam]) {
        const float value = RoleController(kParam) != nullptr ? RoleController(kParam)->GetValue() : 0.0f;
        if (value != mShapeValue) {
            mShapeValue = value;
            mDirty = true;
        }
        return;
    }
    if (id != DeclarativeUI::kNoParamId && id == mParamIds[kType] && RoleController(kType) != nullptr) {
        // The step is a position in mOrder, not a formula number: with the order {4, 0, 2}, step 1
        // shows formula 0 and step 3 gives -1.
        const int step = RoleController(kType)->GetItemIndex();
        // A step beyond the order table shows the flat line of a shape without formula.
        const int32_t shape = step >= 0 && step < static_cast<int>(mOrder.size()) ? mOrder[static_cast<std::size_t>(step)]
                                                                                : -1;
        if (shape != mShape) {
            mShape = shape;
            mDirty = true;
            // Must follow the assignment of mShape, since a subclass may choose its margins by the
            // current shape.
            UpdateMargins();
        }
    }
    // Reached for unrelated ids too, so a rebuild left pending by LayoutChildren gets its repaint
    // here.
    if (mDirty)
        TriggerOpenGLRepaint();
}

std::vector<juce::Point<float>> EnvelopeShapeScreen::SampleShape() const
{
    std::vector<juce::Point<float>> points;
    const int w = getWidth();
    points.reserve(static_cast<std::size_t>(std::max(w + 1, 0)));
    // Runs to w inclusive, which puts the last of the w + 1 points on the right edge.
    for (int column = 0; column <= w; ++column) {
        const auto x = static_cast<float>(column);
        float v = 0.0f;
        // Columns inside the side margins stay at v = 0, on the zero line. With a width of 200 and
        // a margin of 3 the drawable width is 194, so column 100 gives t = 97 / 194 = 0.5. The
        // last condition avoids a division by zero in a very narrow widget.
        if (x >= mStrokeMargin && x <= mStrokeMargin + mDrawableWidth && mDrawableWidth > 0.0f)
            v = ShapeValue(mShape, (x - mStrokeMargin) / mDrawableWidth, x);
        points.emplace_back(x, v * mAmplitude + mBottomMargin);
    }
    return points;
}

void EnvelopeShapeScreen::RebuildVertices()
{
    const std::vector<juce::Point<float>> points = SampleShape();
    mStrokeVertices.clear();
    OpenGLGraphicalUtility::StrokePolyline(points, mStrokeVertices, 3.0f * GetScale());
    mFillVertices.clear();
    for (const juce::Point<float>& point : points)
        OpenGLGraphicalUtility::AddVertex(mFillVertices, point);
    // Brings the outline back to the left end of the zero line. The last sampled point lies on
    // that line as well, so the closing edge runs flat along the bottom of the shape.
    OpenGLGraphicalUtility::AddVertex(mFillVertices, {0.0f, mBottomMargin});
    mDirty = false;
}

void EnvelopeShapeScreen::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr)
        return;
    if (mDirty)
        RebuildVertices();
    const juce::Colour colour = Background().GetColour();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // One unit is one pixel with y growing upwards, the coordinates SampleShape produces.
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    const float top = mBottomMargin + mAmplitude;
    // The fan vertices give the area and the quad strip its colour. The strip spans the whole
    // width, so alpha depends on height alone: mCoverAlpha at full scale, half of it midway, zero
    // at the zero line.
    if (!mFillVertices.empty())
        OpenGLGraphicalUtility::FillWithStencil(
            mFillVertices.data(), static_cast<int>(mFillVertices.size() / 2), 0, 0,
            [&] {
                glBegin(GL_QUAD_STRIP);
                glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), mCoverAlpha);
                glVertex2f(0.0f, top);
                glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), 0.0f);
                glVertex2f(0.0f, mBottomMargin);
                glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), mCoverAlpha);
                glVertex2f(w, top);
                glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), 0.0f);
                glVertex2f(w, mBottomMargin);
                glEnd();
            },
            OpenGLGraphicalUtility::kTriangleFan);
    if (mStrokeVertices.empty())
        return;
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL keeps just the address here, so mStrokeVertices must not change until glDrawArrays
    // has returned.
    glVertexPointer(2, GL_FLOAT, 0, mStrokeVertices.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(mStrokeVertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void EnvelopeShapeScreen::mouseDown(const juce::MouseEvent& e)
{
    mDragAnchor = e.position.roundToInt();
    // Lets a long drag continue past the edge of the screen; mouseUp has to switch it off again.
    e.source.enableUnboundedMouseMovement(true);
}

void EnvelopeShapeScreen::mouseDrag(const juce::MouseEvent& e)
{
    // Screen y grows downwards, so moving up gives a positive delta: 60 pixels up add 0.1.
    const float delta = static_cast<float>(mDragAnchor.y - e.y) / kPixelsPerUnit;
    if (auto* twin = RoleController(kParamCont))
        twin->SetValue(false, std::clamp(twin->GetValue() + delta, 0.0f, 1.0f));
    // Moving the anchor with each event makes the deltas incremental, so after pushing against 0
    // or 1 a reversed drag takes effect at once.
    mDragAnchor = e.getPosition();
}

void EnvelopeShapeScreen::mouseUp(const juce::MouseEvent& e)
{
    e.source.enableUnboundedMouseMovement(false);
    // Hands back the press position, so that the pointer does not stay wherever the unbounded drag
    // took it.
    SetMouseScreenPosition(e, e.mouseDownPosition.roundToInt(), false);
}

} // namespace Ondrel::JuceOndrelLib
