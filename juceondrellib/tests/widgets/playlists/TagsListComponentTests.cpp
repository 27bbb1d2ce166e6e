/*
 * Builds a small preset browser page from XML around a tags list and checks what the list shows,
 * signals and stores when it is clicked, dragged onto, renamed or steered by keys. The fixture
 * puts a controller over a database in a temporary folder, gives it seven tags and records the
 * list's signals as text in a journal. Work posted by the tags controller waits in mPosted until a
 * test runs it. So the usual order is: act, call mPosted.Run(), then take the journal, which also
 * empties it for the next step.
 */
#include "ButtonTestSupport.h"
#include "DraggedPresetFiles.h"
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"
#include "database/support/PostedWork.h"
#include "database/support/UserBankPresetFile.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Json/TagFile.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/filters/TagsController.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/playlists/TagDetailComponent.h"
#include "widgets/playlists/TagsListComponent.h"

#include <gtest/gtest.h>

#include <set>

#include <fstream>

namespace OrvexTest {
namespace {

using Ondrel::JuceOndrelLib::DraggedPreset;
using Ondrel::JuceOndrelLib::IPresetDragSource;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetBrowser;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::TagDetailComponent;
using Ondrel::JuceOndrelLib::TagFile;
using Ondrel::JuceOndrelLib::TagsController;
using Ondrel::JuceOndrelLib::TagsListComponent;
using Ondrel::JuceOndrelLib::TextInputPopup;
using Strings = std::vector<std::string>;

// Must stay equal to the switch-color attribute in TagsPageXml(), because the painting test
// compares a pixel with it.
constexpr juce::uint32 kSwitchColour = 0xFF00AA00u;

// The two popups stand beside the browser in the page, since Rename() and Message() look up their
// parts by title in the same bench.
std::string TagsPageXml()
{
    return kMessagePopupXml + kTextInputPopupXml +
           "<presetbrowser title='Preset Browser' x='0' y='0' w='600' h='500'>"
           "<button title='Liked Sounds Button' x='0' y='0' w='200' h='30' monostable='1'/>"
           "<tagslistcomponent title='Tags List' x='0' y='30' w='200' h='100' item-h='30' item-spacing='2'"
           " tag-icon-x='6' switch-color='0xFF00AA00'/>"
           + ResultListAndFiltersXml() + "</presetbrowser>";
}

class TagsListTest : public ::testing::Test {
protected:
    // Each test calls this itself, so that one of them can go without tags.
    void Build(bool withTags = true)
    {
        auto owned = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                               std::vector<std::string>{"Orvex V3"});
        // The raw pointer is taken before the manager receives ownership; it stays usable only as
        // long as the manager keeps the controller.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        // The poster is replaced before the tags and the page exist, so that work posted while
        // they are set up is caught too.
        Tags().SetPoster(mPosted.Poster());
        // Red, Orange and Yellow are shown in the menu, the others hidden.
        if (withTags)
            for (const char* name : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
                TagFile tag(name, *mBrowser);
        mBench = std::make_unique<ButtonBench>(&mManager, 600, 500);
        ASSERT_TRUE(mBench->Build(TagsPageXml())) << mBench->Error();
        list = &mBench->Get<TagsListComponent>("Tags List");
        liked = &mBench->Get<Button>("Liked Sounds Button");
        // Signals are recorded by name with their arguments, as in "SelectTag(Red)", and the order
        // of the entries is part of what the tests compare.
        for (const char* name : {"OpenTagsView", "OpenFavoritesView", "OpenAllSoundsView", "HideEditButton"})
            mJournal.Watch<>(*list, name);
        for (const char* name : {"SelectTag", "SetEditButtonText"})
            mJournal.Watch<const std::string&>(*list, name);
        // Runs what the setup left pending and throws its signals away, so that every test starts
        // with an empty journal.
        mPosted.Run();
        mJournal.Take();
    }
    TagsController& Tags() { return mBrowser->GetTagsController(); }
    // Looks the item up on every call, because posted work can rebuild the list and a kept
    // reference could dangle. A wrong index or item type throws instead of returning something
    // unusable.
    TagDetailComponent& Item(size_t i) { return dynamic_cast<TagDetailComponent&>(*list->GetItems().at(i)); }
    void CallSlot(const std::string& name) { OrvexTest::CallSlot<void()>(*list, name); }
    juce::DragAndDropTarget::SourceDetails Over(juce::Component& item)
    {
        // The position is the item's centre in its parent's coordinates, not in the item's own.
        return {"ROW_PRESET_DRAG", &mSource, item.getBounds().getCentre()};
    }
    std::string FileText(const std::string& tag) const
    {
        // A file that can't be opened reads as an empty string, so the searches for a text in it
        // fail without a special case.
        std::ifstream file(TagFile::PathOf(mFolder.Path(), tag));
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // Renames through the popup, as the user types and confirms.
    void Rename(size_t item, const std::string& text)
    {
        // The popup can only be filled in once the list has opened it, and the signals of a rename
        // reach the journal only after the posted work has run.
        list->OpenPopupRenameTag(&Item(item));
        auto& popup = mBench->Get<TextInputPopup>("TextInputPopup");
        popup.GetTextBox()->SetText(text);
        popup.onSmartComponentReturnKey(popup.GetTextBox());
        mPosted.Run();
    }
    std::string Message() { return mBench->Get<DUI::SmartComponent>("MessagePopup Message").GetText(); }

    // Declared first so that JUCE is running before any component is made and shuts down after all
    // of them are gone. The bench likewise goes before the manager that owns the controller.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    PresetBrowserController* mBrowser = nullptr;
    PostedWork mPosted;
    std::unique_ptr<ButtonBench> mBench;
    SignalJournal mJournal;
    DraggedPresetFiles mSource;
    TagsListComponent* list = nullptr;
    Button* liked = nullptr;
};

TEST_F(TagsListTest, LikedButtonAndTagClicksChooseWhatTheBrowserShows)
{
    Build();
    ASSERT_EQ(list->GetItems().size(), 3u);
    EXPECT_EQ(mBench->GetPresetBrowserComponents().tagsList, list);
    Click(*liked);
    // The current tag changes during the click itself; the signals follow with the posted work.
    EXPECT_EQ(Tags().GetCurrentTagName(), "Liked");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"OpenFavoritesView()", "SelectTag(Liked)"}));

    Click(Item(1));
    EXPECT_EQ(mBrowser->GetBrowsingMode(), 2);
    EXPECT_EQ(Tags().GetCurrentTagName(), "Orange");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"OpenTagsView()", "SelectTag(Orange)"}));
    EXPECT_TRUE(Item(1).GetToggleState());
    EXPECT_FALSE(Item(0).GetToggleState());
}

// The browser's shortcuts select an entry of the list: a tag becomes the current one, the
// liked entry only takes the selection, an index beyond the list changes nothing.
TEST_F(TagsListTest, TheBrowserSelectsAnEntryByItsIndex)
{
    Build();
    list->SetSelectedIndex(1);
    EXPECT_EQ(list->GetSelection(), (std::set<int>{1}));
    EXPECT_EQ(Tags().GetCurrentTagName(), "Orange");
    // Three tags have the indices 0 to 2 and -1 is the liked entry, so 3 and -2 are the nearest
    // values outside the range.
    list->SetSelectedIndex(3);
    list->SetSelectedIndex(-2);
    EXPECT_EQ(list->GetSelection(), (std::set<int>{1}));
    EXPECT_EQ(Tags().GetCurrentTagName(), "Orange");
    list->SetSelectedIndex(-1);
    EXPECT_EQ(list->GetSelection(), (std::set<int>{-1}));
    EXPECT_EQ(list->GetAnchor(), -1);
}

TEST_F(TagsListTest, ACurrentTagGoneElsewhereIsClearedOnce)
{
    Build();
    Tags().SetCurrentTagName("Vanished");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"OpenAllSoundsView()"}));
    EXPECT_EQ(Tags().GetCurrentTagName(), "");
    // Clearing the name is itself a change of the current tag; this second run shows that it
    // doesn't signal again.
    mPosted.Run();
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST_F(TagsListTest, EditModeTogglesTheSwitchInsteadOfBrowsing)
{
    Build();
    // Asked once on each side of the toggle, but only one of the two calls may emit
    // HideEditButton().
    CallSlot("ShouldHideEditButton");
    CallSlot("ToggleEditMode");
    CallSlot("ShouldHideEditButton");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"HideEditButton()", "SetEditButtonText(Done)"}));
    ASSERT_EQ(list->GetItems().size(), 7u) << "hidden tags are listed in edit mode";
    int menus = 0;
    // Takes the place of the real menu display while it lives; it only counts and never calls
    // back.
    const PopupMenuRunner::ScopedShower shower(
        [&menus](const juce::PopupMenu&, const juce::PopupMenu::Options&, PopupMenuRunner::Callback) { ++menus; });

    Click(Item(3)); // Green, hidden
    EXPECT_TRUE(Item(3).mShowInMenu);
    // Index 3 means the same tag in the list and in the controller only because edit mode lists
    // all seven.
    EXPECT_TRUE(Tags().GetTags()[3].showInMenu);
    EXPECT_NE(FileText("Green").find("\"show_in_menu\":true"), std::string::npos) << FileText("Green");
    EXPECT_EQ(Tags().GetCurrentTagName(), "");
    Click(Item(3), true, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(menus, 0) << "no context menu in edit mode";

    CallSlot("ToggleEditMode");
    mPosted.Run();
    EXPECT_EQ(mJournal.Take(), (Strings{"SetEditButtonText(Edit)"}));
    EXPECT_EQ(list->GetItems().size(), 4u) << "Green now listed";
}

// The liked button is position -1 in a ring with the tags 0 to 2: Up from -1 gives 2, Down from 2
// gives -1, Down again 0, and Up from there -1.
TEST_F(TagsListTest, KeysCycleThroughTheLikedButtonAndTheTags)
{
    Build();
    list->onSmartComponentArrowKey(liked, true);
    EXPECT_EQ(list->GetAnchor(), 2) << "Up from the liked button: the last tag";
    list->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(list->GetAnchor(), -1) << "Down from the last tag: the liked button";
    list->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(list->GetAnchor(), 0);
    list->keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(list->GetAnchor(), -1);
}

TEST_F(TagsListTest, WithoutTagsTheListIsOnePixelHighAndLeavesTheArrowsAlone)
{
    Build(false);
    EXPECT_TRUE(list->GetItems().empty());
    EXPECT_EQ(list->getHeight(), 1);
    EXPECT_FALSE(list->onSmartComponentArrowKey(liked, true));
    EXPECT_FALSE(list->onSmartComponentArrowKey(liked, false));
}

TEST_F(TagsListTest, RenamesAreCheckedAndStored)
{
    Build();
    // A tag may be given the name it already has: this doesn't count as a duplicate and still
    // selects the tag.
    Rename(0, "Red");
    EXPECT_EQ(mJournal.Take(), (Strings{"SelectTag(Red)"}));
    EXPECT_EQ(mBench->Get<DUI::SmartComponent>("TextInputPopup Title").GetText(), "Rename Tag");

    Rename(0, "Orange");
    EXPECT_EQ(Message(), "This tag already exists");
    Rename(0, "");
    // The expected text comes from the same helpers as the rule for names, so new wording doesn't
    // break the test.
    EXPECT_EQ(Message(), Ondrel::GetNameErrorMessage("Tag", Ondrel::ValidateName("")));
    EXPECT_TRUE(mJournal.Take().empty());

    Rename(0, "Crimson");
    EXPECT_EQ(mJournal.Take(), (Strings{"SelectTag(Crimson)"}));
    // A rename changes only the displayed name. The tag is still "Red" inside, and the new name is
    // stored in the file found under "Red".
    EXPECT_EQ(mBrowser->GetModel().GetTagName("Crimson"), "Red");
    EXPECT_NE(FileText("Red").find("Crimson"), std::string::npos);
    EXPECT_EQ(Item(0).mDisplayName, "Crimson") << "the list was read again";
}

TEST_F(TagsListTest, PresetsDroppedOnATagJoinItOnce)
{
    Build();
    const std::string first = WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "First");
    const std::string second = WriteUserBankPresetFile(*mBrowser, mFolder.Path(), "Second");
    // The first path appears twice, yet the tag must end up with two presets, not three.
    mSource.paths = {first, second, first};
    ASSERT_TRUE(list->isInterestedInDragSource(Over(Item(1))));
    list->itemDragEnter(Over(Item(1)));
    list->itemDragMove(Over(Item(1)));
    EXPECT_TRUE(Item(1).GetToggleState()) << "the hovered tag is highlighted";
    // The cursor is set on the component the drag started from, and has to be put back after the
    // drop.
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CopyingCursor));
    list->itemDropped(Over(Item(1)));
    EXPECT_FALSE(Item(1).GetToggleState());
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // The constructor that made the tag in Build() opens the existing one here and keeps its
    // presets.
    TagFile orange("Orange", *mBrowser);
    EXPECT_EQ(orange.Data().presets.size(), 2u);

    juce::Component other;
    // The description is the right one, but the source is a plain component, so the description
    // alone must not be enough.
    EXPECT_FALSE(list->isInterestedInDragSource({"ROW_PRESET_DRAG", &other, {}}));
}

TEST_F(TagsListTest, ItemsDescribeThemselvesAndPaintTheirSwitchInEditMode)
{
    Build();
    EXPECT_EQ(Item(0).getDescription(), "Opens the Red preset tag");
    CallSlot("ToggleEditMode");
    // The hidden tags join the list only when this has run; without it there is no item 3 to
    // paint.
    mPosted.Run();
    const auto trackColour = [this](size_t i) {
        TagDetailComponent& item = Item(i);
        // The snapshot covers the item at its own size, so pixel and component coordinates agree:
        // in an item 200 wide and 30 high the pixel read is at 162, 15.
        const juce::Image image = item.createComponentSnapshot(item.getLocalBounds());
        // The track's left end, beside the knob of a shown switch.
        return image.getPixelAt(static_cast<int>(0.8f * item.getWidth()) + 2, item.getHeight() / 2).getARGB();
    };
    EXPECT_EQ(trackColour(0), kSwitchColour);
    EXPECT_EQ(trackColour(3), TagDetailComponent::kHiddenSwitchColour);
}

} // namespace
} // namespace OrvexTest
