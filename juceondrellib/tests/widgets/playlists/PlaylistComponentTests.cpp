#include "ButtonTestSupport.h"
#include "DraggedPresetFiles.h"
#include "LogLines.h"
#include "MessagePopupTestSupport.h"
#include "database/support/PlaylistViewFakes.h"
#include "database/support/PostedWork.h"
#include "database/support/UserBankPresetFile.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "log/CLog.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/playlists/PresetsDetailComponent.h"
#include "widgets/playlists/SongDetailComponent.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace OrvexTest {
namespace {

using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::PlaylistComponent;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistItem;
using Ondrel::JuceOndrelLib::PlaylistSong;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetsDetailComponent;
using Ondrel::JuceOndrelLib::SongDetailComponent;
using Ondrel::JuceOndrelLib::TextInputPopup;
using Strings = std::vector<std::string>;

// Takes the place of the preset manager so that loads can be counted. It notes the path and
// reports success.
class LoadRecorder : public Ondrel::StubPresetManager {
public:
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        // One entry per call, repeats included, so the size of the list tells whether a second
        // click on the same row loaded again.
        loads.push_back(info.path);
        return true;
    }
    Strings loads;
};

// Serves both as the title by which the editor is looked up and as the prefix of its rows' names,
// as in "Playlist Editor_Item_4". The XML below spells the title out again, so the two must be
// changed together.
constexpr const char* kEditor = "Playlist Editor";

// The attributes are pasted straight after item-h='20', so a non-empty value must begin with a
// space. The extra XML becomes a sibling of the editor's zoomable inside the preset browser, where
// an attribute of the editor can refer to it by title.
std::string EditorPageXml(const std::string& editorAttributes = "", const std::string& extra = "")
{
    // The two popups come first, outside the preset browser, because the tests reach the delete
    // questions, the errors and the name prompts through them.
    return kMessagePopupXml + kTextInputPopupXml +
           "<presetbrowser title='Preset Browser' x='0' y='0' w='600' h='600'>"
           "<label title='Playlist Editor Current Playlist Name' x='0' y='0' w='200' h='20'/>"
           "<label title='Playlist Editor Current Playlist Info' x='0' y='20' w='200' h='20'/>"
           "<zoomablecomponent title='Playlist Editor Zoomable' x='0' y='40' w='200' h='100'"
           " attached_comp='Playlist Editor' zooming='false'>"
           "<playlistcomponent title='Playlist Editor' x='0' y='0' w='200' h='100' item-h='20'" +
           editorAttributes + "/></zoomablecomponent>" + extra + ResultListAndFiltersXml() + "</presetbrowser>";
}

// The playlist "Live": "Song 1" with A and B, then "Chorus" with C: rows
// Song 1 (0), A (1), B (2), Chorus (3), C (4).
class PlaylistComponentTest : public ::testing::Test {
protected:
    PlaylistComponentTest()
    {
        auto owned = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                               std::vector<std::string>{"Orvex V3"});
        // The plain pointer is taken before the ownership moves to the manager on the next line;
        // afterwards the local unique_ptr is empty.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        // Set before the first playlist is made, so work the controller posts from here on lands
        // in the queue and runs only at mPosted.Run().
        Playlists().SetPoster(mPosted.Poster());
        std::string name = "Live";
        std::string error;
        // No song is named here, yet the two presets end up under a song called "Song 1", which is
        // why the tests count that song as row 0.
        EXPECT_TRUE(Playlists().CreatePlaylist(name, error, false, {Preset("A"), Preset("B")})) << error;
        EXPECT_TRUE(Playlists().AddSong("Live", "Chorus", error, false)) << error;
        Playlists().AddPresetFileToSong(Preset("C"), "Live", "Chorus");
        // The playlist is opened before the page is built, so the first editor already finds five
        // items to show.
        Playlists().SetPlaylist("Live");
        Build(EditorPageXml());
    }
    void Build(const std::string& xml)
    {
        // Cleared first because the old editor goes away with the old bench. If the build fails,
        // the ASSERT leaves this method early and the pointer stays null instead of pointing at a
        // destroyed widget.
        editor = nullptr;
        mBench = std::make_unique<ButtonBench>(&mManager, 600, 600);
        ASSERT_TRUE(mBench->Build(xml)) << mBench->Error();
        editor = &mBench->Get<PlaylistComponent>(kEditor);
        // The editor gets the same queue as the controller, so one Run() covers the deferred steps
        // of both. Each rebuilt page has a new editor and needs this again.
        editor->SetPoster(mPosted.Poster());
        mPosted.Run();
    }
    std::string Preset(const std::string& name)
    {
        // Writes a preset file into the temporary folder and gives back what the playlist calls
        // take as its path, so each preset in these tests has a file behind it.
        return WriteUserBankPresetFile(*mBrowser, mFolder.Path(), name);
    }
    // The cast is to a reference, so a controller of another type throws std::bad_cast here rather
    // than giving a null pointer.
    PlaylistController& Playlists() { return dynamic_cast<PlaylistController&>(*mBrowser->GetPlaylistController()); }
    // An index past the end throws through at(). Don't keep the reference over anything that
    // rebuilds the rows; ask for the row again.
    Button& Row(size_t i) { return *editor->GetItems().at(i); }
    void ClickRow(size_t i, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Calls the editor's click handler itself, without JUCE's mouse dispatch, so neither a
        // window nor the real pointer position matters.
        editor->onSmartComponentClicked(&Row(i), MouseAt(Row(i), mods));
    }
    // The names of the rows: songs as "[name]", presets by name.
    Strings Rows()
    {
        // Read from the controller's items, not from the widget. A test that must know the widget
        // followed also checks editor->GetItems().
        Strings rows;
        for (const PlaylistItem& item : Playlists().GetItems())
            rows.push_back(item.isSong ? "[" + item.songName + "]" : item.entry.name);
        return rows;
    }
    // Works for labels and popup parts alike; the parts of a popup are found under names such as
    // "MessagePopup Message".
    std::string Text(const std::string& name) { return mBench->Get<DUI::SmartComponent>(name).GetText(); }
    void PressOk()
    {
        auto& popup = mBench->Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup");
        // Button 0 is OK and button 1 is Cancel. The handler is called whether or not the popup is
        // showing, so a test that cares about visibility has to check it separately. The work it
        // posts is run before returning.
        popup.GetButtons()[0].onClick();
        mPosted.Run();
    }
    void Confirm(const std::string& text)
    {
        auto& popup = mBench->Get<TextInputPopup>("TextInputPopup");
        popup.GetTextBox()->SetText(text);
        // Return in the text box accepts the name. The popup has to be opened before this, since
        // opening it decides what the typed text is used for.
        popup.onSmartComponentReturnKey(popup.GetTextBox());
        mPosted.Run();
    }
    // Shows the next menu to the test and answers it with `answer`.
    PopupMenuRunner::ScopedShower Answer(int answer, Strings* items = nullptr, std::vector<bool>* enabled = nullptr)
    {
        return PopupMenuRunner::ScopedShower([answer, items, enabled](const juce::PopupMenu& menu,
                                                                      const juce::PopupMenu::Options&,
                                                                      PopupMenuRunner::Callback done) {
            // The iterator stays on the top level of the menu and also visits headings, so a
            // heading takes up a place in both lists.
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
                if (items != nullptr)
                    items->push_back(it.getItem().text.toStdString());
                if (enabled != nullptr)
                    enabled->push_back(it.getItem().isEnabled);
            }
            // The answer is handed over before the menu call returns, and without regard to
            // whether the entry is enabled. Ignoring a disabled choice is therefore left to the
            // editor.
            done(answer);
        });
    }
    juce::DragAndDropTarget::SourceDetails At(juce::Component* source, juce::Point<int> position,
                                              const char* description = "ROW_PRESET_DRAG")
    {
        // The position is in the coordinates of the drop target, here the editor, so with rows 20
        // high y = 55 lies in row 2. The default description is the one used for presets coming
        // from outside the editor.
        return {description, source, position};
    }

    // Declared first so that JUCE is started before any component is made and shut down after the
    // last one is destroyed. Members go in reverse order, so the page also goes before the queue,
    // the manager and the folder it works with.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    LoadRecorder mManager;
    PresetBrowserController* mBrowser = nullptr;
    PostedWork mPosted;
    std::unique_ptr<ButtonBench> mBench;
    SignalJournal mJournal;
    DraggedPresetFiles mSource;
    // Not owned: it points into the page held by mBench and is replaced by each Build().
    PlaylistComponent* editor = nullptr;
};

// Five rows of 20 pixels put row 4 at y = 80 and make the editor 100 high. The casts show that
// songs and presets get different row classes.
TEST_F(PlaylistComponentTest, TheRowsFollowThePlaylistWithItsTitleAndInfo)
{
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]", "C"}));
    ASSERT_EQ(editor->GetItems().size(), 5u);
    EXPECT_NE(dynamic_cast<SongDetailComponent*>(&Row(0)), nullptr);
    EXPECT_EQ(dynamic_cast<PresetsDetailComponent&>(Row(2)).mEntry.name, "B");
    EXPECT_EQ(dynamic_cast<SongDetailComponent&>(Row(3)).mPresets.size(), 1u);
    EXPECT_EQ(Row(4).getName(), juce::String(kEditor) + "_Item_4");
    EXPECT_EQ(Row(4).getY(), 80);
    EXPECT_EQ(editor->getHeight(), 100);
    EXPECT_EQ(Text("Playlist Editor Current Playlist Name"), "Live");
    EXPECT_EQ(Text("Playlist Editor Current Playlist Info"), Playlists().GetCurrentPlaylistInfo());
}

TEST_F(PlaylistComponentTest, ClicksSelectAndLoadAsTheModifiersSay)
{
    // A plain click on a preset does two things, selecting the row and loading the preset, and the
    // load is counted by the recorder.
    ClickRow(1);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{1}));
    EXPECT_EQ(mManager.loads.size(), 1u);
    ClickRow(1);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{1})) << "the only selected row stays selected";
    EXPECT_EQ(mManager.loads.size(), 2u) << "and loads again";
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 1);

    // Shift extends from row 1 to row 4. Row 3 is a song, and a selection holds one kind only, so
    // it is left out instead of ending the range.
    ClickRow(4, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{1, 2, 4})) << "the song row is passed over";
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kPresets);
    ClickRow(2);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{2})) << "one of several selected rows alone";

    // Command normally adds to the selection, but the selection holds presets and row 3 is a song,
    // so it is replaced. The same click again takes the row out and leaves the kind at kNothing.
    ClickRow(3, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{3})) << "another kind starts anew";
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kSongs);
    ClickRow(3, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    EXPECT_TRUE(editor->GetSelection().empty());
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kNothing);
}

// Rows 1 and 2 are selected and row 4 is right-clicked. The question must count 1 preset and C
// must go, although two other presets remain selected.
TEST_F(PlaylistComponentTest, ARightClickOutsideTheSelectionActsOnTheClickedRowOnly)
{
    ClickRow(1);
    ClickRow(2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    Strings items;
    {
        const auto shower = Answer(PlaylistComponent::kDelete, &items);
        ClickRow(4, juce::ModifierKeys::rightButtonModifier);
    }
    EXPECT_EQ(items, (Strings{"Rename", "Copy", "Paste", "Delete", "Duplicate"}));
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{1, 2})) << "the selection is kept";
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete 1 Preset ?\n");
    PressOk();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]"}));
}

TEST_F(PlaylistComponentTest, DeletingAsksForTheCountAndASongTakesItsPresets)
{
    ClickRow(1);
    ClickRow(2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    editor->OpenPopupDeleteCurrentSelection();
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete 2 Presets ?\n");
    PressOk();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "[Chorus]", "C"}));

    // With A and B gone the rows have moved up, so index 1 is now the song Chorus. Deleting it
    // also removes its preset C, though the question counts only the song.
    ClickRow(1);
    editor->OpenPopupDeleteCurrentSelection();
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete 1 Song ?\n");
    PressOk();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]"}));
    EXPECT_EQ(editor->GetItems().size(), 1u);
}

// Row 3 is a song. Its menu has no Copy or Duplicate, in line with the copy call leaving the
// copied items empty.
TEST_F(PlaylistComponentTest, KeysCopyDuplicateAndIgnoreTheWrongDeletes)
{
    ClickRow(3);
    editor->CopyCurrentSelection();
    EXPECT_TRUE(Playlists().GetCopiedItems().empty()) << "songs are never copied";
    std::vector<bool> enabled;
    Strings items;
    {
        // 0 is JUCE's result for a menu closed without a choice, so the entries can be read
        // without setting anything off.
        const auto shower = Answer(0, &items, &enabled);
        ClickRow(3, juce::ModifierKeys::rightButtonModifier);
    }
    // An ASSERT, because the next check reads enabled[1], the flag of Paste. Both lists are filled
    // in the same loop and so have the same length.
    ASSERT_EQ(items, (Strings{"Rename", "Paste", "Delete"}));
    EXPECT_FALSE(enabled[1]) << "nothing to paste";

    ClickRow(1);
    // Ctrl+D as the keyboard gives it: the letter's code and a control character.
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress('D', juce::ModifierKeys::commandModifier, 4)));
    // The key press only posts the duplication; the new row appears once the queue has run.
    mPosted.Run();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "A", "B", "[Chorus]", "C"}));

    ClickRow(2);
    // False means the key was not used. Delete with Shift and Backspace must both fall through
    // without a question; only plain Delete opens one.
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_FALSE(mBench->Get<DUI::SmartComponent>("MessagePopup").isVisible());
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete 1 Preset ?\n");
}

TEST_F(PlaylistComponentTest, ArrowKeysWalkThePresetsAndStopAtTheFirstSong)
{
    ClickRow(1);
    ASSERT_EQ(mManager.loads.size(), 1u);
    // The key counts as used even when there is no preset to go to. The loaded index still moves
    // from 1 to 0, the song's row, but nothing is loaded, so the count stays at 1.
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mManager.loads.size(), 1u) << "nothing above the first preset";
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 0);
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));

    // This click is the second load and Down from row 2 is the third: it passes the song at 3 and
    // lands on 4. Down on the last row is used up but loads nothing more.
    ClickRow(2);
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Playlists().GetLoadedEntryIndex(), 4) << "the song row is passed";
    EXPECT_EQ(mManager.loads.size(), 3u);
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mManager.loads.size(), 3u);
}

// Every entry of the playlist menu acts on the open playlist: with none open they are offered
// disabled under a heading that says why, and choosing one does nothing.
TEST_F(PlaylistComponentTest, WithNoPlaylistOpenThePlaylistMenuSaysWhyItsEntriesAreOff)
{
    // An empty name closes the playlist; the editor itself stays.
    Playlists().SetPlaylist("");
    mJournal.Watch<>(*editor, "RenamePlaylist");
    mJournal.Watch<>(*editor, "ExportPlaylist");
    mJournal.Watch<>(*editor, "DeletePlaylist");
    Strings items;
    std::vector<bool> enabled;
    {
        const auto shower = Answer(PlaylistComponent::kExportPlaylist, &items, &enabled);
        editor->OpenPlaylistMenu();
    }
    EXPECT_EQ(items, (Strings{"Open a playlist first", "Rename Playlist", "Save Playlist As", "Export Playlist",
                              "Delete Playlist"}));
    // The first flag belongs to the heading, so only the four real entries are compared.
    EXPECT_EQ(std::vector<bool>(enabled.begin() + 1, enabled.end()), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(mJournal.Take().empty()) << "a disabled entry acted";
}

TEST_F(PlaylistComponentTest, MenusAndNamePopups)
{
    mJournal.Watch<>(*editor, "RenamePlaylist");
    mJournal.Watch<>(*editor, "ExportPlaylist");
    mJournal.Watch<>(*editor, "DeletePlaylist");
    mJournal.Watch<const std::string&>(*editor, "RenamePresetDone");
    Strings items;
    {
        const auto shower = Answer(PlaylistComponent::kExportPlaylist, &items);
        editor->OpenPlaylistMenu();
    }
    EXPECT_EQ(items, (Strings{"Rename Playlist", "Save Playlist As", "Export Playlist", "Delete Playlist"}));
    // 99 is the id of no entry. Three signals are expected from the four menus of this test, the
    // first of them from the export above.
    for (const int id : std::vector<int>{PlaylistComponent::kRenamePlaylist, PlaylistComponent::kDeletePlaylist, 99}) {
        const auto shower = Answer(id);
        editor->OpenPlaylistMenu();
    }
    // Take() also empties the journal, so the later check sees only what was sent after this
    // point.
    EXPECT_EQ(mJournal.Take(), (Strings{"ExportPlaylist()", "RenamePlaylist()", "DeletePlaylist()"}));

    // The slot is called by name, as a page would reach it. The proposed name is "Song 2" because
    // "Song 1" is taken.
    CallSlot<void()>(*editor, "CreateNewSong");
    EXPECT_EQ(Text("TextInputPopup Title"), "New Song");
    EXPECT_EQ(mBench->Get<TextInputPopup>("TextInputPopup").GetTextBox()->GetText(), "Song 2");
    Confirm("Song 2");
    EXPECT_EQ(Rows().back(), "[Song 2]");

    // The click loads row 1, and RenamePresetDone is sent only when the renamed preset is the
    // loaded one. Without this step the journal would stay empty.
    ClickRow(1);
    editor->OpenPopupRenamePreset(1);
    EXPECT_EQ(Text("TextInputPopup Title"), "Rename Preset");
    Confirm("Intro");
    EXPECT_EQ(Rows()[1], "Intro");
    EXPECT_EQ(mJournal.Take(), (Strings{"RenamePresetDone(Intro)"}));

    editor->OpenPopupRenameSong(3);
    EXPECT_EQ(Text("TextInputPopup Title"), "Rename Song");
    Confirm("Song 1");
    EXPECT_EQ(Text("MessagePopup Title"), "Error") << "a taken song name";

    editor->OpenPopupDuplicatePlaylist();
    EXPECT_EQ(Text("TextInputPopup Title"), "Save Playlist As");
    Confirm("Live 2");
    EXPECT_EQ(Playlists().GetPlaylistNames(), (Strings{"Live", "Live 2"}));
}

// Three calls give two messages: entering a song row sends the hint, entering a preset row sends
// nothing, and leaving the song row sends an empty text that clears the hint.
TEST_F(PlaylistComponentTest, SongRowsTellWhatTheyTake)
{
    mJournal.Watch<const std::string&>(*editor, "NewTooltipMessage");
    editor->onSmartComponentMouseEnter(&Row(0), MouseAt(Row(0)));
    editor->onSmartComponentMouseEnter(&Row(1), MouseAt(Row(1)));
    editor->onSmartComponentMouseExit(&Row(0), MouseAt(Row(0)));
    EXPECT_EQ(mJournal.Take(),
              (Strings{"NewTooltipMessage(Drag & Drop presets from the presets list)", "NewTooltipMessage()"}));
}

TEST_F(PlaylistComponentTest, AnEmptyPlaylistIsAsHighAsItsMinimumComponent)
{
    std::string name = "Empty";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {}));
    Playlists().SetPlaylist("Empty");
    // The page is built anew because the attribute is read from the XML. Filler is 64 high, so up
    // to three rows (60 pixels) leave the editor at 64, while four would make it 80.
    Build(EditorPageXml(" minimum-height-component='Filler'",
                        "<component title='Filler' x='300' y='0' w='10' h='64'/>"));
    EXPECT_TRUE(editor->GetItems().empty() || Rows().size() == editor->GetItems().size());
    editor->RefreshItems();
    EXPECT_EQ(editor->getHeight(), std::max(64, static_cast<int>(editor->GetItems().size()) * 20));
    Playlists().SetPlaylist("");
    editor->RefreshItems();
    EXPECT_EQ(editor->getHeight(), 64);
    // Without the attribute and with no playlist open there is nothing to take a height from, and
    // the editor falls back to 10 pixels.
    Build(EditorPageXml());
    EXPECT_EQ(editor->getHeight(), 10);
}

// Made without the fixture, whose constructor builds a valid page. Here the zoomable's title
// exists but belongs to a plain component, so the lookup succeeds and the type check has to refuse
// it.
TEST(PlaylistComponentCreation, AZoomableOfAnotherKindIsRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    Ondrel::StubPresetManager manager;
    auto owned = std::make_unique<PresetBrowserController>(folder.Path() + "/db.db3", &manager,
                                                           std::vector<std::string>{"Orvex V3"});
    owned->Initialize(false, false, false);
    manager.SetPresetBrowserController(std::move(owned));
    ButtonBench bench(&manager, 600, 600);
    EXPECT_FALSE(bench.Build(kMessagePopupXml + kTextInputPopupXml +
                             "<presetbrowser title='Preset Browser' x='0' y='0' w='600' h='600'>"
                             "<component title='Playlist Editor Zoomable' x='0' y='0' w='10' h='10'/>"
                             "<playlistcomponent title='Playlist Editor' x='0' y='0' w='200' h='100'/>" +
                             ResultListAndFiltersXml() + "</presetbrowser>"));
    EXPECT_NE(bench.GetLastError().find("[playlistcomponent] Mandatory component Playlist Editor Zoomable has wrong type."),
              std::string::npos)
        << bench.GetLastError();

    // With no manager there is no browser controller to ask for, and the build must fail with that
    // message before it looks for the other components.
    ButtonBench without(nullptr, 600, 600);
    EXPECT_FALSE(without.Build("<playlistcomponent title='Playlist Editor' x='0' y='0' w='200' h='100'/>"));
    EXPECT_NE(without.GetLastError().find("The preset Browser Controller hasn't been created yet"), std::string::npos);
}

// --- drags --------------------------------------------------------------------------

juce::MouseEvent DragOf(juce::Component& row, float dx, float dy,
                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // One time serves for both the press and the event, so the drag has no duration and only its
    // distance can matter.
    const juce::Time now = juce::Time::getCurrentTime();
    // The press is at (5, 5) and the pointer at that point plus the offset, so the distance
    // dragged is the length of (dx, dy). Both are in the row's own coordinates.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f + dx, 5.0f + dy}, mods, 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &row, &row, now, {5.0f, 5.0f}, now, 1, false);
}

// JUCE looks for the drag container among the parents of the dragged component, so the host must
// be a component and a container at once.
class DragHost : public juce::Component, public juce::DragAndDropContainer {};

TEST_F(PlaylistComponentTest, ADragStartsAtSevenPixelsWithTheDraggedRowSelected)
{
    DragHost host;
    host.setSize(300, 300);
    // Moves the editor from the page to the host. Adding by reference does not pass ownership, so
    // the host can be destroyed at the end of the test without deleting the editor.
    host.addAndMakeVisible(*editor);
    // 6.4 pixels to the right are too few and leave the selection untouched; 7 pixels down start
    // the drag, select the row and put its preset among the copied items.
    editor->onSmartComponentMouseDrag(&Row(2), DragOf(Row(2), 6.4f, 0.0f));
    EXPECT_TRUE(editor->GetSelection().empty());
    editor->onSmartComponentMouseDrag(&Row(2), DragOf(Row(2), 0.0f, 7.0f));
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{2}));
    EXPECT_EQ(Playlists().GetCopiedItems().size(), 1u);
    EXPECT_EQ(editor->GetNumDraggedPresets(), 1);
    EXPECT_EQ(editor->GetDraggedPresetPath(), Playlists().GetItems()[2].entry.path);

    juce::Component plain;
    // Both the description and the source count. The editor takes its own rows and presets from a
    // preset source; it refuses the row description from anyone else, and the preset description
    // from a component that is no preset source. The source has no paths here, so an empty one is
    // still of interest.
    EXPECT_TRUE(editor->isInterestedInDragSource(At(editor, {5, 5}, PlaylistComponent::kDragDescription)));
    EXPECT_TRUE(editor->isInterestedInDragSource(At(&mSource, {5, 5})));
    EXPECT_FALSE(editor->isInterestedInDragSource(At(&mSource, {5, 5}, PlaylistComponent::kDragDescription)))
        << "another editor's rows";
    EXPECT_FALSE(editor->isInterestedInDragSource(At(&plain, {5, 5})));
}

TEST_F(PlaylistComponentTest, DroppedPresetsGoWhereTheyAreDropped)
{
    mJournal.Watch<>(*editor, "ItemDropped");
    mSource.paths = {Preset("D")};
    // y = 5 is in the upper half of row 0, which would mean above the first song. A preset has to
    // belong to a song, so it becomes the first one of Song 1.
    editor->itemDragMove(At(&mSource, {10, 5}));
    EXPECT_TRUE(Row(0).GetToggleState()) << "the song under the drop";
    EXPECT_TRUE(editor->GetDraggingLine().isVisible());
    editor->itemDropped(At(&mSource, {10, 5}));
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "D", "A", "B", "[Chorus]", "C"})) << "the upper half of the first row";
    EXPECT_FALSE(editor->GetDraggingLine().isVisible());
    EXPECT_FALSE(Row(0).GetToggleState());
    EXPECT_EQ(mJournal.Take(), (Strings{"ItemDropped()"}));

    mSource.paths = {Preset("E")};
    // There are six rows by now, so row 5 spans 100 to 120 and this gives y = 118, in its lower
    // half. The preset goes after that row.
    const int bottom = Row(5).getBottom() - 2;
    editor->itemDragMove(At(&mSource, {10, bottom}));
    editor->itemDropped(At(&mSource, {10, bottom}));
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "D", "A", "B", "[Chorus]", "C", "E"})) << "the last row's lower half";

    // Row 4 is now the song Chorus, so the selection is of songs and drops snap to song borders,
    // here y = 0 and y = 80.
    ClickRow(4);
    editor->itemDragMove(At(&mSource, {10, 55}));
    // The drop index is the row after which the drop lands. From y = 55 the border at 80 is 25
    // away and the one at 0 is 55 away, so the result is 3, just before Chorus. At 45 it is 35
    // against 45, still 3. At 25 the top is nearer, and -1 means before row 0.
    EXPECT_EQ(editor->GetDropIndex({10, 55}), 3) << "a song selection snaps to the nearer song";
    EXPECT_EQ(editor->GetDropIndex({10, 45}), 3);
    EXPECT_EQ(editor->GetDropIndex({10, 25}), -1);
    mSource.paths = {Preset("F")};
    editor->itemDropped(At(&mSource, {10, 55}));
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "D", "A", "B", "F", "[Chorus]", "C", "E"}));
}

TEST_F(PlaylistComponentTest, SongsMovedInsideTheLastSongGoBeforeIt)
{
    ClickRow(0);
    ASSERT_EQ(editor->GetSelectionKind(), PlaylistComponent::kSongs);
    // Chorus with its preset spans 60 to 100. y = 75 is nearer to its top, so the index is 2 and
    // the line is drawn at 59, one pixel above the border; y = 95 is nearer to the bottom and
    // gives 4.
    editor->itemDragMove(At(editor, {10, 75}, PlaylistComponent::kDragDescription));
    EXPECT_EQ(editor->GetDropIndex({10, 75}), 2) << "before the last song";
    EXPECT_EQ(editor->GetDraggingLine().getY(), 59);
    EXPECT_EQ(editor->GetDropIndex({10, 95}), 4);
    // Song 1 already stands before Chorus, so this move changes nothing. The second drop, at the
    // end, carries the song there with both of its presets.
    editor->itemDropped(At(editor, {10, 75}, PlaylistComponent::kDragDescription));
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]", "C"}));
    ClickRow(0);
    editor->itemDragMove(At(editor, {10, 95}, PlaylistComponent::kDragDescription));
    editor->itemDropped(At(editor, {10, 95}, PlaylistComponent::kDragDescription));
    EXPECT_EQ(Rows(), (Strings{"[Chorus]", "C", "[Song 1]", "A", "B"}));
}

TEST_F(PlaylistComponentTest, PresetsMovedInsideThePlaylist)
{
    DragHost host;
    host.setSize(300, 300);
    host.addAndMakeVisible(*editor);
    ClickRow(1);
    ClickRow(2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // Row 2 is already part of the selection, so dragging it keeps both rows. Dragging an
    // unselected row selects that row instead, as the first drag test shows.
    editor->onSmartComponentMouseDrag(&Row(2), DragOf(Row(2), 0.0f, 7.0f));
    EXPECT_EQ(Playlists().GetCopiedItems().size(), 2u) << "the selection goes with the row";
    editor->itemDragMove(At(editor, {10, 95}, PlaylistComponent::kDragDescription));
    // Since the source is the editor itself, the presets are moved and not added: A and B leave
    // Song 1 and end up after C, inside Chorus.
    editor->itemDropped(At(editor, {10, 95}, PlaylistComponent::kDragDescription));
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "[Chorus]", "C", "A", "B"}));
}

TEST_F(PlaylistComponentTest, AnUnreadableDraggedPresetIsLoggedAndLeftOut)
{
    ClickRow(1);
    ClickRow(2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // The path is read before the file is removed, so that the log message can be compared with
    // it.
    const std::string gone = Playlists().GetItems()[1].entry.path;
    std::filesystem::remove(gone);
    // Created before the call under test so that its log line is caught.
    LogLines log({"playlists"});
    const auto presets = editor->GetDraggedPresets();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].path, Playlists().GetItems()[2].entry.path);
    Strings lines;
    for (const auto& line : log.Lines())
        if (line.category == "playlists")
            lines.push_back(line.message);
    ASSERT_EQ(lines.size(), 1u) << log.Dump();
    EXPECT_NE(lines[0].find("Preset " + gone + " could not be read"), std::string::npos);
}

TEST_F(PlaylistComponentTest, TheControllerSelectsHighlightsAndScrolls)
{
    editor->SelectItem(3);
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{3}));
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kSongs);
    // There are five rows, so 9 is out of range. It clears the selection and its kind instead of
    // keeping the old one.
    editor->SelectItem(9);
    EXPECT_TRUE(editor->GetSelection().empty());
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kNothing);
    editor->HighlightItem(2);
    EXPECT_TRUE(Row(2).GetToggleState());
    EXPECT_FALSE(Row(1).GetToggleState());

    auto& zoomable = mBench->Get<Ondrel::JuceOndrelLib::ZoomableComponent>("Playlist Editor Zoomable");
    // A view 40 high over 100 pixels of rows can scroll by at most 60. Centring row 4 would need
    // 90 - 20 = 70, so it stops at the end, with the row's bottom still in view.
    zoomable.setSize(200, 40);
    juce::Viewport& viewport = zoomable.GetViewport();
    editor->ScrollToItem(4);
    EXPECT_GE(viewport.getViewPositionY() + viewport.getViewHeight(), Row(4).getBottom()) << "as far as it goes";
    EXPECT_GT(viewport.getViewPositionY(), 0);
    const int bottom = viewport.getViewPositionY();
    editor->ScrollToItem(4);
    EXPECT_EQ(viewport.getViewPositionY(), bottom) << "a visible row moves nothing";
    editor->ScrollToItem(1);
    // Row 1 starts at 20 and its centre is at 30. Half the view is 20, so the view begins at 10
    // and the row sits in its middle.
    EXPECT_EQ(viewport.getViewPositionY(), Row(1).getY() + 10 - 20) << "the row's centre in the middle";
}

// --- the operations behind the slots and popups -------------------------------------

TEST_F(PlaylistComponentTest, DeleteSelectedPresetsAsksForTheLoadedEntryOnly)
{
    auto& popup = mBench->Get<DUI::SmartComponent>("MessagePopup");
    CallSlot<void()>(*editor, "DeleteSelectedPresets");
    EXPECT_FALSE(popup.isVisible()) << "nothing loaded";

    ClickRow(2);
    // Rows 2 and 4 are selected but only entry 4 is loaded. The slot narrows the selection to the
    // loaded entry before asking, so the question counts 1 preset.
    ClickRow(4, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    Playlists().LoadEntry(4, true);
    CallSlot<void()>(*editor, "DeleteSelectedPresets");
    EXPECT_EQ(editor->GetSelection(), (std::set<int>{4}));
    EXPECT_EQ(editor->GetSelectionKind(), PlaylistComponent::kPresets);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(Text("MessagePopup Message"), "Are you sure you want to delete 1 Preset ?\n");
    auto& messages = mBench->Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup");
    EXPECT_TRUE(messages.GetButtons()[1].onClick());
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]", "C"})) << "Cancel does nothing";
    // Cancel left the rows alone, and the OK handler called directly still deletes the preset that
    // was asked about.
    PressOk();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]"}));

    // A loaded preset of another playlist: nothing is selected and nothing asked.
    std::string name = "Other";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {Preset("X")}));
    Playlists().SetPlaylist("Other");
    // Loads X in the other playlist and then goes back to Live. The loaded index 1 would also fit
    // a row of Live, so the slot has to tell the playlists apart.
    Playlists().LoadEntry(1, true);
    Playlists().SetPlaylist("Live");
    // Selects a row so that the clearing can be seen, and the popup is closed next so that its
    // visibility depends on the slot alone.
    editor->SelectItem(1);
    messages.Close();
    CallSlot<void()>(*editor, "DeleteSelectedPresets");
    EXPECT_TRUE(editor->GetSelection().empty());
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PlaylistComponentTest, ConfirmationsShowTheControllersErrors)
{
    std::string name = "Other";
    std::string error;
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {}));
    // Each case opens a popup, may change the playlist behind it, and then confirms the typed
    // name. The cases share one playlist, so their order matters: the rename to a taken name needs
    // Chorus, which the next case deletes.
    struct Case {
        std::function<void()> open;
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[this] { editor->OpenPopupDuplicatePlaylist(); }, "Live", "You must select a different name"},
        {[this] { editor->OpenPopupDuplicatePlaylist(); }, "Other", "This playlist already exists"},
        {[this] { editor->OpenPopupRenameSong(3); }, "Song 1", "This song already exists"},
        {[this] {
             // The song is there when the popup opens and gone when it is confirmed, so the error
             // must come from the check made at confirmation.
             editor->OpenPopupRenameSong(3);
             Playlists().DeleteSongs("Live", {"Chorus"});
         },
         "Bridge", "This song does not exist"},
        {[this] {
             editor->OpenPopupRenamePreset(1);
             Playlists().DeletePresetItems({1});
         },
         "Intro", "This preset does not exist."},
    };
    for (const Case& check : cases) {
        check.open();
        Confirm(check.typed);
        EXPECT_EQ(Text("MessagePopup Title"), "Error") << check.message;
        EXPECT_EQ(Text("MessagePopup Message"), check.message);
        EXPECT_FALSE(mBench->Get<DUI::SmartComponent>("TextInputPopup").isVisible()) << "closed anyway";
    }
    // The open playlist is deleted, yet the popup can still be opened; the missing playlist shows
    // only when the name is confirmed.
    Playlists().SetPlaylist("Other");
    Playlists().DeletePlaylist("Other");
    editor->OpenPopupDuplicatePlaylist();
    Confirm("Copy");
    EXPECT_EQ(Text("MessagePopup Message"), "This playlist you try to duplicate does not exist");
}

TEST_F(PlaylistComponentTest, RenamesAndNewSongsOfTheEditor)
{
    mJournal.Watch<const std::string&>(*editor, "RenamePresetDone");
    // Entry 1 is loaded and row 2 is renamed, so the new name appears in the rows but no signal is
    // sent.
    Playlists().LoadEntry(1, true);
    editor->OpenPopupRenamePreset(2);
    Confirm("Verse");
    EXPECT_EQ(Rows()[2], "Verse");
    EXPECT_TRUE(mJournal.Take().empty()) << "not the loaded preset";
    CallSlot<void()>(*editor, "CreateNewSong");
    EXPECT_EQ(Text("TextInputPopup Title"), "New Song");
    EXPECT_EQ(mBench->Get<TextInputPopup>("TextInputPopup").GetTextBox()->GetText(), "Song 2") << "a free name";
    // A new song may be given a taken name and gets a number added, whereas renaming a song to a
    // taken name is an error.
    Confirm("Chorus");
    EXPECT_EQ(Rows().back(), "[Chorus (1)]") << "a taken name gets a number";

    Playlists().SetPlaylist("");
    auto& popup = mBench->Get<DUI::SmartComponent>("TextInputPopup");
    CallSlot<void()>(*editor, "CreateNewSong");
    EXPECT_FALSE(popup.isVisible()) << "no playlist open";
}

TEST_F(PlaylistComponentTest, DuplicateAndPastePostTheirWork)
{
    // Rows 1 and 4 lie in different songs. Both copies go together after row 4, so the copy of A
    // becomes part of Chorus and not of Song 1.
    ClickRow(1);
    ClickRow(4, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    editor->DuplicateCurrentSelection();
    EXPECT_EQ(Rows().size(), 5u) << "posted";
    mPosted.Run();
    EXPECT_EQ(Rows(), (Strings{"[Song 1]", "A", "B", "[Chorus]", "C", "A", "C"})) << "after the largest index";
    EXPECT_EQ(editor->GetItems().size(), 7u) << "the open playlist refreshed";

    PlaylistFakes::RecordingView views;
    Playlists().AddView(&views);
    // Empties the copied items, so the paste has nothing to work on and fails when the queue runs.
    Playlists().CopyItems({});
    editor->PasteItems(2);
    mPosted.Run();
    // The view is a local object known to the controller by pointer, so it is taken off the list
    // before it goes out of scope.
    Playlists().RemoveView(&views);
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_TRUE(views.calls.empty()) << "a failed paste refreshes nothing";
    EXPECT_FALSE(mBench->Get<DUI::SmartComponent>("MessagePopup").isVisible()) << "a failed paste shows nothing";
}

TEST_F(PlaylistComponentTest, DoubleClicksRenameUnlockedRowsOnly)
{
    auto& popup = mBench->Get<DUI::SmartComponent>("TextInputPopup");
    dynamic_cast<PresetsDetailComponent&>(Row(1)).mEntry.locked = true;
    editor->onSmartComponentDoubleClicked(&Row(1), MouseAt(Row(1)));
    // A double click only posts the rename. The queue must run before the check, or the popup
    // would be hidden for locked and unlocked rows alike.
    mPosted.Run();
    EXPECT_FALSE(popup.isVisible()) << "a locked preset";
    editor->onSmartComponentDoubleClicked(&Row(2), MouseAt(Row(2)));
    mPosted.Run();
    EXPECT_EQ(Text("TextInputPopup Title"), "Rename Preset");
    editor->onSmartComponentDoubleClicked(&Row(3), MouseAt(Row(3)));
    mPosted.Run();
    EXPECT_EQ(Text("TextInputPopup Title"), "Rename Song");
    mBench->Get<TextInputPopup>("TextInputPopup").Close();

    editor->onSmartComponentDoubleClicked(&Row(2), MouseAt(Row(2)));
    // The rename step is already posted when the rows are rebuilt, so the row it was meant for no
    // longer exists. The step has to notice this and open nothing.
    editor->RefreshItems();
    mPosted.Run();
    EXPECT_FALSE(popup.isVisible()) << "the row was rebuilt before the step ran";
}

} // namespace
} // namespace OrvexTest
