// The tag list of the shipped preset browser page: the TAGS button opens the user's tags, a click
// browses one, and the Edit button shows the hidden tags with their switches. Snapshots of the page with a
// tag browsed and in edit mode are written beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/filters/TagsController.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/playlists/PlaylistsMenu.h"
#include "widgets/playlists/TagDetailComponent.h"
#include "widgets/playlists/TagsListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::PlaylistsMenu;
using Ondrel::JuceOndrelLib::TagDetailComponent;
using Ondrel::JuceOndrelLib::TagsListComponent;

TEST_F(PanelPresetBrowser, TheTagListBrowsesATagAndItsEditButtonShowsTheHiddenOnes)
{
    OpenWithBank();
    EmitOpen();
    Widget("Tags View Button").SimulateMouseClick();
    auto& list = Widget<TagsListComponent>("Tags List");
    ASSERT_TRUE(list.isShowing());
    // The rows may arrive after the click, so the test pumps until three are there. The assertion
    // also makes index 1 valid further down.
    ASSERT_TRUE(PumpUntil([&] { return list.GetItems().size() == 3u; }, 5000)) << list.GetItems().size();
    // Three rows of 36 with a gap of 4 between neighbours and none at the ends: 108 + 8 = 116.
    EXPECT_EQ(list.getHeight(), 3 * 36 + 2 * 4);

    // A cast to a reference throws when the row is of another type, so a wrong row fails here and
    // not at a later null pointer.
    auto& orange = dynamic_cast<TagDetailComponent&>(*list.GetItems()[1]);
    orange.SimulateMouseClick();
    ASSERT_TRUE(PumpUntil([&] { return Browser().GetTagsController().GetCurrentTagName() == "Orange"; }, 5000));
    EXPECT_EQ(Browser().GetBrowsingMode(), 2);
    Pump(50);
    EXPECT_TRUE(orange.GetToggleState());
    WriteSnapshot(Root(), "preset-browser-tag.png");

    Widget("Tags Edit Button").SimulateMouseClick();
    // Every tag of the population, the hidden ones too.
    const size_t all = Browser().GetModel().GetTags(false).size();
    // With three tags or fewer in all, the list shown before the click could already satisfy the
    // wait below, and the edit mode would prove nothing.
    ASSERT_GT(all, 3u);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItems().size() == all; }, 5000)) << list.GetItems().size();
    EXPECT_EQ(Widget("Tags Edit Button").GetText(), "Done");
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-tags-edit.png");
}

TEST_F(PanelPresetBrowser, ThePlaylistsMenuListsAndOpensThePlaylists)
{
    OpenWithBank();
    auto& playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController&>(*Browser().GetPlaylistController());
    // Both playlists exist before the page opens, so the menu has to pick them up on opening.
    for (std::string name : {"Live", "Rehearsal"}) {
        std::string error;
        ASSERT_TRUE(playlists.CreatePlaylist(name, error, false, {})) << error;
    }
    EmitOpen();
    Widget("Playlists View Button").SimulateMouseClick();
    auto& menu = Widget<PlaylistsMenu>("Playlists Menu");
    ASSERT_TRUE(menu.isShowing());
    ASSERT_TRUE(PumpUntil([&] { return menu.GetItems().size() == 2u; }, 5000)) << menu.GetItems().size();
    // Rehearsal is item 1, as it follows Live both in creation and in the alphabet.
    menu.GetItems()[1]->SimulateMouseClick();
    // Nothing is pumped between the click and this check: the controller must have switched by the
    // time the click returns. The item's toggle state is read after a pump.
    EXPECT_EQ(playlists.GetCurrentPlaylistName(), "Rehearsal");
    Pump(50);
    EXPECT_TRUE(menu.GetItems()[1]->GetToggleState());
    WriteSnapshot(Root(), "preset-browser-playlists.png");
}

TEST_F(PanelPresetBrowser, TheOpenPlaylistShowsItsSongsAndPresetsInTheEditor)
{
    OpenWithBank();
    auto& playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController&>(*Browser().GetPlaylistController());
    // Five different presets: 0 to 2 go into the playlist itself, 3 and 4 into its song.
    const std::vector<std::string> paths = Browser().GetModel().GetFilePathsOfRows({0, 1, 2, 3, 4});
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists.CreatePlaylist(name, error, false, {paths[0], paths[1], paths[2]})) << error;
    ASSERT_TRUE(playlists.AddSong("Live", "Chorus", error, false)) << error;
    // No result is checked here; a preset that was not added shows as a missing row in the wait
    // for seven.
    playlists.AddPresetFilesToSong({{paths[3], 0}, {paths[4], 1}}, "Live", "Chorus");
    EmitOpen();
    Widget("Playlists View Button").SimulateMouseClick();
    auto& menu = Widget<PlaylistsMenu>("Playlists Menu");
    ASSERT_TRUE(PumpUntil([&] { return menu.GetItems().size() == 1u; }, 5000)) << menu.GetItems().size();
    menu.GetItems()[0]->SimulateMouseClick();
    auto& editor = Widget<Ondrel::JuceOndrelLib::PlaylistComponent>("Playlist Editor");
    // Three presets, the song's own row and its two presets make 3 + 1 + 2 = 7.
    ASSERT_TRUE(PumpUntil([&] { return editor.GetItems().size() == 7u; }, 5000)) << editor.GetItems().size();
    EXPECT_TRUE(editor.isShowing());
    EXPECT_EQ(Widget("Playlist Editor Current Playlist Name").GetText(), "Live");
    // The rows touch, unlike those of the tag list: 7 * 30 = 210.
    EXPECT_EQ(editor.getHeight(), 7 * 30);
    // No check reads this selection; it shows in the snapshot.
    editor.SelectItem(2);
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-playlist-editor.png");
}
