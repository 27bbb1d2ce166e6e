/*
 * Exercises the playlists menu and the New Playlist button on a page with popups and the preset
 * result list, over a real PlaylistController with its database in a temporary folder. The fixture
 * starts with two playlists without songs, Live and Rehearsal. Tests click rows, pass drag events
 * straight to the drop targets or type into the name popup, and then read the playlists back from
 * the controller. Posted work waits in mPosted until Run, and the menu's view signals gather in
 * mJournal until Take, so results of posted steps are checked after a Run.
 */
#include "ButtonTestSupport.h"
#include "DraggedPresetFiles.h"
#include "LogLines.h"
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"
#include "database/support/PostedWork.h"
#include "database/support/UserBankPresetFile.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/presetbrowser/PresetsResultList.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/playlists/NewPlaylistButton.h"
#include "widgets/playlists/PlaylistDetailComponent.h"
#include "widgets/playlists/PlaylistsMenu.h"

#include <gtest/gtest.h>

namespace OrvexTest {
namespace {

using Ondrel::JuceOndrelLib::DraggedPreset;
using Ondrel::JuceOndrelLib::IPresetDragSource;
using Ondrel::JuceOndrelLib::NewPlaylistButton;
using Ondrel::JuceOndrelLib::PlaylistComponent;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistDetailComponent;
using Ondrel::JuceOndrelLib::PlaylistsMenu;
using Ondrel::JuceOndrelLib::PlaylistSong;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::TextInputPopup;
using Strings = std::vector<std::string>;

// Keeps a usage event as kind/action and drops its data and number, so that events can be counted
// by comparing one string.
class UsageRecorder : public Ondrel::StubPresetManager {
public:
    void AddStatisticsEvent(const std::string& kind, const std::string& action, const nlohmann::json&, int) override
    {
        events.push_back(kind + "/" + action);
    }
    Strings events;
};

// The two popups belong to the page because the menu and the button ask for names and report
// errors through them. Menu rows are 30 high, so row 0 covers y 0..30 and row 1 covers 30..60,
// which the drag positions in the tests rely on.
std::string MenuPageXml()
{
    return kMessagePopupXml + kTextInputPopupXml +
           "<presetbrowser title='Preset Browser' x='0' y='0' w='600' h='500'>"
           "<playlistsmenu title='Playlists Menu' x='0' y='0' w='200' h='100' item-h='30'/>"
           "<newplaylistbutton title='New Playlist Button' x='0' y='200' w='120' h='30' monostable='1'"
           " text='+' text-color='0xFF101010' text-color-hover='0xFFEE0000'/>"
           + ResultListAndFiltersXml() + "</presetbrowser>";
}

class PlaylistsMenuTest : public ::testing::Test {
protected:
    // The playlists are made before the page, so the menu finds them when it is built. The journal
    // starts watching after the build, and the final Run and Take clear away what the set-up has
    // posted and signalled.
    PlaylistsMenuTest()
    {
        auto owned = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                               std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        Playlists().SetPoster(mPosted.Poster());
        for (std::string name : {"Live", "Rehearsal"}) {
            std::string error;
            EXPECT_TRUE(Playlists().CreatePlaylist(name, error, false, {})) << error;
        }
        mBench = std::make_unique<ButtonBench>(&mManager, 600, 500);
        EXPECT_TRUE(mBench->Build(MenuPageXml())) << mBench->Error();
        menu = &mBench->Get<PlaylistsMenu>("Playlists Menu");
        mJournal.Watch<>(*menu, "OpenPlaylistsView");
        mJournal.Watch<>(*menu, "OpenAllSoundsView");
        mPosted.Run();
        mJournal.Take();
    }
    PlaylistController& Playlists() { return dynamic_cast<PlaylistController&>(*mBrowser->GetPlaylistController()); }
    PlaylistDetailComponent& Item(size_t i)
    {
        return dynamic_cast<PlaylistDetailComponent&>(*menu->GetItems().at(i));
    }
    // getBounds is relative to the parent, so the row's centre is already in the menu's
    // coordinates, as a drop target expects: y 45 for row 1. Fill mSource.paths first, because a
    // drag without presets is refused.
    juce::DragAndDropTarget::SourceDetails Over(size_t i)
    {
        return {"ROW_PRESET_DRAG", &mSource, Item(i).getBounds().getCentre()};
    }
    std::string Text(const std::string& name) { return mBench->Get<DUI::SmartComponent>(name).GetText(); }
    // Enters a name and plays the Return key in the popup, which an earlier step must have opened.
    // Posted work is run here too, so callers can check the outcome at once.
    void Confirm(const std::string& text)
    {
        auto& popup = mBench->Get<TextInputPopup>("TextInputPopup");
        popup.GetTextBox()->SetText(text);
        popup.onSmartComponentReturnKey(popup.GetTextBox());
        mPosted.Run();
    }

    // Destroyed from the bottom up: the widgets go before the manager and its controller, and the
    // folder with the database after them.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    UsageRecorder mManager;
    PresetBrowserController* mBrowser = nullptr;
    PostedWork mPosted;
    std::unique_ptr<ButtonBench> mBench;
    SignalJournal mJournal;
    DraggedPresetFiles mSource;
    PlaylistsMenu* menu = nullptr;
};

TEST_F(PlaylistsMenuTest, AClickOpensThePlaylistAndAgainKeepsItOpen)
{
    ASSERT_EQ(menu->GetItems().size(), 2u);
    EXPECT_EQ(Item(1).GetText(), "Rehearsal");
    EXPECT_EQ(menu->getHeight(), 60);
    Click(Item(1));
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Rehearsal");
    EXPECT_TRUE(Playlists().IsPlaylistMode());
    EXPECT_TRUE(Item(1).GetToggleState());
    EXPECT_FALSE(Item(0).GetToggleState());
    EXPECT_EQ(mJournal.Take(), (Strings{"OpenPlaylistsView()"}));
    Click(Item(1));
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Rehearsal");
    EXPECT_TRUE(Item(1).GetToggleState());
    menu->OnItemClicked(7);
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Rehearsal") << "an unknown index only lays out";
}

TEST_F(PlaylistsMenuTest, AHoveringDragOpensThePlaylistOnceThePointerRests)
{
    mSource.paths = {"/presets/x"};
    ASSERT_TRUE(menu->isInterestedInDragSource(Over(0)));
    menu->itemDragEnter(Over(0));
    menu->itemDragMove(Over(0));
    EXPECT_TRUE(menu->IsHoverTimerRunning());
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CopyingCursor));
    auto moved = Over(0);
    moved.localPosition += juce::Point<int>(3, 0);
    menu->itemDragMove(moved);
    EXPECT_TRUE(menu->IsHoverTimerRunning()) << "restarted by the move";
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "");
    // The timer's callback is called by hand, so the test neither waits nor depends on the length
    // of the delay. It opens the playlist under the pointer and stops the timer. A further move
    // over the same row must not start it again, or a resting drag would keep reopening the
    // playlist.
    menu->timerCallback();
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Live");
    EXPECT_FALSE(menu->IsHoverTimerRunning());
    menu->itemDragMove(moved);
    EXPECT_FALSE(menu->IsHoverTimerRunning()) << "the opened playlist is not opened again";
    menu->itemDragExit(Over(0));
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));

    mSource.paths.clear();
    EXPECT_FALSE(menu->isInterestedInDragSource(Over(0))) << "a drag without presets";
}

TEST_F(PlaylistsMenuTest, DeletingTheOpenPlaylistLeavesThePlaylistsView)
{
    Click(Item(0));
    mPosted.Run();
    mJournal.Take();
    menu->OpenPopupDeletePlaylist("Rehearsal");
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete Rehearsal ?");
    // The popup above just asks; deleting is this separate call. Rehearsal is not the open
    // playlist, so no view signal may follow, whereas deleting the open Live has to leave the
    // playlists view.
    menu->DeletePlaylist("Rehearsal");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), Strings{});
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Live"}));
    menu->DeletePlaylist("Live");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"OpenAllSoundsView()"}));
    EXPECT_TRUE(menu->GetItems().empty());
}

// The open playlist deleted here, or by another instance on the same file (seen at this one's next
// look): the playlists view leaves it as a delete from the menu does, and nothing of it stays in the
// editor; a user who left the playlists view meanwhile stays where they are.
TEST_F(PlaylistsMenuTest, TheOpenPlaylistGoneHereOrElsewhereLeavesThePlaylistsViewItShows)
{
    struct Case {
        const char* what;
        bool elsewhere;
        bool viewLeft;
        Strings signals;
    };
    const Case cases[] = {
        {"here", false, false, {"OpenAllSoundsView()"}},
        {"elsewhere", true, false, {"OpenAllSoundsView()"}},
        {"elsewhere, the view left", true, true, {}},
    };
    // The cases share one fixture, so each makes its own Gone and must leave the first two
    // playlists behind, or the count of 3 fails in the next case. The new playlist is the last
    // row, index 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::string name = "Gone";
        ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {})) << error;
        Playlists().ReloadPlaylists();
        mPosted.Run();
        ASSERT_EQ(menu->GetItems().size(), 3u);
        Click(Item(2));
        mPosted.Run();
        ASSERT_EQ(Playlists().GetCurrentPlaylistName(), "Gone");
        // This leaves the playlists view while Gone is still the current playlist. Its deletion
        // must then clear the name and entries as in the other cases but send no signal, which
        // would pull the user out of another view.
        if (c.viewLeft)
            Playlists().SetPlaylistMode(false);
        mPosted.Run();
        mJournal.Take();
        if (c.elsewhere) {
            {
                // A second controller on the same file plays the other instance. The inner block
                // ends its life before FollowDatabase, so the deletion is complete when the first
                // controller looks at the database.
                PresetBrowserController other(mFolder.Path() + "/db.db3", {"Orvex V3"});
                other.Initialize(false, false, false);
                auto* playlists = dynamic_cast<PlaylistController*>(other.GetPlaylistController());
                ASSERT_NE(playlists, nullptr);
                ASSERT_TRUE(playlists->DeletePlaylist("Gone")) << playlists->GetLastDeleteFailure();
            }
            Playlists().FollowDatabase();
        } else {
            menu->DeletePlaylist("Gone");
        }
        mPosted.Run();
        EXPECT_EQ(mJournal.Take(), c.signals);
        EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "");
        EXPECT_TRUE(Playlists().GetItems().empty());
        EXPECT_EQ(menu->GetItems().size(), 2u);
    }
}

TEST_F(PlaylistsMenuTest, RenameAndDuplicateUseTheirPopupsAndShowTheControllersError)
{
    menu->OpenPopupRenamePlaylist("Live");
    EXPECT_EQ(Text("TextInputPopup Title"), "Rename Playlist");
    // The name is taken, so the rename is refused and both names stay. The New Playlist button
    // treats a taken name differently and makes it unique.
    Confirm("Rehearsal");
    EXPECT_EQ(Text("MessagePopup Title"), "Error");
    EXPECT_FALSE(Text("MessagePopup Message").empty());
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Live", "Rehearsal"}));
    menu->OpenPopupRenamePlaylist("Live");
    Confirm("Concert");
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Concert", "Rehearsal"}));
    EXPECT_EQ(Item(0).GetText(), "Concert");

    menu->OpenPopupDuplicatePlaylist("Concert");
    EXPECT_EQ(Text("TextInputPopup Title"), "Duplicate Playlist");
    Confirm("Encore");
    EXPECT_EQ(menu->GetItems().size(), 3u);
}

TEST_F(PlaylistsMenuTest, PresetsDroppedOnAPlaylistJoinItsLastSongWithOneUsageEventEach)
{
    mSource.paths = {WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "First"),
                     WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Second")};
    // Enter and move precede the drop as in a real drag, and after them the target row is lit.
    // Rehearsal has no songs at this point, so the drop also has to provide the song that both
    // presets join.
    menu->itemDragEnter(Over(1));
    menu->itemDragMove(Over(1));
    EXPECT_TRUE(Item(1).GetToggleState());
    menu->itemDropped(Over(1));
    mPosted.Run();
    EXPECT_FALSE(Item(1).GetToggleState());
    EXPECT_EQ(std::count(mManager.events.begin(), mManager.events.end(), "Preset/DropInPlaylist"), 2);
    std::vector<PlaylistSong> songs;
    ASSERT_TRUE(Playlists().GetSongs("Rehearsal", songs));
    ASSERT_FALSE(songs.empty());
    EXPECT_EQ(Playlists().GetSongPresets("Rehearsal", songs.back().keyId).size(), 2u);
}

// A press on the item at (x, y) dragged by (dx, dy).
juce::MouseEvent DragOf(juce::Component& item, float dx, float dy)
{
    // The press is fixed at (5, 5) and the pointer is placed relative to it, so the drag distance
    // is the length of (dx, dy), for example 6.4 for (6.4, 0).
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f + dx, 5.0f + dy},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &item, &item, now,
                            {5.0f, 5.0f}, now, 1, false);
}

// JUCE looks for a DragAndDropContainer among the parents of a dragged component, and a drag
// cannot start without one.
class DragHost : public juce::Component, public juce::DragAndDropContainer {};

TEST_F(PlaylistsMenuTest, PlaylistsAreReorderedByDraggingThemInsideTheMenu)
{
    // The host borrows the menu: addAndMakeVisible takes it out of its page without owning it, and
    // the bench still deletes it. When the host is destroyed at the end of the test, it merely
    // releases its child.
    DragHost host;
    host.setSize(300, 300);
    host.addAndMakeVisible(*menu);
    menu->onSmartComponentMouseDrag(&Item(1), DragOf(Item(1), 6.4f, 0.0f));
    // The anchor is the row being dragged, or -1 while no drag has begun. The threshold lies above
    // 6.4 and at most at 7 pixels, and a sideways movement counts as well as a downward one.
    EXPECT_EQ(menu->GetAnchor(), -1) << "6 pixels start no drag";
    menu->onSmartComponentMouseDrag(&Item(1), DragOf(Item(1), 0.0f, 7.0f));
    EXPECT_EQ(menu->GetAnchor(), 1);
    EXPECT_EQ(menu->GetSelection(), (std::set<int>{1}));

    const juce::DragAndDropTarget::SourceDetails above{PlaylistsMenu::kReorderDragDescription, menu, {10, 5}};
    ASSERT_TRUE(menu->isInterestedInDragSource(above));
    // The position is the row after which the drop lands, with -1 for the place before the first.
    // In row 0, y 5 is in the upper half and gives -1, while y 20 is in the lower half and gives
    // 0. Rehearsal dropped at -1 thus comes before Live.
    EXPECT_EQ(menu->DropPositionAt({10, 5}), -1);
    EXPECT_EQ(menu->DropPositionAt({10, 20}), 0);
    menu->itemDragMove(above);
    EXPECT_TRUE(menu->GetDraggingLine().isVisible());
    EXPECT_EQ(menu->GetDraggingLine().getY(), 0) << "the line at the top";
    menu->itemDropped(above);
    mPosted.Run();
    EXPECT_FALSE(menu->GetDraggingLine().isVisible());
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Rehearsal", "Live"}));
}

TEST_F(PlaylistsMenuTest, TheNewPlaylistButtonMakesAPlaylistWithItsFirstSong)
{
    auto& button = mBench->Get<NewPlaylistButton>("New Playlist Button");
    Click(button);
    EXPECT_EQ(Text("TextInputPopup Title"), "New Playlist");
    EXPECT_EQ(mBench->Get<TextInputPopup>("TextInputPopup").GetTextBox()->GetText(),
              Playlists().MakeNewPlaylistName());
    // Live exists, so the new playlist becomes Live (1) instead of being refused. It starts with
    // one song, whereas the fixture's playlists, created directly with no files, have none.
    Confirm("Live");
    std::vector<PlaylistSong> songs;
    ASSERT_TRUE(Playlists().GetSongs("Live (1)", songs)) << "an existing name is made unique";
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].name, "Song 1");
}

TEST_F(PlaylistsMenuTest, PresetsDroppedOnTheNewPlaylistButtonFillTheNewPlaylist)
{
    auto& button = mBench->Get<NewPlaylistButton>("New Playlist Button");
    mSource.paths = {WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "One"),
                     WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Two"),
                     WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Three")};
    const juce::DragAndDropTarget::SourceDetails over{"ROW_PRESET_DRAG", &mSource, {5, 5}};
    ASSERT_TRUE(button.isInterestedInDragSource(over));
    button.itemDragMove(over);
    EXPECT_EQ(button.Text().GetColour().getARGB(), 0xFFEE0000u);
    // Leaving the button does not end the drag, so the hover colour has to outlast itemDragExit;
    // the DragEnded slot is what takes it away.
    button.itemDragExit(over);
    EXPECT_EQ(button.Text().GetColour().getARGB(), 0xFFEE0000u) << "kept until the drag ends";
    OrvexTest::CallSlot<void()>(button, "DragEnded");
    EXPECT_NE(button.Text().GetColour().getARGB(), 0xFFEE0000u);

    // The playlist is made after the name is confirmed, so the three dropped presets have to be
    // remembered while the popup is open. They go into the song the new playlist starts with, not
    // into a second one.
    button.itemDragEnter(over);
    button.itemDropped(over);
    Confirm("Set");
    std::vector<PlaylistSong> songs;
    ASSERT_TRUE(Playlists().GetSongs("Set", songs));
    ASSERT_EQ(songs.size(), 1u) << "no extra song";
    EXPECT_EQ(Playlists().GetSongPresets("Set", songs[0].keyId).size(), 3u);
}

// The menu's Export and the open playlist's export hand the playlist to the preset toolbar's export
// (its chooser, extension and messages are the toolbar's); with no playlist open nothing is exported.
TEST_F(PlaylistsMenuTest, ExportHandsThePlaylistToTheToolbarsExport)
{
    struct ExportingToolbar : Ondrel::JuceOndrelLib::IBrowserToolbar {
        void RefreshPresetDisplay() override {}
        bool IsPopupShowing() const override { return false; }
        void onExportPlaylist(const std::string& playlist) override { exported.push_back(playlist); }
        std::vector<std::string> exported;
    } toolbar;
    // The browser belongs to the fixture and outlives this local toolbar, so ClearToolbar at the
    // end has to take the pointer back before the toolbar is destroyed.
    mBrowser->SetToolbar(&toolbar);
    const Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower menuShower(
        [](const juce::PopupMenu&, const juce::PopupMenu::Options&, Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) {
            done(PlaylistsMenu::kExport);
        });
    // The right click brings up the row's menu, which the shower answers with kExport at once.
    // Live is exported without being opened, so the slot called next finds no open playlist and
    // adds nothing.
    Click(Item(0), true, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(toolbar.exported, (std::vector<std::string>{"Live"}));
    CallSlot<void()>(*menu, "ExportCurrentPlaylist");
    EXPECT_EQ(toolbar.exported.size(), 1u) << "no playlist is open";
    Click(Item(1));
    CallSlot<void()>(*menu, "ExportCurrentPlaylist");
    EXPECT_EQ(toolbar.exported, (std::vector<std::string>{"Live", "Rehearsal"}));
    mBrowser->ClearToolbar(&toolbar);
}

TEST_F(PlaylistsMenuTest, RowsOfTheEditorDroppedOnAPlaylistWithoutSongsGetASongFirst)
{
    std::string name = "Set";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false,
                                           {WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Lead")}));
    Playlists().SetPlaylist("Set");
    // The editor is not on the page; it serves as the source of the drag. Its entry 0 is the song
    // header, which makes Lead entry 1. Its drag description differs from those of preset rows and
    // of reordering, and the menu has to accept all three.
    Ondrel::JuceOndrelLib::PlaylistComponent editor("Editor", &Playlists());
    editor.RefreshItems();
    editor.SelectItem(1);
    Playlists().CopyItems({1});
    mPosted.Run();
    ASSERT_EQ(menu->GetItems().size(), 3u);
    const juce::DragAndDropTarget::SourceDetails over{PlaylistComponent::kDragDescription, &editor,
                                                      Item(0).getBounds().getCentre()};
    ASSERT_TRUE(menu->isInterestedInDragSource(over));
    menu->itemDragEnter(over);
    menu->itemDragMove(over);
    menu->itemDropped(over);
    std::vector<PlaylistSong> songs;
    ASSERT_TRUE(Playlists().GetSongs("Live", songs));
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].name, "Song 1");
    EXPECT_EQ(Playlists().GetSongPresets("Live", songs[0].keyId).size(), 1u);
}

TEST_F(PlaylistsMenuTest, AHighlightedPlaylistOutweighsTheOpenOne)
{
    Click(Item(0));
    EXPECT_TRUE(Item(0).GetToggleState());
    // Highlighting moves the light without changing which playlist is open, so taking it off with
    // -1 lights Live again.
    menu->SetHighlightedPlaylist(1);
    EXPECT_TRUE(Item(1).GetToggleState());
    EXPECT_FALSE(Item(0).GetToggleState());
    menu->SetHighlightedPlaylist(-1);
    EXPECT_TRUE(Item(0).GetToggleState());
    EXPECT_FALSE(Item(1).GetToggleState());
}

TEST_F(PlaylistsMenuTest, AnOpenPlaylistIsShownWithItsSelectedEntryWhenThePageIsBuilt)
{
    std::string error;
    ASSERT_TRUE(Playlists().AddSong("Rehearsal", "Song 1", error, true)) << error;
    Playlists().AddPresetFileToSong(WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Lead"), "Rehearsal",
                                    "Song 1");
    Playlists().SetPlaylist("Rehearsal");
    Playlists().SetPlaylistMode(true);
    Playlists().SetCurrentEntryIndex(1, false);
    mPosted.Run();
    ASSERT_EQ(Playlists().GetCurrentEntryIndex(), 1);
    ASSERT_TRUE(Playlists().IsPlaylistMode());
    // The page is built a second time, now with Rehearsal open and Lead selected as entry 1 behind
    // the song header. This destroys the first bench and the widget that menu points to, so the
    // test goes on through mBench alone.
    mBench = std::make_unique<ButtonBench>(&mManager, 600, 500);
    ASSERT_TRUE(mBench->Build(kMessagePopupXml + kTextInputPopupXml +
                              "<presetbrowser title='Preset Browser' x='0' y='0' w='600' h='500'>"
                              "<zoomablecomponent title='Editor Zoomable' x='300' y='0' w='200' h='100'"
                              " attached_comp='Editor' zooming='false'>"
                              "<playlistcomponent title='Editor' x='0' y='0' w='200' h='100' item-h='20'/>"
                              "</zoomablecomponent>"
                              "<playlistsmenu title='Playlists Menu' x='0' y='0' w='200' h='100' item-h='30'/>" +
                              ResultListAndFiltersXml() + "</presetbrowser>"))
        << mBench->Error();
    auto& editor = mBench->Get<Ondrel::JuceOndrelLib::PlaylistComponent>("Editor");
    // Checked before and after the posted work, because work left over from the build could still
    // reset the selection.
    EXPECT_EQ(editor.GetSelection(), (std::set<int>{1})) << "built";
    mPosted.Run();
    EXPECT_EQ(editor.GetSelection(), (std::set<int>{1}));
}

TEST_F(PlaylistsMenuTest, ARefusedNameKeepsThePopupOpenWithTheTypedName)
{
    Click(mBench->Get<NewPlaylistButton>("New Playlist Button"));
    auto& popup = mBench->Get<TextInputPopup>("TextInputPopup");
    // The trailing dot makes this name invalid, which is handled apart from a taken one: nothing
    // is created, and the text stays in the popup to be corrected.
    Confirm("Live.");
    EXPECT_EQ(Text("MessagePopup Title"), "Error");
    EXPECT_TRUE(popup.isVisible()) << "the name popup stays";
    EXPECT_EQ(popup.GetTextBox()->GetText(), "Live.");
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Live", "Rehearsal"}));
}

TEST_F(PlaylistsMenuTest, TheToolbarSlotTakesTheSelectedRowsOrElseTheCurrentPreset)
{
    // The rows as the result list would show them.
    for (const char* name : {"One", "Two", "Three"}) {
        WriteUserBankPresetFile(*mBrowser, mFolder.Path(), name);
        Ondrel::JuceOndrelLib::PresetResultRow row;
        row.identity.name = name;
        row.identity.bank = "Bank";
        // Rows are put into the model without a search, so the path is composed by hand and has to
        // match the place where the preset file was written.
        row.filePath = mFolder.Path() + "/Orvex V3/User/Bank/" + name;
        mBrowser->GetModel().ResultRows().push_back(row);
    }
    auto& list = mBench->Get<Ondrel::JuceOndrelLib::PresetsResultList>("PRL Body");
    auto& button = mBench->Get<NewPlaylistButton>("New Playlist Button");

    list.SetSelection({0, 2}, false);
    // The selection is set in the list and in the model, so the two agree as they would after a
    // real click.
    mBrowser->GetModel().SelectedRows() = {0, 2};
    CallSlot<void()>(button, "NewPlaylistFromToolbar");
    Confirm("Two Rows");
    std::vector<PlaylistSong> songs;
    ASSERT_TRUE(Playlists().GetSongs("Two Rows", songs));
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(Playlists().GetSongPresets("Two Rows", songs[0].keyId).size(), 2u);

    list.SetSelection({1}, false);
    mBrowser->GetModel().SelectedRows() = {1};
    // Row 1 is Two, while the current preset is read from Three, so the name in the playlist tells
    // which source was used. A single selected row does not count as a choice of rows: the current
    // preset is taken, unlike with the two rows above.
    ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(mFolder.Path() + "/Orvex V3/User/Bank/Three",
                                                   mManager.GetCurrentPreset(), 0));
    CallSlot<void()>(button, "NewPlaylistFromToolbar");
    Confirm("One Row");
    songs.clear();
    ASSERT_TRUE(Playlists().GetSongs("One Row", songs));
    ASSERT_EQ(songs.size(), 1u);
    const auto presets = Playlists().GetSongPresets("One Row", songs[0].keyId);
    ASSERT_EQ(presets.size(), 1u) << "the current preset";
    EXPECT_EQ(presets[0].name, "Three") << "not the selected row";
}

} // namespace
} // namespace OrvexTest
