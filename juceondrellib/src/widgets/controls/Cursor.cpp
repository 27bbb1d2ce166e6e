/*
 * Draws a line across the component at a parameter's value, shades the track on one side of it,
 * and lets the user drag the line or an optional child selector from step to step. Layout and
 * model changes both lead to UpdateCursorPosition, which derives the line, the overlay and the
 * selector's place from mValue. Drags go the other way: DragTo turns the pointer into a step and
 * edits the parameter, while UpdateViewFromModel takes the model's value back into mValue. Events
 * from the selector arrive through the listener methods and are converted to this component's
 * coordinates where a position matters.
 */
#include "widgets/controls/Cursor.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

Cursor::Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
    // The qualification is needed because the constructor's parameter hides the inherited member
    // of the same name.
    ISmartComponentListener::name = name;
}

Cursor::~Cursor() = default;

std::unique_ptr<Cursor> Cursor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto cursor = std::make_unique<Cursor>(name, shared.mGenerator, parameters.paramId);
    cursor->SetAttributes(node, shared);
    return cursor;
}

// Reads each value from the node or its predefined style. A missing attribute keeps the member's
// current value, except for the direction, which falls back to vertical.
void Cursor::SetAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string nodeName = getName().toStdString();
    const auto flag = [&](const char* attribute, bool fallback) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        return found == nullptr ? fallback
                                : XMLUtils::ResolveConstantReference({found->value(), found->value_size()}, attribute,
                                                                     nodeName, shared.mNumericConstants);
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, shared.mNumericConstants, fallback,
                                             std::numeric_limits<float>::max());
    };
    const auto colour = [&](const char* attribute, juce::Colour fallback) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        return found == nullptr ? fallback : AColour::GetColourFromAttribute(found, shared);
    };
    mDirection = flag("horizontal", false) ? 1 : 0;
    mMarginTop = number("margin-top", mMarginTop);
    mMarginBottom = number("margin-bottom", mMarginBottom);
    mMarginLeft = number("margin-left", mMarginLeft);
    mMarginRight = number("margin-right", mMarginRight);
    // Only margins along the drag direction shape the track, so a positive margin across it throws
    // instead of being ignored. The direction has to be read before both checks.
    if (IsHorizontal() && (mMarginTop > 0.0f || mMarginBottom > 0.0f))
        throw Ondrel::CException(nodeName +
                                     ": you cannot use margin-top or margin-bottom attr if cursor drag direction is "
                                     "horizontal",
                                 __FILE__, __LINE__);
    if (!IsHorizontal() && (mMarginLeft > 0.0f || mMarginRight > 0.0f))
        throw Ondrel::CException(nodeName +
                                     ": you cannot use margin-left or margin-right attr if cursor drag direction is "
                                     "vertical",
                                 __FILE__, __LINE__);
    mThickness = number("cursor-thickness", mThickness);
    mCursorColour = colour("cursor-color", mCursorColour);
    mCornerSize = number("cursor-corner-size", mCornerSize);
    mSelectorHoverOnly = flag("selector-hover-only", mSelectorHoverOnly);
    mSelectorClampToEdges = flag("selector-clamp-to-edges", mSelectorClampToEdges);
    mOverlayColour = colour("upper-overlay-color", mOverlayColour);
}

// --- geometry ------------------------------------------------------------------------------

float Cursor::TrackStart() const
{
    return (IsHorizontal() ? mMarginLeft : mMarginTop) * GetScale();
}

// Margins are stored unscaled and multiplied by the scale on each use. The end can lie before the
// start when the component is smaller than its margins, which DragTo checks for.
float Cursor::TrackEnd() const
{
    return IsHorizontal() ? static_cast<float>(getWidth()) - mMarginRight * GetScale()
                          : static_cast<float>(getHeight()) - mMarginBottom * GetScale();
}

// Vertical tracks are flipped, so value 1 is at the top. With a height of 220, margins of 10 and
// scale 1, the track runs from 10 to 210 and the value 0.25 lands at 10 + 0.75 * 200 = 160.
float Cursor::PositionOf(float value) const
{
    const float span = TrackEnd() - TrackStart();
    return TrackStart() + (IsHorizontal() ? value : 1.0f - value) * span;
}

// Keeps an item of the given half size inside the track: on a track from 10 to 210 with half size
// 8, position 10 becomes 18 and 208 becomes 202. On a track shorter than the item the two limits
// cross, a case std::clamp does not allow.
float Cursor::Clamped(float p, float halfExtent) const
{
    if (!mSelectorClampToEdges)
        return p;
    return p < TrackStart() + halfExtent ? TrackStart() + halfExtent : std::min(TrackEnd() - halfExtent, p);
}

// Sets the line's size and the overlay's extent across the track. This has to come before
// UpdateCursorPosition, which reads the line's size to centre it and fills in the rest.
void Cursor::LayoutStep()
{
    const float t = mThickness * GetScale();
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    if (IsHorizontal()) {
        mCursorBounds.setSize(t, H);
        mOverlayBounds.setHeight(H);
    } else {
        mCursorBounds.setSize(W, t);
        mOverlayBounds.setWidth(W);
    }
    UpdateCursorPosition();
}

void Cursor::UpdateCursorPosition()
{
    const float p = PositionOf(mValue);
    const float end = TrackEnd();
    // Capping at the track end keeps the overlay's length from going negative. The overlay covers
    // the part from the value to the end, which is right of a horizontal cursor's line and below a
    // vertical one's.
    const float edge = std::min(end, p);
    const float line = IsHorizontal() ? mCursorBounds.getWidth() / 2.0f : mCursorBounds.getHeight() / 2.0f;
    // Line and selector are clamped by their own half sizes, so their centres can differ near the
    // ends. With a track start of 10 and value 1 on a vertical track, a line of thickness 2 is
    // centred at 11 and a selector of height 20 at 20.
    const float centre = Clamped(p, line);
    if (IsHorizontal()) {
        mOverlayBounds = {edge, mOverlayBounds.getY(), end - edge, mOverlayBounds.getHeight()};
        mCursorBounds.setPosition(centre - line, 0.0f);
    } else {
        mOverlayBounds = {mOverlayBounds.getX(), edge, mOverlayBounds.getWidth(), end - edge};
        mCursorBounds.setPosition(0.0f, centre - line);
    }
    if (mSelector == nullptr)
        return;
    // The selector moves along the track only; its centre across the track stays where the layout
    // put it.
    const juce::Rectangle<int> selector = mSelector->getBounds();
    if (IsHorizontal()) {
        const float x = Clamped(p, static_cast<float>(selector.getWidth()) / 2.0f);
        mSelector->setCentrePosition(static_cast<int>(x), selector.getCentreY());
    } else {
        const float y = Clamped(p, static_cast<float>(selector.getHeight()) / 2.0f);
        mSelector->setCentrePosition(selector.getCentreX(), static_cast<int>(y));
    }
}

void Cursor::UpdateAfterChildrenLoading()
{
    // The selector is optional and is found by this component's name plus a fixed suffix. Without
    // one, the line alone can be dragged.
    mSelector = FindChild(getName().toStdString() + "_CursorSelector", false);
    if (mSelector != nullptr) {
        mSelector->AddListener(this);
        if (mSelectorHoverOnly)
            mSelector->Close();
    }
    // Runs after the lookup so that the selector is placed at the value too.
    LayoutStep();
}

void Cursor::LayoutChildren()
{
    // The base class goes first, because the selector's size after its layout decides where its
    // centre may go.
    SmartComponent::LayoutChildren();
    LayoutStep();
}

void Cursor::PaintContent(juce::Graphics& g)
{
    // The overlay is painted first so that the line stays on top of it where they overlap.
    g.setColour(mOverlayColour);
    g.fillRect(mOverlayBounds);
    g.setColour(mCursorColour);
    if (mCornerSize > 0.0f)
        g.fillRoundedRectangle(mCursorBounds, mCornerSize * GetScale());
    else
        g.fillRect(mCursorBounds);
}

// Accepts the pointer over the rectangle enclosing the line and the selector, and not over the
// rest of the track. The selector counts by its bounds, with no test of whether it is open, so
// pointing at its place can open it.
bool Cursor::hitTest(int x, int y)
{
    juce::Rectangle<float> zone = mCursorBounds;
    if (mSelector != nullptr && mSelector->getWidth() > 0 && mSelector->getHeight() > 0) {
        const juce::Rectangle<float> selector = mSelector->getBounds().toFloat();
        // An empty line is left out of the union, and the selector's bounds are used alone.
        zone = mCursorBounds.isEmpty() ? selector : zone.getUnion(selector);
    }
    if (zone.isEmpty())
        zone = mCursorBounds;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    return fx >= zone.getX() && fx < zone.getRight() && fy >= zone.getY() && fy < zone.getBottom();
}

// --- model -----------------------------------------------------------------------------------

void Cursor::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!HasController())
        return;
    // The value is limited to 0 to 1 because PositionOf would place anything else outside the
    // track.
    const float value = std::clamp(GetParameterController(DeclarativeUI::kNoParamId).GetValue(), 0.0f, 1.0f);
    if (value == mValue)
        return;
    mValue = value;
    UpdateCursorPosition();
    repaint();
}

// Expects an event in this component's coordinates. It leaves mValue alone, which changes in
// UpdateViewFromModel.
void Cursor::DragTo(const juce::MouseEvent& e)
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    const int n = controller.GetItemCount();
    const float span = TrackEnd() - TrackStart();
    // A component no larger than its margins has no track to map the pointer onto.
    if (n < 2 || !(span > 0.0f))
        return;
    // Inverts PositionOf: with a height of 220 and margins of 10 at scale 1, a pointer at y 90
    // gives (220 - 10 - 90) / 200 = 0.6.
    const float fraction = IsHorizontal() ? (e.position.x - mMarginLeft * GetScale()) / span
                                          : (static_cast<float>(getHeight()) - mMarginBottom * GetScale() -
                                             e.position.y) /
                                                span;
    // Snaps to the nearest of n evenly spaced steps: with five items, 0.6 * 4 = 2.4 rounds to step
    // 2, which is the value 0.5. The clamp is needed because a drag can go far beyond the track.
    const auto step = static_cast<float>(
        std::clamp(std::round(static_cast<double>(fraction) * (n - 1)), 0.0, static_cast<double>(n - 1)));
    const float value = step / static_cast<float>(n - 1);
    // Drag events arrive far more often than the step changes, so an unchanged value starts no
    // edit. Each change of step is an edit of its own.
    if (value == controller.GetValue())
        return;
    controller.BeginEdit();
    SetSelectedValue(true, value);
    controller.EndEdit();
}

// --- mouse -------------------------------------------------------------------------------------

void Cursor::ShowResizeCursor(juce::Component& c) const
{
    // The shape is set on the component passed in, since JUCE shows the cursor of the component
    // under the pointer, which may be the selector.
    c.setMouseCursor(IsHorizontal() ? juce::MouseCursor::LeftRightResizeCursor
                                    : juce::MouseCursor::UpDownResizeCursor);
}

// Moving between the line and the selector causes an exit from one of them while the pointer is
// still in the joint zone. The hit test keeps the selector open then. The event may come from
// either component, hence the conversion.
void Cursor::CloseSelectorUnlessOver(const juce::MouseEvent& e)
{
    if (mSelector == nullptr || !mSelectorHoverOnly)
        return;
    const juce::Point<int> at = e.getEventRelativeTo(this).getPosition();
    if (!hitTest(at.x, at.y))
        mSelector->Close();
}

// Takes the coordinate along the track from the line's centre and the other from the pointer. For
// a vertical cursor with its line at screen y 300, a release at 500, 342 gives 500, 300.
juce::Point<int> Cursor::ReleaseScreenPoint(const juce::MouseEvent& e) const
{
    const juce::Point<float> centre = localPointToGlobal(mCursorBounds.getCentre());
    const juce::Point<int> pointer = e.getScreenPosition();
    return IsHorizontal() ? juce::Point<int>(static_cast<int>(centre.x), pointer.y)
                          : juce::Point<int>(pointer.x, static_cast<int>(centre.y));
}

void Cursor::ReleasePointer(const juce::MouseEvent& e)
{
    SetMouseScreenPosition(e, ReleaseScreenPoint(e), true);
}

void Cursor::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    ShowResizeCursor(*this);
    if (mSelectorHoverOnly && mSelector != nullptr)
        mSelector->Open();
}

void Cursor::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    CloseSelectorUnlessOver(e);
}

void Cursor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Lets a drag continue past the screen edge, with the pointer hidden from the start of the
    // movement. The pointer can thus end up away from the line, which is why the release places it
    // again.
    e.source.enableUnboundedMouseMovement(true, false);
}

void Cursor::mouseDrag(const juce::MouseEvent& e)
{
    DragTo(e);
    SmartComponent::mouseDrag(e);
}

void Cursor::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    // Uses the line's position at the time of release, after the last drag event has been handled.
    ReleasePointer(e);
}

void Cursor::onSmartComponentMouseEnter(SmartComponent* c, const juce::MouseEvent&)
{
    // The null test matters because without a selector mSelector is null as well, and a null
    // sender would match it.
    if (c == mSelector && c != nullptr)
        ShowResizeCursor(*c);
}

void Cursor::onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent& e)
{
    if (c != mSelector || c == nullptr)
        return;
    c->setMouseCursor(juce::MouseCursor::NormalCursor);
    CloseSelectorUnlessOver(e);
}

void Cursor::onSmartComponentMouseDrag(SmartComponent* c, const juce::MouseEvent& e)
{
    // The selector reports positions relative to itself, while DragTo measures along this
    // component's track.
    if (c == mSelector && c != nullptr)
        DragTo(e.getEventRelativeTo(this));
}

void Cursor::onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent& e)
{
    if (c == mSelector && c != nullptr)
        e.source.enableUnboundedMouseMovement(true, false);
}

void Cursor::onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent& e)
{
    if (c == mSelector && c != nullptr)
        ReleasePointer(e.getEventRelativeTo(this));
}

} // namespace Ondrel::JuceOndrelLib
