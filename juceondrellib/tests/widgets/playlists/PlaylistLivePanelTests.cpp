/*
 * Drives the live playlist panel and its preset column over a real PlaylistController whose
 * database lies in a temporary folder. The fixture fills two playlists and opens one; Build then
 * makes both widgets from XML, and tests act on them through row clicks, slots, keys or direct
 * controller calls. Posted work waits in mPosted until Run, and emitted signals gather in mJournal
 * until Take, so state can be checked before and after the posted part. Entry indices count
 * through one flat list in which a song header takes a place of its own.
 */
#include "ButtonTestSupport.h"
#include "database/support/PostedWork.h"
#include "database/support/UserBankPresetFile.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "Preset/manager/StubPresetManager.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/playlists/PlaylistLiveComponent.h"
#include "widgets/playlists/PlaylistLivePanel.h"

#include <gtest/gtest.h>

namespace OrvexTest {
namespace {

using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistLiveComponent;
using Ondrel::JuceOndrelLib::PlaylistLivePanel;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Strings = std::vector<std::string>;

// Keeps the path of a requested load and reports success without reading a file or touching the
// current preset. Comparing the size of loads before and after an action therefore tells whether
// it loaded something.
class LoadRecorder : public Ondrel::StubPresetManager {
public:
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        loads.push_back(info.path);
        return true;
    }
    Strings loads;
};

// Each parameter varies one thing the panel's build looks at: its own attributes, the tag of the
// choose button, the tag of the preset component, and the title of the zoomable around that
// component. The defaults build, with 20 pixel rows in both columns and viewports 100 pixels high,
// and the positions in the tests are computed from these sizes.
std::string StageXml(const std::string& panelAttributes = " item-height='20'",
                     const std::string& chooseTag = "button", const std::string& liveTag = "liveplaylistcomponent",
                     const std::string& contentName = "Playlist Content Viewport")
{
    return "<" + chooseTag + " title='Stage Choose Playlist Menu Button' x='0' y='0' w='100' h='20'/>"
           "<zoomablecomponent title='Playlist Live Viewport' x='0' y='20' w='200' h='100' attached_comp='Live Panel'"
           " zooming='false'><liveplaylistpanel title='Live Panel' x='0' y='0' w='200' h='100'" +
           panelAttributes + "/></zoomablecomponent>"
           "<zoomablecomponent title='" + contentName + "' x='200' y='20' w='200' h='100'"
           " attached_comp='Live Playlist Component' zooming='false'>"
           "<" + liveTag + " title='Live Playlist Component' x='0' y='0' w='200' h='100' item-height='20'/>"
           "</zoomablecomponent>";
}

// "Stage": "Song 1" (A, B), "Finale" (C), "Empty" (nothing): entries
// 0 [Song 1], 1 A, 2 B, 3 [Finale], 4 C, 5 [Empty]; and "Other" with D.
class PlaylistLivePanelTest : public ::testing::Test {
protected:
    // The controller is built on &mManager and then handed to it, so the manager owns it and
    // mBrowser is just a borrowed pointer. Checks in here are EXPECT, because a fatal ASSERT
    // returns from its function and cannot be used in a constructor.
    PlaylistLivePanelTest()
    {
        auto owned = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                               std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        Playlists().SetPoster(mPosted.Poster());
        std::string error;
        for (std::string name : {"Stage", "Other"})
            EXPECT_TRUE(Playlists().CreatePlaylist(name, error, false, {})) << error;
        EXPECT_TRUE(Playlists().AddSong("Stage", "Song 1", error, false));
        Playlists().AddPresetFilesToSong({{Preset("A"), 0}, {Preset("B"), 1}}, "Stage", "Song 1");
        EXPECT_TRUE(Playlists().AddSong("Stage", "Finale", error, false));
        Playlists().AddPresetFileToSong(Preset("C"), "Stage", "Finale");
        EXPECT_TRUE(Playlists().AddSong("Stage", "Empty", error, false));
        EXPECT_TRUE(Playlists().AddSong("Other", "Song 1", error, false));
        Playlists().AddPresetFileToSong(Preset("D"), "Other", "Song 1");
        Playlists().SetPlaylist("Stage");
        mPosted.Run();
    }
    // Sets panel and live, which are null before. A test that needs another playlist opens it
    // before this call. The closing Take throws away the signals of the first Refresh, so the
    // journal of a test starts empty.
    void Build(const std::string& xml = StageXml())
    {
        mBench = std::make_unique<ButtonBench>(&mManager, 600, 400);
        ASSERT_TRUE(mBench->Build(xml)) << mBench->Error();
        panel = &mBench->Get<PlaylistLivePanel>("Live Panel");
        live = &mBench->Get<PlaylistLiveComponent>("Live Playlist Component");
        panel->SetPoster(mPosted.Poster());
        for (const char* name : {"song-name-changed", "preset-name-changed", "preset-comments-changed",
                                 "song-preset-name-changed"})
            mJournal.Watch<const std::string&>(*panel, name);
        panel->Refresh();
        mJournal.Take();
    }
    std::string Preset(const std::string& name) { return WriteUserBankPresetFile(*mBrowser, mFolder.Path(), name); }
    PlaylistController& Playlists() { return dynamic_cast<PlaylistController&>(*mBrowser->GetPlaylistController()); }
    // Gives the row texts from top to bottom, with a star behind a row that is toggled on: with B
    // loaded in Song 1 the result is A, B*.
    Strings PresetRows() const
    {
        Strings rows;
        for (const auto& row : live->GetPresetItems())
            rows.push_back(row->GetText() + (row->GetToggleState() ? "*" : ""));
        return rows;
    }
    // Calls the panel's click handler directly, past JUCE's mouse dispatch, so it does not show
    // that a real click would reach the row. EveryRowTakesTheClickOverItsWholeBox checks that
    // part.
    void Click(juce::Component& row) { panel->onSmartComponentClicked(dynamic_cast<DUI::SmartComponent*>(&row), MouseAt(row)); }
    std::string BuildError(const std::string& xml)
    {
        ButtonBench bench(&mManager, 600, 400);
        EXPECT_FALSE(bench.Build(xml));
        return bench.GetLastError();
    }

    // Member order matters, as destruction runs from the bottom up: the journal goes before the
    // widgets it watches, the bench before the manager it was given, the manager with its
    // controller before the folder holding the database, and the JUCE initialiser last, because
    // components need it for their whole life.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    LoadRecorder mManager;
    PresetBrowserController* mBrowser = nullptr;
    PostedWork mPosted;
    std::unique_ptr<ButtonBench> mBench;
    SignalJournal mJournal;
    PlaylistLivePanel* panel = nullptr;
    PlaylistLiveComponent* live = nullptr;
};

TEST_F(PlaylistLivePanelTest, SongsAndTheShownSongsPresetsAreStackedRows)
{
    Build();
    // Three rows of 20 pixels put the third at 2 * 20 = 40 and end the panel at 60; two presets
    // make the other column 40 high. Both heights come from the row count and not from the 100 in
    // the XML. The font follows the row height: 20 * 0.44 = 8.8.
    ASSERT_EQ(panel->GetSongItems().size(), 3u);
    EXPECT_EQ(panel->GetSongItems()[2]->getY(), 40);
    EXPECT_EQ(panel->GetSongItems()[1]->getHeight(), 20);
    EXPECT_FLOAT_EQ(panel->GetSongItems()[0]->Text().GetFontSize(), 8.8f);
    EXPECT_TRUE(panel->GetSongItems()[0]->GetToggleState()) << "the shown song";
    EXPECT_EQ(panel->getHeight(), 60);
    EXPECT_EQ(PresetRows(), (Strings{"A", "B"}));
    EXPECT_EQ(live->getHeight(), 40);
    // The column laid out at another width (the GUI's size menu) takes its rows with it.
    live->setSize(320, live->getHeight());
    live->LayoutChildren();
    for (const auto& row : live->GetPresetItems())
        EXPECT_EQ(row->getWidth(), 320) << row->GetText();
}

// A click goes through the window's hit test: a row whose fill is transparent (every row but the lit
// ones) takes it over its whole box rather than letting it fall through to the column.
TEST_F(PlaylistLivePanelTest, EveryRowTakesTheClickOverItsWholeBox)
{
    Build();
    std::vector<juce::Component*> rows;
    for (const auto& row : panel->GetSongItems())
        rows.push_back(row.get());
    for (const auto& row : live->GetPresetItems())
        rows.push_back(row.get());
    ASSERT_EQ(rows.size(), 5u);
    juce::Component& root = mBench->Root();
    // As a window shows it.
    root.setVisible(true);
    // Probes the centre and a point 3 pixels from the right and top edges, where a row has little
    // but its fill. The points are converted to root coordinates, because the search starts at the
    // root. Getting the row itself back also shows that no child of it takes the click.
    for (juce::Component* row : rows)
        for (const juce::Point<int> place : {row->getLocalBounds().getCentre(), juce::Point<int>(row->getWidth() - 3, 3)})
            EXPECT_EQ(root.getComponentAt(root.getLocalPoint(row, place)), row)
                << row->getName() << " at " << place.toString();
}

TEST_F(PlaylistLivePanelTest, MissingChildrenAndTooLargeHeightsFailTheBuild)
{
    EXPECT_NE(BuildError(StageXml(" item-height='20'", "button", "component"))
                  .find("[liveplaylistpanel] Mandatory component Live Playlist Component has wrong type."),
              std::string::npos);
    EXPECT_NE(BuildError(StageXml(" item-height='20'", "button", "liveplaylistcomponent", "Elsewhere"))
                  .find("Cannot find zoomable parent of PlaylistLiveComponent(Live Playlist Component) named "
                        "Playlist Content Viewport"),
              std::string::npos);
    // 2147483648 is 2^31, one more than a 32-bit int can hold, so it is the smallest height that
    // has to be refused.
    EXPECT_NE(BuildError(StageXml(" item-height='2147483648'"))
                  .find("attribute item-height too big: 2147483648 (max 2147483647)"),
              std::string::npos);
    const std::string noViewport =
        BuildError("<button title='Stage Choose Playlist Menu Button' x='0' y='0' w='100' h='20'/>"
                   "<liveplaylistpanel title='Live Panel' x='0' y='0' w='200' h='100'/>");
    EXPECT_NE(noViewport.find("[liveplaylistpanel] Mandatory component Playlist Live Viewport not found."),
              std::string::npos)
        << noViewport;

    // With a null manager there is no browser controller. This page lacks the button and the
    // viewport as well, yet the error has to name the controller.
    ButtonBench without(nullptr, 600, 400);
    EXPECT_FALSE(without.Build("<liveplaylistpanel title='Live Panel' x='0' y='0' w='200' h='100'/>"));
    EXPECT_NE(without.GetLastError().find("The preset Browser Controller hasn't been created yet"), std::string::npos);
}

TEST_F(PlaylistLivePanelTest, AnEmptyPlaylistHidesThePanel)
{
    std::string name = "Blank";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {}));
    Playlists().SetPlaylist("Blank");
    Build();
    // Build has already discarded the signals of its own refresh, so a second one is needed to
    // fill the journal. The song name is sent even when it is empty, which lets a listener clear
    // its text.
    panel->Refresh();
    EXPECT_EQ(panel->getHeight(), 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(live->GetPresetItems().empty());
    EXPECT_FALSE(live->isVisible());
    EXPECT_EQ(mJournal.Take().front(), "song-name-changed()");
}

TEST_F(PlaylistLivePanelTest, ClicksShowSongsAndLoadPresets)
{
    Build();
    Click(*live->GetPresetItems()[1]);
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 2);
    EXPECT_EQ(PresetRows(), (Strings{"A", "B*"}));
    EXPECT_EQ(mJournal.Take().back(), "song-preset-name-changed(Song 1 : B)");

    // Unlike the preset click above, a song click takes effect in posted work, so song 0 is still
    // shown until Run. Finale's header is entry 3, which makes its first preset, C, entry 4.
    Click(*panel->GetSongItems()[1]);
    EXPECT_EQ(panel->GetShownSongIndex(), 0) << "posted";
    mPosted.Run();
    EXPECT_EQ(panel->GetShownSongIndex(), 1);
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 4) << "its first preset";
    EXPECT_EQ(PresetRows(), (Strings{"C*"}));

    const size_t loads = mManager.loads.size();
    Click(*panel->GetSongItems()[2]);
    mPosted.Run();
    EXPECT_EQ(panel->GetShownSongIndex(), 2);
    EXPECT_TRUE(PresetRows().empty());
    EXPECT_EQ(mManager.loads.size(), loads) << "a song without presets loads nothing";
    mJournal.Take();
    panel->HighlightItem(Playlists().GetLoadedEntryIndex());
    // The song alone, without a separator left hanging.
    EXPECT_EQ(mJournal.Take().back(), "song-preset-name-changed(Empty)") << "the loaded preset is elsewhere";
}

TEST_F(PlaylistLivePanelTest, StepsByKeysAndSlotsStopAtTheEmptyLastSong)
{
    Build();
    Playlists().LoadEntry(4, true);
    const size_t loads = mManager.loads.size();
    // Stepping moves through entries. A header is passed over when its song has presets, but Empty
    // has none, so the step rests on its header at 5 and loads nothing. The next down key is still
    // accepted without moving, since a single up key then leads back to 4.
    CallSlot<void()>(*panel, "next-preset");
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 5) << "on the empty song's header";
    EXPECT_EQ(mManager.loads.size(), loads);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 4);
    // With shift or alt held the key is reported as unused and the position stays. The plain up
    // key after them goes from 4 to 2, skipping the header at 3.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0)));
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 2) << "past the header of Finale";

    CallSlot<void()>(*panel, "next-song");
    EXPECT_EQ(panel->GetShownSongIndex(), 1);
    CallSlot<void()>(*panel, "previous-song");
    EXPECT_EQ(panel->GetShownSongIndex(), 0);
    CallSlot<void()>(*panel, "previous-song");
    EXPECT_EQ(panel->GetShownSongIndex(), 0);
}

TEST_F(PlaylistLivePanelTest, TheMenuSwitchesToAnotherPlaylistAndLoadsItsFirstPreset)
{
    Build();
    Strings items;
    std::vector<bool> ticked;
    int answer = 1;
    // The lambda answers in place of a visible menu, before the click returns. It captures answer
    // by reference, so the second click can choose another item.
    const PopupMenuRunner::ScopedShower shower(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
                items.push_back(it.getItem().text.toStdString());
                ticked.push_back(it.getItem().isTicked);
            }
            done(answer);
        });
    auto& button = mBench->Get<DUI::SmartComponent>("Stage Choose Playlist Menu Button");
    const size_t loads = mManager.loads.size();
    // Results count from 1, so answer 1 is Stage, which is already open and is not loaded again.
    // The item lists are compared before the second click, which appends to them.
    panel->onSmartComponentClicked(&button, MouseAt(button));
    EXPECT_EQ(items, (Strings{"Stage", "Other"}));
    EXPECT_EQ(ticked, (std::vector<bool>{true, false}));
    EXPECT_EQ(mManager.loads.size(), loads) << "the open playlist again";
    answer = 2;
    panel->onSmartComponentClicked(&button, MouseAt(button));
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Other");
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 1);
    EXPECT_EQ(mManager.loads.size(), loads + 1);
}

TEST_F(PlaylistLivePanelTest, ASelectionInAnotherSongWaitsForThatSong)
{
    Build();
    // Entry 4 is C in Finale, but Song 1 is shown, so there is no row to mark and the selection
    // stays pending. AutoScrollToIndex takes a song index and a preset index; showing song 1
    // brings in C's row and settles it.
    Playlists().SetCurrentEntryIndex(4, false);
    panel->SelectItem(4);
    EXPECT_TRUE(panel->IsSelectionPending());
    panel->AutoScrollToIndex(1, 0);
    EXPECT_FALSE(panel->IsSelectionPending());
    EXPECT_EQ(PresetRows(), (Strings{"C"}));
    // ScrollToItem takes an entry index and posts its work, and Run returns how many pieces it
    // ran. Entry 2 is B, so its one piece switches back to song 0.
    panel->ScrollToItem(0);
    EXPECT_EQ(mPosted.Run(), 0) << "the first entry is never scrolled to";
    panel->ScrollToItem(2);
    EXPECT_EQ(mPosted.Run(), 1);
    EXPECT_EQ(panel->GetShownSongIndex(), 0);
}

TEST_F(PlaylistLivePanelTest, TheCommentFollowsTheLoadedPresetOfTheShownSong)
{
    Build();
    // LoadRecorder leaves the current preset alone, so the comment reported is the one written
    // here. It has to be set before LoadEntry, whose signals are in the journal when the call
    // returns.
    mManager.GetCurrentPreset().id.comment = "warm pad, sustain down";
    Playlists().LoadEntry(2, true);
    EXPECT_EQ(mJournal.Take(), (Strings{"preset-comments-changed(warm pad, sustain down)", "preset-name-changed(B)",
                                        "song-preset-name-changed(Song 1 : B)"}));
    // A load finishes after the controller has told the entry: the comment follows the manager's preset.
    mManager.GetCurrentPreset().id.comment = "bright lead";
    mManager.DeliverMessage(Ondrel::IPresetManager::kCurrentPresetChanged);
    EXPECT_EQ(mJournal.Take(), (Strings{"preset-comments-changed(bright lead)", "preset-name-changed(B)",
                                        "song-preset-name-changed(Song 1 : B)"}));
    // A browser load tells only its end, as the manager does, and maybe from the loading thread.
    mManager.GetCurrentPreset().id.comment = "dark bass";
    for (Ondrel::IPresetManager::IListener* listener : mManager.GetListeners())
        listener->OnPresetLoadFinished();
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"preset-comments-changed(dark bass)", "preset-name-changed(B)",
                                        "song-preset-name-changed(Song 1 : B)"}));
    // C belongs to Finale, and a load through the controller does not switch the shown song.
    // Comment and preset name are therefore sent empty rather than left at those of B.
    Playlists().LoadEntry(4, true);
    EXPECT_EQ(mJournal.Take(), (Strings{"preset-comments-changed()", "preset-name-changed()",
                                        "song-preset-name-changed(Song 1)"}))
        << "the loaded preset is in another song";
}

TEST_F(PlaylistLivePanelTest, AnEntryWithoutAFileHasNoRowAndTheNextRowLoadsItsOwnEntry)
{
    // The playlist's own copy of A loses its path.
    mBrowser->GetModel().GetDatabase().execute(
        "UPDATE Preset_Id SET file_path = '' WHERE key_id = (SELECT preset_key FROM Playlist_Presets WHERE uuid = ?)",
        {Playlists().GetItems().at(1).entry.uuid});
    Playlists().RefreshCurrentPlaylist();
    ASSERT_EQ(Playlists().GetItems().size(), 6u) << "the entry is still listed";
    Build();
    ASSERT_EQ(PresetRows(), (Strings{"B"}));
    // B is now row 0 but still entry 2. Counting from the header by row would give entry 1, the
    // one without a file, so a row has to know its entry's own place.
    Click(*live->GetPresetItems()[0]);
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 2);
    EXPECT_EQ(PresetRows(), (Strings{"B*"}));
}

TEST_F(PlaylistLivePanelTest, ScrollsCentreALaterPresetButNeverTheFirst)
{
    std::string name = "Long";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {}));
    for (int song = 0; song < 10; ++song)
        ASSERT_TRUE(Playlists().AddSong("Long", "S" + std::to_string(song), error, false));
    std::vector<std::pair<std::string, int>> presets;
    for (int i = 0; i < 10; ++i)
        presets.emplace_back(Preset("P" + std::to_string(i)), i);
    Playlists().AddPresetFilesToSong(presets, "Long", "S0");
    Playlists().SetPlaylist("Long");
    Build();
    auto& songs = mBench->Get<Ondrel::JuceOndrelLib::ZoomableComponent>("Playlist Live Viewport").GetViewport();
    auto& content = mBench->Get<Ondrel::JuceOndrelLib::ZoomableComponent>("Playlist Content Viewport").GetViewport();
    // Ten rows of 20 make 200 pixels of content in a viewport of 100, so view positions range from
    // 0 to 100.
    ASSERT_EQ(live->getHeight(), 200);

    // Song row 7 (140..160) is centred in the 100 pixels of the song viewport.
    panel->AutoScrollToIndex(7, 0);
    EXPECT_EQ(panel->GetShownSongIndex(), 7);
    EXPECT_EQ(songs.getViewPositionY(), 140 + 10 - 50);
    // Preset row 5 (100..120) is centred in the content viewport.
    panel->AutoScrollToIndex(0, 5);
    EXPECT_EQ(content.getViewPositionY(), 100 + 10 - 50);
    EXPECT_EQ(songs.getViewPositionY(), 0) << "the song row, clamped to the content";
    content.setViewPosition(0, 100);
    panel->AutoScrollToIndex(0, 0);
    EXPECT_EQ(content.getViewPositionY(), 100) << "the first preset is not scrolled to";
    // Row 6 lies at 120..140 while the view shows 100..200. Centring it would give 130 - 50 = 80,
    // so the unchanged 100 shows that a visible row is not moved.
    panel->AutoScrollToIndex(0, 6);
    EXPECT_EQ(content.getViewPositionY(), 100) << "already in view";
}

TEST_F(PlaylistLivePanelTest, RendersTheShownSongWithItsLoadedAndHighlightedPresets)
{
    std::string name = "Show";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {}));
    for (const char* song : {"Opening", "Ballad", "Encore"}) {
        ASSERT_TRUE(Playlists().AddSong("Show", song, error, false));
        std::vector<std::pair<std::string, int>> presets;
        for (int i = 0; i < 4; ++i)
            presets.emplace_back(Preset(std::string(song) + " " + std::to_string(i + 1)), i);
        Playlists().AddPresetFilesToSong(presets, "Show", song);
    }
    Playlists().SetPlaylist("Show");
    const std::string colours = " item-height='30' item-text-x-pos='8' item-text-color-active='0xFFFFFFFF'"
                                " item-text-color-inactive='0xFFB0B0B0' item-bg-color-active='0xFF2F6FD0'"
                                " item-hover-color='0xFF505050' bg-color='0xFF202020'";
    Build("<button title='Stage Choose Playlist Menu Button' x='0' y='0' w='100' h='20' text='Playlists'/>"
          "<zoomablecomponent title='Playlist Live Viewport' x='0' y='20' w='200' h='150' attached_comp='Live Panel'"
          " zooming='false'><liveplaylistpanel title='Live Panel' x='0' y='0' w='200' h='150'" + colours +
          "/></zoomablecomponent>"
          "<zoomablecomponent title='Playlist Content Viewport' x='200' y='20' w='200' h='150'"
          " attached_comp='Live Playlist Component' zooming='false'>"
          "<liveplaylistcomponent title='Live Playlist Component' x='0' y='0' w='200' h='150' bg-color='0xFF181818'" +
          colours + "/></zoomablecomponent>");
    CallSlot<void()>(*panel, "next-song");
    ASSERT_EQ(panel->GetShownSongIndex(), 1);
    // Entries: 0 [Opening], 1-4, 5 [Ballad], 6-9: the third preset of Ballad is 8.
    Playlists().LoadEntry(8, true);
    // Loaded and selected are separate states, drawn in different colours. Ballad's header is
    // entry 5, so loaded entry 8 is row 8 - 6 = 2 and selected entry 6 is row 0. PresetRows stars
    // the loaded one alone.
    Playlists().SetCurrentEntryIndex(6, false);
    panel->HighlightItem(8);
    panel->SelectItem(6);
    EXPECT_EQ(PresetRows(), (Strings{"Ballad 1", "Ballad 2", "Ballad 3*", "Ballad 4"}));
    const juce::Image image = mBench->Root().createComponentSnapshot({0, 0, 400, 170}, true, 1.0f);
    // The columns start at y 20 and rows are 30 high, so row 2 is probed at 20 + 60 + 3 = 83.
    // Staying 3 pixels below the row's top keeps the probe on the fill, clear of the text. x 300
    // lies in the preset column and x 100 in the song column.
    EXPECT_EQ(image.getPixelAt(300, 20 + 2 * 30 + 3).getARGB(), 0xFF2F6FD0u) << "the loaded preset";
    EXPECT_EQ(image.getPixelAt(300, 20 + 3).getARGB(), 0xFF505050u) << "the highlighted one";
    EXPECT_EQ(image.getPixelAt(100, 20 + 30 + 3).getARGB(), 0xFF2F6FD0u) << "the shown song";
    // Into the tests' temporary folder, where it can be looked at.
    const juce::File file(::testing::TempDir() + "live_playlist_panel.png");
    // juce::FileOutputStream appends to an existing file, so without this an image from an earlier
    // run would stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

TEST(PlaylistLiveRows, RowsScaleWithTheDrawingScaleAndEntriesWithoutAFileGetNone)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext context;
    // Sizes are multiplied by this scale, so the text position of 10 becomes 15. No item height is
    // set here: the 90 pixel rows are a default of 60 times 1.5, and their font is 90 * 0.44 =
    // 39.6.
    context.SetScale(1.5f);
    PlaylistLiveComponent live("Live Playlist Component");
    live.SetContext(&context);
    live.setSize(200, 10);
    live.mTextXPos = 10;
    live.mHoverColour = Ondrel::JuceOndrelLib::kUnsetColour;
    std::vector<Ondrel::JuceOndrelLib::PlaylistPresetEntry> presets(3);
    for (int i = 0; i < 3; ++i) {
        presets[static_cast<size_t>(i)].idx = i;
        presets[static_cast<size_t>(i)].name = "P" + std::to_string(i);
        // The middle preset has no path. It gets neither a row nor a gap, so the row of P2 follows
        // at y 90 while its mPresetIndex stays 2.
        presets[static_cast<size_t>(i)].path = i == 1 ? "" : "/presets/P" + std::to_string(i);
    }
    live.SetSong("Song", 0, presets);
    const auto& rows = live.GetPresetItems();
    ASSERT_EQ(rows.size(), 2u) << "the entry without a file has no row";
    EXPECT_EQ(rows[1]->mPresetIndex, 2) << "rows keep their own place";
    EXPECT_EQ(rows[0]->getHeight(), 90);
    EXPECT_EQ(rows[1]->getY(), 90);
    EXPECT_NEAR(rows[0]->Text().GetFontSize(), 39.6f, 1e-4f);
    EXPECT_FLOAT_EQ(rows[0]->GetTextX(), 15.0f);
    EXPECT_FALSE(rows[0]->RepaintsOnMouseActivity()) << "no hover overlay";
    EXPECT_EQ(live.getHeight(), 180);
}

} // namespace
} // namespace OrvexTest
