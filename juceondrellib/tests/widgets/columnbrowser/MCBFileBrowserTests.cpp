// The file browser over folders on disk, built from GUI XML over a temporary resources folder: the attributes,
// the tree and its filters, the order, the user-folder list, saving and deletion, and a rendered picture.
#include "BrowserTestSupport.h"
#include "LogLines.h"
#include "../../../../basictools/tests/HostileFiles.h"

#include "threads/CSingleton.h"
#include "files/Resources.h"

#include "widgets/columnbrowser/MCBFileBrowser.h"
#include "widgets/columnbrowser/MCBFileBrowserTreeNode.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MCBFileBrowser;
using Ondrel::JuceOndrelLib::MCBFileBrowserTreeNode;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::TextInputPopup;
namespace stdfs = std::filesystem;
using Strings = std::vector<std::string>;

// Each test calls Build, which swaps mBench for a new bench, so a browser or node pointer from an
// earlier Build must not be used afterwards. A failed build gives null and leaves the reason in
// mBench->Error(), which is why the tests assert on the pointer before touching it.
class FileBrowserTest : public ::testing::Test {
protected:
    // A file browser "F" over the bench's resources folder with the templates of the column browser tests.
    static std::string Xml(const std::string& attributes, const std::string& params = BrowserBench::RoleParams(),
                           bool withTextInput = true)
    {
        // The attributes are spliced in as they stand, between single quotes, so a value must not
        // hold a single quote itself. The row height of 20, the list width of 200 and the active
        // colour ff4060c0 are used again by the pixel checks in TheColumnsShowTheFolders and must
        // change together with them.
        return (withTextInput ? kTextInputPopupXml : std::string()) + "<MCBFileBrowser title='F' x='0' y='0' w='400' h='150' zoomable-component='F View' "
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
        // The names are chosen for the checks: Kick.WAV differs from the filter in case, Meta
        // holds no audio, and a9 and a10 come out in opposite orders by text and by number.
        // Elsewhere lies outside Samples, so L.wav can reach a tree only through the link or as a
        // user folder.
        for (const char* file : {"Samples/Factory/Drums/Kick.WAV", "Samples/Factory/Drums/Snare.wav",
                                 "Samples/Factory/Drums/notes.txt", "Samples/Factory/Meta/.DS_Store",
                                 "Samples/Factory/Meta/notes.txt", "Samples/Factory/.git/x.wav",
                                 "Samples/Factory/a10.wav", "Samples/Factory/a9.wav", "Samples/Factory/b.wav",
                                 "Samples/User/Bass/Sub.wav", "Samples/User/Loose.wav", "Elsewhere/Linked/L.wav"})
            Resources().Write(file, "x");
        // This folder holds no file, so none of the writes above brings it into being.
        stdfs::create_directories(Resources().Path() + "Samples/Factory/Empty");
        stdfs::create_symlink(Resources().Path() + "Elsewhere/Linked", Resources().Path() + "Samples/Factory/Link");
    }
    // The order matters: first the files, then prepare, then the XML, because the browser reads
    // its folders and bound texts while it is built. extraFiles are written even when populate is
    // false, which lets a test bring a folder tree of its own. The pointer returned belongs to the
    // bench.
    MCBFileBrowser* Build(const std::string& attributes, bool populate = true,
                          const std::vector<std::string>& extraFiles = {},
                          const std::string& params = BrowserBench::RoleParams(),
                          const std::function<void(BrowserBench&)>& prepare = {})
    {
        // Without this reset the assignment below would construct the new bench while the old one
        // is still alive, since the right-hand side is finished before the old object is
        // destroyed.
        mBench.reset();
        mBench = std::make_unique<BrowserBench>(nullptr, mTextSize);
        if (populate)
            Populate();
        for (const auto& file : extraFiles)
            Resources().Write(file, "x");
        // The hook sees a bench with its files in place but no browser yet, the moment to preset a
        // parameter text or to take away a folder's permissions.
        if (prepare)
            prepare(*mBench);
        if (!mBench->BuildBrowser(Xml(attributes, params, mWithTextInput)))
            return nullptr;
        return &mBench->Get<MCBFileBrowser>("F");
    }
    // Reads mBench at each call, so a reference or path taken before Build belongs to the bench
    // that Build throws away.
    ResourceFolderFixture& Resources() { return mBench->Resources(); }
    // The tree as "name[f]" texts (f: factory), children in brackets.
    static std::string Shape(const MCBTreeNode& node)
    {
        // A factory node is marked by a star behind its name, children stand in round brackets,
        // and commas part siblings: Drums with two files reads "Drums*(Kick*,Snare*)". The node
        // passed in is not written itself, so a root without children gives an empty text.
        std::string text;
        for (size_t i = 0; i < node.GetChildCount(); ++i) {
            const MCBTreeNode& child = *node.GetChild(i);
            text += (i > 0 ? "," : "") + child.GetDisplayName() + (child.mIsFactory ? "*" : "");
            if (!child.IsLeaf())
                text += "(" + Shape(child) + ")";
        }
        return text;
    }

    // The top-level node shown as name.
    static MCBTreeNode* TopNamed(MCBFileBrowser& browser, const std::string& name)
    {
        // Searches the direct children of the root and gives the first match or null. Tests call
        // it again after every rebuild instead of keeping the pointer, because a rebuild replaces
        // the nodes.
        for (size_t i = 0; i < browser.GetRoot()->GetChildCount(); ++i)
            if (browser.GetRoot()->GetChild(i)->GetDisplayName() == name)
                return browser.GetRoot()->GetChild(i);
        return nullptr;
    }
    // In the tests below button 0 of this popup is Ok and button 1 is Cancel.
    MessagePopup& Popup() { return mBench->Get<MessagePopup>("MessagePopup"); }

    // Long enough for the paths below the temporary folders.
    size_t mTextSize = 1024;
    // Build reads this, so a test has to set it before calling Build.
    bool mWithTextInput = true;
    // Made here already so that Resources() and Popup() can dereference it without a check, even
    // before the first Build.
    std::unique_ptr<BrowserBench> mBench = std::make_unique<BrowserBench>();
};

TEST(FileBrowserNodeTest, DisplayNamesDropFolderAndExtension)
{
    // The text after the last separator is taken, then cut at its last dot: "a.b.wav" becomes
    // "a.b". In ".hidden" that dot is the first character, so nothing is left, and a closing slash
    // has nothing behind it either. A backslash counts as a separator too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Kick 01.wav", "Kick 01"}, {"/Users/me/My Loops", "My Loops"}, {"a.b.wav", "a.b"},
        {".hidden", ""},            {"/Users/me/", ""},                 {"C:\\x\\y.aif", "y"}};
    for (const auto& [name, display] : cases)
        EXPECT_EQ(display, MCBFileBrowserTreeNode::DisplayNameOf(name)) << name;
}

TEST(FileBrowserNodeTest, OrderPutsFactoryFirstUserLastFoldersBeforeFilesThenNaturalOrder)
{
    MCBFileBrowserTreeNode root("/r/", "/r/", false);
    // Added out of order on purpose. As plain text "a10.wav" would come before "a9.wav", because
    // '1' is less than '9'; natural order compares 9 with 10. Factory and User are told apart by
    // their names, which is why User ends up behind even the files.
    for (const auto& [name, leaf] : std::vector<std::pair<std::string, bool>>{
             {"User", false}, {"b.wav", true}, {"a10.wav", true}, {"Drums", false}, {"Factory", false}, {"a9.wav", true}})
        root.AddChild(std::make_unique<MCBFileBrowserTreeNode>(name, name, leaf));
    root.SortChildren(MCBFileBrowser::ComesBefore);
    std::string order;
    for (size_t i = 0; i < root.GetChildCount(); ++i) {
        order += std::string(root.GetChild(i)->GetName()) + " ";
        // Sorting has to renumber the children, since the row of an item is taken from its index
        // in the parent. With six children 99 can't be a real index, so a missing one fails the
        // comparison.
        EXPECT_EQ(i, root.GetChild(i)->GetIndexInParent().value_or(99));
    }
    EXPECT_EQ("Factory Drums a9.wav a10.wav b.wav User ", order);
}

TEST_F(FileBrowserTest, TheTreeMirrorsTheRootFoldersFilteredAndWithoutLinks)
{
    LogLines log({"gui", "filesystem"});
    // Without uses-factory-user-path the attribute stands for two roots, Samples/Factory and
    // Samples/User. Their contents are merged into one top level and sorted together, so Bass from
    // User comes before Drums from Factory, and Loose comes after the factory files.
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    // Kick.WAV passes ".wav"; .git, the link, the empty folder and the folder of non-audio files are gone;
    // the User root's Bass is not factory, its loose file is.
    EXPECT_EQ("Bass(Sub),Drums*(Kick*,Snare*),a9*,a10*,b*,Loose*", Shape(*browser->GetRoot()));
    const MCBTreeNode* kick = browser->GetRoot()->FindChild("Drums")->GetChild(0);
    // For a file, false gives its own path and true the path of the folder around it, with the
    // closing slash.
    EXPECT_EQ(Resources().Path() + "Samples/Factory/Drums/Kick.WAV", kick->GetPath(false));
    EXPECT_EQ(Resources().Path() + "Samples/Factory/Drums/", kick->GetPath(true));
}

TEST_F(FileBrowserTest, WithoutExtensionsEveryFileAndFolderIsListedButLinksNever)
{
    LogLines log({"gui", "filesystem"});
    // With the factory and user split off, the folder named is itself the one root. Giving neither
    // extensions nor wildcards counts as the legacy form, which the log line below reports.
    MCBFileBrowser* browser = Build("root-folder='Samples/Factory' uses-factory-user-path='false'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    EXPECT_NE(std::string::npos, log.Dump().find("F MCBFileBrowser uses legacy attribute \"wildcards\"")) << log.Dump();
    // Roots are kept as written in the attribute, relative to the resources folder. substr(8) cuts
    // off "Samples/", which is eight characters long.
    EXPECT_EQ("Factory/", browser->GetRootFolders().front().substr(8) + "/");
    const std::string shape = Shape(*browser->GetRoot());
    // The bare star is .DS_Store: its display name is empty, so just the factory mark remains of
    // it.
    EXPECT_NE(std::string::npos, shape.find("Meta*(*,notes*)")) << shape;
    // The folder .git has an empty display name as well, so it can be recognised only by its child
    // x.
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
    // From wildcards the star is dropped and the case kept, and an entry without the "*." form
    // such as foo is passed over. Empty parts between semicolons in extensions are skipped.
    // Switching off the factory and user paths leaves R alone as the root.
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
        // Nothing is written below R, so the cases that build also show that root folders absent
        // from the disk do not make a build fail.
        MCBFileBrowser* browser = Build(c.attributes, false);
        if (!c.error.empty()) {
            EXPECT_EQ(nullptr, browser) << c.attributes;
            // The expected text is searched for within the error, so the message may carry more
            // around it. The lists of a failing case are not looked at.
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
    // The list is parted by semicolons. "all" drops Drums/Deep, which lies one level below a
    // folder of the root, but leaves Drums; Backup lies directly in a root, so it goes because it
    // is named.
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' ignore-folder='all;Backup'", true,
                                    {"Samples/Factory/Drums/Deep/Deeper.wav", "Samples/Factory/Backup/Old.wav"});
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string shape = Shape(*browser->GetRoot());
    EXPECT_EQ(std::string::npos, shape.find("Deep")) << shape;
    EXPECT_EQ(std::string::npos, shape.find("Backup")) << shape;
    // The bracket closing right behind Snare shows that Deep has left no empty entry in Drums.
    EXPECT_NE(std::string::npos, shape.find("Drums*(Kick*,Snare*)")) << shape;
}

TEST_F(FileBrowserTest, UserFoldersAreCanonicalUniqueAndPersisted)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='folders.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string mine = Resources().Path() + "Elsewhere/Linked";
    // The temporary folder may itself lie behind a link, as /tmp does on macOS, so the expected
    // entry is resolved the same way instead of being compared as spelt.
    const std::string canonical = stdfs::canonical(mine).string();
    // Three spellings of one folder follow: plain, with ".." and a closing slash, and through the
    // link. Resolved, they are the same path, so a single entry stays.
    browser->AddUserPath(mine);
    browser->AddUserPath(Resources().Path() + "Elsewhere/../Elsewhere/Linked/");
    browser->AddUserPath(Resources().Path() + "Samples/Factory/Link"); // the link: its target
    EXPECT_EQ(std::vector<std::string>{canonical}, browser->GetUserFolders());
    const std::string file = Resources().Path() + "folders.json";
    // No save is asked for here: AddUserPath writes the list file by itself.
    const std::string written = TemporaryFolder::ReadFile(file);
    EXPECT_NE(std::string::npos, written.find('\n')) << "multi-line form: " << written;
    // The user folder is a top-level folder, not factory, with its file.
    EXPECT_NE(std::string::npos, Shape(*browser->GetRoot()).find("Linked(L)")) << Shape(*browser->GetRoot());

    // Mixed entries: only strings count.
    Resources().Write("folders.json", "{\"user-folders\": [\"/a\", 3, \"/b\"]}");
    // Reading replaces the list held instead of adding to it, so the folder from above is gone.
    // The number 3 is skipped without losing the strings on either side of it.
    browser->ReadUserFolderList();
    EXPECT_EQ((std::vector<std::string>{"/a", "/b"}), browser->GetUserFolders());
    Resources().Write("folders.json", "not json");
    // Text that can't be parsed empties the list; /a and /b from the reading before do not stay.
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

// The list file comes from outside: 50,000 nested brackets overflowed the parser's stack, and a
// FIFO stopped the reading for ever. Each is refused at once, with the reason, and the list is empty.
TEST_F(FileBrowserTest, AUserFolderListTooDeepOrNoRegularFileWithinTheBoundIsRefused)
{
    using namespace std::chrono_literals;
    LogLines log({"gui"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='folders.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string file = Resources().Path() + "folders.json";
    // The brackets are balanced and the text is well-formed JSON, so the depth is the one ground
    // on which it can be refused.
    const std::string deep = "{\"user-folders\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
    Resources().Write("folders.json", deep);
    browser->ReadUserFolderList();
    EXPECT_TRUE(browser->GetUserFolders().empty());
    EXPECT_NE(std::string::npos, log.Dump().find("User folder list not read: " + file + " is nested too deeply"))
        << log.Dump();
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        // The browser's own size limit is handed over, so the files placed follow it when it is
        // changed.
        PlaceHostileFile(kind, file, MCBFileBrowser::kMaxUserFoldersFileBytes);
        log.Clear();
        // A reading that blocks becomes a failed check after kHangBound instead of stopping the
        // whole run. It is an ASSERT because the state of the browser means nothing if the call
        // has not come back.
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { browser->ReadUserFolderList(); }, Resources().Path()));
        EXPECT_TRUE(browser->GetUserFolders().empty());
        // The comparison ends at the path and leaves open which reason follows for each kind of
        // file.
        EXPECT_NE(std::string::npos, log.Dump().find("User folder list not read: " + file)) << log.Dump();
    }
}

// std::string(n, c) repeats a single byte, but the bracket tested below is spelt in two, so whole
// texts are repeated here. Repeated("\xc1\x9b", 3) is six bytes long, and zero times gives an
// empty text.
std::string Repeated(const std::string& part, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// JUCE's parser takes strings in single quotes too: a double quote inside one hid 100,000
// brackets from the depth check (the parser's stack overflowed), and a 46-digit number
// overflowed its integer. Both are refused before the parser sees them, also when they are
// spelt in bytes that are no UTF-8.
TEST_F(FileBrowserTest, AUserFolderListDeepBehindASingleQuotedStringOrWithAHugeNumberIsRefused)
{
    LogLines log({"gui"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='folders.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    const std::string file = Resources().Path() + "folders.json";
    struct Case {
        std::string text;
        // Begins with a blank because it is put directly behind the file path when the log line is
        // compared.
        std::string reason;
    };
    // In the case with raw bytes the number decodes to 4567, forty sixes and 89, which makes 46
    // digits, while a scan of the undecoded bytes would see it end after four. The last case
    // likewise hides an exponent of twelve sixes behind "5.5e-".
    const Case cases[] = {
        {"{\"user-folders\": ['\"', " + std::string(100000, '[') + std::string(100000, ']') + "]}",
         " is nested too deeply"},
        {"{\"user-folders\": [1234567890123456789012345678901234567890123456]}",
         " holds a number longer than a double holds"},
        // Bytes that are no UTF-8 the parser decodes into digits (0xb6 is '6') and brackets
        // (0xc1 0x9b is '['): the raw bytes showed a short number and no nesting at all.
        {"{\"user-folders\": [4567" + std::string(40, '\xb6') + "89]}", " holds a number longer than a double holds"},
        {"{\"user-folders\": " + Repeated("\xc1\x9b", 100000) + "]}", " is nested too deeply"},
        // An exponent of ten digits overflowed the parser's int, also spelt in such bytes.
        {"{\"user-folders\": [5E6666666666]}", " holds a number longer than a double holds"},
        {"{\"user-folders\": [5.5e-" + std::string(12, '\xb6') + "]}", " holds a number longer than a double holds"},
    };
    for (const Case& refused : cases) {
        Resources().Write("folders.json", refused.text);
        // Several cases share a reason, so a message left over from the case before would
        // otherwise pass for this one.
        log.Clear();
        browser->ReadUserFolderList();
        EXPECT_TRUE(browser->GetUserFolders().empty());
        EXPECT_NE(std::string::npos, log.Dump().find("User folder list not read: " + file + refused.reason))
            << log.Dump();
    }
    // Single-quoted strings and numbers a double holds are read as before.
    Resources().Write("folders.json",
                      "{\"user-folders\": ['/a', 12345678901234567, 1.5e+0000000000308, 2E-999999999, \"/b\"]}");
    // The text just written marks the limits of the refusal. 0000000000308 has thirteen digits but
    // the value 308, which a double still reaches, so leading zeros do not count. The exponent
    // -999999999 has nine digits and is let through, where ten were refused above. The numbers are
    // then dropped like any entry that is no string.
    browser->ReadUserFolderList();
    EXPECT_EQ((std::vector<std::string>{"/a", "/b"}), browser->GetUserFolders());
}

TEST_F(FileBrowserTest, WithoutAListFileNameTheAddedFolderIsGoneAfterTheRebuild)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->AddUserPath(Resources().Path() + "Elsewhere/Linked");
    EXPECT_NE(std::string::npos, log.Dump().find("Could not open user folder list JSON file  for saving")) << log.Dump();
    // The rebuild takes the list from the file again, so an entry that could not be saved does not
    // outlive it.
    EXPECT_TRUE(browser->GetUserFolders().empty());
}

TEST_F(FileBrowserTest, DeletionRemovesFilesAndEmptyFoldersOnlyAndNeverUserFoldersFromDisk)
{
    LogLines log({"gui", "filesystem", "MCBFileBrowser"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='u.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    MCBTreeNode* drums = browser->GetRoot()->FindChild("Drums");
    ASSERT_NE(nullptr, drums);
    // Removal does not descend into a folder: Drums still holds Kick and Snare, so the call fails
    // and leaves both in place.
    EXPECT_FALSE(browser->DeleteItem(drums)) << "not empty";
    // The message sets the path between its words without blanks, and the folder appears without a
    // closing slash; the expected text has to match that exactly.
    EXPECT_NE(std::string::npos, log.Dump().find("MCBFileBrowser/error: Failed to remove file" +
                                                 Resources().Path() + "Samples/Factory/DrumsError code:"))
        << log.Dump();
    // Index 1 is Snare, because Kick sorts before it.
    MCBTreeNode* snare = drums->GetChild(1);
    EXPECT_TRUE(browser->DeleteItem(snare));
    EXPECT_FALSE(stdfs::exists(Resources().Path() + "Samples/Factory/Drums/Snare.wav"));

    const std::string mine = Resources().Path() + "Elsewhere/Linked";
    browser->AddUserPath(mine);
    // Looked up only after AddUserPath, which rebuilds the tree; drums and snare point into the
    // former one and must not be used from here on.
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
    // The directory made on request is a further folder User inside the User root, and Save As
    // writes there, not into Samples/User itself.
    const std::string directory = Resources().Path() + "Samples/User/User";
    EXPECT_TRUE(stdfs::is_directory(directory));
    SignalJournal journal;
    journal.Watch<const std::string&>(*browser, "SaveFile");
    journal.Watch<const std::string&>(*browser, "ItemNameChanged");
    // Refused are an empty name, a leading blank, a closing dot, a device name that Windows
    // reserves, and a name that would leave the directory. The journal check afterwards shows that
    // a refused name emits nothing.
    for (const char* refused : {"", " Kick", "Kick.", "CON", "../Kick"})
        EXPECT_FALSE(browser->CheckSaveAsName(refused)) << refused;
    EXPECT_TRUE(journal.Take().empty());
    // Drums holds a Kick as well, but what counts is the user directory, where the name is free,
    // so the save goes ahead without a question. The extension added is the first in the list,
    // .wav and not .aif.
    EXPECT_TRUE(browser->CheckSaveAsName("Kick"));
    EXPECT_EQ((std::vector<std::string>{"SaveFile(" + directory + "/Kick.wav)", "ItemNameChanged(Kick)"}),
              journal.Take());

    // Without the user directory Save As only logs.
    browser = Build("root-folder='Samples' extensions='.wav' uses-factory-user-path='0' create-user-directory='1'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    log.Clear();
    // With uses-factory-user-path off there is no User root in which a directory could be made, so
    // Save As has nowhere to write.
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
    // Between them the two calls leave Kick both current and pre-selected, as the checks after
    // RefreshColumns confirm.
    browser->SelectNode(kick, false, false);
    browser->SelectNode(kick, true, false);
    browser->RefreshColumns();
    EXPECT_EQ(kick, browser->GetCurrentNode());
    EXPECT_EQ(kick, browser->GetPreSelectedNode());
    const juce::Image image = browser->createComponentSnapshot(browser->getLocalBounds());
    const juce::File png = juce::File(::testing::TempDir()).getChildFile("file-browser.png");
    // A juce::FileOutputStream opens an existing file at its end, so without the deletion a new
    // picture would be appended to that of an earlier run.
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << "file browser picture: " << png.getFullPathName() << std::endl;
    ASSERT_GE(browser->GetLists().size(), 2u);
    // List 0 shows the top level and list 1 the children of Drums.
    const MCBBrowserListContainer& second = *browser->GetLists()[1];
    ASSERT_EQ(2u, second.GetItems().size()) << "Drums holds Kick and Snare";
    const auto& view = mBench->Get<ZoomableComponent>("F View").GetViewport();
    // The position of the list less the scroll offset gives its left edge in the picture, and 100
    // more is the middle of the 200 wide column. The rows are 20 high, so y is 2 for Kick and 22
    // for Snare, just below the upper edge of each row.
    const int x = second.getX() - view.getViewPositionX() + 100;
    EXPECT_EQ(juce::Colour(0xff4060c0u), image.getPixelAt(x, 0 * 20 + 2)) << "Kick is active";
    EXPECT_NE(juce::Colour(0xff4060c0u), image.getPixelAt(x, 1 * 20 + 2)) << "Snare is not";
}

// Removes what a test wrote outside its own folders when it ends.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd()
    {
        // The overload with an error code does not throw for a file system error, which matters
        // because an exception leaving a destructor ends the program. A file already gone is no
        // error for remove either.
        std::error_code error;
        stdfs::remove(path, error);
    }
};

TEST_F(FileBrowserTest, SaveAsAsksForTheNameAndBeforeReplacingAFile)
{
    LogLines log({"gui", "filesystem", "init"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav;.aif' create-user-directory='true'", true,
                                    {"Samples/User/User/Kick.wav"});
    ASSERT_NE(nullptr, browser) << mBench->Error();
    auto& input = mBench->Get<TextInputPopup>("TextInputPopup");
    SignalJournal journal;
    journal.Watch<const std::string&>(*browser, "SaveFile");
    journal.Watch<const std::string&>(*browser, "ItemNameChanged");
    // Child 1 of Drums is Snare, the name that the popup has to offer.
    browser->SelectNode(browser->GetRoot()->FindChild("Drums")->GetChild(1), false, false);
    // Drops what the selection itself emitted, so that later checks see the signals of Save As
    // alone.
    journal.Take();

    browser->SaveAs();
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ("Save As", input.GetTitleComponent()->GetText());
    EXPECT_EQ("Snare", input.GetTextBox()->GetText()) << "the current node's name";
    input.GetTextBox()->GetEditor().setText("", false);
    // Inserted at the caret, the way typed text arrives, so the length limit applies: 40
    // characters go in and 32 stay.
    input.GetTextBox()->GetEditor().insertTextAtCaret(std::string(40, 'k'));
    EXPECT_EQ(32, input.GetTextBox()->GetEditor().getTotalNumChars());

    // An existing file: the question, and Cancel saves nothing.
    const std::string kick = Resources().Path() + "Samples/User/User/Kick.wav";
    input.GetTextBox()->SetText("Kick");
    Click(*input.GetButtons()[0].button);
    EXPECT_FALSE(input.isVisible());
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ("File 'Kick' already exists. Do you want to replace it?", Popup().GetMessageComponent()->GetText());
    EXPECT_EQ("Cancel", Popup().GetButtons()[1].button->GetText());
    Click(*Popup().GetButtons()[1].button);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(journal.Take().empty());
    // Ok replaces it.
    EXPECT_TRUE(browser->CheckSaveAsName("Kick"));
    // CheckSaveAsName has returned true although the file exists: true means the name is accepted,
    // not that anything is saved. SaveFile comes with this click, and replacing emits no
    // ItemNameChanged, unlike the new name further down.
    Click(*Popup().GetButtons()[0].button);
    EXPECT_EQ(Strings{"SaveFile(" + kick + ")"}, journal.Take());

    // A new name saves at once.
    EXPECT_TRUE(browser->CheckSaveAsName("Snare 2"));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ((Strings{"SaveFile(" + Resources().Path() + "Samples/User/User/Snare 2.wav)", "ItemNameChanged(Snare 2)"}),
              journal.Take());
}

TEST_F(FileBrowserTest, SaveEmitsTheCurrentNodesPathAndRebuildsTheTree)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    SignalJournal journal;
    journal.Watch<const std::string&>(*browser, "SaveFile");
    // Both Save and DeletePreSelected have to cope with a null current node, so they are called
    // before anything is selected.
    browser->SetCurrentNode(nullptr);
    browser->Save();
    CallSlot<void()>(*browser, "DeletePreSelected");
    EXPECT_TRUE(journal.Take().empty()) << "no current node: nothing";

    browser->Open();
    MCBTreeNode* snare = browser->GetRoot()->FindChild("Drums")->GetChild(1);
    browser->SelectNode(snare, false, false);
    // Whatever the signal reaches writes the file; the tree shows it afterwards.
    Resources().Write("Samples/Factory/Drums/Clap.wav", "x");
    CallSlot<void()>(*browser, "Save");
    EXPECT_EQ(Strings{"SaveFile(" + Resources().Path() + "Samples/Factory/Drums/Snare.wav)"}, journal.Take());
    // The third file shows that the folder was read again. Save has replaced the nodes, so snare
    // is no longer valid and the checks below fetch theirs from the browser.
    EXPECT_NE(std::string::npos, Shape(*browser->GetRoot()).find("Drums*(Clap*,Kick*,Snare*)"))
        << Shape(*browser->GetRoot());
    ASSERT_NE(nullptr, browser->GetCurrentNode());
    // Two steps up from the file, over Drums, must lead to the present root. Comparing with the
    // old pointer would prove little, since a new node may get the same address.
    EXPECT_EQ(browser->GetRoot(), browser->GetCurrentNode()->GetParent()->GetParent()) << "a node of the new tree";
    // The open columns follow the new tree: Drums lists three files now.
    ASSERT_GE(browser->GetLists().size(), 2u);
    // One row for each top-level node, which would be off if the column still showed the former
    // tree.
    EXPECT_EQ(browser->GetRoot()->GetChildCount(), browser->GetLists()[0]->GetItems().size());
    EXPECT_EQ(3u, browser->GetLists()[1]->GetItems().size());
}

TEST_F(FileBrowserTest, DefaultItemTable)
{
    struct Case {
        std::string label;
        std::string attributes;
        std::string params; // the roles bound
        int textRole;       // the role given text before the build (-1: none)
        std::string text;
        std::string expected; // the current node's path below the resources, "root" or "-"
    };
    // Binds a single role to the parameter P plus its number; the same number serves as textRole,
    // so P2 and 2 belong together in the rows for selected-item-name.
    const auto role = [](const char* name, int id) {
        return std::string("<multiple_params title='") + name + "' param='P" + std::to_string(id) + "'/>";
    };
    // The default item counts when selected-item is bound but empty. A bound path that is gone
    // leads to the first leaf, Drums/Kick.WAV, and not to the default b.wav. With a default item
    // but nothing bound the root stays current, while with neither it is the first leaf again.
    const std::vector<Case> cases = {
        {"default-item, selected-item empty", "default-item='Factory/Drums/Snare.wav'", BrowserBench::RoleParams(), -1,
         "", "Factory/Drums/Snare.wav"},
        {"selected-item", "", BrowserBench::RoleParams(), 0, "<res>Factory/b.wav", "Factory/b.wav"},
        {"selected-item gone", "default-item='Factory/b.wav'", BrowserBench::RoleParams(), 0, "/gone/Old Kick.wav",
         "Factory/Drums/Kick.WAV"},
        {"nothing bound", "default-item='Factory/b.wav'", "", -1, "", "root"},
        {"nothing at all", "", "", -1, "", "Factory/Drums/Kick.WAV"},
        {"selected-item-name only", "", role("selected-item-name", 2), 2, "Snare", "Factory/Drums/Snare.wav"},
        {"selected-item-name unknown", "", role("selected-item-name", 2), 2, "Nope", "Factory/Drums/Kick.WAV"},
    };
    for (const Case& c : cases) {
        LogLines log({"gui", "filesystem"});
        MCBFileBrowser* browser =
            Build("root-folder='Factory' uses-factory-user-path='0' extensions='.wav' " + c.attributes, false,
                  {"Factory/Drums/Kick.WAV", "Factory/Drums/Snare.wav", "Factory/b.wav"}, c.params,
                  [&](BrowserBench& bench) {
                      if (c.textRole >= 0) {
                          std::string text = c.text;
                          // The temporary path is known only once the bench exists, so the table
                          // holds "<res>" in its place; substr(5) cuts off those five characters.
                          if (text.rfind("<res>", 0) == 0)
                              text = bench.Resources().Path() + text.substr(5);
                          // Set before the browser is built, because the current node is chosen
                          // during the build.
                          bench.PresetText(c.textRole, text);
                      }
                  });
        ASSERT_NE(nullptr, browser) << c.label << ": " << mBench->Error();
        const MCBTreeNode* current = browser->GetCurrentNode();
        std::string got = "-";
        if (current == browser->GetRoot())
            got = "root";
        else if (current != nullptr)
            got = current->GetPath(false).substr(Resources().Path().size());
        EXPECT_EQ(c.expected, got) << c.label;
    }
}

TEST_F(FileBrowserTest, ASelectedItemNoLongerOnDiskFallsBackToTheFirstLeafWithItsNameOnly)
{
    LogLines log({"gui", "filesystem"});
    for (const bool legacy : {false, true}) {
        MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
        ASSERT_NE(nullptr, browser) << mBench->Error();
        browser->Open();
        SignalJournal journal;
        // With every signal watched, comparing the whole journal also proves the order and that
        // nothing else was emitted.
        for (const char* signal : IMCBBrowser::kSignalNames)
            journal.Watch<const std::string&>(*browser, signal);
        if (legacy) {
            auto& switchController = dynamic_cast<FakeController&>(
                browser->GetParameterController(browser->RoleId(IMCBBrowser::kLegacyActivated)));
            // The host's value changes just the controller; UpdateViewFromModel makes the browser
            // take it over. What that emits is then thrown away, so the journal starts empty in
            // both rounds.
            switchController.SetIndexFromHost(1);
            browser->UpdateViewFromModel(browser->RoleId(IMCBBrowser::kLegacyActivated));
            journal.Take();
        }
        const std::string gone = Resources().Path() + "Samples/Factory/Old Kick.wav";
        std::vector<char> data(gone.begin(), gone.end());
        // The controller is given raw bytes, so the closing null of the text has to be added by
        // hand.
        data.push_back('\0');
        const auto id = browser->RoleId(IMCBBrowser::kSelectedItem);
        dynamic_cast<FakeController&>(browser->GetParameterController(id)).SetDataFromHost(data);
        browser->UpdateViewFromModel(id);
        // The first leaf is Sub in Bass. The signals nevertheless do not speak of Sub: the path is
        // empty and the name is that of the lost file, or empty as well when the legacy switch is
        // on.
        EXPECT_EQ(browser->GetRoot()->GetFirstLeaf(), browser->GetCurrentNode()) << legacy;
        const Strings signals = journal.Take();
        EXPECT_EQ((Strings{"ItemPathChanged()", legacy ? "ItemNameChanged()" : "ItemNameChanged(Old Kick)",
                           "ParentItemNameChanged()", "FirstColumnItemNameChanged()"}),
                  signals)
            << legacy;
    }
}

TEST_F(FileBrowserTest, DeletableRowsFollowUserFoldersFactoryFlagAndTheSoundDesignMode)
{
    LogLines log({"gui", "filesystem", "MCBFileBrowser"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='u.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->Open();
    browser->AddUserPath(Resources().Path() + "Elsewhere/Linked");
    MCBTreeNode* user = TopNamed(*browser, "Linked");
    ASSERT_NE(nullptr, user);
    // Only nodes with a parent may be passed, since the index is dereferenced unchecked and the
    // root has no row.
    const auto row = [](const MCBTreeNode* node) { return static_cast<int64_t>(*node->GetIndexInParent()); };
    const auto deletable = [&](int32_t column, const MCBTreeNode* node) {
        return browser->GetItemInfo(column, row(node)).isDeletable;
    };
    EXPECT_TRUE(deletable(0, user)) << "a user folder at the top";
    EXPECT_TRUE(deletable(0, TopNamed(*browser, "Bass"))) << "not factory";
    EXPECT_FALSE(deletable(0, TopNamed(*browser, "Drums"))) << "factory";
    // Column 1 shows the children of the selected folder, so a file in Linked has to be selected
    // before its row can be asked for there.
    browser->SelectNode(user->GetChild(0), false, false);
    EXPECT_FALSE(deletable(1, user->GetChild(0))) << "a file inside a user folder";
    // The file inside the user folder is not even asked about.
    browser->DeleteItemWithConfirmation(user->GetChild(0));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(stdfs::exists(Resources().Path() + "Elsewhere/Linked/L.wav"));

    // The sound-design mode makes factory rows deletable.
    const std::string marker =
        ::CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel/sounddesignmode.txt";
    // A marker that was already there would be overwritten below and deleted at the end, so the
    // test stops before touching it.
    ASSERT_FALSE(stdfs::exists(marker)) << "the program's own temporary HOME holds no marker";
    stdfs::create_directories(stdfs::path(marker).parent_path());
    // Set up before the marker is written, so that it goes even when a check fails; left behind,
    // it would switch the mode on for later tests.
    RemovedAtEnd removed{marker};
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next check. No rebuild comes in between: asking for the row is enough to notice the
    // change.
    std::ofstream(marker) << "1";
    EXPECT_TRUE(deletable(0, TopNamed(*browser, "Drums")));
    std::ofstream(marker) << "0";
    EXPECT_FALSE(deletable(0, TopNamed(*browser, "Drums"))) << "a marker starting with 0 keeps the mode off";
}

TEST_F(FileBrowserTest, RemoveFolderAsksAndOkTakesTheUserFolderOffTheListOnly)
{
    LogLines log({"gui", "filesystem", "MCBFileBrowser"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav' user-folders-file='u.json'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->Open();
    const std::string mine = stdfs::canonical(Resources().Path() + "Elsewhere/Linked").string();
    browser->AddUserPath(mine);
    ASSERT_NE(nullptr, TopNamed(*browser, "Linked"));

    // This call only puts the question; list, tree and disk stay as they are until a button is
    // clicked.
    browser->DeleteItemWithConfirmation(TopNamed(*browser, "Linked"));
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ("Remove Folder", Popup().GetTitleComponent()->GetText());
    EXPECT_EQ("Are you sure you want to remove this folder (it will not be deleted from the disk) ?",
              Popup().GetMessageComponent()->GetText());
    Click(*Popup().GetButtons()[1].button);
    EXPECT_EQ(Strings{mine}, browser->GetUserFolders()) << "Cancel";
    EXPECT_NE(nullptr, TopNamed(*browser, "Linked"));

    browser->DeleteItemWithConfirmation(TopNamed(*browser, "Linked"));
    Click(*Popup().GetButtons()[0].button);
    EXPECT_TRUE(browser->GetUserFolders().empty());
    EXPECT_EQ(nullptr, TopNamed(*browser, "Linked")) << "rebuilt without it";
    EXPECT_TRUE(stdfs::exists(mine + "/L.wav"));
    // The removal has reached the list file too, so the folder would not return when the list is
    // read again.
    EXPECT_EQ(std::string::npos, TemporaryFolder::ReadFile(Resources().Path() + "u.json").find("Linked"));

    // A folder that is not empty stays, and so does the tree.
    MCBTreeNode* drums = TopNamed(*browser, "Drums");
    browser->DeleteItemWithConfirmation(drums);
    ASSERT_TRUE(Popup().isVisible());
    Click(*Popup().GetButtons()[0].button);
    // A rebuild makes new nodes, so finding the same pointer shows that the failed deletion left
    // the tree untouched.
    EXPECT_EQ(drums, TopNamed(*browser, "Drums")) << "not rebuilt";
    EXPECT_NE(std::string::npos, log.Dump().find("MCBFileBrowser/error: Failed to remove file")) << log.Dump();
}

TEST_F(FileBrowserTest, WithoutTheBaseFolderAndUserFoldersARebuildKeepsTheTreeShown)
{
    LogLines log({"gui", "filesystem"});
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'");
    ASSERT_NE(nullptr, browser) << mBench->Error();
    browser->Open();
    const std::string before = Shape(*browser->GetRoot());
    const MCBTreeNode* current = browser->GetCurrentNode();
    ASSERT_NE(nullptr, current);
    // The base folder is the resources folder: moved away for the rebuild, then back.
    const std::string base = Resources().Path();
    // The path ends in a slash, which is cut off so that the new name is a sibling of the folder;
    // with the slash it would lie inside the folder being moved.
    const std::string away = base.substr(0, base.size() - 1) + ".away";
    stdfs::rename(base, away);
    log.Clear();
    CallSlot<void()>(*browser, "RefreshData");
    // Moved back before the first check, so the bench has its folder again whatever the checks
    // find.
    stdfs::rename(away, base);
    EXPECT_NE(std::string::npos,
              log.Dump().find("filesystem/error: Root folder \"" + base + "\"not found on disk. Cannot create data tree"))
        << log.Dump();
    EXPECT_EQ(before, Shape(*browser->GetRoot()));
    // The same pointer, not just an equal path: the nodes shown were kept instead of being built
    // anew.
    EXPECT_EQ(current, browser->GetCurrentNode());
    CallSlot<void()>(*browser, "RefreshData");
    EXPECT_EQ(before, Shape(*browser->GetRoot())) << "back on disk";
}

TEST_F(FileBrowserTest, WithoutATextInputPopupTheBuildFails)
{
    // Leaves the popup out of the XML. The browser needs it for Save As, and its absence already
    // stops the build, with the popup named in the error.
    mWithTextInput = false;
    LogLines log({"gui", "filesystem"});
    EXPECT_EQ(nullptr, Build("root-folder='Samples' extensions='.wav'"));
    EXPECT_NE(std::string::npos, mBench->Error().find("TextInputPopup")) << mBench->Error();
}

TEST_F(FileBrowserTest, AnUnreadableFolderIsLoggedAndLeftOut)
{
    // Permission bits do not hold root back, so the folder would be read and the checks below
    // would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    LogLines log({"gui", "filesystem"});
    // The permissions go in the prepare step: before it there is no bench to write to, and after
    // the build the folder would already have been read.
    MCBFileBrowser* browser = Build("root-folder='Samples' extensions='.wav'", true, {}, BrowserBench::RoleParams(),
                                    [&](BrowserBench& bench) {
                                        bench.Resources().Write("Samples/Factory/Locked/Hidden.wav", "x");
                                        stdfs::permissions(bench.Resources().Path() + "Samples/Factory/Locked",
                                                           stdfs::perms::none);
                                    });
    // One folder that can't be read must not cost the whole browser: the build succeeds, and just
    // that folder's contents are absent.
    ASSERT_NE(nullptr, browser) << mBench->Error();
    EXPECT_NE(std::string::npos, log.Dump().find("couldn't be read from the disk")) << log.Dump();
    EXPECT_EQ(std::string::npos, Shape(*browser->GetRoot()).find("Hidden")) << Shape(*browser->GetRoot());
    EXPECT_NE(std::string::npos, Shape(*browser->GetRoot()).find("Drums*(Kick*,Snare*)")) << "the rest is listed";
    // Readable again, so that the temporary folder can go.
    stdfs::permissions(Resources().Path() + "Samples/Factory/Locked", stdfs::perms::owner_all);
}

} // namespace
