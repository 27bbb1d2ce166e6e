/*
 * Writes small XML files into a temporary folder, reads them with ControllerDefinitionReader and
 * checks the definitions, the listed names, the error texts and the log. Load writes the main
 * file, parses it and fills mSet; ErrorOf wraps Load and turns a thrown definition error into its
 * text. Loading and listing are two separate paths: loading checks the definitions and takes
 * includes named by the main file, while listing collects names through nested includes. The last
 * tests put bounds on include depth, repetition, file kind and size, and on the time taken.
 */
#include "log/CException.h"
#include "ContentLoaderTestSupport.h"
#include "ControllerTestSupport.h"
#include "Midi/ControllerDefinitionReader.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using Ondrel::WrapperLib::ControllerActionType;
using Ondrel::WrapperLib::ControllerDefinition;
using Ondrel::WrapperLib::ControllerDefinitionReader;
using Ondrel::WrapperLib::ControllerDefinitionSet;
using Ondrel::WrapperLib::ControllerParamInfo;

// Cutoff 12, Resonance 13, Mode 14 (three items, which lists must match, and three value names).
ControllerParamInfo TestParams()
{
    ControllerParamInfo params;
    // An unknown name gives -1, which the reader reports as "bad parameter name".
    params.mIdOfName = [](const std::string& name) {
        static const std::map<std::string, int32_t> ids{{"Cutoff", 12}, {"Resonance", 13}, {"Mode", 14}};
        const auto found = ids.find(name);
        return found != ids.end() ? found->second : -1;
    };
    params.mValueNameCount = [](int32_t id) { return id == 14 ? 3 : 0; };
    // Here -1 means that no count is demanded: Resonance loads with a list of two items, while two
    // items for Mode are an error.
    params.mRequiredItemCount = [](int32_t id) { return id == 14 ? 3 : -1; };
    return params;
}

class ControllerDefinitions : public ::testing::Test {
protected:
    ControllerDefinitions() { CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug); }

    // The main file with a default controller "c" and body; loads it into mSet.
    bool Load(const std::string& body, const std::string& defaultNode = R"(<defaultcontroller name="c"/>)")
    {
        // mPath is set here, so a test that compares with the main file's path has to call Load or
        // ErrorOf first. The default node comes before the body, and both are replaced on the next
        // call.
        mPath = mFolder.Write("controllers/main.xml", "<rootnode>" + defaultNode + body + "</rootnode>");
        // The document and the buffer live until the end of the function, so the tree under root
        // stays valid while the reader walks through it.
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const auto* root = xml_tools::ParseFileAndGetRootNode(mPath, document, buffer, false);
        return Reader().Load(mSet, root, mPath);
    }
    // The message of the definition error that loading body throws.
    std::string ErrorOf(const std::string& body, const std::string& defaultNode = R"(<defaultcontroller name="c"/>)")
    {
        // Just the definition error is caught. Another kind of exception leaves the function and
        // fails the test under its own name.
        try {
            Load(body, defaultNode);
        } catch (const Ondrel::CException& error) {
            return error.what();
        }
        // A body that loads without an error gives this text, so the comparison fails with a
        // readable message.
        return "(no error)";
    }
    // A new reader is made for each call with the current mExtraFile, so a test sets that path
    // before it loads.
    ControllerDefinitionReader Reader() const { return ControllerDefinitionReader(TestParams(), mExtraFile); }
    const ControllerDefinition& C() const { return mSet.Find("c"); }

    ControllerLogRecorder mLog;
    ContentTest::TempFolder mFolder;
    ControllerDefinitionSet mSet;
    std::string mPath;
    std::string mExtraFile;
};

// A controller "c" with one output and the actions given.
std::string Controller(const std::string& actions, const std::string& attributes = {})
{
    // The output name is there because a controller without one is an error by itself and would
    // hide the error under test. Attributes go right behind a closing quote, so they must begin
    // with a space.
    return R"(<controller name="c" midiname="Out")" + attributes + ">" + actions + "</controller>";
}

TEST_F(ControllerDefinitions, EveryDefinitionErrorHasItsOwnText)
{
    struct Case {
        std::string body;
        std::string message; // after the main file's path when it starts with ':'
    };
    // The rows differ from a valid definition in one point each, so that the intended check is the
    // one that answers. Version 3 is known but has no set_value, while version 4 is past the
    // maximum; the two give different texts. Control numbers may be sums: "70+4" is 74 and
    // collides with the plain 74. On values are tested just outside both ends of their range, at
    // -1 and 128.
    const Case cases[] = {
        {R"(<controller name="c" midiname="A" midiname="B" inputname="X"/>)",
         ": c : there must be as much midi input names as output names.(or don't give any input name to use the "
         "same as output)."},
        {R"(<controller name="c" outputname="A"/>)",
         ": c : outputname is not supported on the main <controller> node. Please use one <device> node per "
         "inputname/outputname pair."},
        {R"(<controller name="c"><device midiname="A" inputname="B"/></controller>)",
         ": c : In device nodes, you must give both outputname and inputname, or just midiname by itself."},
        {R"(<controller name="c"><device outputname="A"/></controller>)",
         ": c : In device nodes, you must give both outputname and inputname, or just midiname by itself."},
        {R"(<controller name="c"/>)",
         ": c : You must give at least 1 output name (the prefered way is to have a <device> node for each "
         "outputname + inputname)."},
        {R"(<controller name="c" midiname="A" midiforward="2"/>)", ": midiforward: expected (0/1/all/parts), got '2'."},
        {R"(<controller name="c" midiname="A" patchid_global="x1"/>)", ": attribute patchid_global is not a number: 'x1'"},
        {Controller(R"(<action type="set_value" version="3" param="Cutoff" itemid="1"/>)"),
         "c: Action 'set_value' not supported by protocol version 3"},
        {Controller(R"(<action type="set_value" version="4" param="Cutoff" itemid="1"/>)"),
         "c: Bad version for action node: '4'. Max version is 3"},
        {Controller(R"(<action type="set_value" param="Cutoff" itemid="1"/>)"),
         "Attribute (version) required not defined"},
        {Controller(R"(<action type="set_value" version="v2" param="Cutoff" itemid="1"/>)"),
         ": attribute version is not a number: 'v2'"},
        {Controller(R"(<action type="foo" version="1" param="Cutoff"/>)"), "c: Unknown midi message type 'foo'"},
        {Controller(R"(<action type="lcd" version="2" init="1"/>)"),
         "c: lcd or soft_connect action can't be done at init."},
        {Controller(R"(<action type="set_value" version="1" itemid="1"/>)"),
         "  c: single action node requires \"init\" \"on_close\" or \"param\" attribute.\n  Did you mean \"actions\" "
         "instead of \"action\" ?\n"},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1"/>)"
                    R"(<action type="set_led" version="1" param="Cutoff" itemid="2"/>)"),
         "c: param Cutoff has been assigned twice."},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1"/>)"
                    R"(<actions type="set_led" version="1"><param param="Cutoff" itemid="2"/></actions>)"),
         "c: paramid 12 have been assigned two times."},
        {Controller(R"(<actions type="set_value" version="1"><control control="74" itemid="1"/>)"
                    R"(<control control="70+4" itemid="2"/></actions>)"),
         "c: cc 74 has been assigned twice."},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1" onvalue="128"/>)"),
         "c: onvalue must be between 0 and 127."},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1" onvalue="-1"/>)"),
         "c: onvalue must be between 0 and 127."},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1" onvalue="abc"/>)"),
         "c: Bad onvalue: abc"},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff" itemid="1" onlyfromcc="true" )"
                    R"(transmitfromcc="1"/>)"),
         "c: onlyfromcc can't be used with transmitfromcc, transmitfromrpn or transmitfromother."},
        {Controller(R"(<action type="set_value" version="1" param="Cutoff"><item itemid="0"/></action>)"),
         "c: cannot have itemid=0. You must use all_items_off='1' (all others items are off)"},
        {Controller(R"(<action type="set_value" version="1" param="Mode"><item itemid="1"/><item itemid="2"/>)"
                    R"(</action>)"),
         "c: nb items (2) MUST BE EQUAL to param nb items (3)"},
        {Controller(R"(<action type="set_value" version="1" param="Nothing" itemid="1"/>)"),
         "c: bad parameter name: Nothing"},
        {R"(<standalone openalloutputs="1" enablemidioutput="0"/>)" + Controller(""),
         "<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible."},
        {R"(<standalone openallports="1" openallinputs="1"/>)" + Controller(""),
         "<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body);
        const std::string error = ErrorOf(test.body);
        // This must come after ErrorOf, which sets mPath. Some messages begin with the file's path
        // and others with the controller's name; the leading colon tells them apart.
        const std::string expected = test.message[0] == ':' ? mPath + test.message : test.message;
        // Finding the text at position 0 tests for a prefix, so the message may go on after the
        // expected part.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    // Without a defaultcontroller node the load fails, even though the controller itself is fine.
    EXPECT_EQ(ErrorOf(Controller(""), "").rfind("Node (defaultcontroller) required not defined ", 0), 0u);
}

TEST_F(ControllerDefinitions, NamesAndControllerOptionsAreRead)
{
    // The attribute midiname may be repeated within a node. It adds its name to the outputs and
    // the inputs alike, while a device node adds one name to each list, so both lists stay equally
    // long.
    ASSERT_TRUE(Load(R"(<controller name="c" midiname="A" midiname="B" substr="1" patchid_global="0x10" )"
                     R"(openoutput="0" midiforward="parts"><device outputname="O" inputname="I"/></controller>)"
                     R"(<controller name="d" midiname="D" midiforward="all" sleep_between_messages="false"/>)"
                     R"(<controller name="e" midiname="E" midiforward="0"/>)"));
    EXPECT_EQ(C().mOutputNames, (std::vector<std::string>{"A", "B", "O"}));
    EXPECT_EQ(C().mInputNames, (std::vector<std::string>{"A", "B", "I"}));
    EXPECT_EQ(C().mSubstringMatch, 1);
    // Numbers may be written in hex: 0x10 is 16.
    EXPECT_EQ(C().mPatchIdGlobal, 16);
    EXPECT_FALSE(C().mOpenOutput);
    // The words become numbers: "parts" is 2, "all" is 1 and "0" is 0.
    EXPECT_EQ(C().mMidiForward, 2);
    EXPECT_EQ(mSet.Find("d").mMidiForward, 1);
    EXPECT_FALSE(mSet.Find("d").mSleepBetweenMessages);
    EXPECT_EQ(mSet.Find("e").mMidiForward, 0);
    EXPECT_EQ(mSet.mDefaultControllerName, "c");
    // Looking up an unknown name doesn't fail; it gives a definition whose name is empty, which is
    // what a caller can test for.
    EXPECT_TRUE(mSet.Find("unknown").mName.empty());
}

TEST_F(ControllerDefinitions, ActionsTakeTheirRolesVersionsValuesAndItems)
{
    // One controller holds the different places an action can go: by parameter, by control number,
    // at init and on close. Mode gets three string values to match its three value names.
    ASSERT_TRUE(Load(Controller(
        R"(<action type="rpn" param="Cutoff" itemid="0" onvalue="0x7F" onlyfromcc="true"/>)"
        R"(<action type="set_value" version="1" param="Resonance" onlyfromcc="false"><item all_items_off="1"/>)"
        R"(<item itemid="5"/></action>)"
        R"(<action type="lcd" version="2" on_close="1"/>)"
        R"(<action type="set_led_color_string" version="3" param="Mode" itemid="2"><value string="0x0A1B"/>)"
        R"(<value string="0xABC"/><value string="red"/></action>)"
        R"(<actions type="set_property" version="3" index="3"><control control="74" itemid="1"/>)"
        R"(<init itemid="2"/></actions>)"
        R"(<flags singleinstance_link="1" display_values="true"/><flags display_values="0"/>)")));
    const ControllerDefinition& c = C();
    const auto& rpn = c.mParamActions.at(12);
    EXPECT_EQ(rpn.mType, ControllerActionType::Rpn);
    // The rpn action names no version and gets 1, whereas set_value without a version is an error.
    // It may also have item 0, which set_value refuses in an item list.
    EXPECT_EQ(rpn.mProtocolVersion, 1u);
    EXPECT_EQ(rpn.mItemId, 0);
    EXPECT_EQ(rpn.mOnValue, 127);
    // onlyfromcc="true" leaves CC as the one source. The "false" on the next action is not the
    // same as leaving it out: it turns CC and RPN off and keeps the other sources.
    EXPECT_TRUE(rpn.mTransmitFromCC);
    EXPECT_FALSE(rpn.mTransmitFromRPN);
    EXPECT_FALSE(rpn.mTransmitFromOther);
    const auto& value = c.mParamActions.at(13);
    // The entry with all_items_off is stored as item 0, in the position where it stood in the
    // file.
    EXPECT_EQ(value.mItemIds, (std::vector<int32_t>{0, 5}));
    EXPECT_FALSE(value.mTransmitFromCC);
    EXPECT_FALSE(value.mTransmitFromRPN);
    EXPECT_TRUE(value.mTransmitFromOther);
    ASSERT_EQ(c.mCloseActions.size(), 1u);
    EXPECT_EQ(c.mCloseActions[0].mType, ControllerActionType::Lcd);
    // A value starting with 0x is turned into bytes, so 0x0A1B becomes two of them. 0xABC has
    // three digits, which don't form whole bytes, and gives an empty text that still holds its
    // place in the list. "red" is kept as written.
    EXPECT_EQ(c.mParamActions.at(14).mStringValues, (std::vector<std::string>{"\x0A\x1B", "", "red"}));
    const auto& control = c.mControlActions.at(74);
    EXPECT_EQ(control.mControl, 74);
    // An action for a control has no parameter, shown by -1. The index 3 comes from the enclosing
    // actions node, as do the type and version.
    EXPECT_EQ(control.mParamId, -1);
    EXPECT_TRUE(control.mOnlyIfChanged);
    EXPECT_EQ(control.mIndex, 3);
    ASSERT_EQ(c.mInitActions.size(), 1u);
    EXPECT_EQ(c.mInitActions[0].mType, ControllerActionType::SetProperty);
    // Later flags nodes change earlier ones: display_values is switched on by the first and off by
    // the second, so one flag is left.
    EXPECT_EQ(c.mFlags, Ondrel::WrapperLib::kSingleInstanceLink);
}

TEST_F(ControllerDefinitions, StandaloneOptionsAndTheDefaultController)
{
    ASSERT_TRUE(Load(R"(<standalone openalloutputs="1" midiinputs="A, B,,C"/>)" + Controller(""),
                     R"(<defaultcontroller name="Missing"/>)"));
    // Output is enabled here without being asked for; writing enablemidioutput="0" beside
    // openalloutputs="1" is an error.
    EXPECT_TRUE(mSet.mStandalone.mEnableMidiOutput);
    EXPECT_TRUE(mSet.mStandalone.mOpenAllOutputs);
    // The list is split at commas and empty parts are dropped, but spaces stay: " B" keeps its
    // leading one.
    EXPECT_EQ(mSet.mStandalone.mMidiInputs, (std::vector<std::string>{"A", " B", "C"}));
    // The default controller that no file defines: an empty definition at the end.
    ASSERT_EQ(mSet.mDefinitions.size(), 2u);
    EXPECT_EQ(mSet.mDefinitions.back().mName, "Missing");
    EXPECT_TRUE(mSet.mDefinitions.back().mOutputNames.empty());
}

TEST_F(ControllerDefinitions, IncludesAndTheExtraFileComeAfterTheMainFileAndBadOnesAreSkipped)
{
    // This file defines "c" a second time. The lookup must still find the main file's definition,
    // so the output is "Out" and not "FromInclude".
    mFolder.Write("controllers/more.xml", R"(<rootnode><controller name="c" midiname="FromInclude"/>)"
                                          R"(<controller name="i" midiname="I"/></rootnode>)");
    mFolder.Write("controllers/empty.xml", "");
    // The extra file begins with a UTF-8 byte order mark, which must not stop it from being
    // parsed.
    mExtraFile = mFolder.Write("Shared/controllers/Orvex V3.xml",
                               "\xEF\xBB\xBF<rootnode><controller name=\"x\" midiname=\"X\"/></rootnode>");
    // Include names are relative to the folder of the main file. The empty file and the absent one
    // are logged with the same text, and the load still succeeds.
    ASSERT_TRUE(Load(Controller("") + R"(<include controllers="more.xml"/><include controllers="empty.xml"/>)"
                                      R"(<include controllers="none.xml"/>)"));
    EXPECT_EQ(C().mOutputNames, std::vector<std::string>{"Out"});
    EXPECT_EQ(mSet.Find("i").mOutputNames, std::vector<std::string>{"I"});
    EXPECT_EQ(mSet.Find("x").mOutputNames, std::vector<std::string>{"X"});
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file : " + mFolder.Path() + "/controllers/none.xml"));
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file : " + mFolder.Path() + "/controllers/empty.xml"));

    // An error in an included file is the main file's definition error.
    mFolder.Write("controllers/more.xml", R"(<rootnode><controller name="c" )");
    EXPECT_EQ(ErrorOf(Controller("") + R"(<include controllers="more.xml"/>)").rfind(mPath + ": Failed to parse", 0), 0u);
    mFolder.Write("controllers/more.xml", R"(<rootnode><controller name="b"/></rootnode>)");
    // Here the XML is well formed but controller "b" has no output. The message names the main
    // file, although the mistake is in the included one.
    EXPECT_EQ(ErrorOf(Controller("") + R"(<include controllers="more.xml"/>)").rfind(mPath + ": b : You must give", 0),
              0u);
}

TEST_F(ControllerDefinitions, ALoadWithoutRootOrControllerLoadsNothing)
{
    ControllerDefinitionReader reader = Reader();
    // A null root is what a caller passes on when parsing failed; the path is then used for the
    // log message.
    EXPECT_FALSE(reader.Load(mSet, nullptr, "/nowhere.xml"));
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file : /nowhere.xml"));
    // The file is valid and names a default controller but defines none. In that case the load
    // returns false and adds no empty definition for the default.
    EXPECT_FALSE(Load(""));
    EXPECT_TRUE(mLog.Contains(mPath + ": no output midi config."));
    EXPECT_TRUE(mSet.mDefinitions.empty());
}

TEST_F(ControllerDefinitions, NamesAreListedDefaultFirstAndEachIncludeOnce)
{
    // a.xml and b.xml include each other. Reading a file once is what ends the circle.
    mFolder.Write("controllers/a.xml", R"(<rootnode><controller name="a"/><include controllers="b.xml"/></rootnode>)");
    mFolder.Write("controllers/b.xml", R"(<rootnode><controller name="b"/><controller name="c"/>)"
                                       R"(<include controllers="a.xml"/></rootnode>)");
    const std::string main = mFolder.Write("controllers/main.xml", R"(<rootnode><defaultcontroller name="c"/>)"
                                                                   R"(<controller name="c"/><controller name="d"/>)"
                                                                   R"(<include controllers="a.xml"/></rootnode>)");
    // The first "c" is the default, put in front; the second is the main file's own controller.
    // The "c" in b.xml isn't listed again. These controllers have no outputs, which a load would
    // refuse, but listing doesn't check that.
    EXPECT_EQ(Reader().ParseControllerNames(main, true), (std::vector<std::string>{"c", "c", "d", "a", "b"}));
    const std::string noDefault = mFolder.Write("controllers/nodefault.xml", R"(<rootnode><controller name="c"/></rootnode>)");
    // With true, a file without a default controller throws; with false it is listed without one.
    // A file that doesn't exist gives an empty list in both the strict mode and without an
    // exception.
    EXPECT_THROW(Reader().ParseControllerNames(noDefault, true), Ondrel::CException);
    EXPECT_EQ(Reader().ParseControllerNames(noDefault, false), std::vector<std::string>{"c"});
    EXPECT_TRUE(Reader().ParseControllerNames(mFolder.Path() + "/none.xml", true).empty());
}

// A tree of files that each include the next twice, 32 levels deep (2^32 paths), and one file
// included thousands of times: each file is read once, so listing and loading take no time.
TEST_F(ControllerDefinitions, AnIncludeTreeIsReadOnceFileByFile)
{
    using namespace std::chrono_literals;
    // Taken from the reader's own limit, so the tree is exactly as deep as allowed.
    constexpr int kLevels = static_cast<int>(ControllerDefinitionReader::kMaxIncludeDepth);
    // The default name and the main file's own controller come before the names from the tree.
    std::vector<std::string> expected{"c", "c"};
    const auto twice = [](int level) {
        const std::string include = R"(<include controllers="level)" + std::to_string(level) + R"(.xml"/>)";
        return include + include;
    };
    for (int level = 0; level < kLevels; ++level) {
        const std::string name = "l" + std::to_string(level);
        // The last level includes nothing, so the tree ends at the limit and no file is left out
        // yet.
        mFolder.Write("controllers/level" + std::to_string(level) + ".xml",
                      R"(<rootnode><controller name=")" + name + R"(" midiname="M"/>)"
                          + (level + 1 < kLevels ? twice(level + 1) : std::string()) + "</rootnode>");
        expected.push_back(name);
    }
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += R"(<include controllers="level31.xml"/>)";
    bool loaded = false;
    // The work runs under a time bound, so a reader that followed all the paths would fail the
    // test instead of blocking the run. The result comes back through the captured variable.
    ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = Load(Controller("") + twice(0) + many); }, mFolder.Path()));
    EXPECT_TRUE(loaded);
    std::vector<std::string> names;
    for (const ControllerDefinition& definition : mSet.mDefinitions)
        names.push_back(definition.mName);
    // Loading takes the files that the main file includes itself, level0 and level31, and doesn't
    // follow their includes. Listing does follow them, which is why it returns the names of all 32
    // levels.
    EXPECT_EQ(names, (std::vector<std::string>{"c", "l0", "l31"})) << "each included file's controllers once";
    std::vector<std::string> listed;
    ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { listed = Reader().ParseControllerNames(mPath, true); }, mFolder.Path()));
    EXPECT_EQ(listed, expected);

    // One level more is past the depth a tree may have: left out, said so, the rest listed.
    mFolder.Write("controllers/level31.xml", R"(<rootnode><controller name="l31"/><include controllers="deeper.xml"/></rootnode>)");
    mFolder.Write("controllers/deeper.xml", R"(<rootnode><controller name="deeper"/></rootnode>)");
    // level31 is reached first at the end of the chain, at depth 32, because the chain stands
    // before the repeated includes in the main file. What it includes would be at depth 33. The
    // later direct includes of level31 don't bring deeper.xml in, since the file has been read by
    // then.
    EXPECT_EQ(Reader().ParseControllerNames(mPath, true), expected);
    EXPECT_TRUE(mLog.Contains(" Controller definitions file not read: " + mFolder.Path()
                              + "/controllers/deeper.xml is included deeper than 32 levels"));
}

// What is not a regular file within its bound is left out of a load and of the listing, at
// once and with its reason, and the rest is read.
TEST_F(ControllerDefinitions, IncludesThatAreNoRegularFileWithinTheBoundAreLeftOut)
{
    using namespace std::chrono_literals;
    const std::string hostile = mFolder.Path() + "/controllers/hostile.xml";
    mFolder.Write("controllers/good.xml", R"(<rootnode><controller name="g" midiname="G"/></rootnode>)");
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, hostile, ControllerDefinitionReader::kMaxFileBytes);
        // The unreadable file comes first, so finding "g" shows that reading went on after it.
        const std::string includes = R"(<include controllers="hostile.xml"/><include controllers="good.xml"/>)";
        bool loaded = false;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = Load(Controller("") + includes); }, mFolder.Path()));
        EXPECT_TRUE(loaded);
        EXPECT_EQ(mSet.Find("g").mOutputNames, std::vector<std::string>{"G"});
        std::vector<std::string> listed;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { listed = Reader().ParseControllerNames(mPath, true); }, mFolder.Path()));
        EXPECT_EQ(listed, (std::vector<std::string>{"c", "c", "g"}));
        // The bound is 4194304 bytes, which is 4 * 1024 * 1024. Just the oversized file is a
        // regular one; the other kinds are refused for what they are.
        const std::string reason = kind == HostileFile::kOverBound ? "is larger than 4194304 bytes" : "is not a regular file";
        EXPECT_TRUE(mLog.Contains(" Controller definitions file not read: " + hostile + " " + reason));
        // The main file itself.
        listed = {"x"};
        // The list starts out with "x", so an empty result must come from the call. As the main
        // file, a refused file gives an empty list and no exception, even though a default
        // controller is asked for.
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { listed = Reader().ParseControllerNames(hostile, true); }, mFolder.Path()));
        EXPECT_TRUE(listed.empty());
    }
}

} // namespace
