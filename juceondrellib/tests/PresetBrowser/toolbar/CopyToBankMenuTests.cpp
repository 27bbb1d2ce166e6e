// The "Copy To Bank" sub-menu of the browser's menus: the user banks, the
// copies of the paths captured with the menu, and the new bank's name check
// with its refusals in the message popup.
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/toolbar/MenuSection.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace OJ = Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Strings = std::vector<std::string>;

// Sets up a browser on a fresh database with one factory preset, "Pad", as the source of the
// copies. The tests build the menu as the browser does and run an entry's action directly, then
// check three places that must agree: the files in the user folder, the rows in the database and
// the text of the message popup.
class CopyToBankMenuTest : public ::testing::Test {
protected:
    // Done here and not in a constructor because ASSERT macros return from the function, which a
    // constructor does not permit. A failed ASSERT here also keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(mBench.Build(kMessagePopupXml + kTextInputPopupXml)) << mBench.Error();
        mRoot = mBench.Resources().Path();
        mBrowser = std::make_unique<OJ::PresetBrowserController>(mRoot + "db.db3", Strings{"Orvex V3"});
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        mSource = WriteFactoryPreset("Pad");
    }
    // Creates a preset both as a file and as a database row: the copy needs a file to read, and
    // the browser learns of the preset through the row. The path returned is the normalized one,
    // the form the tests pass to the menu.
    std::string WriteFactoryPreset(const std::string& name)
    {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.isFactory = true;
        record.id.instrumentId = 5;
        record.id.type = "Pad";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mRoot + "Orvex V3/Factory/Bank/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
        mBrowser->UpdatePresetInDatabase(record.id, path, 0, true);
        return Ondrel::NormalizePresetPath(path, true);
    }
    std::string UserFolder(const std::string& bank) const { return mRoot + "Orvex V3/User/" + bank; }
    OJ::MenuSection Menu(const Strings& paths)
    {
        return mBrowser->GetBanksSubMenu(paths, Popup(), TextPopup());
    }
    // The iterator stays on the menu's own level, so entries of nested menus would not be listed.
    static Strings Texts(const juce::PopupMenu& menu)
    {
        Strings texts;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            texts.push_back(it.getItem().text.toStdString());
        return texts;
    }
    // Runs the action of the first entry with this text without showing a menu. A missing entry,
    // or one with no action, fails the test, but execution continues in the caller.
    static void Choose(const juce::PopupMenu& menu, const std::string& text)
    {
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().text.toStdString() == text) {
                ASSERT_TRUE(it.getItem().action);
                it.getItem().action();
                return;
            }
        FAIL() << "no item " << text;
    }
    // Counts the user banks in the database, which tells a refused bank that still left a row from
    // one that left nothing.
    int UserPacks()
    {
        std::string count;
        mBrowser->GetModel().GetDatabase().execute("SELECT COUNT(*) FROM Packs WHERE factory = 0",
                                                   OJ::Database::RowToText, &count);
        return std::stoi(count);
    }
    OJ::MessagePopup& Popup() { return mBench.Get<OJ::MessagePopup>("MessagePopup"); }
    OJ::TextInputPopup& TextPopup() { return mBench.Get<OJ::TextInputPopup>("TextInputPopup"); }

    // Declared before the browser and so destroyed after it: the browser's database and presets
    // lie in the bench's resource folder.
    ButtonBench mBench;
    std::string mRoot;
    std::unique_ptr<OJ::PresetBrowserController> mBrowser;
    std::string mSource;
};

TEST_F(CopyToBankMenuTest, TheSubMenuListsTheUserBanksThenANewBank)
{
    OJ::MenuSection section = Menu({mSource});
    // The section carries a sub-menu and nothing else, so the other fields must keep their neutral
    // values.
    EXPECT_TRUE(section.title.empty());
    EXPECT_EQ(section.menu.getNumItems(), 0);
    EXPECT_FALSE(section.flag);
    EXPECT_EQ(section.number, 0);
    ASSERT_EQ(section.subMenus.size(), 1U);
    EXPECT_EQ(Texts(section.subMenus.at("Copy To Bank")), (Strings{"+ New Bank"}));

    // The banks are added as Zeta, then Alpha, and are listed in that order: the menu does not
    // sort by name. The entry for a new bank stays last.
    mBrowser->GetModel().GetOrAddPack("Zeta", false);
    mBrowser->GetModel().GetOrAddPack("Alpha", false);
    EXPECT_EQ(Texts(Menu({mSource}).subMenus.at("Copy To Bank")), (Strings{"Zeta", "Alpha", "+ New Bank"}));
    EXPECT_TRUE(mBrowser->GetExtraMenuSection(0).subMenus.empty());
}

TEST_F(CopyToBankMenuTest, ABankEntryCopiesThePathsOfWhenTheMenuWasBuilt)
{
    mBrowser->GetModel().GetOrAddPack("Mine", false);
    Strings selection{mSource};
    const OJ::MenuSection section = Menu(selection);
    // The section was built while the selection held only "Pad". Reassigning the variable must not
    // reach the stored action, so "Pad" is copied and "Other" is not.
    selection = {WriteFactoryPreset("Other")}; // the selection changes before the choice
    Choose(section.subMenus.at("Copy To Bank"), "Mine");
    EXPECT_TRUE(fs::exists(UserFolder("Mine") + "/Pad"));
    EXPECT_FALSE(fs::exists(UserFolder("Mine") + "/Other"));
}

TEST_F(CopyToBankMenuTest, ABankEntryTellsWhatItDidNotCopy)
{
    // A copy that went is told by the list; one the bank already holds says so in the popup.
    mBrowser->GetModel().GetOrAddPack("Mine", false);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again" : "first");
        // Hidden before each round, so visibility afterwards can only come from this copy. In the
        // first round it must stay hidden; in the second the bank already holds "Pad", and the
        // popup reports 0 of 1.
        Popup().setVisible(false);
        Choose(Menu({mSource}).subMenus.at("Copy To Bank"), "Mine");
        EXPECT_TRUE(fs::exists(UserFolder("Mine") + "/Pad"));
        EXPECT_EQ(Popup().isVisible(), again);
        if (again) {
            EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Copy to bank failed");
            EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
                      "0 of the 1 presets copied; not copied: Pad (the bank already holds it)");
        }
    }
}

TEST_F(CopyToBankMenuTest, ANewBanksNameIsCheckedBeforeAnythingIsMade)
{
    const OJ::MenuSection section = Menu({mSource});
    // Choosing the entry creates nothing yet; it opens the text popup with a suggested name. The
    // checks below call AcceptNewBank directly with names of their own.
    Choose(section.subMenus.at("Copy To Bank"), "+ New Bank");
    ASSERT_TRUE(TextPopup().isVisible());
    EXPECT_EQ(TextPopup().GetTitleComponent()->GetText(), "New bank");
    EXPECT_EQ(TextPopup().GetTextBox()->GetText(), "New bank");

    // Among the refused names are spaces and dots at either end. The expected text is computed by
    // the same validation functions, so the test pins which message is shown and not its wording.
    for (const std::string refused : {"", " x", "x ", ".x", "x."}) {
        Popup().setVisible(false);
        EXPECT_FALSE(mBrowser->AcceptNewBank(refused, {mSource}, Popup())) << refused;
        EXPECT_TRUE(Popup().isVisible()) << refused;
        EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Cannot create bank");
        EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
                  Ondrel::GetNameErrorMessage("bank", Ondrel::ValidateName(refused)))
            << refused;
    }
    // Counted after all the refusals, so none of them may have left a row behind.
    EXPECT_EQ(UserPacks(), 0);

    // A file where the bank's folder would go.
    fs::create_directories(UserFolder(""));
    std::ofstream(UserFolder("Filed")) << "x";
    Popup().setVisible(false);
    // The name itself is valid, so this refusal comes from the disk. The bank must not stay in the
    // database when its folder cannot be made.
    EXPECT_FALSE(mBrowser->AcceptNewBank("Filed", {mSource}, Popup()));
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Cannot create pack: Path already exists and is not a directory");
    EXPECT_EQ(UserPacks(), 0);

    // An accepted name gives all three: the folder, the database row and the copy of the preset.
    EXPECT_TRUE(mBrowser->AcceptNewBank("Fresh", {mSource}, Popup()));
    EXPECT_TRUE(fs::is_directory(UserFolder("Fresh")));
    EXPECT_TRUE(mBrowser->UserBankExists("Fresh"));
    EXPECT_TRUE(fs::exists(UserFolder("Fresh") + "/Pad"));

    // An existing user bank with its folder gets the copies, no second row.
    const std::string other = WriteFactoryPreset("Other");
    // Accepting a name already in use is no error: the second preset joins the first, and the
    // count stays at 1.
    EXPECT_TRUE(mBrowser->AcceptNewBank("Fresh", {other}, Popup()));
    EXPECT_TRUE(fs::exists(UserFolder("Fresh") + "/Other"));
    EXPECT_EQ(UserPacks(), 1);
}

} // namespace
