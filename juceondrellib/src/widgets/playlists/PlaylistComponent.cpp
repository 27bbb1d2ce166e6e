/*
 * Shows the open playlist as a column of song and preset rows and turns clicks, keys and menu
 * choices on them into calls on the PlaylistController. RefreshItems builds one row for each
 * controller item in the same order, so a row index is also the item index handed back to the
 * controller. Mouse and key handling share three pieces of state: the selected rows, the anchor
 * row and the kind of row selected. Popups, menus and posted work run later, so they hold a
 * SafePointer to the view and test it before acting. InitAfterAllGUILoaded has to run before
 * ScrollToItem can move anything, because it finds the scrolling parent.
 */
#include "widgets/playlists/PlaylistComponent.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/IMessagePopup.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/playlists/PresetsDetailComponent.h"
#include "widgets/playlists/SongDetailComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// A null controller is accepted: the view then registers nowhere and does not ask for keyboard
// focus, and the methods that need the controller return early.
PlaylistComponent::PlaylistComponent(const std::string& name, PlaylistController* controller)
    : UserPresetsViewBase(name), mPlaylistController(controller)
{
    if (mPlaylistController == nullptr)
        return;
    mPlaylistController->AddView(this);
    setWantsKeyboardFocus(true);
}

// Takes the view off the controller's list again, the counterpart of AddView in the constructor,
// so that the controller keeps no pointer to a destroyed view.
PlaylistComponent::~PlaylistComponent()
{
    if (mPlaylistController != nullptr)
        mPlaylistController->RemoveView(this);
}

// Throws std::runtime_error when there is no manager or the manager has no browser controller yet,
// so the browser must exist before the page is built.
std::unique_ptr<PlaylistComponent> PlaylistComponent::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name,
                                                             Ondrel::IPresetManager* presetManager,
                                                             DeclarativeUI::SShared& shared)
{
    PresetBrowserController* browser = presetManager != nullptr ? presetManager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // The cast gives null when the browser's playlist controller is missing or of another type.
    // That is not an error here: the view is still created and RefreshItems leaves it without
    // rows.
    auto view = std::make_unique<PlaylistComponent>(name,
                                                    dynamic_cast<PlaylistController*>(browser->GetPlaylistController()));
    view->ReadViewAttributes(node, shared);
    return view;
}

// Handles the signals this view owns and passes any other name on to the base class.
// RenamePresetDone carries the new name as a string; the others declared here carry no argument.
bool PlaylistComponent::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "ItemDropped")
        return MakeOwnedSignal(mItemDropped, *this, name, e_void_void);
    if (name == "RenamePresetDone")
        return MakeOwnedSignal(mRenamePresetDone, *this, name, e_void_string);
    if (name == "RenamePlaylist")
        return MakeOwnedSignal(mRenamePlaylist, *this, name, e_void_void);
    if (name == "DeletePlaylist")
        return MakeOwnedSignal(mDeletePlaylist, *this, name, e_void_void);
    if (name == "ExportPlaylist")
        return MakeOwnedSignal(mExportPlaylist, *this, name, e_void_void);
    return UserPresetsViewBase::RegisterSignalImpl(name);
}

bool PlaylistComponent::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    // Despite the slot's name this acts on the controller's current entry: DeleteCurrentPreset
    // replaces whatever rows were selected before it asks for confirmation.
    if (name == "DeleteSelectedPresets")
        RegisterSlot(name, e_void_void, Void([this] { DeleteCurrentPreset(); }));
    else if (name == "CreateNewSong")
        RegisterSlot(name, e_void_void, Void([this] { OpenPopupAddSong(); }));
    else if (name == "PlaylistMenuClicked")
        RegisterSlot(name, e_void_void, Void([this] { OpenPlaylistMenu(); }));
    else
        return UserPresetsViewBase::RegisterSlotImpl(name);
    // Reached only after one of the names above was registered; for other names the base class has
    // already given the answer.
    return true;
}

// Finds the components around the list by names derived from this view's own name, then fills the
// rows. The lookups come first because RefreshItems writes the title texts and ScrollToItem needs
// the zoomable parent.
void PlaylistComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(shared);
    setVisible(true);
    const std::string name = getName().toStdString();
    mZoomable = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<ZoomableComponent>(shared, name + " Zoomable",
                                                                                          kTag);
    // Gives null for a name the page does not have, unlike the required lookup above, so the two
    // title components stay optional.
    const auto lookUp = [&shared](const std::string& child) -> juce::Component* {
        const auto found = shared.mComponents.find(child);
        return found != shared.mComponents.end() ? found->second : nullptr;
    };
    mCurrentPlaylistName = lookUp(name + " Current Playlist Name");
    mCurrentPlaylistInfo = lookUp(name + " Current Playlist Info");
    if (mPlaylistController == nullptr)
        return;
    RefreshItems();
    // The playlists menu may have told the selection before these rows existed.
    const int selected = mPlaylistController->GetCurrentEntryIndex();
    // The controller's index is checked against the rows just built, since it can be negative or
    // lie past the last row. Selecting comes before scrolling, and neither of them loads the
    // preset.
    if (mPlaylistController->IsPlaylistMode() && selected >= 0 && static_cast<size_t>(selected) < mItems.size()) {
        SelectItem(selected);
        ScrollToItem(selected);
    }
}

// Rebuilds everything from the controller: title texts, rows, loaded mark, selection look and
// layout. Old rows are dropped first, so a pointer to a row must not be kept across this call;
// keep a SafePointer or copy the data.
void PlaylistComponent::RefreshItems()
{
    ClearItems();
    if (mPlaylistController == nullptr)
        return;
    // The page may leave the title texts out; the rows do not need them.
    if (auto* title = dynamic_cast<SmartComponent*>(mCurrentPlaylistName)) {
        title->SetText(mPlaylistController->GetCurrentPlaylistName());
        title->repaint();
    }
    if (auto* info = dynamic_cast<SmartComponent*>(mCurrentPlaylistInfo)) {
        info->SetText(mPlaylistController->GetCurrentPlaylistInfo());
        info->repaint();
    }
    const std::string prefix = getName().toStdString() + kItemMiddle;
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    const std::vector<PlaylistSong>& songs = mPlaylistController->GetSongs();
    for (const PlaylistItem& item : items) {
        // The number in the name is the count of rows added so far, which equals the index the new
        // row will get: the first row ends in 0, the second in 1.
        const std::string rowName = prefix + std::to_string(mItems.size());
        if (item.isSong) {
            auto row = std::make_unique<SongDetailComponent>(rowName);
            row->mSongIndex = item.songIdx;
            row->mSongName = item.songName;
            // The song is found by its idx value and not by its position in the list. If none
            // matches, the row is still shown, only without its presets filled in.
            const auto song = std::find_if(songs.begin(), songs.end(),
                                           [&item](const PlaylistSong& s) { return s.idx == item.songIdx; });
            if (song != songs.end())
                row->mPresets = song->presets;
            row->SetText(item.songName);
            AddItem(std::move(row));
            // After the common look: a song row reads white on a clear background.
            Button& added = *mItems.back();
            added.SetTextColourOfState(false, juce::Colours::white);
            added.SetBackgroundColourOfState(false, juce::Colours::white.withAlpha(0.0f));
        } else {
            auto row = std::make_unique<PresetsDetailComponent>(rowName);
            row->mEntry = item.entry;
            row->mColour = mTextGreyColour.getARGB();
            AddItem(std::move(row));
        }
    }
    // Marks the loaded entry before the state update and the layout, so the fresh rows get their
    // toggle state as well as their selected look in one pass.
    HighlightItem(mPlaylistController->GetLoadedEntryIndex());
    UpdateItemsState();
    LayoutChildren();
}

void PlaylistComponent::UpdateItemsState()
{
    UserPresetsViewBase::UpdateItemsState();
}

// A row under a drag looks the same as a selected one, but the drop highlight stays out of
// mSelection, so dragging does not change what copy or delete act on.
bool PlaylistComponent::IsItemActive(int index) const
{
    return index == mDropHighlightIndex || mSelection.count(index) != 0;
}

// Stacks the visible rows from the top and sizes the view to fit them. With an item height of 20
// and a scale of 1.5 each row is 30 high and the rows start at 0, 30 and 60. Hidden rows take no
// space.
void PlaylistComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const juce::Font font = Text().GetBaseFont();
    const float fontSize = Text().GetFontSize();
    // The fraction is cut once, before stacking, so rows are all equally high and meet without
    // gaps: 21 at a scale of 1.25 is 26.25 and becomes 26.
    const int rowHeight = static_cast<int>(GetScale() * static_cast<float>(mItemHeight));
    int y = 0;
    for (const auto& item : mItems) {
        if (!item->isVisible())
            continue;
        item->SetTextX(GetTextX());
        item->Text().SetBaseFont(font);
        const bool preset = dynamic_cast<PresetsDetailComponent*>(item.get()) != nullptr;
        // Song rows act as headings and use a font 1.3 times as large, so a size of 10 becomes 13.
        // The clamp keeps the result above zero.
        item->Text().SetFontSize(preset ? fontSize : std::clamp(fontSize * 1.3f, 0.1f, 10000.0f));
        item->setBounds(0, y, getWidth(), rowHeight);
        item->repaint();
        y += rowHeight;
    }
    // The view never gets smaller than the minimum height component, or 10 when there is none.
    // Three rows of 30 in a minimum of 200 give a height of 200, which leaves empty space below
    // the rows that still belongs to this view.
    const int minimum = mMinimumHeightComponent != nullptr ? mMinimumHeightComponent->getHeight() : 10;
    const int height = std::max(y, minimum);
    if (height != getHeight())
        setSize(getWidth(), height);
    repaint();
}

// Answers false for an index outside the rows, so callers can pass the -1 of a failed lookup
// straight in. False therefore means "not a song" and does not prove that the row is a preset.
bool PlaylistComponent::IsSongRow(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < mItems.size() &&
           dynamic_cast<const SongDetailComponent*>(mItems[static_cast<size_t>(index)].get()) != nullptr;
}

// --- IView --------------------------------------------------------------------------

void PlaylistComponent::HighlightItem(int index)
{
    // Sets the toggle state of each row, so at most one row is marked as loaded and an index that
    // matches no row, such as -1, clears the mark. The selection is separate and stays as it is.
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(static_cast<int>(i) == index);
    repaint();
}

// Replaces the selection with one row and makes it the anchor. An index outside the rows leaves
// nothing selected, which is how -1 clears the selection. It only changes the display state and
// loads nothing.
void PlaylistComponent::SelectItem(int index)
{
    mSelection.clear();
    mAnchor = index;
    if (index >= 0 && static_cast<size_t>(index) < mItems.size()) {
        mSelection.insert(index);
        mSelectionKind = IsSongRow(index) ? kSongs : kPresets;
    } else {
        mSelectionKind = kNothing;
    }
    UpdateItemsState();
}

void PlaylistComponent::ScrollToItem(int index)
{
    // Scrolling can be held off through mSuppressScroll, and nothing happens before initialisation
    // has found the zoomable parent.
    if (mSuppressScroll || mZoomable == nullptr || index < 0 || static_cast<size_t>(index) >= mItems.size())
        return;
    const Button& row = *mItems[static_cast<size_t>(index)];
    OndrelViewport& viewport = mZoomable->GetViewport();
    // Only the vertical extent counts: a vertical scroll bar narrows the visible area.
    const juce::Rectangle<int> visible = viewport.getViewArea();
    // A row that is already fully visible does not move the list, so loading a neighbouring entry
    // does not make it jump.
    if (row.getY() >= visible.getY() && row.getBottom() <= visible.getBottom())
        return;
    // Puts the middle of the row at the middle of the visible height: a row at 400 that is 20
    // high, in a parent 200 high, gives 400 + 10 - 100 = 310.
    viewport.setViewPosition(0, row.getY() + row.getHeight() / 2 - mZoomable->getHeight() / 2);
}

// --- clicks and menus ---------------------------------------------------------------

void PlaylistComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    // A click that arrives while something is being dragged over the list belongs to the drag and
    // must not alter the selection.
    if (mIsDraggingOver)
        return;
    const int a = IndexOfItem(component);
    if (a < 0)
        return;
    const int k = IsSongRow(a) ? kSongs : kPresets;
    const bool shift = e.mods.isShiftDown();
    const bool command = e.mods.isCommandDown();
    // Ctrl is the command key here: only the context button opens the menu.
    const bool popup = e.mods.isPopupMenu();
    bool plain = false;
    // Extends the selection from the anchor to the clicked row in either direction, taking only
    // rows of the kind selected before this click. With the anchor on preset 2, a song at 4 and a
    // shift click on preset 5, the result is 2, 3 and 5. Holding command as well adds the range to
    // the existing selection instead of replacing it.
    if (shift && mAnchor >= 0) {
        if (!command)
            mSelection.clear();
        const int step = a >= mAnchor ? 1 : -1;
        for (int i = mAnchor;; i += step) {
            if ((mSelectionKind == kSongs && IsSongRow(i)) || (mSelectionKind == kPresets && !IsSongRow(i)))
                mSelection.insert(i);
            if (i == a)
                break;
        }
        // The anchor moves to the clicked row, so a following shift click starts from here and not
        // from where the first range began.
        mAnchor = a;
        mSelectionKind = k;
    } else if (command && mSelection.count(a) != 0 && !popup) {
        mSelection.erase(a);
        // With the row taken out there is no anchor left. A following shift click then skips the
        // range branch and is handled by one of the branches below it.
        mAnchor = -1;
    } else if (command) {
        // A selection built up with command clicks holds one kind of row: command-clicking a song
        // while presets are selected starts a new selection with that song.
        if (mSelectionKind != k)
            mSelection.clear();
        mSelection.insert(a);
        mAnchor = a;
        // The context button keeps an existing selection and only moves the anchor. With rows 1
        // and 2 selected and the button pressed on 5, the anchor becomes 5 and ActingSet yields
        // just row 5; pressed on 2, it yields both rows.
        mSelectionKind = k;
    } else if (popup) {
        if (mSelection.empty())
            mSelection.insert(a);
        mAnchor = a;
        mSelectionKind = k;
    } else {
        plain = true;
        if (!(mSelection.size() <= 1 && mSelection.count(a) != 0)) {
            mSelection.clear();
            mSelection.insert(a);
        }
        mAnchor = a;
        mSelectionKind = k;
    }
    if (mSelection.empty())
        mSelectionKind = kNothing;
    // The new look is applied before the menu opens or a preset loads, so the user sees which rows
    // are meant.
    UpdateItemsState();
    if (popup)
        OpenItemContextMenu(component);
    else if (plain && k == kPresets && !e.mouseWasDraggedSinceMouseDown())
        OnItemClicked(a);
}

void PlaylistComponent::OnItemClicked(int index)
{
    if (mPlaylistController != nullptr)
        mPlaylistController->LoadEntry(index, false);
}

void PlaylistComponent::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (IndexOfItem(component) < 0)
        return;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    juce::Component::SafePointer<SmartComponent> clicked(component);
    // The popup is opened from a posted call, after the current mouse event. The index is looked
    // up again there because the row may have moved, and a row that is gone makes the SafePointer
    // null.
    mPoster.Post([self, clicked] {
        // The rows may have been rebuilt meanwhile.
        if (self == nullptr || clicked == nullptr)
            return;
        const int row = self->IndexOfItem(clicked.getComponent());
        if (const auto* preset = dynamic_cast<const PresetsDetailComponent*>(clicked.getComponent())) {
            // Locked presets cannot be renamed by double click; songs have no such test.
            if (!preset->mEntry.locked)
                self->OpenPopupRenamePreset(row);
        } else if (dynamic_cast<const SongDetailComponent*>(clicked.getComponent()) != nullptr) {
            self->OpenPopupRenameSong(row);
        }
    });
}

void PlaylistComponent::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (IsSongRow(IndexOfItem(component)))
        Raise(BuiltInSignal::NewTooltipMessage, std::string(kSongTooltip));
}

void PlaylistComponent::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    if (IsSongRow(IndexOfItem(component)))
        Raise(BuiltInSignal::NewTooltipMessage, std::string());
}

// Decides which rows a command works on: the whole selection when the anchor is part of it,
// otherwise the anchor row alone, and nothing without an anchor.
std::set<int> PlaylistComponent::ActingSet() const
{
    if (mSelection.count(mAnchor) != 0)
        return mSelection;
    if (mAnchor >= 0)
        return {mAnchor};
    return {};
}

// Returns -2 when there is nothing to paste, which differs from -1, a position that PasteItems
// accepts. Otherwise the last pixel line inside the row is treated as a drop point: a row at 40
// that is 20 high is probed at 59.
int PlaylistComponent::PasteIndexAt(const juce::Component& row) const
{
    if (mPlaylistController == nullptr || mPlaylistController->GetCopiedItems().empty())
        return -2;
    return GetDropIndex({row.getX(), row.getBottom() - 1});
}

void PlaylistComponent::OpenItemContextMenu(const SmartComponent* item)
{
    const int row = IndexOfItem(item);
    if (row < 0 || mPlaylistController == nullptr)
        return;
    // Worked out before the menu opens and captured as a number, because the row component may no
    // longer exist when the user picks an entry.
    const int pasteIndex = PasteIndexAt(*item);
    const bool any = !mSelection.empty();
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename", mAnchor >= 0);
    if (mSelectionKind == kPresets)
        menu.addItem(kCopy, "Copy", any);
    menu.addItem(kPaste, "Paste", !mPlaylistController->GetCopiedItems().empty() && pasteIndex >= -1);
    menu.addItem(kDelete, "Delete", any);
    if (mSelectionKind == kPresets)
        menu.addItem(kDuplicate, "Duplicate", any);
    juce::Component::SafePointer<PlaylistComponent> self(this);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [self, row, pasteIndex](int result) {
        if (self == nullptr)
            return;
        switch (result) {
        case kCopy: self->CopyCurrentSelection(); break;
        case kRename:
            if (self->IsSongRow(row))
                self->OpenPopupRenameSong(row);
            else
                self->OpenPopupRenamePreset(row);
            break;
        case kPaste: self->PasteItems(pasteIndex); break;
        case kDelete: self->OpenPopupDeleteCurrentSelection(); break;
        case kDuplicate: self->DuplicateCurrentSelection(); break;
        // Any other result, such as closing the menu without a choice, only refreshes the look of
        // the rows.
        default: self->UpdateItemsState(); break;
        }
    });
}

void PlaylistComponent::OpenPlaylistMenu()
{
    if (mPlaylistController == nullptr)
        return;
    const std::string word = PlaylistController::GetPlaylistWord(false);
    // Each entry acts on the open playlist: without one they are offered disabled, and the menu says why.
    const bool open = !mPlaylistController->GetCurrentPlaylistName().empty();
    juce::PopupMenu menu;
    if (!open)
        menu.addSectionHeader("Open a " + juce::String(word).toLowerCase().toStdString() + " first");
    menu.addItem(kRenamePlaylist, "Rename " + word, open);
    menu.addItem(kSavePlaylistAs, "Save " + word + " As", open);
    menu.addItem(kExportPlaylist, "Export " + word, open);
    menu.addItem(kDeletePlaylist, "Delete " + word, open);
    mPlaylistController->AddPlaylistMenuItems(menu, *this, mPlaylistController->GetCurrentPlaylistName());
    juce::Component::SafePointer<PlaylistComponent> self(this);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [self](int result) {
        // The playlist can be closed while the menu is up, so the condition that enabled the
        // entries is tested again before acting.
        if (self == nullptr || self->mPlaylistController == nullptr ||
            self->mPlaylistController->GetCurrentPlaylistName().empty())
            return;
        // Rename, export and delete are only announced as signals, and whatever the page connects
        // to them does the work; saving under another name is handled by this view. Results from
        // the entries the controller added match none of these and are ignored here.
        if (result == kRenamePlaylist)
            DeclarativeUI::EmitOwnedSignal(self->mRenamePlaylist);
        else if (result == kSavePlaylistAs)
            self->OpenPopupDuplicatePlaylist();
        else if (result == kExportPlaylist)
            DeclarativeUI::EmitOwnedSignal(self->mExportPlaylist);
        else if (result == kDeletePlaylist)
            DeclarativeUI::EmitOwnedSignal(self->mDeletePlaylist);
    });
}

// --- keys ---------------------------------------------------------------------------

bool PlaylistComponent::keyPressed(const juce::KeyPress& key)
{
    if (mPlaylistController == nullptr)
        return false;
    const int current = mPlaylistController->GetLoadedEntryIndex();
    // While no entry of the playlist is loaded Up and Down move the focus among the items (Return on one
    // is its click); then they step the loaded preset. Tab from an item goes on along the keyboard layers.
    if (PassTabFromItem(key) || (current == -1 && FocusNeighbourItem(key)))
        return true;
    if (key.getKeyCode() == juce::KeyPress::tabKey)
        return SmartComponent::keyPressed(key);
    const int code = key.getKeyCode();
    const int count = static_cast<int>(mPlaylistController->GetItems().size());
    const bool up = code == juce::KeyPress::upKey;
    if ((up || code == juce::KeyPress::downKey) && current != -1) {
        // At the first or last item the key is still reported as handled, so it does not travel on
        // to another component.
        if (up ? current <= 0 : current >= count - 1)
            return true;
        const int step = up ? -1 : 1;
        const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
        // Steps over songs to the next preset, moving the loaded index along without loading. In
        // the order song, A, song, B with A loaded, Down marks index 2 and then loads B at 3. Up
        // from A marks the song at 0 and the loop ends with no new preset loaded.
        for (int i = current + step; i >= 0 && i < count; i += step) {
            if (items[static_cast<size_t>(i)].isSong) {
                mPlaylistController->SetLoadedEntryIndex(i);
                continue;
            }
            mPlaylistController->LoadEntry(i, false);
            break;
        }
        return true;
    }
    // The remaining keys all act on selected rows; without any, the key is left for others to
    // handle.
    if (mSelection.empty())
        return false;
    const juce::ModifierKeys mods = key.getModifiers();
    if (code == juce::KeyPress::deleteKey && !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown() &&
        !mods.isCommandDown()) {
        OpenPopupDeleteCurrentSelection();
        return true;
    }
    if (!mods.isCommandDown())
        return false;
    // With Ctrl held the text character may be a control code: the key code tells the letter.
    const auto is = [&key, code](char letter) {
        const auto lower = [](juce::juce_wchar c) { return juce::CharacterFunctions::toLowerCase(c); };
        return lower(static_cast<juce::juce_wchar>(code)) == letter || lower(key.getTextCharacter()) == letter;
    };
    if (is('c'))
        CopyCurrentSelection();
    else if (is('d'))
        DuplicateCurrentSelection();
    else if (is('v'))
        PasteItems(*mSelection.rbegin());
    else
        return false;
    return true;
}

// --- editing ------------------------------------------------------------------------

void PlaylistComponent::CopyCurrentSelection()
{
    if (mPlaylistController != nullptr)
        mPlaylistController->CopyItems(ActingSet());
}

// Works by copying and pasting at the last selected row, so it goes through the same copied items
// as the Copy command. The selection is tested twice because the posted part runs later, when the
// rows may have changed.
void PlaylistComponent::DuplicateCurrentSelection()
{
    if (mPlaylistController == nullptr || mSelection.empty())
        return;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mPoster.Post([self] {
        if (self == nullptr || self->mPlaylistController == nullptr || self->mSelection.empty())
            return;
        self->CopyCurrentSelection();
        if (self->mPlaylistController->PasteCopiedElements(*self->mSelection.rbegin(), {}))
            self->mPlaylistController->RefreshCurrentPlaylist();
    });
}

// Accepts -1 and greater, and turns away the -2 that PasteIndexAt gives for nothing to paste. The
// playlist is refreshed only if the controller reports that something was pasted.
void PlaylistComponent::PasteItems(int index)
{
    if (index < -1 || mPlaylistController == nullptr)
        return;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mPoster.Post([self, index] {
        if (self != nullptr && self->mPlaylistController != nullptr &&
            self->mPlaylistController->PasteCopiedElements(index, {}))
            self->mPlaylistController->RefreshCurrentPlaylist();
    });
}

void PlaylistComponent::OpenPopupDeleteCurrentSelection()
{
    if (mSelection.empty() || mMessagePopup == nullptr || mPlaylistController == nullptr)
        return;
    // Follows the same rule as ActingSet, so the question names the number of rows that will be
    // affected. Three selected presets with the anchor among them give "3 Presets"; an anchor
    // outside the selection gives "1 Preset".
    const int n = mSelection.count(mAnchor) != 0 ? static_cast<int>(mSelection.size()) : 1;
    const std::string noun = mSelectionKind == kPresets ? std::string("Preset") + (n >= 2 ? "s" : "")
                                                        : PlaylistController::GetSongWord(n > 1);
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage("Are you sure you want to delete " + std::to_string(n) + " " + noun + " ?\n");
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    // The count is fixed when the popup opens, but the rows are read from the view only on
    // acceptance, which is why DeleteCurrentSelection checks them again.
    mMessagePopup->SetButton(0, "Ok", [self, n] {
        if (self != nullptr)
            self->DeleteCurrentSelection(n);
        return true;
    }, true, true);
    mMessagePopup->Open();
}

void PlaylistComponent::DeleteCurrentSelection(int count)
{
    if (mPlaylistController == nullptr)
        return;
    // A count above one means the whole selection, otherwise just the anchor. An anchor of -1
    // stands for no row and is removed, which can leave nothing to delete.
    std::set<int> rows = count > 1 ? mSelection : std::set<int>{mAnchor};
    rows.erase(-1);
    const int items = static_cast<int>(mPlaylistController->GetItems().size());
    // The rows may be stale once the playlist changed under the popup.
    for (auto it = rows.begin(); it != rows.end();)
        it = *it >= items ? rows.erase(it) : std::next(it);
    if (rows.empty())
        return;
    if (mSelectionKind == kPresets) {
        mPlaylistController->DeletePresetItems(rows);
    } else {
        std::vector<std::string> names;
        // Songs are deleted by name, so the rows are translated into names while the items still
        // match the row numbers.
        for (const PlaylistSong& song : mPlaylistController->GetSongsOfItems(rows))
            names.push_back(song.name);
        mPlaylistController->DeleteSongs(mPlaylistController->GetCurrentPlaylistName(), names);
        // The songs' presets may have been the last users of their database rows.
        if (PresetBrowserController* browser = mPlaylistController->GetBrowser())
            browser->RemoveOrphanEntries(true);
    }
    mPlaylistController->RefreshCurrentPlaylist();
}

// Selects the row of the controller's current entry and then asks through the usual delete popup.
// The first matching row is taken; if no row matches, the selection stays empty and no popup
// opens.
void PlaylistComponent::DeleteCurrentPreset()
{
    if (mPlaylistController == nullptr || mPlaylistController->GetCurrentEntryUuid().empty())
        return;
    mSelection.clear();
    mSelectionKind = kPresets;
    const std::string uuid = mPlaylistController->GetCurrentEntryUuid();
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].isSong && items[i].entry.uuid == uuid) {
            mSelection.insert(static_cast<int>(i));
            mAnchor = static_cast<int>(i);
            break;
        }
    OpenPopupDeleteCurrentSelection();
}

// --- name popups --------------------------------------------------------------------

void PlaylistComponent::ShowError(const std::string& error)
{
    OpenMessagePopup("Error", error, false);
}

// Shared by all the name popups here. The accept callback runs only after the view and its
// controller were found alive, so callbacks may use both without testing them again. They return
// false and fill in the error text to report a failure.
void PlaylistComponent::OpenNamePopup(const std::string& text, const std::string& title, const char* glyph,
                                      std::function<bool(const std::string&, std::string&)> accept)
{
    if (mTextInputPopup == nullptr || mPlaylistController == nullptr)
        return;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mTextInputPopup->Setup(
        [self, accept = std::move(accept)](const std::string& name) {
            std::string error;
            if (self != nullptr && self->mPlaylistController != nullptr && !accept(name, error))
                self->ShowError(error);
            // True is returned after a failure as well: the error appears in its own message popup
            // and the typed name is not offered again.
            return true;
        },
        text, title, glyph, kMaxNameLength);
    mTextInputPopup->Open();
}

void PlaylistComponent::OpenPopupRenameSong(int row)
{
    const auto* song = row >= 0 && static_cast<size_t>(row) < mItems.size()
                           ? dynamic_cast<const SongDetailComponent*>(mItems[static_cast<size_t>(row)].get())
                           : nullptr;
    if (song == nullptr || mPlaylistController == nullptr)
        return;
    PlaylistController* controller = mPlaylistController;
    // The name is copied because the row may be rebuilt before the user confirms. An index outside
    // the rows or on a preset has already ended the method above.
    const std::string oldName = song->mSongName;
    OpenNamePopup(oldName, "Rename " + PlaylistController::GetSongWord(false), kRenameGlyph,
                  [controller, oldName](const std::string& name, std::string& error) {
                      return controller->RenameSong(controller->GetCurrentPlaylistName(), oldName, name, error);
                  });
}

void PlaylistComponent::OpenPopupRenamePreset(int row)
{
    const auto* preset = row >= 0 && static_cast<size_t>(row) < mItems.size()
                             ? dynamic_cast<const PresetsDetailComponent*>(mItems[static_cast<size_t>(row)].get())
                             : nullptr;
    if (preset == nullptr || mPlaylistController == nullptr)
        return;
    // A copy of the entry, so the rename still targets the same name and uuid if the rows are
    // rebuilt while the popup is open.
    const PlaylistPresetEntry entry = preset->mEntry;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    OpenNamePopup(entry.name, "Rename Preset", kRenameGlyph, [self, entry](const std::string& name, std::string& error) {
        PlaylistController& controller = *self->mPlaylistController;
        if (!controller.RenamePreset(controller.GetCurrentPlaylistName(), entry.name, entry.uuid, name, error))
            return false;
        const std::vector<PlaylistItem>& items = controller.GetItems();
        const int current = controller.GetLoadedEntryIndex();
        // The signal goes out only if the renamed preset is the loaded one. With index 3 loaded,
        // renaming the preset at 5 stays silent unless both share the same uuid.
        if (current >= 0 && static_cast<size_t>(current) < items.size() && !items[static_cast<size_t>(current)].isSong &&
            items[static_cast<size_t>(current)].entry.uuid == entry.uuid)
            DeclarativeUI::EmitOwnedSignal(self->mRenamePresetDone, name);
        return true;
    });
}

void PlaylistComponent::OpenPopupAddSong()
{
    // A song needs an open playlist to go into; an empty playlist name means that none is open.
    if (mPlaylistController == nullptr || mPlaylistController->GetCurrentPlaylistName().empty())
        return;
    PlaylistController* controller = mPlaylistController;
    OpenNamePopup(controller->MakeUniqueSongName(), "New " + PlaylistController::GetSongWord(false), kNewGlyph,
                  [controller](const std::string& name, std::string& error) {
                      return controller->AddSong(controller->GetCurrentPlaylistName(), name, error, true);
                  });
}

void PlaylistComponent::OpenPopupDuplicatePlaylist()
{
    if (mPlaylistController == nullptr)
        return;
    PlaylistController* controller = mPlaylistController;
    // Taken when the popup opens, so the playlist that gets copied stays the same even if another
    // one is opened before the name is confirmed.
    const std::string current = controller->GetCurrentPlaylistName();
    OpenNamePopup(current, "Save " + PlaylistController::GetPlaylistWord(false) + " As", kNewGlyph,
                  [controller, current](const std::string& name, std::string& error) {
                      return controller->DuplicatePlaylist(current, name, error);
                  });
}

} // namespace Ondrel::JuceOndrelLib
