/*
 * Shows a browser column as a scrolling list whose rows are made only when needed. SetItemCount
 * empties the content, sizes it for the whole list and fills mItems with null slots.
 * CreateVisibleItems turns the slots around the view into items and separators, and runs again on
 * scrolling or when ItemAt meets an empty slot. The content owns the items while mItems holds raw
 * pointers, so ResetContent empties both together. SelectItem and PreSelectItem move the two
 * highlights, which StateOf turns into display states. The item template has to be set first, as
 * no row is made without one.
 */
#include "widgets/columnbrowser/MCBBrowserListContainer.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/IMCBBrowserItem.h"
#include "widgets/columnbrowser/MCBSeparator.h"
#include "widgets/lists/Flex.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <climits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::Flex;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kColumnCountAttribute = "number-of-column";

void SetAttribute(AttributesHolder& holder, std::string_view name, const AttributeValue& value)
{
    holder.GetAttributesMap().GetEntry(name).setter(holder, value);
}

// Rounds down, and each size is rounded on its own: at scale 1.5 an item of 25 gives 37 and a
// separator of 1 gives 1, so a row is 38, while 26 scaled at once would give 39. Positions and
// heights have to add the separately scaled parts, or rows and separators drift apart.
int Scaled(int size, float scale)
{
    return static_cast<int>(std::floor(static_cast<float>(size) * scale));
}

} // namespace

MCBBrowserListContainer::MCBBrowserListContainer(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared* shared, const ContentMaker& makeContent)
    : ZoomableComponent(name, name + "_viewport", false, false, false, false), mShared(shared)
{
    // The content must bear the attached name, because AdoptContent finds it again by that name.
    const std::string contentName = GetAttachedName();
    std::unique_ptr<SmartComponent> content =
        makeContent ? makeContent(contentName) : std::make_unique<Flex>(contentName);
    content->setBounds(0, 0, getWidth(), 100);
    // The style is not known here; Create applies the node a second time together with its style.
    if (node != nullptr)
        SetAttributesFromXml(node, *shared, nullptr);
    setMouseClickGrabsKeyboardFocus(false);
    // Not required: content of a class other than Flex leaves mContent null instead of throwing.
    AdoptContent(std::move(content), false);
    if (node != nullptr) {
        const int count = XMLUtils::GetAttribute<int>(kColumnCountAttribute, node, nullptr, shared->mNumericConstants,
                                                      1, INT_MAX);
        // A negative count would become a huge unsigned one and a creation window without end.
        if (count < 0)
            throw CException(std::string(kColumnCountAttribute) + " must not be negative for component " + name +
                                 " (" + std::to_string(count) + ")",
                             __FILE__, __LINE__);
        mColumnCount = static_cast<uint64_t>(count);
    }
}

MCBBrowserListContainer::~MCBBrowserListContainer()
{
    mPreSelectedText.reset();
    mSelectedText.reset();
    // Drops raw pointers only; the items belong to the content.
    mItems.clear();
    mItemTemplate.reset();
    mRowSeparatorTemplate.reset();
    mColumnSeparatorTemplate.reset();
}

void MCBBrowserListContainer::AdoptContent(std::unique_ptr<SmartComponent> content, bool required)
{
    content->SetContext(IMCBBrowserItem::FindDrawingContext(*this));
    // Ownership goes to this component first; the lookup by name then yields the same child as a
    // Flex, or null if it is of another class.
    AddSmartChild(std::move(content));
    Flex* flex = required ? GetRequiredChildAs<Flex>(GetAttachedName(), false)
                          : dynamic_cast<Flex*>(FindChild(GetAttachedName(), false));
    if (flex == nullptr)
        return;
    mContent = flex;
    mContent->setVisible(true);
    addAndMakeVisible(mContent);
}

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::Create(const rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        node != nullptr ? DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"))
                        : nullptr;
    auto column = std::make_unique<MCBBrowserListContainer>(node, name, &shared);
    if (node != nullptr)
        column->SetAttributesFromXml(node, shared, style);
    return column;
}

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::Clone(const std::string& name,
                                                                        const ContentMaker& makeContent) const
{
    const ContentMaker maker = [&](const std::string& contentName) {
        std::unique_ptr<SmartComponent> content =
            makeContent ? makeContent(contentName) : std::make_unique<Flex>(contentName);
        // The constructor adopts only a Flex; the check below reports any other content.
        return content;
    };
    auto column = std::make_unique<MCBBrowserListContainer>(nullptr, name, mShared, maker);
    // A null mContent means the content was no Flex. The lookup is repeated in its strict form for
    // the exception it throws.
    if (column->mContent == nullptr)
        column->GetRequiredChildAs<Flex>(column->GetAttachedName(), false); // throws: of another class
    if (column->getWidth() < 1 || column->getHeight() < 1)
        column->setSize(getWidth(), getHeight());
    if (column->GetContext() == nullptr)
        column->SetContext(IMCBBrowserItem::FindDrawingContext(*this));
    // Templates and rows are not handed over here: the copy stays empty until it is given an item
    // template and a count of its own.
    AttributesMap::CopyValues(*column, *this);
    if (const ComponentFXStack* effects = GetFXStack())
        effects->CopyTo(*column);
    column->mXmlBounds = mXmlBounds;
    // Comes last, so the bounds from the XML replace the provisional size given above.
    column->setBounds(mXmlBounds);
    return column;
}

// --- templates and sizes -----------------------------------------------------------------

void MCBBrowserListContainer::SetItemTemplate(std::unique_ptr<IMCBBrowserItem> itemTemplate)
{
    // To be called while the column has no items: rows already made hold raw pointers to the old
    // template's icons, and the highlight methods dereference mItemTemplate for each row they
    // touch.
    mItemTemplate = std::move(itemTemplate);
    // RowHeightUsable logs a missing height once and then stays silent; a new template may be
    // reported again.
    mRowHeightReported = false;
}

void MCBBrowserListContainer::SetRowSeparatorTemplate(std::unique_ptr<MCBSeparator> separator)
{
    // The role decides the orientation, whatever the template says, since PlaceSeparator chooses
    // its formula by this flag. Null is accepted and means no separator.
    if (separator != nullptr)
        separator->mIsVertical = false;
    mRowSeparatorTemplate = std::move(separator);
}

void MCBBrowserListContainer::SetColumnSeparatorTemplate(std::unique_ptr<MCBSeparator> separator)
{
    // Vertical for the same reason: it stands between two items of a grid line.
    if (separator != nullptr)
        separator->mIsVertical = true;
    mColumnSeparatorTemplate = std::move(separator);
}

int MCBBrowserListContainer::ItemHeight() const
{
    return mItemTemplate != nullptr ? Scaled(mItemTemplate->getHeight(), GetScale()) : 0;
}

int MCBBrowserListContainer::ItemWidth() const
{
    return mItemTemplate != nullptr ? Scaled(mItemTemplate->getWidth(), GetScale()) : 0;
}

int MCBBrowserListContainer::RowHeight() const
{
    const int separator = mRowSeparatorTemplate != nullptr ? Scaled(mRowSeparatorTemplate->getHeight(), GetScale()) : 0;
    // The distance from one row to the next, with both parts already scaled and rounded down; 0
    // without an item template, unless a row separator has a height.
    return ItemHeight() + separator;
}

bool MCBBrowserListContainer::RowHeightUsable()
{
    if (RowHeight() >= 1)
        return true;
    // Rows of no height cannot be placed or counted: the column stays empty rather than divide by zero.
    if (!mRowHeightReported)
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Column ", getName().toStdString(),
                                                 " has no item height: its items are not created");
    mRowHeightReported = true;
    return false;
}

// --- the list -------------------------------------------------------------------------------

void MCBBrowserListContainer::ResetContent()
{
    // The content gives up the items and separators it owns, so the pointers in mItems must not
    // outlive this call.
    if (mContent != nullptr)
        mContent->RemoveAllSmartChildren();
    mItems.clear();
    // With no row highlighted, the bounds tests in SelectItem and PreSelectItem must fail, so both
    // indices go back to kNoRow along with the list.
    mSelectedRow = kNoRow;
    mPreSelectedRow = kNoRow;
}

void MCBBrowserListContainer::SetItemCount(uint64_t count)
{
    // A count of zero does not hide the column; Close does that.
    if (count != 0)
        setVisible(true);
    // kOneRowFewer is a request, not a number: it means one less than the present list, or 0 if
    // that is empty. It has to be resolved before ResetContent clears mItems.
    if (count == kOneRowFewer)
        count = mItems.empty() ? 0 : mItems.size() - 1;
    ResetContent();
    const float scale = GetScale();
    const int itemHeight = ItemHeight();
    // In 64 bits, so that a long list does not overflow the product. In a single column, ten items
    // of 20 with separators of 2 need 10 * 20 + 9 * 2 = 218.
    int64_t height = static_cast<int64_t>(itemHeight) * static_cast<int64_t>(count);
    if (mRowSeparatorTemplate != nullptr)
        height += (static_cast<int64_t>(count) - 1) * Scaled(mRowSeparatorTemplate->getHeight(), scale);
    // With no rows the separator term is negative, (0 - 1) * 2 = -2, and would give the content a
    // negative height.
    height = std::max<int64_t>(height, 0);
    int64_t width = ItemWidth();
    if (mColumnSeparatorTemplate != nullptr && mColumnCount >= 2)
        width += Scaled(mColumnSeparatorTemplate->getWidth(), scale) * static_cast<int64_t>(mColumnCount - 1);
    const float n = static_cast<float>(mColumnCount == 0 ? 1 : mColumnCount);
    if (mContent != nullptr)
        mContent->setBounds(0, 0, static_cast<int>(static_cast<float>(width) * n),
                            static_cast<int>(static_cast<float>(height) / n));
    // One slot per row, null until the row is first needed; the size of mItems is the row count
    // even when few items exist.
    mItems.assign(count, nullptr);
    CreateVisibleItems(0);
    RepaintWholePaintingArea();
}

void MCBBrowserListContainer::CreateVisibleItems(int64_t firstRow)
{
    // The template is tested before the height, so a column that has no template yet is not logged
    // as an error.
    if (mContent == nullptr || mItemTemplate == nullptr || mItems.empty() || !RowHeightUsable())
        return;
    const auto n = static_cast<int64_t>(mColumnCount);
    const int64_t rows = getHeight() / RowHeight();
    // A view lower than two rows still counts as one, so that something is made.
    const int64_t visible = (rows < 2 ? 1 : rows) * n;
    // The window starts one view ahead of firstRow. In a single column of height 200 with rows of
    // 20, visible is 10; firstRow 25 gives rows 15 to 44, cut off at the end of the list.
    const int64_t start = std::max<int64_t>(firstRow - visible, 0);
    const int64_t end = std::min<int64_t>(start + 3 * visible * n, static_cast<int64_t>(mItems.size()));
    for (int64_t r = start; r < end; ++r) {
        // Rows once made stay until ResetContent, and their separator was made with them, so both
        // are skipped.
        if (mItems[static_cast<size_t>(r)] != nullptr)
            continue;
        // Each row brings the separator in front of it; the first has none.
        if (r >= 1)
            MakeSeparatorBefore(r);
        MakeItem(r);
    }
}

void MCBBrowserListContainer::MakeSeparatorBefore(int64_t row)
{
    const MCBSeparator* separatorTemplate = mRowSeparatorTemplate.get();
    // Items of one grid line are parted by the column separator, lines by the row separator. With
    // three columns, row 1 has (1 - 1) % 3 = 0 and gets the column separator; row 3 has (3 - 1) %
    // 3 = 2, the end of a line, and gets the row separator.
    if (mColumnCount >= 2 && static_cast<uint64_t>(row - 1) % mColumnCount != mColumnCount - 1)
        separatorTemplate = mColumnSeparatorTemplate.get();
    if (separatorTemplate == nullptr)
        return;
    auto separator = std::make_unique<MCBSeparator>("tmp", separatorTemplate->mShared);
    AttributesMap::CopyValues(*separator, *separatorTemplate);
    separator->mIsVertical = separatorTemplate->mIsVertical;
    separator->SetContext(IMCBBrowserItem::FindDrawingContext(*this));
    // Has to be set before SetUpSeparator, because PlaceSeparator computes the position from it.
    separator->mItemIndex = row - 1;
    SetUpSeparator(*separator, *separatorTemplate, static_cast<uint64_t>(row - 1), mColumnCount, ItemHeight(),
                   ItemWidth());
    SmartComponent* added = mContent->AddSmartChild(std::move(separator));
    if (auto* placed = dynamic_cast<MCBSeparator*>(added)) {
        // Placed again now that it has a parent, as the placement works with the separator's own
        // scale.
        PlaceSeparator(*placed, *separatorTemplate, mColumnCount, ItemHeight(), ItemWidth());
        mContent->addAndMakeVisible(placed);
    }
}

void MCBBrowserListContainer::MakeItem(int64_t row)
{
    // Without a browser the row is made from a default ItemInfo.
    const IMCBBrowser::ItemInfo info =
        mBrowser != nullptr ? mBrowser->GetItemInfo(mListIndex, row) : IMCBBrowser::ItemInfo{};
    // The display name becomes the row's identifier, from which MCBBrowserItem derives its image
    // and icon names.
    std::unique_ptr<IMCBBrowserItem> item = mItemTemplate->CreateItem(info.displayName);
    item->SetContext(IMCBBrowserItem::FindDrawingContext(*this));
    item->mColumn = this;
    item->mRowIndex = row;
    // Must precede CreateDecorations, where MCBBrowserItem chooses the icon by this flag.
    item->mFactoryItem = info.isFactory;
    // Items of a grid line are spaced by the vertical separator between them, lines by the row separator.
    juce::Point<int> spacing;
    if (mColumnSeparatorTemplate != nullptr && mColumnCount >= 2)
        spacing.x = Scaled(mColumnSeparatorTemplate->getWidth(), GetScale());
    if (mRowSeparatorTemplate != nullptr)
        spacing.y = Scaled(mRowSeparatorTemplate->getHeight(), GetScale());
    item->InitFromTemplate(*mItemTemplate, row, spacing);
    item->SetItemText(info.displayName);
    item->CreateDecorations(mItemTemplate.get(), info.isLeaf, info.isDeletable);
    IMCBBrowserItem* created = item.get();
    // The raw pointer is kept for lookups by row; the move into AddSmartChild below hands the item
    // itself to the content, after which only "created" may be used.
    mItems[static_cast<size_t>(row)] = created;
    mContent->addAndMakeVisible(created);
    mContent->AddSmartChild(std::move(item));
    created->LayoutFromTemplate(*mItemTemplate, spacing);
    if (mBrowser != nullptr) {
        const std::string& iconText = mBrowser->GetIconText(info.isLeaf, false);
        const std::string& activeIconText = mBrowser->GetIconText(info.isLeaf, true);
        // An empty text from the browser leaves the row's own icon text as it is.
        if (!iconText.empty())
            created->SetIconText(iconText);
        if (!activeIconText.empty())
            SetAttribute(*created, "icon-text-active", activeIconText);
    }
}

void MCBBrowserListContainer::SetUpSeparator(MCBSeparator& separator, const MCBSeparator& separatorTemplate,
                                             uint64_t row, uint64_t columnCount, int itemHeight,
                                             int itemWidth) const
{
    separator.mIsVertical = separatorTemplate.mIsVertical;
    AttributesMap::CopyValues(separator, separatorTemplate);
    const std::string image = separatorTemplate.GetDefaultImagePath();
    if (!image.empty())
        separator.SetImagePath("bg-image", image);
    const juce::String name = separatorTemplate.getName();
    // kNoRow keeps the template's plain name; otherwise the index is added, so that the separator
    // after row 4 is called "<name>_4".
    separator.setName(row == kNoRow ? name : name + "_" + juce::String(row));
    // Comes after the orientation and attributes are copied, as the placement depends on
    // mIsVertical.
    PlaceSeparator(separator, separatorTemplate, columnCount, itemHeight, itemWidth);
}

void MCBBrowserListContainer::PlaceSeparator(MCBSeparator& separator, const MCBSeparator& separatorTemplate,
                                             uint64_t columnCount, int itemHeight, int itemWidth) const
{
    const float s = separator.GetScale();
    const juce::Rectangle<int> b = separatorTemplate.getBounds();
    int64_t x = Scaled(b.getX(), s);
    int64_t y = Scaled(b.getY(), s);
    const int width = Scaled(b.getWidth(), s);
    const int height = Scaled(b.getHeight(), s);
    // The number of items before the separator, which is also the index of the item that follows
    // it.
    const auto k = static_cast<uint64_t>(separator.mItemIndex + 1);
    const auto H = static_cast<int64_t>(itemHeight);
    const auto W = static_cast<int64_t>(itemWidth);
    if (columnCount >= 2 && columnCount != kNoRow) {
        const auto line = static_cast<int64_t>(k / columnCount);
        const auto col = static_cast<int64_t>(k % columnCount);
        // Placed in the gaps the items leave (see IMCBBrowserItem::LayoutFromTemplate): a vertical one after
        // col items of its line, a horizontal one after line lines.
        const int64_t rowSeparator =
            mRowSeparatorTemplate != nullptr ? Scaled(mRowSeparatorTemplate->getHeight(), separator.GetScale()) : 0;
        if (separator.mIsVertical) {
            x += col * W + (col - 1) * width;
            y += line * (H + rowSeparator);
        } else {
            y += line * H + (line - 1) * height;
        }
    } else if (columnCount == 1) {
        // In a single column the template's own y is replaced, not added to: with items of 20 and
        // separators of 2, k = 1 gives 20 and k = 2 gives 42.
        y = static_cast<int64_t>(k) * H + (static_cast<int64_t>(k) - 1) * height;
    }
    separator.setBounds(static_cast<int>(x), static_cast<int>(y), width, height);
    separator.repaint();
}

// --- highlights -----------------------------------------------------------------------------

IMCBBrowserItem* MCBBrowserListContainer::ItemAt(uint64_t row)
{
    if (row >= mItems.size())
        return nullptr;
    // A highlighted or scrolled-to row may lie outside the rows made so far. The result can still
    // be null, for instance without an item template or with no row height.
    if (mItems[row] == nullptr)
        CreateVisibleItems(static_cast<int64_t>(row));
    return mItems[row];
}

int MCBBrowserListContainer::StateOf(uint64_t row) const
{
    const bool selected = row == mSelectedRow;
    const bool preSelected = row == mPreSelectedRow;
    // While another row is browsed, a chosen row that would look the same stays plain: one row is lit.
    const bool browsedElsewhere = mPreSelectedRow != mSelectedRow && mPreSelectedRow < mItems.size();
    if (selected && browsedElsewhere && mItemTemplate != nullptr && mItemTemplate->PreSelectionLooksChosen())
        return 0;
    // 0 plain, 1 pre-selected, 2 selected, 3 both. With row 3 selected and row 5 pre-selected,
    // they get 2 and 1; if the template's pre-selection looks chosen, row 3 gets 0 by the test
    // above.
    return selected ? (preSelected ? 3 : 2) : (preSelected ? 1 : 0);
}

void MCBBrowserListContainer::EmitText(
    const std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>>& signal, const IMCBBrowserItem& item)
{
    // Listeners receive the text as displayed, which for MCBBrowserItem is only the last part of
    // the name.
    DeclarativeUI::EmitOwnedSignal(signal, item.GetText());
}

void MCBBrowserListContainer::SelectItem(uint64_t row, bool alsoPreSelect)
{
    // The old row is reset while mSelectedRow still points to it. An item in mItems implies that a
    // template existed when it was made, which is why *mItemTemplate is used without a test.
    if (mSelectedRow < mItems.size() && mItems[mSelectedRow] != nullptr) {
        mItems[mSelectedRow]->SetSelected(false);
        mItems[mSelectedRow]->SetDisplayState(*mItemTemplate, 0);
    }
    if (alsoPreSelect) {
        if (mPreSelectedRow < mItems.size() && mItems[mPreSelectedRow] != nullptr)
            mItems[mPreSelectedRow]->SetDisplayState(*mItemTemplate, 0);
        mPreSelectedRow = row;
    }
    // Stored before StateOf is called, which compares against this field.
    mSelectedRow = row;
    IMCBBrowserItem* item = ItemAt(row);
    // A row outside the list therefore clears the old selection, keeps the index and sends no
    // signal.
    if (item == nullptr)
        return;
    item->SetSelected(true);
    item->SetDisplayState(*mItemTemplate, StateOf(row));
    EmitText(mSelectedText, *item);
}

void MCBBrowserListContainer::PreSelectItem(uint64_t row)
{
    // Writes state 0 even if the old row is also the selected one; the last step of this method
    // puts that right.
    if (mPreSelectedRow < mItems.size() && mItems[mPreSelectedRow] != nullptr)
        mItems[mPreSelectedRow]->SetDisplayState(*mItemTemplate, 0);
    mPreSelectedRow = row;
    if (IMCBBrowserItem* item = ItemAt(row)) {
        item->SetDisplayState(*mItemTemplate, StateOf(row));
        EmitText(mPreSelectedText, *item);
    }
    // The selected row's state depends on where the pre-selection is: when that leaves the row,
    // its state goes from 3 to 2, or to 0 if the template's pre-selection looks chosen.
    if (mSelectedRow < mItems.size() && mItems[mSelectedRow] != nullptr)
        mItems[mSelectedRow]->SetDisplayState(*mItemTemplate, StateOf(mSelectedRow));
}

void MCBBrowserListContainer::ScrollToPreSelectedItem(bool centre, bool upwards)
{
    if (mPreSelectedRow >= mItems.size() || !RowHeightUsable())
        return;
    IMCBBrowserItem* item = ItemAt(mPreSelectedRow);
    if (item == nullptr || mContent == nullptr)
        return;
    const int rowHeight = RowHeight();
    // A view lower than one row counts as one.
    const int rows = std::max(getHeight() / rowHeight, 1);
    // The offset in rows from the item to the point scrolled to. With 8 rows in view it is 5 when
    // centring, -2 upwards and 3 downwards.
    const int k = centre ? rows / 2 + 1 : upwards ? -(rows / 4) : rows / 4 + 1;
    AutoScrollTo(0, k * rowHeight + item->getY(), 0, mContent->getHeight());
    RepaintWholePaintingArea();
}

void MCBBrowserListContainer::AutoScrollTo(int x, int y, int borderThickness, int maximumSpeed)
{
    const int unscaledRow = mItemTemplate != nullptr
                                ? mItemTemplate->getHeight() +
                                      (mRowSeparatorTemplate != nullptr ? mRowSeparatorTemplate->getHeight() : 0)
                                : 0;
    // Guards the division below when there is no template or it has no height; the scroll itself
    // still takes place.
    if (unscaledRow >= 1) {
        const float n = static_cast<float>(mColumnCount == 0 ? 1 : mColumnCount);
        const int row = GetViewport().getViewPositionY() / unscaledRow;
        // Fills in the rows around the present position before the view starts to move.
        CreateVisibleItems(static_cast<int64_t>(static_cast<float>(row) / n));
    }
    AutoScrollAt(x, y, borderThickness, maximumSpeed);
}

juce::Colour MCBBrowserListContainer::ParseActiveColour(const std::string& text)
{
    try {
        size_t used = 0;
        // Hexadecimal with alpha first: "ff008000" is opaque green, while "ff0000" has no alpha
        // digits and comes out fully transparent. Text that is no number or too large makes
        // std::stoul throw.
        const unsigned long value = std::stoul(text, &used, 16);
        // Refuses trailing characters, which std::stoul would ignore, and values beyond 32 bits
        // where unsigned long is wider.
        if (used == text.size() && value <= 0xffffffffUL)
            return juce::Colour(static_cast<juce::uint32>(value));
    } catch (const std::exception&) {
    }
    // Fully transparent white for any text that was refused.
    return juce::Colour(0x00ffffffu);
}

void MCBBrowserListContainer::SetItemsBGActiveColor(const std::string& text)
{
    const juce::Colour colour = ParseActiveColour(text);
    // The template takes the colour too, because rows not yet made are created from it later; the
    // loop covers the rows that exist.
    if (mItemTemplate != nullptr)
        mItemTemplate->SetBackgroundColourOfState(true, colour);
    for (IMCBBrowserItem* item : mItems)
        if (item != nullptr) {
            item->SetBackgroundColourOfState(true, colour);
            item->RepaintWholePaintingArea();
        }
}

// --- component --------------------------------------------------------------------------------

void MCBBrowserListContainer::mouseEnter(const juce::MouseEvent& e)
{
    if (mBrowser != nullptr)
        mBrowser->mouseEnter(e);
    SmartComponent::mouseEnter(e);
}

bool MCBBrowserListContainer::keyPressed(const juce::KeyPress& key)
{
    // A key that took the focus elsewhere (Tab, a shortcut) is done with; the others go on to the browser.
    if (SmartComponent::keyPressed(key) && !hasKeyboardFocus(true))
        return true;
    // Also reached when the component handled the key but the focus is still in this column.
    return mBrowser != nullptr && mBrowser->keyPressed(key);
}

void MCBBrowserListContainer::focusGained(FocusChangeType cause)
{
    ZoomableComponent::focusGained(cause);
    if (mBrowser != nullptr)
        mBrowser->OnListFocused(*this);
}

bool MCBBrowserListContainer::RegisterSignalImpl(const std::string& name)
{
    using DeclarativeUI::e_void_string;
    // The signal table keeps the first object it was given: a new request keeps it and drops its connections.
    for (auto* signal : {&mSelectedText, &mPreSelectedText}) {
        const bool selected = signal == &mSelectedText;
        if (name != (selected ? "SelectedItemText" : "PreSelectedItemText"))
            continue;
        if (*signal != nullptr) {
            (*signal)->disconnect_all_slots();
            return true;
        }
        return DeclarativeUI::MakeOwnedSignal(*signal, *this, name, e_void_string);
    }
    return ZoomableComponent::RegisterSignalImpl(name);
}

bool MCBBrowserListContainer::RegisterSlotImpl(const std::string& name)
{
    if (name == "SetItemsBGActiveColor") {
        RegisterSlot(name, DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>(
                         [this](const std::string& text) { SetItemsBGActiveColor(text); }));
        return true;
    }
    return ZoomableComponent::RegisterSlotImpl(name);
}

void MCBBrowserListContainer::UpdateAfterChildrenLoading()
{
    ZoomableComponent::UpdateAfterChildrenLoading();
    // Set after the base has finished loading, so these values replace what the XML gave. The
    // column has to keep its own size while the content grows beyond it; otherwise there would be
    // nothing to scroll.
    mCheckBounds = false;
    SetAttribute(*this, "adapt-to-children-height", false);
    SetAttribute(*this, "adapt-to-children-width", false);
    if (mContent != nullptr) {
        SetAttribute(*mContent, "adapt-to-children-length", true);
        SetAttribute(*mContent, "direction", static_cast<int>(juce::FlexBox::Direction::column));
        SetAttribute(*mContent, "bg-color", juce::Colour(0xff008000u));
        mContent->mCheckBounds = true;
    }
    GetViewport().SetScrollBarsShown(true, false, true, false);
    // Starts with an empty list, dropping children the content received during loading.
    ResetContent();
}

void MCBBrowserListContainer::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ZoomableComponent::InitAfterAllGUILoaded(shared);
    // The rest concerns grids only: the content wraps its items into lines, and the browser's key
    // navigation is switched off.
    if (mColumnCount < 2)
        return;
    if (mBrowser != nullptr)
        mBrowser->SetKeyNavigationEnabled(false);
    if (mContent != nullptr)
        SetAttribute(*mContent, "wrap", static_cast<int>(juce::FlexBox::Wrap::wrap));
}

void MCBBrowserListContainer::Open()
{
    setVisible(true);
}

void MCBBrowserListContainer::Close()
{
    // The rows are gone after this, so Open alone shows an empty column; SetItemCount has to fill
    // it again.
    ResetContent();
    setVisible(false);
}

void MCBBrowserListContainer::OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    ZoomableComponent::OnVisibleAreaChanged(newVisibleArea);
    // Tested directly instead of through RowHeightUsable, so a view change before any template is
    // set logs no error. In a single column with rows of 20, a view starting at y = 250 asks for
    // the rows around row 12.
    if (RowHeight() >= 1)
        CreateVisibleItems(newVisibleArea.getY() / RowHeight());
}

} // namespace Ondrel::JuceOndrelLib
