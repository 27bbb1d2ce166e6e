/*
 * Darkens the overlay except for holes over highlighted components, open panels, the step's zones
 * and the side panel, and draws outlines, badges and tooltips. Changes in layout or watched
 * components mark the state dirty; scrolling and hover changes rebuild it directly.
 * UpdateFocusRegions turns zones and components into holes, an outline and a dark area, and
 * PublishGeometry stores the result behind a mutex. The OpenGL callback copies that into its own
 * frame and draws it, while PaintContent draws badges and tooltips. hitTest decides both which
 * clicks pass through and which zone's tooltips show.
 */
#include "Tutorials/TutoFocusComponent.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Tutorials/FocusGeometry.h"
#include "Tutorials/RectangleOutline.h"
#include "Utils/XMLTextAttributes.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/lists/OndrelViewport.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

constexpr const char* kFocusSource = "juceondrellib/src/Tutorials/TutoFocusComponent";

juce::Rectangle<int> FocusRect(const IntRect& rect)
{
    return {rect.x, rect.y, rect.w, rect.h};
}

// Clipping in PlaceZonesInParents can leave a height of zero or less; such rectangles must not
// become holes.
bool HasArea(const IntRect& rect)
{
    return rect.w > 0 && rect.h > 0;
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> TutoFocusComponent::Create(rapidxml::xml_node<char>* node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto focus = std::make_unique<TutoFocusComponent>(name, shared);
    // Without a colour in the node or its style, the component keeps its default focus colour.
    const std::string colour = XMLUtils::GetAttributeString(shared, "focus-color", node, style, {});
    if (!colour.empty())
        focus->mFocusColour = AColour::ColourFromString(shared, colour);
    const std::string viewport = XMLUtils::GetAttributeString(shared, "viewport", node, style, {});
    if (viewport.empty())
        return focus;
    const auto found = shared.mComponents.find(viewport);
    // The viewport must already be registered under its name when this node is built, otherwise
    // creation fails. A registered component of another type is accepted, but leaves the overlay
    // without a main view to follow.
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException(name + ": viewport comp " + viewport + " not found.", kFocusSource, __LINE__);
    auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second);
    if (zoomable == nullptr)
        return focus;
    focus->mMainView = zoomable;
    if (!DeclarativeUI::SignalConnector(*zoomable, *focus).Connect("IsScrolling", "ViewportScrolled"))
        throw Ondrel::CException(name + ": can't connect to signal IsScrolling of zoomable " +
                                     zoomable->getName().toStdString(),
                                 kFocusSource, __LINE__);
    return focus;
}

TutoFocusComponent::TutoFocusComponent(const std::string& componentName, DeclarativeUI::SShared& shared)
    : OpenGLRenderedSmartComponent(componentName), mShared(shared)
{
    ISmartComponentListener::name = componentName + "_Listener";
    // The slot has to exist before Create connects the viewport's signal to it by name. The
    // integer argument is ignored because UpdateFocusRegions reads the scroll position from the
    // viewport itself.
    RegisterSlot<void(int)>("ViewportScrolled", DeclarativeUI::e_void_int,
                            std::function<void(int)>([this](int) { UpdateFocusRegions(); }));
}

TutoFocusComponent::~TutoFocusComponent()
{
    // A pending asynchronous update would otherwise call handleAsyncUpdate on a destroyed object.
    cancelPendingUpdate();
    UnregisterFromAll();
}

// Walks the tree depth first and goes on below a match, so nested top-level components are listed
// too, after the one that contains them. Results are appended; out is not cleared.
void TutoFocusComponent::CollectTopLevelComponents(const DeclarativeUI::SmartComponent& component,
                                                   std::vector<DeclarativeUI::SmartComponent*>& out)
{
    for (const auto& entry : component.GetSmartChildren()) {
        DeclarativeUI::SmartComponent* child = entry.child.get();
        if (child == nullptr)
            continue;
        if (dynamic_cast<ATopLevelComponent*>(child) != nullptr)
            out.push_back(child);
        CollectTopLevelComponents(*child, out);
    }
}

void TutoFocusComponent::SetHighlighted(const std::vector<DeclarativeUI::SmartComponent*>& found)
{
    for (DeclarativeUI::SmartComponent* component : mHighlighted)
        component->RemoveListener(this);
    mHighlighted.clear();
    // Watched panels stay out of mHighlighted: UpdateFocusRegions gives them holes separately, and
    // the removal loop above would otherwise take away their listener at the next change of
    // highlights.
    for (DeclarativeUI::SmartComponent* component : found)
        if (mWatchedPanels.count(component) == 0)
            mHighlighted.insert(component);
    for (DeclarativeUI::SmartComponent* component : found)
        component->AddListener(this);
    UpdateFocusRegions();
}

void TutoFocusComponent::AddWatchedPanel(DeclarativeUI::SmartComponent* panel)
{
    if (panel == nullptr)
        return;
    panel->AddListener(this);
    mWatchedPanels.insert(panel);
}

// Gives zero without a main view or content, so callers can subtract the result unchecked.
int TutoFocusComponent::MainViewScroll() const
{
    if (mMainView == nullptr || mMainView->GetAttachedComponent() == nullptr)
        return 0;
    return mMainView->GetViewport().getViewPositionY();
}

// Converts between the two components' coordinate spaces, so the component need not be a child of
// the overlay.
juce::Rectangle<int> TutoFocusComponent::InOverlay(const juce::Component& component) const
{
    return getLocalArea(&component, component.getLocalBounds());
}

void TutoFocusComponent::AddHole(const juce::Rectangle<int>& hole)
{
    // The inset is applied on entry, so mHoles already contains the adjusted rectangles and the
    // outline built from them stays visible at the borders.
    mHoles.add(FocusGeometry::InsetHole(hole, getWidth(), getHeight()));
}

void TutoFocusComponent::RescaleZones()
{
    const float scale = GetScale();
    // The scaled bounds are computed afresh from the design coordinates, not from the previous
    // scaled ones, so rounding does not build up over repeated scale changes.
    if (scale == mLastScale)
        return;
    for (Zone& zone : mZones)
        zone.scaledBounds = FocusGeometry::ScaleOutwards(zone.x, zone.y, zone.w, zone.h, scale);
    for (auto& [id, tooltips] : mTooltips)
        for (Tooltip& tooltip : tooltips)
            tooltip.zone.scaledBounds = FocusGeometry::ScaleOutwards(tooltip.zone.x, tooltip.zone.y, tooltip.zone.w,
                                                                     tooltip.zone.h, scale);
    mLastScale = scale;
}

// Moves zones that have a parent to where that parent now shows them, clips them to it and lets
// their tooltips follow. It edits overlayBounds in place, so the caller must set those bounds anew
// before each call or the offsets would add up.
void TutoFocusComponent::PlaceZonesInParents(std::vector<Zone>::iterator first, std::vector<Zone>::iterator last,
                                             bool addContentOffset)
{
    const float scale = GetScale();
    const juce::Component* space = getParentComponent() != nullptr ? getParentComponent() : this;
    const int halfBadge = static_cast<int>(std::floor(mBadgeSize * 0.5f));
    for (auto zone = first; zone != last; ++zone) {
        // Zones without a parent are left alone here; UpdateFocusRegions shifts them by the main
        // view's scroll instead.
        if (zone->parent.empty() || zone->parentComponent == nullptr)
            continue;
        IntRect& placed = zone->overlayBounds;
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(zone->parentComponent)) {
            DeclarativeUI::SmartComponent* content = zoomable->GetAttachedComponent();
            if (content == nullptr)
                continue;
            const int cy = content->getY();
            if (addContentOffset)
                placed.y += cy;
            const int yc = content->getLocalPoint(space, juce::Point<int>(placed.x, placed.y)).y;
            // The zone's top lies above the visible part of the view. With yc = 100 and the
            // content scrolled to cy = -130, 30 pixels are hidden: the top moves to the view's top
            // and a height of 80 becomes 50.
            if (yc + cy < 0) {
                placed.y = getLocalPoint(zoomable, juce::Point<int>()).y;
                placed.h += yc - std::abs(cy);
            }
            // A zone entirely below the view gets a negative height here, for example 400 - 500 =
            // -100, and HasArea later drops it.
            const int bottom = getLocalPoint(zoomable, juce::Point<int>(0, zoomable->getHeight())).y;
            if (placed.y + placed.h > bottom)
                placed.h = bottom - placed.y;
        } else {
            const juce::Component& parent = *zone->parentComponent;
            placed.y = getLocalPoint(&parent, juce::Point<int>(parent.getX(), parent.getY())).y +
                       static_cast<int>(std::lround(scale * static_cast<float>(zone->offsetY)));
            const int bottom = getLocalPoint(&parent, juce::Point<int>(parent.getX(), parent.getHeight())).y;
            if (placed.y + placed.h > bottom)
                placed.h = bottom - placed.y;
        }
        if (zone->id.empty())
            continue;
        const auto tips = mTooltips.find(zone->id);
        if (tips == mTooltips.end())
            continue;
        for (Tooltip& tooltip : tips->second) {
            // A tooltip with a parent name is skipped by the scroll shift in UpdateFocusRegions,
            // which would otherwise move it a second time.
            tooltip.zone.parent = zone->parent;
            IntRect& box = tooltip.zone.scaledBounds;
            if (tooltip.noCoords) {
                // Sits above the zone, or below it when there is no room. With a half badge of 10
                // and a box 30 high, a zone at y = 100 puts the box at 60; a zone at y = 20 and 40
                // high gives -20, so the box goes to 70.
                box.y = placed.y - (box.h + halfBadge);
                if (box.y < 0)
                    box.y = placed.y + halfBadge + placed.h;
            } else {
                // r is the scaled distance from the tooltip's top up to the zone's top. A tooltip
                // above keeps its distance to the zone's top, a lower one to its bottom: at scale
                // 1, a zone at 100 cut from height 50 to 30 moves a tooltip from 160 to 140, still
                // 10 below the bottom.
                const int r = static_cast<int>(std::lround(scale * static_cast<float>(zone->y - tooltip.zone.y)));
                box.y = r >= 0 ? placed.y - r : placed.h - r - zone->scaledBounds.h + placed.y;
            }
        }
    }
}

void TutoFocusComponent::UpdateFocusRegions()
{
    // Returning before the flag is cleared keeps the pending update alive while the overlay is
    // hidden.
    if (!isVisible())
        return;
    // Cleared before the work starts, so a change marked during the rebuild is not lost.
    mDirty = false;
    const float scale = GetScale();
    mBadgeSize = kBadgeSide * scale;
    mTooltipTextHeight = kTooltipTextHeight * scale;
    mHoles.clear();

    // Highlighted components, placed like zones without content offset.
    std::vector<Zone> highlighted;
    for (DeclarativeUI::SmartComponent* component : mHighlighted) {
        if (!component->mRequestedVisible)
            continue;
        Zone zone;
        const juce::Rectangle<int> area = InOverlay(*component);
        // The area is already in overlay pixels, so scaled, placed and design values all start out
        // the same.
        zone.scaledBounds = zone.overlayBounds = IntRect{area.getX(), area.getY(), area.getWidth(), area.getHeight()};
        zone.x = area.getX();
        zone.y = area.getY();
        zone.w = area.getWidth();
        zone.h = area.getHeight();
        const std::string key = component->getName().toStdString();
        // Caches the container by component name to save the search through the hierarchy. A miss
        // is not stored and is tried again at the next update.
        const auto cached = mContainerCache.find(key);
        ZoomableComponent* container = cached != mContainerCache.end() ? cached->second : nullptr;
        if (container == nullptr && mMainView != nullptr && mMainView->isParentOf(component)) {
            container = mMainView;
            mContainerCache[key] = container;
        }
        if (container != nullptr) {
            zone.parentComponent = container;
            zone.parent = container->getName().toStdString();
        }
        highlighted.push_back(std::move(zone));
    }
    // No content offset here: InOverlay already reflects the scrolled position, and adding it
    // would count the scroll twice.
    PlaceZonesInParents(highlighted.begin(), highlighted.end(), false);
    for (const Zone& zone : highlighted)
        if (HasArea(zone.overlayBounds))
            AddHole(FocusRect(zone.overlayBounds));

    // Open top-level panels: always let through, and only the current zone's badge stays.
    mPanelOpen = false;
    juce::RectangleList<int> panels;
    for (DeclarativeUI::SmartComponent* panel : mWatchedPanels) {
        if (!panel->mRequestedVisible)
            continue;
        panels.add(InOverlay(*panel));
        // An open panel forces the tooltips on, and mPanelOpen then stops hitTest from changing to
        // another zone.
        mShowTooltips = true;
        mPanelOpen = true;
    }
    for (const juce::Rectangle<int>& panel : panels)
        if (!panel.isEmpty())
            AddHole(panel);

    // The step's zones.
    for (Zone& zone : mZones)
        zone.overlayBounds = zone.scaledBounds;
    PlaceZonesInParents(mZones.begin(), mZones.end(), true);
    // Only the change since the last update is applied: with 100 already applied and the view now
    // at 130, parentless zones and tooltips move up by 30. The new position is stored at the end
    // for the next round.
    const int scroll = MainViewScroll();
    for (Zone& zone : mZones)
        if (zone.parent.empty())
            zone.scaledBounds.y += mAppliedScrollOffset - scroll;
    for (auto& [id, tooltips] : mTooltips)
        for (Tooltip& tooltip : tooltips)
            if (tooltip.zone.parent.empty())
                tooltip.zone.scaledBounds.y += mAppliedScrollOffset - scroll;
    for (const Zone& zone : mZones) {
        const IntRect& hole = zone.parent.empty() ? zone.scaledBounds : zone.overlayBounds;
        if (HasArea(hole))
            AddHole(FocusRect(hole));
    }
    // Adding to the list keeps its rectangles from overlapping, as toOutlinePath requires;
    // consolidating joins neighbours, so the walk has fewer rectangles to visit.
    mHoles.consolidate();

    // The outline goes round the focus regions only, not round the side panel.
    std::vector<juce::Rectangle<int>> holes(mHoles.begin(), mHoles.end());
    const juce::Path rounded = toOutlinePath(holes).createPathWithRoundedCorners(kCornerRadius);
    mOutline.clear();
    // Turns curves into straight segments. Each segment adds its start point and the closing one
    // its end point as well, so a polyline ends where it began: four segments give five points.
    // The segment after a closing one opens a new polyline.
    juce::PathFlatteningIterator flattened(rounded, juce::AffineTransform(), kFlatteningTolerance);
    bool startNew = true;
    while (flattened.next()) {
        if (startNew)
            mOutline.emplace_back();
        mOutline.back().emplace_back(flattened.x1, flattened.y1);
        startNew = flattened.closesSubPath;
        if (flattened.closesSubPath)
            mOutline.back().emplace_back(flattened.x2, flattened.y2);
    }
    // Added without the inset, so the side panel is left clear right up to its edges.
    if (mSidePanel != nullptr)
        mHoles.add(InOverlay(*mSidePanel));

    mDarkArea.clear();
    if (getWidth() > 0 && getHeight() > 0) {
        mDarkArea.add(getLocalBounds());
        for (const juce::Rectangle<int>& hole : mHoles) {
            if (mDarkArea.isEmpty())
                break;
            mDarkArea.subtract(hole);
        }
        // The visible tooltips' boxes are cut out as well, so that no dark area is drawn beneath
        // them.
        if (mShowTooltips)
            if (const auto tips = mTooltips.find(mCurrentZoneId); tips != mTooltips.end())
                for (const Tooltip& tooltip : tips->second)
                    mDarkArea.subtract(FocusRect(tooltip.zone.scaledBounds));
    }
    mAppliedScrollOffset = scroll;
    PublishGeometry();
    repaint();
}

// Builds everything in a local object and takes the lock just for the final move, so the rendering
// side waits as briefly as possible.
void TutoFocusComponent::PublishGeometry()
{
    FrameGeometry geometry;
    // Four corners with two coordinates each make eight floats per rectangle, so three rectangles
    // reserve 24.
    geometry.dark.reserve(static_cast<std::size_t>(mDarkArea.getNumRectangles()) * 8);
    for (const juce::Rectangle<int>& area : mDarkArea) {
        const juce::Rectangle<float> r = area.toFloat();
        geometry.dark.insert(geometry.dark.end(), {r.getX(), r.getY(), r.getRight(), r.getY(), r.getRight(),
                                                   r.getBottom(), r.getX(), r.getBottom()});
    }
    geometry.bands.reserve(mOutline.size());
    for (const auto& polyline : mOutline)
        geometry.bands.push_back(OpenGLGraphicalUtility::PolylineBandVertices(polyline, kOutlineWidth));
    geometry.darkColour = mDarkColour;
    geometry.focusColour = mFocusColour;
    geometry.width = getWidth();
    geometry.height = getHeight();
    const std::lock_guard<std::mutex> lock(mFrameLock);
    mPublished = std::move(geometry);
}

// Only flags the work, so several changes in a row share one rebuild when the next frame or
// asynchronous update picks the flag up.
void TutoFocusComponent::MarkDirty()
{
    mDirty = true;
    repaint();
}

void TutoFocusComponent::handleAsyncUpdate()
{
    // The rebuild may already have happened between the trigger and this call.
    if (mDirty.load())
        UpdateFocusRegions();
}

void TutoFocusComponent::RenderOpenGLBeforeTexture()
{
    using namespace juce::gl;
    // A rebuild reads components, which needs the message manager's lock. A thread without it
    // hands the work to handleAsyncUpdate and draws the geometry published last.
    if (mDirty.load()) {
        const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager != nullptr && manager->currentThreadHasLockedMessageManager())
            UpdateFocusRegions();
        else
            triggerAsyncUpdate();
    }
    {
        // Copies under the lock and draws after releasing it. Assigning into the existing vectors
        // lets their memory be reused from frame to frame.
        const std::lock_guard<std::mutex> lock(mFrameLock);
        mFrame.dark.assign(mPublished.dark.begin(), mPublished.dark.end());
        mFrame.bands.resize(mPublished.bands.size());
        for (std::size_t i = 0; i < mPublished.bands.size(); ++i)
            mFrame.bands[i].assign(mPublished.bands[i].begin(), mPublished.bands[i].end());
        mFrame.darkColour = mPublished.darkColour;
        mFrame.focusColour = mPublished.focusColour;
        mFrame.width = mPublished.width;
        mFrame.height = mPublished.height;
    }
    if (mFrame.width <= 0 || mFrame.height <= 0)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Puts the origin at the top left with y growing downwards, matching the component coordinates
    // in the published geometry.
    glOrtho(0.0, mFrame.width, mFrame.height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One draw call for the whole dark area.
    OpenGLGraphicalUtility::DrawVertices(mFrame.dark, mFrame.darkColour, GL_QUADS);
    for (const std::vector<float>& band : mFrame.bands)
        OpenGLGraphicalUtility::DrawVertices(band, mFrame.focusColour, OpenGLGraphicalUtility::kTriangleStrip);
    glPopMatrix();
    glPopAttrib();
}

void TutoFocusComponent::PaintContent(juce::Graphics& g)
{
    const int badge = static_cast<int>(mBadgeSize);
    for (const Zone& zone : mZones) {
        // A badge needs an id and a zone taller than itself; while a panel is open, only the
        // current zone keeps its badge.
        if (zone.id.empty() || (mPanelOpen && zone.id != mCurrentZoneId) || zone.overlayBounds.h <= badge)
            continue;
        const juce::Rectangle<float> square(static_cast<float>(zone.overlayBounds.x - 3),
                                            static_cast<float>(zone.overlayBounds.y - 3), mBadgeSize, mBadgeSize);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(square, 4.0f);
        g.setColour(mTextColour);
        g.setFont(mFont.withHeight(mBadgeSize));
        g.drawFittedText(zone.id, square.toNearestInt(), juce::Justification::centred, 1);
    }
    if (!mShowTooltips)
        return;
    const auto tips = mTooltips.find(mCurrentZoneId);
    if (tips == mTooltips.end())
        return;
    for (const Tooltip& tooltip : tips->second) {
        const juce::Rectangle<int> box = FocusRect(tooltip.zone.scaledBounds);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(box.toFloat(), 4.0f);
        g.setColour(mTextColour);
        g.setFont(mFont.withHeight(mTooltipTextHeight));
        g.drawFittedText(tooltip.text, box, juce::Justification::centred, 5);
    }
}

// Computes box heights from the wrapped text, using the text height and badge size set by the last
// UpdateFocusRegions. Tooltips without coordinates of their own also take the zone's position and
// width.
void TutoFocusComponent::LayOutTooltips(const Zone& zone, std::vector<Tooltip>& tooltips) const
{
    const juce::Font font = mFont.withHeight(mTooltipTextHeight);
    const int halfBadge = static_cast<int>(std::floor(mBadgeSize * 0.5f));
    for (Tooltip& tooltip : tooltips) {
        IntRect& box = tooltip.zone.scaledBounds;
        if (tooltip.noCoords) {
            // The width must be set before the text is laid out, since it decides where lines
            // break and so how high the box becomes.
            box.x = zone.scaledBounds.x;
            box.w = zone.scaledBounds.w;
        }
        juce::GlyphArrangement layout;
        layout.addJustifiedText(font, tooltip.text, 0.0f, 0.0f, static_cast<float>(box.w),
                                juce::Justification::centred);
        box.h = static_cast<int>(std::ceil(layout.getBoundingBox(0, -1, true).getHeight()));
        if (tooltip.noCoords) {
            box.y = zone.overlayBounds.y - (box.h + halfBadge);
            if (box.y < 0)
                box.y = zone.overlayBounds.y + halfBadge + zone.overlayBounds.h;
        }
    }
}

// Besides answering the hit test, this follows the pointer to switch tooltips, so a call can
// change mShowTooltips and mCurrentZoneId and rebuild the geometry.
bool TutoFocusComponent::hitTest(int x, int y)
{
    std::string candidate = mCurrentZoneId;
    bool found = false;
    for (const Zone& zone : mZones) {
        const auto tips = mTooltips.find(zone.id);
        if (tips == mTooltips.end() || !FocusRect(zone.overlayBounds).contains(x, y))
            continue;
        // Set before the panel check: with a panel open, hovering another zone still counts as
        // found but leaves the current zone unchanged. Where zones overlap, the last in the list
        // wins.
        found = true;
        if (mPanelOpen && zone.id != mCurrentZoneId)
            continue;
        candidate = zone.id;
        LayOutTooltips(zone, tips->second);
    }
    // Acts only on a real change: tooltips appear, move to another zone, or disappear when the
    // pointer leaves. Movement within the same zone therefore costs no rebuild.
    if ((found && (!mShowTooltips || candidate != mCurrentZoneId)) || (!found && mShowTooltips)) {
        mShowTooltips = found;
        mCurrentZoneId = candidate;
        UpdateFocusRegions();
        repaint();
    }
    // Returning false lets the click reach the component beneath, which is what makes a hole
    // usable.
    if (mHoles.containsPoint(x, y))
        return false;
    // The main view's scroll bar stays usable even where the overlay darkens it.
    if (mMainView != nullptr) {
        const juce::ScrollBar& bar = mMainView->GetViewport().getVerticalScrollBar();
        if (bar.isVisible() && InOverlay(bar).contains(x, y))
            return false;
    }
    return true;
}

void TutoFocusComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    DeclarativeUI::SmartComponent* content = mMainView != nullptr ? mMainView->GetAttachedComponent() : nullptr;
    if (content == nullptr) {
        OpenGLRenderedSmartComponent::mouseWheelMove(event, wheel);
        return;
    }
    // The overlay would otherwise swallow the wheel; passing the event on in the content's
    // coordinates keeps the main view scrolling beneath it.
    content->mouseWheelMove(event.getEventRelativeTo(content), wheel);
}

void TutoFocusComponent::visibilityChanged()
{
    OpenGLRenderedSmartComponent::visibilityChanged();
    mAppliedScrollOffset = 0;
    if (mKeyboard == nullptr)
        return;
    FilledDrawable& fill = mKeyboard->Background();
    // The keyboard's background takes the dark colour while the overlay shows and gets back the
    // fill saved in UpdateAfterChildrenLoading when it hides.
    const juce::Colour wanted = isVisible() ? mDarkColour : mSavedKeyboardFill;
    if (!fill.GetOwnColour().has_value() || fill.GetColour() != wanted) {
        fill.SetColour(wanted);
        mKeyboard->repaint();
    }
}

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    // Looked up by name once the children are loaded; without a match the pointer stays as it was
    // and the code using it is skipped when null. Listening to the side panel brings in its size
    // changes.
    if (const auto side = mShared.mComponents.find("SidePanel Tabs Container"); side != mShared.mComponents.end()) {
        mSidePanel = side->second;
        if (mSidePanel != nullptr)
            mSidePanel->AddListener(this);
    }
    if (const auto keyboard = mShared.mComponents.find("Keyboard"); keyboard != mShared.mComponents.end()) {
        mKeyboard = keyboard->second;
        if (mKeyboard != nullptr)
            mSavedKeyboardFill = mKeyboard->Background().GetColour();
    }
    try {
        mFont = AFont::GetInstance()->GetFont(mFontName);
    } catch (const std::exception& error) {
        // Badges and tooltips still show, in the default font.
        OLOG("gui", CLog::kWarning, "TutoFocusComponent: ", error.what());
    }
    // Chosen here rather than in the constructor, because Create sets the focus colour only after
    // construction.
    mTextColour = FocusGeometry::TextColourFor(mFocusColour);
}

void TutoFocusComponent::LayoutChildren()
{
    OpenGLRenderedSmartComponent::LayoutChildren();
    mAppliedScrollOffset = 0;
    // The scaled bounds must fit the current scale before the rebuild requested below reads them.
    RescaleZones();
    MarkDirty();
}

bool TutoFocusComponent::onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent*, bool)
{
    RescaleZones();
    MarkDirty();
    return true;
}

void TutoFocusComponent::onSmartComponentMoved(DeclarativeUI::SmartComponent*)
{
    RescaleZones();
    MarkDirty();
}

void TutoFocusComponent::onSmartComponentResized(DeclarativeUI::SmartComponent* component)
{
    // Size changes of other watched components are ignored here.
    if (component == nullptr || component != mSidePanel)
        return;
    mAppliedScrollOffset = 0;
    RescaleZones();
    MarkDirty();
}

void TutoFocusComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // These containers hold raw pointers, so the entries must go before the next update would use
    // them.
    mHighlighted.erase(component);
    mWatchedPanels.erase(component);
    if (component == mSidePanel)
        mSidePanel = nullptr;
    if (component == mKeyboard)
        mKeyboard = nullptr;
    // Several names can lead to the same container, so the whole map is searched. Erasing returns
    // the next entry, which is why the loop header has no increment.
    for (auto entry = mContainerCache.begin(); entry != mContainerCache.end();)
        entry = entry->second == component ? mContainerCache.erase(entry) : std::next(entry);
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
