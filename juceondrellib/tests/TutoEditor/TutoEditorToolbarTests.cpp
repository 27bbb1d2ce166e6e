// The toolbar's whole-tutorial actions over the tutorial folder of a small
// panel: the menu, new and duplicated tutorials, deletion, exports, the
// import through a stub parser program, and the migration of zones.
#include "files/Resources.h"
#include "TutoEditor/ContentWindow.h"
#include "TutoEditor/TutoEditorTestSupport.h"
#include "TutoEditor/TutoEditorToolbar.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/OndrelDialog.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <sys/stat.h>
#include "ShellWord.h"

namespace {

using namespace TutoEditorTesting;
using OJ::TutoEditor::ContentWindow;
using OJ::TutoEditor::TutoEditorToolbar;
namespace fs = std::filesystem;

// Three zones cover the migration cases: one with an id but no parent, one with neither, and one
// that already has a parent and offset-y. The single quotes matter too, because the migration test
// looks for the third zone in exactly this spelling to show that its text was left alone.
const std::string kZoned = "<screen cond='next' title='One'><zone x='5' y='10' w='20' h='10' id='a'/></screen>"
                           "<screen cond='next' title='Two'><zone x='5' y='100' w='20' h='30'/>"
                           "<zone x='5' y='270' w='20' h='20' parent='A' offset-y='3'/></screen>";

// Flattens a menu into comparable strings by calling itself on submenus. A plain item becomes "id
// text", an item under Load becomes "Load/8 Alpha", and a separator is "-" at whatever depth. A
// submenu's own item adds no entry, so an empty submenu would leave no trace. The prefix passed
// down is just the nearest submenu's text, so a third level would lose the outermost name.
Strings Entries(const juce::PopupMenu& menu, const std::string& prefix = {})
{
    Strings entries;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            entries.push_back("-");
        else if (item.subMenu != nullptr)
            for (const std::string& entry : Entries(*item.subMenu, item.text.toStdString() + "/"))
                entries.push_back(entry);
        else
            entries.push_back(prefix + std::to_string(item.itemID) + " " + item.text.toStdString());
    }
    return entries;
}

Strings Names(const fs::path& folder)
{
    Strings names;
    // The iterator throws when the folder does not exist, so callers must have one in place.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    // Directory order is unspecified, so the names are sorted by byte value. The slash marking a
    // folder is already part of the name by then and takes part in the order, and capitals come
    // before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// Owns the content window over the base fixture's controller. Tests call the toolbar's handlers
// directly and check the result on the next line, so no message loop has to run.
class TutoEditorToolbarTest : public EditorFixture {
protected:
    void OpenWith(const std::vector<std::pair<std::string, std::string>>& tutorials, bool withEngine = true)
    {
        Open(tutorials, withEngine);
        // The window receives a raw pointer to the controller, which therefore has to outlive it.
        window = std::make_unique<ContentWindow>(controller.get());
        window->setSize(900, 600);
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the controller it points to.
        window.reset();
        EditorFixture::TearDown();
    }
    TutoEditorToolbar& Toolbar() { return window->GetToolbar(); }
    // Ends with a slash, so callers append the file name directly. An empty tutorial name then
    // gives a file called just ".xml".
    std::string Folder() { return bench.Resources().Path() + "gui_xml/tutorials/"; }
    // Takes the path of a user naming a tutorial: choose the menu item, fill in the name, press
    // save. Passing kDuplicate goes through the same naming strip. The name is set without a
    // change notification, so the save handler is what acts on it.
    void NewNamed(const juce::String& name, int item = TutoEditorToolbar::kNew)
    {
        Toolbar().MenuChosen(item);
        Toolbar().GetNameEditor().setText(name, false);
        Toolbar().buttonClicked(&Toolbar().GetNamingSaveButton());
    }
    // The stub parser: records its arguments, writes the files it is told to.
    std::string InstallParser(const std::string& body)
    {
        // Names are joined to this path without a separator, so the stub relies on the folder
        // string ending in a slash.
        const std::string folder = TutoEditorToolbar::ParserFolder();
        fs::create_directories(folder);
        const std::string program = folder + "parse_tuto";
        // The quoted "$@" makes printf write one line per argument, so an id containing spaces
        // stays on a single line of args.txt. The stream is a temporary that closes at the end of
        // the statement, so the script is complete before it is made executable or run. Installing
        // again replaces the former script.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << OrvexTest::ShellWord(folder + "args.txt") << "\n"
                               << body;
        // A file written through a stream has no execute permission, and the parser could not be
        // started without it.
        chmod(program.c_str(), 0755);
        return folder;
    }
    std::unique_ptr<ContentWindow> window;
};

TEST_F(TutoEditorToolbarTest, MenuItemsAndUnknownIds)
{
    OpenWith({{"Alpha", "<screen cond='next' title='A'/>"}, {"Beta", "<screen cond='next' title='B'/>"}});
    juce::PopupMenu shown;
    // Stands in for the real popup for the rest of the test: it keeps a copy of the menu and
    // answers at once with id 9, which is Beta in the Load submenu.
    OJ::PopupMenuRunner::ScopedShower shower(
        [&shown](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
            shown = menu;
            done(9);
        });
    Toolbar().buttonClicked(&Toolbar().GetMenuButton());
    EXPECT_EQ(Entries(shown), (Strings{"1 New", "2 Duplicate", "Load/8 Alpha", "Load/9 Beta", "-",
                                       "7 Parse Google Docs", "-", "3 Delete", "4 Export", "5 Export All", "-",
                                       "6 Run Tuto"}));
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "Beta");
    EXPECT_TRUE(Toolbar().GetSaveButton().isVisible());
    EXPECT_EQ(StepTitles(), Strings{"B"});
    log.Clear();
    // Load ids start at 8, so id 10 means index 10 - 8 = 2. With two tutorials the valid indexes
    // are 0 and 1, and the message reports the index, not the menu id.
    Toolbar().MenuChosen(10);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "TutoEditor");
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_EQ(TutorialTesting::Bare(log.Lines()[0].message), "[ButtonClicked] id 2 not found");

    // A tutorial that no longer parses: reported, not thrown into the menu's handler.
    bench.WriteTutorial("Alpha", "<screen title='x'>");
    // Id 8 is Alpha, whose file now has a screen element that is never closed. Beta has to stay
    // loaded after the failed read.
    Toolbar().MenuChosen(8);
    EXPECT_EQ(TutorialTesting::GuiErrors(log).size(), 1u);
    EXPECT_EQ(StepTitles(), Strings{"B"}) << "the editor as it was";
}

TEST_F(TutoEditorToolbarTest, WithoutAnEngineLoadIsEmptyAndMigrationDoesNothing)
{
    // The false argument opens the fixture without an engine. The Load submenu then disappears
    // from the menu altogether, while the other items keep their ids.
    OpenWith({{"Alpha", kZoned}}, false);
    EXPECT_EQ(Entries(Toolbar().BuildMenu()),
              (Strings{"1 New", "2 Duplicate", "-", "7 Parse Google Docs", "-", "3 Delete", "4 Export",
                       "5 Export All", "-", "6 Run Tuto"}));
    // Read beforehand so that the file can be compared byte for byte. It contains zones without a
    // parent, which a running migration would rewrite.
    const std::string before = ReadFile(Folder() + "Alpha.xml");
    Toolbar().Migrate();
    EXPECT_EQ(ReadFile(Folder() + "Alpha.xml"), before);
}

TEST_F(TutoEditorToolbarTest, NamingNewTutorials)
{
    OpenWith({{"Alpha", "<screen cond='next' title='A'/>"}});
    // The slash is refused and the message takes the place of the typed name. The naming strip
    // stays open, so the next attempts set a new name and press save without going through the
    // menu again.
    NewNamed("Bad/Name");
    EXPECT_EQ(Toolbar().GetNameEditor().getText(), "Wrong character in tutorial name !");
    EXPECT_TRUE(Toolbar().GetNameEditor().isVisible());
    // Alpha exists already, so this attempt shows the name-taken label instead of replacing the
    // file.
    Toolbar().GetNameEditor().setText("Alpha", false);
    Toolbar().buttonClicked(&Toolbar().GetNamingSaveButton());
    EXPECT_TRUE(Toolbar().GetNameTakenLabel().isVisible());
    EXPECT_FALSE(window->GetStepEditor().isVisible()) << "the naming strip hides the editing area";
    EXPECT_FALSE(window->GetListViewport().isVisible());
    Toolbar().GetNameEditor().setText("Brand (new)", false);
    Toolbar().buttonClicked(&Toolbar().GetNamingSaveButton());
    const std::string created = ReadFile(Folder() + "Brand (new).xml");
    EXPECT_EQ(created, TutoEditorToolbar::kTemplate);
    // Pins the template's length on its own, since comparing the file with kTemplate would still
    // pass if the constant itself changed.
    EXPECT_EQ(created.size(), 75u);
    EXPECT_FALSE(Toolbar().GetNameTakenLabel().isVisible());
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "Brand (new)");
    EXPECT_EQ(StepTitles(), Strings{"Empty Title"});
    EXPECT_EQ(bench.Engine().GetTutoNames().size(), 2u) << "the engine read the new file";
    EXPECT_TRUE(Toolbar().GetMenuButton().isVisible());

    // An empty name is accepted and produces a file that consists of the extension alone.
    NewNamed("");
    EXPECT_TRUE(fs::exists(Folder() + ".xml"));
    // Duplicating copies the open tutorial; with none open it writes the template.
    controller->LoadTutoFromName("Alpha");
    NewNamed("Copy", TutoEditorToolbar::kDuplicate);
    EXPECT_EQ(ScreenTitles(Folder() + "Copy.xml"), Strings{"A"});
    // With nothing open there is no source to copy, so the duplicate below falls back to the
    // template.
    controller->ResetTutorial();
    NewNamed("Fresh", TutoEditorToolbar::kDuplicate);
    EXPECT_EQ(ReadFile(Folder() + "Fresh.xml"), TutoEditorToolbar::kTemplate);

    Toolbar().MenuChosen(TutoEditorToolbar::kNew);
    Toolbar().buttonClicked(&Toolbar().GetCancelButton());
    EXPECT_TRUE(Toolbar().GetMenuButton().isVisible());
    EXPECT_FALSE(Toolbar().GetNameEditor().isVisible());

    // With the folder gone the new file cannot be written. The title still takes the new name, and
    // the missing folder is not created again.
    fs::remove_all(Folder());
    NewNamed("Nowhere");
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "Nowhere");
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(TutoEditorToolbarTest, DeletingTheOpenTutorial)
{
    OpenWith({{"Alpha", "<screen cond='next' title='A'/>"}});
    controller->LoadTutoFromName("Alpha");
    // Choosing delete just brings up the question. No returns to the menu with the file still
    // there, and the file goes after Yes.
    Toolbar().MenuChosen(TutoEditorToolbar::kDelete);
    EXPECT_TRUE(Toolbar().GetYesButton().isVisible());
    Toolbar().buttonClicked(&Toolbar().GetNoButton());
    EXPECT_TRUE(Toolbar().GetMenuButton().isVisible());
    EXPECT_TRUE(fs::exists(Folder() + "Alpha.xml"));
    Toolbar().MenuChosen(TutoEditorToolbar::kDelete);
    Toolbar().buttonClicked(&Toolbar().GetYesButton());
    EXPECT_FALSE(fs::exists(Folder() + "Alpha.xml"));
    // Removing the file is half of the work: the open flag, steps and path are cleared as well,
    // and the window drops its rows and step button, so nothing refers to the deleted tutorial.
    EXPECT_FALSE(controller->mTutoOpen);
    EXPECT_TRUE(controller->mSteps.empty());
    EXPECT_TRUE(controller->mTutoPath.empty());
    EXPECT_TRUE(window->GetItems().empty());
    EXPECT_FALSE(window->GetNewStepButton().isVisible());
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "");
}

TEST_F(TutoEditorToolbarTest, ExportsCopyTheFilesAndArchiveThem)
{
    OpenWith({{"Alpha", "<screen cond='next' title='A'/>"}, {"Beta", "<screen cond='next' title='B'/>"}});
    // Points the controller at a preset folder inside the test resources, from which the full
    // export fills its presets subfolder.
    controller->mTutoPresetFolder = bench.Resources().Path() + "tutopresets";
    bench.Resources().Write("tutopresets/Alpha_Step1", "preset");
    const std::string target = bench.Resources().Path() + "exports";
    fs::create_directories(target);
    OJ::FileDialogRunner::Request asked;
    // Answers the folder dialog at once with the target and keeps the request, so that the title
    // and pattern of each export can be checked afterwards.
    OJ::FileDialogRunner::ScopedShower shower(
        [&](const OJ::FileDialogRunner::Request& request, OJ::FileDialogRunner::Callback done) {
            asked = request;
            done(juce::Array<juce::File>{juce::File(target)});
        });
    controller->LoadTutoFromName("Beta");
    Toolbar().MenuChosen(TutoEditorToolbar::kExport);
    EXPECT_EQ(asked.title, "Export current tutorial into: ");
    EXPECT_EQ(asked.patterns, "*");
    // The single export puts the file straight into the chosen folder, whereas exporting all makes
    // a new folder and an archive beside it.
    EXPECT_EQ(ScreenTitles(target + "/Beta.xml"), Strings{"B"});

    Toolbar().MenuChosen(TutoEditorToolbar::kExportAll);
    EXPECT_EQ(asked.title, "Export all tutorials into: ");
    // The order is fixed by the sort: Beta.xml from the first export, then the archive, then the
    // folder. The last two share a stem, and "." sorts before "/", so made[1] is the zip and
    // made[2] the folder.
    Strings made = Names(target);
    ASSERT_EQ(made.size(), 3u);
    ASSERT_EQ(made[2].back(), '/');
    const std::string folder = made[2].substr(0, made[2].size() - 1);
    // The rest of the name varies, so just the start is compared: rfind with position 0 matches at
    // the beginning or not at all.
    EXPECT_EQ(folder.rfind("export_tutorials_", 0), 0u);
    EXPECT_EQ(made[1], folder + ".zip");
    EXPECT_EQ(Names(target + "/" + folder), (Strings{"Alpha.xml", "Beta.xml", "presets/"}));
    EXPECT_EQ(Names(target + "/" + folder + "/presets"), Strings{"Alpha_Step1"});
    juce::ZipFile zip(juce::File(target + "/" + made[1]));
    Strings entries;
    // An archive may hold entries for folders, whose names end in a slash. They are left out so
    // that the comparison covers files alone.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (!zip.getEntry(i)->filename.endsWith("/"))
            entries.push_back(zip.getEntry(i)->filename.toStdString());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (Strings{"Alpha.xml", "Beta.xml", "presets/Alpha_Step1"}));

    // No open tutorial: the copy fails, logged, and nothing reaches JUCE.
    controller->ResetTutorial();
    log.Clear();
    Toolbar().MenuChosen(TutoEditorToolbar::kExport);
    EXPECT_EQ(TutorialTesting::GuiErrors(log).size(), 1u);
}

TEST_F(TutoEditorToolbarTest, ParsingThroughTheOutsideProgram)
{
    OpenWith({{"Alpha", "<screen cond='next' title='A'/>"}});
    // The menu's dialog runs in a window of its own; the parse itself is its button's action.
    std::unique_ptr<OJ::OndrelDialog> unshown;
    OJ::OndrelDialog* dialog = nullptr;
    // With a display the real menu path is taken and its dialog checked. Without one, a dialog
    // with the same first text field is built by hand, so the parsing below runs either way.
    if (HasDisplay()) {
        Toolbar().MenuChosen(TutoEditorToolbar::kParse);
        dialog = Toolbar().GetParseDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetWindowTitle(), "Parse Tutorials from Google Docs");
        ASSERT_EQ(dialog->GetButtonCount(), 1u);
        EXPECT_EQ(dialog->GetButton(0)->getButtonText(), "Parse");
    } else {
        unshown = std::make_unique<OJ::OndrelDialog>("TEST", 500, 150, &Toolbar(), true);
        unshown->AddTextField("tuto_id", "Tuto ID", "Tuto ID", 75, 150, {}, true);
        dialog = unshown.get();
    }
    ASSERT_NE(dialog->GetTextField(0), nullptr);
    // ParseTutos reads the id from the first text field and leaves its message in the dialog's
    // description, so each call below checks the returned flag and then that text.
    const auto parse = [&](const juce::String& id) {
        dialog->GetTextField(0)->setText(id, false);
        return Toolbar().ParseTutos(dialog);
    };
    EXPECT_FALSE(parse(""));
    EXPECT_EQ(dialog->GetDescription().getText(), "Error parsing the tutorial (internal).");
    fs::remove_all(TutoEditorToolbar::ParserFolder());
    EXPECT_FALSE(parse("abc"));
    EXPECT_EQ(dialog->GetDescription().getText().toStdString(),
              "The parser hasn't been found in : " + TutoEditorToolbar::ParserFolder());

    // Taken from the resources singleton because it is compared as an exact string with the path
    // given to the parser.
    const std::string output = Ondrel::Resources::GetInstance()->GetResourcesFolder() + "gui_xml/tutorials/";
    const std::string parser = InstallParser("");
    // A loose file that is not a tutorial and a subfolder show what the backup takes: notes.txt
    // moves along with Alpha.xml, but the folder "older" stays where it is.
    bench.Resources().Write("gui_xml/tutorials/notes.txt", "n");
    bench.Resources().Write("gui_xml/tutorials/older/keep.xml", "k");
    // The parser wrote nothing (the old files went into the backup first).
    EXPECT_FALSE(parse("doc; rm -rf / \"x\""));
    EXPECT_EQ(dialog->GetDescription().getText(),
              "Error parsing the tutorial, no file were generated. Check the Tuto ID.");
    // One line per argument shows that the id reached the program as a single argument, with its
    // semicolon, spaces and quotes unchanged.
    EXPECT_EQ(ReadFile(parser + "args.txt"),
              "-id\ndoc; rm -rf / \"x\"\n-o\n" + output + "\n-token\n" + parser + "/token.json\n");
    Strings entries = Names(Folder());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "older/");
    EXPECT_EQ(entries[1].rfind("tutorials_backup_", 0), 0u);
    EXPECT_EQ(Names(Folder() + entries[1]), (Strings{"Alpha.xml", "notes.txt"}));

    // Into a folder without tutorial files: no backup.
    InstallParser("printf '<rootnode><screen cond=\"next\" title=\"Parsed\"/></rootnode>' > \"$4/Parsed.xml\"\n");
    // The stub's arguments are -id, the id, -o, the output folder, -token and the token path, so
    // "$4" in its script is the output folder.
    EXPECT_TRUE(parse("doc"));
    EXPECT_EQ(dialog->GetDescription().getText(), "Tutorials successfully parsed");
    // The three entries are "older/", the backup from the previous run and Parsed.xml. A second
    // backup would make four.
    EXPECT_EQ(Names(Folder()).size(), 3u);
    const Strings names = bench.Engine().GetTutoNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Parsed"), names.end());
}

TEST_F(TutoEditorToolbarTest, MigrationAnchorsEveryZoneOnce)
{
    // Short has two steps but a single closing screen tag, because S1 closes itself. Alpha has a
    // closing tag for each of its steps.
    OpenWith({{"Alpha", kZoned}, {"Short", "<screen cond='next' title='S1'/><screen cond='next' title='S2'>"
                                           "<zone x='1' y='150' w='2' h='2'/></screen>"}});
    controller->mDebugMode = true;
    log.Clear();
    Toolbar().buttonClicked(&Toolbar().GetMigrationButton());
    Strings infos;
    for (const auto& line : log.Lines())
        if (line.level == "info")
            infos.push_back(TutorialTesting::Bare(line.message));
    // One press handles the tutorials in list order and logs a single end line after the last.
    EXPECT_EQ(infos, (Strings{"MigrationStart migrating tuto: Alpha", "MigrationStart migrating tuto: Short",
                              "MigrationEnd migration of all tuto"}));
    // The offset is the zone's y measured from the top of its new parent. At y 10 it is 10 in
    // Toolbar_Container, which starts at 0; at y 100 it is 20 in Main Viewport, which starts at
    // 80. Rewritten zones use double quotes and gain an empty id if they had none.
    const std::string alpha = ReadFile(Folder() + "Alpha.xml");
    EXPECT_NE(alpha.find("<zone x=\"5\" y=\"10\" w=\"20\" h=\"10\" id=\"a\" parent=\"Toolbar_Container\" "
                         "offset-y=\"10\" />"),
              std::string::npos)
        << alpha;
    EXPECT_NE(alpha.find("<zone x=\"5\" y=\"100\" w=\"20\" h=\"30\" id=\"\" parent=\"Main Viewport\" "
                         "offset-y=\"20\" />"),
              std::string::npos)
        << alpha;
    EXPECT_NE(alpha.find("<zone x='5' y='270' w='20' h='20' parent='A' offset-y='3'/>"), std::string::npos) << alpha;
    // Fewer screen ends than steps: the second step's zones had no end to follow and stay.
    EXPECT_NE(ReadFile(Folder() + "Short.xml").find("<zone x='1' y='150' w='2' h='2'/>"), std::string::npos);
    // After the run the migration button is gone and the engine is left stopped.
    EXPECT_FALSE(Toolbar().GetMigrationButton().isVisible());
    EXPECT_FALSE(bench.Engine().IsRunning());
}

} // namespace
