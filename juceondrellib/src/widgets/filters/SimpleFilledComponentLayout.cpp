// Where the filter list's items go: the grid, the flow of chips, the pages,
// the separators and the outside titles.
#include "widgets/filters/SimpleFilledComponent.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "widgets/controls/EditableButton.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

namespace {

float TextWidth(const juce::Font& font, const std::string& text)
{
    // Names hold UTF-8, so they are decoded before measuring; read byte by byte, an accented
    // letter would count as several characters.
    return font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()));
}

} // namespace

void SimpleFilledComponent::Reorganize()
{
    // LayoutChildren returns at once while this flag is set, so a layout request raised by the
    // resizing below or by a listener of mReorganized does not start a nested pass.
    mLayouting = true;
    int width = 0;
    if (mData.mAdaptToChildrenWidth) {
        mRowCount = 1;
        // In this mode LayoutFlow returns the used width instead of a row count, which is why the
        // row count is fixed at one beforehand.
        width = LayoutFlow();
    } else {
        // An elem-by-row below 1 selects the flow, so LayoutGrid can divide by it without a zero
        // check.
        mRowCount = mData.mElemByRow < 1 ? LayoutFlow() : LayoutGrid();
    }
    const float scale = mScale;
    const int itemH = mData.mItemH;
    if (mData.mAdaptToChildrenWidth) {
        setSize(std::max(width, 0), std::max(static_cast<int>(static_cast<float>(itemH) * scale), 0));
    } else {
        // In 64 bits: large attribute values must not overflow.
        const int64_t rows = mRowCount;
        const int64_t padding = mData.mPadding;
        const int64_t extra = mData.mBottomPadding ? (rows + 1) * (2 * padding) + itemH / 2 : padding * (rows + 1);
        // With 3 rows, an item height of 20 and padding 5, the extra is 5 * 4 = 20 and the height
        // 3 * 21 + 20 = 83 before scaling. Bottom padding makes the extra 4 * 10 + 10 = 50 and the
        // height 113. With no rows the height is one scaled unit.
        const double height = rows > 0 ? static_cast<double>(rows * (itemH + 1) + extra) * scale : scale;
        setSize(getWidth(), static_cast<int>(std::clamp(height, 0.0, static_cast<double>(INT_MAX))));
    }
    StoreRelativeBoundsInParent();
    DeclarativeUI::EmitOwnedSignal(mReorganized);
    mLayouting = false;
}

int SimpleFilledComponent::LayoutGrid()
{
    mRowLengths.clear();
    const int v = mData.mElemByRow;
    const float scale = mScale;
    float spacing = std::max(static_cast<float>(mData.mPadding) * scale, 1.0f);
    const float w = static_cast<float>(getWidth());
    // Cells are cut to whole pixels and the lost pixels go back into the gaps, so the last column
    // reaches the right edge. Width 400 with 3 columns and a gap of 10 gives cells of 126 and a
    // gap of (400 - 378) / 2 = 11; the third column runs from 274 to 400. The widened gap also
    // separates the rows.
    const int cell = static_cast<int>((w - spacing * static_cast<float>(v - 1)) / static_cast<float>(v));
    if (v > 1)
        spacing = (w - static_cast<float>(v * cell)) / static_cast<float>(v - 1);
    const bool paged = mFirstIndex != -1 && !mShowAll && mData.mMaxRows >= 1;
    size_t n = std::min(mVisibleCount, mItems.size());
    size_t start = 0;
    if (paged) {
        start = static_cast<size_t>(mFirstIndex);
        // The end is exclusive: first index 4 with 3 columns and 2 rows gives 10, so items 4 to 9
        // form the page.
        n = std::min(n, static_cast<size_t>(static_cast<int64_t>(mFirstIndex) +
                                            static_cast<int64_t>(v) * std::max(mData.mMaxRows, 0)));
    }
    const int corner = GetCornerFlags() != 0 ? static_cast<int>(GetCornerRadius()) : 0;
    const int itemHeight = static_cast<int>(static_cast<float>(mData.mItemH) * scale);
    int placed = 0;
    int rows = 0;
    for (size_t j = start; j < n; ++j) {
        EditableButton& item = *mItems[j];
        // Without paging a hidden item takes no cell and later ones close up. With paging it is
        // still placed, since it may only be hidden because its page was not showing.
        if (!item.isVisible() && mFirstIndex == -1)
            continue;
        const int col = placed % v;
        const int row = placed / v;
        if (col == 0) {
            if (!mShowAll && mFirstIndex != -1 && rows >= mData.mMaxRows)
                break;
            ++rows;
        }
        mRowLengths.push_back(v);
        int width = cell;
        if (mData.mDynamicWidth) {
            int wanted = static_cast<int>(std::ceil(TextWidth(item.Text().GetFont(), item.GetText()))) + 10 + corner;
            if (j == n - 1 && mEditWidth != 0 && item.GetToggleState())
                wanted = mEditWidth;
            width = std::min(cell, wanted);
        }
        item.setBounds(static_cast<int>(static_cast<float>(col) * (static_cast<float>(cell) + spacing)),
                       static_cast<int>(static_cast<float>(row) * static_cast<float>(mData.mItemH) * scale +
                                        static_cast<float>(row) * spacing),
                       width, itemHeight);
        // Must follow setBounds, because the extras are offsets from the bounds just given.
        PlaceItemExtras(j);
        ++placed;
    }
    // With a first index set, position alone decides visibility, and an item's smart children
    // follow it. Items past mVisibleCount are left as they are.
    if (mFirstIndex != -1) {
        for (size_t i = 0; i < mVisibleCount && i < mItems.size(); ++i) {
            const bool shown = i >= start && i < n;
            mItems[i]->setVisible(shown);
            for (const auto& child : mItems[i]->GetSmartChildren())
                if (child.child != nullptr)
                    child.child->setVisible(shown);
        }
    }
    mRowLengths.push_back(v);
    return rows;
}

// Places the items left to right at their own widths. Returns the row count, or the used width
// with its trailing gap when the list adapts to its children, or 0 when nothing was placed.
int SimpleFilledComponent::LayoutFlow()
{
    mRowLengths.clear();
    const float S = GetScale();
    const float scale = mScale;
    const float spacing = std::max(static_cast<float>(mData.mPadding) * scale, 1.0f);
    const int itemHeight = static_cast<int>(static_cast<float>(mData.mItemH) * scale);
    const float rowPitch = static_cast<float>(mData.mItemH) * scale + spacing;
    const int corner = GetCornerFlags() != 0 ? static_cast<int>(S * static_cast<float>(mData.mItemRoundedCornersSize)) : 0;
    int x = 0;
    int rows = 1;
    int inRow = 0;
    const std::string add = GetAddItemText();
    // Only the items in use: those past the count keep an old name and stay hidden.
    const size_t inUse = std::min(mVisibleCount, mItems.size());
    for (size_t index = 0; index < inUse; ++index) {
        EditableButton& item = *mItems[index];
        const float itemScale = std::max(item.GetScale(), 0.0001f);
        // The height is set first because the minimum width below is twice the item's height.
        item.setSize(item.getWidth(), itemHeight);
        const std::string& shown = item.GetDisplayedText();
        if (shown.empty()) {
            item.setVisible(false);
            continue;
        }
        // A hidden item comes back unless non-matching items are to be hidden; in that mode it
        // stays hidden and takes no room.
        if (!item.isVisible() && mData.mNotMatching != kHide)
            item.setVisible(true);
        int w = static_cast<int>(std::ceil(TextWidth(item.Text().GetFont(), shown))) + 10 + corner;
        if (item.HasIcon() && !item.GetIconText().empty())
            w += static_cast<int>(std::ceil(TextWidth(item.GetIconFont(), item.GetIconText()))) + 18;
        if (shown == add)
            w = std::max(w, item.getWidth());
        if (!item.isVisible())
            continue;
        // A text measuring 12 in an item 20 high, with no icon or corner, gives w = 22, which is
        // raised to 40; room for the cross then makes it 70 at scale 1.
        int W = std::max(w, 2 * item.getHeight());
        const bool lastElement = mData.mLastElement && mVisibleCount >= 1 && index == mVisibleCount - 1;
        if (mData.mCross && !lastElement)
            W += static_cast<int>(scale * 30.0f);
        // The gap after the item counts too. In a width of 200 with gaps of 6, items 90 wide start
        // at 0 and 96; a third would reach 192 + 96 = 288, so it opens a new row.
        if (static_cast<float>(x + W) + spacing > static_cast<float>(getWidth()) && !mData.mAdaptToChildrenWidth) {
            mRowLengths.push_back(inRow);
            ++rows;
            x = 0;
            inRow = 0;
        }
        item.setBounds(x, static_cast<int>(static_cast<float>(rows - 1) * rowPitch), W, itemHeight);
        if (mData.mCross && !lastElement)
            item.SetTextX(-24.0f * scale);
        // Radius and thickness are divided by the item's own scale, whose floor of 0.0001 keeps a
        // zero scale from dividing by zero.
        item.SetCornerRadius(S * static_cast<float>(mData.mItemRoundedCornersSize) / itemScale);
        item.Border().SetThickness(S * static_cast<float>(mData.mItemBorderThickness) / itemScale);
        PlaceItemExtras(index);
        ++inRow;
        x += W + static_cast<int>(spacing);
    }
    mRowLengths.push_back(inRow);
    if (rows == 1 && inRow == 0)
        return 0;
    return mData.mAdaptToChildrenWidth ? x : rows;
}

void SimpleFilledComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mInitialised || mLayouting)
        return;
    // The cached scale is refreshed before anything is measured, because the placement code and
    // later paging calls read it. Separators go last, as they take their height from the placed
    // items.
    mScale = GetScale();
    const int h = static_cast<int>(static_cast<float>(mData.mItemH) * mScale);
    for (const auto& item : mItems) {
        item->setSize(h, h);
        item->UpdateIconLayout();
    }
    Reorganize();
    PlaceSeparators();
}

void SimpleFilledComponent::PlaceSeparators()
{
    const int v = mData.mElemByRow;
    if (!mData.mSeparator || v <= 0)
        return;
    std::vector<const EditableButton*> visible;
    for (const auto& item : mItems)
        if (item->isVisible())
            visible.push_back(item.get());
    const int d = std::max(1, static_cast<int>(2.0f * mScale));
    // A resized item was moved down by its second bound, so the separator goes back up by that
    // amount plus its own thickness. With an item at 50, an offset of 8 and a thickness of 2, it
    // covers 40 to 42 and ends where the row starts.
    int a = mData.mElementResize && mElementBoundsList.size() == 4
                ? static_cast<int>(static_cast<float>(mElementBoundsList[1]) * mScale)
                : 0;
    a += d;
    for (size_t i = 0; i < mSeparators.size(); ++i) {
        // Separator 0 sits above the second row: with 3 columns it looks for visible item 3, and
        // is hidden if there is none.
        const size_t k = (i + 1) * static_cast<size_t>(v);
        SmartComponent& separator = *mSeparators[i];
        if (k < visible.size()) {
            separator.setBounds(0, visible[k]->getY() - a, getWidth(), d);
            separator.setVisible(true);
        } else {
            separator.setVisible(false);
        }
    }
}

void SimpleFilledComponent::PlaceItemExtras(size_t index)
{
    if (index >= mItems.size())
        return;
    EditableButton& item = *mItems[index];
    const float itemScale = std::max(item.GetScale(), 0.0001f);
    if (mData.mElementResize && mElementBoundsList.size() == 4) {
        const auto& b = mElementBoundsList;
        // The four values are x offset, y offset, width and height before scaling. The offsets add
        // to the current position, so this may run only once after each placement.
        item.setBounds(item.getX() + static_cast<int>(static_cast<float>(b[0]) * mScale),
                       item.getY() + static_cast<int>(static_cast<float>(b[1]) * mScale),
                       static_cast<int>(static_cast<float>(b[2]) * mScale),
                       static_cast<int>(static_cast<float>(b[3]) * mScale));
        item.SetCornerRadius(200.0f * GetScale() / itemScale);
        item.Border().SetThickness(BorderWidth() / itemScale);
        item.SetBorderOffset(GetBorderOffset() * mScale / itemScale);
    }
    if (!mData.mDisplayTitleOutOfElement)
        return;
    SmartComponent* title = FindTitle(item);
    if (title == nullptr)
        return;
    const std::vector<int>& b = mTitleBoundsList;
    const int tx = b.size() == 4 ? b[0] : 0;
    const int ty = b.size() == 4 ? b[1] : 0;
    const int tw = b.size() == 4 ? b[2] : 0;
    const int th = b.size() == 4 ? b[3] : 0;
    // A title button is as wide as the item's text in the title's font plus 20, whatever width the
    // bounds list gives. The title is placed from the item's bounds after any resize above.
    const int width = mData.mIsTitleButton
                          ? static_cast<int>(std::ceil(TextWidth(title->Text().GetFont(), item.GetText()))) + 20
                          : static_cast<int>(static_cast<float>(tw) * mScale);
    title->setBounds(item.getX() + static_cast<int>(static_cast<float>(tx) * mScale),
                     item.getY() + static_cast<int>(static_cast<float>(ty) * mScale), width,
                     static_cast<int>(static_cast<float>(th) * mScale));
}

// --- paging --------------------------------------------------------------------------------

// Page steps in 64 bits: an extreme "elem-by-row" must not overflow.
void SimpleFilledComponent::StepBack()
{
    if (mFirstIndex == -1 || mShowAll)
        return;
    const int64_t v = mData.mElemByRow;
    // A step is one less than the row length, so neighbouring pages share an item: with 4 per row,
    // index 6 goes back to 3. From 2 the result is -1, which is clamped to 0 and disables the
    // previous button.
    const int64_t d = mFirstIndex - v + 1;
    mFirstIndex = static_cast<int>(std::clamp<int64_t>(d, 0, INT_MAX));
    DeclarativeUI::EmitOwnedSignal(mDisablePrevious, d <= 0 ? 1 : 0);
    DeclarativeUI::EmitOwnedSignal(mDisableNext, mFirstIndex == static_cast<int64_t>(mVisibleCount) - v ? 1 : 0);
}

void SimpleFilledComponent::ScrollPrevious()
{
    StepBack();
    Reorganize();
}

void SimpleFilledComponent::ScrollNext()
{
    if (mFirstIndex != -1 && !mShowAll) {
        const int64_t v = mData.mElemByRow;
        const int64_t count = static_cast<int64_t>(mVisibleCount);
        // The last start is the count less one row, so the final page stays full: 10 items at 4
        // per row go 0, 3, 6 and then stay at 6, where the next button is disabled.
        const int64_t next = std::min<int64_t>(mFirstIndex + v - 1, std::max<int64_t>(count - v, 0));
        mFirstIndex = static_cast<int>(std::clamp<int64_t>(next, 0, INT_MAX));
        DeclarativeUI::EmitOwnedSignal(mDisablePrevious, mFirstIndex == 0 ? 1 : 0);
        DeclarativeUI::EmitOwnedSignal(mDisableNext, mFirstIndex == count - v ? 1 : 0);
    }
    Reorganize();
}

void SimpleFilledComponent::ShowAll(int value)
{
    // Any value other than 1 turns it off. A list with no row limit ignores the call, and an
    // unchanged state costs no new layout.
    const bool on = value == 1;
    if (mData.mMaxRows == 0 || on == mShowAll)
        return;
    mShowAll = on;
    Reorganize();
}

} // namespace Ondrel::JuceOndrelLib
