/*
 * Paints the rows of a result list, scrolls texts that are too long and builds the image shown
 * while dragging. PaintContent limits its work to the rows from VisibleRowRange that meet the clip
 * region, and PaintRowTexts chooses colours and fonts before DrawCell draws each cell. Text
 * scrolling works through mOffsets, which SetScrollingTextOffset fills for mScrolledRow and
 * DrawCell reads. Fonts come from a cache by name and get their height from the current width.
 */
#include "widgets/lists/ResultList.h"

#include "fonts/AFont.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "graphics/drawables/ReadableFontHeight.h"
#include "widgets/lists/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The colour with its alpha multiplied, rounded to the nearest integer.
juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    // An alpha of 200 with factor 0.5 gives 100. The clamp keeps a factor above 1 from wrapping in
    // the 8-bit cast.
    const int alpha = juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0, 255)));
}

} // namespace

void ResultList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Turns the font size into a fraction of the width, so this must happen once and before any
    // painting; mLoaded holds painting back until then.
    if (getWidth() > 0)
        mFontRatio /= static_cast<float>(getWidth());
    mLoaded = true;
}

// Returns a copy, so a caller's withHeight leaves the cached font as it was. Entries are keyed by
// the requested name, even when a default font was found for it.
juce::Font ResultList::CachedFont(const std::string& name) const
{
    for (const auto& [cachedName, font] : mFonts)
        if (cachedName == name)
            return font;
    mFonts.emplace_back(name, GetFontOrDefault(name));
    return mFonts.back().second;
}

juce::Font ResultList::ListFont() const
{
    return CachedFont(mFontName).withHeight(ReadableFontHeight(mFontRatio * static_cast<float>(getWidth()), GetScale()));
}

// Gives a half-open range with one spare row above. With rows 20 high, the view at 50 and 100
// high, and 50 rows, i0 is 2 and i1 is 149 / 20 = 7, so the range is 1 to 8. Without a view all
// rows count as visible. With one, the row height must not be 0.
std::pair<int, int> ResultList::VisibleRowRange() const
{
    const int count = mRows.GetRowCount();
    if (mView == nullptr)
        return {0, count};
    const int rowHeight = GetRowHeight();
    const OndrelViewport& viewport = mView->GetViewport();
    const int top = viewport.getViewPositionY();
    const int height = viewport.getViewHeight();
    const int i0 = top / rowHeight;
    const int start = IsRowOrExtraRow(i0) ? i0 - 1 : -2;
    const int first = start < 0 ? 0 : std::min(start, count);
    const int i1 = (top + height - 1) / rowHeight;
    // The bottom pixel's row is included by adding 1. If that pixel is on no row, the end is 0 and
    // PaintContent draws only the background.
    return {first, std::min(IsRowOrExtraRow(i1) ? i1 + 1 : 0, count)};
}

void ResultList::PaintContent(juce::Graphics& g)
{
    if (!mLoaded)
        return;
    const int width = getWidth();
    const int pad = ResultListPadding(width, mPaddingRatio);
    const int rowHeight = GetRowHeight();
    const auto [first, end] = VisibleRowRange();
    g.setColour(Background().GetColour());
    g.fillRect(getLocalBounds());
    if (end <= first)
        return;

    const auto rowBand = [&](int row) { return juce::Rectangle<int>(pad, row * rowHeight, width, rowHeight); };
    // Lets a partial repaint skip the rows it does not touch.
    const auto visible = [&](int row) { return width > 0 && g.clipRegionIntersects(rowBand(row)); };
    for (int row = first; row < end; ++row) {
        if (!visible(row))
            continue;
        // Selection wins over hovering and highlighting, as it does for the text colours.
        if (IsRowSelected(row)) {
            g.setColour(mActiveBackground);
            g.fillRect(rowBand(row));
        } else if (row == mHoveredRow || row == mHighlightedRow) {
            g.setColour(mHoverBackground);
            g.fillRect(rowBand(row));
        }
    }
    g.setColour(ScaledAlpha(GetTextColour(), 0.1f));
    // The line takes the row's last pixel, y 19 for row 0 at height 20. It needs its own pass
    // after the bands, which would otherwise cover it.
    for (int row = first; row < end; ++row)
        if (visible(row))
            g.drawRect(pad, (row + 1) * rowHeight - 1, width, 1, 1);
    const juce::Font font = ListFont();
    for (int row = first; row < end; ++row)
        if (visible(row))
            PaintRowTexts(g, row, rowHeight, font, width);
}

void ResultList::PaintRowTexts(juce::Graphics& g, int row, int rowHeight, const juce::Font& font, int width)
{
    const int y = row * rowHeight;
    g.setFont(font);
    // c1 is for the first column and c2 for the rest. GetRowColours may change them for a row, but
    // selection and hovering override that.
    juce::Colour c1 = GetTextColour();
    juce::Colour c2 = mGreyTextColour;
    GetRowColours(c1, c2, row);
    if (IsRowSelected(row))
        c1 = c2 = mActiveTextColour;
    else if (row == mHoveredRow || row == mHighlightedRow)
        c1 = c2 = mHoverTextColour;
    const bool clickable = IsRowClickable(row);
    if (!clickable) {
        c1 = ScaledAlpha(c1, 0.5f);
        // Taken from the dimmed c1, not from the grey: an alpha of 200 becomes 100 in the first
        // column and 50 in the others.
        c2 = ScaledAlpha(c1, 0.5f);
        if (!mNonClickableIcon.empty() && !mColumns.empty()) {
            g.setColour(c1);
            g.setFont(CachedFont(kSymbolFontName).withHeight(mFontRatio * 1.3f * static_cast<float>(width)));
            g.drawText(juce::String::fromUTF8(mNonClickableIcon.c_str()), mColumns.front().textX, y,
                       GetColumnTextWidth(0) - rowHeight / 2, rowHeight, juce::Justification::centredRight, false);
            // Back to the list font, or the cells would be drawn in the symbol font.
            g.setFont(font);
        }
    }
    // Stays set for the whole row, so every column of row 0 uses this font.
    if (row == 0 && !mFirstRowFontName.empty())
        g.setFont(CachedFont(mFirstRowFontName).withHeight(ListFont().getHeight()));
    if (mColumns.empty())
        return;
    // Keeps the text clear of the icon: in a column 200 wide with rows 20 high, the icon ends at
    // 190 and the text at 180.
    const int firstWidth = GetColumnTextWidth(0) - (clickable ? 0 : rowHeight);
    g.setColour(c1);
    DrawCell(g, row, 0, juce::String::fromUTF8(mRows.GetCellText(row, 0).c_str()),
             {mColumns.front().textX, y, firstWidth, rowHeight});
    g.setColour(c2);
    for (int c = 1; c < static_cast<int>(mColumns.size()); ++c)
        DrawCell(g, row, c, juce::String::fromUTF8(mRows.GetCellText(row, c).c_str()),
                 {mColumns[static_cast<std::size_t>(c)].textX, y, GetColumnTextWidth(c), rowHeight});
}

void ResultList::DrawCell(juce::Graphics& g, int row, int column, const juce::String& text, juce::Rectangle<int> area)
{
    const juce::Justification justification(mColumns[static_cast<std::size_t>(column)].justification);
    // Other rows draw unshifted. mOffsets may be shorter than the columns until
    // SetScrollingTextOffset has sized it, hence the bounds test.
    const int offset =
        row == mScrolledRow && column < static_cast<int>(mOffsets.size()) ? mOffsets[static_cast<std::size_t>(column)] : 0;
    if (offset != 0) {
        // Restores the clip region on return, so the next cells are not cut to this one.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(area);
        // An offset of -30 in an area 100 wide starts the text 30 further left and makes it 130
        // wide, so its right edge stays in place.
        g.drawText(text, area.getX() + offset, area.getY(), std::max(area.getWidth() - offset, 0), area.getHeight(),
                   justification, !mTextScrollingEnabled);
        return;
    }
    // At rest the first column always shows an ellipsis when cut; the others do so only when
    // scrolling is off.
    g.drawText(text, area, justification, column == 0 || !mTextScrollingEnabled);
}

// row is only checked for range; the texts measured are those of mScrolledRow, so callers pass
// that row.
void ResultList::SetScrollingTextOffset(int row, int offset)
{
    if (row < 0 || !mTextScrollingEnabled || row >= mRows.GetRowCount())
        return;
    mOffsets.resize(mColumns.size(), 0);
    const juce::Font font = ListFont();
    for (std::size_t c = 0; c < mColumns.size(); ++c) {
        const juce::String text = juce::String::fromUTF8(mRows.GetCellText(mScrolledRow, static_cast<int>(c)).c_str());
        const int d = GetColumnTextWidth(static_cast<int>(c)) - static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
        // d is how far the text overflows, as a negative number, and limits the shift: with d at
        // -31, an offset of -10 stays and -50 becomes -31. Columns with room to spare keep their
        // entry.
        if (d <= 0)
            mOffsets[c] = std::max(d, offset);
    }
    RepaintRow(mHoveredRow);
}

juce::Image ResultList::CreateDragImage(juce::Point<int> position, juce::Point<int>& offset)
{
    const int width = getWidth();
    const int rowHeight = GetRowHeight();
    const int row = RowAt(position.y);
    const int size = static_cast<int>(mSelection.size());
    const auto found = std::find(mSelection.begin(), mSelection.end(), row);
    const int k = static_cast<int>(found - mSelection.begin());
    const int margin = static_cast<int>(0.025 * width);
    // Puts the dragged row's line under the pointer: with rows 20 high and the row second in the
    // selection, y is 10 - 40 = -30. A row not in the selection is treated like its last one.
    offset = {-position.x, rowHeight / 2 - (k < size ? k + 1 : k) * rowHeight};
    // The image stops at 25 lines, however many rows are dragged.
    const int lines = std::min(size, 25);
    if (width - margin <= 0 || lines <= 0)
        return {};
    juce::Image image(juce::Image::ARGB, width - margin, rowHeight * lines, true);
    juce::Graphics g(image);
    g.setColour(mActiveBackground.withMultipliedAlpha(0.5f));
    g.fillAll();
    g.setFont(ListFont());
    g.setColour(mActiveTextColour.withMultipliedAlpha(0.6f));
    const int half = width / 2;
    for (int i = 0; i < lines; ++i) {
        const int selected = mSelection[static_cast<std::size_t>(i)];
        // An index outside the rows leaves its line blank; the lines below do not move up.
        if (selected < 0 || selected >= mRows.GetRowCount())
            continue;
        g.drawText(juce::String::fromUTF8(mRows.GetCellText(selected, 0).c_str()), margin, i * rowHeight,
                   half - margin, rowHeight, juce::Justification::centredLeft, false);
        g.drawText(juce::String::fromUTF8(mRows.GetCellText(selected, 1).c_str()), half, i * rowHeight,
                   half - margin, rowHeight, juce::Justification::centredLeft, false);
    }
    return image;
}

} // namespace Ondrel::JuceOndrelLib
