/*
 * Draws the header of a result list and turns clicks on its children into sort and option changes.
 * The constructor copies the style, UpdateAfterChildrenLoading finds the column children by name
 * and registers the header as their listener, and LayoutChildren computes the geometry that
 * painting reads. A click is matched to its column by comparing pointers, then updates that column
 * and is passed on to mHeaderListeners. These paths share mColumns and mCurrentColumn, and nothing
 * is painted until mLoaded is set.
 */
#include "widgets/lists/ResultListHeader.h"

#include "DeclarativeUI/signals/SignalType.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "widgets/buttons/Button.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

ResultListHeader::ResultListHeader(const std::string& name, const SResultListInfos& infos)
    : SmartComponent(name),
      mDisplayTitle(infos.displayTitle),
      mTitleColour(infos.titleColour),
      mHeaderColour(infos.headerColour),
      mBarColour(infos.barColour),
      mActiveTextColour(infos.textActiveColour),
      mGreyTextColour(infos.textGreyColour),
      mTitleFontName(infos.titleFontName),
      mFontName(infos.fontName),
      mTitleFontRatio(infos.titleFontSize),
      mFontRatio(infos.fontSize),
      mScrollBarWidth(infos.scrollBarWidth),
      mPaddingRatio(infos.paddingX)
{
    // Qualified because the constructor's parameter hides the listener base's field of the same
    // name.
    ISmartComponentListener::name = name + "_Listener";
    using DeclarativeUI::e_void_string;
    RegisterSlot("SetTitleColor", e_void_string, std::function<void(const std::string&)>([this](const std::string& t) {
                     mTitleColour = ColourFromSlotText(t);
                     repaint();
                 }));
    // In the header this colour is used for the subtitle; the column texts take theirs from
    // OwnTextColour, mGreyTextColour or mHeaderColour.
    RegisterSlot("SetTextActiveColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& t) {
                     mActiveTextColour = ColourFromSlotText(t);
                     repaint();
                 }));
}

ResultListHeader::~ResultListHeader()
{
    // Undoes the AddListener calls made after loading. The columns hold raw pointers, so the parts
    // must still exist at this point.
    ForEachColumnPart([this](SmartComponent* part) { part->RemoveListener(this); });
}

void ResultListHeader::ForEachColumnPart(const std::function<void(SmartComponent*)>& call)
{
    for (ResultListColumn& column : mColumns)
        for (SmartComponent* part : {static_cast<SmartComponent*>(column.sortButton),
                                     static_cast<SmartComponent*>(column.choiceButton), column.label})
            if (part != nullptr)
                call(part);
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const float width = static_cast<float>(getWidth());
    // The sizes arrive as lengths for the width at load time and become fractions of it: 14 at
    // width 700 becomes 0.02, which paints as 28 at width 1400. A second call would divide them
    // again.
    if (width > 0.0f) {
        mTitleFontRatio /= width;
        mFontRatio /= width;
    }
    const std::string base = getName().toStdString();
    // Child names count from 1, so mColumns[0] gets the children ending in 1. A child that is
    // missing, or a button child of another type, leaves a null pointer that later code has to
    // test.
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ResultListColumn& column = mColumns[i];
        column.sortButton = dynamic_cast<Button*>(FindChild(base + " Sort Button " + n, true));
        column.choiceButton = dynamic_cast<Button*>(FindChild(base + " Sel Button " + n, true));
        column.label = FindChild(base + " Header Component " + n, true);
    }
    ForEachColumnPart([this](SmartComponent* part) { part->AddListener(this); });
    // Sets the initial colours and caret visibility without telling the listeners, since
    // SelectColumn itself never notifies.
    SelectColumn(0);
    mLoaded = true;
}

void ResultListHeader::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    mReferenceWidth = static_cast<float>(getWidth());
}

void ResultListHeader::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (ResultListColumn& column : mColumns) {
        if (column.sortButton != nullptr)
            column.sortButton->LayoutChildren();
        if (column.choiceButton != nullptr)
            column.choiceButton->LayoutChildren();
    }
    // Recomputed from the ratios at each layout, so truncation does not add up over repeated
    // resizing.
    LayOutResultListColumns(mColumns, getWidth(), mPaddingRatio);
}

void ResultListHeader::SelectColumn(int column)
{
    // The negative test comes first because the index is stored as unsigned below.
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return;
    mCurrentColumn = static_cast<unsigned>(column);
    const juce::Colour own = OwnTextColour();
    for (std::size_t k = 0; k < mColumns.size(); ++k) {
        ResultListColumn& c = mColumns[k];
        const bool current = static_cast<int>(k) == column;
        const juce::Colour colour = current ? own : mGreyTextColour;
        if (c.sortButton != nullptr) {
            c.sortButton->SetTextColourOfState(false, colour);
            c.sortButton->SetTextColourOfState(true, colour);
            // With a label, the caret button shows on the current column alone. Without one, its
            // visibility is left as it is and only its colour changes.
            if (c.label != nullptr)
                c.sortButton->setVisible(current);
            c.sortButton->repaint();
        }
        if (c.label != nullptr) {
            c.label->SetTextColour(colour);
            c.label->repaint();
        }
    }
}

void ResultListHeader::SetCaret(ResultListColumn& column)
{
    if (column.sortButton != nullptr)
        column.sortButton->SetIconText(column.ascending ? kAscendingCaret : kDescendingCaret);
}

// A column without a sort button still stores its direction, becomes current and is announced;
// only the caret is skipped.
void ResultListHeader::SetColumnSortOrder(int column, bool ascending)
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return;
    ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    c.ascending = ascending;
    SetCaret(c);
    SelectColumn(column);
    // c refers into mColumns, so a listener must not cause that vector to be resized during the
    // call.
    TellListeners([&](IListener& l) { l.OnSortChanged(column, c.selectedOption, ascending); });
}

void ResultListHeader::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    for (std::size_t k = 0; k < mColumns.size(); ++k) {
        const ResultListColumn& c = mColumns[k];
        const int column = static_cast<int>(k);
        if (component == c.sortButton)
            ClickSortButton(column);
        else if (component == c.choiceButton)
            ShowOptionMenu(column);
        else if (component == c.label)
            ClickLabel(column);
    }
}

// A click on the current column flips its direction; a click on another one keeps the direction
// stored there. If column 0 is current and column 1 is descending, the first click on column 1
// reports false and the second reports true. The comparison must come before SelectColumn, which
// changes mCurrentColumn. Listeners are told first, so GetCurrentColumn still gives the old column
// inside their callback.
void ResultListHeader::ClickSortButton(int column)
{
    ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    if (static_cast<unsigned>(column) == mCurrentColumn)
        c.ascending = !c.ascending;
    SetCaret(c);
    TellListeners([&](IListener& l) { l.OnSortChanged(column, c.selectedOption, c.ascending); });
    SelectColumn(column);
}

void ResultListHeader::ClickLabel(int column)
{
    ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    if (static_cast<unsigned>(column) == mCurrentColumn) {
        c.ascending = !c.ascending;
        SetCaret(c);
    } else {
        // Unlike in ClickSortButton, the column is already current when the listeners hear of it,
        // and the option callback comes before the sort callback.
        SelectColumn(column);
        TellListeners([&](IListener& l) { l.OnColumnOptionSelected(column, 0, true); });
    }
    TellListeners([&](IListener& l) { l.OnSortChanged(column, c.selectedOption, c.ascending); });
    repaint();
}

void ResultListHeader::ShowOptionMenu(int column)
{
    const ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    // With fewer than two options there is nothing to choose, so no menu opens.
    if (c.options.size() < 2)
        return;
    juce::PopupMenu menu;
    // Item ids start at 1 because a popup menu returns 0 when it is dismissed; ApplyOption
    // subtracts the 1 again.
    for (std::size_t i = 0; i < c.options.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, juce::String::fromUTF8(c.options[i].c_str()), true,
                     i == c.selectedOption);
    // Asynchronous: the header may be gone when the menu closes.
    juce::Component::SafePointer<ResultListHeader> self(this);
    // The callback keeps the column's index, not a reference, and checks it again because mColumns
    // may have changed while the menu was open.
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(c.choiceButton),
                          [self, column](int result) {
                              if (self != nullptr && column < static_cast<int>(self->mColumns.size()))
                                  self->ApplyOption(column, result);
                          });
}

// Result 3 selects options[2] and copies its text into the column. Zero, or an id beyond the
// options as they are now, changes nothing.
void ResultListHeader::ApplyOption(int column, int result)
{
    if (result <= 0)
        return;
    ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    const auto option = static_cast<unsigned>(result - 1);
    if (option >= c.options.size())
        return;
    c.selectedOption = option;
    c.text = c.options[option];
    TellListeners([&](IListener& l) { l.OnColumnOptionSelected(column, option, true); });
    // On a column that is already current, an option change is reported through
    // OnColumnOptionSelected alone. Otherwise the column also becomes current and a sort change
    // follows.
    if (static_cast<unsigned>(column) != mCurrentColumn) {
        SelectColumn(column);
        TellListeners([&](IListener& l) { l.OnSortChanged(column, c.selectedOption, c.ascending); });
    }
    repaint();
}

void ResultListHeader::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    for (const ResultListColumn& c : mColumns)
        if (c.label != nullptr && c.label == component) {
            c.label->SetTextColour(OwnTextColour());
            c.label->repaint();
        }
}

// Puts back the colour that SelectColumn would give: the header's own for the current column, grey
// for the others.
void ResultListHeader::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    for (std::size_t k = 0; k < mColumns.size(); ++k) {
        const ResultListColumn& c = mColumns[k];
        if (c.label != nullptr && c.label == component) {
            c.label->SetTextColour(k == mCurrentColumn ? OwnTextColour() : mGreyTextColour);
            c.label->repaint();
        }
    }
}

void ResultListHeader::PaintContent(juce::Graphics& g)
{
    // Before loading, the font sizes are not yet fractions, and multiplying them by the width
    // would give far too large a text.
    if (!mLoaded)
        return;
    const int W = getWidth();
    const int H = getHeight();
    const float widthF = static_cast<float>(W);
    const int pad = ResultListPadding(W, mPaddingRatio);
    const int usable = W - 2 * pad;
    // With a title and a height of 80, q is 20 and band 40: the title takes y 20 to 40 and the
    // columns the lower half. Without a title the columns get the full height.
    const int q = mTitle.empty() ? 0 : H / 4;
    const int band = mTitle.empty() ? 0 : 2 * q;
    const juce::Colour background = Background().GetColour();

    g.setColour(background);
    g.fillRect(0, 0, W, H);
    if (mDisplayTitle) {
        const float titleHeight = mTitleFontRatio * widthF;
        if (!mTitle.empty()) {
            g.setFont(GetFontOrDefault(mTitleFontName).withHeight(titleHeight));
            g.setColour(mTitleColour);
            g.drawText(juce::String::fromUTF8(mTitle.c_str()), pad, q, usable, q, juce::Justification::centredLeft,
                       false);
        }
        if (!mSubtitle.empty()) {
            const int sx = static_cast<int>(static_cast<float>(usable) * 0.25f);
            g.setFont(GetFontOrDefault(mFontName).withHeight(titleHeight));
            g.setColour(mActiveTextColour);
            g.drawText(juce::String::fromUTF8(mSubtitle.c_str()), sx, q, usable - sx, q,
                       juce::Justification::centredLeft, false);
        }
    }
    g.setFont(GetFontOrDefault(mFontName).withHeight(mFontRatio * widthF));
    const juce::Colour own = OwnTextColour();
    for (std::size_t k = 0; k < mColumns.size(); ++k) {
        const ResultListColumn& c = mColumns[k];
        if (c.label != nullptr) {
            // A label draws the column's text itself, so a text changed by ApplyOption reaches it
            // here, at the next paint.
            c.label->SetText(c.text);
            continue;
        }
        g.setColour(k == mCurrentColumn ? own : mHeaderColour);
        g.drawText(juce::String::fromUTF8(c.text.c_str()), c.textX, band, c.textWidth, H - band,
                   juce::Justification(c.justification), false);
    }
    PaintCountText(g, band, H - band);
    // One background pixel at the start of each column after the first, drawn after the texts so
    // that it cuts through any that reach the boundary.
    if (mColumns.size() >= 2 && band < H) {
        g.setColour(background);
        for (std::size_t k = 1; k < mColumns.size(); ++k)
            g.fillRect(mColumns[k].x, band, 1, H - band);
    }
    if (pad < W) {
        g.setColour(mBarColour);
        g.fillRect(pad, static_cast<int>(static_cast<float>(H) - 4.0f * GetScale()), W - pad, 1);
        g.fillRect(pad, H, W - pad, 1);
    }
}

// Searches from the right for a column whose flags include left, which centredLeft also does.
// Without such a column no count is drawn.
void ResultListHeader::PaintCountText(juce::Graphics& g, int top, int height) const
{
    if (mCountText.empty())
        return;
    // Right-aligned where a left-aligned title leaves room; the current font is the columns' one.
    const auto column = std::find_if(mColumns.rbegin(), mColumns.rend(), [](const ResultListColumn& c) {
        return juce::Justification(c.justification).testFlags(juce::Justification::left);
    });
    if (column == mColumns.rend())
        return;
    // The margin follows the scale: 8 pixels at scale 1, 12 at 1.5. A column narrower than the
    // margin gets a width of 0, not a negative one.
    const int margin = static_cast<int>(std::lround(8.0f * GetScale()));
    g.setColour(mHeaderColour);
    g.drawText(juce::String::fromUTF8(mCountText.c_str()), column->textX, top,
               std::max(0, column->textWidth - margin), height, juce::Justification::centredRight, true);
}

} // namespace Ondrel::JuceOndrelLib
