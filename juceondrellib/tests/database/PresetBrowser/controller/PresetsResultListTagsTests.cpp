// The preset result list's tag keys over a real browser: Ctrl+digit toggles
// the tag at that place on the selection with its announcement, Ctrl+L likes,
// forward delete leaves the tag browsed; the row menu's tags and playlists, and
// a playing playlist taking the arrow keys.
#include "BrowserControllerFixture.h"
#include "HardwareAndPlaylistFakes.h"
#include "support/UserBankPresetFile.h"

#include "DeclarativeUI/signals/SignalInfo.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace BrowserControllerTesting;
using Ondrel::JuceOndrelLib::PresetsResultList;
using Ondrel::JuceOndrelLib::PresetsResultListController;
using Ondrel::JuceOndrelLib::SBrowserRow;
using Strings = std::vector<std::string>;

// Puts a list over the base fixture's browser, with three tags and three presets. The list's
// records and the model's result rows are separate containers filled in the same order, and the
// tests use one row number for both, so a preset added to one has to be added to the other at the
// same place.
class ResultListTagKeys : public PresetBrowserResultListTest {
protected:
    ResultListTagKeys()
    {
        // The order of adding is the order in which the tests address the tags: Ctrl+1 reaches
        // Red, Ctrl+3 reaches Blue, and the row menu lists them Red, Green, Blue.
        Model().AddTag("Red", "Red", 0, true, "red");
        Model().AddTag("Green", "Green", 1, true, "green");
        Model().AddTag("Blue", "Blue", 2, true, "blue");
        // The tags went in through the model, so the controller reads them only now; querying
        // before AddTag would miss them.
        mBrowser->GetTagsController().QueryTags();
        mBrowser->SetAnnouncer([this](const std::string& text) { announced.push_back(text); });
        // Tags are kept in files beside the presets: three user presets with files.
        Model().ResultRows().clear();
        for (const char* name : {"One", "Two", "Three"}) {
            PresetResultRow row;
            row.identity.name = name;
            row.identity.bank = "Bank";
            // The path returned here is the link between row and tags: TagsOf looks the tags up by
            // this same path.
            row.filePath = WriteUserBankPresetFile(*mBrowser, mFolder.Path(), name);
            Model().ResultRows().push_back(row);
        }
        // The list's controller gets plain pointers to the browser and its model. Both belong to
        // the base fixture, which is destroyed after this class's members, so they outlive the
        // list.
        list = std::make_unique<PresetsResultList>(
            "PRL Body", std::make_unique<PresetsResultListController>(mBrowser.get(), &Model()),
            Ondrel::JuceOndrelLib::SResultListInfos{}, PresetsResultList::kThreeColumns, juce::Colours::white);
        // Writing through the returned reference is something the list cannot notice by itself,
        // hence the RowsChanged call that follows.
        list->Records() = {{"One"}, {"Two"}, {"Three"}};
        list->RowsChanged();
    }
    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so the tests press
    // the platform's usual shortcut key.
    static juce::KeyPress Ctrl(int key) { return juce::KeyPress(key, juce::ModifierKeys::commandModifier, 0); }
    // Asks the model rather than the list, so a test sees what was stored and not what is
    // displayed. The result is copied into a vector to make it comparable with a braced list of
    // names.
    Strings TagsOf(int row) const
    {
        const auto tags = Model().GetPresetTags(Model().ResultRows()[static_cast<std::size_t>(row)].filePath);
        return {tags.begin(), tags.end()};
    }
    // Can be const and still hand out a mutable model, because the constness of mBrowser, a
    // pointer, does not extend to the object behind it.
    Ondrel::JuceOndrelLib::PresetBrowserModel& Model() const { return mBrowser->GetModel(); }

    // Has to stay declared before the list: members are destroyed in reverse order, so the
    // component is gone before JUCE is shut down.
    juce::ScopedJuceInitialiser_GUI gui;
    Strings announced;
    std::unique_ptr<PresetsResultList> list;
};

// One key press handles the whole selection and announces it once: rows 0 and 1 give a single text
// naming One and Two, not one text for each preset.
TEST_F(ResultListTagKeys, CtrlDigitTogglesTheTagAtThatPlaceOnTheSelection)
{
    list->SetSelection({0, 1}, false);
    EXPECT_TRUE(list->keyPressed(Ctrl('3')));
    EXPECT_EQ(TagsOf(0), (Strings{"Blue"}));
    EXPECT_EQ(TagsOf(1), (Strings{"Blue"}));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "Preset One, Two added to tag Blue");

    // One of them has it: both leave it.
    list->SetSelection({1, 2}, false);
    EXPECT_TRUE(list->keyPressed(Ctrl('3')));
    EXPECT_TRUE(TagsOf(1).empty());
    EXPECT_TRUE(TagsOf(2).empty());
    EXPECT_EQ(announced.back(), "Preset Two, Three removed from tag Blue");
}

TEST_F(ResultListTagKeys, FocusNamesTheBrowsedTagAndEscapeIsSignalled)
{
    mBrowser->GetTagsController().SetCurrentTagName("Red");
    // The list is in no window here and cannot gain real focus, so the test calls the handler
    // itself. No preset has the tag Red, which shows that the 3 in the title counts the list's
    // rows and not the tag's links.
    list->focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(list->getTitle(), "Red presets, 3 presets found");
    int escapes = 0;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // The signal is looked up by name and comes back as an untyped value. The cast below must name
    // its exact type, and the assertion stops the test before an unfilled value is cast.
    ASSERT_TRUE(list->GetSignal("EscapePressed", info));
    auto* signal = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
    const boost::signals2::scoped_connection connection = signal->connect([&escapes] { ++escapes; });
    list->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // Escape with Shift held is a different key press and must not signal, so the count stays at 1
    // after two presses.
    list->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(escapes, 1);
}

TEST_F(ResultListTagKeys, ForwardDeleteLeavesTheBrowsedTagOnly)
{
    list->SetSelection({0}, false);
    // Gives row 0 the tag that the delete key is to take away; without it the empty result at the
    // end would prove nothing.
    list->keyPressed(Ctrl('1'));
    ASSERT_EQ(TagsOf(0), (Strings{"Red"}));
    // Counted before the delete, so that the last check shows the row staying in the results even
    // though it has left the browsed tag.
    const std::size_t rows = Model().ResultRows().size();
    mBrowser->GetTagsController().SetCurrentTagName("Red");
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_TRUE(TagsOf(0).empty());
    EXPECT_EQ(Model().ResultRows().size(), rows);
}

TEST_F(ResultListTagKeys, CtrlLLikesTheSelectionOrGoesToTheBaseList)
{
    // Adds up the rows of each notification, so one call with two rows and two calls with one row
    // both end at 2; the test does not fix how the changes are grouped.
    struct Journal : PresetsResultList::IListener {
        void OnLikedChanged(const std::unordered_map<int, SBrowserRow>& rows) override { changes += rows.size(); }
        std::size_t changes = 0;
    } journal;
    list->mResultListeners.insert(&journal);
    // With nothing selected the tag list does not consume the key: it returns false and the
    // listener hears nothing.
    EXPECT_FALSE(list->keyPressed(Ctrl('L')));
    list->SetSelection({0, 2}, false);
    EXPECT_TRUE(list->keyPressed(Ctrl('L')));
    EXPECT_EQ(journal.changes, 2u);
    EXPECT_TRUE(list->Records()[0].liked && list->Records()[2].liked);
}

TEST_F(ResultListTagKeys, ForwardDeleteWithoutTagOnlyRequestsTheBaseDelete)
{
    struct Journal : PresetsResultList::IListener {
        void OnDeleteRequested(const std::vector<int>& rows) override { requests.push_back(rows); }
        std::vector<std::vector<int>> requests;
    } journal;
    list->mResultListeners.insert(&journal);
    list->SetSelection({0}, false);
    // The tag on row 0 tells the two meanings of the key apart: without a browsed tag delete must
    // leave Red on the preset, and with Red browsed the same key must take it off.
    list->keyPressed(Ctrl('1'));
    const std::size_t rows = Model().ResultRows().size();

    // No tag browsed: the request goes to the listeners and nothing is deleted here.
    list->SetSelection({0, 1}, false);
    list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    ASSERT_EQ(journal.requests.size(), 1u);
    EXPECT_EQ(journal.requests[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(TagsOf(0), (Strings{"Red"}));
    EXPECT_EQ(Model().ResultRows().size(), rows);
    for (const auto& row : Model().ResultRows())
        EXPECT_TRUE(juce::File(row.filePath).existsAsFile()) << row.filePath;

    // A browsed tag keeps the request from the listeners.
    mBrowser->GetTagsController().SetCurrentTagName("Red");
    // Rows 0 and 1 are still selected although only row 0 has Red; a selection in which some
    // presets lack the browsed tag is handled as well.
    list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(journal.requests.size(), 1u);
    EXPECT_TRUE(TagsOf(0).empty());
}

TEST_F(ResultListTagKeys, RightClickSelectsTheRowAndItsMenuTogglesATag)
{
    using Ondrel::JuceOndrelLib::PopupMenuRunner;
    Strings lines;
    PopupMenuRunner::Callback choose;
    // Receives the finished menu in place of a display on screen. It writes the menu down as text
    // and keeps the completion callback, so the test can make its choice later, after checking the
    // lines.
    const PopupMenuRunner::ScopedShower shower(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
            // The second argument makes the iterator enter sub-menus, so nested entries land in
            // the same flat list. In each line "~" means disabled, "*" ticked and "#n" a positive
            // item id: "~Tags...#1" is a disabled item with id 1.
            for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();) {
                const juce::PopupMenu::Item& item = it.getItem();
                lines.push_back(item.isSeparator ? "-"
                                                 : std::string(item.isEnabled ? "" : "~") + (item.isTicked ? "*" : "") +
                                                       item.text.toStdString() +
                                                       (item.itemID > 0 ? "#" + std::to_string(item.itemID) : ""));
            }
            choose = std::move(done);
        });
    list->setSize(300, 100);
    list->SetSelection({0}, false);
    list->keyPressed(Ctrl('1'));
    // Rows are counted from the top edge, so a y of exactly two row heights is the first pixel of
    // row 2.
    const juce::Point<float> at{10.0f, static_cast<float>(list->GetRowHeight() * 2)};
    const juce::Time when(1000);
    // Press and release share position and time, with one click and no drag, which makes this a
    // plain right click.
    list->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                   juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, list.get(),
                                   list.get(), when, at, when, 1, false));
    // Row 2 was not part of the selection, so the click replaces the selection; a click on a
    // selected row keeps it, as the playlist test shows.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{2}));
    // Row 2 has no tag yet; the sub-menu's lines follow its title (items with actions carry no id).
    EXPECT_EQ(lines, (Strings{"Delete Preset", "-", "~Tags...#1", "Red#2", "Green#3", "Blue#4", "Add To Playlist",
                              "+ New Playlist"}));
    ASSERT_TRUE(choose);
    // Id 3 is Green in the lines above. Row 0 keeps only Red, so the choice acts on the selection
    // made by the click and not on the earlier one.
    choose(3);
    EXPECT_EQ(TagsOf(2), (Strings{"Green"}));
    EXPECT_EQ(TagsOf(0), (Strings{"Red"}));
}

TEST_F(ResultListTagKeys, PlaylistEntriesAddTheSelectionAndAPlayingPlaylistTakesTheArrowKeys)
{
    using Ondrel::JuceOndrelLib::PopupMenuRunner;
    auto owned = std::make_unique<BrowserFakes::FakePlaylist>();
    // The reference is taken before ownership moves to the browser. Only the pointer moves, so it
    // stays valid while the browser keeps this playlist.
    BrowserFakes::FakePlaylist& playlist = *owned;
    mBrowser->SetPlaylistController(std::move(owned));
    Model().AddPlaylist("Live", std::to_string(Ondrel::InstrumentCatalogue::kOwnInstrumentId), 0);
    juce::PopupMenu shown;
    // The menu is copied because the reference need not last beyond the callback; the copy keeps
    // the items' actions for run to call.
    const PopupMenuRunner::ScopedShower shower(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback) { shown = menu; });
    // Playlist entries carry an action instead of an id, so they are started directly and not
    // through the completion callback. The search includes sub-menus, and false means that no item
    // with this text has an action.
    const auto run = [&shown](const std::string& text) {
        for (juce::PopupMenu::MenuItemIterator it(shown, true); it.next();)
            if (it.getItem().text.toStdString() == text && it.getItem().action) {
                it.getItem().action();
                return true;
            }
        return false;
    };
    int newPlaylists = 0;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(list->GetSignal("CreateNewPlaylist", info));
    auto* signal = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
    const boost::signals2::scoped_connection connection = signal->connect([&newPlaylists] { ++newPlaylists; });

    list->setSize(300, 100);
    list->SetSelection({0, 2}, false);
    const juce::Point<float> at{10.0f, 0.0f}; // row 0, selected: the selection stays
    const juce::Time when(1000);
    list->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                   juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, list.get(),
                                   list.get(), when, at, when, 1, false));
    ASSERT_TRUE(run("Live"));
    ASSERT_EQ(playlist.added.size(), 1u);
    EXPECT_EQ(playlist.added[0].first, "Live");
    // The selected rows 0 and 2 arrive in one call, as file paths in row order.
    EXPECT_EQ(playlist.added[0].second,
              (Strings{Model().ResultRows()[0].filePath, Model().ResultRows()[2].filePath}));
    EXPECT_EQ(newPlaylists, 0);
    ASSERT_TRUE(run("+ New Playlist"));
    EXPECT_EQ(newPlaylists, 1);

    // Arrow keys walk the playing playlist; the list's selection stays.
    playlist.mode = true;
    // Index 0 is the song, 1 is A and 2 is B. With entry 1 current, the down key loads index 2.
    playlist.items = {BrowserFakes::FakePlaylist::Song("Set"), BrowserFakes::FakePlaylist::Entry("A"),
                      BrowserFakes::FakePlaylist::Entry("B")};
    playlist.currentEntry = 1;
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(playlist.loads, (std::vector<int>{2}));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0, 2}));
    // With the mode off the same key must not reach the playlist: the number of loads stays at 1
    // and the selection moves instead.
    playlist.mode = false;
    list->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(playlist.loads.size(), 1u);
    EXPECT_NE(list->GetSelection(), (std::vector<int>{0, 2})); // the list's own arrow navigation
}

TEST_F(ResultListTagKeys, WithRecommendationsTheCurrentPresetRowIsFoundByItsKey)
{
    using Ondrel::JuceOndrelLib::PresetBrowserResultList;
    // The fixture's rows have no key set. The model hands keys out as text while a row holds a
    // number, hence the conversion.
    for (auto& row : Model().ResultRows())
        row.key = std::stoi(Model().GetPresetKeyFromPath(row.filePath));
    // A second list over the same model. The test gives it no records, so the row number it finds
    // is a place among the model's result rows.
    PresetBrowserResultList browserList(
        "PRL Body", std::make_unique<PresetsResultListController>(mBrowser.get(), &Model()),
        Ondrel::JuceOndrelLib::SResultListInfos{}, PresetsResultList::kThreeColumns, juce::Colours::white);
    Ondrel::PresetData current;
    mManager.SetCurrentPreset(current, Model().ResultRows()[1].filePath, 0);
    EXPECT_EQ(browserList.GetCurrentPresetRow(), -1); // recommendations off
    browserList.SetRecommendationsEnabled(true);
    EXPECT_EQ(browserList.GetCurrentPresetRow(), 1);
    // A path the database does not know must give -1, the same answer as with recommendations off,
    // and must not match some row by accident.
    mManager.SetCurrentPreset(current, "/elsewhere/Unknown", 0);
    EXPECT_EQ(browserList.GetCurrentPresetRow(), -1);
}

} // namespace
