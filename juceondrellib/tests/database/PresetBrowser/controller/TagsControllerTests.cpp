/*
 * Drives the tags controller over a real database with real tag files, and records what reaches
 * its view and page. Adding, removing and renaming presets changes both the tag's file and its
 * links, which the tests read back separately. Refreshes of the view are posted and not run at
 * once, so a test sees them only after RunPostedTagWork. QueryTags fills the controller's list
 * from the tag rows that the fixture writes at the start.
 */
#include "BrowserControllerFixture.h"
#include "PostedWork.h"
#include "UserBankPresetFile.h"

#include "Json/TagFile.h"
#include "PresetBrowser/filters/ITagsListView.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/filters/TagsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using BrowserControllerTesting::FakePage;
using Ondrel::JuceOndrelLib::ITagsListView;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::TagFile;
using Ondrel::JuceOndrelLib::TagsController;

// Keeps one flag for each refresh, so a test can check the number of refreshes as well as their
// kind. The highlight starts at -1, which no real item has, so an untouched view can be told from
// one whose item 0 was switched off.
class RecordingTagsView : public ITagsListView {
public:
    void RefreshTags(bool rebuild) override { calls.push_back(rebuild); }
    void SetHighlightedItem(int index, bool on) override { highlight = {index, on}; }
    std::vector<bool> calls; // the rebuild flag of each refresh
    std::pair<int, bool> highlight{-1, false};
};

class TagsControllerTest : public ::testing::Test {
protected:
    TagsControllerTest() : mBrowser(mFolder.Path() + "/db.db3", nullptr, {"Orvex V3"})
    {
        mBrowser.Initialize(false, false, false);
        // Posted jobs go into a queue that the test empties itself. This needs no message loop and
        // lets a test count the jobs.
        Tags().SetPoster(mPosted.Poster());
        // Every tag's row, as the population writes them.
        for (const char* name : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
            TagFile tag(name, mBrowser);
    }
    TagsController& Tags() { return mBrowser.GetTagsController(); }
    std::string WriteTaggablePreset(const std::string& name)
    {
        return WriteUserBankPresetFile(mBrowser, mFolder.Path(), name);
    }
    std::string TagFileText(const std::string& name) const
    {
        std::ifstream file(TagFile::PathOf(mFolder.Path(), name));
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> TagNames()
    {
        std::vector<std::string> names;
        for (const TagsController::TagInfo& tag : Tags().GetTags())
            names.push_back(tag.name);
        return names;
    }
    int RunPostedTagWork() { return mPosted.Run(); }
    // Counts the links in the database by the tag's name, independently of the file, so a change
    // that reached only one of the two is noticed.
    std::string LinkCount(const std::string& tag)
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute(
            "SELECT COUNT(*) FROM Preset_Tags_V2 pt JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ?", {tag},
            Ondrel::JuceOndrelLib::Database::RowToText, &text);
        return text;
    }

    TemporaryFolder mFolder;
    PresetBrowserController mBrowser;
    RecordingTagsView mView;
    FakePage mPage;
    PostedWork mPosted;
};

TEST_F(TagsControllerTest, HiddenTagsAreListedOnlyInEditMode)
{
    Tags().QueryTags();
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Red", "Orange", "Yellow"}));
    Tags().SetEditMode(true);
    Tags().QueryTags();
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    // Yellow at index 2 is the last tag shown by default and Green at index 3 the first hidden
    // one; edit mode lists both but leaves their flags as they are.
    EXPECT_TRUE(Tags().GetTags()[2].showInMenu);
    EXPECT_FALSE(Tags().GetTags()[3].showInMenu);
}

TEST_F(TagsControllerTest, AddingToAHiddenEmptyTagShowsItAndRebuildsTheList)
{
    const std::string one = WriteTaggablePreset("One");
    const std::string two = WriteTaggablePreset("Two");
    Tags().SetView(&mView);
    Tags().QueryTags();

    // The same path twice must give one link. Green is hidden and empty, so this first preset also
    // makes it visible.
    Tags().AddPresetsToTag({one, one}, "Green");
    EXPECT_EQ(LinkCount("Green"), "1");
    EXPECT_NE(TagFileText("Green").find(R"("show_in_menu":true)"), std::string::npos);
    // Green is listed without another QueryTags call: the controller renews its own list at once,
    // and only the view's refresh waits in the queue.
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Red", "Orange", "Yellow", "Green"}));
    EXPECT_EQ(RunPostedTagWork(), 1);
    EXPECT_EQ(mView.calls, std::vector<bool>{true});

    // A shown tag: the file changes, the list is not rebuilt.
    Tags().AddPresetsToTag({one, two}, "Red");
    EXPECT_EQ(LinkCount("Red"), "2");
    EXPECT_EQ(RunPostedTagWork(), 0);
    Tags().RemovePresetsFromTag({one}, "Red");
    EXPECT_EQ(LinkCount("Red"), "1");
    EXPECT_EQ(TagFileText("Red").find("/One"), std::string::npos);
    EXPECT_EQ(RunPostedTagWork(), 0);
}

TEST_F(TagsControllerTest, TheTagViewModeFiltersAgain)
{
    const std::string one = WriteTaggablePreset("One");
    mBrowser.setBrowserComponent(&mPage);
    for (const int mode : {0, 2}) {
        mBrowser.GetModel().Settings().scope = mode;
        mPage.refreshes = 0;
        // Adding and removing each refresh the page once in scope 2, hence 2, and not at all in
        // scope 0. No posted work is run here, so this refresh is immediate.
        Tags().AddPresetsToTag({one}, "Red");
        Tags().RemovePresetsFromTag({one}, "Red");
        EXPECT_EQ(mPage.refreshes, mode == 2 ? 2 : 0) << mode;
    }
}

TEST_F(TagsControllerTest, FailedLinksLeaveTheFileAsItWas)
{
    const std::string one = WriteTaggablePreset("One");
    const std::string two = WriteTaggablePreset("Two");
    Tags().AddPresetsToTag({one}, "Red");
    const std::string before = TagFileText("Red");
    // From here on each new link is refused by the database, while the links made before stay. The
    // file must not then list a preset that has no link.
    mBrowser.GetModel().GetDatabase().execute(
        "CREATE TRIGGER refuse_links BEFORE INSERT ON Preset_Tags_V2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Tags().AddPresetsToTag({two}, "Red");
    EXPECT_EQ(TagFileText("Red"), before);
    // A rename needs a new link too, so it fails in the same way and One must keep its entry.
    Tags().RenamePresetInTag(one, two, "Red");
    EXPECT_EQ(TagFileText("Red"), before);
}

TEST_F(TagsControllerTest, RenamedPresetsKeepOneEntry)
{
    const std::string one = WriteTaggablePreset("One");
    const std::string two = WriteTaggablePreset("Two");
    const std::string moved = WriteTaggablePreset("Moved");
    Tags().AddPresetsToTag({one, two}, "Red");
    // Builds a new TagFile on each call, so the entries come from the saved file and not from
    // anything the controller holds.
    const auto entries = [this] { return TagFile("Red", mBrowser).Data().presets; };
    const auto before = entries();

    // The new path is in the tag already: the old entry goes.
    Tags().RenamePresetInTag(one, two, "Red");
    auto after = entries();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].path, before[1].path);
    EXPECT_EQ(LinkCount("Red"), "1");

    // Otherwise the entry follows the file and keeps its name and date.
    Tags().RenamePresetInTag(two, moved, "Red");
    after = entries();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].path, mBrowser.GetModel().ToStoredPresetPath(moved, true));
    // The entry still says Two although the file is now Moved; before[1] is Two's entry, as the
    // entries keep the order in which they were added.
    EXPECT_EQ(after[0].name, before[1].name);
    EXPECT_EQ(after[0].date_added, before[1].date_added);
    EXPECT_EQ(LinkCount("Red"), "1");
}

TEST_F(TagsControllerTest, CurrentTagAndItsView)
{
    Tags().QueryTags();
    Tags().SetCurrentTagName("Liked");
    // Liked is not among the seven tag rows and still shows its own name, unlike the deleted tag
    // further down, which shows nothing.
    EXPECT_EQ(Tags().GetCurrentTagDisplayName(), "Liked");
    Tags().SetCurrentTagName("Red");
    EXPECT_EQ(Tags().GetCurrentTagDisplayName(), "Red");
    EXPECT_EQ(RunPostedTagWork(), 0); // no view: only the name is stored

    // The tag is gone from the database: its name shows as nothing.
    mBrowser.GetModel().GetDatabase().execute("DELETE FROM Tags_V2 WHERE name = 'Red'");
    Tags().QueryTags();
    EXPECT_EQ(Tags().GetCurrentTagName(), "Red");
    EXPECT_EQ(Tags().GetCurrentTagDisplayName(), "");

    Tags().SetView(&mView); // a current tag: the view's state follows
    Tags().SetCurrentTagName("Orange", true);
    // One job comes from attaching the view while a tag is current, the other from changing the
    // tag. Both refresh without a rebuild.
    EXPECT_EQ(RunPostedTagWork(), 2);
    EXPECT_EQ(mView.calls, (std::vector<bool>{false, false}));
    Tags().SetHighlightedTag("Orange");
    // Orange is at index 0 because Red was deleted and the list queried again.
    EXPECT_EQ(mView.highlight, std::make_pair(0, true));
    // An empty name switches the highlight off at the index where it was last set.
    Tags().SetHighlightedTag("");
    EXPECT_EQ(mView.highlight, std::make_pair(0, false));

    // A refresh posted before the view went away does nothing.
    Tags().Reload();
    Tags().SetView(nullptr);
    // The job still runs and is counted, but it must look for the view when it runs and not when
    // it is posted; otherwise it would call a view that has been detached.
    EXPECT_EQ(RunPostedTagWork(), 1);
    EXPECT_EQ(mView.calls.size(), 2U);
}

TEST(TagsControllerIcon, CircleOrRoundedSquare)
{
    const juce::Colour red = juce::Colour::fromRGB(0xE4, 0x1D, 0x1D);
    struct Probe {
        int x;
        int y;
        bool round;
        bool filled;
    };
    // The circle reaches almost to the edge of the image: x = 1 is filled at half height, while
    // the corners are empty. The square is inset: 14 and 86 are outside, 16 and 84 inside. Its
    // corners are rounded, so (16,16) is empty but (18,18) is filled.
    const Probe probes[] = {
        {50, 50, true, true},  {1, 50, true, true},    {50, 98, true, true},  {3, 3, true, false},
        {96, 96, true, false}, {50, 50, false, true},  {16, 50, false, true}, {50, 84, false, true},
        {14, 50, false, false}, {86, 50, false, false}, {16, 16, false, false}, {18, 18, false, true},
        {1, 50, false, false},
    };
    const juce::Image circle = TagsController::CreateTagIcon("E41D1D", true);
    const juce::Image square = TagsController::CreateTagIcon("E41D1D", false);
    for (const juce::Image* image : {&circle, &square}) {
        EXPECT_EQ(image->getWidth(), 100);
        EXPECT_EQ(image->getHeight(), 100);
    }
    for (const Probe& probe : probes) {
        const juce::Colour pixel = (probe.round ? circle : square).getPixelAt(probe.x, probe.y);
        SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y) + (probe.round ? " circle" : " square"));
        if (probe.filled) {
            // Alpha is left out of the colour comparison because the next check covers it: a pixel
            // counts as filled only when fully opaque, so a half-transparent edge pixel counts as
            // empty.
            EXPECT_EQ(pixel.withAlpha(1.0f), red);
        }
        EXPECT_EQ(pixel.getAlpha() == 255, probe.filled);
    }
    EXPECT_ANY_THROW(TagsController::CreateTagIcon("not a colour", true));
}

} // namespace
