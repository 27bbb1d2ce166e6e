/*
 * Checks the XML helpers built on the parser: attribute lookup and conversion, parsing, saving and
 * building trees, with the exact text of their errors. Most failures arrive as CException, and
 * MessageOf turns one into a string to compare. File tests derive from XmlFilesTest, which gives
 * each a folder of its own and counts its entries after a save to show that no temporary file
 * remains. Unreadable files and failed saves are reported by return value instead, while malformed
 * XML and text that cannot be printed throw.
 */
#include "log/CException.h"
#include "log/CLog.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

namespace fs = std::filesystem;
using xml_tools::DocumentPtr;

// Runs the action and returns the message of the CException it throws. If nothing is thrown the
// test is marked as failed and an empty string comes back, so the caller's comparisons still run.
// An exception of another type passes through to the test framework.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Ondrel::CException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no CException thrown";
    return {};
}

// A fresh folder per test, removed afterwards.
class XmlFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes that run at the same time apart.
        mFolder = fs::temp_directory_path() /
                  ("xmltools-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run may have this very name.
        // Without this step its files would upset the tests that count entries.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = (mFolder / name).string();
        // The temporary stream is closed at the end of this statement, so the content is in the
        // file before the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path mFolder;
};

TEST(XmlUtilsTest, MissingAttributeThrowsAtTheCallersLine)
{
    // File and line are arguments, so the message points at the code that asked for the attribute.
    // The context and its colon appear only when the context is not empty.
    EXPECT_EQ(MessageOf([] { XMLUtils::ThrowIfAttributeMissing(nullptr, "/src/p.cpp", 42, "min", ""); }),
              "Attribute (min) required not defined(/src/p.cpp:42)");
    EXPECT_EQ(MessageOf([] { XMLUtils::ThrowIfAttributeMissing(nullptr, "p.cpp", 7, "max", "Param x"); }),
              "Param x: Attribute (max) required not defined(p.cpp:7)");

    auto doc = xml_tools::ParseString("<a b='1'/>", false);
    EXPECT_NO_THROW(XMLUtils::ThrowIfAttributeMissing(doc->Root()->first_attribute(), "p.cpp", 1, "b", ""));
}

TEST(XmlUtilsTest, AttributeFromTheNodeThenTheStyle)
{
    // Attribute a is on both elements and b on the style alone, which tells the order of the
    // lookup: the node's own attribute wins, and the style fills the gap.
    auto doc = xml_tools::ParseString("<g><n a='own'/><s a='style' b='style b'/></g>", false);
    const auto* node = doc->Root()->first_node("n");
    const auto* style = doc->Root()->first_node("s");
    EXPECT_STREQ(XMLUtils::GetAttribute("a", node, style)->value(), "own");
    EXPECT_STREQ(XMLUtils::GetAttribute("b", node, style)->value(), "style b");
    // Having no style is allowed and simply means there is no second place to look. A missing
    // attribute gives null here, while having neither node nor style throws, as checked below.
    EXPECT_EQ(XMLUtils::GetAttribute("b", node, nullptr), nullptr);
    EXPECT_EQ(XMLUtils::GetAttribute("c", node, style), nullptr);
    // An empty name reads the first attribute: the node's, else the style's.
    EXPECT_STREQ(XMLUtils::GetAttribute("", node, style)->value(), "own");
    // rfind with position 0 matches nowhere but at the start, so this is a test for a prefix. What
    // follows the opening bracket is not compared. The other message checks below use the same
    // form.
    EXPECT_EQ(MessageOf([] { XMLUtils::GetAttribute("a", nullptr, nullptr); }).rfind(
                  "Node null when accessing to attribute a(", 0),
              0u);
}

TEST(XmlUtilsTest, NumbersAndBooleansOfTheGuiDescription)
{
    // The values are expressions: W*2 is 40 with W as 20. The number in big is the largest float,
    // so doubling it leaves the range and is reported as inf.
    auto doc = xml_tools::ParseString(
        "<g><n hover-w='W*2' big='340282346638528859811704183484516925440*2' on='${ON}' off='${HALF}' odd='${NOPE}' "
        "t='true'/><s x='3' hover-x='1+1'/></g>",
        false);
    const auto* node = doc->Root()->first_node("n");
    const auto* style = doc->Root()->first_node("s");
    const XMLUtils::NumericConstants constants{{"W", 20.0}, {"ON", 0.6}, {"HALF", 0.4}};

    // The prefix is put before the name, so this reads hover-w from the node. The next line finds
    // hover-x on the style, where 1+1 gives 2, and without the prefix x is a different attribute
    // with the value 3.
    EXPECT_EQ(XMLUtils::GetOptionalFloatAttribute("w", "hover-", node, style, constants), 40.0f);
    EXPECT_EQ(XMLUtils::GetOptionalFloatAttribute("x", "hover-", node, style, constants), 2.0f);
    EXPECT_EQ(XMLUtils::GetOptionalFloatAttribute("x", "", node, style, constants), 3.0f);
    // An attribute found in neither place gives no value, which a caller can tell from a real 0.
    EXPECT_FALSE(XMLUtils::GetOptionalFloatAttribute("y", "", node, style, constants).has_value());
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetOptionalFloatAttribute("big", "", node, style, constants); })
                  .rfind("attribute big too big: inf (max 340282346638528859811704183484516925440.000000)(", 0),
              0u);
    // The fifth argument is the value for a missing attribute and the last one the largest value
    // accepted. So 40 passes under 100 and throws above 10, and the missing "none" gives 1.5.
    EXPECT_EQ(XMLUtils::GetFloatAttribute("hover-w", node, style, constants, 1.0f, 100.0f), 40.0f);
    EXPECT_EQ(XMLUtils::GetFloatAttribute("none", node, style, constants, 1.5f, 100.0f), 1.5f);
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetFloatAttribute("hover-w", node, style, constants, 1.0f, 10.0f); })
                  .rfind("attribute hover-w too big: 40.000000 (max 10.000000)(", 0),
              0u);

    // A whole "${NAME}" of a numeric constant reads as the rounded constant.
    EXPECT_EQ(XMLUtils::GetOptionalBoolAttribute("on", node, style, constants), true);
    // ON is 0.6 and rounds to 1, which is true; HALF is 0.4 and rounds to 0, which is false.
    EXPECT_EQ(XMLUtils::GetOptionalBoolAttribute("off", node, style, constants), false);
    EXPECT_EQ(XMLUtils::GetOptionalBoolAttribute("t", node, style, constants), true);
    EXPECT_FALSE(XMLUtils::GetOptionalBoolAttribute("none", node, style, constants).has_value());
    // A name that is not among the constants is an error, and the message quotes the reference as
    // written.
    EXPECT_NE(MessageOf([&] { XMLUtils::GetOptionalBoolAttribute("odd", node, style, constants); }).find("${NOPE}"),
              std::string::npos);
    // Plain text that is not a "${NAME}" reference throws too. The empty string on the right is
    // what MessageOf returns when nothing was thrown.
    EXPECT_NE(MessageOf([&] { XMLUtils::ResolveConstantReference("2", "a", "n", constants); }), "");
}

TEST(XmlToolsTest, MandatoryNodeMessageKeepsItsTrailingSpace)
{
    // This message has a blank before the bracket and the one for attributes has none, so the two
    // texts cannot share one format.
    EXPECT_EQ(MessageOf([] { xml_tools::CheckMandatoryNode(nullptr, "ui.cpp", 9, "layouts", ""); }),
              "Node (layouts) required not defined (ui.cpp:9)");
    EXPECT_EQ(MessageOf([] { xml_tools::CheckMandatoryNode(nullptr, "ui.cpp", 9, "X", "gui.xml"); }),
              "gui.xml: Node (X) required not defined (ui.cpp:9)");
    auto doc = xml_tools::ParseString("<rootnode/>", false);
    EXPECT_NO_THROW(xml_tools::CheckMandatoryNode(doc->Root(), "ui.cpp", 9, "rootnode", ""));
}

TEST(XmlToolsTest, BooleansAcceptExactlyFourTexts)
{
    EXPECT_TRUE(xml_tools::GetBoolAttributeValue("1", "n", "a"));
    EXPECT_TRUE(xml_tools::GetBoolAttributeValue("true", "n", "a"));
    EXPECT_FALSE(xml_tools::GetBoolAttributeValue("0", "n", "a"));
    EXPECT_FALSE(xml_tools::GetBoolAttributeValue("false", "n", "a"));
    // Upper case, a leading blank, another word and empty text are each refused: nothing is
    // trimmed and nothing defaults to false.
    for (const char* bad : {"True", " 1", "yes", ""}) {
        const std::string message = MessageOf([&] { xml_tools::GetBoolAttributeValue(bad, "knob", "visible"); });
        EXPECT_EQ(message.rfind("Invalid argument for attribute visible in node knob: required one of 0, false, 1, "
                                "true instead of : " + std::string(bad) + "(",
                                0),
                  0u)
            << message;
    }

    // With an attribute at hand its name in the message comes from the attribute itself, and the
    // caller supplies just the node's name. For a null attribute the message can therefore name
    // the node alone.
    auto doc = xml_tools::ParseString("<knob visible='true' hidden='x'/>", false);
    const auto* knob = doc->Root();
    EXPECT_TRUE(xml_tools::GetBoolAttribute(knob->first_attribute("visible"), "knob"));
    EXPECT_NE(MessageOf([&] { xml_tools::GetBoolAttribute(knob->first_attribute("hidden"), "knob"); })
                  .find("Invalid argument for attribute hidden in node knob"),
              std::string::npos);
    EXPECT_EQ(MessageOf([&] { xml_tools::GetBoolAttribute(nullptr, "knob"); }).rfind("Attribute empty for node knob(", 0),
              0u);
}

TEST(XmlToolsTest, AttributeValuesAreLookedUpByExactName)
{
    // Second stands before second, so a lookup that ignored case would return 2. Likewise "secon"
    // would find something if a part of a name were enough.
    auto doc = xml_tools::ParseString("<n first='1' Second='2' second='3' empty=''/><bare/>", false);
    const auto* node = doc->Root();
    EXPECT_EQ(xml_tools::GetAttributeValue(node, "second"), "3");
    // An empty name reads the first attribute. The bare element has none, so there the same call
    // throws, with nothing between the brackets.
    EXPECT_EQ(xml_tools::GetAttributeValue(node, ""), "1");
    // An attribute that is present but empty returns its empty value and is not treated as
    // missing.
    EXPECT_EQ(xml_tools::GetAttributeValue(node, "empty"), "");
    EXPECT_EQ(MessageOf([&] { xml_tools::GetAttributeValue(node, "secon"); }).rfind(
                  "Attribute (secon) required not defined(", 0),
              0u);
    EXPECT_EQ(MessageOf([&] { xml_tools::GetAttributeValue(node->next_sibling(), ""); }).rfind(
                  "Attribute () required not defined(", 0),
              0u);
}

TEST(XmlToolsTest, VersionAttributeSplitsAtTheFirstTwoDots)
{
    struct Case {
        std::string version;
        int major, minor, patch;
    };
    for (const Case& c : std::vector<Case>{{"1.2.3", 1, 2, 3}, {"1.2.3.4", 1, 2, 3}, {" 10.-2.7x", 10, -2, 7}}) {
        auto doc = xml_tools::ParseString("<n version='" + c.version + "'/>", false);
        int major = 0, minor = 0, patch = 0;
        EXPECT_TRUE(xml_tools::GetVersionAttribute(doc->Root(), major, minor, patch));
        // Compares the three numbers at once as tuples of references.
        EXPECT_EQ(std::tie(major, minor, patch), std::tie(c.major, c.minor, c.patch)) << c.version;
    }

    auto messageFor = [](const std::string& version) {
        auto doc = xml_tools::ParseString("<n version='" + version + "'/>", false);
        int major, minor, patch;
        return MessageOf([&] { xml_tools::GetVersionAttribute(doc->Root(), major, minor, patch); });
    };
    EXPECT_EQ(messageFor("12").rfind("Version without . : 12(", 0), 0u);
    EXPECT_EQ(messageFor("1.2").rfind("Version without 2 . : 1.2(", 0), 0u);

    // Both dots are there but nothing stands between them, so the middle number cannot be read.
    // That failure is a std::invalid_argument and not a CException, which MessageOf would not
    // catch.
    auto doc = xml_tools::ParseString("<n version='1..3'/><m/>", false);
    int major, minor, patch;
    EXPECT_THROW(xml_tools::GetVersionAttribute(doc->Root(), major, minor, patch), std::invalid_argument);
    EXPECT_EQ(MessageOf([&] { xml_tools::GetVersionAttribute(doc->Root()->next_sibling(), major, minor, patch); })
                  .rfind("Attribute (version) required not defined(", 0),
              0u);
}

TEST(XmlToolsTest, ParseErrorsNameTheSourceMessageAndLocation)
{
    struct Case {
        std::string text;
        std::string expected; // message after the source name
    };
    // The location quotes the text from where the parser stopped. It ends after the first '>',
    // before a line break, or after 100 characters, whichever comes first: "b>c" is cut to "b>",
    // and 150 letters y to 100. At the end of the data it is empty.
    const std::vector<Case> cases = {
        {"<a>", "with message: \"unexpected end of data\"\nat location: "},
        {"<a></a>junk", "with message: \"expected <\"\nat location: junk"},
        {"<a><>b</a>", "with message: \"expected element name\"\nat location: >"},
        {"<a b=1\nx/>", "with message: \"expected ' or \"\"\nat location: 1"},
        {"<a>" + std::string(150, 'x') + "</a>" + std::string(150, 'y'),
         "with message: \"expected <\"\nat location: " + std::string(100, 'y')},
        {"<a/>b>c", "with message: \"expected <\"\nat location: b>"},
    };
    for (const Case& c : cases) {
        const std::string message = MessageOf([&] { xml_tools::ParseString(c.text, false); });
        EXPECT_EQ(message.rfind("Failed to parse file: <string>\n" + c.expected + "(", 0), 0u) << message;
    }
    // Empty text is refused with the same kind of exception.
    EXPECT_EQ(MessageOf([] { xml_tools::ParseString("", false); }).rfind("Failed to parse file: <string>\n", 0), 0u);
}

TEST(XmlToolsTest, FullParseKeepsDeclarationAndChecksClosingTags)
{
    const std::string text = "<?xml version=\"1.0\"?><!-- c --><rootnode><a></b></rootnode>";
    // The quick parse drops the declaration and the comment, so the root is the document's first
    // node. It also accepts </b> as the end of <a>, which the full parse below refuses.
    auto plain = xml_tools::ParseString(text, false);
    ASSERT_NE(plain->Root(), nullptr);
    EXPECT_STREQ(plain->Root()->name(), "rootnode");
    EXPECT_EQ(plain->Document().first_node(), plain->Root());

    EXPECT_NE(MessageOf([&] { xml_tools::ParseString(text, true); }).find("invalid closing tag name"),
              std::string::npos);
    // With the declaration kept the first node is no longer the root, and Root must step over it.
    auto full = xml_tools::ParseString("<?xml version=\"1.0\"?><rootnode/>", true);
    EXPECT_EQ(full->Document().first_node()->type(), rapidxml::node_declaration);
    EXPECT_STREQ(full->Root()->name(), "rootnode");
}

TEST_F(XmlFilesTest, UnreadableFilesParseToFalseWithoutThrowing)
{
    // A missing file, an empty file and a folder: three ways to have no text to parse, all with
    // the same result.
    const std::vector<std::string> paths = {(mFolder / "missing.xml").string(), Write("empty.xml", ""),
                                            mFolder.string()};
    for (const std::string& path : paths) {
        DocumentPtr doc = std::make_unique<xml_tools::Document>();
        // Filled beforehand to show that a failed read empties the buffer and leaves no old text
        // in it.
        std::string buffer = "old";
        EXPECT_FALSE(xml_tools::ParseFile(path, doc, buffer, false)) << path;
        EXPECT_EQ(xml_tools::ParseFileAndGetRootNode(path, doc, buffer, false), nullptr) << path;
        EXPECT_TRUE(buffer.empty());
    }
}

TEST_F(XmlFilesTest, RootNodeIsTheFirstTopLevelRootnode)
{
    DocumentPtr doc = std::make_unique<xml_tools::Document>();
    std::string buffer;
    // The file starts with a UTF-8 byte order mark, which must not disturb the parser, and another
    // top-level element stands before the wanted one.
    const std::string path = Write("a.xml", "\xEF\xBB\xBF<other/><rootnode k='v'><x/></rootnode>");
    auto* root = xml_tools::ParseFileAndGetRootNode(path, doc, buffer, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(xml_tools::GetAttributeValue(root, "k"), "v");

    // The name must match exactly: "rootnodes" merely begins with it, so the file parses but has
    // no root node to return.
    const std::string other = Write("b.xml", "<rootnodes/>");
    EXPECT_EQ(xml_tools::ParseFileAndGetRootNode(other, doc, buffer, false), nullptr);

    // A file that can be read but is malformed throws, unlike the unreadable ones above. The
    // message names the path where text from memory is shown as <string>, and the location is
    // empty because the data ended.
    const std::string bad = Write("c.xml", "<rootnode>");
    const std::string message = MessageOf([&] { xml_tools::ParseFile(bad, doc, buffer, false); });
    EXPECT_EQ(message.rfind("Failed to parse file: " + bad + "\nwith message: \"unexpected end of data\"\nat location: (", 0),
              0u)
        << message;
}

TEST_F(XmlFilesTest, NewDocumentSavesAsDeclarationAndEmptyRoot)
{
    DocumentPtr doc = std::make_unique<xml_tools::Document>();
    // Adds both the declaration and an empty root element, and returns the root. Without a
    // document it returns null.
    auto* root = xml_tools::AddDeclaration(doc);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name(), "rootnode");
    EXPECT_EQ(xml_tools::AddDeclaration(DocumentPtr()), nullptr);

    const std::string path = (mFolder / "new.xml").string();
    ASSERT_TRUE(xml_tools::SaveFile(path, doc));
    // The second newline at the end belongs to the printed document, not to the root element.
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n");
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
    // The new file has the permissions any new file gets, not a private temporary file's.
    EXPECT_EQ(fs::status(path).permissions(), fs::status(Write("reference.xml", "")).permissions());
}

// A link where the file is saved is replaced by the file: what it names, anywhere, is never written.
TEST_F(XmlFilesTest, SavingWhereALinkIsReplacesTheLinkAndLeavesTheLinkedFile)
{
    DocumentPtr doc = std::make_unique<xml_tools::Document>();
    xml_tools::AddDeclaration(doc);
    const std::string real = Write("real.xml", "old");
    // Permissions narrower than a new file usually gets, so that a save reaching through the link
    // would show in them as well as in the content.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = (mFolder / "link.xml").string();
    fs::create_symlink(real, link);

    ASSERT_TRUE(xml_tools::SaveFile(link, doc));
    // is_symlink looks at the entry itself and does not follow it, so this proves that the link is
    // gone.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Read(link), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n");
    EXPECT_EQ(Read(real), "old");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The two entries are link.xml, now an ordinary file, and real.xml.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 2);
}

TEST_F(XmlFilesTest, SaveFailuresReturnFalseAndKeepTheTarget)
{
    DocumentPtr doc = std::make_unique<xml_tools::Document>();
    auto* root = xml_tools::AddDeclaration(doc);
    // Missing parent folders are not created; the save just fails.
    EXPECT_FALSE(xml_tools::SaveFile((mFolder / "no/such/folder.xml").string(), doc));
    EXPECT_FALSE(xml_tools::SaveFile((mFolder / "x.xml").string(), DocumentPtr()));
    // A device where every write fails ("full"), made in the test folder so
    // that no system file is ever at stake; needs the right to make devices.
    const std::string full = (mFolder / "full").string();
    // Making a device usually needs root. Where it is refused this part is skipped and the rest of
    // the test still runs.
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        EXPECT_FALSE(xml_tools::SaveFile(full, doc));
        // The failed save must not have put an ordinary file in the device's place.
        EXPECT_TRUE(fs::is_character_file(full));
        // Removed at once, since the entry count at the end expects keep.xml alone.
        fs::remove(full);
    }

    // Invalid UTF-8 fails while printing to memory: the old file stays whole.
    const std::string path = Write("keep.xml", "previous content");
    // The last byte opens a two-byte character that never ends, so the printer throws in the
    // middle of the value.
    xml_tools::AddAttribute(*doc, root, "bad", "ok\xC3");
    // The exception of the UTF-8 library comes out unchanged, neither wrapped in a CException nor
    // turned into false.
    EXPECT_THROW(xml_tools::SaveFile(path, doc), utf8::not_enough_room);
    EXPECT_EQ(Read(path), "previous content");
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
}

TEST(XmlToolsTest, BuildersCopyNamesValuesAndTrees)
{
    xml_tools::Document doc;
    // A variable and not a literal, because it is overwritten further down. The new text has the
    // same length and fits the same buffer, so a node that had kept a pointer to it would then be
    // called XXXX.
    std::string name = "knob";
    auto* parent = xml_tools::AddNode(doc, "parent", nullptr);
    auto* node = xml_tools::AddNode(doc, name, parent);
    xml_tools::AddAttribute(doc, node, std::string("id"), std::string("k1"));
    xml_tools::AddAttribute(doc, node, "min", "0");
    name = "XXXX"; // the node keeps its own copy
    EXPECT_STREQ(node->name(), "knob");
    EXPECT_EQ(parent->first_node(), node);
    EXPECT_EQ(xml_tools::PrintToString(parent), "<parent>\n\t<knob id=\"k1\" min=\"0\"/>\n</parent>\n");

    // The source is a document of its own, so the copies made below take their nodes from one
    // document into another.
    auto source = xml_tools::ParseString("<s a='1' b='2'>text<c x='y'><d/></c></s>", false);
    // The copy gets the new name t, while the attributes and the elements below keep theirs.
    auto* copy = xml_tools::CopyNode(doc, "t", nullptr, source->Root()->first_node("c"));
    EXPECT_EQ(xml_tools::PrintToString(copy), "<t x=\"y\">\n\t<d/>\n</t>\n");
    auto* copyWithText = xml_tools::CopyNode(doc, "u", nullptr, source->Root());
    // Text children become nameless elements; values are not copied.
    EXPECT_EQ(xml_tools::PrintToString(copyWithText), "<u a=\"1\" b=\"2\">\n\t</>\n\t<c x=\"y\">\n\t\t<d/>\n\t</c>\n</u>\n");
}

} // namespace
