#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class PlaylistController;

// The button that creates a playlist ("newplaylistbutton"): a click asks for
// a name and makes an empty playlist with its first song; presets dropped on
// it, or the browser's selection through "NewPlaylistFromToolbar", fill the
// new playlist instead. Message thread only.
class NewPlaylistButton : public Button,
                          public DeclarativeUI::ISmartComponentListener,
                          public PopupsHelper,
                          public juce::DragAndDropTarget {
public:
    static constexpr const char* kNewGlyph = "\xEE\xAC\xAB";
    static constexpr int kMaxNameLength = 32;

    NewPlaylistButton(const std::string& name, Ondrel::IPresetManager& presetManager, PlaylistController* controller);
    ~NewPlaylistButton() override;

    // Throws std::runtime_error without a preset browser controller.
    static std::unique_ptr<NewPlaylistButton> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SShared& shared);

    // Asks for the name, then makes the playlist of these presets.
    virtual void CreateNewPlaylist(std::vector<DraggedPreset> presets);
    virtual void CreateEmptyPlaylist() { CreateNewPlaylist({}); }
    // Two or more selected result rows: their presets; else the current preset.
    void CreateNewPlaylistFromToolbar();

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    bool IsDragOver() const { return mDragOver; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // What the name popup's acceptance does; false keeps the popup open.
    bool AcceptName(const std::string& name, const std::vector<DraggedPreset>& presets);
    void ShowHover(bool on);

    Ondrel::IPresetManager& mPresetManager;
    PlaylistController* mPlaylistController = nullptr;
    bool mDragOver = false;
};

} // namespace Ondrel::JuceOndrelLib
