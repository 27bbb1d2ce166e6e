// The mini file browser: its menu over the declared folders, the file
// navigation, extensions and Open patterns, which entries show when, the
// build errors, Save As, Delete, and the parameter-bound variant.
#include "ComboboxTestSupport.h"
#include "FileWidgetTestSupport.h"
#include "LogLines.h"

#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "Utils/FileDialogRunner.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/files/MiniFileBrowser.h"
#include "widgets/files/MiniFileBrowserControlled.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::MiniFileBrowser;
using Ondrel::JuceOndrelLib::TextInputPopup;

class MiniFileBrowserTest : public ::testing::Test {
protected:
    MiniFileBrowserTest()
    {
        for (const char* name : {"presets/Default.xml", "presets/b.xml", "presets/A.xml"})
            mBench.File(name);
    }
    // Builds "m" with the attributes and children (plus the popups unless told); throws the build error.
    MiniFileBrowser& Browser(const std::string& attributes, const std::string& children,
                             const std::string& popups = kMessagePopupXml + kTextInputPopupXml)
    {
        mBench.MustBuild(popups + "<mini_file_browser title='m' x='0' y='0' w='120' h='20' " + attributes + ">" +
                         children + "</mini_file_browser>");
        MiniFileBrowser& browser = mBench.Get<MiniFileBrowser>("m");
        for (const char* name : {"FilePathChanged", "FileNameWithExtensionChanged", "FileNameChanged", "SaveFile"})
            mJournal.Watch<const std::string&>(browser, name);
        return browser;
    }
    // The menu's entries as "id:text" (the menu is opened with the runner replaced, answering id).
    std::vector<std::string> Menu(MiniFileBrowser& browser, int answer = 0)
    {
        mMenus.Answer(answer);
        browser.mouseDown(MouseAt(browser));
        return mMenus.Last();
    }
    // Opens the menu twice: to find the entry labelled so, then to choose it.
    void Choose(MiniFileBrowser& browser, const std::string& label)
    {
        for (const std::string& entry : Menu(browser)) {
            const std::size_t colon = entry.find(':');
            if (colon != std::string::npos && entry.substr(colon + 1) == label) {
                Menu(browser, std::stoi(entry.substr(0, colon)));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << label;
    }
    std::string Path(const std::string& relative) { return mBench.Resources().Path() + relative; }
    void Step(MiniFileBrowser& browser, const std::string& argument)
    {
        CallSlot<void(const std::string&)>(browser, "SetFile", argument);
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }
    void ClickPopupButton(int index)
    {
        Popup().OnButtonClicked(Popup().GetButtons()[static_cast<std::size_t>(index)].button);
    }

    FileBench mBench;
    MenuRecorder mMenus;
    TextSignalJournal mJournal;
};

TEST_F(MiniFileBrowserTest, MenuOrderAndNavigation)
{
    MiniFileBrowser& browser = Browser("extension='.xml' empty-selection-text='none'", "<folder path='presets'/>");
    EXPECT_EQ(Menu(browser), (std::vector<std::string>{"1:Default", "2:A", "3:b"}));

    // "next" from nothing takes the first of the byte-ordered set, then walks and wraps.
    std::vector<std::string> walked;
    for (int i = 0; i < 4; ++i) {
        Step(browser, "next");
        walked.push_back(std::filesystem::path(browser.GetCurrentFilePath()).filename().string());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"A.xml", "Default.xml", "b.xml", "A.xml"}));
    Step(browser, "prev");
    EXPECT_EQ(browser.GetCurrentFilePath(), Path("presets/b.xml"));
    EXPECT_EQ(browser.GetText(), "b");

    // Choosing from the menu selects that file and announces it.
    mJournal.Take();
    Menu(browser, 1);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FilePathChanged(" + Path("presets/Default.xml") + ")",
                                                         "FileNameWithExtensionChanged(Default.xml)",
                                                         "FileNameChanged(Default)"}));

    // "prev" from nothing takes the last one.
    MiniFileBrowser& fresh = Browser("extension='.xml'", "<folder path='presets'/>");
    Step(fresh, "prev");
    EXPECT_EQ(fresh.GetCurrentFilePath(), Path("presets/b.xml"));
}

TEST_F(MiniFileBrowserTest, SetFileByNameStaysInsideTheFolders)
{
    mBench.File("second/b.xml");
    mBench.File("second/c.xml");
    mBench.File("outside.xml");
    MiniFileBrowser& browser = Browser("", "<folder path='presets'/><folder path='second'/>");
    Step(browser, "c.xml");
    EXPECT_EQ(browser.GetCurrentFilePath(), Path("second/c.xml"));
    Step(browser, "b.xml");
    EXPECT_EQ(browser.GetCurrentFilePath(), Path("presets/b.xml"));
    for (const char* hostile : {"../outside.xml", "/etc/passwd", "..", "missing.xml", ""}) {
        Step(browser, hostile);
        EXPECT_EQ(browser.GetCurrentFilePath(), Path("presets/b.xml")) << hostile;
    }

    // With one file in all folders "prev" and "next" do nothing.
    mBench.File("single/only.txt");
    MiniFileBrowser& single = Browser("", "<folder path='single'/>");
    Step(single, "next");
    Step(single, "prev");
    EXPECT_EQ(single.GetCurrentFilePath(), "");
}

TEST_F(MiniFileBrowserTest, ExtensionsDecideTheListAndTheOpenPatterns)
{
    for (const char* name : {"mixed/a.xml", "mixed/B.XML", "mixed/c.txt", "mixed/plain", "mixed/.DS_Store"})
        mBench.File(name);
    mBench.Folder("mixed/sub.xml");
    struct Case {
        std::string extension;
        std::vector<std::string> listed;
        std::string patterns;
    };
    const std::vector<Case> cases{
        {"", {"1:B", "2:a", "3:c", "4:plain"}, ""},
        {"plain", {"1:plain"}, "*"},
        {".XML", {"1:B", "2:a"}, "*.xml"},
        {"*.xml;.TXT", {"1:B", "2:a", "3:c"}, "*.xml;*.txt"},
    };
    for (const Case& c : cases) {
        MiniFileBrowser& browser = Browser("extension='" + c.extension + "'", "<folder path='mixed'/>");
        EXPECT_EQ(Menu(browser), c.listed) << c.extension;
        EXPECT_EQ(browser.OpenPatterns(), c.patterns) << c.extension;
    }

    // Open offers those patterns and selects the chosen file.
    MiniFileBrowser& browser = Browser("extension='.XML'", "<folder path='mixed'/><open/>");
    std::vector<FileDialogRunner::Request> requests;
    FileDialogRunner::ScopedShower dialogs([&](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
        requests.push_back(request);
        done(juce::Array<juce::File>{juce::File(Path("mixed/c.txt"))});
    });
    EXPECT_EQ(Menu(browser, 3), (std::vector<std::string>{"1:B", "2:a", "3:Open..."}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Find a file");
    EXPECT_EQ(requests[0].patterns, "*.xml");
    EXPECT_EQ(browser.GetCurrentFilePath(), Path("mixed/c.txt"));
}

TEST_F(MiniFileBrowserTest, EntriesFollowTheCurrentFileAndTheFolderFlags)
{
    mBench.File("factory/F.xml");
    mBench.File("hidden/H.xml");
    MiniFileBrowser& browser =
        Browser("", "<folder path='factory' is-read-only='1'/><folder path='presets'/>"
                    "<folder path='hidden' dont-show-in-list='true'/><separator/><save/><save_as extension='xml'/>"
                    "<delete text='Remove'/><folder path='later' create-if-doesnt-exist='1'/>");
    EXPECT_FALSE(std::filesystem::exists(Path("later")));
    EXPECT_EQ(Menu(browser), (std::vector<std::string>{"1:F", "2:Default", "3:A", "4:b", "---", "5:Save as..."}));
    EXPECT_TRUE(std::filesystem::is_directory(Path("later")));

    Step(browser, "H.xml"); // hidden folders still take part
    EXPECT_EQ(browser.GetCurrentFilePath(), Path("hidden/H.xml"));
    EXPECT_EQ(Menu(browser).back(), "7:Remove");
    Step(browser, "F.xml"); // read-only: no Delete
    EXPECT_EQ(Menu(browser), (std::vector<std::string>{"1:F", "2:Default", "3:A", "4:b", "---", "5:Save",
                                                       "6:Save as..."}));
    CallSlot<void(const std::string&)>(browser, "SetFilePath", mBench.File("elsewhere/E.xml"));
    EXPECT_EQ(Menu(browser).size(), 7u); // outside every folder: no Delete

    // "ResetFileName" clears the name only: Save still announces the path.
    mJournal.Take();
    CallSlot<void()>(browser, "ResetFileName");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FileNameWithExtensionChanged()", "FileNameChanged()"}));
    Menu(browser, 5);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SaveFile(" + Path("elsewhere/E.xml") + ")"}));
}

TEST_F(MiniFileBrowserTest, BuildErrors)
{
    mBench.File("afile");
    const std::string missing = Path("nowhere");
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
        {"", "<folder path='presets'/><bogus/>", "", "MiniFileBrowser : invalid sub-node bogus"},
        {"", "<folder path='afile'/>", "", "MiniFileBrowser : folder path " + Path("afile") + " is not a directory."},
        {"", "<folder path='nowhere'/>", "",
         "MiniFileBrowser : folder path " + missing +
             " doesn't exist. Add create-if-doesnt-exist=\"1\" to this node to force creating the folder at runtime."},
        {"extension='.a;.b'", "<folder path='presets'/><save_as/>", kMessagePopupXml + kTextInputPopupXml,
         "m: Attribute (extension) required not defined"},
        {"", "<folder path='presets' is-read-only='1'/><save_as extension='.x'/>",
         kMessagePopupXml + kTextInputPopupXml,
         "[MiniFileBrowser] You're adding a SaveAs option but all folders are read only."},
        {"", "<folder path='presets'/><save_as extension='.x'/>", kMessagePopupXml,
         "Mandatory component TextInputPopup not found"},
        {"", "<folder path='presets'/><delete/>", kTextInputPopupXml, "Mandatory component MessagePopup not found"},
    };
    for (const auto& [attributes, children, popups, message] : cases) {
        EXPECT_FALSE(mBench.Build(popups + "<mini_file_browser title='m' x='0' y='0' w='9' h='9' " + attributes + ">" + children +
                                  "</mini_file_browser>"));
        EXPECT_EQ(mBench.Error(), message);
    }
    // One listed extension serves a "save_as" without its own; no popups are needed without Save As and Delete.
    EXPECT_NO_THROW(Browser("extension='.xml'", "<folder path='presets'/><save_as/>"));
    EXPECT_NO_THROW(Browser("", "<folder path='presets'/><save/><open/>", ""));
}

TEST_F(MiniFileBrowserTest, SaveAsAsksBeforeReplacingAndRefusesBadNames)
{
    MiniFileBrowser& browser = Browser("extension='.xml'", "<folder path='presets'/><save_as/>");
    auto& input = mBench.Get<TextInputPopup>("TextInputPopup");
    const auto typeAndConfirm = [&](const std::string& name) {
        Choose(browser, "Save as...");
        input.GetTextBox()->SetText(name);
        input.onSmartComponentClicked(input.GetButtons()[0].button, MouseAt(input));
    };

    Choose(browser, "Save as...");
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ(input.GetTitleComponent()->GetText(), "Save As");
    input.Close();

    typeAndConfirm("Bass");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SaveFile(" + Path("presets/Bass.xml") + ")",
                                                         "FilePathChanged(" + Path("presets/Bass.xml") + ")",
                                                         "FileNameWithExtensionChanged(Bass.xml)",
                                                         "FileNameChanged(Bass)"}));
    mBench.File("presets/Bass.xml");
    typeAndConfirm("Bass");
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Save As");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "File 'Bass' already exists. Do you want to replace it?");
    EXPECT_TRUE(mJournal.Take().empty());
    ClickPopupButton(0);
    EXPECT_EQ(mJournal.Take().front(), "SaveFile(" + Path("presets/Bass.xml") + ")");

    for (const char* bad : {".hidden", "name.", "   "}) {
        typeAndConfirm(bad);
        EXPECT_TRUE(mJournal.Take().empty()) << bad;
        EXPECT_TRUE(input.isVisible()) << bad;
        input.Close();
    }

    // Without a message popup an existing file is announced without asking.
    MiniFileBrowser& quiet = Browser("extension='.xml'", "<folder path='presets'/><save_as/>", kTextInputPopupXml);
    Choose(quiet, "Save as...");
    auto& quietInput = mBench.Get<TextInputPopup>("TextInputPopup");
    quietInput.GetTextBox()->SetText("Bass");
    quietInput.onSmartComponentClicked(quietInput.GetButtons()[0].button, MouseAt(quietInput));
    EXPECT_EQ(mJournal.Take().front(), "SaveFile(" + Path("presets/Bass.xml") + ")");
}

TEST_F(MiniFileBrowserTest, DeleteAsksRemovesAndLogsAFileGoneMeanwhile)
{
    MiniFileBrowser& browser = Browser("empty-selection-text='(none)'", "<folder path='presets'/><delete/>");
    Step(browser, "b.xml");
    Menu(browser, 4);
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Delete");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Are you sure you want to remove this file?");
    ClickPopupButton(1);
    EXPECT_TRUE(std::filesystem::exists(Path("presets/b.xml")));
    Menu(browser, 4);
    ClickPopupButton(0);
    EXPECT_FALSE(std::filesystem::exists(Path("presets/b.xml")));
    EXPECT_EQ(browser.GetCurrentFilePath(), "");
    EXPECT_EQ(browser.GetText(), "(none)");

    Step(browser, "A.xml");
    Menu(browser, 3);
    std::filesystem::remove(Path("presets/A.xml"));
    LogLines log({"MiniFileBrowser"});
    ClickPopupButton(0);
    ASSERT_FALSE(log.Lines().empty());
    const LogLines::Line& line = log.Lines().back();
    EXPECT_EQ(line.category, "MiniFileBrowser");
    EXPECT_EQ(line.level, "error");
    EXPECT_NE(line.message.find("Failed to remove file " + Path("presets/A.xml") + " Error code: "), std::string::npos);
    EXPECT_EQ(browser.GetText(), "(none)");
}

TEST_F(MiniFileBrowserTest, AFolderThatCannotBeCreatedIsSkipped)
{
    mBench.File("blocker");
    MiniFileBrowser& browser =
        Browser("", "<folder path='blocker/inner' create-if-doesnt-exist='1'/><folder path='presets'/>");
    LogLines log({"gui"});
    EXPECT_EQ(Menu(browser).size(), 3u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().front().message.find(Path("blocker/inner")), std::string::npos);
}

class MiniFileBrowserControlledTest : public MiniFileBrowserTest {
protected:
    MiniFileBrowserControlledTest()
    {
        mBench.mParameters = {DataParameter("Path", 512), DataParameter("Name", 32), DataParameter("Short", 4),
                              FakeParameter{"Level"}};
    }
    std::vector<std::string> Writes(int id)
    {
        std::vector<std::string> texts;
        for (const auto& [written, bytes] : mBench.Calls().data)
            if (written == id)
                texts.emplace_back(bytes.data(), strnlen(bytes.data(), bytes.size()));
        return texts;
    }
};

TEST_F(MiniFileBrowserControlledTest, ThePathParameterHoldsTheChoice)
{
    MiniFileBrowser& browser = Browser("param='Path' empty-selection-text='-'", "<folder path='presets'/>");
    ASSERT_NE(dynamic_cast<Ondrel::JuceOndrelLib::MiniFileBrowserControlled*>(&browser), nullptr);
    Menu(browser, 2);
    EXPECT_EQ(Writes(0), (std::vector<std::string>{Path("presets/A.xml")}));
    EXPECT_EQ(browser.GetText(), "A");
    EXPECT_EQ(mJournal.Take().front(), "FilePathChanged(" + Path("presets/A.xml") + ")");

    // "SetFilePath" applies without writing.
    CallSlot<void(const std::string&)>(browser, "SetFilePath", Path("presets/b.xml"));
    EXPECT_EQ(Writes(0).size(), 1u);
    EXPECT_EQ(browser.GetText(), "b");
}

TEST_F(MiniFileBrowserControlledTest, TheNameComesBackThroughItsParameter)
{
    const std::string both = "<multiple_params title='file-path' param='Path'/>";
    MiniFileBrowser& browser =
        Browser("", "<folder path='presets'/>" + both + "<multiple_params title='file-name' param='Name'/>");
    Step(browser, "Default.xml");
    EXPECT_EQ(Writes(1), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(browser.GetText(), "Default");

    MiniFileBrowser& cut =
        Browser("", "<folder path='presets'/>" + both + "<multiple_params title='file-name' param='Short'/>");
    Step(cut, "Default.xml");
    EXPECT_EQ(mBench.Calls().data.back().second, (std::vector<char>{'D', 'e', 'f', 'a'}));
    EXPECT_EQ(cut.GetText(), "Defa");

    for (const auto& [children, message] : std::vector<std::pair<std::string, std::string>>{
             {"<multiple_params title='file-path' param='Level'/>", "MiniFileBrowser : file path param must be a data."},
             {"<multiple_params title='file-name' param='Level'/>", "MiniFileBrowser : file name param must be a data."}}) {
        EXPECT_FALSE(mBench.Build("<mini_file_browser title='m' x='0' y='0' w='9' h='9'><folder path='presets'/>" + children +
                                  "</mini_file_browser>"));
        EXPECT_EQ(mBench.Error(), message);
    }
}

} // namespace
