/*
 * Turns mouse events over the rows into selection changes, clicks, hovering and drags. mouseDown
 * records the pressed row in mPress, and release and drag ask GestureRow for it, so a gesture
 * stays with its row even when the rows are replaced meanwhile. FollowReplacedRows keeps the
 * remembered indices valid across such a replacement. Depending on mClickMode, a single click is
 * handled at release or held back on a timer that a double click cancels.
 */
#include "widgets/lists/ResultList.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

// The move, exit, drag and release handlers replace the smart component's:
// over a result list they raise no mouse signals and reach no listeners.

void ResultList::mouseDown(const juce::MouseEvent& e)
{
    // Taken before the press's signals run: what they read again follows.
    const int row = RowAt(e.y);
    // A press below the last row is kept as -1, which is distinct from a pressed row that has
    // since gone.
    mPress = {e.eventTime, row < mRows.GetRowCount() ? row : -1, false, true};
    SmartComponent::mouseDown(e);
}

// With row 3 pressed and moved to index 1 by new rows, this gives 1 wherever the pointer is. A
// press below the rows gives the row count, so callers treat it as past the end. An event from
// another press falls back to the pointer's position.
int ResultList::GestureRow(const juce::MouseEvent& e) const
{
    if (!mPress.active || e.mouseDownTime != mPress.time)
        return RowAt(e.y);
    if (mPress.gone)
        return kGoneRow;
    return mPress.row >= 0 ? mPress.row : mRows.GetRowCount();
}

int ResultList::PressedRow() const
{
    return mPress.active && !mPress.gone ? mPress.row : -1;
}

// now maps an old index to the new one, negative when the row is gone. Indices outside the old
// count become -1 without asking it. A delayed click whose row is gone loses its timer too, so it
// cannot fire for another row.
void ResultList::FollowReplacedRows(const std::function<int(int)>& now, int oldCount)
{
    const auto follow = [&](int row) { return row >= 0 && row < oldCount ? now(row) : -1; };
    if (mPress.active && !mPress.gone && mPress.row >= 0) {
        mPress.row = follow(mPress.row);
        mPress.gone = mPress.row < 0;
    }
    mLastClickedRow = follow(mLastClickedRow);
    if (mPendingRow >= 0) {
        mPendingRow = follow(mPendingRow);
        if (mPendingRow < 0)
            stopTimer(kDelayedClickTimer);
    }
}

void ResultList::mouseUp(const juce::MouseEvent& e)
{
    // The release that ends a drag is not a click: selection, last row and release time stay
    // untouched.
    if (mDragStarted) {
        mDragStarted = false;
        return;
    }
    const int row = GestureRow(e);
    if (row == kGoneRow) {
        PressedRowGone();
        return;
    }
    const int64_t now = e.eventTime.toMilliseconds();
    const int64_t elapsed = now - mLastReleaseMs;
    mLastReleaseMs = now;
    // Time is measured from release to release, and both must hit the same row.
    if (elapsed <= kDoubleClickMs && row == mLastClickedRow) {
        // Drops the first click's delayed handling, so the double click is handled in its place.
        if (mClickMode == 1) {
            stopTimer(kDelayedClickTimer);
            mPendingRow = -1;
            mPendingX = 0;
            mPendingMods = {};
        }
        HandleRowClick(kDoubleClick, row, e.x, e.mods);
        return;
    }
    if (row >= mRows.GetRowCount())
        return;
    // The right button: JUCE's Command modifier is Ctrl on Linux.
    const bool popup = e.mods.isPopupMenu();
    // A popup click clears the remembered row, so a left click right after it cannot count as a
    // double click.
    mLastClickedRow = popup ? -1 : row;
    if (!mSelectionDisabled) {
        if (mMultipleSelectionAllowed && e.mods.isCommandDown()) {
            ToggleRowSelection(row);
            NotifySelectionChanged(mSelection);
        } else if (mMultipleSelectionAllowed && e.mods.isShiftDown() && !mSelection.empty()) {
            // Shift needs an existing selection to extend; with none it falls through to the plain
            // click below.
            SelectRange(row);
            NotifySelectionChanged(mSelection);
        } else if (IsRowClickable(row)) {
            // In this branch, a row with an empty first cell is neither selected nor reported as
            // clicked.
            if (mRows.GetCellText(row, 0).empty())
                return;
            SelectOnly(row);
        }
    }
    // The 400 ms wait gives a second release the chance to cancel this click.
    if (!popup && mClickMode == 1) {
        mPendingRow = row;
        mPendingX = e.x;
        mPendingMods = e.mods;
        startTimer(kDelayedClickTimer, 400);
    } else {
        HandleRowClick(popup ? kPopupClick : kSingleClick, row, e.x, e.mods);
    }
}

void ResultList::mouseMove(const juce::MouseEvent& e)
{
    const int row = RowAt(e.y);
    const int reported = row != mRows.GetRowCount() ? row : -1;
    if (row == mHoveredRow)
        return;
    stopTimer(kTextScrollTimer);
    // Must run before mScrolledRow changes, because SetScrollingTextOffset measures the texts of
    // mScrolledRow.
    SetScrollingTextOffset(mScrolledRow, 0);
    mScrolledRow = row;
    RepaintRow(mHoveredRow);
    mHoveredRow = row;
    RepaintRow(row);
    const juce::Font font = ListFont();
    mLargestOverflow = 0;
    for (int c = 0; c < static_cast<int>(mColumns.size()); ++c) {
        const juce::String text = juce::String::fromUTF8(mRows.GetCellText(mScrolledRow, c).c_str());
        const int overflow =
            GetColumnTextWidth(c) - static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
        // Zero or negative: a text 131 wide in a column of 100 gives -31, and the scroll then
        // lasts 31 times mPixelMs. Zero means that all texts fit and no timer starts.
        mLargestOverflow = std::min(mLargestOverflow, overflow);
    }
    if (mLargestOverflow != 0) {
        mElapsedMs = 0.0f;
        mDurationMs = static_cast<float>(-mLargestOverflow) * mPixelMs;
        startTimer(kTextScrollTimer, static_cast<int>(mTickMs));
    }
    NotifyRowHovered(reported);
}

void ResultList::mouseExit(const juce::MouseEvent&)
{
    if (mHoveredRow == -1)
        return;
    stopTimer(kTextScrollTimer);
    SetScrollingTextOffset(mScrolledRow, 0);
    RepaintRow(mHoveredRow);
    mHoveredRow = -1;
    NotifyRowHovered(-1);
}

void ResultList::mouseDrag(const juce::MouseEvent& e)
{
    if (!mDragEnabled || mDragStarted)
        return;
    if (juce::roundToInt(e.position.getDistanceFrom(e.mouseDownPosition)) < 7)
        return;
    juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // mDragStarted is still false here, so without a container the release counts as a normal
    // click.
    if (container == nullptr)
        return;
    // The rows dragged are those of the press, wherever a read of the rows since put them.
    const int row = GestureRow(e);
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    StartDragAt(e, row, *container);
}

void ResultList::StartDragAt(const juce::MouseEvent& e, int row, juce::DragAndDropContainer& container)
{
    // Set first, so further drag events are ignored and mouseUp swallows the release.
    mDragStarted = true;
    // The selection is changed only to find the rows to drag and is then put back. With rows 2 and
    // 5 selected, a plain drag of row 7 takes 7 alone, and 2 and 5 are selected again afterwards.
    const std::vector<int> before = mSelection;
    if (e.mods.isCommandDown()) {
        ToggleRowSelection(row);
    } else if (e.mods.isShiftDown() && !mSelection.empty()) {
        SelectRange(row);
    } else if (!IsRowSelected(row)) {
        mSelection.clear();
        mHighlightedRow = -1;
        NotifySelectionChanged(mSelection);
        repaint();
        AddToSelection(row);
    }
    NotifySelectionChanged(mSelection);
    if (mSelection.empty() || mRows.GetRowCount() == 0)
        return;
    mDragRows = mSelection;
    std::sort(mDragRows.begin(), mDragRows.end());
    juce::Point<int> offset;
    // Has to run before the selection is restored, since the image is drawn from mSelection.
    const juce::Image image = CreateDragImage(e.mouseDownPosition.roundToInt(), offset);
    mSelection = before;
    NotifySelectionChanged(mSelection);
    UpdateAccessibilityTitle();
    StartDrag(container, image, offset);
}

} // namespace Ondrel::JuceOndrelLib
