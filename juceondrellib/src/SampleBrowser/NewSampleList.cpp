/*
 * Shows the sample files of one folder as a flat list and turns clicks, double clicks and keys
 * into calls on its owner, which may be null. Without a cue item a click loads the sample at once;
 * with one, a click loads it as the cue and a double click loads it for good. Loading does not
 * colour the rows: SelectItemByName does that, and in cue mode the selection has the text and
 * background while the cue has the border.
 */
#include "SampleBrowser/NewSampleList.h"

#include "DeclarativeUI/builder/SShared.h"
#include <rapidxml/rapidxml.hpp>
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "Utils/XMLTextAttributes.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {

// Used when the item height is still zero after the attributes are read.
constexpr float kDefaultItemHeight = 30.0f;
// A share of the list's width: 200 pixels give 6.2, cut to 6.
constexpr float kAutomaticPaddingX = 0.031f;
// 26 of 255, about 10 percent opacity.
constexpr juce::uint8 kLineAlpha = 0x1A;

} // namespace

NewSampleList::NewSampleList(const std::string& name, DeclarativeUI::SShared& shared, const std::string& wildcard)
    : NewSampleBrowserList(name, shared), mExtensions(SampleFolderListing::ExtensionsFromWildcard(wildcard))
{
    // Samples show without their extension.
    mStyle.keepExtension = false;
}

std::unique_ptr<NewSampleList> NewSampleList::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The wildcard is read before the others because the constructor turns it into the extension
    // list that each fill uses.
    auto list = std::make_unique<NewSampleList>(
        name, shared, XMLUtils::GetAttributeString(shared, "wildcard", node, style, "*.wav"));
    ReadSampleListAttributes(*list, node, shared);
    return list;
}

void NewSampleList::ReadSampleListAttributes(NewSampleList& list, const rapidxml::xml_node<char>* node,
                                             DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Looks in the node and its predefined style; the member's present value is the default.
    const auto flag = [&](const char* attribute, bool current) {
        return XMLUtils::GetBoolAttribute(attribute, node, style, current, shared.mNumericConstants);
    };
    list.mUseCueItem = flag("use-cue-item", list.mUseCueItem);
    list.mHighlightLastLine = flag("highlight-last-line", list.mHighlightLastLine);
    list.mCloseOnItemDoubleClick = flag("close-on-item-double-click", list.mCloseOnItemDoubleClick);
    list.ReadAttributes(node, shared);
    // Has to follow ReadAttributes. A height given as 0 becomes 30 as well.
    if (list.mStyle.itemHeight == 0.0f)
        list.mStyle.itemHeight = kDefaultItemHeight;
    list.mSampleType = XMLUtils::GetAttributeString(shared, "sample-type", node, style, "sample");
}

void NewSampleList::SelectItemByName(const std::string& name, bool cue)
{
    if (name.empty()) {
        ClearSelection();
        return;
    }
    // Moving the cue must leave the selection alone, so only a plain selection resets it.
    if (!cue) {
        mSelectedName.clear();
        mSelectedIndex = -1;
    }
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        NewSampleBrowserItem& item = *mItems[i];
        const bool match = item.GetItemName() == name;
        if (cue) {
            if (match) {
                mCueName = name;
                mCueIndex = static_cast<int64_t>(i);
            }
            // A cue changes just the border: with A selected and B cued, A keeps its colours and B
            // gets the border.
            ShowItemBorder(item, match);
        } else {
            if (match) {
                mSelectedName = name;
                mSelectedIndex = static_cast<int64_t>(i);
            }
            // With a cue the border belongs to the cue.
            ShowItemSelected(item, match, !mUseCueItem);
        }
        item.repaint();
    }
}

// ApplyStyleToItem calls this at each layout; in cue mode it leaves the border alone, so a layout
// does not give the cue's border to the selected row.
void NewSampleList::ShowSelectionLook(NewSampleBrowserItem& item) { ShowItemSelected(item, true, !mUseCueItem); }

void NewSampleList::ItemSelected(NewSampleBrowserItem* item, bool notify)
{
    if (item == nullptr || item->mIsFolder)
        return;
    if (mOwner != nullptr) {
        // Clicks and arrow keys pass notify as false, so in cue mode they load a cue. With notify
        // true, or without cue mode, the sample itself is loaded.
        if (mUseCueItem && !notify)
            mOwner->LoadCueSample(item->GetItemName(), item->mLevel);
        else
            mOwner->LoadSample(item->GetItemName(), item->mClearFlag, item->mLevel);
    }
    ScrollToItem(*item);
    // With the focus here, the arrow keys reach keyPressed after a click.
    GrabFocus();
}

void NewSampleList::DeleteItem(const std::string& name)
{
    // Only forwards the request: the row stays until the list is filled again or the row is
    // destroyed.
    if (mOwner != nullptr)
        mOwner->RemoveSample(name);
}

std::string NewSampleList::GetDeleteConfirmationText(const std::string& name)
{
    // The question names the sample as the list shows it: "kits/Kick.wav" becomes "Kick".
    return SampleDeleteConfirmation::SampleText(mSampleType, std::filesystem::path(name).stem().string(),
                                                SampleDeleteConfirmation::Spacing::NoBlank);
}

void NewSampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    if (item == nullptr || mOwner == nullptr)
        return;
    // Without a cue the single click has already done the loading, so a double click is at most
    // reported.
    if (!mUseCueItem) {
        if (mCloseOnItemDoubleClick)
            mOwner->OnItemDoubleClicked(item->GetItemName());
        return;
    }
    if (item->mIsFolder)
        return;
    // The owner may refill the list: keep the name.
    const std::string name = item->GetItemName();
    // Loaded first, then reported, both with the copied name.
    mOwner->LoadSample(name, item->mClearFlag, item->mLevel);
    mOwner->OnItemDoubleClicked(name);
}

bool NewSampleList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey) {
        // Loads the selected name with a clear flag of false and level 0, not the values of its
        // row.
        if (mSelectedIndex != -1 && mOwner != nullptr)
            mOwner->LoadSample(mSelectedName, false, 0);
        return true;
    }
    if (code == juce::KeyPress::leftKey) {
        if (mOwner != nullptr)
            mOwner->OnMoveToBankList();
        return true;
    }
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    const auto count = static_cast<int64_t>(mItems.size());
    // An empty list still consumes the key, and the modulo below never divides by zero.
    if (count == 0)
        return true;
    const int64_t cursor = GetSelectedIndex(false);
    // With five rows, down from row 4 wraps to 0, but up from row 0 gives -1 and moves nothing.
    // With no cursor, either key goes to row 0.
    int64_t target = -1;
    if (cursor == -1)
        target = 0;
    else if (code == juce::KeyPress::upKey)
        target = cursor > 0 ? cursor - 1 : -1;
    else
        target = (cursor + 1) % count;
    if (IndexIsValid(target)) {
        ItemSelected(mItems[static_cast<std::size_t>(target)].get(), false);
        SetSelectedIndex(target, false);
    }
    return true;
}

void NewSampleList::FillItems(bool isProtected, bool addAdditional)
{
    // The extra row comes first. It is marked protected and carries the clear flag, which
    // ItemSelected hands to LoadSample, and it gets no container, so it cannot ask for removal.
    if (addAdditional)
        AddItem(std::make_unique<NewSampleBrowserItem>(mAdditionalItemName, true, false, &mStyle, true, false, false));
    // File rows get this list as container, which is what lets their remove button reach
    // onItemRemoved.
    for (const std::string& path : SampleFolderListing::SampleFiles(mListFolder, mExtensions))
        AddItem(std::make_unique<NewSampleBrowserItem>(path, isProtected, false, &mStyle, false, false, false))
            .mContainer = this;
}

void NewSampleList::ForgetItem(NewSampleBrowserItem*)
{
    // A refill drops every row: an old cursor would point into another folder's rows.
    mCueIndex = -1;
    // The dropped row is not compared with the cue: losing any row resets it.
    mCueName.clear();
}

// Cut to whole pixels: 30 at scale 1.25 is 37.5 and gives 37.
int NewSampleList::RowHeight() const { return static_cast<int>(mStyle.scale * mStyle.itemHeight); }

int NewSampleList::RowGap() const
{
    // A negative padding means no gap here, whereas in x it means the automatic share of the
    // width.
    return mStyle.itemPaddingY < 0.0f ? 0 : static_cast<int>(mStyle.scale * mStyle.itemPaddingY);
}

// Places one row and returns the y of the next. With width 200, height 30, automatic padding, no
// gap and no indent, y 60 gives a row 194 wide and returns 90. An indent moves the left edge and
// keeps the right one.
int NewSampleList::PlaceRow(NewSampleBrowserItem& item, int y, int indent)
{
    const float paddingX = mStyle.itemPaddingX < 0.0f ? static_cast<float>(getWidth()) * kAutomaticPaddingX
                                                      : mStyle.scale * mStyle.itemPaddingX;
    const int h = RowHeight();
    item.setBounds(indent, y, getWidth() - (indent + static_cast<int>(paddingX)), h);
    // Comes after setBounds, as the style step reads the row's height for the icon width.
    ApplyStyleToItem(item);
    return y + h + RowGap();
}

// Four rows of height 30 give a content height of 150, whatever the gap.
int NewSampleList::LayoutItems()
{
    mStyle.keepExtension = false;
    int y = 0;
    for (auto& item : mItems)
        y = PlaceRow(*item, y, 0);
    // One spare row below the last; the gaps are not counted.
    return (static_cast<int>(mItems.size()) + 1) * RowHeight();
}

void NewSampleList::PaintContent(juce::Graphics& g)
{
    // Also protects the back() call below, which needs at least one row.
    if (mItems.empty())
        return;
    const float thickness = mStyle.borderThickness;
    g.setColour(mStyle.textColour.withAlpha(kLineAlpha));
    // One faint line along the top of each row; the line after the loop closes the list under the
    // last row.
    for (const auto& item : mItems)
        g.fillRect(juce::Rectangle<float>(static_cast<float>(item->getX()), static_cast<float>(item->getY()),
                                          static_cast<float>(item->getWidth()), thickness));
    const NewSampleBrowserItem& last = *mItems.back();
    // No selection is -1 and cannot match, since the list has at least one row here.
    const bool lastSelected = mSelectedIndex == static_cast<int64_t>(mItems.size()) - 1;
    // Otherwise the faint colour set above stays in force for the closing line.
    if (mHighlightLastLine && lastSelected)
        g.setColour(mStyle.selectedTextColour);
    g.fillRect(juce::Rectangle<float>(static_cast<float>(last.getX()), static_cast<float>(last.getBottom()),
                                      static_cast<float>(last.getWidth()), thickness));
}

} // namespace Ondrel::JuceOndrelLib
