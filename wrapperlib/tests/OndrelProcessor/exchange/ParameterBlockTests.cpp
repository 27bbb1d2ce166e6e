// Parameter sections: blocks and their instance names, conditions, included
// parameter files, the counting pass and the walk's messages.
#include "OndrelProcessor/exchange/ParameterBlock.h"
#include "ParameterSectionTestSupport.h"
#include "Params/ParameterDescriptors.h"
#include "ParamsLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ContentTest;
using testing::ElementsAreArray;
using testing::StartsWith;

namespace {

// Runs both passes over a snippet in the fixture's context. Use WalkRoot once per test: the count
// memo is keyed by node address and the snippet's nodes die when it returns, while the descriptors
// stay in mContext.
class ParameterBlockTest : public ParameterSectionTest {
protected:
    // Reads the root's constants and item lists, counts the root's vst section and walks it.
    void WalkRoot(const std::string& body)
    {
        // The added root lets a body put constants and item lists beside its vst section. Both are
        // read before the passes, because nbblock="N" or name_list="Names" is looked up while the
        // blocks are read.
        const Snippet snippet("<rootnode>" + body + "</rootnode>");
        ContentLoader::ParseConstants(snippet.Root(), mContext.info);
        ContentLoader::ReadItemLists(snippet.Root(), mContext.info, true);
        const Node* vst = snippet.Root()->first_node("vst");
        // Counting comes before the walk and shares the helper and info with it, so included
        // documents and their constants are already there when the parameters are created.
        mCount = ContentLoader::CountParamsTags(vst, mHelper.mCountMemo, mContext.info);
        // An empty context means no outer block: a parameter directly under vst keeps its bare
        // name.
        ContentLoader::ReadAndInsertParamsTags(vst, mContext.info, mHelper, BlockContext{});
    }
    // Either pass may raise the error; a bad tag such as foo counts as nothing and is left for the
    // walk to report.
    std::string WalkRootError(const std::string& body)
    {
        return MessageOf([&] { WalkRoot(body); });
    }
    // Gives one string field of the descriptors in the order the walk created them; the member
    // pointer picks the field, so one table can check several kinds of name.
    std::vector<std::string> Names(std::string ParameterDescriptor::*field = &ParameterDescriptor::mName) const
    {
        std::vector<std::string> names;
        for (const ParameterDescriptor& descriptor : mContext.descriptors.GetVstDescriptors())
            names.push_back(descriptor.*field);
        return names;
    }

    // What the counting pass returned, kept to be compared with the number of descriptors the walk
    // made.
    unsigned mCount = 0;
};

struct NamesCase {
    const char* body;
    std::vector<std::string> names;
    // Rows that leave this out check mName.
    std::string ParameterDescriptor::*field = &ParameterDescriptor::mName;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class ParameterBlockNamesTest : public ParameterBlockTest, public testing::WithParamInterface<NamesCase> {};

TEST_P(ParameterBlockNamesTest, InstancesNameTheirParameters)
{
    WalkRoot(GetParam().body);
    EXPECT_THAT(Names(GetParam().field), ElementsAreArray(GetParam().names));
    EXPECT_EQ(mCount, GetParam().names.size()); // the counting pass agrees with the walk
}

// Display names join with a space and number the instances: "Oscillator " gives "Oscillator 1
// Wave". IDX_Osc is replaced by the instance number and the usual number still follows, so "Osc
// IDX_Osc" becomes "Osc 11" for the first instance. A block2_displayname wins over the list and
// gets no number added: "Nr 2 Wave".
constexpr auto kDisplay = &ParameterDescriptor::mDisplayName;
// processor_paramname replaces the parameter's own name and block_procname the block's: F1_Cutoff,
// not Filter1_Q. Without the prefix both instances share the name Cutoff, which is accepted here.
// An inner block with no block_procname under one that has it adds an empty part, hence the two
// underscores of F1__X.
constexpr auto kEngine = &ParameterDescriptor::mProcessorParamName;
// With nested blocks the outer instance is the parent group and the inner block the group: Voice1
// and Osc. An inner parent_group_name overrides this, and where the parent group is set empty,
// group_name V moves up into its place.
constexpr auto kParentGroup = &ParameterDescriptor::mParentGroupName;
constexpr auto kGroup = &ParameterDescriptor::mGroupName;

// Instances are numbered from firstblock, or from 1: three from 0 give Osc0 to Osc2. A block
// without nbblock gets no number, and nbblock="0" yields no parameters, yet reading goes on with
// After. Nested counts multiply with the outer block slowest: 2 voices of 3 oscillators make six
// names, Voice1_Osc1 to Voice2_Osc3. A block2_name wins over the name_list entry, so Left is
// followed by Back. An empty name adds no prefix, and underscore="0" drops the separator before
// the parameter, not the one before the block.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterBlockNamesTest,
    testing::Values(
        NamesCase{R"(<vst><block name="Osc"><param name="Wave"/></block></vst>)", {"Osc_Wave"}},
        NamesCase{R"(<vst><block name="Osc" nbblock="3"><param name="Wave"/></block></vst>)",
                  {"Osc1_Wave", "Osc2_Wave", "Osc3_Wave"}},
        NamesCase{R"(<vst><block name="Osc" nbblock="3" firstblock="0"><param name="Wave"/></block></vst>)",
                  {"Osc0_Wave", "Osc1_Wave", "Osc2_Wave"}},
        NamesCase{R"(<vst><block name="Osc" nbblock="0"><param name="Wave"/></block><param name="After"/></vst>)",
                  {"After"}},
        NamesCase{R"(<constants><double name="N" value="3"/></constants>
                     <vst><block name="Voice" nbblock="2"><block name="Osc" nbblock="N"><param name="Wave"/></block>
                     </block></vst>)",
                  {"Voice1_Osc1_Wave", "Voice1_Osc2_Wave", "Voice1_Osc3_Wave", "Voice2_Osc1_Wave", "Voice2_Osc2_Wave",
                   "Voice2_Osc3_Wave"}},
        NamesCase{R"(<vst><block name="Voice" block1_name="Voice1"><block name="Osc" underscore="0">
                     <param name="Wave"/></block></block></vst>)",
                  {"Voice1_OscWave"}},
        NamesCase{R"(<vst><block name="" group_name="G"><param name="Wave"/></block></vst>)", {"Wave"}},
        NamesCase{R"(<item_list name="Names"><item text="Left"/><item text="Right"/></item_list>
                     <vst><block name="Side" nbblock="2" name_list="Names" block2_name="Back"><param name="Gain"/>
                     </block></vst>)",
                  {"Left_Gain", "Back_Gain"}},
        NamesCase{R"(<vst><block name="Osc" nbblock="3" display_name="Oscillator "><param name="Wave"/></block></vst>)",
                  {"Oscillator 1 Wave", "Oscillator 2 Wave", "Oscillator 3 Wave"},
                  kDisplay},
        NamesCase{R"(<vst><block name="Osc" nbblock="2" display_name="Osc IDX_Osc"><param name="Wave"/></block></vst>)",
                  {"Osc 11 Wave", "Osc 22 Wave"},
                  kDisplay},
        NamesCase{R"(<item_list name="Shown"><item text="First"/><item text="Second"/></item_list>
                     <vst><block name="Osc" nbblock="2" display_name_list="Shown" block2_displayname="Nr IDX_Osc">
                     <param name="Wave"/></block></vst>)",
                  {"First Wave", "Nr 2 Wave"},
                  kDisplay},
        NamesCase{R"(<vst><block name="Filter" nbblock="2"><param name="Q" processor_paramname="Cutoff"/>
                     <param name="Drive"/></block></vst>)",
                  {"Filter1_Cutoff", "Filter1_Drive", "Filter2_Cutoff", "Filter2_Drive"},
                  kEngine},
        NamesCase{R"(<vst><block name="Filter" nbblock="2" block_procname="F"><param name="Q" processor_paramname="Cutoff"/>
                     </block></vst>)",
                  {"F1_Cutoff", "F2_Cutoff"},
                  kEngine},
        NamesCase{R"(<vst><block name="Filter" nbblock="2" block_procname_no_prefix="1">
                     <param name="Q" processor_paramname="Cutoff"/></block></vst>)",
                  {"Cutoff", "Cutoff"},
                  kEngine},
        NamesCase{R"(<vst><block name="Filter" nbblock="2" block_procname="F"><block name="Sub">
                     <param name="P" processor_paramname="X"/></block></block></vst>)",
                  {"F1__X", "F2__X"},
                  kEngine},
        NamesCase{R"(<vst><block name="Voice" nbblock="2"><block name="Osc"><param name="Wave"/></block></block></vst>)",
                  {"Voice1", "Voice2"},
                  kParentGroup},
        NamesCase{R"(<vst><block name="Voice" nbblock="2"><block name="Osc"><param name="Wave"/></block></block></vst>)",
                  {"Osc", "Osc"},
                  kGroup},
        NamesCase{R"(<vst><block name="Voice" parent_group_name="" group_name="V"><block name="Osc"
                     parent_group_name="Forced"><param name="Wave"/></block></block></vst>)",
                  {"Forced"},
                  kParentGroup},
        NamesCase{R"(<vst><block name="Voice" parent_group_name="" group_name="V"><param name="Wave"/></block></vst>)",
                  {"V"},
                  kParentGroup},
        NamesCase{R"(<vst><block name="Osc" nbblock="2"><if constant="1"><param name="Wave"/></if>
                     <if constant="0"><param name="Never"/></if></block></vst>)",
                  {"Osc1_Wave", "Osc2_Wave"}},
        NamesCase{R"(<vst><constants/><item_list name="Ignored"/><mapping-table name="T" values="0,1"/>
                     <param name="Only"/></vst>)",
                  {"Only"}}));

struct WalkErrorCase {
    const char* body;
    // Just the start of the message, as the test matches with StartsWith.
    const char* error;
};

class ParameterBlockErrorTest : public ParameterBlockTest, public testing::WithParamInterface<WalkErrorCase> {};

TEST_P(ParameterBlockErrorTest, EveryFaultHasItsMessage)
{
    EXPECT_THAT(WalkRootError(GetParam().body), StartsWith(GetParam().error));
}

// A text child has an empty name, which leaves two spaces in its message. 4294967296 * 2 must be
// refused as too large: cut to 32 bits it would be 0, a valid count. The message quotes the
// attribute's text, not its value. A million instances of two parameters make 2000000, over the
// limit of 1000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterBlockErrorTest,
    testing::Values(
        WalkErrorCase{R"(<vst><foo/></vst>)", "Node not enabled foo under parent vst"},
        WalkErrorCase{R"(<vst>text</vst>)", "Node not enabled  under parent vst"},
        WalkErrorCase{R"(<vst><block name="B"><foo/></block></vst>)", "Node not enabled foo under parent block"},
        WalkErrorCase{R"(<vst><block name="Osc" nbblock="-1"><param name="W"/></block></vst>)",
                      "Bad nbblock in block Osc: -1"},
        WalkErrorCase{R"(<vst><block name="Osc" nbblock="4294967296 * 2"/></vst>)",
                      "Bad nbblock in block Osc: 4294967296 * 2"},
        WalkErrorCase{R"(<vst><block nbblock="2"><param name="W"/></block></vst>)",
                      "Attribute (name) required not defined"},
        WalkErrorCase{R"(<vst><block name="B" name_list="Nope"/></vst>)", "can't find item_list Nope for block B"},
        WalkErrorCase{R"(<item_list name="Names"><item text="A"/><item text="B"/><item text="C"/></item_list>
                         <vst><block name="B" nbblock="4" name_list="Names"/></vst>)",
                      "item_list Names has 3 values but block B expects 4"},
        WalkErrorCase{R"(<vst><block name="B" underscore="yes"/></vst>)",
                      "Invalid argument for attribute underscore in node block"},
        WalkErrorCase{R"(<vst><if constant="2"><param name="W"/></if></vst>)",
                      "<if>: constant must evaluate to 0 or 1."},
        WalkErrorCase{R"(<vst><if><param name="W"/></if></vst>)", "if: Attribute (constant) required not defined"},
        WalkErrorCase{R"(<vst><block name="B" nbblock="1000000"><param name="W"/><param name="X"/></block></vst>)",
                      "Too many parameters under vst: more than 1000000"},
        WalkErrorCase{R"(<vst><param name="W"/><param name="W"/></vst>)", "W: duplicate parameter name."}));

TEST_F(ParameterBlockTest, TheCountingPassIsMemoizedPerElement)
{
    const Snippet snippet(R"(<vst><param name="A"/><block name="B" nbblock="3"><param name="p"/>
                             <if constant="0"><param name="q"/></if></block><foo/></vst>)");
    // A is 1, the block 3 times 1, the disabled if and the unknown foo 0: together 4.
    EXPECT_EQ(ContentLoader::CountParamsTags(snippet.Root(), mHelper.mCountMemo, mContext.info), 4u);
    EXPECT_EQ(mHelper.mCountMemo.at(snippet.Root()), 4u);
    // The memo holds the block's content for one instance, before the multiplication by nbblock.
    EXPECT_EQ(mHelper.mCountMemo.at(snippet.Child("block")), 1u);
    // A planted wrong value comes back, which shows that a known element is not counted again.
    mHelper.mCountMemo[snippet.Root()] = 9;
    EXPECT_EQ(ContentLoader::CountParamsTags(snippet.Root(), mHelper.mCountMemo, mContext.info), 9u);
}

TEST_F(ParameterBlockTest, TheDeprecatedPluginEnabledIsReadWithANotice)
{
    // The recorder has to exist before the walk to catch its notice. Two PluginEnabled parameters
    // are read, yet the notice is expected once.
    ParamsLogRecorder log({"description"}, CLog::kWarning);
    WalkRoot(R"(<vst><param name="PluginEnabled"/><block name="Voice1"><param name="PluginEnabled"/></block></vst>)");
    EXPECT_EQ(log.CountContaining("Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                                  "removing it."),
              1u);
    EXPECT_THAT(Names(), ElementsAreArray({"PluginEnabled", "Voice1_PluginEnabled"}));
}

TEST_F(ParameterBlockTest, IncludedParameterFilesAreReadInPlace)
{
    const TempFolder folder;
    // The root tag's name does not matter, as anything and more show. The file brings its own
    // constants and item lists, used by the parameter after them.
    folder.Write("params/osc.xml", R"(<anything>
        <constants><double name="WAVES" value="2"/></constants>
        <item_list name="Shapes"><item text="Saw"/><item text="Square"/></item_list>
        <param name="Shape" default_item="WAVES - 1"><item_list name="Shapes"/></param>
        <xmlfile_parameters filename="more.xml"/>
        </anything>)");
    // The filename more.xml is resolved against the folder of the file naming it, params, not
    // against that of contents.xml.
    folder.Write("params/more.xml", R"(<more><param name="Level"/></more>)");
    // Sets the starting point for relative filenames; the snippet itself comes from no file.
    mContext.info.mCurrentFilePath = folder.Path() + "/contents.xml";
    mContext.info.mContentsFilePath = mContext.info.mCurrentFilePath;

    WalkRoot(R"(<vst><param name="Before"/><block name="Osc"><xmlfile_parameters filename="params/osc.xml"/></block>
                <param name="After"/></vst>)");
    // Included parameters take the surrounding block's prefix and keep their place between Before
    // and After.
    EXPECT_THAT(Names(), ElementsAreArray({"Before", "Osc_Shape", "Osc_Level", "After"}));
    EXPECT_EQ(mCount, 4u);
    // WAVES - 1 is 2 - 1 = 1, the second item, Square.
    EXPECT_TRUE(Vst(1).mDefaultValue == 1.0f); // the included file's constant, read by the counting pass
    // The current path must be put back after an include, or later filenames would be resolved
    // against params.
    EXPECT_EQ(mContext.info.mCurrentFilePath, folder.Path() + "/contents.xml");
    EXPECT_EQ(mContext.info.mIncludedDocuments.size(), 2u); // parsed once for both passes
}

// Builds an instance's context directly, without a walk, to see what an inner block inherits from
// an outer one.
TEST(ParameterBlockInstances, ContextOfEachInstance)
{
    ReadingContext context;
    const Snippet snippet(R"(<block name="Osc" nbblock="2" firstblock="5" block_procname="O" underscore="0"
                             block_procname_no_prefix="true"/>)");
    const Ondrel::WrapperLib::ParameterBlock block(*snippet.Root(), context.info);
    ASSERT_EQ(block.GetInstanceCount(), 2);
    BlockContext outer;
    outer.mBlockNodeName = "Voice1";
    outer.mBlockDisplayName = "Voice 1";
    outer.mBlockProcName = "V1";
    // The index counts from 0 and firstblock is added: 5 + 1 gives Osc6.
    const BlockContext second = block.MakeInstanceContext(1, outer);
    EXPECT_EQ(second.mBlockNodeName, "Voice1_Osc6");
    EXPECT_EQ(second.mBlockDisplayName, "Voice 1 Osc6");
    // The outer part is still joined with an underscore here; underscore="0" and the no-prefix
    // attribute travel on as flags for the names built from this context.
    EXPECT_EQ(second.mBlockProcName, "V1_O6");
    EXPECT_FALSE(second.mUnderscore);
    EXPECT_TRUE(second.mProcNameNoPrefix);
    // The outer context has no parent group, so this instance's name fills it and the group stays
    // empty.
    EXPECT_EQ(second.mParentGroupName, "Osc6");
    EXPECT_EQ(second.mGroupName, "");
}

} // namespace
