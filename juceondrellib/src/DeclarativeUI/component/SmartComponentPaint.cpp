// The paint pipeline of a component: effects, content, overlays, paint
// bounds beyond the component, clipping of children and snapshot freezing.
#include "SmartComponent.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "images/OndrelImageManager.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/drawables/OpaqueImageBlit.h"
#include "graphics/drawables/StretchedImageBlit.h"

#include <algorithm>
#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
bool EndsWith(const std::string& text, std::string_view end)
{
    // The size is tested first because the unsigned subtraction would wrap for a text shorter than
    // the ending. Case counts: ".SVG" does not match ".svg".
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

// --- paint bounds and shapes ---------------------------------------------------

bool SmartComponent::IsPaintedFromSnapshot() const
{
    if (mFrozenToSnapshot)
        return true;
    // Asks up the chain of smart parents, so one frozen ancestor is enough to freeze everything
    // below it.
    const SmartComponent* parent = GetSmartParent();
    return parent != nullptr && parent->IsPaintedFromSnapshot();
}

// The result is in the parent's coordinates, like getBounds(). Callers that paint subtract
// getPosition() to get local ones, whose origin may then be negative.
juce::Rectangle<int> SmartComponent::GetPaintBounds() const
{
    juce::Rectangle<int> area = getBounds();
    const juce::Rectangle<double>& e = mExtendedPaintingBounds;
    if (e.getWidth() > 0.0 && e.getHeight() > 0.0) {
        const double w = area.getWidth();
        const double h = area.getHeight();
        // The extended bounds are fractions of the component's size. For bounds (10, 20, 100, 50)
        // and an extension (-0.5, -0.5, 2, 2) the area is (-40, -5, 200, 100).
        area = {area.getX() + static_cast<int>(w * e.getX()), area.getY() + static_cast<int>(h * e.getY()),
                static_cast<int>(w * e.getWidth()), static_cast<int>(h * e.getHeight())};
    }
    // Effects can only enlarge the area. An empty effect area is left out, and an empty component
    // area gives way to the effects alone.
    if (mFXStack && !mFXStack->IsEmpty()) {
        const juce::Rectangle<int> effects = mFXStack->GetCoveredArea();
        if (effects.isEmpty())
            return area;
        return area.isEmpty() ? effects : area.getUnion(effects);
    }
    return area;
}

std::optional<juce::Path> SmartComponent::GetChildrenClipShape() const
{
    // No value means that children are not clipped; an empty path would hide them altogether.
    if (!mClipChildren)
        return std::nullopt;
    auto* self = const_cast<SmartComponent*>(this);
    return mClipInsideBorders ? self->GetCurrentInnerShape() : self->GetCurrentShape();
}

ADrawable* SmartComponent::GetCurrentDrawable()
{
    return const_cast<ADrawable*>(std::as_const(*this).GetCurrentDrawable());
}

const ADrawable* SmartComponent::GetCurrentDrawable() const
{
    // Disabled wins over hovered. The normal look is the component itself, through its ADrawable
    // base.
    if (IsDisabledHere())
        return &mDisableDrawable;
    if (IsHovered())
        return &mHoverDrawable;
    return this;
}

std::string SmartComponent::GetCurrentImageName() const
{
    // Each state's image counts only if its key is in the table. A disabled component without
    // "disable-bg-image" therefore goes on to the hover test and then to "bg-image", even though
    // its drawable is the disabled one.
    if (IsDisabledHere() && mImagePaths.count("disable-bg-image") != 0)
        return "disable-bg-image";
    if (IsHovered() && mImagePaths.count("bg-image-hover") != 0)
        return "bg-image-hover";
    return "bg-image";
}

ContentShape SmartComponent::GetContentShape() const
{
    const ADrawable* current = GetCurrentDrawable();
    // When the current drawable is this component, the base version must be named: a virtual call
    // would come back here without end.
    return current == this ? ADrawable::GetContentShape() : current->GetContentShape();
}

ContentShape SmartComponent::GetInnerShape() const
{
    const ADrawable* current = GetCurrentDrawable();
    return current == this ? ADrawable::GetInnerShape() : current->GetInnerShape();
}

juce::Path SmartComponent::GetCurrentShape()
{
    return GetContentShape().ToPath();
}

juce::Path SmartComponent::GetCurrentInnerShape()
{
    return GetInnerShape().ToPath();
}

void SmartComponent::RepaintDrawableArea(const IDrawable& drawable)
{
    ADrawable* current = GetCurrentDrawable();
    // Only parts of the look now on screen count. A change to the hover drawable while the
    // component is not hovered needs no repaint, as the old look stays visible.
    const bool known = &drawable == current || &drawable == &current->Background() ||
                       &drawable == &current->Border() || &drawable == &current->Text() ||
                       &drawable == &current->Foreground() ||
                       std::any_of(mExtraDrawables.begin(), mExtraDrawables.end(),
                                   [&drawable](const auto& extra) { return extra.get() == &drawable; });
    if (!known)
        return;
    // Rounded outwards to whole pixels, then limited to the paint bounds in local coordinates.
    const juce::Rectangle<int> area = drawable.GetResolvedRect().getSmallestIntegerContainer().getIntersection(
        GetPaintBounds() - getPosition());
    if (area.isEmpty())
        return;
    // Beyond the bounds JUCE would clip the request: it goes through the parent then.
    if (juce::Component* parent = getParentComponent(); parent != nullptr && !getLocalBounds().contains(area))
        parent->repaint(area + getPosition());
    else
        repaint(area);
}

void SmartComponent::UpdatePaintClipping()
{
    // JUCE clips a component's painting to its bounds; a larger paint area paints unclipped.
    setPaintingIsUnclipped(!getBounds().contains(GetPaintBounds()));
    RepaintPaintBounds();
}

void SmartComponent::RepaintPaintBounds()
{
    // JUCE repaints only the bounds, and paints a child only where the dirty
    // area meets them: paint areas beyond the bounds, the previous one
    // included, go through the parent.
    juce::Component* parent = getParentComponent();
    const juce::Rectangle<int> area = GetPaintBounds();
    if (parent != nullptr && !mLastPaintBounds.isEmpty() && mLastPaintBounds != area)
        parent->repaint(mLastPaintBounds);
    if (parent == nullptr || area == getBounds())
        repaint();
    else
        parent->repaint(area);
    // Stored last, because the comparison above needs the area of the previous call.
    mLastPaintBounds = area;
}

// The shapes of all clipping ancestors add up, each one reducing the clip further. The graphics
// state is not saved here, so the reduced clip stays in force for the caller.
void SmartComponent::ClipToAncestorShapes(juce::Graphics& g) const
{
    const juce::Component* child = this;
    for (const SmartComponent* ancestor = GetSmartParent(); ancestor != nullptr;
         child = ancestor, ancestor = ancestor->GetSmartParent()) {
        if (const std::optional<juce::Path> shape = ancestor->GetChildrenClipShape()) {
            // Moves the ancestor's shape into local coordinates: for a component at (30, 10) in
            // the ancestor, the shift is (-30, -10).
            const juce::AffineTransform toLocal =
                juce::AffineTransform::translation(getLocalPoint(ancestor, juce::Point<float>()));
            g.reduceClipRegion(*shape, toLocal);
        }
    }
    juce::ignoreUnused(child);
}

// Returns true if it saved the graphics state; the caller must then restore it, and must not
// otherwise.
bool SmartComponent::ExcludeRegion(juce::Graphics& g) const
{
    const juce::Rectangle<float>& r = mExcludedRegion;
    // Written as a negation so that a NaN size also counts as no region.
    if (!(r.getWidth() > 0.0f && r.getHeight() > 0.0f))
        return false;
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    g.saveState();
    // The region is in fractions of the size: (0.25, 0.5, 0.5, 0.5) of a 200 x 100 component
    // excludes (50, 50, 100, 50).
    g.excludeClipRegion({static_cast<int>(r.getX() * W), static_cast<int>(r.getY() * H),
                         static_cast<int>(r.getWidth() * W), static_cast<int>(r.getHeight() * H)});
    return true;
}

// --- the pipeline ------------------------------------------------------------------

void SmartComponent::paint(juce::Graphics& g)
{
    const SmartComponent* parent = GetSmartParent();
    // Kept in a member because paintOverChildren relies on it later.
    mAncestorFrozen = parent != nullptr && parent->IsPaintedFromSnapshot();
    if (mAncestorFrozen && !mFrozenToSnapshot)
        return; // inside a frozen ancestor's snapshot: nothing to paint, no clip to set up
    const juce::Rectangle<int> area = GetPaintBounds() - getPosition();
    ClipToAncestorShapes(g);
    const bool saved = ExcludeRegion(g);
    if (mFrozenToSnapshot) {
        // The sizes match only for a snapshot taken at scale 1. At scale 2, a 100 x 50 component
        // has a 200 x 100 snapshot and takes the stretching branch. In both branches JUCE draws
        // the image if the faster helper returns false.
        if (mSnapshotImage.getBounds() == getLocalBounds()) {
            if (!BlitOpaqueImage(g, mSnapshotImage, 0, 0))
                g.drawImageAt(mSnapshotImage, 0, 0); // unscaled: a plain copy
        } else if (mSnapshotImage.isValid() && !DrawStretchedOpaqueImage(g, mSnapshotImage, getLocalBounds()))
            g.drawImage(mSnapshotImage, 0, 0, getWidth(), getHeight(), 0, 0, mSnapshotImage.getWidth(),
                        mSnapshotImage.getHeight(), false);
    } else {
        // Live painting drops the old snapshot. This also happens while UpdateSnapshots renders,
        // which is why it stores the new image only afterwards.
        mSnapshotImage = {};
        if (mFXStack)
            mFXStack->PaintLayer(g, IComponentFX::BeforeContent, area);
        BeforePaint();
        PaintContent(g);
        if (mFXStack)
            mFXStack->PaintLayer(g, IComponentFX::AfterContent, area);
    }
    if (saved)
        g.restoreState();
}

void SmartComponent::paintOverChildren(juce::Graphics& g)
{
    if (mFrozenToSnapshot || mAncestorFrozen)
        return;
    ClipToAncestorShapes(g);
    const bool saved = ExcludeRegion(g);
    PaintOverlay(g);
    if (saved)
        g.restoreState();
    // Painted after the restore, so these effects also reach into the excluded region, while the
    // ancestors' clip still holds.
    if (mFXStack)
        mFXStack->PaintLayer(g, IComponentFX::OverChildren, GetPaintBounds() - getPosition());
    // The outline comes last, above the effects. It needs the focus on this very component, not on
    // a child, and not gained by mouse.
    if (mAccessibilityLayer != nullptr && !mFocusByMouse && hasKeyboardFocus(false))
        PaintFocusOutline(g);
}

void SmartComponent::PaintFocusOutline(juce::Graphics& g) const
{
    // A stroke is centred on its path, so moving in by half the thickness puts its outer edge on
    // the bounds.
    const juce::Rectangle<float> outer = getLocalBounds().toFloat().reduced(kFocusOutlineThickness / 2.0f);
    if (outer.isEmpty())
        return;
    g.setColour(juce::Colour(kFocusOutlineColour));
    g.drawRoundedRectangle(outer, 3.0f, kFocusOutlineThickness);
    // The edge line runs 1.25 thicknesses inside the bounds, a quarter beyond the inner side of
    // the main stroke.
    const juce::Rectangle<float> inner = outer.reduced(kFocusOutlineThickness * 0.75f);
    if (inner.isEmpty())
        return;
    g.setColour(juce::Colour(kFocusOutlineEdgeColour));
    g.drawRoundedRectangle(inner, 2.0f, 1.0f);
}

void SmartComponent::PaintContent(juce::Graphics& g)
{
    // A set image replaces the whole look, text and extra drawables included.
    if (mImage.isValid()) {
        g.drawImage(mImage, 0, 0, getWidth(), getHeight(), 0, 0, mImage.getWidth(), mImage.getHeight(), false);
        return;
    }
    // Chosen once, so that every layer below comes from the same look. The order is the stacking
    // order, from the background up to the foreground.
    ADrawable& d = *GetCurrentDrawable();
    const ContentShape shape = d.GetContentShape();
    d.Background().PaintShape(g, shape);
    PaintBackgroundImage(g, d);
    PaintNoise(g, d);
    d.PaintStroke(g);
    // Bit 0 of the flags adds a frame and the component's name, beneath the look's own text.
    if ((mBuilderFlags & 1u) != 0 && getName() != "RootWindow") {
        g.drawRect(getLocalBounds(), 1);
        g.drawText(getName(), getLocalBounds(), juce::Justification::centred, false);
    }
    d.PaintText(g);
    for (auto& drawable : mExtraDrawables)
        drawable->Paint(g);
    d.Foreground().PaintShape(g, shape);
}

void SmartComponent::PaintBackgroundImage(juce::Graphics& g, ADrawable& d)
{
    const auto found = mImagePaths.find(GetCurrentImageName());
    if (found == mImagePaths.end() || found->second == "NO_IMAGE")
        return;
    const float mx = mBgImageMarginX * GetScale();
    const float my = mBgImageMarginY * GetScale();
    // Twice the margin is left free on each side: a scaled margin of 5 in a width of 100 gives x
    // 10 and width 80. A margin of 30 would give -20, which is held at 0.
    const juce::Rectangle<float> destination(2.0f * mx, 2.0f * my, std::max(getWidth() - 4.0f * mx, 0.0f),
                                             std::max(getHeight() - 4.0f * my, 0.0f));
    if (EndsWith(found->second, ".svg")) {
        const juce::Drawable* shared = OndrelImageManager::GetInstance()->GetDrawable(found->second);
        if (shared == nullptr)
            return;
        // Recolour a copy: the manager's drawable is shared by every user of the file.
        const std::unique_ptr<juce::Drawable> recoloured = shared->createCopy();
        recoloured->replaceColour(juce::Colours::black, d.GetTextColour());
        // Keeps the drawing's proportions and centres it, whereas the bitmap below is stretched to
        // fill the destination.
        recoloured->drawWithin(g, destination, juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    // The reference is valid until the next GetImage call on this thread, so the image must be
    // drawn before another is fetched.
    const juce::Image& image = GetImage(found->first);
    if (!image.isValid())
        return;
    const bool clipToCorners = mBgImageCorners && d.GetCornerRadius() > 0.0f;
    if (clipToCorners) {
        g.saveState();
        g.reduceClipRegion(d.GetContentShape().ToPath());
    }
    g.drawImage(image, destination, juce::RectanglePlacement::stretchToFit);
    if (clipToCorners)
        g.restoreState();
}

void SmartComponent::PaintNoise(juce::Graphics& g, ADrawable& d)
{
    if (!mBgNoise)
        return;
    const juce::Image& noise = GetImage("bg-noise-texture");
    if (!noise.isValid())
        return;
    // The tiles start at the component's own origin, so the pattern moves with it.
    g.setTiledImageFill(noise, 0, 0, mBgNoiseAlpha);
    if (d.GetCornerRadius() > 0.0f)
        g.fillPath(d.GetContentShape().ToPath());
    else
        g.fillRect(getLocalBounds());
}

void SmartComponent::PaintDisabledOverlay(juce::Graphics& g)
{
    // Exactly transparent white skips the fill; the comparison covers the colour channels as well
    // as alpha.
    if (!IsDisabledHere() || mDisableColour == juce::Colour(0x00ffffff))
        return;
    // Over the normal look's shape, whatever look is current.
    g.setColour(mDisableColour);
    g.fillPath(ADrawable::GetContentShape().ToPath());
}

void SmartComponent::PaintOverlay(juce::Graphics& g)
{
    if (!mHighlighted)
        return;
    const juce::Path shape = ADrawable::GetContentShape().ToPath();
    g.setColour(juce::Colour(0x33ff0000));
    g.fillPath(shape);
    g.setColour(juce::Colour(0xffff0000));
    // Half of the 3 wide stroke falls outside the shape, where the clip may cut it off.
    g.strokePath(shape, juce::PathStrokeType(3.0f));
}

// --- snapshots -------------------------------------------------------------------

void SmartComponent::SetSnapshotImage(const juce::Image& image)
{
    // RenderToImage returns ARGB. An opaque component has no use for the alpha channel, so its
    // snapshot is kept as RGB.
    mSnapshotImage = isOpaque() && image.hasAlphaChannel() ? image.convertedToFormat(juce::Image::RGB) : image;
}

void SmartComponent::UpdateSnapshots()
{
    if (mFrozenToSnapshot && mSnapshotRequested) {
        // The snapshot is of the live component: painting from the old one meanwhile would copy it.
        mFrozenToSnapshot = false;
        SetSnapshotImage(RenderToImage());
        mFrozenToSnapshot = true;
        mSnapshotRequested = false;
        return;
    }
    // Reached only if no snapshot was taken here: a new one already holds the children, so the
    // search ends there.
    for (juce::Component* child : getChildren())
        if (child->isVisible())
            if (auto* smart = dynamic_cast<SmartComponent*>(child))
                smart->UpdateSnapshots();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
