// The file browser over folders on disk, built from GUI XML over a temporary resources folder: the attributes,
// the tree and its filters, the order, the user-folder list, saving and deletion, and a rendered picture.
#include "BrowserTestSupport.h"
#include "LogLines.h"

#include "widgets/columnbrowser/MCBFileBrowser.h"
#include "widgets/columnbrowser/MCBFileBrowserTreeNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MCBFileBrowser;
using Ondrel::JuceOndrelLib::MCBFileBrowserTreeNode;
namespace stdfs = std::filesystem;

class FileBrowserTest : public ::testing::Test {
protected:
    // A file browser "F" over the bench's resources folder with the templates of the column browser tests.
    static std::string Xml(const std::string& attributes, const std::string& params = BrowserBench::RoleParams())
    {
        return kTextInputPopupXml + "<MCBFileBrowser title='F' x='0' y='0' w='400' h='150' zoomable-component='F View' "
               "list-container='F Columns' item-template='F Item' list-template='F List' animation-duration-ms='0' " +
               attributes + ">" + params +
               "<zoomablecomponent title='F View' x='0' y='0' w='400' h='150' attached_comp='F Columns' "
               "zooming='false'><flex-horizontal title='F Columns' x='0' y='0' w='400' h='120' "
               "adapt-to-children-length='1'/></zoomablecomponent>"
               "<MCBBrowsertextitem title='F Item' x='0' y='0' w='200' h='20' list-names='-' "
               "text-color='ff000000' bg-color='ffeeeeee' bg-active-color='ff4060c0'/>"
               "<MCBBrowserlistcontainer title='F List' x='0' y='0' w='200' h='120'/></MCBFileBrowser>";
    }
    // The resources of a fresh bench: Samples/Factory and Samples/User with files of several kinds.
    void Populate()
    {
        for (const char* file : {"Samples/Factory/Drums/Kick.WAV", "Samples/Factory/Drums/Snare.wav",
                                 "Samples/Factory/Drums/notes.txt", "Samples/Factory/Meta/.DS_Store",
                                 "Samples/Factory/Meta/notes.txt", "Samples/Factory/.git/x.wav",
                                 "Samples/Factory/a10.wav", "Samples/Factory/a9.wav", "Samples/Factory/b.wav",
                                 "Samples/User/Bass/Sub.wav", "Samples/User/Loose.wav", "Elsewhere/Linked/L.wav"})
            Resources().Write(file, "x");
        stdfs::create_directories(Resources().Path() + "Samples/Factory/Empty");
        stdfs::create_symlink(Resources().Path() + "Elsewhere/Linked", Resources().Path() + "Samples/Factory/Link");
    }
    MCBFileBrowser* Build(const std::string& attributes, bool populate = true,
                          const std::vector<std::string>& extraFiles = {},
                          const std::string& params = BrowserBench::RoleParams())
    {
        mBench.reset();
        mBench = std::make_unique<BrowserBench>();
        if (populate)
            Populate();
        for (const auto& file : extraFiles)
            Resources().Write(file, "x");
        if (!mBench->BuildBrowser(Xml(attributes, params)))
            return nullptr;
        return &mBench->Get<MCBFileBrowser>("F");
    }
    ResourceFolderFixture& Resources() { return mBench->Resources(); }
    // The tree as "name[f]" texts (f: factory), children in brackets.
    static std::string Shape(const MCBTreeNode& node)
    {
        std::string text;
        for (size_t i = 0; i < node.GetChildCount(); ++i) {
            const MCBTreeNode& child = *node.GetChild(i);
            text += (i > 0 ? "," : "") + child.GetDisplayName() + (child.mIsFactory ? "*" : "");
            if (!child.IsLeaf())
                text += "(" + Shape(child) + ")";
        }
        return text;
    }

    std::unique_ptr<BrowserBench> mBench = std::make_unique<BrowserBench>();
};

TEST(FileBrowserNodeTest, DisplayNamesDropFolderAndExtension)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Kick 01.wav", "Kick 01"}, {"/Users/me/My Loops", "My Loops"}, {"a.b.wav", "a.b"},
        {".hidden", ""},            {"/Users/me/", ""},                 {"C:\\x\\y.aif", "y"}};
    for (const auto& [name, display] : cases)
        EXPECT_EQ(display, MCBFileBrowserTreeNode::DisplayNameOf(name)) << name;
}

TEST(FileBrowserNodeTest, OrderPutsFactoryFirstUserLastFoldersBeforeFilesThenNaturalOrder)
{
    MCBFileBrowserTreeNode root("/r/", "/r/", false);
    for (const auto& [name, leaf] : std::vector<std::pair<std::string, bool>>{
             {"User", false}, {"b.wav", true}, {"a10.wav", true}, {"Drums", false}, {"Factory", false}, {"a9.wav", true}})
        root.AddChild(std::make_unique<MCBFileBrowserTreeNode>(name, name, leaf));
    root.SortChildren(MCBFileBrowser::ComesBefore);
    std::string order;
    for (size_t i = 0; i < root.GetChildCount(); ++i) {
        order += std::string(root.GetChild(i)->GetName()) + " ";
        EXPECT_EQ(i, root.GetChild(i)->GetIndexInParent().value_or(99));
    }
    EXPECT_EQ("Factory Drums a9.wav a10.wav b.wav User ", order);
}

TEST_F(FileBrowserTest, TheTreeMirrorsTheRootFoldersFilteredAndWithoutLinks)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    // Kick.WAV passes ".wav"; .git, the link, the empty folder and the folder of non-audio files are gone;
    // the User root's Bass is not factory, its loose file is.
    EXPECT_EQ("Bass(Sub),Drums*(Kick*,Snare*),a9*,a10*,b*,Loose*", Shape(*browser->GetRoot()));
    const MCBTreeNode* kick = browser->GetRoot()->FindChild("Drums")->GetChild(0);
    EXPECT_EQ(Resources().Path() + "Samples/Factory/Drums/Kick.WAV", kick->GetPath(false));
    EXPECT_EQ(Resources().Path() + "Samples/Factory/Drums/", kick->GetPath(true));
}

TEST_F(FileBrowserTest, WithoutExtensionsEveryFileAndFolderIsListedButLinksNever)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples/Factory' uses-factory-user-path='false'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    EXPECT_NE(std::string::npos, log.Dump().find("F MCBFileBrowser uses legacy attribute \"wildcards\"")) << log.Dump();
    EXPECT_EQ("Factory/", browser->GetRootFolders().front().substr(8) + "/");
    const std::string shape = Shape(*browser->GetRoot());
    EXPECT_NE(std::string::npos, shape.find("Meta*(*,notes*)")) << shape;
    EXPECT_NE(std::string::npos, shape.find("(x*)")) << ".git is kept without extensions: " << shape;
    EXPECT_EQ(std::string::npos, shape.find("Link")) << shape;
    EXPECT_EQ(std::string::npos, shape.find("L*")) << shape;
}

TEST_F(FileBrowserTest, AttributesTable)
{
    struct Case {
        std::string attributes;
        std::string error; // empty: built
        std::vector<std::string> extensions;
        std::vector<std::string> roots;
    };
    const std::vector<Case> cases = {
        {"root-folder='R' wildcards='*.wav;*.AIF;foo'", "", {".wav", ".AIF"}, {"R/Factory", "R/User"}},
        {"root-folder='R' extensions=';.wav;;.aif'", "", {".wav", ".aif"}, {"R/Factory", "R/User"}},
        {"root-folder='R' extensions='.wav' uses-factory-user-path='0'", "", {".wav"}, {"R"}},
        {"root-folder='R' extensions='.wav' wildcards='*.wav'",
         "[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer using attribute "
         "extensions",
         {},
         {}},
        {"extensions='.wav'", "Attribute (root-folder) required not defined", {}, {}},
        {"root-folder='R' extensions='.wav' uses-sample-folder='1'",
         "[MCBFileBrowser] F: uses-sample-folder needs a samples manager", {}, {}},
    };
    for (const Case& c : cases) {
        LogLines log({"gui", "filesystem"});
        MCBFileBrowser* browser = Build(c.attributes, false);
        if (!c.error.empty()) {
            EXPECT_EQ(nullptr, browser) << c.attributes;
            EXPECT_NE(std::string::npos, mBench->Error().find(c.error)) << c.attributes << ": " << mBench->Error();
            continue;
        }
        ASSERT_NE(nullptr, browser) << c.attributes << ": " << mBench->Error();
        EXPECT_EQ(c.extensions, browser->GetExtensions()) << c.attributes;
        EXPECT_EQ(c.roots, browser->GetRootFolders()) << c.attributes;
    }
}

TEST_F(FileBrowserTest, IgnoreFolderAllKeepsOnlyFoldersDirectlyInARoot)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' ignore-folder='all;Backup'", true,
                                    {"Samples/Factory/Drums/Deep/Deeper.wav", "Samples/Factory/Backup/Old.wav"});
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string shape = Shape(*browser->GetRoot());
    EXPECT_EQ(std::string::npos, shape.find("Deep")) << shape;
    EXPECT_EQ(std::string::npos, shape.find("Backup")) << shape;
    EXPECT_NE(std::string::npos, shape.find("Drums*(Kick*,Snare*)")) << shape;
}

TEST_F(FileBrowserTest, UserFoldersAreCanonicalUniqueAndPersisted)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='folders.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string mine = Resources().Path() + "Elsewhere/Linked";
    const std::string canonical = stdfs::canonical(mine).string();
    browser->AddUserPath(mine);
    browser->AddUserPath(Resources().Path() + "Elsewhere/../Elsewhere/Linked/");
    browser->AddUserPath(Resources().Path() + "Samples/Factory/Link"); // the link: its target
    EXPECT_EQ(std::vector<std::string>{canonical}, browser->GetUserFolders());
    const std::string file = Resources().Path() + "folders.json";
    const std::string written = TemporaryFolder::ReadFile(file);
    EXPECT_NE(std::string::npos, written.find('\n')) << "multi-line form: " << written;
    // The user folder is a top-level folder, not factory, with its file.
    EXPECT_NE(std::string::npos, Shape(*browser->GetRoot()).find("Linked(L)")) << Shape(*browser->GetRoot());

    // Mixed entries: only strings count.
    Resources().Write("folders.json", "{\"user-folders\": [\"/a\", 3, \"/b\"]}");
    browser->ReadUserFolderList();
    EXPECT_EQ((std::vector<std::string>{"/a", "/b"}), browser->GetUserFolders());
    Resources().Write("folders.json", "not json");
    browser->ReadUserFolderList();
    EXPECT_TRUE(browser->GetUserFolders().empty());

    // A path that does not exist: an error and the popup; removing it only logs.
    log.Clear();
    browser->AddUserPath("/no/such/folder");
    EXPECT_NE(std::string::npos, log.Dump().find("filesystem/error: Tried to add unsupported user path to MCB : F. "
                                                 "Error path is : /no/such/folder"))
        << log.Dump();
    browser->RemoveUserPath("/no/such/folder", true);
    EXPECT_NE(std::string::npos, log.Dump().find("Tried to delete unsupported user path to MCB : F")) << log.Dump();
}

TEST_F(FileBrowserTest, WithoutAListFileNameTheAddedFolderIsGoneAfterTheRebuild)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->AddUserPath(Resources().Path() + "Elsewhere/Linked");
    EXPECT_NE(std::string::npos, log.Dump().find("Could not open user folder list JSON file  for saving")) << log.Dump();
    EXPECT_TRUE(browser->GetUserFolders().empty());
}

TEST_F(FileBrowserTest, DeletionRemovesFilesAndEmptyFoldersOnlyAndNeverUserFoldersFromDisk)
{
    LogLines log({"gui", "filesystem", "MCBFileBrowser"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='u.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    MCBTreeNode* drums = browser->GetRoot()->FindChild("Drums");
    ASSERT_NE(nullptr, drums);
    EXPECT_FALSE(browser->DeleteItem(drums)) << "not empty";
    EXPECT_NE(std::string::npos, log.Dump().find("MCBFileBrowser/error: Failed to remove file" +
                                                 Resources().Path() + "Samples/Factory/DrumsError code:"))
        << log.Dump();
    MCBTreeNode* snare = drums->GetChild(1);
    EXPECT_TRUE(browser->DeleteItem(snare));
    EXPECT_FALSE(stdfs::exists(Resources().Path() + "Samples/Factory/Drums/Snare.wav"));

    const std::string mine = Resources().Path() + "Elsewhere/Linked";
    browser->AddUserPath(mine);
    MCBTreeNode* user = nullptr;
    for (size_t i = 0; i < browser->GetRoot()->GetChildCount(); ++i)
        if (browser->GetRoot()->GetChild(i)->GetDisplayName() == "Linked")
            user = browser->GetRoot()->GetChild(i);
    ASSERT_NE(nullptr, user);
    EXPECT_TRUE(browser->DeleteItem(user));
    EXPECT_TRUE(browser->GetUserFolders().empty());
    EXPECT_TRUE(stdfs::exists(mine + "/L.wav")) << "a user folder stays on disk";
}

TEST_F(FileBrowserTest, SaveAsChecksTheNameAndEmitsTheFullPath)
{
    LogLines log({"gui", "filesystem", "init"});
    MCBFileBrowser* browser =
        Build("root-folder='Samples' extensions='.wav;.aif' create-user-directory='true'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string directory = Resources().Path() + "Samples/User/User";
    EXPECT_TRUE(stdfs::is_directory(directory));
    SignalJournal journal;
    journal.Watch<const std::string&>(*browser, "SaveFile");
    journal.Watch<const std::string&>(*browser, "ItemNameChanged");
    for (const char* refused : {"", " Kick", "Kick.", "CON", "../Kick"})
        EXPECT_FALSE(browser->CheckSaveAsName(refused)) << refused;
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(browser->CheckSaveAsName("Kick"));
    EXPECT_EQ((std::vector<std::string>{"SaveFile(" + directory + "/Kick.wav)", "ItemNameChanged(Kick)"}),
              journal.Take());

    // Without the user directory Save As only logs.
    browser = Build("root-folder='Samples' extensions='.wav' uses-factory-user-path='0' create-user-directory='1'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    log.Clear();
    browser->SaveAs();
    EXPECT_NE(std::string::npos, log.Dump().find("init/debug: User folder is none. Can't save file.")) << log.Dump();
}

TEST_F(FileBrowserTest, TheColumnsShowTheFolders)
{
    LogLines log({"gui", "filesystem"});
    // Unbound: the bench's 64-byte texts would cut the temporary paths.
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'", true, {}, "");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->Open();
    MCBTreeNode* kick = browser->GetRoot()->FindChild("Drums")->GetChild(0);
    browser->SelectNode(kick, false, false);
    browser->SelectNode(kick, true, false);
    browser->RefreshColumns();
    EXPECT_EQ(kick, browser->GetCurrentNode());
    EXPECT_EQ(kick, browser->GetPreSelectedNode());
    const juce::Image image = browser->createComponentSnapshot(browser->getLocalBounds());
    const juce::File png = juce::File(::testing::TempDir()).getChildFile("file-browser.png");
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << "file browser picture: " << png.getFullPathName() << std::endl;
    ASSERT_GE(browser->GetLists().size(), 2u);
    const MCBBrowserListContainer& second = *browser->GetLists()[1];
    ASSERT_EQ(2u, second.GetItems().size()) << "Drums holds Kick and Snare";
    const auto& view = mBench->Get<ZoomableComponent>("F View").GetViewport();
    const int x = second.getX() - view.getViewPositionX() + 100;
    EXPECT_EQ(juce::Colour(0xff4060c0u), image.getPixelAt(x, 0 * 20 + 2)) << "Kick is active";
    EXPECT_NE(juce::Colour(0xff4060c0u), image.getPixelAt(x, 1 * 20 + 2)) << "Snare is not";
}

} // namespace
