/*
 * Lets an author edit tutorial zones with the mouse and draws them as holes in a darkened view.
 * Mouse handlers change mZones or the edit state on the message thread and call Redraw, which
 * publishes a frame copy and asks for a repaint. The OpenGL pass draws from its own copy of that
 * frame, and PaintContent adds the id badges. Zones are stored in content coordinates, so hit
 * tests and drawing take the scroll position into account. A press picks the zone and edit mode,
 * drags apply it, and the release clears the mode or adds a new zone.
 */
#include "Tutorials/TutoZoneSelection.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLTextAttributes.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/lists/OndrelViewport.h"
#include "widgets/lists/ZoomableComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

using ZoneEditing::EditMode;

constexpr int kMenuDelete = 1;
constexpr int kMenuNoId = 2;
constexpr int kMenuFirstId = 3; // "1" .. "9" are 3 .. 11
constexpr int kMenuIdCount = 9;
constexpr float kBadgeSide = 40.0f;
constexpr float kOutlineWidth = 3.0f;

// Used for both hovering and pressing, so an edge shows the same cursor before and during a drag.
// None falls through to the normal cursor.
juce::MouseCursor CursorFor(EditMode mode)
{
    switch (mode) {
    case EditMode::Move: return juce::MouseCursor::DraggingHandCursor;
    case EditMode::RightEdge: return juce::MouseCursor::RightEdgeResizeCursor;
    case EditMode::BottomEdge: return juce::MouseCursor::BottomEdgeResizeCursor;
    case EditMode::TopEdge: return juce::MouseCursor::TopEdgeResizeCursor;
    case EditMode::LeftEdge: return juce::MouseCursor::LeftEdgeResizeCursor;
    case EditMode::None: break;
    }
    return juce::MouseCursor::NormalCursor;
}

juce::Rectangle<int> ToRectangle(const IntRect& rect)
{
    return {rect.x, rect.y, rect.w, rect.h};
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> TutoZoneSelection::Create(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto selection = std::make_unique<TutoZoneSelection>(name);
    // Without this attribute the overlay works alone: ScrollPosition gives 0 and Publish darkens
    // the overlay's own bounds.
    const std::string viewport = XMLUtils::GetAttributeString(shared, "viewport", node, style, {});
    if (viewport.empty())
        return selection;
    const auto found = shared.mComponents.find(viewport);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException(name + ": viewport comp " + viewport + " not found.",
                                 "juceondrellib/src/Tutorials/TutoZoneSelection", __LINE__);
    auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second);
    if (zoomable == nullptr) {
        OLOG("common", CLog::kWarning, "The main viewport of this plugin is not a zoomable component.");
        return selection;
    }
    selection->mMainView = zoomable;
    // The slot name must match the one registered in the constructor, which has already run at
    // this point.
    if (!DeclarativeUI::SignalConnector(*zoomable, *selection).Connect("IsScrolling", "ViewportScrolled"))
        throw Ondrel::CException(name + ": can't connect to signal IsScrolling of zoomable " +
                                     zoomable->getName().toStdString(),
                                 "juceondrellib/src/Tutorials/TutoZoneSelection", __LINE__);
    return selection;
}

// The slot ignores the int it receives, because Redraw reads the position from the viewport
// itself.
TutoZoneSelection::TutoZoneSelection(const std::string& name) : SmartComponent(name)
{
    // The main view scrolled: the zones are drawn shifted by its new position.
    RegisterSlot<void(int)>("ViewportScrolled", DeclarativeUI::e_void_int,
                            std::function<void(int)>([this](int) { Redraw(); }));
}

void TutoZoneSelection::SetZones(std::vector<Zone> zones)
{
    mZones = std::move(zones);
    // The index and edit mode refer to the old vector, so a drag in progress must not carry over
    // to the new zones.
    mCurrentZone.reset();
    mEditMode = EditMode::None;
    Redraw();
}

int TutoZoneSelection::ScrollPosition() const
{
    if (mMainView == nullptr || mMainView->GetAttachedComponent() == nullptr)
        return 0;
    return mMainView->GetViewport().getViewPositionY();
}

void TutoZoneSelection::Redraw()
{
    // Publishing comes before the repaint request, so the pass it triggers finds the new geometry.
    Publish();
    repaint();
}

// Works in content coordinates and shifts the result at the end. With a scroll of 100, a zone at y
// 250 is outlined at y 150. The dark area is the overlay's own bounds without a main view, the
// visible part of the content with one, and empty while that view has nothing attached.
void TutoZoneSelection::Publish()
{
    const int scroll = ScrollPosition();
    // A RectangleList keeps its parts from overlapping, so no spot is darkened twice by the
    // translucent fill.
    juce::RectangleList<int> dark;
    if (mMainView == nullptr)
        dark.add(getLocalBounds());
    else if (mMainView->GetAttachedComponent() != nullptr)
        dark.add(mMainView->GetViewport().getViewArea());
    for (const Zone& zone : mZones)
        dark.subtract(ToRectangle(zone.scaledBounds));
    FrameGeometry geometry;
    geometry.width = getWidth();
    geometry.height = getHeight();
    for (const juce::Rectangle<int>& area : dark)
        geometry.dark.push_back(area.translated(0, -scroll).toFloat());
    for (const Zone& zone : mZones)
        geometry.outlines.push_back(ToRectangle(zone.scaledBounds).translated(0, -scroll).toFloat());
    // The geometry is built before the lock is taken, so the OpenGL pass waits for no more than a
    // move.
    const std::lock_guard<std::mutex> lock(mFrameLock);
    mPublished = std::move(geometry);
}

void TutoZoneSelection::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    // Under the message manager's lock the zones are current (the editor may have changed them in
    // place); otherwise the last published copy is drawn.
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    // mZones belongs to the message thread, so this pass may read it only while it holds the
    // message manager's lock. Publish locks mFrameLock itself and std::mutex is not recursive, so
    // the call has to finish before the lock below is taken.
    if (manager != nullptr && manager->currentThreadHasLockedMessageManager())
        Publish();
    {
        const std::lock_guard<std::mutex> lock(mFrameLock);
        // Copies instead of moving, so mPublished is still there for the next pass if nothing new
        // is published. assign also reuses the storage mFrame already has.
        mFrame.dark.assign(mPublished.dark.begin(), mPublished.dark.end());
        mFrame.outlines.assign(mPublished.outlines.begin(), mPublished.outlines.end());
        mFrame.width = mPublished.width;
        mFrame.height = mPublished.height;
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Puts the origin at the top left with y growing downwards, which matches the component
    // coordinates in the frame.
    glOrtho(0.0, mFrame.width, mFrame.height, 0.0, -1.0, 1.0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 125.0f / 255.0f);
    for (const juce::Rectangle<float>& area : mFrame.dark)
        glRectf(area.getX(), area.getY(), area.getRight(), area.getBottom());
    const juce::Colour red = juce::Colours::red;
    glColor4f(red.getFloatRed(), red.getFloatGreen(), red.getFloatBlue(), red.getFloatAlpha());
    glLineWidth(kOutlineWidth);
    glBegin(GL_LINES);
    for (const juce::Rectangle<float>& zone : mFrame.outlines) {
        const float x = zone.getX(), y = zone.getY(), right = zone.getRight(), bottom = zone.getBottom();
        // The four edges as separate start and end points, since GL_LINES takes its vertices in
        // pairs.
        const float lines[4][4] = {{x, y, right, y}, {x, bottom, right, bottom}, {x, y, x, bottom}, {right, y, right, bottom}};
        for (const auto& line : lines) {
            glVertex2f(line[0], line[1]);
            glVertex2f(line[2], line[3]);
        }
    }
    glEnd();
    // glPopMatrix acts on the current matrix mode, so it has to come before the switch to
    // GL_MODELVIEW to undo the push above.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void TutoZoneSelection::PaintContent(juce::Graphics& g)
{
    const float badge = kBadgeSide * GetScale();
    // The text box uses whole pixels while the fill keeps the fraction: at scale 0.67 the badge is
    // 26.8 wide and the box for the id 26.
    const auto side = static_cast<int>(badge);
    for (const Zone& zone : mZones) {
        if (zone.id.empty())
            continue;
        // Not shifted by the scroll position, as authored.
        const juce::Rectangle<int> square(zone.scaledBounds.x, zone.scaledBounds.y, side, side);
        g.setColour(juce::Colours::red);
        g.fillRect(square.toFloat().withSize(badge, badge));
        g.setColour(juce::Colours::black);
        g.setFont(Text().GetFont().withHeight(badge));
        g.drawFittedText(zone.id, square, juce::Justification::centred, 1);
    }
}

// The first zone that reports a region decides the cursor, the same front-to-back order as in
// HandlePress. Zones that are missed set the normal cursor on the way.
void TutoZoneSelection::mouseMove(const juce::MouseEvent& event)
{
    const int scroll = ScrollPosition();
    for (const Zone& zone : mZones) {
        const EditMode region = ZoneEditing::FindHoverRegion(zone.scaledBounds, scroll, event.getPosition());
        setMouseCursor(CursorFor(region));
        if (region != EditMode::None)
            return;
    }
}

void TutoZoneSelection::mouseDown(const juce::MouseEvent& event)
{
    HandlePress(0, event.getPosition(), event.mods.isPopupMenu());
}

// Walks the zones from index and stops at the first that takes the press. A right press counts
// only inside a zone's Move region and opens its menu, while a left press may also catch an edge.
// If no zone takes it, the point becomes the anchor from which mouseUp can make a new zone.
void TutoZoneSelection::HandlePress(std::size_t index, juce::Point<int> point, bool rightButton)
{
    const int scroll = ScrollPosition();
    for (; index < mZones.size(); ++index) {
        mEditMode = EditMode::None;
        const IntRect& bounds = mZones[index].scaledBounds;
        if (rightButton) {
            if (ZoneEditing::InRegion(bounds, scroll, point, EditMode::Move)) {
                ShowZoneMenu(index, point);
                return;
            }
            continue;
        }
        const EditMode region = ZoneEditing::FindPressRegion(bounds, scroll, point);
        if (region != EditMode::None) {
            mEditMode = region;
            setMouseCursor(CursorFor(region));
            // mouseDrag needs both the mode and this index, and it does nothing while the index is
            // unset.
            mCurrentZone = index;
            Redraw();
            return;
        }
    }
    mCreating = true;
    mAnchor = point;
}

// The menu answers later through the callback, after this method has returned. That is why the
// index, point and count are captured by value and the component through a SafePointer, which
// turns null when the component is deleted.
void TutoZoneSelection::ShowZoneMenu(std::size_t index, juce::Point<int> point)
{
    juce::PopupMenu ids;
    ids.addItem(kMenuNoId, "None");
    for (int number = 1; number <= kMenuIdCount; ++number)
        ids.addItem(kMenuFirstId + number - 1, juce::String(number));
    juce::PopupMenu menu;
    menu.addItem(kMenuDelete, "Delete");
    menu.addSubMenu("Zone ID", ids);
    // If the number of zones differs when the menu answers, index may name another zone or none,
    // so the answer is dropped.
    const std::size_t count = mZones.size();
    PopupMenuRunner::Show(
        menu, juce::PopupMenu::Options().withTargetComponent(this),
        [self = juce::Component::SafePointer<TutoZoneSelection>(this), index, point, count](int result) {
            // The zones may have been replaced while the menu was open.
            if (self == nullptr || self->mZones.size() != count)
                return;
            if (result == 0) {
                // A dismissed menu gives 0, and the search goes on behind this zone. With zones 0
                // and 2 under the pointer, dismissing the menu of 0 opens the menu of 2.
                self->HandlePress(index + 1, point, true);
                return;
            }
            if (result == kMenuDelete) {
                self->mZones.erase(self->mZones.begin() + static_cast<std::ptrdiff_t>(index));
                // Erasing moves the later zones down by one, so a remembered index could now mean
                // a different zone.
                self->mCurrentZone.reset();
            } else if (result == kMenuNoId) {
                self->mZones[index].id.clear();
            } else if (result >= kMenuFirstId && result < kMenuFirstId + kMenuIdCount) {
                // Turns the menu id back into its number: 5 gives 5 - 3 + 1 = "3".
                self->mZones[index].id = std::to_string(result - kMenuFirstId + 1);
            }
            self->Redraw();
        });
}

void TutoZoneSelection::mouseDrag(const juce::MouseEvent& event)
{
    // The index is checked against the size because GetZones lets the editor shrink the vector
    // between two mouse events.
    if (!event.mods.isLeftButtonDown() || !mCurrentZone || *mCurrentZone >= mZones.size())
        return;
    const juce::Point<int> distance = event.getOffsetFromDragStart();
    // The distance is the whole way since the press, not since the previous event. mLastDelta is
    // handed over as the state kept between calls, and mouseUp resets it for the next drag.
    ZoneEditing::ApplyDrag(mZones[*mCurrentZone].scaledBounds, mEditMode, distance, mLastDelta);
    Redraw();
}

void TutoZoneSelection::mouseUp(const juce::MouseEvent& event)
{
    // In JUCE a release event still carries the button that was let go, so this lets left releases
    // through.
    if (!event.mods.isLeftButtonDown())
        return;
    // A click without movement creates nothing, because the release point equals the anchor. The
    // scroll position and scale go along because the mouse points are relative to the overlay,
    // while zones are kept in content coordinates.
    if (mEditMode == EditMode::None && mCreating && event.getPosition() != mAnchor) {
        mZones.push_back(ZoneEditing::MakeDrawnZone(mAnchor, event.getPosition(), ScrollPosition(), GetScale()));
        mCreating = false;
    }
    mEditMode = EditMode::None;
    mLastDelta = {};
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Redraw();
}

// The overlay receives wheel events in place of the view beneath, so it passes them to the
// scrolled content, or to its parent if there is none. The position is converted to the receiver's
// coordinates first.
void TutoZoneSelection::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (mMainView != nullptr) {
        if (DeclarativeUI::SmartComponent* content = mMainView->GetAttachedComponent()) {
            content->mouseWheelMove(event.getEventRelativeTo(content), wheel);
            return;
        }
    }
    if (juce::Component* parent = getParentComponent())
        parent->mouseWheelMove(event.getEventRelativeTo(parent), wheel);
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
