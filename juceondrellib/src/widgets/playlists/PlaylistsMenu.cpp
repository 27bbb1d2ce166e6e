/*
 * Shows the playlists as a column of rows and turns clicks, context menus, drags and drops on them
 * into calls on the playlist controller, which holds the lists. Row positions stand for positions
 * in the controller's list, so RefreshPlaylists rebuilds the rows in that order. Which row looks
 * active is decided by three things in turn: a forced highlight, a drop hovering over a row, and
 * the open playlist. A drag from this column reorders it; one from elsewhere opens the playlist it
 * rests on and adds its presets or editor rows when dropped.
 */
#include "widgets/playlists/PlaylistsMenu.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/IMessagePopup.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/playlists/PlaylistDetailComponent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// SetMenu comes first, so that the controller knows this menu while it reloads the playlists. If
// the controller already has a current playlist, it is put into playlist mode as well.
PlaylistsMenu::PlaylistsMenu(const std::string& name, Ondrel::IPresetManager& presetManager,
                             PlaylistController* controller)
    : UserPresetsViewBase(name), mPlaylistController(controller), mPresetManager(presetManager)
{
    mDrawSeparators = false;
    if (mPlaylistController == nullptr)
        return;
    mPlaylistController->SetMenu(this);
    if (!mPlaylistController->GetCurrentPlaylistName().empty()) {
        OpenPlaylistsView();
        mPlaylistController->SetPlaylistMode(true);
    }
    mPlaylistController->ReloadPlaylists();
}

PlaylistsMenu::~PlaylistsMenu()
{
    // The timer is stopped before anything else, since its callback works on the rows; the
    // controller then forgets its pointer to this menu.
    stopTimer();
    if (mPlaylistController != nullptr)
        mPlaylistController->SetMenu(nullptr);
}

std::unique_ptr<PlaylistsMenu> PlaylistsMenu::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SShared& shared)
{
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    PresetBrowserController* browser = presetManager->GetPresetBrowserController();
    auto menu = std::make_unique<PlaylistsMenu>(name, *presetManager,
                                                dynamic_cast<PlaylistController*>(browser->GetPlaylistController()));
    menu->ReadViewAttributes(node, shared);
    // Rows get the icon while RefreshPlaylists builds them, so only a rebuild after this line
    // shows it; InitAfterAllGUILoaded does one.
    menu->mItemIcon = GetIconAttribute(node, shared);
    return menu;
}

bool PlaylistsMenu::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "OpenPlaylistsView")
        return MakeOwnedSignal(mOpenPlaylistsView, *this, name, e_void_void);
    if (name == "OpenAllSoundsView")
        return MakeOwnedSignal(mOpenAllSoundsView, *this, name, e_void_void);
    return UserPresetsViewBase::RegisterSignalImpl(name);
}

bool PlaylistsMenu::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    // Each acts on the open playlist, and only with a controller.
    const auto onCurrent = [this](void (PlaylistsMenu::*action)(const std::string&)) {
        // The name is asked for when the slot fires, not when it is registered, so the action
        // meets the playlist open at that time.
        return Void([this, action] {
            if (mPlaylistController != nullptr)
                (this->*action)(mPlaylistController->GetCurrentPlaylistName());
        });
    };
    if (name == "ExitPlaylists")
        RegisterSlot(name, e_void_void, Void([this] {
                         if (mPlaylistController != nullptr)
                             mPlaylistController->SetPlaylistMode(false);
                     }));
    else if (name == "RenameCurrentPlaylist")
        RegisterSlot(name, e_void_void, onCurrent(&PlaylistsMenu::OpenPopupRenamePlaylist));
    else if (name == "DeleteCurrentPlaylist")
        RegisterSlot(name, e_void_void, onCurrent(&PlaylistsMenu::OpenPopupDeletePlaylist));
    else if (name == "ExportCurrentPlaylist")
        RegisterSlot(name, e_void_void, onCurrent(&PlaylistsMenu::ExportPlaylist));
    else if (name == "DragEnded")
        RegisterSlot(name, e_void_void, Void([this] {
                         mDraggingLine->setVisible(false);
                         ClearDragState();
                     }));
    else
        return UserPresetsViewBase::RegisterSlotImpl(name);
    return true;
}

void PlaylistsMenu::OpenPlaylistsView()
{
    DeclarativeUI::EmitOwnedSignal(mOpenPlaylistsView);
}

void PlaylistsMenu::RefreshPlaylists(bool rebuild)
{
    // Without rebuild the rows stay and are only placed again. With it they all go, and a forced
    // highlight too, because its index was meant for the old rows.
    if (rebuild) {
        ClearItems();
        mHighlightedIndex = -1;
        if (mPlaylistController != nullptr)
            for (const PlaylistEntry& entry : mPlaylistController->GetPlaylists()) {
                auto item = std::make_unique<PlaylistDetailComponent>(getName().toStdString() + kItemMiddle +
                                                                      std::to_string(mItems.size()));
                // The row keeps the playlist's name besides its index, since the context menu and
                // drops address the playlist by name.
                item->mPlaylistName = entry.name;
                item->mPlaylistIndex = entry.idx;
                item->SetText(entry.name);
                item->Text().SetEllipsisOn(true);
                if (!mItemIcon.mIconText.empty())
                    item->SetIconAttributes(mItemIcon);
                AddItem(std::move(item));
            }
    }
    LayoutChildren();
}

// Forces one row to look active in place of the open playlist, until a click or a rebuild sets the
// index back to -1.
void PlaylistsMenu::SetHighlightedPlaylist(int index)
{
    if (index == mHighlightedIndex)
        return;
    mHighlightedIndex = index;
    UpdateItemsState();
}

void PlaylistsMenu::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float scale = GetScale();
    const int h = static_cast<int>(static_cast<float>(mItemHeight) * scale);
    const int spacing = static_cast<int>(mItemSpacing * scale);
    // Finds the last visible row, because the spacing goes between rows and not after the last
    // one; hidden rows take no room.
    size_t lastVisible = mItems.size();
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->isVisible())
            lastVisible = i;
    int y = 0;
    for (size_t i = 0; i < mItems.size(); ++i) {
        Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        item.Text().SetBaseFont(Text().GetBaseFont());
        item.Text().SetFontSize(Text().GetFontSize());
        item.setBounds(0, y, getWidth(), h);
        item.repaint();
        // With a row height of 40, a spacing of 4 and a scale of 1.5, three rows of 60 stand at 0,
        // 66 and 132, and y ends at 192.
        y += h;
        if (i != lastVisible)
            y += spacing;
    }
    // An empty list still gets the height of one row, so the menu does not shrink to nothing.
    const int height = std::max(h, y);
    if (height > 0 && height != getHeight())
        setSize(getWidth(), height);
    UpdateItemsState();
    repaint();
}

bool PlaylistsMenu::IsItemActive(int index) const
{
    // A forced highlight overrides the other two answers: with it at 2 and playlist 0 open, only
    // row 2 is active.
    if (mHighlightedIndex >= 0)
        return index == mHighlightedIndex;
    if (mDropHover)
        return index >= 0 && static_cast<size_t>(index) == mDropIndex;
    if (mPlaylistController == nullptr || !mPlaylistController->IsPlaylistMode() ||
        mPlaylistController->GetCurrentPlaylistName().empty())
        return false;
    const std::vector<PlaylistEntry>& playlists = mPlaylistController->GetPlaylists();
    return index >= 0 && static_cast<size_t>(index) < playlists.size() &&
           playlists[static_cast<size_t>(index)].name == mPlaylistController->GetCurrentPlaylistName();
}

void PlaylistsMenu::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(shared);
    setVisible(true);
    if (mPlaylistController == nullptr)
        return;
    RefreshPlaylists(true);
    if (!mPlaylistController->IsPlaylistMode())
        return;
    // Emitted again here, because in the constructor RegisterSignalImpl had not yet made the
    // signal.
    OpenPlaylistsView();
    // The editor shows the entry the controller kept selected.
    const int selected = mPlaylistController->GetCurrentEntryIndex();
    // The size is cast to int so that a selection of -1 compares as smaller; against a size_t it
    // would turn into a huge number and be skipped.
    if (selected < static_cast<int>(mPlaylistController->GetItems().size()))
        mPlaylistController->SetCurrentEntryIndex(selected, true);
}

void PlaylistsMenu::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (dynamic_cast<Button*>(component) == nullptr)
        return;
    const int index = IndexOfItem(component);
    mHighlightedIndex = -1;
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown()) {
        OpenItemContextMenu(component);
        component->mouseExit(e);
    } else if (!e.mouseWasDraggedSinceMouseDown()) {
        // Reached only by a click without a drag, so that letting go of a dragged row opens
        // nothing.
        OnItemClicked(index);
    }
    UpdateItemsState();
    if (mPlaylistController != nullptr)
        mPlaylistController->RefreshHardwareBrowser();
}

bool PlaylistsMenu::keyPressed(const juce::KeyPress& key)
{
    return PassTabFromItem(key) || FocusNeighbourItem(key) || UserPresetsViewBase::keyPressed(key);
}

// Opens a playlist for a click and for the hover timer alike. An index of -1, a row not found,
// ends in a new layout only. The playlist is set before the mode and the page, so the page opens
// on the right list.
void PlaylistsMenu::OnItemClicked(int index)
{
    if (mPlaylistController != nullptr && index >= 0 &&
        static_cast<size_t>(index) < mPlaylistController->GetPlaylists().size()) {
        const std::string name = mPlaylistController->GetPlaylist(index).name;
        if (!name.empty()) {
            mPlaylistController->SetPlaylist(name);
            mPlaylistController->SetPlaylistMode(true);
            OpenPlaylistsView();
        }
    }
    LayoutChildren();
}

void PlaylistsMenu::OpenItemContextMenu(const SmartComponent* item)
{
    const auto* playlist = dynamic_cast<const PlaylistDetailComponent*>(item);
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addItem(kDelete, "Delete");
    menu.addItem(kExport, "Export");
    // Only the name is kept for the callback, since the rows may have been rebuilt by the time a
    // choice is made.
    const std::string name = playlist != nullptr ? playlist->mPlaylistName : std::string();
    if (playlist != nullptr && mPlaylistController != nullptr)
        mPlaylistController->AddPlaylistMenuItems(menu, *this, name);
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [self, name](int result) {
        if (self == nullptr)
            return;
        // Catches the 0 of a dismissed menu and any added id outside the four actions. The test
        // relies on kDuplicate and kDelete lying between kRename and kExport, so a new action has
        // to stay within that range.
        if (name.empty() || result < kRename || result > kExport) {
            self->UpdateItemsState();
            return;
        }
        if (result == kRename)
            self->OpenPopupRenamePlaylist(name);
        else if (result == kDuplicate)
            self->OpenPopupDuplicatePlaylist(name);
        else if (result == kDelete)
            self->OpenPopupDeletePlaylist(name);
        else
            self->ExportPlaylist(name);
    });
}

void PlaylistsMenu::ShowError(const std::string& error)
{
    OpenMessagePopup("Error", error, false);
}

void PlaylistsMenu::OpenPopupRenamePlaylist(const std::string& name)
{
    if (mTextInputPopup == nullptr || mPlaylistController == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mTextInputPopup->Setup(
        [self, name](const std::string& newName) {
            if (self != nullptr)
                self->RenamePlaylist(name, newName);
            // Answers true even when the new name is refused; the reason then appears in the
            // message popup through ShowError.
            return true;
        },
        name, "Rename " + PlaylistController::GetPlaylistWord(false), kRenameGlyph, kMaxNameLength);
    mTextInputPopup->Open();
}

void PlaylistsMenu::OpenPopupDuplicatePlaylist(const std::string& name)
{
    if (mTextInputPopup == nullptr || mPlaylistController == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mTextInputPopup->Setup(
        [self, name](const std::string& newName) {
            std::string error;
            if (self != nullptr && self->mPlaylistController != nullptr &&
                !self->mPlaylistController->DuplicatePlaylist(name, newName, error))
                self->ShowError(error);
            return true;
        },
        name, "Duplicate " + PlaylistController::GetPlaylistWord(false), kRenameGlyph, kMaxNameLength);
    mTextInputPopup->Open();
}

void PlaylistsMenu::OpenPopupDeletePlaylist(const std::string& name)
{
    if (mMessagePopup == nullptr || mPlaylistController == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage("Are you sure you want to delete " + name + " ?");
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    MessagePopup* popup = mMessagePopup;
    mMessagePopup->SetButton(0, "Ok", [self, name, popup] {
        // The order matters: a menu that is gone ends the matter at once. After a false from
        // DeletePlaylist the controller is known to exist, for without one that method answers
        // true, so the message below can ask it for the reason.
        if (self == nullptr || self->DeletePlaylist(name))
            return true;
        // The popup stays, telling why the playlist stays.
        popup->TellError("the " + juce::String(PlaylistController::GetPlaylistWord(false)).toLowerCase().toStdString() +
                         " \"" + name + "\" stays: " + self->mPlaylistController->GetLastDeleteFailure());
        return false;
    }, true, true);
    mMessagePopup->Open();
}

// False only when the controller refuses and names a reason; a refusal without one counts as done,
// as there would be nothing to tell.
bool PlaylistsMenu::DeletePlaylist(const std::string& name)
{
    if (mPlaylistController == nullptr)
        return true;
    // The open one deleted leaves the page through LeaveGonePlaylist, as one gone elsewhere does.
    return mPlaylistController->DeletePlaylist(name) || mPlaylistController->GetLastDeleteFailure().empty();
}

void PlaylistsMenu::LeaveGonePlaylist()
{
    DeclarativeUI::EmitOwnedSignal(mOpenAllSoundsView);
}

void PlaylistsMenu::ExportPlaylist(const std::string& name)
{
    // The toolbar's export, as for a bank: one chooser folder, extension and message for every archive.
    if (mPlaylistController == nullptr || name.empty() || mPlaylistController->GetBrowser() == nullptr)
        return;
    if (IBrowserToolbar* toolbar = mPlaylistController->GetBrowser()->GetToolbar())
        toolbar->onExportPlaylist(name);
}

void PlaylistsMenu::RenamePlaylist(const std::string& oldName, const std::string& newName)
{
    std::string error;
    if (mPlaylistController != nullptr && !mPlaylistController->RenamePlaylist(oldName, newName, error))
        ShowError(error);
}

// --- reordering --------------------------------------------------------------------

void PlaylistsMenu::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    if (juce::roundToInt(e.getDistanceFromDragStart()) <= kDragThreshold || dynamic_cast<Button*>(component) == nullptr)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Drag events keep coming while the button is held, so a drag already running must keep a
    // second one from starting.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    const int index = IndexOfItem(component);
    if (index < 0)
        return;
    mSelection = {index};
    mAnchor = index;
    UpdateItemsState();
    juce::Image image(juce::Image::ARGB, std::max(1, component->getWidth()), std::max(1, component->getHeight()), true);
    {
        juce::Graphics g(image);
        component->paintEntireComponent(g, false);
    }
    image.multiplyAllAlphas(0.7f);
    // Puts the picture above the pointer: caught at (30, 10) in a row 40 high, the offset is (-30,
    // -50), so its lower edge lies 10 pixels above the pointer and does not cover the spot aimed
    // at.
    const juce::Point<int> offset(-e.getPosition().getX(), -(component->getHeight() + e.getPosition().getY()));
    container->startDragging(kReorderDragDescription, this, juce::ScaledImage(image), false, &offset);
}

// Gives the row after which a drop goes, -1 for before the first and -2 for no place. With rows at
// 0 to 40 and 46 to 86, y = 50 is in the upper half of row 1 and gives 0, while y = 70 gives 1.
int PlaylistsMenu::DropPositionAt(juce::Point<int> point) const
{
    if (mItems.empty())
        return -2;
    int previousBottom = -1;
    int lastBottom = 0;
    for (size_t i = 0; i < mItems.size(); ++i) {
        const Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        // A row also answers for the gap above it, so y = 43 between these two rows still finds
        // row 1 and gives 0.
        const int top = previousBottom < 0 ? item.getY() : previousBottom;
        if (point.x >= item.getX() && point.x < item.getRight() && point.y >= top && point.y < item.getBottom())
            return point.y < item.getY() + item.getHeight() / 2 ? static_cast<int>(i) - 1 : static_cast<int>(i);
        previousBottom = item.getBottom();
        lastBottom = item.getBottom();
    }
    // Level with the rows but beside them is no place; below the last visible row means the end of
    // the list.
    if (point.y >= 0 && point.y < getHeight() && point.y < lastBottom)
        return -2;
    return static_cast<int>(mItems.size()) - 1;
}

void PlaylistsMenu::PlaceDraggingLine(int position)
{
    if (position >= static_cast<int>(mItems.size())) {
        mDraggingLine->setVisible(false);
        return;
    }
    // The line lies on the lower edge of the row it follows, or at the top for a position below 0.
    // A bottom of 132 in a menu 132 high is held to 129, so that all three pixels stay inside.
    const int bottom = position >= 0 ? mItems[static_cast<size_t>(position)]->getBottom() : 0;
    const int y = bottom < 1 ? 0 : std::clamp(bottom - 1, 0, std::max(0, getHeight() - 3));
    mDraggingLine->setBounds(0, y, getWidth(), 3);
    mDraggingLine->setVisible(true);
    mDraggingLine->toFront(false);
}

// --- drops ------------------------------------------------------------------------

bool PlaylistsMenu::isInterestedInDragSource(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return true;
    const auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    return source != nullptr && source->CountDraggedPresets() > 0;
}

void PlaylistsMenu::itemDragEnter(const SourceDetails&)
{
    mDropHover = false;
    mDropIndex = 0;
    UpdateItemsState();
}

void PlaylistsMenu::itemDragMove(const SourceDetails& details)
{
    // A reordering only moves the line; it leaves mDropHover unset, so no playlist opens under it.
    if (details.sourceComponent.get() == this) {
        PlaceDraggingLine(DropPositionAt(details.localPosition));
        return;
    }
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (dynamic_cast<PlaylistDetailComponent*>(mItems[i].get()) == nullptr ||
            !mItems[i]->getBounds().contains(details.localPosition))
            continue;
        // The playlist that the wait has already opened is left alone, or each further move over
        // its row would start the wait and open it again.
        if (mHasOpened && mOpenedIndex == i)
            return;
        mDropIndex = i;
        mDropHover = true;
        UpdateItemsState();
        mDropSource = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
        // Every move restarts the wait: the playlist opens once the pointer rests.
        startTimer(kHoverOpenMs);
        if (juce::Component* source = details.sourceComponent.get())
            source->setMouseCursor(juce::MouseCursor::CopyingCursor);
        return;
    }
    // Over no row the wait ends, and a drop here finds mDropHover false and adds nothing.
    stopTimer();
    mDropHover = false;
    mDropIndex = 0;
    UpdateItemsState();
}

void PlaylistsMenu::timerCallback()
{
    // A JUCE timer repeats until it is stopped, and this one is to fire once per rest.
    stopTimer();
    if (!mDropHover || mDropSource == nullptr)
        return;
    mOpenedIndex = mDropIndex;
    mHasOpened = true;
    OnItemClicked(static_cast<int>(mDropIndex));
}

// Uses the controller untested, as itemDropped checks it first. A playlist without songs is given
// one, named with the song word and 1; if that fails, the error is shown and nothing is pasted.
void PlaylistsMenu::DropEditorRows(const std::string& playlist)
{
    std::vector<PlaylistSong> songs;
    mPlaylistController->GetSongs(playlist, songs);
    std::string error;
    // The copied rows need a song to go to.
    if (songs.empty() &&
        !mPlaylistController->AddSong(playlist, PlaylistController::GetSongWord(false) + " 1", error, true)) {
        ShowError(error);
        return;
    }
    mPlaylistController->PasteCopiedElements(-2, playlist);
    if (playlist == mPlaylistController->GetCurrentPlaylistName())
        mPlaylistController->RefreshPlaylist(playlist);
}

void PlaylistsMenu::ClearDragState()
{
    mHasOpened = false;
    mOpenedIndex = 0;
    mDropHover = false;
    mDropIndex = 0;
    UpdateItemsState();
}

void PlaylistsMenu::itemDragExit(const SourceDetails& details)
{
    stopTimer();
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mDraggingLine->setVisible(false);
    ClearDragState();
}

void PlaylistsMenu::itemDropped(const SourceDetails& details)
{
    stopTimer();
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mHasOpened = false;
    if (details.sourceComponent.get() == this) {
        mDraggingLine->setVisible(false);
        const int position = DropPositionAt(details.localPosition);
        // Needs a row caught by onSmartComponentMouseDrag and a real place to go. Row 2 dropped on
        // the upper half of row 0 gives MovePlaylist(2, -1), which means before the first.
        if (mPlaylistController != nullptr && mAnchor >= 0 && position != -2)
            mPlaylistController->MovePlaylist(mAnchor, position);
        return;
    }
    auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    // The target counts only while mDropHover is set, and the index is checked again because the
    // rows may have been rebuilt since the last move.
    const auto* playlist = mDropHover && mDropIndex < mItems.size()
                               ? dynamic_cast<const PlaylistDetailComponent*>(mItems[mDropIndex].get())
                               : nullptr;
    // The editor is known by both its type and its drag description. Its rows are pasted as copied
    // elements, while preset drags hand over paths.
    const bool fromEditor = dynamic_cast<PlaylistComponent*>(details.sourceComponent.get()) != nullptr &&
                            details.description.toString() == PlaylistComponent::kDragDescription;
    if (playlist != nullptr && source != nullptr && source == mDropSource && mPlaylistController != nullptr &&
        fromEditor && !mPlaylistController->IsFixedLayout()) {
        DropEditorRows(playlist->mPlaylistName);
    } else if (playlist != nullptr && source != nullptr && source == mDropSource && mPlaylistController != nullptr &&
               details.description.toString() == kPresetDragDescription) {
        std::vector<std::string> paths;
        // Each preset is reported to the statistics by itself, but the paths go to the playlist in
        // a single call and in the order they were taken.
        for (const DraggedPreset& preset : source->TakeDraggedPresets()) {
            mPresetManager.AddStatisticsEvent("Preset", "DropInPlaylist",
                                              MakePresetDescriptionJson(preset.preset.id, false), 1);
            paths.push_back(preset.path);
        }
        mPlaylistController->AddPresets(paths, playlist->mPlaylistName, -1);
    }
    mDropHover = false;
    mDropIndex = 0;
    UpdateItemsState();
}

} // namespace Ondrel::JuceOndrelLib
