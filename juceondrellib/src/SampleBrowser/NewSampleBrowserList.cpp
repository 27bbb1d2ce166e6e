/*
 * Holds the rows, their shared style and the selection, and leaves filling, placing and loading to
 * virtual methods. SetFolder drops the old rows, then calls FillItems and LayoutItems; later
 * layouts re-read the scaled style before placing the rows again. A row click ends in
 * ItemSelected, while a remove click passes through the popup before DeleteItem.
 * InitAfterAllGUILoaded has to run before removal and scrolling have an effect, since the popup
 * and the scroll container are null until then.
 */
#include "SampleBrowser/NewSampleBrowserList.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ZoomableComponent.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr juce::uint32 kNoColour = SampleItemStyle::kNoColour;

// Compares the whole ARGB value, so a different fully transparent colour still counts as a colour.
bool IsNoColour(juce::Colour colour) { return colour.getARGB() == kNoColour; }

// Writes value only when the node or its style has the attribute. Otherwise the earlier value
// survives: a font size of 14, or a padding of -1, which subclasses can read as "not given".
void ReadFloat(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
               DeclarativeUI::SShared& shared, float& value)
{
    if (XMLUtils::GetAttribute(name, node, style) != nullptr)
        value = XMLUtils::GetFloatAttribute(name, node, style, shared.mNumericConstants, value,
                                            std::numeric_limits<float>::max());
}

// The hover fill of a row: none when the colour is transparent white.
void SetHoverFill(NewSampleBrowserItem& item, juce::Colour colour)
{
    if (IsNoColour(colour)) {
        item.GetHoverDrawable().Background().ClearColour();
        item.SetRepaintOnMouseActivity(false);
    } else {
        item.GetHoverDrawable().Background().SetColour(colour);
        item.SetRepaintOnMouseActivity(true);
    }
}

} // namespace

// Scrolls to the selected row when the mouse comes over the list.
class NewSampleBrowserList::ScrollOnEnter : public MouseEnterGroup {
public:
    // The list owns this object through mScrollOnEnter, so the reference holds for as long as the
    // object lives.
    explicit ScrollOnEnter(NewSampleBrowserList& list) : MouseEnterGroup(list), mList(list) {}
    void OnGroupEnter(const juce::MouseEvent&) override { mList.ScrollToSelectionOnEnter(); }

private:
    NewSampleBrowserList& mList;
};

NewSampleBrowserList::NewSampleBrowserList(const std::string& name, DeclarativeUI::SShared& shared)
    : SmartComponent(name), mScrollOnEnter(std::make_unique<ScrollOnEnter>(*this))
{
    // Registers a slot that parses a colour text into one style field, picked by the member
    // pointer. The slot keeps this and a reference to shared, so both must outlive its calls. It
    // only stores the colour: rows take it when their look is next set.
    const auto colourSlot = [this, &shared](const char* slotName, juce::Colour ItemStyle::*member) {
        RegisterSlot(slotName, DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this, &shared, member](const std::string& text) {
                         // A malformed colour from a connected signal must not leave the slot call.
                         try {
                             // When parsing throws, the assignment does not happen and the old
                             // colour stays.
                             mStyle.*member = AColour::ColourFromString(shared, text);
                         } catch (const std::exception& error) {
                             OLOG("gui", CLog::kError, getName().toStdString(), ": ", error.what());
                         }
                     }));
    };
    colourSlot("SetTextColorSelected", &ItemStyle::selectedTextColour);
    colourSlot("SetBorderColorSelected", &ItemStyle::selectedBorderColour);
    colourSlot("SetBgColorSelected", &ItemStyle::selectedBackgroundColour);
}

NewSampleBrowserList::~NewSampleBrowserList()
{
    // Rows are detached while they still exist. DestroyItem is not used here: in a base destructor
    // the virtual ForgetItem would no longer reach the subclass.
    for (auto& item : mItems) {
        removeChildComponent(item.get());
        item->RemoveListener(this);
    }
}

void NewSampleBrowserList::ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mStyle.ReadSelectedColours(node, shared);
    // An absent attribute leaves the colour as it was; the icon and flag reads below do the same
    // by passing the current value as default.
    if (const auto colour = AColour::GetOptionalColourAttribute("bg-color-selected", node, style, shared))
        mStyle.selectedBackgroundColour = *colour;
    ReadFloat("item-height", node, style, shared, mStyle.itemHeight);
    ReadFloat("item-padding-x", node, style, shared, mStyle.itemPaddingX);
    ReadFloat("item-padding-y", node, style, shared, mStyle.itemPaddingY);
    ReadFloat("fontsize", node, style, shared, mStyle.fontSize);
    mStyle.displayIcon =
        XMLUtils::GetBoolAttribute("display-icon", node, style, mStyle.displayIcon, shared.mNumericConstants);
    mStyle.sampleIcon = XMLUtils::GetAttributeString(shared, "sample-icon", node, style, mStyle.sampleIcon);
    mStyle.folderIcon = XMLUtils::GetAttributeString(shared, "folder-icon", node, style, mStyle.folderIcon);
}

void NewSampleBrowserList::SetFolder(const std::string& path, bool force, bool isProtected, bool addAdditional)
{
    // For the same folder without force, new values of isProtected and addAdditional have no
    // effect either.
    if (path == mListFolder && !force)
        return;
    // Stored before the existence check, so a missing folder is remembered too and a second call
    // with its path needs force to look again.
    mListFolder = path;
    // Taken from the back, so that no erase has to shift the remaining rows.
    while (!mItems.empty())
        DestroyItem(mItems.size() - 1);
    if (!SampleFolderListing::Exists(path))
        return;
    FillItems(isProtected, addAdditional);
    // LayoutItems runs here to give the height. The guard stops a LayoutChildren call caused by
    // setSize from placing all the rows a second time.
    mLayoutGuard = true;
    setSize(getWidth(), LayoutItems());
    mLayoutGuard = false;
}

NewSampleBrowserItem& NewSampleBrowserList::AddItem(std::unique_ptr<NewSampleBrowserItem> item, int64_t index)
{
    // Taken before the move empties the pointer; the row itself stays where it is on the heap.
    NewSampleBrowserItem& added = *item;
    // With three rows, index 3 inserts at the end, while -1 or 4 falls back to appending.
    if (index < 0 || index > static_cast<int64_t>(mItems.size()))
        mItems.push_back(std::move(item));
    else
        mItems.insert(mItems.begin() + index, std::move(item));
    added.setVisible(true);
    addChildComponent(added, -1);
    // Needed after construction, as the row hands the context on to its icons and button.
    added.SetContext(GetContext());
    added.AddListener(this);
    return added;
}

void NewSampleBrowserList::DestroyItem(std::size_t index)
{
    // The local pointer keeps the row alive until the function ends, so ForgetItem still gets a
    // valid row although mItems no longer holds it. The index must be below mItems.size().
    std::unique_ptr<NewSampleBrowserItem> item = std::move(mItems[index]);
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    removeChildComponent(item.get());
    item->RemoveListener(this);
    ForgetItem(item.get());
}

void NewSampleBrowserList::ClearSelection()
{
    // The row gets its normal look before the index is reset, because the index is what finds it.
    if (IndexIsValid(mSelectedIndex))
        ShowItemSelected(*mItems[static_cast<std::size_t>(mSelectedIndex)], false, true);
    mSelectedIndex = -1;
    mSelectedName.clear();
    repaint();
}

void NewSampleBrowserList::ShowItemSelected(NewSampleBrowserItem& item, bool selected, bool withBorder)
{
    item.SetTextColour(selected ? mStyle.selectedTextColour : mStyle.textColour);
    const juce::Colour background = selected ? mStyle.selectedBackgroundColour : mStyle.backgroundColour;
    item.SetBackgroundColour(background);
    // An unselected row without a background uses the hover colour. In the other cases the hover
    // fill equals the background, so hovering changes nothing; if that is no colour, the fill is
    // cleared.
    SetHoverFill(item, IsNoColour(background) && !selected ? mStyle.hoverColour : background);
    if (withBorder)
        ShowItemBorder(item, selected);
}

void NewSampleBrowserList::ShowItemBorder(NewSampleBrowserItem& item, bool selected)
{
    const juce::Colour border = selected ? mStyle.selectedBorderColour : mStyle.borderColour;
    if (item.Border().GetColour() != border)
        item.Border().SetColour(border);
}

// The cue flag is ignored here; NewSampleList overrides this to use it.
void NewSampleBrowserList::SelectItemByName(const std::string& name, bool)
{
    if (name.empty()) {
        ClearSelection();
        return;
    }
    // Cleared first, so a name that matches no row leaves nothing selected.
    mSelectedName.clear();
    mSelectedIndex = -1;
    // Visits all the rows, since the others must lose the selected look. If two rows share the
    // name, both look selected and the index is that of the later one.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        NewSampleBrowserItem& item = *mItems[i];
        const bool match = item.GetItemName() == name;
        if (match) {
            mSelectedName = name;
            mSelectedIndex = static_cast<int64_t>(i);
        }
        ShowItemSelected(item, match, true);
        item.repaint();
    }
}

void NewSampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Clicks on other components give null. The row that is already selected is skipped, so
    // clicking it again does not load it again.
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    if (item != nullptr && item->GetItemName() != mSelectedName)
        ItemSelected(item, false);
}

void NewSampleBrowserList::onItemRemoved(NewSampleBrowserItem* item)
{
    if (item == nullptr || mPopup == nullptr)
        return;
    // The confirmation keeps a copy of the name, not the row pointer, as the row may be gone when
    // the answer comes.
    const std::string name = item->GetItemName();
    SampleDeleteConfirmation::Ask(*mPopup, *this, GetDeleteConfirmationText(name), [this, name] { DeleteItem(name); });
}

void NewSampleBrowserList::UpdateAfterChildrenLoading()
{
    mStyle.ReadFromList(*this);
    // Unselected rows take the list's own background.
    mStyle.backgroundColour = Background().GetColour();
}

void NewSampleBrowserList::ReadScaledStyle() { mStyle.ReadScaledFromList(*this); }

void NewSampleBrowserList::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    const auto found = shared.mComponents.find("MessagePopup");
    // A component of that name but of another type also gives null, and so ends in the same
    // exception.
    mPopup = found == shared.mComponents.end() ? nullptr : dynamic_cast<MessagePopup*>(found->second);
    if (mPopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    mScrollContainer = dynamic_cast<ZoomableComponent*>(GetSmartParent());
    if (mScrollContainer == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + getName().toStdString() +
                                 "\" should be a zoomablecomponent");
}

void NewSampleBrowserList::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // SetFolder is placing the rows itself.
    if (mLayoutGuard)
        return;
    // Style and scale come before LayoutItems, which computes row sizes from them. The height it
    // returns is not used: a layout here moves the rows but does not resize the list.
    ReadScaledStyle();
    mStyle.scale = GetScale();
    LayoutItems();
}

void NewSampleBrowserList::focusLost(FocusChangeType cause)
{
    // Puts back the setting GrabFocus saved.
    setWantsKeyboardFocus(mFocusFlag);
    SmartComponent::focusLost(cause);
}

// The base draws nothing of its own between the rows; subclasses can.
void NewSampleBrowserList::PaintContent(juce::Graphics&) {}

void NewSampleBrowserList::ApplyStyleToItem(NewSampleBrowserItem& item)
{
    // The normal background goes on first and the selected look last, otherwise each layout would
    // wipe the selection.
    item.SetBackgroundColour(mStyle.backgroundColour);
    // A logo takes 0.9 of the row height for folders, tree icons 0.8; file icons 0.4.
    const float rowHeight = static_cast<float>(item.getHeight());
    // Row height must already be set. At 30, a folder's logo gives 27, a tree folder's icon 24 and
    // a file's icon 12; a row without an icon stays at 0.
    int iconWidth = 0;
    if (item.GetLogo() != nullptr)
        iconWidth = static_cast<int>(rowHeight * (item.mIsFolder ? 0.9f : 0.4f));
    else if (item.GetExplorerIcon() != nullptr)
        iconWidth = static_cast<int>(rowHeight * (item.mIsFolder ? 0.8f : 0.4f));
    mStyle.ApplyTo(item, item.GetRemoveButton(), iconWidth);
    const float fontHeight = mStyle.fontSize * mStyle.scale;
    // Set only on a change: size 14 at scale 1.5 gives 21, and the next layout at that scale skips
    // the call.
    if (item.Text().GetFontSize() != fontHeight)
        item.Text().SetFontSize(fontHeight);
    // A layout keeps the selection visible.
    if (IndexIsValid(mSelectedIndex) && mItems[static_cast<std::size_t>(mSelectedIndex)].get() == &item)
        ShowSelectionLook(item);
}

void NewSampleBrowserList::ShowSelectionLook(NewSampleBrowserItem& item) { ShowItemSelected(item, true, true); }

void NewSampleBrowserList::ScrollToItem(const NewSampleBrowserItem& item)
{
    if (mScrollContainer == nullptr)
        return;
    const int halfHeight = item.getHeight() / 2;
    mScrollContainer->AutoScrollAt(item.getX(), item.getY() + halfHeight, halfHeight, getHeight());
}

void NewSampleBrowserList::ScrollToSelectionOnEnter()
{
    if (mScrollContainer == nullptr || !IndexIsValid(mSelectedIndex) || mItems.empty())
        return;
    // The position comes from the index and the first row's height, so it relies on rows of one
    // height. Row 4 at height 30 gives y 120 with a border of 90; the last argument sets no
    // practical limit on the distance.
    const int rowHeight = mItems.front()->getHeight();
    mScrollContainer->AutoScrollAt(0, static_cast<int>(mSelectedIndex) * rowHeight, 3 * rowHeight,
                                   std::numeric_limits<int>::max());
}

void NewSampleBrowserList::GrabFocus()
{
    // Without this return a second call would save the true set below, and focusLost could no
    // longer restore the original setting.
    if (hasKeyboardFocus(false))
        return;
    mFocusFlag = getWantsKeyboardFocus();
    setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

} // namespace Ondrel::JuceOndrelLib
