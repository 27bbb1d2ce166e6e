#include "Tutorials/TutorialFileReader.h"

#include "DeclarativeUI/builder/SShared.h"
#include "LogLines.h"
#include "Tutorials/TutorialTestSupport.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::TutorialFile;
using Tutorials::TutorialFileReader;
namespace fs = std::filesystem;

using TutorialTesting::TutorialFolder;

std::string Doc(const std::string& body)
{
    return "<?xml version=\"1.0\"?><rootnode>" + body + "</rootnode>";
}

const std::string kNextScreen = "<screen cond=\"next\" title=\"S\"/>";

std::vector<std::string> Errors(const LogLines& log)
{
    return TutorialTesting::GuiErrors(log);
}

struct ReadResult {
    std::vector<Tutorials::Tutorial> tutorials;
    bool hasCategory = true;
    std::vector<uint32_t> paramIds;
    std::string newsTutoName;
};

class TutorialFileReaderTest : public ::testing::Test {
protected:
    TutorialFileReaderTest()
    {
        mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
            return name == "Cutoff" ? 12 : -1;
        };
        mShared.mStringConstants["PRESET_DIR"] = "presets";
    }

    ReadResult ReadFolder(const std::string& newsName = {})
    {
        ReadResult result;
        result.newsTutoName = newsName;
        std::vector<TutorialFile> files;
        TutorialFileReader::ListTutorialFiles(files, mFolder.Root());
        TutorialFileReader::GetTutosAndParams(files, result.tutorials, result.hasCategory, result.paramIds,
                                              result.newsTutoName, mShared, mFolder.Root() + "/");
        return result;
    }

    // Writes one file, reads the folder, and expects exactly one tutorial.
    Tutorials::Tutorial ReadOne(const std::string& body)
    {
        mFolder.Write("one.xml", Doc(body));
        ReadResult result = ReadFolder();
        EXPECT_EQ(result.tutorials.size(), 1u) << mLog.Dump();
        return result.tutorials.empty() ? Tutorials::Tutorial{} : result.tutorials.front();
    }

    LogLines mLog{{"gui"}};
    TutorialFolder mFolder;
    DeclarativeUI::SShared mShared;
};

TEST_F(TutorialFileReaderTest, FindsXmlFilesRecursivelyAndReadsThemByNameThenPath)
{
    for (const char* name : {"b.xml", "B.xml", "a.xml", "sub/a.xml", "x.XML", "notes.txt"})
        mFolder.Write(name, Doc(kNextScreen));
    std::vector<TutorialFile> files;
    TutorialFileReader::ListTutorialFiles(files, mFolder.Root());
    TutorialFileReader::ListTutorialFiles(files, mFolder.Root()); // no path twice
    EXPECT_EQ(files.size(), 4u);

    const ReadResult result = ReadFolder();
    std::vector<std::string> order;
    for (const auto& tutorial : result.tutorials)
        order.push_back(tutorial.name + (tutorial.path.find("/sub/") != std::string::npos ? "(sub)" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "a(sub)", "b"}));
    ASSERT_FALSE(mLog.Lines().empty());
    EXPECT_TRUE(LineIs(mLog.Lines().front(), "gui", "notice", "GetTutosAndParams", "Parsing tutorials"));
    EXPECT_TRUE(Errors(mLog).empty());

    std::vector<TutorialFile> none;
    TutorialFileReader::ListTutorialFiles(none, "");
    TutorialFileReader::ListTutorialFiles(none, mFolder.Root() + "/missing");
    EXPECT_TRUE(none.empty());
}

struct FileCase {
    const char* label;
    std::string body;
    std::string message; // the one error logged; empty: none
    bool kept;
};

TEST_F(TutorialFileReaderTest, FaultyFilesAreLoggedAndLeftOut)
{
    const std::vector<FileCase> cases = {
        {"set before category", "<set/><category title=\"C\"/>" + kNextScreen,
         "Tutorials - The node 'Set' isn't followed by a node 'Screen'", false},
        {"skipped screen", "<set><signal dest=\"D\" slot=\"s\"/></set><screen skip=\"1\"/>" + kNextScreen, "", true},
        {"no cond", "<screen title=\"T\"/>",
         "Tutorials - No condition has been specified to go to the next step : T one", false},
        {"empty cond", "<screen cond=\"\" title=\"T\"/>",
         "Tutorials - No condition has been specified to go to the next step : T one", false},
        {"capital cond", "<screen cond=\"Next\"/>", "Tutorials - The specified condition is unknownNext one", false},
        {"unknown style", "<screen cond=\"next\"><body style=\"fancy\" text=\"x\"/></screen>",
         "Tutorials - Style doesn't exists  : fancy one", false},
        {"missing preset", "<screen cond=\"next\" preset=\"nowhere.ovp\"/>",
         "Tutorials - Preset not found  : nowhere.ovp one", false},
        {"zone without h", "<screen cond=\"next\" title=\"T\"><zone x=\"1\" y=\"2\" w=\"3\"/></screen>",
         "Tutorials - A zone is missing a mandatory argument for step T one", false},
        {"tooltip without text", "<screen cond=\"next\" title=\"T\"><tooltip id=\"a\"/></screen>",
         "Tutorials - A tooltip is missing a mandatory argument for step T one", false},
        {"two empty tooltips",
         "<screen cond=\"next\" title=\"T\"><tooltip id=\"a\" text=\"1\"/><tooltip id=\"a\" text=\"2\"/></screen>",
         "Tutorials - This tooltip already has empty coords T one", false},
        {"one empty tooltip",
         "<screen cond=\"next\" title=\"T\"><tooltip id=\"a\" text=\"1\" x=\"1\" y=\"2\" w=\"3\"/>"
         "<tooltip id=\"a\" text=\"2\"/></screen>",
         "", true},
        {"bad news flag", "<screen cond=\"next\" is-news-tuto=\"yes\"/>", "Tutorials - Error parsing the XML document one\n", false},
        {"bad offset-y", "<screen cond=\"next\"><zone x=\"1\" y=\"1\" w=\"1\" h=\"1\" parent=\"P\" offset-y=\"up\"/></screen>",
         "Tutorials - Error parsing the XML document one\nAttribute offset-y is not a number: up", false},
        {"param without title", "<set><multiple_params param=\"Cutoff\"/></set>" + kNextScreen,
         "Tutorials - Error parsing the XML document one\n", false},
        {"signal without slot", "<screen cond=\"next\"><signal dest=\"D\"/></screen>",
         "Tutorials - Error parsing the XML document one\n", false},
    };
    for (const FileCase& fileCase : cases) {
        SCOPED_TRACE(fileCase.label);
        mFolder.Write("one.xml", Doc(fileCase.body));
        mLog.Clear();
        const ReadResult result = ReadFolder();
        EXPECT_EQ(result.tutorials.size(), fileCase.kept ? 1u : 0u);
        const std::vector<std::string> errors = Errors(mLog);
        if (fileCase.message.empty()) {
            EXPECT_TRUE(errors.empty()) << mLog.Dump();
        } else {
            ASSERT_EQ(errors.size(), 1u) << mLog.Dump();
            // A caught exception's text follows the line feed; only its start is fixed here.
            EXPECT_EQ(errors.front().substr(0, fileCase.message.size()), fileCase.message);
        }
    }
}

TEST_F(TutorialFileReaderTest, ParseErrorIsLoggedAndTheNextFileIsStillRead)
{
    mFolder.Write("a.xml", "<rootnode><screen cond=\"next\"></rootnode>");
    mFolder.Write("b.xml", Doc(kNextScreen));
    mFolder.Write("c.xml", "");                         // empty: silent
    mFolder.Write("d.xml", "<other>" + kNextScreen + "</other>"); // no rootnode: silent
    const ReadResult result = ReadFolder();
    ASSERT_EQ(result.tutorials.size(), 1u);
    EXPECT_EQ(result.tutorials.front().name, "b");
    const std::vector<std::string> errors = Errors(mLog);
    ASSERT_EQ(errors.size(), 1u) << mLog.Dump();
    EXPECT_EQ(errors.front().rfind("Tutorials - Error parsing the XML document a\n", 0), 0u) << errors.front();
}

TEST_F(TutorialFileReaderTest, HostileFilesAreBounded)
{
    mFolder.Write("big.xml", Doc(std::string(TutorialFileReader::kMaxFileBytes, ' ')));
    std::string deep;
    for (int level = 0; level < 5000; ++level)
        deep += "<n>";
    mFolder.Write("deep.xml", "<rootnode>" + deep);
    std::string steps;
    for (std::size_t index = 0; index <= TutorialFileReader::kMaxSteps; ++index)
        steps += kNextScreen;
    mFolder.Write("long.xml", Doc(steps));
    std::string zones = "<screen cond=\"next\">";
    for (std::size_t index = 0; index <= TutorialFileReader::kMaxItemsPerStep; ++index)
        zones += "<zone x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>";
    mFolder.Write("zones.xml", Doc(zones + "</screen>"));
    mFolder.Write("fine.xml", Doc(kNextScreen));

    const ReadResult result = ReadFolder();
    ASSERT_EQ(result.tutorials.size(), 1u);
    EXPECT_EQ(result.tutorials.front().name, "fine");
    const std::vector<std::string> errors = Errors(mLog);
    ASSERT_EQ(errors.size(), 4u) << mLog.Dump();
    EXPECT_EQ(errors[0].rfind("Tutorials - Error parsing the XML document big\nThe file is too large", 0), 0u);
    EXPECT_EQ(errors[1].rfind("Tutorials - Error parsing the XML document deep\n", 0), 0u);
    EXPECT_EQ(errors[2], "Tutorials - Too many steps in long");
    EXPECT_EQ(errors[3], "Tutorials - Too many zones in a step of zones");
}

// A FIFO among the tutorial files stopped the editor's opening for ever: it, and whatever else
// is no regular file within the bound, is refused at once and the other files are read.
TEST_F(TutorialFileReaderTest, FilesThatAreNoRegularFileWithinTheBoundAreRefusedAtOnce)
{
    using namespace std::chrono_literals;
    mFolder.Write("fine.xml", Doc(kNextScreen));
    const std::string hostile = mFolder.Root() + "/hostile.xml";
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, hostile, TutorialFileReader::kMaxFileBytes);
        ReadResult result;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { result = ReadFolder(); }, mFolder.Root()));
        ASSERT_EQ(result.tutorials.size(), 1u) << mLog.Dump();
        EXPECT_EQ(result.tutorials.front().name, "fine");
    }
}

TEST_F(TutorialFileReaderTest, ScreenRecordsFollowTheFile)
{
    const Tutorials::Tutorial tutorial = ReadOne(
        "<set><multiple_params param=\"Cutoff\" title=\"SetToMapped:440\"/>"
        "<multiple_params param=\"7\" title=\"x:0.5\"/><multiple_params param=\"9\" title=\"plain\"/>"
        "<multiple_params param=\"Unknown\" title=\"x:1\"/><signal dest=\"A\" slot=\"s\" value=\"1\"/></set>"
        "<screen cond=\"next\" text=\"Body text\" components=\"A;;B\">"
        "<signal dest=\"B\" slot=\"t\"/><signal dest=\"C\" slot=\"u\" hide=\"1\"/>"
        "<body style=\"header\" text=\"Head\"/><body style=\"image\" path=\"bitmap/tutorials/p.png\"/>"
        "<zone x=\"10px\" y=\"20\" w=\"30\" h=\"40\" id=\"1\" offset-y=\"99\"/>"
        "<zone x=\"1\" y=\"1\" w=\"1\" h=\"1\" hide=\"1\"/>"
        "<zone x=\"5\" y=\"6\" w=\"7\" h=\"8\" parent=\"Main\" offset-y=\"-12\"/>"
        "<tooltip id=\"1\" text=\"first\\nsecond\" x=\"3\" y=\"4\" w=\"50\"/>"
        "</screen><category title=\"After\"/>");
    ASSERT_EQ(tutorial.actions.size(), 2u); // the trailing category leaves an empty step
    const Tutorials::Action& step = tutorial.actions[0];
    ASSERT_EQ(step.params.size(), 2u);
    EXPECT_EQ(step.params[0].paramId, 12u);
    EXPECT_FLOAT_EQ(step.params[0].value, 440.0f);
    EXPECT_TRUE(step.params[0].mapped);
    EXPECT_EQ(step.params[1].paramId, 7u);
    EXPECT_FLOAT_EQ(step.params[1].value, 0.5f);
    EXPECT_FALSE(step.params[1].mapped);
    ASSERT_EQ(step.preSignals.size(), 2u);
    EXPECT_EQ(step.preSignals[0].dest + step.preSignals[0].slot + step.preSignals[0].value, "As1");
    EXPECT_EQ(step.preSignals[1].dest + step.preSignals[1].slot + step.preSignals[1].value, "Bt");

    const Tutorials::Screen& screen = step.screen;
    EXPECT_EQ(screen.title, "one"); // no title: the tutorial's name, and no title text
    ASSERT_EQ(screen.texts.size(), 3u);
    EXPECT_EQ(screen.texts[0].style, 2);
    EXPECT_EQ(screen.texts[0].text, "Body text");
    EXPECT_EQ(screen.texts[1].style, 1);
    EXPECT_EQ(screen.texts[2].style, 8);
    EXPECT_EQ(screen.texts[2].text, "bitmap/tutorials/p.png");
    EXPECT_EQ(screen.components, "A;;B");
    ASSERT_EQ(screen.zones.size(), 2u);
    EXPECT_EQ(screen.zones[0].x, 10);
    EXPECT_EQ(screen.zones[0].h, 40);
    EXPECT_EQ(screen.zones[0].offsetY, 0); // ignored without parent
    EXPECT_EQ(screen.zones[1].parent, "Main");
    EXPECT_EQ(screen.zones[1].offsetY, -12);
    ASSERT_EQ(screen.tooltips.count("1"), 1u);
    const Tutorials::Tooltip& tooltip = screen.tooltips.at("1").front();
    EXPECT_EQ(tooltip.text, "first\nsecond");
    EXPECT_EQ(tooltip.zone.w, 50);
    EXPECT_EQ(tooltip.zone.h, 1);
    EXPECT_FALSE(tooltip.noCoords);
    EXPECT_EQ(tutorial.category, "After");
    EXPECT_TRUE(tutorial.actions[1].screen.title.empty());
}

TEST_F(TutorialFileReaderTest, ByProductsAndCategoryCarrying)
{
    mFolder.Write("a.xml", Doc("<category title=\"Filters\"/>" + kNextScreen));
    mFolder.Write("b.xml", Doc("<set><multiple_params param=\"Cutoff\" title=\"plain\"/>"
                               "<multiple_params param=\"Cutoff\" title=\"x:1\"/></set>" + kNextScreen));
    mFolder.Write("c.xml", Doc("<screen cond=\"next\" is-news-tuto=\"true\"/>"));
    ReadResult result = ReadFolder("old");
    ASSERT_EQ(result.tutorials.size(), 3u);
    for (const auto& tutorial : result.tutorials)
        EXPECT_EQ(tutorial.category, "Filters") << tutorial.name;
    EXPECT_TRUE(result.hasCategory);
    EXPECT_EQ(result.paramIds, (std::vector<uint32_t>{12, 12}));
    EXPECT_EQ(result.newsTutoName, "c");
    ASSERT_EQ(result.tutorials[1].actions.size(), 1u);
    EXPECT_EQ(result.tutorials[1].actions[0].params.size(), 1u); // the title without ":" sets nothing

    fs::remove(mFolder.Root() + "/a.xml");
    fs::remove(mFolder.Root() + "/c.xml");
    result = ReadFolder("old");
    ASSERT_EQ(result.tutorials.size(), 1u);
    EXPECT_EQ(result.tutorials[0].category, "Main Panel");
    EXPECT_FALSE(result.hasCategory);
    EXPECT_EQ(result.newsTutoName, "old"); // no news tutorial: the previous name stays
}

TEST_F(TutorialFileReaderTest, PresetIsLookedForInThePresetFolderFirst)
{
    mFolder.Write("presets/Bank/Lead.ovp", "x");
    const Tutorials::Tutorial tutorial = ReadOne("<screen cond=\"next\" preset=\"PRESET_DIR/Bank/Lead.ovp\"/>");
    ASSERT_EQ(tutorial.actions.size(), 1u);
    EXPECT_EQ(tutorial.actions[0].preset, "presets/Bank/Lead.ovp");
}

} // namespace
