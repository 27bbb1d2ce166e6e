// The function editor's interaction: the owners of its points, segments and
// pins, the background's presses, drags and releases, the rubber band, the
// keys and the two menus.
#include "widgets/sequencers/FunctionEditor.h"

#include "DeclarativeUI/signals/OwnedSignal.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/controls/CopyBlockComponent.h"
#include "widgets/files/MiniFileBrowser.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

// --- points ----------------------------------------------------------------------------------

void FunctionEditor::OnPointPressed(DraggablePoint* point, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    // menuOpen is raised by ShowEditorMenu and ShowPointMenu and dropped in their callbacks; until
    // then, presses and drags on points do nothing.
    if (menuOpen)
        return;
    // Tested before any selection change, because BuildPointMenu offers different items for a
    // selected point and for one outside the selection.
    if (e.mods.isPopupMenu()) {
        ShowPointMenu(point, index);
        return;
    }
    point->SetColour(OutlineColourOf(index));
    point->SetFillColour(mSelectedFillPointColour);
    if (e.mods.isCommandDown()) {
        if (IsSelected(point)) {
            selectedPoints.erase(std::find(selectedPoints.begin(), selectedPoints.end(), point));
            point->SetFillColour(mUnselectedFillPointColour);
            point->SetCircled(false);
        } else {
            selectedPoints.push_back(point);
            point->SetCircled(mSelectedPointCircleAround);
        }
    } else if (!IsSelected(point)) {
        // A plain press on an unselected point does not select it, so it will drag alone. A press
        // on a selected one leaves the selection as it is, which lets a group be dragged by any of
        // its members.
        ClearSelection();
        point->SetFillColour(mSelectedFillPointColour);
    }
    // The selection moves with this point: its drags count from where each point is now.
    for (DraggablePoint* selected : selectedPoints) {
        selected->StartDragHere();
        selected->SetFillColour(mSelectedFillPointColour);
    }
}

// Moves the dragged point, then hands the same mouse event to the rest of the selection. The
// propagating flag is up meanwhile, so a point reached that way cannot hand the event on again.
void FunctionEditor::OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    if (menuOpen || e.mods.isPopupMenu())
        return;
    {
        // Snapping follows "snap-to-grid", turned round by shift; ctrl moves freely.
        const bool snap = IsBound(kSnapToGrid) && (points.snapEnabled != e.mods.isShiftDown());
        // The user's setting must be back before the event is handed on, as it is read afresh for
        // each point. With snapping on and shift held, snap is false here; if that false stayed in
        // place, the next point would compute false != true and snap.
        const juce::ScopedValueSetter<bool> snapping(points.snapEnabled, snap);
        points.MovePoint(index, static_cast<float>(centre.x), static_cast<float>(centre.y), e.mods.isCtrlDown());
    }
    if (!propagating) {
        const juce::ScopedValueSetter<bool> handingOn(propagating, true);
        // Iterates over a copy, so changes to selectedPoints during the hand-on cannot upset the
        // loop; a point without an index any more is skipped.
        const std::vector<DraggablePoint*> selection = selectedPoints;
        for (DraggablePoint* other : selection)
            if (other != point && IndexOf(other) >= 0)
                other->mouseDrag(e);
    }
    // The pins stand at these two points and have to follow when one of them moves.
    if (index == sustainIndex || index == loopStartIndex)
        PlacePins();
    CommitFunction();
    MarkRenderDirty();
}

// Puts back the fill colour that marks a press, for selected points too. They stay selected, and
// their circle is what still shows it.
void FunctionEditor::OnPointReleased(DraggablePoint* point, int, juce::Point<int>, const juce::MouseEvent&)
{
    for (DraggablePoint* selected : selectedPoints)
        selected->SetFillColour(mUnselectedFillPointColour);
    point->SetFillColour(mUnselectedFillPointColour);
}

void FunctionEditor::OnPointEntered(DraggablePoint* point, int, const juce::MouseEvent&)
{
    point->SetCircled(mSelectedPointCircleAround);
}

void FunctionEditor::OnPointExited(DraggablePoint* point, int, const juce::MouseEvent&)
{
    // Hovering circles a point as selection does, so leaving may take the circle off an unselected
    // point but not off a selected one.
    if (!IsSelected(point))
        point->SetCircled(false);
}

void FunctionEditor::OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // Asked before the removal, since afterwards the point is no longer there to ask about.
    // Removing a selected point keeps the others selected; removing an unselected one drops the
    // selection.
    const bool selected = IsSelected(point);
    RemovePoint(index);
    if (!selected)
        ClearSelection();
}

// --- segments --------------------------------------------------------------------------------

int FunctionEditor::GetPointY(int pointIndex)
{
    if (points.empty())
        return 0;
    const int n = static_cast<int>(points.size());
    // The index wraps at both ends, negative ones included: with 4 points, -1 gives ((-1 % 4) + 4)
    // % 4 = 3 and 4 gives 0.
    return static_cast<int>(points[static_cast<std::size_t>(((pointIndex % n) + n) % n)].screenPosition.y);
}

void FunctionEditor::ApplyBend(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return;
    FunctionPoint& record = points[static_cast<std::size_t>(index)];
    // A negative maximum counts as 0, which keeps the lower bound of the clamp from exceeding the
    // upper one.
    const float limit = std::max(GetMaxBend(), 0.0f);
    record.segment->SetBend(std::clamp(record.segment->GetBend(), -limit, limit));
    // Maps a bend between -tensionLimit and +tensionLimit onto 0 to 1, with a straight segment at
    // 0.5. For a tensionLimit of 1000, a bend of 250 gives 1250 / 2000 = 0.625;
    // FunctionImage::CurvatureOf turns that back into 250.
    record.tension = (record.segment->GetBend() + record.tensionLimit) / (2.0f * record.tensionLimit);
}

void FunctionEditor::UpdateSegment(int index)
{
    points.UpdateSegmentHandle(index);
    // During a bulk change just the handle is placed. Whoever raised loading commits once at the
    // end, as DrawWithPencil does after rewriting its columns.
    if (!points.loading) {
        CommitFunction();
        MarkRenderDirty();
    }
}

void FunctionEditor::OnSegmentPressed(BendableSegment* segment, int, juce::Point<int>, const juce::MouseEvent& e)
{
    if (e.mods.isCommandDown() || e.mods.isCtrlDown()) {
        if (IsSelected(segment)) {
            selectedSegments.erase(std::find(selectedSegments.begin(), selectedSegments.end(), segment));
            segment->SetSelected(false);
        } else {
            selectedSegments.push_back(segment);
            segment->SetSelected(true);
        }
    } else if (!IsSelected(segment)) {
        ClearSelection();
    }
    // Vertical distance from the press in whole pixels, the same measure OnSegmentDragged passes
    // on, so the start and the later drags share one scale.
    const float offset = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    for (BendableSegment* selected : selectedSegments)
        selected->StartDragAt(offset);
}

void FunctionEditor::OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    const bool fine = e.mods.isCtrlDown() || e.mods.isRightButtonDown();
    segment->ApplyVerticalDrag(fine, static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y)));
    if (!propagating) {
        const juce::ScopedValueSetter<bool> handingOn(propagating, true);
        const std::vector<BendableSegment*> selection = selectedSegments;
        for (BendableSegment* other : selection)
            if (other != segment && IndexOf(other) >= 0)
                other->mouseDrag(e);
    }
    // The drag may have taken the bend past its limit. It is clamped and the tension derived from
    // it before UpdateSegment commits; in the reverse order the commit would carry the previous
    // tension.
    ApplyBend(index);
    UpdateSegment(index);
    if (!SkipBendNotification())
        NotifyBendChanged(index);
}

// --- menus -----------------------------------------------------------------------------------

bool FunctionEditor::RegisterSignalImpl(const std::string& name)
{
    if (name == "FunctionReset")
        return DeclarativeUI::MakeOwnedSignal(mFunctionReset, *this, name, DeclarativeUI::e_void_void);
    return SmartComponent::RegisterSignalImpl(name);
}

// The ids given here are the ones ApplyEditorMenuResult switches on, so both must change together.
// While points are selected, deleting them is the sole offer.
juce::PopupMenu FunctionEditor::BuildEditorMenu() const
{
    juce::PopupMenu menu;
    if (!selectedPoints.empty()) {
        menu.addItem(5, "Delete selected points");
        return menu;
    }
    menu.addItem(1, "Reset");
    menu.addItem(2, "Duplicate");
    menu.addItem(3, "Horizontal Flip");
    menu.addItem(4, "Vertical Flip");
    if (fileBrowser != nullptr)
        menu.addItem(kSaveAsMenuId, "Save as...");
    if (copyBlock != nullptr) {
        juce::PopupMenu copyTo;
        // Copy items are numbered from kFirstCopyMenuId, and the same base goes back to the copy
        // block with the chosen id so that it can find the block meant.
        copyBlock->AddCopyItemsToMenu(copyTo, kFirstCopyMenuId, "");
        menu.addSubMenu("Copy to", copyTo);
    }
    return menu;
}

void FunctionEditor::ApplyEditorMenuResult(int id)
{
    switch (id) {
    case 1:
        ResetFunction(true);
        // Emitted after the reset, so that listeners find the function already reset. No other
        // item of this menu emits it here.
        DeclarativeUI::EmitOwnedSignal(mFunctionReset);
        break;
    case 2:
        DuplicateFunction();
        break;
    case 3:
        FlipHorizontally();
        break;
    case 4:
        FlipVertically();
        break;
    case 5:
        DeleteSelectedPoints();
        break;
    case kSaveAsMenuId:
        if (fileBrowser != nullptr)
            fileBrowser->onSaveAsSelected(".xml");
        break;
    default:
        // The copy block ignores the ids beyond its blocks.
        if (id >= kFirstCopyMenuId && copyBlock != nullptr)
            copyBlock->OnCopyMenuItemChosen(id, kFirstCopyMenuId);
        break;
    }
}

juce::PopupMenu FunctionEditor::BuildPointMenu(const DraggablePoint* point, int index) const
{
    juce::PopupMenu menu;
    if (IsSelected(point)) {
        menu.addItem(2, "Delete selected points");
        return menu;
    }
    if (CanRemovePoint(index))
        menu.addItem(1, "Delete point");
    // Keeps the loop's start from passing its end. With loopStartIndex 2 and sustainIndex 5, point
    // 1 is offered the start, point 6 the end and point 3 both. Id 4 serves both modes because
    // sustainIndex is also the loop's end.
    if (functionMode == 2) {
        if (sustainIndex >= index)
            menu.addItem(3, "Set loop start");
        if (index >= loopStartIndex)
            menu.addItem(4, "Set loop end");
    } else if (functionMode == 1) {
        menu.addItem(4, "Set sustain");
    }
    return menu;
}

void FunctionEditor::ApplyPointMenuResult(int id, int index)
{
    switch (id) {
    case 1:
        RemovePoint(index);
        break;
    case 2:
        DeleteSelectedPoints();
        break;
    case 3:
        SetLoopStartPoint(index);
        break;
    case 4:
        SetSustainPoint(index);
        break;
    // Takes 0 as well, JUCE's result for a menu dismissed without a choice.
    default:
        break;
    }
}

void FunctionEditor::ShowEditorMenu()
{
    menuOpen = true;
    // The callback runs once the menu closes, by which time the editor may have been deleted; the
    // safe pointer is then null.
    juce::Component::SafePointer<FunctionEditor> self(this);
    PopupMenuRunner::Show(BuildEditorMenu(), juce::PopupMenu::Options().withTargetComponent(this), [self](int id) {
        if (self == nullptr)
            return;
        self->menuOpen = false;
        self->ApplyEditorMenuResult(id);
    });
}

void FunctionEditor::ShowPointMenu(DraggablePoint* point, int index)
{
    menuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    juce::Component::SafePointer<DraggablePoint> pressed(point);
    PopupMenuRunner::Show(BuildPointMenu(point, index), juce::PopupMenu::Options().withTargetComponent(point),
                          [self, pressed, index](int id) {
                              if (self == nullptr)
                                  return;
                              // Cleared before the point is checked: if the point has gone, the
                              // early return would otherwise leave the editor ignoring presses.
                              // The index must match too, since adding or removing points shifts
                              // it.
                              self->menuOpen = false;
                              // The point may have gone while the menu showed.
                              if (pressed == nullptr || self->IndexOf(pressed.getComponent()) != index)
                                  return;
                              self->ApplyPointMenuResult(id, index);
                          });
}

// --- the background --------------------------------------------------------------------------

void FunctionEditor::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    SmartComponent::mouseDown(e);
    // A ctrl press starts a rubber band (no point, no menu).
    if (menuOpen || e.mods.isCommandDown() || e.mods.isCtrlDown())
        return;
    if (e.mods.isPopupMenu()) {
        ShowEditorMenu();
        return;
    }
    // With something selected, a plain press just deselects and adds no point. selectionOnlyClick
    // then keeps the pencil from drawing during the rest of this gesture, until mouseUp clears it.
    if (!selectedPoints.empty() || !selectedSegments.empty()) {
        ClearSelection();
        grabbedPoint = nullptr;
        selectionOnlyClick = true;
        return;
    }
    if (drawMode != 0) {
        DrawWithPencil(e.position);
        return;
    }
    AddPointAtPixel(e.position.x, e.position.y);
    if (grabbedPoint == nullptr)
        return;
    DraggablePoint* point = grabbedPoint;
    // JUCE keeps sending the drags and the release to the component that was pressed, here the
    // background. The new point therefore gets its press by hand, as mouseDrag and mouseUp pass on
    // the later events, each converted to the point's own coordinates.
    point->mouseDown(e.getEventRelativeTo(point));
    const int index = IndexOf(point);
    if (index < 0)
        return;
    point->SetColour(OutlineColourOf(index));
    point->SetCircled(mSelectedPointCircleAround);
    const juce::Point<float> added = points[static_cast<std::size_t>(index)].position;
    points.MovePoint(index, e.position.x, e.position.y, e.mods.isCtrlDown());
    // Its drag counts from where it now sits, under the mouse.
    point->StartDragHere();
    // Kept within its neighbours it may sit elsewhere than where it was added: stored as it sits.
    if (points[static_cast<std::size_t>(index)].position != added)
        CommitFunction();
    MarkRenderDirty();
}

void FunctionEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || e.mods.isPopupMenu())
        return;
    SmartComponent::mouseDrag(e);
    if (menuOpen)
        return;
    // The modifiers are read at each drag event, not remembered from the press, so pressing ctrl
    // midway turns the gesture into a rubber band.
    if (!e.mods.isCommandDown() && !e.mods.isCtrlDown()) {
        if (drawMode != 0)
            DrawWithPencil(e.position);
        else if (grabbedPoint != nullptr)
            grabbedPoint->mouseDrag(e.getEventRelativeTo(grabbedPoint));
        return;
    }
    selectionRectangle = juce::Rectangle<int>(e.mouseDownPosition.roundToInt(), e.position.roundToInt());
    SelectWithRectangle(selectionRectangle);
}

void FunctionEditor::mouseUp(const juce::MouseEvent& e)
{
    selectionOnlyClick = false;
    SmartComponent::mouseUp(e);
    if (DraggablePoint* point = grabbedPoint) {
        point->mouseUp(e.getEventRelativeTo(point));
        // The point's own release handling may change grabbedPoint, so the point is touched again
        // only if it is still the grabbed one.
        if (grabbedPoint == point) {
            if (!point->isMouseOver())
                point->SetCircled(IsSelected(point) && mSelectedPointCircleAround);
            point->SetFillColour(mUnselectedFillPointColour);
        }
    }
    selectionRectangle = {};
    // Ends the stroke. If it stayed true after a stroke ending in column 3, a new press in column
    // 9 would count as crossing and rewrite columns 4 to 9; now it rewrites just column 9.
    pencilActive = false;
    PublishRenderState();
}

void FunctionEditor::SelectWithRectangle(juce::Rectangle<int> rectangle)
{
    // The selection is rebuilt from nothing on each drag event, so shrinking the rectangle lets go
    // of points and handles. Each is picked by its centre, not by being touched.
    selectedPoints.clear();
    selectedSegments.clear();
    for (FunctionPoint& record : points) {
        const bool pointInside = rectangle.contains(record.point->getBounds().getCentre());
        if (pointInside)
            selectedPoints.push_back(record.point.get());
        record.point->SetCircled(pointInside && mSelectedPointCircleAround);
        // A hidden handle (the last one of a function that does not wrap) is not picked.
        const bool handleInside =
            record.segment->isVisible() && rectangle.contains(record.segment->getBounds().getCentre());
        if (handleInside)
            selectedSegments.push_back(record.segment.get());
        record.segment->SetSelected(handleInside);
    }
    PublishRenderState();
    repaint();
}

// --- keys and pins ---------------------------------------------------------------------------

void FunctionEditor::NotifyShowingChanged(bool showing)
{
    SmartComponent::NotifyShowingChanged(showing);
    if (!showing)
        return;
    MarkRenderDirty();
    repaint();
}

bool FunctionEditor::keyPressed(const juce::KeyPress& key)
{
    const bool deleting = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;
    // Returning false leaves the key unconsumed, so JUCE can offer it to the parent component.
    if (!deleting || selectedPoints.empty())
        return false;
    DeleteSelectedPoints();
    return true;
}

void FunctionEditor::OnLooperPinPressed(int pinType)
{
    // The first pin pressed owns the drag, and -1 means none does. Drags and releases of the other
    // pin are ignored until the owner is released.
    if (pinBeingDragged == -1)
        pinBeingDragged = pinType;
}

void FunctionEditor::OnLooperPinReleased(int pinType)
{
    if (pinBeingDragged == pinType)
        pinBeingDragged = -1;
}

// Finds the point whose pixel x is closest, relying on the points being ordered by x. Gives -1
// without points and the last index when x lies right of all of them.
int FunctionEditor::NearestPointIndex(float x) const
{
    if (points.empty())
        return -1;
    const auto at = std::find_if(points.begin(), points.end(),
                                 [x](const FunctionPoint& record) { return record.screenPosition.x >= x; });
    if (at == points.end())
        return static_cast<int>(points.size()) - 1;
    const auto index = static_cast<int>(at - points.begin());
    if (index > 0) {
        const FunctionPoint& before = points[static_cast<std::size_t>(index) - 1];
        // Strictly nearer, so a tie goes to the right-hand point: between points at 100 and 200,
        // 140 picks the left one and 150 the right one.
        if (x - before.screenPosition.x < at->screenPosition.x - x)
            return index - 1;
    }
    return index;
}

void FunctionEditor::OnLooperPinDragged(int pinType, juce::Point<int> position)
{
    if (pinType != pinBeingDragged || points.empty())
        return;
    const auto x = static_cast<float>(position.x);
    const int nearest = NearestPointIndex(x);
    const int emptyLoop = mSupportEmptyLoop ? 1 : 0;
    const int onLast = mLoopOnLastPoint ? 1 : 0;
    const int count = static_cast<int>(points.size());
    // Holds the sustain pin between the loop start and the end of the function. With 6 points and
    // loopStartIndex 2 it may reach points 3 to 4; mSupportEmptyLoop lowers the first to 2,
    // mLoopOnLastPoint raises the last to 5. The start pin likewise stops at sustainIndex - 1, or
    // at sustainIndex when empty loops are supported.
    if (pinType == 1 && nearest != sustainIndex)
        SetSustainPoint(std::min(count - 2 + onLast, std::max(nearest, loopStartIndex + 1 - emptyLoop)));
    else if (pinType == 0 && nearest != loopStartIndex)
        SetLoopStartPoint(std::min(sustainIndex + emptyLoop - 1, nearest));
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
