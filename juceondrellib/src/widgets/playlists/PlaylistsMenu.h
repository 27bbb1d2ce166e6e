#pragma once

#include "PresetBrowser/playlists/IPlaylistsMenu.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "widgets/playlists/UserPresetsViewBase.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class IPresetDragSource;
class PlaylistController;

// The instrument's playlists in the preset browser ("playlistsmenu"): one
// item per playlist; a click opens it in the editor, a context click renames,
// duplicates or deletes it, presets dropped on an item join its last song and
// a drag that hovers an item for a while opens it. The menu is the playlist
// controller's IPlaylistsMenu. Message thread only.
class PlaylistsMenu : public IPlaylistsMenu, public UserPresetsViewBase, private juce::Timer {
public:
    static constexpr const char* kItemMiddle = "_Item_";
    static constexpr int kHoverOpenMs = 400;
    static constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";
    static constexpr int kMaxNameLength = 32;
    static constexpr const char* kReorderDragDescription = "DRAG_PLAYLISTS_IN_MENU";
    // A press must move further than this before a playlist is dragged.
    static constexpr int kDragThreshold = 6;
    enum MenuId : int { kRename = 1, kDuplicate = 2, kDelete = 3, kExport = 4 };

    PlaylistsMenu(const std::string& name, Ondrel::IPresetManager& presetManager, PlaylistController* controller);
    ~PlaylistsMenu() override;

    // Throws std::runtime_error without a preset browser controller.
    static std::unique_ptr<PlaylistsMenu> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 Ondrel::IPresetManager* presetManager,
                                                 DeclarativeUI::SShared& shared);

    // --- IPlaylistsMenu ----------------------------------------------------
    void RefreshPlaylists(bool rebuild) override;
    void SetHighlightedPlaylist(int index) override;
    void LeaveGonePlaylist() override;
    int GetHighlightedPlaylist() const { return mHighlightedIndex; }
    void OpenPlaylistsView() override;

    void OpenPopupRenamePlaylist(const std::string& name);
    void OpenPopupDuplicatePlaylist(const std::string& name);
    void OpenPopupDeletePlaylist(const std::string& name);
    // False when the playlist stays (the controller tells why).
    bool DeletePlaylist(const std::string& name);
    // Asks for an archive file (wait message meanwhile) and writes the playlist into it.
    void ExportPlaylist(const std::string& name);
    void RenamePlaylist(const std::string& oldName, const std::string& newName);

    void OnItemClicked(int index) override;
    void OpenItemContextMenu(const DeclarativeUI::SmartComponent* item) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    // Up and Down move the focus among the playlists (Return on one opens it, as a click does); Tab from
    // one goes on from the menu.
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool IsItemActive(int index) const override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    // Where a dragged playlist would go: after the item of that index (-1:
    // first), -2 for no place.
    int DropPositionAt(juce::Point<int> point) const;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // The hover timer's end, as the timer calls it (tests drive it).
    void timerCallback() override;
    bool IsHoverTimerRunning() const { return isTimerRunning(); }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void ClearDragState();
    // The editor's copied rows to the end of the playlist.
    void DropEditorRows(const std::string& playlist);
    void PlaceDraggingLine(int position);
    void ShowError(const std::string& error);

    PlaylistController* mPlaylistController = nullptr;
    size_t mDropIndex = 0;
    bool mDropHover = false;
    size_t mOpenedIndex = 0;
    bool mHasOpened = false;
    Ondrel::IPresetManager& mPresetManager;
    int mHighlightedIndex = -1;
    // Given to every item when it holds an icon.
    IconAttribute mItemIcon;
    IPresetDragSource* mDropSource = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenPlaylistsView;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenAllSoundsView;
};

} // namespace Ondrel::JuceOndrelLib
