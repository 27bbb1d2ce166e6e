// Journeys through the browser page's bank list as a user makes them (the driven editor of
// EditorJourneyTests.cpp, which holds the program's main): a bank made by saving a preset into it,
// its menu from a right click, renamed and deleted there; the preset files and the preset database
// of the journey's home follow, a factory bank offers no deletion.
#include "BoundedWait.h"
#include "DatabaseLockHolder.h"
#include "FaultPlan.h"
#include "FileChooserSteps.h"
#include "Journey.h"
#include "MountedFolder.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace BankJourneys {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kBankList = "List Packs Filter";

// The sound on the panel saved as a new preset into a new bank, both named in the save popup.
void SaveIntoNewBank(Journey& journey, const std::string& preset, const std::string& bank)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", preset, Journey::Focus::kItsOwn);
    journey.TypeInto("PresetSavePopup Save Pack Selector text", bank);
    ASSERT_EQ(journey.WaitFor("PresetSavePopup Save Pack Selector text",
                              [&](const ComponentView& box) { return box.text == bank; }).text,
              bank);
    journey.Click(popup.window, save->area);
    ASSERT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [&](const ComponentView& box) { return box.text == preset; }).text,
              preset);
}

// The browser page open on its bank list (a page or list open already stays).
void OpenBankList(Journey& journey)
{
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    if (journey.WaitFor("Packs Filter Button", [](const ComponentView& button) { return button.reached; }).toggle != 1)
        journey.Click("Packs Filter Button");
    ASSERT_TRUE(journey.WaitFor(kBankList, [](const ComponentView& list) {
        return list.reached && list.ChildWithText("Factory") != nullptr;
    }).reached) << "the bank list does not show";
}

ComponentView ListWhen(Journey& journey, const std::function<bool(const ComponentView&)>& done)
{
    return journey.WaitFor(kBankList, done);
}

bool Lists(const ComponentView& list, const std::string& bank)
{
    return list.ChildWithText(bank) != nullptr;
}

// A right click on the bank's item, once the list shows it.
void RightClick(Journey& journey, const std::string& bank)
{
    const ComponentView list = ListWhen(journey, [&](const ComponentView& shown) { return Lists(shown, bank); });
    const ComponentView::Part* item = list.ChildWithText(bank);
    ASSERT_NE(item, nullptr) << "the list shows no bank \"" << bank << "\"";
    journey.MoveTo(list.window, item->area.CentreX(), item->area.CentreY());
    journey.Input("click 3");
}

// The texts of the menu once it shows.
std::vector<std::string> MenuTexts(Journey& journey)
{
    std::vector<std::string> texts;
    for (const ComponentView::Part& entry :
         journey.WaitFor("menu", [](const ComponentView& menu) { return menu.showing && !menu.children.empty(); }).children)
        texts.push_back(entry.text);
    return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& wanted)
{
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// The message the message popup shows once it can be clicked.
std::string PopupMessage(Journey& journey)
{
    const ComponentView popup = journey.WaitFor("MessagePopup", [](const ComponentView& view) { return view.reached; });
    const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
    return message != nullptr ? message->text : std::string();
}

// The bank names of the journey's preset database.
std::vector<std::string> DatabaseBanks(const Journey& journey)
{
    namespace OJ = Ondrel::JuceOndrelLib;
    OJ::Database database((journey.Copy().userData / "preset" / "db.db3").string(), 2000);
    std::vector<std::string> names;
    database.execute("SELECT name FROM Packs ORDER BY name", OJ::Database::RowsToNameList, &names);
    return names;
}

// The user preset files of the bank (under any instrument's folder).
std::vector<std::string> UserPresetFiles(const Journey& journey, const std::string& bank)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(journey.Copy().userData / "preset"))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == bank &&
            entry.path().parent_path().parent_path().filename() == "User")
            names.push_back(entry.path().filename().string());
    return names;
}

// A bank saved into shows in the list; its menu renames it (a name taken is refused with a message
// and changes nothing) and deletes it once the user confirms; a factory bank offers no menu.
TEST(BankMenuJourney, ASavedBankIsRenamedAndDeletedFromItsMenuAndTheFilesAndDatabaseFollow)
{
    Journey journey("banks");
    ASSERT_TRUE(journey.Start());
    SaveIntoNewBank(journey, "Journey Pad", "Journey Bank");
    OpenBankList(journey);
    ASSERT_TRUE(Lists(ListWhen(journey, [](const ComponentView& list) { return Lists(list, "Journey Bank"); }),
                      "Journey Bank"))
        << "the saved bank is not listed";
    journey.Snapshot("listed");

    // A factory bank opens no menu: the menu that shows next is the user bank's.
    RightClick(journey, "Factory");
    RightClick(journey, "Journey Bank");
    const std::vector<std::string> menu = MenuTexts(journey);
    EXPECT_TRUE(Holds(menu, "Rename bank Journey Bank") && Holds(menu, "Export bank Journey Bank") &&
                Holds(menu, "Delete bank Journey Bank"))
        << menu.size() << " entries";
    EXPECT_FALSE(Holds(menu, "Delete bank Factory")) << "the factory bank opened a menu";
    journey.ScreenShot("menu");

    journey.ChooseFromMenu("Rename bank Journey Bank");
    journey.TypeInto("TextInputPopup Text Entry", "Stage Bank", Journey::Focus::kItsOwn);
    journey.Snapshot("rename");
    ClickPopupButton(journey, "TextInputPopup", "Ok");
    const ComponentView renamed = ListWhen(
        journey, [](const ComponentView& list) { return Lists(list, "Stage Bank") && !Lists(list, "Journey Bank"); });
    EXPECT_TRUE(Lists(renamed, "Stage Bank") && !Lists(renamed, "Journey Bank"));
    std::vector<std::string> banks = DatabaseBanks(journey);
    EXPECT_TRUE(Holds(banks, "Stage Bank") && !Holds(banks, "Journey Bank")) << banks.size() << " banks";
    EXPECT_EQ(UserPresetFiles(journey, "Stage Bank"), std::vector<std::string>{"Journey Pad"});
    EXPECT_TRUE(UserPresetFiles(journey, "Journey Bank").empty());
    // The preset on the panel went with its bank: saving it again writes into the new name.
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset");
    EXPECT_TRUE(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Journey Pad"; })
                    .text == "Journey Pad");
    EXPECT_EQ(UserPresetFiles(journey, "Stage Bank"), std::vector<std::string>{"Journey Pad"});
    EXPECT_TRUE(UserPresetFiles(journey, "Journey Bank").empty()) << "the save brought the old bank back";
    EXPECT_FALSE(Holds(DatabaseBanks(journey), "Journey Bank"));

    // The name of a bank that exists is refused, saying why; nothing changes.
    RightClick(journey, "Stage Bank");
    journey.ChooseFromMenu("Rename bank Stage Bank");
    journey.TypeInto("TextInputPopup Text Entry", "Factory", Journey::Focus::kItsOwn);
    ClickPopupButton(journey, "TextInputPopup", "Ok");
    EXPECT_EQ(PopupMessage(journey), "This bank name is not allowed.") << "no message tells why the name was refused";
    journey.Snapshot("refused");
    ClickPopupButton(journey, "MessagePopup", "Ok");
    EXPECT_EQ(UserPresetFiles(journey, "Stage Bank"), std::vector<std::string>{"Journey Pad"});
    EXPECT_TRUE(Holds(DatabaseBanks(journey), "Stage Bank"));

    // Deletion asks first: Cancel keeps the bank, Ok deletes it with its preset.
    RightClick(journey, "Stage Bank");
    journey.ChooseFromMenu("Delete bank Stage Bank");
    EXPECT_EQ(PopupMessage(journey), "Are you sure you want to delete bank Stage Bank ? This will delete any presets it "
                                     "contains. This process cannot be undone.");
    journey.Snapshot("confirm");
    ClickPopupButton(journey, "MessagePopup", "Cancel");
    EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& popup) { return !popup.showing; }).showing);
    EXPECT_EQ(UserPresetFiles(journey, "Stage Bank"), std::vector<std::string>{"Journey Pad"});
    RightClick(journey, "Stage Bank");
    journey.ChooseFromMenu("Delete bank Stage Bank");
    ClickPopupButton(journey, "MessagePopup", "Ok");
    EXPECT_FALSE(Lists(ListWhen(journey, [](const ComponentView& list) { return !Lists(list, "Stage Bank"); }),
                       "Stage Bank"));
    EXPECT_TRUE(UserPresetFiles(journey, "Stage Bank").empty());
    banks = DatabaseBanks(journey);
    EXPECT_FALSE(Holds(banks, "Stage Bank")) << banks.size() << " banks";
    EXPECT_TRUE(Holds(banks, "Factory"));
    // The sound stays on the panel, to be saved elsewhere.
    EXPECT_EQ(journey.Component("Toolbar_Preset_Preset").text, "Journey Pad");
    journey.Snapshot("deleted");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A bank delete that cannot go whole (another program holds the preset database, the bank's folder
// turned read-only) leaves the bank and its preset, and its popup stays to say so and why.
TEST(BankMenuJourney, ABankDeleteThatCannotGoWholeSaysWhatStaysAndWhy)
{
    using Obstacle = std::function<std::shared_ptr<void>(const Journey& journey, const std::string& bank)>;
    const struct {
        const char* name;
        Obstacle place;
        const char* told;
    } cases[] = {
        {"held-database",
         [](const Journey& journey, const std::string&) {
             return DatabaseLocks::HeldLock(journey.Copy().userData / "preset" / "db.db3", DatabaseLocks::LockKind::kWriter);
         },
         "locked by another program"},
        {"read-only-bank",
         [](const Journey& journey, const std::string& bank) {
             return ConsoleTesting::ReadOnlyWhileHeld(journey.Copy().userData / "preset" / "Orvex V3" / "User" / bank);
         },
         "Read-only file system"},
    };
    Journey journey("bank-delete-kept");
    ASSERT_TRUE(journey.Start());
    for (const auto& [name, place, told] : cases) {
        SCOPED_TRACE(name);
        const std::string bank = std::string("Kept ") + name;
        SaveIntoNewBank(journey, "Kept Pad", bank);
        OpenBankList(journey);
        const std::shared_ptr<void> obstacle = place(journey, bank);
        if (obstacle == nullptr)
            GTEST_SKIP() << name << ": the obstacle cannot be made here";
        RightClick(journey, bank);
        journey.ChooseFromMenu("Delete bank " + bank);
        ClickPopupButton(journey, "MessagePopup", "Ok");
        const ComponentView popup = journey.WaitFor("MessagePopup", [](const ComponentView& view) {
            const ComponentView::Part* message = view.ChildNamed("MessagePopup Message");
            return view.reached && message != nullptr && message->text.rfind("Are you sure", 0) != 0;
        });
        const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
        const std::string text = message != nullptr && popup.showing ? message->text : std::string();
        EXPECT_EQ(text.rfind("The bank " + bank + " was not deleted whole: ", 0), 0u) << "the popup says: " << text;
        EXPECT_NE(text.find(told), std::string::npos) << "the popup says: " << text;
        journey.Snapshot(std::string("kept-") + name);
        ClickPopupButton(journey, "MessagePopup", "Ok");
        EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return !view.showing; }).showing);
        EXPECT_EQ(UserPresetFiles(journey, bank), std::vector<std::string>{"Kept Pad"});
        EXPECT_TRUE(Lists(ListWhen(journey, [&](const ComponentView& list) { return Lists(list, bank); }), bank));
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The presets the journey's preset database lists under that name.
std::string DatabasePresetCount(const Journey& journey, const std::string& preset)
{
    namespace OJ = Ondrel::JuceOndrelLib;
    OJ::Database database((journey.Copy().userData / "preset" / "db.db3").string(), 2000);
    std::string count;
    database.execute("SELECT COUNT(*) FROM Preset_Id WHERE name = ?", {preset}, OJ::Database::RowToText, &count);
    return count;
}

// A delete whose files all went while the preset database could not record it (its log failed to be
// written as the files went) is done: its popup is an information that says what
// went and what the database did not follow, the panel no longer shows what went, and the next start
// mends the database as the popup promised. A bank from its menu, a preset from its row's menu.
TEST(BankMenuJourney, ADeleteTheDatabaseCannotFollowSaysItIsDoneAndWhatTheNextStartMends)
{
    using Step = std::function<void(Journey& journey, const std::string& bank, const std::string& preset)>;
    using Look = std::function<bool(Journey& journey, const std::string& bank, const std::string& preset)>;
    const struct {
        const char* name;
        std::string bank;
        std::string preset;
        Step ask;
        std::string told;
        // The deleted preset was the one that played: the popup says what plays now.
        bool playsNow;
        Look shown;
        Look mended;
    } cases[] = {
        {"a bank from its menu", "Gone Bank", "Gone Pad",
         [](Journey& journey, const std::string& bank, const std::string&) {
             OpenBankList(journey);
             RightClick(journey, bank);
             journey.ChooseFromMenu("Delete bank " + bank);
         },
         "The bank Gone Bank is deleted, but the preset database could not record it (", false,
         [](Journey& journey, const std::string& bank, const std::string&) {
             return Lists(ListWhen(journey, [&](const ComponentView& list) { return !Lists(list, bank); }), bank);
         },
         [](Journey& journey, const std::string& bank, const std::string&) { return !Holds(DatabaseBanks(journey), bank); }},
        {"a preset from its row's menu", "Kept Bank", "Gone Lead",
         [](Journey& journey, const std::string&, const std::string& preset) {
             journey.TypeInto("searchbar", preset);
             const ComponentView list = journey.WaitFor("PRL Body", [&](const ComponentView& shown) {
                 return shown.RowHolding(preset + " |") != nullptr;
             });
             const ComponentView::Part* row = list.RowHolding(preset + " |");
             ASSERT_NE(row, nullptr) << "the list shows no row of " << preset;
             journey.MoveTo(list.window, row->area.CentreX(), row->area.CentreY());
             journey.Input("click 3");
             journey.ChooseFromMenu("Delete Preset");
         },
         "Its file was deleted, but the preset database could not record it (", true,
         [](Journey& journey, const std::string&, const std::string& preset) {
             return journey.WaitFor("PRL Body", [&](const ComponentView& list) {
                 return list.RowHolding(preset + " |") == nullptr;
             }).RowHolding(preset + " |") != nullptr;
         },
         [](Journey& journey, const std::string&, const std::string& preset) {
             return DatabasePresetCount(journey, preset) == "0";
         }},
    };
    Journey journey("delete-note");
    ConsoleTesting::FaultPlan plan(journey.Copy().root / "plan");
    journey.AddHostEnvironment(plan.Environment());
    ASSERT_TRUE(journey.Start());
    for (const auto& [name, bank, preset, ask, told, playsNow, shown, mended] : cases) {
        SCOPED_TRACE(name);
        SaveIntoNewBank(journey, preset, bank);
        OpenBankList(journey);
        ASSERT_NO_FATAL_FAILURE(ask(journey, bank, preset));
        const ComponentView question = journey.WaitFor("MessagePopup", [](const ComponentView& view) { return view.reached; });
        const ComponentView::Part* asking = question.ChildNamed("MessagePopup Message");
        ASSERT_NE(asking, nullptr) << "no question before the delete";
        const juce::Image asked = journey.SettledSnapshot("asked", asking->area);
        // The first removal below the bank's folder waits, once: the rows are marked going by then.
        plan.Arm(ConsoleTesting::FaultKind::kHold, 1,
                 (journey.Copy().userData / "preset" / "Orvex V3" / "User" / bank).string());
        ClickPopupButton(journey, "MessagePopup", "Ok");
        ASSERT_TRUE(ConsoleTesting::WaitUntil([&] { return plan.Hit(); })) << "the delete removed no file";
        // From the held removal on, the database's log can be neither read nor written.
        plan.Arm(ConsoleTesting::FaultKind::kIoError, 1, "db.db3-wal");
        const ComponentView popup = journey.WaitFor("MessagePopup", [](const ComponentView& view) {
            const ComponentView::Part* message = view.ChildNamed("MessagePopup Message");
            return view.reached && message != nullptr && message->text.rfind("Are you sure", 0) != 0;
        });
        plan.Disarm();
        const ComponentView::Part* title = popup.ChildNamed("MessagePopup Title");
        const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
        const std::string text = message != nullptr && popup.showing ? message->text : std::string();
        EXPECT_EQ(text.rfind(told, 0), 0u) << "the popup says: " << text;
        EXPECT_NE(text.find("(Input/output error): the list is mended at the next start"), std::string::npos)
            << "the popup says: " << text;
        EXPECT_TRUE(title != nullptr && title->text == "Info") << "a delete that is done is told as an error: " << text;
        EXPECT_EQ(text.find("\"" + preset + "\" was deleted: ") != std::string::npos, playsNow)
            << "the popup says: " << text;
        // The picture once the popup is drawn with its answer (the window is drawn after the text is set).
        journey.SnapshotUntil(std::string("told-") + (playsNow ? "preset" : "bank"), [&](const juce::Image& shot) {
            return DifferingPixels(shot, asked, asking->area) > 0 ? std::string() : std::string("the question is still drawn");
        });
        ClickPopupButton(journey, "MessagePopup", "Ok");
        EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return !view.showing; }).showing);
        const std::vector<std::string> files = UserPresetFiles(journey, bank);
        EXPECT_EQ(std::count(files.begin(), files.end(), preset), 0) << preset << " told deleted is on disk";
        EXPECT_FALSE(shown(journey, bank, preset)) << preset << " told deleted is still shown";
    }
    // The next start mends the database, as the popups said.
    ASSERT_TRUE(journey.Reopen("1920x1280x24"));
    for (const auto& [name, bank, preset, ask, told, playsNow, shown, mended] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ConsoleTesting::WaitUntil([&] { return mended(journey, bank, preset); }))
            << "the next start did not mend the database";
    }
    OpenBankList(journey);
    EXPECT_FALSE(Lists(journey.Component(kBankList), "Gone Bank"));
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// A bank exported from its menu while one of its presets cannot be read (its file damaged since it
// was listed) is exported in part: the popup counts what the archive holds, as the console does, and
// names the preset left out and why.
TEST(BankMenuJourney, ABankExportedInPartCountsWhatItsArchiveHolds)
{
    const std::string bank = "Half Bank";
    Journey journey("bank-export-part");
    ASSERT_TRUE(journey.Start());
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    SaveIntoNewBank(journey, "Half One", bank);
    SaveIntoNewBank(journey, "Half Two", bank);
    OpenBankList(journey);
    // The second preset's file is no preset file any more.
    const fs::path damaged = journey.Copy().userData / "preset" / "Orvex V3" / "User" / bank / "Half Two";
    ASSERT_TRUE(fs::is_regular_file(damaged));
    std::ofstream(damaged, std::ios::trunc) << "not a preset";
    RightClick(journey, bank);
    journey.ChooseFromMenu("Export bank " + bank);
    const ComponentView chooser = FileChooserSteps::FocusOutside(journey, panel);
    ASSERT_TRUE(chooser.found && chooser.window != panel) << "no file chooser took the keyboard";
    FileChooserSteps::ClickFileNameBox(journey, chooser);
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord("Half Export"));
    journey.Input("key Return");
    const std::string start = "The bank \"" + bank + "\" was exported in part to ";
    const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& view) {
        const ComponentView::Part* message = view.ChildNamed("MessagePopup Message");
        return view.reached && message != nullptr && message->text.rfind(start, 0) == 0;
    });
    const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
    const std::string text = message != nullptr ? message->text : std::string();
    EXPECT_EQ(text.rfind(start, 0), 0u) << "the popup says: " << text;
    EXPECT_NE(text.find(": the archive holds 1 of the 2 presets of the bank: Half Two could not be read ("),
              std::string::npos)
        << "the popup says: " << text;
    // The picture once the chooser's light window no longer covers the popup (the panel is drawn after).
    journey.SnapshotUntil("exported-in-part", [&](const juce::Image& shot) {
        const bool light = NearWhitePixels(shot, popup.bounds) > popup.bounds.w * popup.bounds.h / 4;
        return light ? std::string("the chooser is still drawn") : std::string();
    });
    ClickPopupButton(journey, "MessagePopup", "Ok");
    std::error_code error;
    bool written = false;
    for (const auto& entry : fs::directory_iterator(journey.Copy().home, error))
        written = written || entry.path().filename().string().rfind("Half Export", 0) == 0;
    EXPECT_TRUE(written) << "no archive in the home folder the chooser opened in";
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The bank's export through its menu and the file chooser, named Export in the home folder; the
// message the popup then shows.
std::string ExportFromMenu(Journey& journey, const std::string& panel, const std::string& bank,
                           const std::function<void()>& meanwhile = nullptr)
{
    RightClick(journey, bank);
    // What happens meanwhile happens once the menu offers the export.
    const std::string item = "Export bank " + bank;
    EXPECT_NE(journey.WaitFor("menu", [&](const ComponentView& menu) {
        return menu.showing && menu.ChildWithText(item) != nullptr;
    }).ChildWithText(item), nullptr) << "no menu offers " << item;
    if (meanwhile)
        meanwhile();
    journey.ChooseFromMenu(item);
    const ComponentView chooser = FileChooserSteps::FocusOutside(journey, panel);
    EXPECT_TRUE(chooser.found && chooser.window != panel) << "no file chooser took the keyboard";
    FileChooserSteps::ClickFileNameBox(journey, chooser);
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord(bank + " Export"));
    journey.Input("key Return");
    const ComponentView popup = journey.WaitFor("MessagePopup", [&](const ComponentView& view) {
        const ComponentView::Part* message = view.ChildNamed("MessagePopup Message");
        return view.reached && message != nullptr && message->text.rfind("Choose where", 0) != 0;
    });
    const ComponentView::Part* message = popup.ChildNamed("MessagePopup Message");
    return message != nullptr ? message->text : std::string();
}

// Another instance on the same data folder acts.
void OtherInstance(const Journey& journey, const std::function<void(Ondrel::JuceOndrelLib::PresetBrowserController&)>& act)
{
    Ondrel::JuceOndrelLib::PresetBrowserController other((journey.Copy().userData / "preset" / "db.db3").string(),
                                                        {"Orvex V3"});
    other.Initialize(false, false, false);
    act(other);
}

// A bank with nothing to export when the user exports it says why, as the console does: another
// instance deleted its last preset (the bank goes with it) or the bank itself while its menu was
// open. No archive is written.
TEST(BankMenuJourney, ABankWithNothingToExportSaysWhy)
{
    using Change = std::function<void(Ondrel::JuceOndrelLib::PresetBrowserController& other, const fs::path& file,
                                      const std::string& bank)>;
    const struct {
        const char* name;
        std::string bank;
        Change meanwhile;
        std::string told;
    } cases[] = {
        {"its last preset deleted", "Emptied Bank",
         [](Ondrel::JuceOndrelLib::PresetBrowserController& other, const fs::path& file, const std::string&) {
             const std::string key = other.GetModel().GetPresetKeyFromPath(file.string());
             ASSERT_FALSE(key.empty()) << "no row names " << file;
             EXPECT_TRUE(other.DeletePreset(key, file.string())) << other.GetLastDeleteFailure();
         },
         "The bank \"Emptied Bank\" was not exported: the bank does not exist."},
        {"the bank deleted", "Gone Bank",
         [](Ondrel::JuceOndrelLib::PresetBrowserController& other, const fs::path&, const std::string& bank) {
             EXPECT_TRUE(other.DeleteBank(bank)) << other.GetLastBankFailure();
         },
         "The bank \"Gone Bank\" was not exported: the bank does not exist."},
    };
    Journey journey("bank-export-nothing");
    ASSERT_TRUE(journey.Start());
    const std::string panel = journey.Component("Toolbar_Settings_Button").window;
    for (const auto& [name, bank, meanwhile, told] : cases) {
        SCOPED_TRACE(name);
        const std::string preset = bank.substr(0, bank.find(' ')) + " Pad";
        SaveIntoNewBank(journey, preset, bank);
        OpenBankList(journey);
        const fs::path file = journey.Copy().userData / "preset" / "Orvex V3" / "User" / bank / preset;
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string text = ExportFromMenu(journey, panel, bank, [&] {
            OtherInstance(journey, [&](Ondrel::JuceOndrelLib::PresetBrowserController& other) { meanwhile(other, file, bank); });
        });
        EXPECT_EQ(text, told);
        // Nothing filters the list: the right click on the bank lit no tile. A bank told gone is no
        // longer listed.
        const ComponentView banks = journey.Component(kBankList);
        const std::vector<std::string> lit = LitItems(journey, kBankList);
        EXPECT_TRUE(lit.empty()) << "a tile is lit: " << (lit.empty() ? std::string() : lit.front());
        const bool gone = told.find("does not exist") != std::string::npos;
        EXPECT_FALSE(gone && Lists(banks, bank)) << "the bank list shows the bank told gone";
        EXPECT_TRUE(journey.Component("Active Filters").children.empty()) << "a chip shows";
        journey.Snapshot(std::string("nothing-") + bank.substr(0, bank.find(' ')));
        ClickPopupButton(journey, "MessagePopup", "Ok");
        EXPECT_FALSE(journey.WaitFor("MessagePopup", [](const ComponentView& view) { return !view.showing; }).showing);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(journey.Copy().home, error))
            EXPECT_NE(entry.path().filename().string().rfind(bank + " Export", 0), 0u) << entry.path();
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// The list and its menu at each size of the panel: the menu opens on the item, at least as wide.
TEST(BankMenuJourney, TheBankMenuOpensOnItsItemAtEachPanelSize)
{
    Journey journey("bank-sizes");
    ASSERT_TRUE(journey.Start());
    SaveIntoNewBank(journey, "Sized Pad", "Sized Bank");
    for (const char* size : {"100%", "80%", "60%"}) {
        journey.Click("GUI Size");
        journey.ChooseFromMenu(size);
        ASSERT_EQ(journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == size; }).text, size);
        OpenBankList(journey);
        const ComponentView list = ListWhen(journey, [](const ComponentView& shown) { return Lists(shown, "Sized Bank"); });
        const ComponentView::Part* item = list.ChildWithText("Sized Bank");
        ASSERT_NE(item, nullptr) << size;
        RightClick(journey, "Sized Bank");
        const ComponentView menu =
            journey.WaitFor("menu", [](const ComponentView& shown) { return shown.showing && !shown.children.empty(); });
        ASSERT_TRUE(menu.showing) << size;
        EXPECT_NE(menu.ChildWithText("Rename bank Sized Bank"), nullptr) << size;
        EXPECT_GE(menu.bounds.w, item->area.w) << size;
        const std::string percent = size;
        journey.ScreenShot("menu-" + percent.substr(0, percent.size() - 1));
        journey.Input("key Escape");
        EXPECT_FALSE(journey.WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }).showing) << size;
    }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace BankJourneys
