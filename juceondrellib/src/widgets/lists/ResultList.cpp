/*
 * Handles the row geometry, selection, keys and click dispatch of the list. The central state is
 * mSelection, whose last entry serves as the current row: arrow and page keys step from it, ranges
 * start at it and the accessibility title describes it. An arrow or page key scrolls the view,
 * selects the new row alone and then passes through HandleRowClick, which decides whether
 * listeners hear of a click. Scrolling, repainting and hit testing share GetRowHeight, so they
 * agree on where a row lies. Scrolling also needs mView, which is taken from the parent; without
 * it the scroll requests do nothing.
 */
#include "widgets/lists/ResultList.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Speed for the jumps made by layout, SetSelection, highlighting and the page keys; arrow keys
// pass a finite speed derived from the row height instead.
constexpr int kNoSpeedLimit = std::numeric_limits<int>::max();

} // namespace

ResultList::ResultList(const std::string& name, const SResultListInfos& style, ISRows& rows,
                       const std::string& firstRowFontName)
    : SmartComponent(name),
      mRows(rows),
      mHoverTextColour(style.textHoverColour),
      mActiveTextColour(style.textActiveColour),
      mGreyTextColour(style.textGreyColour),
      mHoverBackground(style.bgHoverColour),
      mActiveBackground(style.bgActiveColour),
      mBarColour(style.barColour),
      mFontName(style.fontName),
      mFirstRowFontName(firstRowFontName),
      mFontRatio(style.fontSize),
      mRowHeight(style.rowHeight),
      mPaddingRatio(style.paddingX),
      mNonClickableIcon(style.nonClickableIcon)
{
    using namespace DeclarativeUI;
    MakeOwnedSignal(mListChanged, *this, "ListChanged", e_void_void);
    MakeOwnedSignal(mListDoubleClicked, *this, "ListDoubleClicked", e_void_void);
    // The member pointer is captured by value because the registered handler outlives this
    // helper's parameters. One handler body thus serves three colours.
    const auto colourSlot = [this](const char* slot, juce::Colour ResultList::*member) {
        RegisterSlot(slot, e_void_string, std::function<void(const std::string&)>([this, member](const std::string& t) {
                         this->*member = ColourFromSlotText(t);
                         repaint();
                     }));
    };
    colourSlot("SetTextHoverColor", &ResultList::mHoverTextColour);
    colourSlot("SetTextActiveColor", &ResultList::mActiveTextColour);
    colourSlot("SetBgActiveColor", &ResultList::mActiveBackground);
}

ResultList::~ResultList()
{
    // Both timers stop before the members their callback works on are destroyed.
    stopTimer(kDelayedClickTimer);
    stopTimer(kTextScrollTimer);
}

void ResultList::EmitListChanged()
{
    DeclarativeUI::EmitOwnedSignal(mListChanged);
}

std::unique_ptr<juce::AccessibilityHandler> ResultList::createAccessibilityHandler()
{
    return std::make_unique<ResultListAH>(*this);
}

// --- geometry -----------------------------------------------------------------

int ResultList::GetRowHeight() const
{
    // A list built in code has no declared width: its current width stands for it.
    const int declared = mXmlBounds.getWidth() > 0 ? mXmlBounds.getWidth() : getWidth();
    // The styled height scales with the width: a list declared 400 wide with rows of 25, now 300
    // wide, gets 300 × 25 ÷ 400 = 18.75, cut to 18.
    const float width = static_cast<float>(getWidth());
    const float height = declared > 0 ? width * mRowHeight / static_cast<float>(declared) : mRowHeight;
    // A row of no height would make every row index a division by zero.
    return std::max(1, static_cast<int>(height));
}

bool ResultList::IsRowOrExtraRow(int row) const
{
    return row >= 0 && row < mRows.GetRowCount() + mExtraRows;
}

int ResultList::RowAt(int y) const
{
    // With 5 rows, 2 extra rows and a row height of 20, y = 130 gives row 6, capped to 5, while y
    // = 150 gives 7, which is outside and becomes 0. A caller can therefore receive the row count
    // itself, which is no index into the model.
    int row = y / GetRowHeight();
    if (!IsRowOrExtraRow(row))
        row = -1;
    return row < 0 ? 0 : std::min(row, mRows.GetRowCount());
}

int ResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return 0;
    return mColumns[static_cast<std::size_t>(column)].textWidth;
}

void ResultList::UpdateHeight()
{
    // An empty model without extra rows still gets the height of one row.
    const int rows = std::max(mRows.GetRowCount() + mExtraRows, 1);
    const int height = GetRowHeight() * rows;
    if (height != getHeight())
        setSize(getWidth(), height);
}

void ResultList::LayoutChildren()
{
    // The height is settled first, because the scroll below aims at a pixel position inside the
    // resized list.
    UpdateHeight();
    SmartComponent::LayoutChildren();
    // A new width can change the row height and so move the rows; the view is aimed again at the
    // first selected row, or at the top without a selection. mUpdating holds this jump back.
    if (!mUpdating && mView != nullptr) {
        const int first = mSelection.empty() ? 0 : mSelection.front();
        ScrollToRow(first, kNoSpeedLimit);
    }
    LayOutResultListColumns(mColumns, getWidth(), mPaddingRatio);
}

void ResultList::ScrollToRow(int row, int speed)
{
    if (mView == nullptr)
        return;
    const int rowHeight = GetRowHeight();
    // An index outside the rows, such as -1, scrolls to the top.
    const int y = IsRowOrExtraRow(row) ? row * rowHeight : 0;
    mView->AutoScrollAt(0, y, 3 * rowHeight, speed);
}

void ResultList::RepaintRow(int row)
{
    if (row < 0)
        return;
    const int rowHeight = GetRowHeight();
    repaint(juce::Rectangle<int>(0, row * rowHeight, getWidth(), rowHeight).getIntersection(getLocalBounds()));
}

// --- the view -------------------------------------------------------------------

void ResultList::BindView()
{
    // Binds only to a direct parent whose attached name equals this list's name. It is tried on a
    // hierarchy change and again after loading, so a name that matches only by then is still
    // found.
    auto* view = dynamic_cast<ZoomableComponent*>(getParentComponent());
    if (view != nullptr && view->GetAttachedName() == getName().toStdString())
        mView = view;
}

void ResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    BindView();
}

void ResultList::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    BindView();
}

// --- selection ------------------------------------------------------------------

bool ResultList::IsRowSelected(int row) const
{
    return std::find(mSelection.begin(), mSelection.end(), row) != mSelection.end();
}

void ResultList::AddToSelection(int row)
{
    // Ignoring rows already selected keeps this path free of duplicates. The new row goes to the
    // end and so becomes the current one. Listeners are not told here; SelectOnly does that once
    // its selection is complete.
    if (row < 0 || row >= mRows.GetRowCount() || IsRowSelected(row))
        return;
    mSelection.push_back(row);
    UpdateAccessibilityTitle();
    repaint();
}

void ResultList::RemoveFromSelection(int row)
{
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), row), mSelection.end());
    UpdateAccessibilityTitle();
    NotifySelectionChanged(mSelection);
    repaint();
}

void ResultList::ToggleRowSelection(int row)
{
    // Only the removing branch notifies the selection listeners by itself.
    if (IsRowSelected(row))
        RemoveFromSelection(row);
    else
        AddToSelection(row);
}

void ResultList::SelectRange(int row)
{
    if (mSelection.empty())
        return;
    // The anchor has to be read before the clear. Anchor 6 and row 3 select 3, 4, 5, 6, and
    // indices outside the model are dropped by AddToSelection. The highest row ends up last, so
    // the next range starts from 6.
    const int anchor = mSelection.back();
    mSelection.clear();
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
        AddToSelection(r);
    repaint();
}

void ResultList::SelectOnly(int row)
{
    mSelection.clear();
    mHighlightedRow = -1;
    // Listeners first hear an empty selection, then the new one. With the selection cleared, the
    // toggle below adds the row; an index outside the model adds nothing, and the second call
    // reports an empty selection again.
    NotifySelectionChanged(mSelection);
    repaint();
    ToggleRowSelection(row);
    NotifySelectionChanged(mSelection);
}

void ResultList::SetSelection(const std::vector<int>& rows, bool scroll)
{
    if (scroll && mView != nullptr) {
        // Compared before mSelection is overwritten: setting row 4 while row 4 alone is selected
        // does not scroll, which leaves the user's scroll position alone. Several rows do not
        // scroll either, and an empty selection returns to the top.
        if (rows.empty())
            mView->AutoScrollAt(0, 0, 3 * GetRowHeight(), kNoSpeedLimit);
        else if (rows.size() == 1 && !(mSelection.size() == 1 && mSelection.front() == rows.front()))
            ScrollToRow(rows.front(), kNoSpeedLimit);
    }
    // The rows are taken over as given, without the range and duplicate checks of AddToSelection.
    mSelection = rows;
    if (!mSelection.empty())
        mHighlightedRow = -1;
    NotifySelectionChanged(mSelection);
    repaint();
}

void ResultList::SetHighlightedRow(int row)
{
    mHighlightedRow = row;
    // A negative row removes the highlight and leaves the view where it is.
    if (row >= 0)
        ScrollToRow(row, kNoSpeedLimit);
    repaint();
}

void ResultList::SelectFirstRow(bool takeKeys)
{
    if (mRows.GetRowCount() > 0) {
        SetSelection({0}, true);
        HandleRowClick(kSingleClick, 0, 0, {});
    }
    if (takeKeys)
        DeclarativeUI::KeysRecord::Give(*this);
}

void ResultList::UpdateAccessibilityTitle(const std::string&, bool)
{
    if (mSelection.empty())
        return;
    const int row = mSelection.back();
    // Joins the cells of the last selected row, for example "Piano, Keys" for two columns. Without
    // a selection the earlier title stays.
    std::string title = mRows.GetCellText(row, 0);
    for (int column = 1; column < static_cast<int>(mColumns.size()); ++column)
        title += ", " + mRows.GetCellText(row, column);
    const juce::String text = juce::String::fromUTF8(title.c_str());
    if (text != getTitle())
        SetAccessibilityInfo(text, {}, {}, false);
}

// --- notifications --------------------------------------------------------------

void ResultList::NotifyDeleteRequested(const std::vector<int>& selection)
{
    TellListeners([&](IListener& l) { l.OnDeleteRequested(selection); });
}

void ResultList::NotifyListEvent(int a, int b, bool flag)
{
    TellListeners([&](IListener& l) { l.OnListEvent(a, b, flag); });
}

void ResultList::NotifyRowClicked(int row, int kind)
{
    TellListeners([&](IListener& l) { l.OnRowClicked(row, kind); });
}

void ResultList::NotifySelectionChanged(const std::vector<int>& selection)
{
    TellListeners([&](IListener& l) { l.OnSelectionChanged(selection); });
}

void ResultList::NotifyRowHovered(int row)
{
    TellListeners([&](IListener& l) { l.OnRowHovered(row); });
}

// --- keys and focus -------------------------------------------------------------

bool ResultList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Tab takes the keyboard focus only when the list itself lacks it; otherwise the key falls
    // through to the base class, as it matches none of the cases below.
    if (code == juce::KeyPress::tabKey && !hasKeyboardFocus(false)) {
        DeclarativeUI::KeysRecord::Give(*this);
        return true;
    }
    if (code == juce::KeyPress::deleteKey) {
        // With deletion off, the key is reported as unused and does not reach the base class
        // either.
        if (!mDeleteKeyEnabled)
            return false;
        NotifyDeleteRequested(mSelection);
        return true;
    }
    if ((code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) && mRows.GetRowCount() > 0) {
        HandleArrowKey(code == juce::KeyPress::downKey);
        return true;
    }
    if (const int row = PageKeyTarget(code); row >= 0) {
        MoveSelectionTo(row, kNoSpeedLimit);
        return true;
    }
    // Return takes the selected row, as a click on it would; not the row under the list's centre.
    if (code == juce::KeyPress::returnKey && !key.getModifiers().isAnyModifierKeyDown() && !mSelection.empty() &&
        mSelection.back() < mRows.GetRowCount()) {
        HandleRowClick(kSingleClick, mSelection.back(), 0, {});
        return true;
    }
    return SmartComponent::keyPressed(key);
}

int ResultList::PageKeyTarget(int code) const
{
    const int count = mRows.GetRowCount();
    if (count <= 0)
        return -1;
    if (code == juce::KeyPress::homeKey)
        return 0;
    if (code == juce::KeyPress::endKey)
        return count - 1;
    if (code != juce::KeyPress::pageUpKey && code != juce::KeyPress::pageDownKey)
        return -1;
    // A page is one row less than the view shows, so one row stays in sight as context: with 10
    // rows shown, Page Down from row 5 goes to 14, limited to the last row. Without a view the
    // step is one row.
    const int shown = mView != nullptr ? mView->GetViewport().getViewHeight() / std::max(1, GetRowHeight()) : 1;
    const int step = std::max(1, shown - 1);
    const int from = mSelection.empty() ? 0 : mSelection.back();
    const int to = code == juce::KeyPress::pageDownKey ? from + step : from - step;
    return std::clamp(to, 0, count - 1);
}

void ResultList::MoveSelectionTo(int row, int speed)
{
    ScrollToRow(row, speed);
    SelectOnly(row);
    HandleRowClick(kSingleClick, row, 0, {});
    repaint();
}

void ResultList::HandleArrowKey(bool down)
{
    const int count = mRows.GetRowCount();
    int newRow = 0;
    if (!mSelection.empty()) {
        const int next = mSelection.back() + (down ? 1 : -1);
        // Wraps at both ends. With 10 rows, Down from row 9 gives next = 10 and newRow = 0, and Up
        // from row 0 gives next = -1 and newRow = 9. In both cases jump is 10, so the scroll speed
        // becomes 10 row heights; an ordinary step has jump 0 and uses 1.5.
        newRow = next < 0 ? count + next : next < count ? next : next - count;
        const int jump = std::abs(next - newRow);
        const double factor = jump < 2 ? 1.5 : static_cast<double>(jump);
        ScrollToRow(newRow, static_cast<int>(factor * GetRowHeight()));
    }
    SelectOnly(newRow);
    HandleRowClick(kSingleClick, newRow, 0, {});
    repaint();
}

void ResultList::focusGained(FocusChangeType)
{
    UpdateAccessibilityTitle();
    ForEachListener([this](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentFocusGained(this); });
}

// --- clicks ---------------------------------------------------------------------

void ResultList::HandleRowClick(int kind, int row, int, juce::ModifierKeys mods)
{
    // A row whose first cell is empty counts as no row to click, for double clicks and key presses
    // as well.
    if (mRows.GetCellText(row, 0).empty())
        return;
    if (kind == kDoubleClick) {
        if (IsRowClickable(row)) {
            NotifyRowClicked(row, kDoubleClick);
            DeclarativeUI::EmitOwnedSignal(mListDoubleClicked);
        }
        return;
    }
    if (kind == kPopupClick && !mRightClickActivation)
        return;
    if (kind != kSingleClick && kind != kPopupClick)
        return;
    // Such a modified click serves to change the selection, so it does not activate the row. Shift
    // without a selection has no anchor for a range and counts as a plain click. The key handlers
    // pass no modifiers and get past this test.
    if (mMultipleSelectionAllowed && (mods.isCommandDown() || (mods.isShiftDown() && !mSelection.empty())))
        return;
    if (IsRowClickable(row)) {
        RestartTextScrolling();
        NotifyRowClicked(row, kind);
    }
}

void ResultList::RestartTextScrolling()
{
    mElapsedMs = 0.0f;
}

void ResultList::timerCallback(int timerId)
{
    if (timerId == kDelayedClickTimer) {
        // The timer would repeat by itself; stopping it makes the delayed click fire once.
        stopTimer(kDelayedClickTimer);
        if (mPendingRow != -1) {
            // The pending click is cleared before it is handled, so a click queued from within the
            // handler is not wiped afterwards.
            const int row = std::exchange(mPendingRow, -1);
            const int x = std::exchange(mPendingX, 0);
            const juce::ModifierKeys mods = std::exchange(mPendingMods, juce::ModifierKeys());
            HandleRowClick(kSingleClick, row, x, mods);
        }
        return;
    }
    if (timerId != kTextScrollTimer || mDurationMs <= 0.0f)
        return;
    // Offset 0 during the first pause, then a linear move, then a hold at the end for a second
    // pause. With a pause of 500, a duration of 1000 and an overflow of 50, an elapsed time of
    // 1000 gives p = 0.5 and offset 25; beyond 2000 the cycle restarts. The check above keeps the
    // divisor positive.
    const float p = std::clamp((mElapsedMs - mPauseMs) / mDurationMs, 0.0f, 1.0f);
    SetScrollingTextOffset(mScrolledRow, static_cast<int>(p * static_cast<float>(mLargestOverflow)));
    mElapsedMs += mTickMs;
    if (mElapsedMs > 2.0f * mPauseMs + mDurationMs)
        mElapsedMs = 0.0f;
}

} // namespace Ondrel::JuceOndrelLib
