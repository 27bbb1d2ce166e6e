#pragma once

#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/controller/MessageThreadPoster.h"
#include "widgets/playlists/UserPresetsViewBase.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class PlaylistController;
class ZoomableComponent;

// The editor of the current playlist ("playlistcomponent"): one song row per
// song followed by one preset row per preset of it. Rows are selected by
// mouse and keys, a preset row loads by a click; rows are renamed, deleted,
// copied, pasted and duplicated, moved by dragging, and presets dragged from
// another source are dropped in. The view keeps only widgets and indices:
// every change goes to the playlist controller, which refreshes its views.
// Rows dragged out of it are presets for the other drop targets. Message
// thread only.
class PlaylistComponent : public UserPresetsViewBase,
                          public IPlaylistController::IView,
                          public IPresetDragSource {
public:
    static constexpr const char* kTag = "playlistcomponent";
    static constexpr const char* kItemMiddle = "_Item_";
    static constexpr const char* kDragDescription = "DRAG_PRESETS_FROM_PLAYLISTS";
    static constexpr const char* kSongTooltip = "Drag & Drop presets from the presets list";
    static constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";
    static constexpr const char* kNewGlyph = "\xEE\xAC\xAB";
    static constexpr int kMaxNameLength = 32;
    // A press must move this far (rounded) before rows are dragged.
    static constexpr int kDragDistance = 7;
    enum SelectionKind : int { kNothing = 0, kPresets = 1, kSongs = 2 };
    enum RowMenuId : int { kCopy = 1, kRename = 2, kPaste = 3, kDelete = 4, kDuplicate = 5 };
    enum PlaylistMenuId : int { kRenamePlaylist = 1, kSavePlaylistAs = 2, kExportPlaylist = 3, kDeletePlaylist = 4 };

    PlaylistComponent(const std::string& name, PlaylistController* controller);
    ~PlaylistComponent() override;

    // Throws std::runtime_error without a preset browser controller.
    static std::unique_ptr<PlaylistComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SShared& shared);

    // Where the posted steps (paste, duplicate, the double-click rename) go;
    // tests run them themselves.
    void SetPoster(MessageThreadPoster::Poster poster) { mPoster.SetPoster(std::move(poster)); }

    void RefreshItems();
    void UpdateItemsState() override;
    bool IsItemActive(int index) const override;
    void OnItemClicked(int index) override;
    void OpenItemContextMenu(const DeclarativeUI::SmartComponent* item) override;

    // --- IPlaylistController::IView ------------------------------------
    void Refresh() override { RefreshItems(); }
    void HighlightItem(int index) override;
    void ScrollToItem(int index) override;
    void SelectItem(int index) override;

    // --- IPresetDragSource ------------------------------------------------
    std::string GetDraggedPresetPath() const override;
    std::vector<DraggedPreset> GetDraggedPresets() override;
    int GetNumDraggedPresets() const override;

    // --- row events -------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // --- juce::DragAndDropTarget -----------------------------------------
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails&) override { ClearDropFeedback(); }
    void itemDropped(const SourceDetails& details) override;
    void ClearDropFeedback();

    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;

    void OpenPlaylistMenu();
    // The row after which a drop at the position inserts: -1 before the
    // first row, -2 no place.
    int GetInsertionIndex(juce::Point<int> position, bool songs) const;
    // The insertion index, snapped to a song boundary while songs move.
    int GetDropIndex(juce::Point<int> position) const;
    void DropMovedItems(int index);
    void DropExternalPresets(juce::Point<int> position, IPresetDragSource& source);
    void PasteItems(int index);
    void DeleteCurrentSelection(int count);
    void CopyCurrentSelection();
    void DuplicateCurrentSelection();
    void OpenPopupDeleteCurrentSelection();
    void OpenPopupRenameSong(int row);
    void OpenPopupRenamePreset(int row);
    void OpenPopupAddSong();
    void OpenPopupDuplicatePlaylist();

    int GetSelectionKind() const { return mSelectionKind; }
    ZoomableComponent* GetZoomable() const { return mZoomable; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    bool IsSongRow(int index) const;
    // The selection when the anchor is in it, else the anchor alone.
    std::set<int> ActingSet() const;
    // The paste place of a context click on the row: after it, or -2 with an empty clipboard.
    int PasteIndexAt(const juce::Component& row) const;
    void PlaceDraggingLine(int boundary);
    void ShowError(const std::string& error);
    void OpenNamePopup(const std::string& text, const std::string& title, const char* glyph,
                       std::function<bool(const std::string&, std::string&)> accept);
    void DeleteCurrentPreset();
    void StartRowDrag(Button& row, const juce::MouseEvent& e);

    PlaylistController* mPlaylistController = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    juce::Component* mCurrentPlaylistName = nullptr;
    juce::Component* mCurrentPlaylistInfo = nullptr;
    int mSelectionKind = kNothing;
    std::string mDragSourcePlaylist;
    MessageThreadPoster mPoster;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mItemDropped;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mRenamePresetDone;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mRenamePlaylist;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mDeletePlaylist;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mExportPlaylist;
};

} // namespace Ondrel::JuceOndrelLib
