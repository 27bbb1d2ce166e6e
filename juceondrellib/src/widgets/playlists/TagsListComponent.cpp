/*
 * Shows the tag list and turns clicks, keys, menu choices and drops into calls on the tags
 * controller, which holds the tags, the current tag and the edit mode. RefreshTags builds the
 * items in the order of the controller's tags, and the other methods use one index for both.
 * LayoutChildren then copies the display state into each item. Changes to a tag go to its file
 * first and reach the database model only when that write succeeds. Signals tell the surrounding
 * interface which view to open and which tag to show.
 */
#include "widgets/playlists/TagsListComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Json/TagFile.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/filters/TagsController.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/playlists/TagDetailComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {
constexpr int kTagViewMode = 2;
constexpr int kRenameMenuId = 1;
// Multiplied by the scale in LayoutChildren: 5 at scale 1, 10 at scale 2.
constexpr float kSwitchMarginShare = 5.0f;

// Ctrl counts on every platform here; JUCE's isPopupMenu includes it on macOS only.
bool IsContextClick(const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}
} // namespace

// The list as one group for screen readers.
class TagsListComponent::TagsListAH : public SmartComponent::SmartComponentAH {
public:
    explicit TagsListAH(TagsListComponent& list) : SmartComponentAH(list, juce::AccessibilityRole::group) {}
};

TagsListComponent::TagsListComponent(const std::string& name, TagsController& controller)
    : UserPresetsViewBase(name), mTagsController(controller)
{
    mDrawSeparators = false;
    // The controller must outlive the list, because the destructor still calls it to withdraw this
    // registration.
    mTagsController.SetView(this);
    mTagsController.QueryTags();
}

// Another list may have become the controller's view in the meantime, so only this list's own
// registration is cleared.
TagsListComponent::~TagsListComponent()
{
    // The "Liked Sounds Button" may already be gone: the listener part leaves
    // the components it still watches by itself.
    if (mTagsController.GetView() == this)
        mTagsController.SetView(nullptr);
}

std::unique_ptr<TagsListComponent> TagsListComponent::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name,
                                                             Ondrel::IPresetManager* presetManager,
                                                             DeclarativeUI::SShared& shared)
{
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    PresetBrowserController* browser = presetManager->GetPresetBrowserController();
    auto list = std::make_unique<TagsListComponent>(name, browser->GetTagsController());
    list->ReadViewAttributes(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // The value may stand on the node or in its predefined style, and may be an expression with
    // constants, which are replaced before it is evaluated.
    if (const rapidxml::xml_attribute<char>* x = XMLUtils::GetAttribute("tag-icon-x", node, style)) {
        const double value =
            XMLUtils::EvaluateNumber(shared, shared.ReplaceConstants(std::string(x->value(), x->value_size())));
        // A result that is not finite keeps the default. Others are clamped first, since
        // converting a double outside the range of int is undefined: -5 becomes 0 and 12.7 becomes
        // 12.
        if (std::isfinite(value))
            list->mTagIconX = static_cast<int>(std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    }
    if (const rapidxml::xml_attribute<char>* colour = XMLUtils::GetAttribute("switch-color", node, style))
        list->mSwitchColour = AColour::GetColourFromAttribute(colour, shared);
    return list;
}

// --- signals and slots ------------------------------------------------------------

bool TagsListComponent::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // Of the two signals that carry a string, SelectTag sends a tag's display name and
    // SetEditButtonText the button's new label. Names not listed here go on to the base class.
    if (name == "SelectTag")
        return MakeOwnedSignal(mSelectTag, *this, name, e_void_string);
    if (name == "OpenTagsView")
        return MakeOwnedSignal(mOpenTagsView, *this, name, e_void_void);
    if (name == "HideEditButton")
        return MakeOwnedSignal(mHideEditButton, *this, name, e_void_void);
    if (name == "SetEditButtonText")
        return MakeOwnedSignal(mSetEditButtonText, *this, name, e_void_string);
    if (name == "OpenAllSoundsView")
        return MakeOwnedSignal(mOpenAllSoundsView, *this, name, e_void_void);
    if (name == "OpenFavoritesView")
        return MakeOwnedSignal(mOpenFavoritesView, *this, name, e_void_void);
    return UserPresetsViewBase::RegisterSignalImpl(name);
}

// The slots capture this directly, so they may run only while the list is alive.
bool TagsListComponent::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    if (name == "ExitTagsMode")
        RegisterSlot(name, e_void_void, Void([this] { ExitTagsMode(); }));
    else if (name == "ToggleEditMode")
        RegisterSlot(name, e_void_void, Void([this] { ToggleEditMode(); }));
    else if (name == "ShouldHideEditButton")
        RegisterSlot(name, e_void_void, Void([this] {
                         // The request is ignored during editing, so the button that then reads
                         // "Done" stays available to end the mode.
                         if (!mTagsController.IsEditMode())
                             EmitOwnedSignal(mHideEditButton);
                     }));
    else
        return UserPresetsViewBase::RegisterSlotImpl(name);
    return true;
}

void TagsListComponent::ExitTagsMode()
{
    // An empty name stands for no current tag; RefreshTags tests for it in the same way.
    mTagsController.SetCurrentTagName({}, false);
}

void TagsListComponent::ToggleEditMode()
{
    const bool on = !mTagsController.IsEditMode();
    mTagsController.SetEditMode(on);
    // The label names what the next press does: "Done" while editing, "Edit" otherwise.
    DeclarativeUI::EmitOwnedSignal(mSetEditButtonText, std::string(on ? "Done" : "Edit"));
    // Must follow SetEditMode, because LayoutChildren copies the controller's mode into the items.
    mTagsController.Reload();
}

// --- building and layout ----------------------------------------------------------

void TagsListComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(shared);
    IPresetBrowserPage* page = mTagsController.GetBrowserController().GetBrowserComponent();
    // The button belongs to the page and not to this list, so it can be looked up only once the
    // whole GUI exists. Without a page or a button the pointer is null and the list works without
    // it.
    SmartComponent* liked = page != nullptr ? page->FindComponent(kLikedSoundsButton) : nullptr;
    // A repeated call that finds the same button must not add the listener a second time.
    if (liked != nullptr && liked != mLikedSoundsButton) {
        liked->AddListener(this);
        liked->setWantsKeyboardFocus(true);
    }
    mLikedSoundsButton = liked;
    setVisible(true);
    RefreshTags(true);
}

// With rebuild false the items stay as they are, and only the signals and the layout are brought
// up to date.
void TagsListComponent::RefreshTags(bool rebuild)
{
    if (rebuild) {
        ClearItems();
        for (const TagsController::TagInfo& tag : mTagsController.GetTags()) {
            // The number at the end of the name is the item's position, counted from 0 again after
            // each ClearItems. The context menu later finds its item by this name.
            auto item = std::make_unique<TagDetailComponent>(getName().toStdString() + kItemMiddle +
                                                             std::to_string(mItems.size()));
            item->mTagName = tag.name;
            item->mDisplayName = tag.displayName;
            item->mColour = tag.colour;
            item->mShowInMenu = tag.showInMenu;
            item->SetAccessibilityInfo(tag.displayName, "Opens the " + tag.displayName + " preset tag", {}, false);
            AddItem(std::move(item));
        }
    }
    const std::string display = mTagsController.GetCurrentTagDisplayName();
    // The view is opened before SelectTag names the tag, and the liked tag has a view of its own.
    // When both the display name and the name are empty, no tag is current and no signal is sent.
    if (!display.empty()) {
        if (display == kLikedTag)
            DeclarativeUI::EmitOwnedSignal(mOpenFavoritesView);
        else
            DeclarativeUI::EmitOwnedSignal(mOpenTagsView);
        DeclarativeUI::EmitOwnedSignal(mSelectTag, display);
    } else if (!mTagsController.GetCurrentTagName().empty()) {
        // The current tag went away elsewhere.
        mTagsController.SetCurrentTagName({}, false);
        DeclarativeUI::EmitOwnedSignal(mOpenAllSoundsView);
    }
    LayoutChildren();
}

// The index is stored even when the highlight is switched off; IsItemActive looks at the flag
// first, so the index then has no effect.
void TagsListComponent::SetHighlightedItem(int index, bool highlighted)
{
    mHighlightedIndex = index;
    mHasHighlight = highlighted;
    UpdateItemsState();
}

// Stacks the visible items from the top and fits the list's height to them. With an item height of
// 30, a spacing of 4, a scale of 2 and three visible items, they start at 0, 68 and 136, and the
// list becomes 196 high.
void TagsListComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float scale = GetScale();
    const int h = static_cast<int>(scale * static_cast<float>(mItemHeight));
    const int spacing = static_cast<int>(scale * mItemSpacing);
    int y = 0;
    // The last visible item gets no spacing below it. It has to be searched for, since hidden
    // items may follow it and would otherwise leave a gap at the end.
    size_t lastVisible = mItems.size();
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->isVisible())
            lastVisible = i;
    for (size_t i = 0; i < mItems.size(); ++i) {
        auto* item = dynamic_cast<TagDetailComponent*>(mItems[i].get());
        if (item == nullptr || !item->isVisible())
            continue;
        item->setBounds(0, y, getWidth(), h);
        item->SetTextX(GetTextX());
        item->Text().SetBaseFont(Text().GetBaseFont());
        item->Text().SetFontSize(Text().GetFontSize());
        // Compared by the tag's name, because renaming changes only the display name.
        item->mIsCurrent = item->mTagName == mTagsController.GetCurrentTagName();
        item->mIconX = static_cast<int>(scale * static_cast<float>(mTagIconX));
        item->mSwitchColour = mSwitchColour;
        item->mSwitchMargin = kSwitchMarginShare * scale;
        item->mEditMode = mTagsController.IsEditMode();
        item->SetText(item->mDisplayName);
        // The fields set above are plain members that trigger no drawing themselves.
        item->repaint();
        y += h;
        if (i != lastVisible)
            y += spacing;
    }
    // An empty list keeps a height of 1. If there are items but all are hidden, y is still 0 and
    // the old height stays.
    if (mItems.empty())
        setSize(getWidth(), 1);
    else if (y > 0 && y != getHeight())
        setSize(getWidth(), y);
    UpdateItemsState();
    repaint();
}

// The current tag is active in any case. Beyond that, a drag hovering over an item takes
// precedence over the highlight, so the two never show at the same time.
bool TagsListComponent::IsItemActive(int index) const
{
    const std::vector<TagsController::TagInfo>& tags = mTagsController.GetTags();
    if (index >= 0 && static_cast<size_t>(index) < tags.size() &&
        tags[static_cast<size_t>(index)].name == mTagsController.GetCurrentTagName())
        return true;
    if (mDropHover)
        return index >= 0 && static_cast<size_t>(index) == mDropIndex;
    return mHasHighlight && index == mHighlightedIndex;
}

// --- clicks and keys --------------------------------------------------------------

void TagsListComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (dynamic_cast<Button*>(component) == nullptr)
        return;
    const int index = IndexOfItem(component);
    // The "Liked Sounds Button" has no context menu, so a context click on it acts as a plain
    // click. A press that turned into a drag opens nothing.
    if (IsContextClick(e) && component != mLikedSoundsButton)
        OpenItemContextMenu(component);
    else if (!e.mouseWasDraggedSinceMouseDown())
        OnItemClicked(index);
    mHasHighlight = false;
    UpdateItemsState();
}

void TagsListComponent::OnItemClicked(int index)
{
    const int count = static_cast<int>(mTagsController.GetTags().size());
    // With three tags, the indices -1 to 2 are accepted.
    if (index < -1 || index >= count)
        return;
    // -1 is the "Liked Sounds Button", which is not among the items. It is handled before the edit
    // mode test, so it opens the liked sounds during editing as well.
    if (index == -1) {
        mTagsController.SetCurrentTagName(std::string(kLikedTag), true);
        mAnchor = -1;
        return;
    }
    // In edit mode a click on a tag flips its switch and leaves the current tag alone.
    if (mTagsController.IsEditMode()) {
        ToggleTagShown(index);
        return;
    }
    // The name first: the tag view then lists it from its whole state, in one filtering.
    mTagsController.SetCurrentTagName(mTagsController.GetTags()[static_cast<size_t>(index)].name, true);
    mTagsController.GetBrowserController().SetBrowsingMode(kTagViewMode, true);
    // The range test above used the number of tags, so the item index is checked separately before
    // the item gets the keyboard focus.
    if (static_cast<size_t>(index) < mItems.size())
        DeclarativeUI::KeysRecord::Give(*mItems[static_cast<size_t>(index)]);
}

// Returns an empty string on success. Otherwise the text is the second half of a sentence that the
// callers begin, as in "The tag ... was not changed: its file could not be written (...)."
std::string TagsListComponent::WriteTagFile(TagFile& tag)
{
    std::string why;
    if (TagFile::SerializeJsonFile(tag.GetFilePath(), tag.Data(), true, &why))
        return {};
    return "its file could not be written (" + why + ").";
}

// The index must be valid; OnItemClicked has checked it.
void TagsListComponent::ToggleTagShown(int index)
{
    // A copy, so the name does not depend on the controller's list while that is being changed
    // below.
    const std::string name = mTagsController.GetTags()[static_cast<size_t>(index)].name;
    PresetBrowserController& browser = mTagsController.GetBrowserController();
    TagFile tag(name, browser);
    // The value to flip comes from the tag file's data and not from the item's mShowInMenu.
    const bool shown = !tag.Data().show_in_menu;
    tag.Data().show_in_menu = shown;
    // The file is the tag: the database and the list follow only once it is written.
    if (const std::string why = WriteTagFile(tag); !why.empty()) {
        OpenMessagePopup("Error", "The tag \"" + tag.Data().display_name + "\" was not changed: " + why, false);
        return;
    }
    browser.GetModel().SetTagShowInMenu(tag.GetTagKey(), shown);
    // The list is read again when edit mode ends.
    mTagsController.SetTagShownInList(name, shown);
    if (static_cast<size_t>(index) < mItems.size())
        if (auto* item = dynamic_cast<TagDetailComponent*>(mItems[static_cast<size_t>(index)].get())) {
            // The one item is updated in place, so the switch moves at once without rebuilding the
            // list.
            item->mShowInMenu = shown;
            item->repaint();
        }
}

void TagsListComponent::OpenItemContextMenu(const SmartComponent* item)
{
    if (mTagsController.IsEditMode())
        return;
    juce::PopupMenu menu;
    menu.addItem(kRenameMenuId, "Rename");
    // The menu answers later, when the list may already be deleted; the pointer is null then.
    juce::Component::SafePointer<TagsListComponent> self(this);
    const std::string name = item != nullptr ? item->getName().toStdString() : std::string();
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [self, name](int result) {
        if (self == nullptr)
            return;
        if (result != kRenameMenuId) {
            // A dismissed menu gives the result 0 and ends here, with the items' state brought up
            // to date.
            self->UpdateItemsState();
            return;
        }
        // Looked up again by name: the list may have been rebuilt meanwhile.
        for (const auto& entry : self->mItems)
            if (entry->getName().toStdString() == name)
                if (auto* tag = dynamic_cast<const TagDetailComponent*>(entry.get())) {
                    self->OpenPopupRenameTag(tag);
                    return;
                }
    });
}

void TagsListComponent::OpenPopupRenameTag(const TagDetailComponent* item)
{
    if (item == nullptr || mTextInputPopup == nullptr)
        return;
    juce::Component::SafePointer<TagsListComponent> self(this);
    // Names are copied because the item may be gone by the time the popup answers.
    const std::string tagName = item->mTagName;
    const std::string oldName = item->mDisplayName;
    mTextInputPopup->Setup(
        [self, tagName, oldName](const std::string& newName) {
            if (self == nullptr)
                return true;
            // An empty result means success. The callback returns true after an error as well, and
            // the error appears in a message popup of its own.
            const std::string error = self->RenameTag(tagName, oldName, newName);
            if (!error.empty())
                self->OpenMessagePopup("Error", error, false);
            return true;
        },
        oldName, "Rename Tag", kRenameGlyph, kMaxNameLength);
    mTextInputPopup->Open();
}

// Returns an empty string on success or the message to show. tagName, which identifies the tag
// file, stays the same; only the display name changes.
std::string TagsListComponent::RenameTag(const std::string& tagName, const std::string& oldName,
                                         const std::string& newName)
{
    // Confirming the old name counts as success and writes nothing. Without this exit, the test
    // for an existing tag below would find the tag itself and report its name as taken.
    if (newName == oldName) {
        DeclarativeUI::EmitOwnedSignal(mSelectTag, newName);
        return {};
    }
    PresetBrowserController& browser = mTagsController.GetBrowserController();
    PresetBrowserModel& model = browser.GetModel();
    if (model.GetTagName(oldName).empty())
        return "This tag does not exist";
    if (!model.GetTagName(newName).empty())
        return "This tag already exists";
    // Code 0 means a valid name; other codes are turned into a message.
    if (const int code = ValidateName(newName); code != 0)
        return GetNameErrorMessage("Tag", code);
    TagFile tag(tagName, browser);
    tag.Data().display_name = newName;
    if (const std::string why = WriteTagFile(tag); !why.empty())
        return "The tag \"" + oldName + "\" was not renamed: " + why;
    model.SetTagDisplayName(tag.GetTagKey(), newName);
    // Comes before the signal, so the controller has been asked to read the new display name by
    // the time SelectTag announces it.
    mTagsController.Reload();
    DeclarativeUI::EmitOwnedSignal(mSelectTag, newName);
    return {};
}

// Selects without moving the keyboard focus. -1 only marks the liked sounds position and leaves
// the current tag unchanged; other indices outside the list are ignored.
void TagsListComponent::SetSelectedIndex(int index)
{
    const auto& tags = mTagsController.GetTags();
    if (index < -1 || index >= static_cast<int>(tags.size()))
        return;
    Select(index);
    if (index >= 0)
        mTagsController.SetCurrentTagName(tags[static_cast<size_t>(index)].name);
}

// The selection holds exactly one position, and mAnchor is where the next arrow key starts from.
// -1 stands for the "Liked Sounds Button" here too.
void TagsListComponent::Select(int position)
{
    mSelection = {position};
    mAnchor = position;
    repaint();
}

// Selects the position and gives the keyboard focus to its component. If there is none, such as -1
// without a button, the selection changes but the focus stays where it is.
void TagsListComponent::MoveTo(int position)
{
    Select(position);
    if (position >= 0 && static_cast<size_t>(position) < mItems.size())
        DeclarativeUI::KeysRecord::Give(*mItems[static_cast<size_t>(position)]);
    else if (position == -1 && mLikedSoundsButton != nullptr)
        DeclarativeUI::KeysRecord::Give(*mLikedSoundsButton);
}

bool TagsListComponent::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const int count = static_cast<int>(mItems.size());
    const bool listFocused = hasKeyboardFocus(false);
    if (PassTabFromItem(key))
        return true;
    // Tab from inside the list, when PassTabFromItem has not handled it, first returns the focus
    // to the list itself.
    if (code == juce::KeyPress::tabKey && !listFocused) {
        DeclarativeUI::KeysRecord::Give(*this);
        return true;
    }
    if (code == juce::KeyPress::downKey) {
        if (listFocused) {
            MoveTo(-1);
            return true;
        }
        int next = mAnchor <= -3 ? -1 : mAnchor + 1;
        // Past the last item the move wraps to the button: with three items, Down goes -1, 0, 1, 2
        // and back to -1.
        if (next >= count)
            next = -1;
        MoveTo(next);
        return true;
    }
    if (code == juce::KeyPress::upKey) {
        if (listFocused) {
            MoveTo(-1);
            return true;
        }
        // The reverse ring: with three items, Up goes 2, 1, 0, -1 and then to 2 again. In an empty
        // list it stays at -1.
        int previous = mAnchor - 1;
        if (mAnchor < 0 || mAnchor > count)
            previous = count - 1;
        else if (mAnchor == 0)
            previous = -1;
        MoveTo(previous);
        return true;
    }
    return UserPresetsViewBase::keyPressed(key);
}

// The button lies outside the list, so its arrow keys arrive through the listener. Down leads to
// the first item and Up to the last, which closes the ring that keyPressed walks. False means the
// key was not used.
bool TagsListComponent::onSmartComponentArrowKey(SmartComponent* component, bool up)
{
    if (component != mLikedSoundsButton || mItems.empty())
        return false;
    MoveTo(up ? static_cast<int>(mItems.size()) - 1 : 0);
    return true;
}

void TagsListComponent::onSmartComponentFocusGained(SmartComponent* component)
{
    UserPresetsViewBase::onSmartComponentFocusGained(component);
    // Keeps the arrow keys in step when the button gets the focus by other means, such as a mouse
    // click. The null test matters because without a button mLikedSoundsButton is null as well.
    if (component == mLikedSoundsButton && component != nullptr)
        mAnchor = -1;
}

std::unique_ptr<juce::AccessibilityHandler> TagsListComponent::createAccessibilityHandler()
{
    return std::make_unique<TagsListAH>(*this);
}

// --- drops ------------------------------------------------------------------------

bool TagsListComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // A source that is already deleted gives a null pointer here, and the drag is declined.
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr;
}

void TagsListComponent::itemDragEnter(const SourceDetails&)
{
    mDropHover = false;
    // Index 0 is also a real item, so mDropIndex counts only while mDropHover is true.
    mDropIndex = 0;
}

void TagsListComponent::itemDragMove(const SourceDetails& details)
{
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (dynamic_cast<TagDetailComponent*>(mItems[i].get()) == nullptr ||
            !mItems[i]->getBounds().contains(details.localPosition))
            continue;
        // Further moves over the same item change nothing, so the items are not updated for every
        // mouse step.
        if (mDropHover && mDropIndex == i)
            return;
        mDropIndex = i;
        mDropHover = true;
        UpdateItemsState();
        // Remembered so that itemDropped can check that the drop comes from the same source.
        mDropSource = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
        if (juce::Component* source = details.sourceComponent.get())
            source->setMouseCursor(juce::MouseCursor::CopyingCursor);
        return;
    }
    // Reached when the pointer is over no item, for instance in the spacing between two, so a drop
    // there adds nothing.
    ResetDropHover();
}

void TagsListComponent::ResetDropHover()
{
    mDropHover = false;
    mDropIndex = 0;
    UpdateItemsState();
}

void TagsListComponent::itemDragExit(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    ResetDropHover();
}

void TagsListComponent::itemDropped(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The target is the item found by the last itemDragMove, not one looked up from the drop
    // position. The hover state may therefore be reset only at the end.
    auto* tag = mDropHover && mDropIndex < mItems.size()
                    ? dynamic_cast<TagDetailComponent*>(mItems[mDropIndex].get())
                    : nullptr;
    // The source may have gone since the last move.
    IPresetDragSource* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    if (tag != nullptr && mDropSource != nullptr && source == mDropSource) {
        std::vector<std::string> paths;
        for (const DraggedPreset& preset : source->TakeDraggedPresets())
            paths.push_back(preset.path);
        // All paths go to the controller in one call, with the tag's name rather than its display
        // name.
        mTagsController.AddPresetsToTag(paths, tag->mTagName);
    }
    // Runs whether or not presets were added, so no item stays marked as the target.
    ResetDropHover();
}

} // namespace Ondrel::JuceOndrelLib
