#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "PresetBrowser/playlists/PlaylistPresetEntry.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ItemFocus.h"
#include "widgets/playlists/PlaylistLiveItemAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ZoomableComponent;

// The width an empty live column takes: its parent's, else the main
// display's (0 without a display).
int ParentOrScreenWidth(const juce::Component& component);

// One preset row of the live playlist: the preset's song and its place in
// that song. Message thread only.
class PresetLiveComponent : public Button {
public:
    explicit PresetLiveComponent(const std::string& name) : Button(name, 1) {}

    int mSongIndex = -1;
    int mPresetIndex = -1;
    // The background of the untoggled row, kept for the selection highlight.
    juce::Colour mNormalBackground{0u};
};

// The preset column of the live playlist ("liveplaylistcomponent"): one row
// per preset (with a name and a file) of the shown song. Message thread only.
class PlaylistLiveComponent : public DeclarativeUI::SmartComponent, public PlaylistLiveItemAttributes {
public:
    static constexpr const char* kContentViewportName = "Playlist Content Viewport";

    explicit PlaylistLiveComponent(const std::string& name);
    ~PlaylistLiveComponent() override;

    static std::unique_ptr<PlaylistLiveComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    // Throws Ondrel::CException without a zoomable "Playlist Content Viewport".
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void SetSong(const std::string& songName, int songIndex, const std::vector<PlaylistPresetEntry>& presets);

    // Up and Down move the focus among the preset rows (Return on one loads it, as a click does); Tab from
    // one goes on from the column.
    bool keyPressed(const juce::KeyPress& key) override;
    // The focus ring round the preset row that the keys focused.
    void PaintOverlay(juce::Graphics& g) override;

    const std::vector<std::unique_ptr<PresetLiveComponent>>& GetPresetItems() const { return mPresetItems; }
    const std::string& GetSongName() const { return mSongName; }
    ZoomableComponent* GetContentViewport() const { return mContentViewport; }

private:
    ItemFocus::Items PresetRows() const;
    // Visible with the rows' height, else 1 pixel high and hidden.
    void FitToRows();
    void DeleteRows();

    std::string mSongName;
    std::vector<PlaylistPresetEntry> mPresets;
    std::vector<std::unique_ptr<PresetLiveComponent>> mPresetItems;
    ZoomableComponent* mContentViewport = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
