// The parameter actions file of a part: where each action goes, constants,
// includes and loops, and how description errors surface.
#include "ActionsTestSupport.h"

#include "Actions/ActionFileParsingHelper.h"
#include "Actions/LocalPresetReseter.h"
#include "Actions/ParamForcer.h"
#include "Actions/ParamInfoModifier.h"
#include "Actions/ParamReseterOnLoad.h"
#include "Actions/PlaceholderAction.h"
#include "Actions/PresetParametersLock.h"
#include "Actions/ProxyParam.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "VST3/controller/BaseController.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Ondrel::WrapperLib::ActionFileParsingHelper;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::IParamAction;
using Ondrel::WrapperLib::ParamNameToId;
using Ondrel::WrapperLib::PlaceholderAction;
using Ondrel::WrapperLib::SlotData;
using Ondrel::WrapperLib::SlotRecord;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;

namespace {

// The attributes text is pasted straight behind the element name, so a non-empty value has to
// begin with a space. An empty body still yields a valid root element with nothing in it.
std::string Root(const std::string& body, const std::string& attributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode" + attributes + ">" + body + "</rootnode>\n";
}

// A product action of the tests' own, "titled_action": a placeholder that only
// keeps its title, so that the file's order, loops, includes and constants show.
class TitledActionController : public BaseController {
protected:
    // Returning nullptr says that the tag is not a product action. The error test relies on this:
    // foo is declined here and the reading ends with "Unknown action: foo".
    std::unique_ptr<IParamAction> CreateProductAction(SlotData& /*slotData*/, rapidxml::xml_node<char>* node,
                                                      SShared& shared, const ParamNameToId& /*nameToId*/) override
    {
        // The name is built from pointer and length because rapidxml does not zero-terminate names
        // under every parse option.
        if (std::string(node->name(), node->name_size()) != "titled_action")
            return nullptr;
        return std::make_unique<PlaceholderAction>("titled_action", *node, shared);
    }
};

// A started controller and a folder of actions files; part 1 reads "<folder>/Part_actions.xml".
class ControllerActionsFile : public StartedControllerT<TitledActionController> {
protected:
    // The base set-up comes first because the rest works on the started controller. TearDown
    // mirrors the order: the folder goes first, the controller last.
    void SetUp() override
    {
        StartedControllerT<TitledActionController>::SetUp();
        GiveBareBrowserController();
        // The process id keeps test processes that run at the same time out of each other's files.
        mFolder = std::filesystem::temp_directory_path() / ("orvex-actions-" + std::to_string(::getpid()));
        // Ids get reused, so a folder left by an aborted run could carry this name. Its old files
        // would make a "missing" include exist.
        std::filesystem::remove_all(mFolder);
        // This creates the parent folder as well. An ofstream creates no directories, so "sub"
        // must exist before a test writes sub/inner.xml.
        std::filesystem::create_directories(mFolder / "sub");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        StartedControllerT<TitledActionController>::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Read. Opening truncates, so writing the same name again replaces the whole file.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(mFolder / name) << text; }
    std::string Path(const std::string& name) const { return (mFolder / name).string(); }
    // Reads Part_actions.xml into part 1.
    void Read()
    {
        SlotData part = mController->MakeSlotData(0, 1);
        // The controller gets the path without its ending: "<folder>/Part" leads it to
        // "<folder>/Part_actions.xml".
        mController->CreateAndAddAllParamActions(part, (mFolder / "Part").string());
    }
    // The message of what Read throws, without the throw site; empty when it throws nothing.
    std::string ReadError()
    {
        // A call is a full reading of the part and not just a check: it replaces the part's
        // actions, and those built before a throw stay in place for the assertions that follow.
        try {
            Read();
        } catch (const std::exception& error) {
            return MessageWithoutSite(error.what());
        }
        return {};
    }
    // The record is looked up at each call. Take it anew after another reading, since pointers
    // into the previous action list do not outlive the rebuild.
    const SlotRecord& Part(int slot = 1) const { return mController->GetSlot(0, slot); }
    // "tag:title" of a placeholder, the tag of a built action.
    static std::string Title(const IParamAction* action)
    {
        using namespace Ondrel::WrapperLib;
        // Placeholders are told apart by their title, because several of them with the same tag
        // occur in one file and their order is what the tests compare.
        if (const auto* placeholder = dynamic_cast<const PlaceholderAction*>(action))
            return placeholder->GetTag() + ":" + placeholder->GetTitle();
        // All casts are evaluated while the array is built, then the first match wins. If one of
        // these classes came to derive from another, the derived one would have to stand first.
        const std::pair<bool, const char*> kinds[] = {
            {dynamic_cast<const ParamForcer*>(action) != nullptr, "param_forcer"},
            {dynamic_cast<const ProxyParam*>(action) != nullptr, "proxy_param"},
            {dynamic_cast<const ParamInfoModifier*>(action) != nullptr, "param_info_modifier"},
            {dynamic_cast<const ParamReseterOnLoad*>(action) != nullptr, "param_reseter_onload"},
            {dynamic_cast<const LocalPresetReseter*>(action) != nullptr, "local_preset_reseter"},
            {dynamic_cast<const PresetParametersLock*>(action) != nullptr, "preset_parameters_lock"},
        };
        for (const auto& [is, tag] : kinds)
            if (is)
                return tag;
        // A null pointer fails every cast and ends here too, so an unexpected or empty entry shows
        // up as a readable mismatch in the list comparison instead of a crash.
        return "?";
    }
    template <class Action>
    static std::vector<std::string> Titles(const std::vector<std::unique_ptr<Action>>& list)
    {
        std::vector<std::string> titles;
        for (const auto& action : list)
            titles.push_back(Title(action.get()));
        return titles;
    }

    // Path() builds the expected messages from this same value, so the spelling matches the one
    // the controller was given and puts into its errors.
    std::filesystem::path mFolder;
};

TEST_F(ControllerActionsFile, EachTagGoesToItsContainerInFileOrder)
{
    // An empty part 1: only actions that name no parameter are built there (the
    // modifier and the lock, which do, are stored as their own tests show).
    Write("Part_actions.xml",
          Root("<constants><double name='N' value='2'/></constants>"
               "<titled_action title='b'/><param_reseter_onload param='COARSE_TUNE_OSC1'/>"
               "<local_preset_reseter path='p.xml' reset-enable-param='none'/><param_linked polyvane='1'/>"
               "<samplesmanager title='s1' extension='.aif'/><titled_action title='g'/>"
               "<titled_action title='h'/><proxy_param/><param_forcer val='0.5'/>"
               "<poly_limiter slot_id='1'><instrument name='Orvex V3' max_voices='7'/></poly_limiter>"
               "<engine_cache max_count='1'/><titled_action title='k'/>"
               "<titled_action title='l'/><titled_action title='m'/>"
               "<poly_limiter slot_id='1'><instrument name='Orvex V3' max_voices='9'/></poly_limiter>"
               "<poly_limiter slot_id='2'/>"
               "<samplesmanager title='s2' extension='.flac'/><engine_cache max_count='2'/><param_linked polyvane='true'><x/></param_linked>"));
    // Fatal on failure, since a reading that stopped midway would make the container checks below
    // fail for a misleading reason.
    ASSERT_EQ(ReadError(), "");
    // The list keeps file order although other tags stand between its entries. The linked
    // parameters, samples managers, limiters and engine caches are absent because they do not go
    // into mActions.
    EXPECT_EQ(Titles(Part().mActions),
              (std::vector<std::string>{"titled_action:b", "param_reseter_onload",
                                        "local_preset_reseter", "titled_action:g", "titled_action:h",
                                        "proxy_param", "param_forcer", "titled_action:k",
                                        "titled_action:l", "titled_action:m"}));
    EXPECT_TRUE(Part().mLinkedParams.empty()) << "links of the multi-part host yield no action, children unread";
    // The later samples manager and engine cache replace the earlier; the first limiter of a part stays.
    ASSERT_NE(Part().mSamplesManager, nullptr);
    EXPECT_EQ(Part().mSamplesManager->GetSampleExtensions(), std::vector<std::string>{".flac"});
    ASSERT_NE(Part().mEngineCache, nullptr);
    EXPECT_EQ(Part().mEngineCache->GetMaxCount(), 2u);
    ASSERT_NE(Part().mPolyLimiter, nullptr);
    // Checked fatally first because at(5) throws on a missing key and [0] needs an entry.
    ASSERT_EQ(Part().mPolyLimiter->GetConfigs().count(5), 1u);
    // Two limiters name slot 1, with 7 and then 9 voices; 7 shows that the second did not replace
    // the first.
    EXPECT_EQ(Part().mPolyLimiter->GetConfigs().at(5)[0].mMaxVoices, 7);
    ASSERT_NE(Part(2).mPolyLimiter, nullptr); // stored with the part it names
    EXPECT_TRUE(Part(2).mPolyLimiter->GetConfigs().empty());
    EXPECT_EQ(Part(2).mPolyLimiter->GetLimitedSlot(), 2u);
    // The reference cast throws if the front entry is not a placeholder; it is the one titled b.
    // It must carry the slot of the part being read.
    EXPECT_EQ(dynamic_cast<const PlaceholderAction&>(*Part().mActions.front()).GetSlot(), 1);
}

// The three readings build on each other: the loop leaves three actions behind, so the empty list
// after the file is removed proves that they were cleared.
TEST_F(ControllerActionsFile, EmptyRootLoopsAndMissingFiles)
{
    Write("Part_actions.xml", Root(""));
    EXPECT_EQ(ReadError(), "");
    EXPECT_TRUE(Part().mActions.empty());

    // A loop of the child walker generates the actions it holds.
    Write("Part_actions.xml", Root("<for src='I' from='1' to='3'><titled_action title='f_I'/></for>"));
    EXPECT_EQ(ReadError(), "");
    // Both bounds are included, and the loop variable is replaced inside a longer text: f_I
    // becomes f_1, f_2 and f_3.
    EXPECT_EQ(Titles(Part().mActions),
              (std::vector<std::string>{"titled_action:f_1", "titled_action:f_2", "titled_action:f_3"}));

    // No file for the part: silent, nothing built (the earlier actions went).
    std::filesystem::remove(mFolder / "Part_actions.xml");
    // The log already holds lines from the earlier steps. Remembering the count limits the search
    // for errors to what this reading adds.
    const size_t lines = mLog.Lines().size();
    EXPECT_EQ(ReadError(), "");
    EXPECT_TRUE(Part().mActions.empty());
    for (size_t i = lines; i < mLog.Lines().size(); ++i)
        EXPECT_EQ(mLog.Lines()[i].find("error"), std::string::npos) << mLog.Lines()[i];
}

TEST_F(ControllerActionsFile, IncludesResolveAgainstTheTopLevelFolder)
{
    Write("Part_actions.xml", Root("<titled_action title='top1'/><xmlfile_actions filename='missing.xml'/>"
                                   "<xmlfile_actions filename='sub/inner.xml'/><titled_action title='top2'/>"));
    // inner.xml lives in sub/, but its own include is found beside the top-level file.
    Write("sub/inner.xml", Root("<constants><string name='WHO' value='inner'/></constants>"
                                "<titled_action title='WHO'/><xmlfile_actions filename='leaf.xml'/>"));
    // This lies in the top folder and not in sub/. If the include were resolved beside inner.xml,
    // the leaf action would be missing below.
    Write("leaf.xml", Root("<titled_action title='leaf'/>"));
    EXPECT_EQ(ReadError(), "");
    // A missing include of actions is logged under the name written in the attribute and the
    // reading goes on. A missing include of constants throws instead, as the Constants test shows.
    EXPECT_TRUE(mLog.Contains("[XML] Could not get file: missing.xml"));
    // Included actions take the place of the include tag, so inner and leaf stand between top1 and
    // top2. "inner" is the value of WHO, not the literal title.
    EXPECT_EQ(Titles(Part().mActions),
              (std::vector<std::string>{"titled_action:top1", "titled_action:inner", "titled_action:leaf",
                                        "titled_action:top2"}));
}

TEST_F(ControllerActionsFile, DescriptionErrorsAreLoggedWithThePathAndPassedOn)
{
    Write("Part_actions.xml", Root("<titled_action title='kept'/><foo/><titled_action title='never'/>"));
    EXPECT_EQ(ReadError(), "Unknown action: foo");
    // There is no rollback: what stood before the bad tag remains in the part, and what follows it
    // is never built.
    EXPECT_EQ(Titles(Part().mActions), std::vector<std::string>{"titled_action:kept"});
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse file \"" + Path("Part_actions.xml") + "\" : Unknown action: foo"));

    // A tag that differs only in case is no tag of the table.
    Write("Part_actions.xml", Root("<Param_Forcer/>"));
    EXPECT_EQ(ReadError(), "Unknown action: Param_Forcer");

    Write("Part_actions.xml", "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_EQ(ReadError(), "Node (rootnode) required not defined ");
    Write("Part_actions.xml", Root("<xmlfile_actions/>"));
    // A search instead of an exact comparison, so the remaining text of this message may change
    // freely.
    EXPECT_NE(ReadError().find("Attribute (filename) required not defined"), std::string::npos);

    // Includes that close a cycle are refused instead of recursing without end.
    Write("Part_actions.xml", Root("<xmlfile_actions filename='Part_actions.xml'/>"));
    EXPECT_EQ(ReadError(), "Actions file " + Path("Part_actions.xml") + " includes itself");
    Write("Part_actions.xml", Root("<xmlfile_actions filename='a.xml'/>"));
    Write("a.xml", Root("<xmlfile_actions filename='b.xml'/>"));
    Write("b.xml", Root("<xmlfile_actions filename='a.xml'/>"));
    // The file named is the one met for the second time: Part includes a, a includes b, and b asks
    // for a again. Part_actions.xml itself is not part of the cycle.
    EXPECT_EQ(ReadError(), "Actions file " + Path("a.xml") + " includes itself");
    Write("Part_actions.xml", Root("<constants><xmlfile filename='c.xml'/></constants>"));
    Write("c.xml", Root("<constants><xmlfile filename='c.xml'/></constants>"));
    // Constants includes nest through another tag, so this covers the same guard on that route:
    // c.xml is entered once and refused when it names itself.
    EXPECT_EQ(ReadError(), "Actions file " + Path("c.xml") + " includes itself");

    // A quote or an ampersand in the path is marked in the error line.
    std::filesystem::create_directories(mFolder / "a\"b&c");
    std::ofstream(mFolder / "a\"b&c" / "Part_actions.xml") << Root("<foo/>");
    SlotData part = mController->MakeSlotData(0, 1);
    // Read() is tied to the usual folder, so the part and the path are made by hand here.
    EXPECT_THROW(mController->CreateAndAddAllParamActions(part, (mFolder / "a\"b&c" / "Part").string()),
                 Ondrel::CException);
    // An ampersand is put before each of the two characters: a"b&c appears as a&"b&&c.
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse file \"" + mFolder.string() + "/a&\"b&&c/Part_actions.xml\""));
}

// Each case states the exact message, so a change of wording in the reader has to be repeated
// here.
TEST_F(ControllerActionsFile, Constants)
{
    struct Case {
        const char* what;
        std::string constants;
        std::string error; // what the reading throws, "" for nothing
    };
    const std::vector<Case> cases = {
        {"a name with a minus", "<double name='-X' value='1'/>", "Constants can't begin with a '-' or a number: -X"},
        {"a name with a digit", "<string name='1X' value='a'/>", "Constants can't begin with a '-' or a number: 1X"},
        {"an empty name", "<string name='' value='a'/>", "Constants can't begin with a '-' or a number: "},
        {"a second double", "<double name='X' value='1'/><double name='X' value='2'/>",
         "Double constant Xalready exists !"},
        {"a second double kept", "<double name='X' value='1'/><double name='X' value='2' ignore-if-exists='1'/>", ""},
        {"ignore-if-exists other than 1", "<double name='X' value='1'/><double name='X' value='2' ignore-if-exists='true'/>",
         "Double constant Xalready exists !"},
        {"a missing include", "<xmlfile filename='none.xml'/>", "Could not find file " + Path("none.xml")},
        {"an empty include", "<xmlfile filename='empty.xml'/>", "Failed to read file " + Path("empty.xml")},
        {"an include without root", "<xmlfile filename='rootless.xml'/>",
         "File " + Path("rootless.xml") + " has no root node."},
    };
    // These files exist but are unusable in two ways, no content at all and a declaration without
    // an element. Each has its own message, distinct from that of a file that is not there.
    Write("empty.xml", "");
    Write("rootless.xml", "<?xml version=\"1.0\"?>\n");
    for (const Case& c : cases) {
        Write("Part_actions.xml", Root("<constants>" + c.constants + "</constants><titled_action/>"));
        // Constants do not carry over between readings. The case that keeps a second double
        // expects no error although the case before it had defined X as well.
        EXPECT_EQ(ReadError(), c.error) << c.what;
    }

    // An unsupported constant is logged; the constants after it are unread; the actions are built.
    Write("Part_actions.xml", Root("<constants><string name='A' value='x'/><int name='N' value='1'/>"
                                   "<string name='B' value='y'/></constants>"
                                   "<titled_action title='A'/><titled_action title='B'/>"));
    EXPECT_EQ(ReadError(), "");
    EXPECT_TRUE(mLog.Contains("[XML] Constants Node not supported in param xml: int title = N"));
    // A was read and is substituted; B was not.
    EXPECT_EQ(Titles(Part().mActions), (std::vector<std::string>{"titled_action:x", "titled_action:B"}));

    // Constants of an include are visible to the including file.
    Write("consts.xml", Root("<constants><double name='K' value='3*2'/><string name='KS' value='included'/>"
                             "</constants>"));
    Write("Part_actions.xml", Root("<constants><xmlfile filename='consts.xml'/><double name='L' value='K+1'/>"
                                   "</constants><titled_action title='KS'/>"));
    // L is computed from K, which comes from the include (3*2, then plus 1). The reading passes
    // without an error, so the include's constants are known when the next sibling is evaluated.
    EXPECT_EQ(ReadError(), "");
    EXPECT_EQ(Titles(Part().mActions), std::vector<std::string>{"titled_action:included"});
}

TEST_F(ControllerActionsFile, ConstantsReaderStandsAlone)
{
    xml_tools::XmlDocument document(Root("<constants><double name='X' value='1+2'/><string name='S' value='t'/>"
                                         "<color name='C' value='x'/><double name='Y' value='1'/></constants>"),
                                    false, "<test>");
    SShared shared;
    // False reports that the reading stopped at the unsupported color node. What was read before
    // it stays in shared, while Y behind it is not there.
    EXPECT_FALSE(ActionFileParsingHelper::ParseActionConstants(document.Root(), shared, mFolder.string()));
    // Numeric values are evaluated as expressions: "1+2" is stored as 3.
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("X"), 3.0);
    EXPECT_EQ(shared.mStringConstants.at("S"), "t");
    EXPECT_EQ(shared.mNumericConstants.count("Y"), 0u);
    xml_tools::XmlDocument none(Root(""), false, "<test>");
    // A root without a constants node counts as success, so files need not have one.
    EXPECT_TRUE(ActionFileParsingHelper::ParseActionConstants(none.Root(), shared, ""));
}

TEST_F(ControllerActionsFile, RebuildingAPartReplacesItsActionsButKeepsLimiterAndCache)
{
    // The first file fills every kind of container, so that the second, which holds a single
    // action, shows which of them a rebuild empties.
    Write("Part_actions.xml", Root("<titled_action title='old'/><param_linked polyvane='1'/><proxy_param/>"
                                   "<samplesmanager/><engine_cache max_count='3'/><poly_limiter slot_id='1'/>"));
    ASSERT_EQ(ReadError(), "");
    Write("Part_actions.xml", Root("<titled_action title='new'/>"));
    ASSERT_EQ(ReadError(), "");
    EXPECT_EQ(Titles(Part().mActions), std::vector<std::string>{"titled_action:new"});
    EXPECT_TRUE(Part().mLinkedParams.empty());
    EXPECT_EQ(Part().mSamplesManager, nullptr);
    ASSERT_NE(Part().mEngineCache, nullptr);
    // The 3 comes from the first file, since the second names no engine cache. To change a kept
    // cache, a later file has to bring its own.
    EXPECT_EQ(Part().mEngineCache->GetMaxCount(), 3u);
    ASSERT_NE(Part().mPolyLimiter, nullptr);
    // Only part 0's settings reach the processor host.
    Ondrel::WrapperLib::PlugInsManager& host = *mController->GetAudioPath()->Manager();
    mController->ApplyEngineCacheSettings(host);
    // Part 1 still holds a maximum of 3, yet the host's capacity stays at 0.
    EXPECT_EQ(host.GetCacheCapacity(), 0u);
}

} // namespace
