#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/MessageThreadPoster.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ItemFocus.h"
#include "widgets/playlists/PlaylistLiveItemAttributes.h"

#include <memory>
#include <string>
#include <vector>


namespace Ondrel::JuceOndrelLib {

class PlaylistController;
class PlaylistLiveComponent;
class ZoomableComponent;
namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// One song row of the live playlist.
class PlaylistLiveItem : public Button {
public:
    explicit PlaylistLiveItem(const std::string& name) : Button(name, 1) {}
};

// The stage view of the open playlist ("liveplaylistpanel"): a column of its
// songs and, for the shown song, the preset column of "Live Playlist
// Component". A click loads a preset or shows a song and loads its first
// preset; the arrows and four slots step through presets and songs; a menu
// switches playlists; four text signals feed the labels; "GrabKeyboardFocus"
// gives the arrows to it when its page opens. A view of the
// playlist controller. Message thread only.
class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistController::IView,
                          public PlaylistLiveItemAttributes,
                          public Ondrel::IPresetManager::IListener {
public:
    static constexpr const char* kTag = "liveplaylistpanel";
    static constexpr const char* kLiveViewportName = "Playlist Live Viewport";
    static constexpr const char* kLiveComponentName = "Live Playlist Component";
    static constexpr const char* kChooseButtonName = "Stage Choose Playlist Menu Button";

    // Throws std::runtime_error without a preset browser controller.
    PlaylistLivePanel(const std::string& name, Ondrel::IPresetManager& presetManager);
    ~PlaylistLivePanel() override;

    static std::unique_ptr<PlaylistLivePanel> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SShared& shared);
    // Where the deferred song changes and scrolls go; tests run them themselves.
    void SetPoster(MessageThreadPoster::Poster poster) { mPoster.SetPoster(std::move(poster)); }

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    // The focus ring round the song row that the keys focused; a row gaining or losing the focus (a
    // song's or a preset's) repaints its column.
    void PaintOverlay(juce::Graphics& g) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // --- IPlaylistController::IView ------------------------------------
    void Refresh() override;
    void HighlightItem(int index) override;
    void ScrollToItem(int index) override;
    void SelectItem(int index) override;

    // --- IPresetManager::IListener --------------------------------------
    // A preset loads after the controller has told the entry: its comment
    // is sent again once it is the current preset, and once its load has
    // finished (told from any thread: then on the message thread).
    void OnCurrentPresetChanged() override;
    void OnPresetLoadFinished() override;
    void OnPresetManagerChanged() override {}

    void SelectSong(int song);
    void AutoScrollToIndex(int song, int preset);
    void PreviousPreset();
    void NextPreset();

    int GetShownSongIndex() const { return mShownSongIndex; }
    bool IsSelectionPending() const { return mSelectionPending; }
    const std::vector<std::unique_ptr<PlaylistLiveItem>>& GetSongItems() const { return mSongItems; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    ItemFocus::Items SongRows() const;
    void DeleteSongRows();
    // The song of the entry and the entry's place in it (-1 each for none).
    std::pair<int, int> PresetOf(int entry) const;
    // The header entry of the song; -1 when missing.
    int HeaderOfSong(int song) const;
    void OpenPlaylistMenu();
    // The arrows reach the panel while it shows.
    void TakeKeyboardFocus();
    // Centres the row in the zoomable when it is not entirely visible.
    static void CentreInView(ZoomableComponent& view, const juce::Component& row);

    Ondrel::IPresetManager& mPresetManager;
    PlaylistController* mPlaylistController = nullptr;
    ZoomableComponent* mLiveViewport = nullptr;
    DeclarativeUI::SmartComponent* mChoosePlaylistButton = nullptr;
    PlaylistLiveComponent* mLiveComponent = nullptr;
    int mShownSongIndex = 0;
    bool mSelectionPending = false;
    std::vector<std::unique_ptr<PlaylistLiveItem>> mSongItems;
    MessageThreadPoster mPoster;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSongNameChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mPresetNameChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mPresetCommentsChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSongPresetNameChanged;
};

} // namespace Ondrel::JuceOndrelLib
