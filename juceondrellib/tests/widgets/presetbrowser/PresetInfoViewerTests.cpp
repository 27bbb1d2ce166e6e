// The preset browser's information panel over a real browser controller, a
// database and preset files of user banks: what it shows of one preset or of
// a selection, what a save writes, the refusals and the delete confirmation,
// its keys and its characteristics views.
#include "MessagePopupTestSupport.h"
#include "PresetInfoViewerFixture.h"

#include "widgets/controls/EditableButton.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using namespace OrvexTest;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::BrowserCombobox;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::PresetInfoViewer;
using Ondrel::JuceOndrelLib::SmartFilledComponent;
using Ondrel::JuceOndrelLib::TextBox;

// The derived class gives these tests a suite name of their own, while the setup stays shared
// through the fixture.
class PresetInfoViewerTest : public PresetInfoViewerFixture {};

TEST_F(PresetInfoViewerTest, AMissingChildFailsTheBuildWithItsName)
{
    // The wording depends on the child: the summary's message names its purpose, and that of a
    // characteristics set carries the element name in brackets.
    const std::pair<std::string, std::string> cases[] = {
        {"preset_viewer_characteristics",
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {"Preset Name Editor", "Mandatory component Preset Name Editor not found"},
        {"Preset Pack Selector", "Mandatory component Preset Pack Selector not found"},
        {"Characteristics Set Genres", "[preset-viewer] Mandatory component Characteristics Set Genres not found"},
    };
    // Each round builds a new bench without one child. The message is searched for as a part of
    // the error, so text around it does not matter.
    for (const auto& [skip, message] : cases) {
        EXPECT_FALSE(Build(ViewerXml(skip))) << skip;
        EXPECT_NE(mBench->Error().find(message), std::string::npos) << mBench->Error();
    }
    // The artist editor is optional.
    EXPECT_TRUE(Build(ViewerXml("Preset Artist Editor"))) << mBench->Error();
}

TEST_F(PresetInfoViewerTest, OnePresetShowsItsFieldsAndASelectionShowsASummary)
{
    // The three presets share the bank, type and subtype but differ in name and comment. The
    // selection below therefore has both common and differing fields.
    const std::string alpha = Write("Alpha");
    Write("Beta");
    Write("Gamma");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    EXPECT_EQ(name->GetText(), "Alpha");
    EXPECT_EQ(comment->GetText(), "comment of Alpha");
    EXPECT_EQ(type->GetTextBox()->GetText(), "Sub");
    EXPECT_EQ(type->GetCurrentType(), "Bass");
    EXPECT_EQ(pack->GetTextBox()->GetText(), "Bank");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(panel->GetCurrentInfo().keys.size(), 1u);

    // The placeholder and the text are separate. The bank box gets the "Multiple Selection"
    // placeholder as well, yet still shows "Bank" because all three rows agree on it. The comments
    // differ, so that box stays empty and its placeholder is what remains.
    SelectRows({0, 1, 2});
    EXPECT_EQ(name->GetEmptyText(), "Multiple Selection (3)");
    EXPECT_EQ(comment->GetEmptyText(), "Multiple Selection");
    EXPECT_EQ(pack->GetTextBox()->GetEmptyText(), "Multiple Selection");
    EXPECT_EQ(name->GetText(), "");
    EXPECT_EQ(comment->GetText(), "") << "the comments differ";
    EXPECT_EQ(pack->GetTextBox()->GetText(), "Bank") << "the bank is common";
    // A name cannot be edited for several presets at once, while a comment can be given to all of
    // them.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(comment->isEnabled());
}

TEST_F(PresetInfoViewerTest, ASaveTrimsTheNameAndItsStarAndWritesTheFile)
{
    const std::string alpha = Write("Alpha");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // The leading spaces, the star and the space before it all go, which leaves "Renamed". The
    // bank " Other " is trimmed to "Other" in the same save.
    name->SetText("  Renamed *");
    comment->SetText("new words");
    pack->SetText(" Other ");
    ASSERT_TRUE(panel->SaveChanges());
    // Name and bank are both part of the path, so this save moves the file from Bank/Alpha to
    // Other/Renamed and nothing may stay at the old place.
    const std::string moved = Ondrel::NormalizePresetPath(UserFolder("Other") + "/Renamed", true);
    ASSERT_TRUE(fs::exists(moved));
    EXPECT_FALSE(fs::exists(alpha));
    const PresetDataId written = FileIdentity(moved);
    EXPECT_EQ(written.name, "Renamed");
    EXPECT_EQ(written.bank, "Other");
    EXPECT_EQ(written.comment, "new words");
    EXPECT_EQ(name->GetText(), "Renamed");
    // The renamed preset is still the one the panel describes.
    EXPECT_EQ(mManager.GetCurrentPreset().id.name, "Renamed");
    // The refresh looks the preset up again under its new identity. If the current preset still
    // carried the old name, the panel would have no matching key.
    panel->UpdateInfo();
    EXPECT_EQ(panel->GetCurrentInfo().keys.size(), 1u);
}

TEST_F(PresetInfoViewerTest, AnEmptyCommentKeepsEachPresetsOwnAndATypedOneGoesToAll)
{
    const std::vector<std::string> paths{Write("Alpha"), Write("Beta")};
    ASSERT_TRUE(Build()) << mBench->Error();
    // The current preset is set directly, without MakeCurrent, because the selection that follows
    // decides what the panel describes.
    mManager.GetCurrentPreset().id = FileIdentity(paths[0]);
    SelectRows({0, 1});
    // The comment box is empty here because the two comments differ. Saving that emptiness
    // literally would wipe both, so an empty box has to mean "leave as it is".
    ASSERT_TRUE(panel->SaveChanges());
    EXPECT_EQ(FileIdentity(paths[0]).comment, "comment of Alpha");
    EXPECT_EQ(FileIdentity(paths[1]).comment, "comment of Beta");

    // Selecting again reloads the panel after the save, before the shared comment is typed.
    SelectRows({0, 1});
    comment->SetText("shared");
    ASSERT_TRUE(panel->SaveChanges());
    for (const std::string& path : paths) {
        EXPECT_EQ(FileIdentity(path).comment, "shared") << path;
        // Write uses the preset's name as the file name without an extension, so the last part of
        // the path is the expected name.
        EXPECT_EQ(FileIdentity(path).name, fs::path(path).filename().string()) << "the names stay";
    }
}

TEST_F(PresetInfoViewerTest, ARefusedRenameOpensThePopupAndPutsThePreviousValuesBack)
{
    const std::string alpha = Write("Alpha");
    Write("Beta");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // Both presets lie in the same bank, so the new name leads to the path that Beta already
    // occupies.
    name->SetText("Beta");
    EXPECT_FALSE(panel->SaveChanges());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleComponent()->GetText(), "Operation canceled");
    EXPECT_EQ(PopupMessage(), "You are trying to update to an existing preset.\nOperation not permitted.");
    // The refusal has to undo the typed text as well as spare the file, otherwise the panel would
    // show a name that the preset does not have.
    EXPECT_EQ(name->GetText(), "Alpha");
    EXPECT_TRUE(fs::exists(alpha));
    EXPECT_EQ(FileIdentity(alpha).name, "Alpha");
}

TEST_F(PresetInfoViewerTest, DeleteAsksWithTheCountAndRefusesWithoutThePermission)
{
    const std::string alpha = Write("Alpha");
    Write("Beta");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // The call only opens the question. It is never answered here, so both presets still exist for
    // the steps below.
    panel->DeletePreset();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(PopupMessage(), "Are you sure you want to delete 1 preset?");
    EXPECT_FALSE(panel->IsEditMode());

    SelectRows({0, 1});
    panel->DeletePreset();
    EXPECT_EQ(PopupMessage(), "Are you sure you want to delete 2 presets?");

    // A factory preset outside sound-design mode: neither editing nor deleting.
    mManager.GetCurrentPreset().id.isFactory = true;
    // With no row selected the panel falls back on the current preset, which has just been marked
    // as a factory one.
    SelectRows({});
    EXPECT_FALSE(panel->CanEdit());
    panel->DeletePreset();
    EXPECT_EQ(PopupMessage(), "You are not allowed to delete the selected presets");
    // Unless it was loaded from a playlist.
    mManager.GetCurrentPreset().id.playlistPreset = 2;
    // The factory flag is still set, so the playlist position outweighs it. No refresh comes in
    // between: the permission is worked out from the current preset at the time of the call.
    EXPECT_TRUE(panel->CanEdit());
    // A preset converted to a multi may be deleted but not edited.
    mManager.GetCurrentPreset().id = FileIdentity(alpha);
    // The identity was read afresh from the file, which drops the factory and playlist values set
    // above. The conversion mark is then the only reason for the refusal to edit, and it shows
    // that CanEdit and CanDelete follow different rules.
    mManager.GetCurrentPreset().id.convertedFromSingle = 1;
    EXPECT_FALSE(panel->CanEdit());
    EXPECT_TRUE(panel->CanDelete());
}

TEST_F(PresetInfoViewerTest, TheSoundDesignKeysActOnlyInThatMode)
{
    const std::string alpha = Write("Alpha");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // A false result tells JUCE that the key was not used, so it can go on to other components.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('z', 0, 'z'))) << "outside sound-design mode";
    mManager.SetSoundDesignMode(true);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress('z', 0, 'z')));
    EXPECT_FALSE(panel->IsEditMode());
    // In this mode 'q' switches editing on, while after 'z' it is off. Shift with Q and the
    // unassigned 'x' are passed on even though the mode is active.
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress('q', 0, 'q')));
    EXPECT_TRUE(panel->IsEditMode());
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('Q', juce::ModifierKeys::shiftModifier, 'Q')));
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('x', 0, 'x')));
}

TEST_F(PresetInfoViewerTest, TheShortNamedInstrumentLimitsTheNameEditor)
{
    const std::string alpha = Write("Alpha");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    mManager.GetCurrentPreset().id.instrumentId = PresetInfoViewer::kShortNameInstrument;
    panel->EnableEditing(true);
    // Of the 26 letters typed, the first 13 remain, A to M.
    name->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(name->GetText(), "ABCDEFGHIJKLM");
    PresetDataId part = mManager.GetCurrentPreset().id;
    // `part` was copied before this change and still holds the old name, so the text shown must
    // come from the manager's current preset. That name has 13 letters and a star, 14 characters
    // in all, and is shown whole: the star does not fall under the limit.
    mManager.GetCurrentPreset().id.name = "ABCDEFGHIJKLM*";
    panel->OnCurrentPartChanged(part, 1, -1);
    EXPECT_EQ(name->GetText(), "ABCDEFGHIJKLM*");
}

TEST_F(PresetInfoViewerTest, TheSummaryListsTheValuesCaseInsensitivelyAndEachSetEndsWithOneAddItem)
{
    const std::string alpha = Write("Alpha", "Bank", {{"Styles", {"beta", "Alpha"}}, {"Genres", {"alpha2"}}});
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // The summary merges the values of several sets into one list. Compared without case, "Alpha"
    // comes before "alpha2", being its beginning, and "beta" follows.
    EXPECT_EQ(summary->GetAllNames(), (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
    // Refreshing repeatedly must rebuild the sets and not append to them, or each call would leave
    // another " + " behind.
    panel->UpdateInfo();
    panel->UpdateInfo();
    for (const auto& set : panel->GetCharacteristicsSets()) {
        const std::vector<std::string> names = set.component->GetAllNames();
        ASSERT_FALSE(names.empty()) << set.setName;
        EXPECT_EQ(names.back(), " + ") << set.setName;
        EXPECT_EQ(std::count(names.begin(), names.end(), " + "), 1) << set.setName;
    }
    // The styles are the first set. Its two selected names are the preset's own values; the add
    // item is listed but not selected.
    const auto& styles = *panel->GetCharacteristicsSets().front().component;
    EXPECT_EQ(styles.GetSelectedNames().size(), 2u);
    EXPECT_EQ(styles.mMaxLength, PresetInfoViewer::kSetItemMaxLength);

    // Without the add item.
    ASSERT_TRUE(Build(ViewerXml({}, " editable-characteristics='false'"))) << mBench->Error();
    MakeCurrent(alpha);
    for (const auto& set : panel->GetCharacteristicsSets()) {
        const std::vector<std::string> names = set.component->GetAllNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), " + "), 0) << set.setName;
    }
}

TEST_F(PresetInfoViewerTest, ASelectionSavesNoCharacteristicsUntilOneIsToggled)
{
    const std::vector<std::string> paths{Write("Alpha", "Bank", {{"Styles", {"Dark"}}}),
                                         Write("Beta", "Bank", {{"Styles", {"Bright"}}})};
    ASSERT_TRUE(Build()) << mBench->Error();
    mManager.GetCurrentPreset().id = FileIdentity(paths[0]);
    SelectRows({0, 1});
    // Saving now would be the moment to overwrite both presets with one common set of styles. As
    // nothing was toggled, each file has to keep its own.
    ASSERT_TRUE(panel->SaveChanges());
    EXPECT_EQ(FileIdentity(paths[0]).characteristics.at("Styles"), std::vector<std::string>{"Dark"});
    EXPECT_EQ(FileIdentity(paths[1]).characteristics.at("Styles"), std::vector<std::string>{"Bright"});

    // "Dark" toggled on in the styles: both presets gain it, each keeps its own.
    SmartFilledComponent& styles = *panel->GetCharacteristicsSets().front().component;
    // The view's item is switched first and the panel is told afterwards. No SaveChanges follows,
    // yet the files are read at once: the panel's call does the saving itself.
    styles.AddOrRemoveName(true, "Dark", false, false);
    panel->AddOrRemoveCharacteristicsView("Dark", 1);
    std::vector<std::string> gained = FileIdentity(paths[1]).characteristics.at("Styles");
    // Sorting keeps the comparison independent of the order in which the new value is merged in.
    std::sort(gained.begin(), gained.end());
    EXPECT_EQ(gained, (std::vector<std::string>{"Bright", "Dark"}));
    // This preset had "Dark" already, so adding it must not produce a second entry.
    EXPECT_EQ(FileIdentity(paths[0]).characteristics.at("Styles"), std::vector<std::string>{"Dark"});
}

} // namespace

// The names a one-column query returns, in its order.
std::vector<std::string> ReadNames(Ondrel::JuceOndrelLib::Database& database, const std::string& sql)
{
    std::vector<std::string> names;
    // The lambda captures nothing so that it can be passed as a plain function pointer. The vector
    // therefore travels through the user pointer and is cast back inside.
    database.execute(
        sql,
        [](void* user, int count, char** texts, char**) {
            // A database NULL arrives as a null pointer, from which no string may be built, so
            // such a row is skipped.
            if (count == 1 && texts[0] != nullptr)
                static_cast<std::vector<std::string>*>(user)->emplace_back(texts[0]);
            // Zero lets the query go on to the next row, as in SQLite's callback convention.
            return 0;
        },
        &names);
    return names;
}

TEST_F(PresetInfoViewerTest, ASaveCleansAndRelistsTheCategoriesOnlyWhenOneChanges)
{
    const std::string alpha = Write("Alpha", "Old");
    Write("Beta", "Kept");
    ASSERT_TRUE(Build()) << mBench->Error();
    Ondrel::JuceOndrelLib::Database& database = mBrowser->GetModel().GetDatabase();
    // Both lambdas fetch anew on each call. The first reads the table and the second the
    // controller's list, so the test notices when one is updated without the other.
    const auto banks = [&] { return ReadNames(database, "SELECT name FROM Packs ORDER BY name"); };
    const auto listed = [&] {
        std::vector<std::string> items = mBrowser->GetPacksController().GetItems();
        std::sort(items.begin(), items.end());
        return items;
    };
    ASSERT_EQ(banks(), (std::vector<std::string>{"Kept", "Old"}));

    // A rename alone: the banks and their list stay, the result list shows the new name.
    MakeCurrent(alpha);
    // The bank does not change here, so no category can have become empty or been added.
    name->SetText("Renamed");
    ASSERT_TRUE(panel->SaveChanges());
    EXPECT_EQ(banks(), (std::vector<std::string>{"Kept", "Old"}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Kept", "Old"}));
    EXPECT_EQ(ReadNames(database, "SELECT name FROM Preset_Id ORDER BY name"),
              (std::vector<std::string>{"Beta", "Renamed"}));

    // A move to another bank empties "Old": its row goes and the bank list follows.
    MakeCurrent(Ondrel::NormalizePresetPath(UserFolder("Old") + "/Renamed", true));
    pack->SetText("New");
    ASSERT_TRUE(panel->SaveChanges());
    // "Old" had lost its only preset, while "Kept" still holds Beta. The new bank gets its row in
    // the same save.
    EXPECT_EQ(banks(), (std::vector<std::string>{"Kept", "New"}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Kept", "New"}));
}

TEST_F(PresetInfoViewerTest, ASubtypeTypedWithoutTypeIsLookedUpInTheInstrumentsTable)
{
    const std::string alpha = Write("Alpha");
    ASSERT_TRUE(Build()) << mBench->Error();
    Ondrel::JuceOndrelLib::Database& database = mBrowser->GetModel().GetDatabase();
    const auto types = [&] { return ReadNames(database, "SELECT name FROM Types_V2 ORDER BY name"); };
    const auto subtypes = [&] { return ReadNames(database, "SELECT name FROM Subtypes_V2 ORDER BY name"); };
    // The presets written so far have the type "Bass". Checking that "Lead" is absent makes sure
    // that a later row for it comes from the save.
    const std::vector<std::string> typesBefore = types();
    ASSERT_EQ(std::count(typesBefore.begin(), typesBefore.end(), "Lead"), 0);

    // Found in the table: its type comes with it, both are added to the database.
    MakeCurrent(alpha);
    // The chosen type is emptied before the text is set, so the save has only the subtype to go by
    // and must find "Lead" for "Hard Lead" itself.
    type->SetChosenType("");
    type->SetText("Hard Lead");
    ASSERT_TRUE(panel->SaveChanges());
    // Type and subtype are not part of the path, so the same file can be read again after each
    // save in this test.
    EXPECT_EQ(FileIdentity(alpha).type, "Lead");
    EXPECT_EQ(FileIdentity(alpha).subtype, "Hard Lead");
    const std::vector<std::string> typesAfter = types();
    const std::vector<std::string> subtypesAfter = subtypes();
    EXPECT_EQ(std::count(typesAfter.begin(), typesAfter.end(), "Lead"), 1);
    EXPECT_EQ(std::count(subtypesAfter.begin(), subtypesAfter.end(), "Hard Lead"), 1);

    // Not in the table: neither table gains a row.
    MakeCurrent(alpha);
    type->SetChosenType("");
    type->SetText("Nowhere Listed");
    // The result is not checked, because this step is only about the tables: an unknown subtype
    // must leave both exactly as the previous save did.
    panel->SaveChanges();
    EXPECT_EQ(types(), typesAfter);
    EXPECT_EQ(subtypes(), subtypesAfter);

    // The chosen type's own name: the type, with no subtype handed over (the
    // file keeps the subtype it had, as an empty field changes nothing there).
    MakeCurrent(alpha);
    type->SetChosenType("Keys");
    type->SetText("Keys");
    ASSERT_TRUE(panel->SaveChanges());
    EXPECT_EQ(FileIdentity(alpha).type, "Keys");
    EXPECT_EQ(type->GetTextBox()->GetText(), "Keys");
}

TEST_F(PresetInfoViewerTest, AValueTypedIntoASetViewKeepsSixteenFileNameCharacters)
{
    const std::string alpha = Write("Alpha", "Bank", {{"Styles", {"Dark"}}});
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    SmartFilledComponent& styles = *panel->GetCharacteristicsSets().front().component;
    // The add item is found by its text among the visible buttons, as hidden ones do not count.
    // Clicking it is what creates the editor, so GetEditor is checked only after the click.
    Ondrel::JuceOndrelLib::EditableButton* add = nullptr;
    for (Ondrel::JuceOndrelLib::EditableButton* item : styles.GetItemButtons())
        if (item->isVisible() && item->GetText() == styles.GetAddItemText())
            add = item;
    ASSERT_NE(add, nullptr);
    Click(*add);
    ASSERT_NE(add->GetEditor(), nullptr);
    juce::TextEditor& editor = add->GetEditor()->GetEditor();
    // This call passes the text through the editor's input filter, as typing would. Without * / :
    // ? and | the text is "VeryLongNameOfTwentyChars", and its first 16 characters remain. Cutting
    // before filtering would leave only "VeryLongNameO".
    editor.insertTextAtCaret("Very*Long/Name:Of?Twenty|Chars");
    EXPECT_EQ(editor.getText().toStdString(), "VeryLongNameOfTw");
}

TEST_F(PresetInfoViewerTest, TheDKeyLoadsTheNextPresetOnlyInSoundDesignMode)
{
    const std::string alpha = Write("Alpha");
    const std::string beta = Write("Beta");
    ASSERT_TRUE(Build()) << mBench->Error();
    MakeCurrent(alpha);
    // MakeCurrent leaves the result list without a selection, so Alpha is selected here to give
    // the key a place to step on from.
    mBrowser->SelectPresetByPath(alpha);
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('d', 0, 'd')));
    EXPECT_TRUE(mManager.loads.empty());
    mManager.SetSoundDesignMode(true);
    // From Alpha the next preset is Beta, and exactly one load must be recorded. The recorded path
    // is normalized before it is compared, because `beta` is in that form.
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress('d', 0, 'd')));
    ASSERT_EQ(mManager.loads.size(), 1u);
    EXPECT_EQ(Ondrel::NormalizePresetPath(mManager.loads.front(), true), beta);
}
