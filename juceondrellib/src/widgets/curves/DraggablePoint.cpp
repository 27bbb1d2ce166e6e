/*
 * Draws the handle of a curve point and turns mouse gestures into calls on its owner. A press
 * stores the centre, each drag adds the mouse's travel to that stored centre and hands the clamped
 * result over, and the owner answers by placing the point. Entering and leaving set flags that one
 * timer works off step by step, changing the diameter used for painting. The look is parsed into
 * the owner's pointLook, copied into a point by ApplyLook and can then be changed per point by the
 * setters. A null owner is allowed: the calls to it are then skipped.
 */
#include "widgets/curves/DraggablePoint.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr juce::uint32 kSameAsPointColour = 0x00FFFFFF;

// A circle of diameter d centred at (c, c) from four cubic arcs, clockwise from the top.
juce::Path CircleOfCubics(float c, float d)
{
    const float r = d * 0.5f;
    // A cubic comes close to a quarter circle when its control points lie about 0.55 r along the
    // tangents, and 0.55 r is 0.275 d. For d = 10, r is 5 and k is 2.75.
    const float k = 0.275f * d;
    juce::Path path;
    path.startNewSubPath(c, c - r);
    path.cubicTo(c + k, c - r, c + r, c - k, c + r, c);
    path.cubicTo(c + r, c + k, c + k, c + r, c, c + r);
    path.cubicTo(c - k, c + r, c - r, c + k, c - r, c);
    path.cubicTo(c - r, c - k, c - k, c - r, c, c - r);
    path.closeSubPath();
    return path;
}

} // namespace

// mSize is kept at 1 or more because LayoutChildren, the animation and the painting all divide by
// it.
DraggablePoint::DraggablePoint(const std::string& name, Owner* owner, int index, juce::Point<int> centre, int size)
    : SmartComponent(name), mOwner(owner), mIndex(index), mSize(std::max(size, 1)),
      mDiameter(kRestDiameter)
{
    // The size has to be set before the position, since SetPosition takes half of the current
    // width to find the top left corner.
    setSize(mSize, mSize);
    SetPosition(centre);
    setRepaintsOnMouseActivity(true);
    SetTextShown(false);
    if (mOwner != nullptr)
        ApplyLook(mOwner->pointLook);
}

DraggablePoint::~DraggablePoint()
{
    stopTimer();
}

juce::Component* DraggablePoint::OwnerComponent() const
{
    // Owner is not a juce::Component itself, so this casts across to the other base of the
    // concrete editor. The result is null for a null owner or one that is no component, and
    // callers check for that.
    return dynamic_cast<juce::Component*>(mOwner);
}

void DraggablePoint::SetPosition(juce::Point<int> centre)
{
    // The relative position is refreshed only while the owner has a real size. Before its first
    // layout the old value stays, which also avoids a division by zero.
    if (const juce::Component* owner = OwnerComponent(); owner != nullptr && owner->getWidth() > 0 &&
                                                         owner->getHeight() > 0)
        mNormalisedPosition = {static_cast<float>(centre.x) / static_cast<float>(owner->getWidth()),
                               static_cast<float>(centre.y) / static_cast<float>(owner->getHeight())};
    const float half = static_cast<float>(getWidth()) * 0.5f;
    // Half the width is taken off as a float and the result is then cut to whole pixels: centre 50
    // with width 24 gives a left edge of 38.
    setTopLeftPosition(static_cast<int>(static_cast<float>(centre.x) - half),
                       static_cast<int>(static_cast<float>(centre.y) - half));
}

void DraggablePoint::ApplyLook(const Look& look)
{
    mLook = look;
    ApplyImage();
    repaint();
}

// Both images share the one "bg-image" slot, so switching the displayed image off must put the
// normal one back, or erase the slot if there is none. With neither image given, the slot is left
// alone.
void DraggablePoint::ApplyImage()
{
    if (mLook.displayImage && !mLook.displayedImage.empty()) {
        SetImagePath("bg-image", mLook.displayedImage);
        return;
    }
    if (!mLook.image.empty())
        SetImagePath("bg-image", mLook.image);
    else if (!mLook.displayedImage.empty())
        EraseImage("bg-image");
}

void DraggablePoint::SetFill(bool fill)
{
    if (mLook.fill == fill)
        return;
    mLook.fill = fill;
    repaint();
}

void DraggablePoint::SetFillColour(juce::Colour colour)
{
    if (mLook.fillColour == colour)
        return;
    mLook.fillColour = colour;
    repaint();
}

void DraggablePoint::SetDisplayImage(bool display)
{
    if (mLook.displayImage == display)
        return;
    mLook.displayImage = display;
    // Without a displayed image the slot's content does not depend on the flag, so it needs no
    // reload. The repaint is still needed, as PaintCircle tests the flag.
    if (!mLook.displayedImage.empty())
        ApplyImage();
    repaint();
}

void DraggablePoint::SetColour(juce::Colour colour)
{
    if (mLook.colour == colour)
        return;
    mLook.colour = colour;
    repaint();
}

void DraggablePoint::SetBorderThickness(float thickness)
{
    if (mLook.borderThickness == thickness)
        return;
    mLook.borderThickness = thickness;
    repaint();
}

void DraggablePoint::SetCircled(bool circled)
{
    if (mLook.circled == circled)
        return;
    mLook.circled = circled;
    repaint();
}

// An attribute is looked up on the node with the predefined style passed along. A missing flag
// reads as false, while missing point and fill colours leave the values already in pointLook.
// displayedImage is not read here.
void DraggablePoint::ReadAttributes(Owner& owner, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    Look& look = owner.pointLook;
    const auto& constants = shared.mNumericConstants;
    const auto colour = [&](const char* name, juce::Colour& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(name, node, style))
            field = AColour::GetColourFromAttribute(attribute, shared);
    };
    const auto flag = [&](const char* name) {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        return attribute != nullptr && XMLUtils::ReadBoolAttribute(attribute, name, shared);
    };
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback,
                                             std::numeric_limits<float>::max());
    };
    // A missing shape means a circle. A name other than the two below leaves the shape as it was.
    const std::string shape = XMLUtils::GetAttributeString(shared, "pt-shape", node, style, "circle");
    if (shape == "circle")
        look.shape = 0;
    else if (shape == "square")
        look.shape = 1;
    colour("pt-color", look.colour);
    colour("pt-fill-color", look.fillColour);
    look.flatDesign = flag("flat-design");
    look.image = XMLUtils::GetAttributeString(shared, "pt-img", node, style, "");
    look.fill = flag("pt-fill");
    look.circled = flag("circled-pt");
    // The default is written before the lookup because the colour helper does not touch its field
    // when the attribute is absent. The shadow and dot colours below follow the same pattern.
    look.circleColour = juce::Colour(kSameAsPointColour);
    colour("circled-pt-color", look.circleColour);
    look.displayImage = flag("diplay-pt-img"); // the attribute's name as panels spell it
    look.displayOnHover = flag("display-pt-on-hover");
    look.displayShadow = flag("display-pt-shadow");
    look.shadowColour = juce::Colour(0xFF000000);
    colour("pt-shadow-color", look.shadowColour);
    look.shadowSize = number("pt-shadow-size", 1.5f);
    look.shadowX = number("pt-shadow-x", 0.0f);
    look.shadowY = number("pt-shadow-y", 0.0f);
    look.borderThickness = number("pt-border-thickness", 2.0f);
    look.dotColour = juce::Colour(0x00000000);
    colour("pt-dot-color", look.dotColour);
    look.dotSize = number("pt-dot-size", 0.0f);
}

void DraggablePoint::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The handle scales with its component: nominal size 24 laid out at height 48 gives a resting
    // diameter of 20.8. A layout during a hover also puts the diameter back to rest.
    mDiameter = kRestDiameter * static_cast<float>(getHeight()) / static_cast<float>(mSize);
}

void DraggablePoint::StartAnimation()
{
    // Restarting a running juce::Timer resets its countdown, so quick enter and exit events could
    // hold back the next step.
    if (!isTimerRunning())
        startTimer(kHoverStepMs);
}

// Growing is handled before shrinking, so a short hover still reaches full size before it goes
// back. At scale 1 the diameter climbs from 10.4 by 1 per tick and is capped at 15.6 on the sixth
// tick.
void DraggablePoint::timerCallback()
{
    const float s = static_cast<float>(getHeight()) / static_cast<float>(mSize);
    bool finished = true;
    if (mGrowing) {
        mDiameter += 1.0f;
        if (mDiameter > kHoverDiameter * s) {
            mDiameter = kHoverDiameter * s;
            mGrowing = false;
        } else {
            finished = false;
        }
    } else if (mShrinking) {
        mDiameter -= 1.0f;
        if (mDiameter < kRestDiameter * s) {
            mDiameter = kRestDiameter * s;
            mShrinking = false;
        }
    }
    // While shrinking, finished stays true, so mShrinking must be tested too or the timer would
    // stop after the first step down.
    if (finished && !mShrinking)
        stopTimer();
    repaint();
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    if (mOwner != nullptr)
        mOwner->OnPointEntered(this, mIndex, e);
    mGrowing = true;
    StartAnimation();
}

void DraggablePoint::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    if (mOwner != nullptr)
        mOwner->OnPointExited(this, mIndex, e);
    mShrinking = true;
    StartAnimation();
}

juce::Point<int> DraggablePoint::Centre() const
{
    // The width serves for both axes because the handle is a square, matching SetPosition, which
    // takes the same half off x and y.
    return {getX() + getWidth() / 2, getY() + getWidth() / 2};
}

// The far edges are included, so x may equal the owner's width. Without an owner component both
// limits are 0 and the result is (0, 0).
juce::Point<int> DraggablePoint::ClampToOwner(juce::Point<int> p) const
{
    const juce::Component* owner = OwnerComponent();
    const int width = owner != nullptr ? owner->getWidth() : 0;
    const int height = owner != nullptr ? owner->getHeight() : 0;
    return {p.x < 0 ? 0 : std::min(p.x, width), p.y < 0 ? 0 : std::min(p.y, height)};
}

void DraggablePoint::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // The unclamped centre is kept as the drag's origin; only the copy passed to the owner is
    // clamped.
    mDragStartCentre = Centre();
    if (mOwner != nullptr)
        mOwner->OnPointPressed(this, mIndex, ClampToOwner(mDragStartCentre), e);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    // ctrl (not the command key) drags a quarter of the mouse's distance, always from the press.
    const float factor = e.mods.isCtrlDown() ? 0.25f : 1.0f;
    // JUCE gives both positions relative to this component as it now lies, so their difference
    // stays the whole travel since the press even though the owner moves the point meanwhile.
    const int dx = juce::roundToInt(e.position.x - e.mouseDownPosition.x);
    const int dy = juce::roundToInt(e.position.y - e.mouseDownPosition.y);
    // With ctrl, a travel of 10 pixels becomes 2.5 and is cut to 2, so a point pressed at x = 100
    // is proposed at 102.
    const juce::Point<int> proposed = mDragStartCentre + juce::Point<int>(static_cast<int>(static_cast<float>(dx) * factor),
                                                                          static_cast<int>(static_cast<float>(dy) * factor));
    if (mOwner != nullptr)
        mOwner->OnPointDragged(this, mIndex, ClampToOwner(proposed), e);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    // Reports where the owner last put the point, not where the mouse is, so a position the owner
    // limited or snapped is kept on release.
    if (mOwner != nullptr)
        mOwner->OnPointReleased(this, mIndex, ClampToOwner(Centre()), e);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (mOwner != nullptr)
        mOwner->OnPointDoubleClicked(this, mIndex, e);
}

void DraggablePoint::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The editor scrolls or zooms under its points too.
    if (juce::Component* parent = getParentComponent(); parent != nullptr)
        parent->mouseWheelMove(e.getEventRelativeTo(parent), wheel);
    if (mOwner != nullptr)
        mOwner->OnPointWheelMoved(this, mIndex, e, wheel);
}

bool DraggablePoint::hitTest(int, int)
{
    // The coordinates are ignored: the whole square can be grabbed, including the corners outside
    // the drawn circle.
    return !IsMouseBlocked();
}

void DraggablePoint::PaintCircle(juce::Graphics& g, const juce::Image& image, float x0, float border,
                                 juce::Colour fill)
{
    const float w = static_cast<float>(getWidth());
    const float d = mDiameter;
    if (image.isValid() && mLook.displayImage) {
        // The saved state drops the circular clip again on return; otherwise the ring and label
        // that PaintContent draws afterwards would be cut off by it.
        juce::Graphics::ScopedSaveState state(g);
        const float d2 = d + 2.0f * border;
        g.reduceClipRegion(CircleOfCubics(w * 0.5f, d2));
        const int at = static_cast<int>(std::floor((w - d2) * 0.5f));
        const int side = static_cast<int>(std::ceil(d2));
        g.drawImage(image, at, at, side, side, 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    g.setColour(fill);
    if (mLook.flatDesign)
        g.fillEllipse(x0, x0, d, d);
    else
        g.fillEllipse(x0 + border * 0.5f, x0 + border * 0.5f, d - border, d - border);
    if (mLook.dotSize > 0.0f && mLook.dotColour.getAlpha() != 0) {
        const float ds = d * mLook.dotSize;
        g.setColour(mLook.dotColour);
        g.fillEllipse((w - ds) * 0.5f, (w - ds) * 0.5f, ds, ds);
    }
    g.setColour(mLook.colour);
    g.drawEllipse(x0, x0, d, d, border);
}

void DraggablePoint::PaintContent(juce::Graphics& g)
{
    const bool hovered = isMouseOver(false) || mForcedHover;
    // The point is invisible but still takes the mouse, which is what lets a hover bring it up.
    if (mLook.displayOnHover && !hovered)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float s = h / static_cast<float>(mSize);
    const float border = mLook.borderThickness * s;
    const float d = mDiameter;
    const float x0 = (w - d) * 0.5f;

    if (mLook.displayShadow && mLook.colour.getAlpha() != 0) {
        const float cx = w * 0.5f + mLook.shadowX * d;
        const float cy = h * 0.5f + mLook.shadowY * d;
        // A radial gradient that fades out at shadowSize diameters from its centre: 1.5 times 10.4
        // is 15.6 pixels. What falls outside the component's bounds is not painted.
        g.setGradientFill(juce::ColourGradient(mLook.shadowColour, cx, cy, mLook.shadowColour.withAlpha(juce::uint8(0)),
                                               cx + mLook.shadowSize * d, cy, true));
        g.fillAll();
    }

    const juce::Colour pc = mLook.colour;
    juce::Colour fc = mLook.fillColour.getARGB() == kSameAsPointColour ? pc : mLook.fillColour;
    // An unfilled point gets a fixed alpha in place of its own, about 60 % when hovered and 30 %
    // at rest.
    if (!mLook.fill)
        fc = fc.withAlpha(static_cast<juce::uint8>(hovered ? 0x99 : 0x4C));
    // JUCE draws images with the current colour's opacity, so this also decides how opaque the
    // point image appears.
    g.setColour(pc);
    const juce::Image& image = GetImage("bg-image");

    if (mLook.shape == 1) {
        // A square shows whatever image is loaded, whereas PaintCircle also requires displayImage.
        if (image.isValid()) {
            g.drawImage(image, static_cast<int>(x0), static_cast<int>(x0), static_cast<int>(d), static_cast<int>(d), 0,
                        0, image.getWidth(), image.getHeight());
        } else {
            g.drawRect(x0, x0, d, d, border);
            g.setColour(fc);
            g.fillRect(x0 + border * 0.5f, x0 + border * 0.5f, d - border, d - border);
        }
    } else if (mLook.shape == 0) {
        PaintCircle(g, image, x0, border, fc);
    }
    if (mLook.shape == 0 && mLook.circled) {
        const juce::Colour ring = mLook.circleColour.getARGB() == kSameAsPointColour ? pc : mLook.circleColour;
        const int alpha = std::min(255, juce::roundToInt(static_cast<float>(ring.getAlpha()) * 0.6f));
        // The ring follows the component's scale but not mDiameter, so it keeps its size while the
        // point inside it grows.
        const float cs = 23.4f * s;
        g.setColour(ring.withAlpha(static_cast<juce::uint8>(alpha)));
        g.drawEllipse((w - cs) * 0.5f, (w - cs) * 0.5f, cs, cs, border * 2.0f / 3.0f);
    }

    if (IsTextShown() && !GetText().empty()) {
        g.setColour(mLook.colour);
        g.setFont(g.getCurrentFont().withHeight(0.8f * d));
        g.drawFittedText(GetText(), getLocalBounds(), juce::Justification::centred, 1, 0.0f);
    }
}

} // namespace Ondrel::JuceOndrelLib
