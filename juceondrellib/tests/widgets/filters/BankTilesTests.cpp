// The preset browser's bank tiles (image tiles and text list): the bank menu
// and what it protects, deleting, renaming, exporting, importing and deleting
// a bank's picture, and the filter lists' accessibility.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "MessagePopupTestSupport.h"

#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/filters/SmartFilledBankImage.h"
#include "widgets/filters/SmartFilledBankList.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <type_traits>

namespace {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;
using Strings = std::vector<std::string>;

// The browser controller's bank operations, recorded; "Mine" and "Other" are user banks.
class FakeBrowser : public OJ::PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // Exact match against userBanks. "Legacy" is an item of the tile but not in this list, so it
    // can be deleted yet gets no rename, export or image entries.
    bool UserBankExists(const std::string& bank) override
    {
        return std::find(userBanks.begin(), userBanks.end(), bank) != userBanks.end();
    }
    // Stands for the check that runs before a rename. The message is overwritten with the refusal
    // even when that is empty, and an empty refusal is what counts as success. The recorded text
    // holds the target's instrument key in brackets, which is where the "(0)" in the expected
    // calls comes from.
    bool ChangePresetsNameAndBank(const OJ::SelectedPresetsInfo& target, const OJ::SelectedPresetsInfo& source,
                                  std::string& message) override
    {
        calls.push_back("check " + source.packName + "->" + target.packName + " (" + target.instrumentKey + ")");
        message = refusal;
        return refusal.empty();
    }
    // Records the call, then leaves the failure and the note as the last answer before returning,
    // since the tile builds its message from them after the call. Both are set on every call, so
    // nothing carries over from an earlier rename.
    bool RenameBank(const std::string& from, const std::string& to) override
    {
        calls.push_back("rename " + from + "->" + to);
        SetLastBankAnswer(renameFailure, renameNote);
        return renames;
    }
    bool DeleteBank(const std::string& bank) override
    {
        calls.push_back("delete " + bank);
        return true;
    }

    Strings userBanks{"Mine", "Other"};
    // Empty lets the check pass; any other text makes it fail with that text as the reason.
    std::string refusal;
    // Returned as it is, independent of renameFailure, so a test can have a rename fail without a
    // reason or succeed with a note.
    bool renames = true;
    std::string renameFailure;
    std::string renameNote;
    // Holds the operations in call order, so comparing the whole list also proves that nothing
    // else was called.
    Strings calls;
};

// The category must match exactly, but the text may stand anywhere in the message, so a test can
// name just the part it cares about.
bool HasLine(const LogLines& log, const std::string& category, const std::string& text)
{
    for (const LogLines::Line& line : log.Lines())
        if (line.category == category && line.message.find(text) != std::string::npos)
            return true;
    return false;
}

// Only exports are recorded; the other two overrides do nothing beyond making the class concrete.
class Toolbar : public OJ::IBrowserToolbar {
public:
    void RefreshPresetDisplay() override {}
    bool IsPopupShowing() const override { return false; }
    void onExportPack(const std::string& bank) override { exported.push_back(bank); }
    Strings exported;
};

// Every type other than the image tiles gets the list's tag, so a third type in TileKinds would
// need a branch of its own here.
template <class Tile>
constexpr const char* kTileTag = std::is_same_v<Tile, OJ::SmartFilledBankImage> ? "smartfilledbankimage"
                                                                              : "smartfilledbanklist";

// One bank widget over items "Factory", "Vintage Factory", "Polyvane Factory",
// "Legacy" (an unprotected factory bank), "Mine" and "Other", with the GUI's
// shared popups and a browser controller.
template <class Tile>
class BankTilesTest : public ::testing::Test {
protected:
    // The controller gets its browser before the tile gets the controller, and the tile's folder
    // and items are set before InitAfterAllGUILoaded. A fatal failure here makes GoogleTest skip
    // the test body, so mTile is set whenever a body runs.
    void SetUp() override
    {
        // The tiles come from their tag, as a GUI file makes them.
        ASSERT_TRUE(mBench.Build(kMessagePopupXml + kTextInputPopupXml + "<" + std::string(kTileTag<Tile>) +
                                 " title='banks' x='0' y='0' w='200' h='200' item-h='24'/>"))
            << mBench.Error();
        mBrowser = std::make_unique<FakeBrowser>(mBench.Resources().Path() + "db.db3", Strings{});
        mBrowser->SetToolbar(&mToolbar);
        mController.Init({}, mBrowser.get());
        mTile = &mBench.Get<Tile>("banks");
        mTile->setBounds(0, 0, 200, 200);
        mTile->SetController(&mController);
        // The same folder that WriteImage fills; if the two differed, the tile would not find the
        // pictures the tests write.
        mTile->mPacksImagesFolder = mBench.Resources().Path() + "packs";
        // The order matters: the log lines number the items from zero, so "Mine" is button 4 and
        // "Other" is button 5 in the tests below.
        mTile->SetItemNames({"Factory", "Vintage Factory", "Polyvane Factory", "Legacy", "Mine", "Other"}, false, true);
        mTile->InitAfterAllGUILoaded(mBench.Shared());
    }
    // Finds an item by its shown text. Throwing for an unknown name fails the test at once instead
    // of handing back a reference to nothing.
    DUI::SmartComponent& Item(const std::string& bank)
    {
        for (DUI::SmartComponent* item : mTile->GetItemButtons())
            if (item->GetText() == bank)
                return *item;
        throw std::runtime_error("no item " + bank);
    }
    // The menu a right click on the bank shows: "<id> <text>" per item; empty when none opens.
    Strings RightClick(DUI::SmartComponent& target, int choose = 0)
    {
        Strings shown;
        // While this object lives, menus go to the lambda instead of the screen. The lambda
        // answers before it returns, so the chosen action has already run when RightClick returns.
        // If no menu opens the lambda never runs and the result stays empty, which is how the
        // tests recognise a protected bank.
        OJ::PopupMenuRunner::ScopedShower menus(
            [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, OJ::PopupMenuRunner::Callback done) {
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                    shown.push_back(std::to_string(it.getItem().itemID) + " " + it.getItem().text.toStdString());
                EXPECT_EQ(options.getTargetComponent(), &target);
                EXPECT_GE(options.getMinimumWidth(), target.getWidth());
                // Zero is JUCE's result for a menu closed without a choice, hence the default of
                // the parameter.
                done(choose);
            });
        // The tile's handler is called directly with the item as the clicked component, the way a
        // parent hears of a click on its child.
        mTile->onSmartComponentClicked(&target, MouseAt(target, juce::ModifierKeys::rightButtonModifier));
        return shown;
    }
    OJ::MessagePopup& Popup() { return mBench.Get<OJ::MessagePopup>("MessagePopup"); }
    OJ::TextInputPopup& TextPopup() { return mBench.Get<OJ::TextInputPopup>("TextInputPopup"); }
    // Asks the tile for the path, so the checks on disk look exactly where the tile itself reads
    // and writes.
    std::string ImagePath(const std::string& bank) { return mTile->BankImagePath(bank); }
    // The file's presence alone changes the menu: a bank with a picture is also offered "Delete
    // image".
    void WriteImage(const std::string& bank, int w, int h)
    {
        mBench.Resources().Write("packs/" + bank + ".png", EncodePng(w, h, juce::Colours::orange));
    }
    // Buttons of the message popup shown now: their texts.
    Strings PopupButtons()
    {
        Strings texts;
        // A slot may have no button or a hidden one. Both are skipped, so a message with a single
        // choice yields just its "Ok".
        for (const auto& b : Popup().GetButtons())
            if (b.button != nullptr && b.button->isVisible())
                texts.push_back(b.button->GetText());
        return texts;
    }

    ButtonBench mBench;
    std::unique_ptr<FakeBrowser> mBrowser;
    Toolbar mToolbar;
    OJ::SmartFilledController mController;
    // Points into mBench, which owns the tile; set by SetUp.
    Tile* mTile = nullptr;
};

using TileKinds = ::testing::Types<OJ::SmartFilledBankImage, OJ::SmartFilledBankList>;
// Every TYPED_TEST below runs once per tile type, with TypeParam naming it. The fixture is a
// dependent base there, which is why its members need "this->".
TYPED_TEST_SUITE(BankTilesTest, TileKinds);

TYPED_TEST(BankTilesTest, TheMenuOffersWhatTheBankAllows)
{
    // Only "Other" gets a picture, so the fifth entry must appear for it and stay away for "Mine".
    this->WriteImage("Other", 4, 4);
    struct Case {
        std::string bank;
        int kind;
        Strings menu;
    };
    const Strings user{"1 Delete bank Mine", "2 Rename bank Mine", "3 Export bank Mine", "4 Import image"};
    // With kind 1 the three factory banks open no menu at all. With kind 9 "Vintage Factory"
    // becomes deletable, and "Other" loses both image entries although its picture is still on
    // disk.
    const Case cases[] = {
        {"Factory", 1, {}},
        {"Vintage Factory", 1, {}},
        {"Polyvane Factory", 1, {}},
        {"Legacy", 1, {"1 Delete bank Legacy"}},
        {"Mine", 1, user},
        {"Other", 1,
         {"1 Delete bank Other", "2 Rename bank Other", "3 Export bank Other", "4 Import image", "5 Delete image"}},
        {"Vintage Factory", 9, {"1 Delete bank Vintage Factory"}},
        {"Other", 9, {"1 Delete bank Other", "2 Rename bank Other", "3 Export bank Other"}},
    };
    for (const Case& c : cases) {
        // The kind is changed on the finished tile, so the menu has to be worked out at each click
        // and not once at set-up.
        this->mTile->mProductKind = c.kind;
        EXPECT_EQ(this->RightClick(this->Item(c.bank)), c.menu) << c.bank << ", kind " << c.kind;
    }
    // Three of these names are not items of the tile, so the menu is built directly instead of
    // through a click. An empty optional means that no menu would open.
    this->mTile->mProductKind = 9;
    for (const char* bank : {"Mono", "Stereo", "MonoToStereo", "Factory"})
        EXPECT_FALSE(this->mTile->BuildBankMenu(bank).has_value()) << bank;
    this->mTile->mProductKind = 1;
    // The same name is allowed with the other kind, so the protection of "Mono" depends on the
    // kind and not on the name alone.
    EXPECT_TRUE(this->mTile->BuildBankMenu("Mono").has_value());

    EXPECT_TRUE(this->RightClick(*this->mTile).empty()) << "beside the items";
    // Cleared first, so that finding "Mine" selected afterwards can only come from the click.
    this->mController.SetSelectedNames({});
    this->mTile->onSmartComponentClicked(&this->Item("Mine"), MouseAt(this->Item("Mine")));
    EXPECT_EQ(this->mController.GetSelectedNames(), Strings{"Mine"}) << "a plain click is the list's";
    EXPECT_EQ(this->mTile->GetAddItemText(), " + ");
}

TYPED_TEST(BankTilesTest, DeleteAsksFirstAndDeletesThroughTheBrowser)
{
    // Created before the click, so that the line logged by the menu choice is captured.
    LogLines log;
    this->RightClick(this->Item("Mine"), TypeParam::kDeleteBank);
    EXPECT_TRUE(HasLine(log, "gui", "Right-Click - Delete banks filters button 4"));
    OJ::MessagePopup& popup = this->Popup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Delete");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Are you sure you want to delete bank Mine ? This will delete any presets it contains. This process "
              "cannot be undone.");
    EXPECT_EQ(this->PopupButtons(), (Strings{"Ok", "Cancel"}));
    // The handlers are called directly, Cancel at index 1 first and Ok at index 0 afterwards. One
    // popup can thus prove both that cancelling calls nothing and that Ok deletes exactly once.
    EXPECT_TRUE(popup.GetButtons()[1].onClick());
    EXPECT_TRUE(this->mBrowser->calls.empty()) << "cancel";
    EXPECT_TRUE(popup.GetButtons()[0].onClick());
    EXPECT_EQ(this->mBrowser->calls, Strings{"delete Mine"});

    // The popup was opened while a browser was set. Ok now returns false and the call count stays
    // at one, so the handler has to look up the browser when it is pressed instead of keeping the
    // one it was opened with.
    this->mController.Init({}, nullptr);
    EXPECT_FALSE(popup.GetButtons()[0].onClick()) << "no browser controller any more";
    EXPECT_EQ(this->mBrowser->calls.size(), 1u);
    EXPECT_FALSE(this->mTile->DeleteBank());
}

TYPED_TEST(BankTilesTest, RenameChecksWithTheBrowserAndExplainsARefusal)
{
    this->RightClick(this->Item("Mine"), TypeParam::kRenameBank);
    OJ::TextInputPopup& input = this->TextPopup();
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ(input.GetTitleComponent()->GetText(), "Please choose a new name for this bank :");
    EXPECT_EQ(input.GetTitleIconComponent()->GetText(), "\xEE\xA7\xBE");
    OJ::TextBox& box = *input.GetTextBox();
    EXPECT_EQ(box.GetText(), "Mine");
    // Emptied so that the four letters of "Mine" cannot count towards the length limit checked
    // next.
    box.GetEditor().clear();
    auto* filter = box.GetEditor().getInputFilter();
    ASSERT_NE(filter, nullptr);
    // The filter drops / * : ? and |, then cuts at 24: "MyBank" (6), "Name" (10), "with" (14),
    // "illegal" (21) and "cha" (24).
    EXPECT_EQ(filter->filterNewText(box.GetEditor(), "My/Bank*Name:with?illegal|chars and more").toStdString(),
              "MyBankNamewithillegalcha")
        << "24 characters of the file-name set";

    this->mBrowser->refusal = "The name Factory is reserved.";
    // True tells the text popup to close, not that the bank was renamed: it is returned here
    // although the browser refused the name.
    EXPECT_TRUE(this->mTile->RenameBank("Mine", "Factory"));
    // Only the check is recorded, so a refusal stops the operation before RenameBank of the
    // browser is reached.
    EXPECT_EQ(this->mBrowser->calls, (Strings{"check Mine->Factory (0)"}));
    EXPECT_TRUE(this->Popup().isVisible());
    EXPECT_EQ(this->Popup().GetTitleComponent()->GetText(), "Operation canceled");
    EXPECT_EQ(this->Popup().GetMessageComponent()->GetText(), "The name Factory is reserved.");
    EXPECT_EQ(this->PopupButtons(), Strings{"Ok"});

    // Both are reset, since a leftover refusal would stop this rename and leftover calls would
    // spoil the exact comparison.
    this->mBrowser->calls.clear();
    this->mBrowser->refusal.clear();
    EXPECT_TRUE(this->mTile->RenameBank("Mine", "Yours"));
    EXPECT_EQ(this->mBrowser->calls, (Strings{"check Mine->Yours (0)", "rename Mine->Yours"}));

    // Without a browser there is nobody to ask, yet the text popup must still close; the result is
    // true with no call made.
    this->mController.Init({}, nullptr);
    this->mBrowser->calls.clear();
    EXPECT_TRUE(this->mTile->RenameBank("Mine", "Yours")) << "closes the popup";
    EXPECT_TRUE(this->mBrowser->calls.empty());
}

// Every refusal after the browser's check says why in the message popup, and a rename the database did
// not follow yet says so; the name unchanged changes nothing.
TYPED_TEST(BankTilesTest, ARenameRefusedPastTheBrowsersCheckSaysWhy)
{
    struct Case {
        std::string from;
        std::string to;
        // What the fake's RenameBank returns. It has no effect in the rows where the rename is
        // stopped earlier.
        bool renames;
        Strings calls;
        std::string message; // empty: no message
        std::string failure = {}; // the browser's answer
        std::string note = {};
        std::string title = "Operation canceled";
    };
    const Strings check{"check Mine->Yours (0)"};
    const Strings renamed{"check Mine->Yours (0)", "rename Mine->Yours"};
    // The unchanged name is not even checked. The last three rows show the order: the browser's
    // check comes first, then the tile's own rules refuse the name or the bank, so "rename" is
    // never recorded. A failure is appended after a colon, while an empty one leaves the sentence
    // ending at "renamed". A note on a successful rename is joined after "but" and shown under the
    // title "Bank renamed".
    const Case cases[] = {
        {"Mine", "Mine", true, {}, ""},
        {"Mine", "Yours", true, renamed, ""},
        {"Mine", "Yours", false, renamed, "The bank Mine could not be renamed."},
        {"Mine", "Yours", false, renamed,
         "The bank Mine could not be renamed: nothing was renamed: the preset database is locked by another program.",
         "nothing was renamed: the preset database is locked by another program"},
        {"Mine", "Yours", true, renamed,
         "The bank Mine is now Yours, but the preset database could not follow (disk I/O error): the rename is "
         "finished at the next start.",
         "", "the preset database could not follow (disk I/O error): the rename is finished at the next start",
         "Bank renamed"},
        {"Mine", " Yours", true, {"check Mine-> Yours (0)"}, "This bank name cannot start or end with a space."},
        {"Mine", "CON", true, {"check Mine->CON (0)"},
         "This bank name cannot be used because it's reserved by the system."},
        {"Legacy", "Yours", true, {"check Legacy->Yours (0)"}, "Only a user bank can be renamed."},
    };
    for (const Case& c : cases) {
        // The popup is shared by all rows, so one left open by the row before would make a silent
        // case look as if it had shown a message.
        this->Popup().Close();
        this->mBrowser->calls.clear();
        this->mBrowser->renames = c.renames;
        this->mBrowser->renameFailure = c.failure;
        this->mBrowser->renameNote = c.note;
        EXPECT_TRUE(this->mTile->RenameBank(c.from, c.to)) << "closes the text popup";
        EXPECT_EQ(this->mBrowser->calls, c.calls) << c.from << " -> " << c.to;
        EXPECT_EQ(this->Popup().isVisible(), !c.message.empty()) << c.from << " -> " << c.to;
        if (!c.message.empty()) {
            EXPECT_EQ(this->Popup().GetTitleComponent()->GetText(), c.title);
            EXPECT_EQ(this->Popup().GetMessageComponent()->GetText(), c.message);
        }
    }
}

TYPED_TEST(BankTilesTest, ExportGoesThroughThePresetToolbar)
{
    LogLines log;
    // The tile passes only the bank's name to the toolbar.
    this->RightClick(this->Item("Other"), TypeParam::kExportBank);
    EXPECT_EQ(this->mToolbar.exported, Strings{"Other"});
    EXPECT_TRUE(HasLine(log, "gui", "Right-Click - Export banks filters button 5"));
    // The count must stay at one: the earlier export is still in the list, and a dismissed menu
    // may not add another.
    this->RightClick(this->Item("Other"), 0);
    EXPECT_EQ(this->mToolbar.exported.size(), 1u) << "a dismissed menu does nothing";
}

TYPED_TEST(BankTilesTest, ImportStoresTheCentredSquareOverTheOldPicture)
{
    // 300 x 200: red, then green from x 50 to 249, then blue.
    juce::Image picture(juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g(picture);
        g.fillAll(juce::Colours::red);
        g.setColour(juce::Colours::lime);
        // The centred square starts at (300 - 200) / 2 = 50 and is 200 wide, exactly the part
        // painted here. A crop one pixel too far left would put red at (0, 0), and one too far
        // right would put blue at (199, 199).
        g.fillRect(50, 0, 200, 200);
        g.setColour(juce::Colours::blue);
        g.fillRect(250, 0, 50, 200);
    }
    const std::string picked = this->mBench.Resources().Write("picked.png", EncodePng(picture));
    this->WriteImage("Mine", 10, 10);
    this->mTile->mItemImages["Mine"] = juce::Image(juce::Image::ARGB, 1, 1, true);
    LogLines log({"gui", "preset"});
    Strings asked;
    // Replaces the file dialog and answers at once with the picked file, so the import is complete
    // when RightClick returns.
    OJ::FileDialogRunner::ScopedShower dialogs([&](const OJ::FileDialogRunner::Request& r, OJ::FileDialogRunner::Callback done) {
        asked.push_back(r.title + " " + r.patterns);
        done(juce::Array<juce::File>{juce::File(picked)});
    });
    // Set-up may already have caused refreshes, so the test compares with this starting count.
    const int refreshes = this->mController.GetViewRefreshCount();
    this->RightClick(this->Item("Mine"), TypeParam::kImportImage);
    EXPECT_EQ(asked, Strings{"Import png Image *.png"});
    // Read back from disk, so this checks the stored file and not what the tile holds in memory.
    const juce::Image stored = juce::ImageFileFormat::loadFrom(juce::File(this->ImagePath("Mine")));
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(stored.getBounds(), juce::Rectangle<int>(0, 0, 200, 200)) << "the old 10 x 10 picture replaced";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 199}, std::pair{100, 100}})
        EXPECT_EQ(stored.getPixelAt(x, y), juce::Colours::lime) << x << "," << y;
    EXPECT_EQ(this->mTile->mItemImages.count("Mine"), 0u) << "the cached picture dropped";
    EXPECT_EQ(this->mController.GetViewRefreshCount(), refreshes + 1);
    EXPECT_TRUE(HasLine(log, "gui", "Right-Click - Import Pack Image banks filters button 4"));
    EXPECT_FALSE(HasLine(log, "preset", "could not find bank image"));

    // Not an image: nothing stored, nothing logged.
    const std::string text = this->mBench.Resources().Write("notes.png", "not a picture");
    // The line count is taken just before the second import, so lines logged by the first one do
    // not matter.
    const std::size_t lines = log.Lines().size();
    this->mTile->ImportImage("Other", juce::File(text));
    EXPECT_FALSE(juce::File(this->ImagePath("Other")).exists());
    EXPECT_EQ(log.Lines().size(), lines);
}

TYPED_TEST(BankTilesTest, FileSystemErrorsAreLoggedAndChangeNothing)
{
    // A folder that is not empty where the picture should be: its removal fails.
    this->mBench.Resources().Write("packs/Mine.png/keep", "x");
    const std::string picked = this->mBench.Resources().Write("picked.png", EncodePng(20, 10, juce::Colours::lime));
    this->mTile->mItemImages["Mine"] = juce::Image(juce::Image::ARGB, 1, 1, true);
    LogLines log({"gui", "preset"});
    this->mTile->ImportImage("Mine", juce::File(picked));
    ASSERT_FALSE(log.Lines().empty());
    // The error is expected to be the last thing logged, so nothing may be logged after it.
    const LogLines::Line& line = log.Lines().back();
    EXPECT_EQ(line.category, "preset");
    EXPECT_EQ(line.level, "error");
    // Only the start is compared, because the text after "error : " comes from the system and
    // differs between platforms.
    EXPECT_NE(line.message.find("could not find bank image for : " + this->ImagePath("Mine") + ". error : "),
              std::string::npos)
        << line.message;
    // The cache entry may go only once the old picture is removed. Dropping it earlier would lose
    // the shown picture although the import failed.
    EXPECT_EQ(this->mTile->mItemImages.count("Mine"), 1u) << "the list as it was";

    // The menu's result handler is called directly. Here the error is logged as "gui" with another
    // wording, whereas ImportImage logs its own as "preset".
    this->mTile->OnBankMenuResult(TypeParam::kDeleteImage, "Mine", "banks filters button 4");
    EXPECT_TRUE(HasLine(log, "gui", "could not delete bank image for : " + this->ImagePath("Mine")))
        << "the menu's callback caught it";
    EXPECT_TRUE(std::filesystem::exists(this->ImagePath("Mine")));
}

TYPED_TEST(BankTilesTest, DeletingAMissingPictureOnlyRefreshes)
{
    // Cached although there is no file, so the call must still clear the cache and refresh.
    this->mTile->mItemImages["Other"] = juce::Image(juce::Image::ARGB, 1, 1, true);
    const int refreshes = this->mController.GetViewRefreshCount();
    // An empty last argument means removal, and a file that does not exist is not an error.
    EXPECT_NO_THROW(this->mTile->SetBankImage("Other", this->ImagePath("Other"), {}));
    EXPECT_EQ(this->mTile->mItemImages.count("Other"), 0u);
    EXPECT_EQ(this->mController.GetViewRefreshCount(), refreshes + 1);

    this->WriteImage("Other", 4, 4);
    this->RightClick(this->Item("Other"), TypeParam::kDeleteImage);
    EXPECT_FALSE(juce::File(this->ImagePath("Other")).exists());
    // One refresh for each of the two removals, counted from the same start.
    EXPECT_EQ(this->mController.GetViewRefreshCount(), refreshes + 2);
}

// Both tags read the filled-list attributes from the element and its style.
TEST(BankTileCreators, BothTagsReadTheirStyle)
{
    ButtonBench bench;
    // The styles stand in a section of their own beside the components, so a whole GUI file is
    // written and built rather than a single fragment.
    const std::string path = bench.Resources().Write(
        "gui.xml",
        GuiFile("<predefined-styles><predefined-style title='flowing' item-h='30'/></predefined-styles>"
                "<components x='0' y='0'>" + kMessagePopupXml +
                "<smartfilledbankimage title='tiles' x='0' y='0' w='200' h='200' predefined-style='flowing'/>"
                "<smartfilledbanklist title='names' x='0' y='0' w='200' h='200' predefined-style='flowing' "
                "elem-by-row='2'/></components>"));
    ASSERT_TRUE(bench.BuildUI(path, "", "", false, nullptr)) << bench.Error();
    // Taken as the common base class, so the same attribute record is read from both kinds of
    // tile.
    const OJ::SimpleFilledComponent& tiles = bench.Get<OJ::SmartFilledBankImage>("tiles");
    const OJ::SimpleFilledComponent& names = bench.Get<OJ::SmartFilledBankList>("names");
    // Neither element gives an item height. The 30 can only come from the style, and without it
    // the required attribute would be missing.
    EXPECT_EQ(tiles.GetData().mItemH, 30);
    EXPECT_EQ(tiles.GetData().mElemByRow, 0) << "no column count: the flow layout";
    EXPECT_EQ(names.GetData().mItemH, 30);
    EXPECT_EQ(names.GetData().mElemByRow, 2);
}

TEST(BankTileCreators, TheImageTilesReadTheirImageLayout)
{
    ButtonBench bench;
    // The second element's padding is an expression: "3 + 2" must be evaluated to 5, not read as
    // its leading 3.
    ASSERT_TRUE(bench.Build(kMessagePopupXml + "<smartfilledbankimage title='plain' x='0' y='0' w='100' h='100' item-h='20'/>"
                            "<smartfilledbankimage title='laid' x='0' y='0' w='100' h='100' item-h='40' "
                            "image-horizontal-padding='3 + 2' image-top-padding='7' image-corner='4'/>"))
        << bench.Error();
    struct Case {
        const char* name;
        int horizontal, top, corner;
    };
    // The first row holds the defaults, 15 for both paddings and 0 for the corner, since "plain"
    // sets none of the three.
    for (const Case& c : {Case{"plain", 15, 15, 0}, Case{"laid", 5, 7, 4}}) {
        auto& tiles = bench.Get<OJ::SmartFilledBankImage>(c.name);
        EXPECT_EQ(tiles.mImageHorizontalPadding, c.horizontal) << c.name;
        EXPECT_EQ(tiles.mImageTopPadding, c.top) << c.name;
        EXPECT_EQ(tiles.mImageCorner, c.corner) << c.name;
    }
    // A bench of its own, so the failed build cannot disturb the tiles tested above. A corner that
    // is not a number fails the whole build instead of falling back to 0.
    ButtonBench refused;
    EXPECT_FALSE(refused.Build("<smartfilledbankimage title='bad' x='0' y='0' w='100' h='100' item-h='20' "
                               "image-corner='x'/>"));
}

TEST(BankTileAccessibility, RolesAndHelpTexts)
{
    ButtonBench bench;
    OJ::SmartFilledBankImage tiles("tiles");
    // The item is created here, and its title is the bank's name followed by the help suffix, so
    // changing the suffix changes what a screen reader says for every bank.
    tiles.SetItemNames({"Mine"}, false, true);
    EXPECT_EQ(tiles.GetItemHelpSuffix(), OJ::SmartFilledBankImage::kItemHelpSuffix);
    EXPECT_EQ(tiles.GetItemButtons()[0]->getTitle().toStdString(),
              "Mine: preset bank. Navigate through banks with Tab, Press Enter to select one or Escape to stop "
              "browsing.");
    EXPECT_FALSE(tiles.mArrowKeyNavigation);
    struct Case {
        OJ::SimpleFilledComponent& list;
        bool arrows;
        juce::AccessibilityRole role;
    };
    OJ::SmartFilledBankList names("names");
    OJ::SmartFilledComponent plain("plain");
    // Turned off by hand on an ordinary filter list. It then gets the same role as the image
    // tiles, so the role follows this flag and not the class.
    plain.mArrowKeyNavigation = false;
    for (const Case& c : {Case{tiles, false, juce::AccessibilityRole::ignored},
                          Case{names, true, juce::AccessibilityRole::button},
                          Case{plain, false, juce::AccessibilityRole::ignored}}) {
        // A fresh handler is made for each row, so the role reflects the flag as it is now.
        const auto handler = c.list.createAccessibilityHandler();
        EXPECT_EQ(handler->getRole(), c.role) << c.list.getName();
    }
    // The text list keeps the base class's arrow key text, since it leaves arrow navigation on;
    // the image tiles replace it with a text about Tab.
    EXPECT_EQ(names.GetItemHelpSuffix(), OJ::SimpleFilledComponent::kArrowHelpText);
}

} // namespace
