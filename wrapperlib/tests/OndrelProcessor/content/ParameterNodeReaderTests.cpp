/*
 * Feeds small `param` XML snippets to the parameter reader and compares the resulting
 * ParameterDescriptor, or the start of the error message, with what is expected. The fixtures
 * inherit mHelper and mContext, and ReadParam and ErrorOf take the section, default flags and
 * constants from them, so a test must change that state before it reads. GoogleTest builds a new
 * fixture for each test, so such changes do not leak into the next one. Naming, data defaults,
 * errors and host flags run as value-parameterised tables with one struct per row. The final tests
 * go on to ContentLoader, which puts finished descriptors into the VST or internal list and builds
 * program change parameters.
 */
#include "OndrelProcessor/content/ParameterNodeReader.h"
#include "ParameterSectionTestSupport.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptors.h"
#include "ParamsLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ContentTest;
using namespace Ondrel::WrapperLib::ParamFlags;
using Ondrel::WrapperLib::ParameterNodeContext;
using Ondrel::WrapperLib::ParameterNodeReader;
using Ondrel::WrapperLib::ParamValue;
namespace VstFlags = Ondrel::WrapperLib::VstFlags;
namespace ProcessorTarget = Ondrel::WrapperLib::ProcessorTarget;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Copies the value's raw bytes so that a test can compare them with a literal vector. The braces
// in the return pick the iterator-range constructor, because pointers cannot convert to uint8_t
// elements. A size of 0 gives an empty vector.
std::vector<uint8_t> BytesOf(const ParamValue& value)
{
    const auto* bytes = static_cast<const uint8_t*>(value.GetData());
    return {bytes, bytes + value.GetSize()};
}

class ParameterNodeTest : public ParameterSectionTest {
protected:
    // Call this before ReadParam: data parameters are refused while mAddToVstList is true.
    void UseInternalSection() { mHelper.mAddToVstList = false; }
};

TEST(ParameterNodeReaderTable, KnowsItsAttributeNamesAndIgnoresOthers)
{
    // The positions are fixed numbers, so adding or moving a name in the reader's table shifts
    // them and fails here. The mixed case of historyignorefromUI is part of the name.
    EXPECT_EQ(ParameterNodeReader::FindAttributePosition("name"), 0u);
    EXPECT_EQ(ParameterNodeReader::FindAttributePosition("trigger_transition"), 80u);
    EXPECT_EQ(ParameterNodeReader::FindAttributePosition("tooltip_index"), 81u);
    EXPECT_EQ(ParameterNodeReader::FindAttributePosition("historyignorefromUI"), 60u);
    EXPECT_FALSE(ParameterNodeReader::FindAttributePosition("colour").has_value());
}

TEST_F(ParameterNodeTest, APlainParameterGetsTheDefaults)
{
    // Neither colour nor sendatendloading may raise an error or disturb a default checked below.
    const ParameterDescriptor cutoff = ReadParam(R"(<param name="Cutoff" colour="red" sendatendloading="1"/>)");
    EXPECT_EQ(cutoff.mName, "Cutoff");
    EXPECT_EQ(cutoff.mDisplayName, "Cutoff");
    // With no processor_paramname and no block, the engine name falls back to the plain name.
    EXPECT_EQ(cutoff.mProcessorParamName, "Cutoff");
    EXPECT_EQ(cutoff.mProcessorInstance, 0);
    EXPECT_EQ(cutoff.mProcessorTarget, ProcessorTarget::kProcessor);
    EXPECT_TRUE(cutoff.mDefaultValue == 0.5f);
    EXPECT_EQ(cutoff.mResetValueNorm, 0.5f);
    EXPECT_EQ(cutoff.mVstFlags, VstFlags::kCanAutomate);
    EXPECT_EQ(cutoff.mFlags, kSavedInState | kSavedInPreset | kMidiAssignable);
    EXPECT_FALSE(cutoff.mHasItemList);

    // From here on the helper's default is off, so the flag is absent unless the attribute asks
    // for it. This shows that the attribute overrides the section default.
    mHelper.mMidiAssignableByDefault = false;
    EXPECT_FALSE(ReadParam(R"(<param name="Cutoff"/>)").HasFlag(kMidiAssignable));
    EXPECT_TRUE(ReadParam(R"(<param name="Cutoff" midiassignable="1"/>)").HasFlag(kMidiAssignable));
    // The name `Pre` is looked up and stored as index 1, while a parameter without the attribute
    // got index 0 above.
    EXPECT_EQ(ReadParam(R"(<param name="Cutoff" processor_instance="Pre"/>)").mProcessorInstance, 1);
}

// One row of the naming table: the element, the block it sits in and the three names expected. An
// empty `{}` for the block means no prefix at all.
struct NamingCase {
    const char* xml;
    BlockContext block;
    const char* name;
    const char* displayName;
    // Expected mProcessorParamName, which can differ from the name in both its prefix and its last
    // part.
    const char* engineName;
};

class ParameterNamingTest : public ParameterSectionTest, public testing::WithParamInterface<NamingCase> {};

TEST_P(ParameterNamingTest, NamesTakeTheBlockPrefixes)
{
    // The block is passed to the read itself rather than stored in the fixture, so each row is
    // independent of mHelper's own state.
    const ParameterDescriptor descriptor = ReadParam(GetParam().xml, GetParam().block);
    EXPECT_EQ(descriptor.mName, GetParam().name);
    EXPECT_EQ(descriptor.mDisplayName, GetParam().displayName);
    EXPECT_EQ(descriptor.mProcessorParamName, GetParam().engineName);
}

// Builds the block context for the tests. The defaults describe the common case: no separate
// engine prefix, an underscore between prefix and name, and the prefix applied to the engine name
// too. Group names are left unset, so a test that needs them fills them in afterwards.
BlockContext Block(const char* node, const char* display, const char* proc = "", bool underscore = true,
                   bool procNameNoPrefix = false)
{
    BlockContext block;
    block.mBlockNodeName = node;
    block.mBlockDisplayName = display;
    block.mBlockProcName = proc;
    block.mUnderscore = underscore;
    block.mProcNameNoPrefix = procNameNoPrefix;
    return block;
}

// Name and engine name join with an underscore, display names with a space: Osc1 and Cutoff give
// `Osc1_Cutoff` and `Oscillator 1 Cutoff`. With underscore off, `OscWave` still displays as `Osc
// Wave`. A block engine name replaces the node name for the engine only, hence `F2_Cutoff` beside
// `Filter2_Cutoff`. An empty name leaves the bare prefix with no trailing separator. IDX_ markers
// take the number after that word in the block name, so in `Voice2_Osc3` IDX_Osc is 3 and
// IDX_Voice is 2. A parameter that is not transmitted has an empty engine name, even if
// processor_paramname is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterNamingTest,
    testing::Values(
        NamingCase{R"(<param name="Cutoff"/>)", {}, "Cutoff", "Cutoff", "Cutoff"},
        NamingCase{R"(<param name="Cutoff"/>)", Block("Osc1", "Oscillator 1"), "Osc1_Cutoff", "Oscillator 1 Cutoff",
                   "Osc1_Cutoff"},
        NamingCase{R"(<param name="Cutoff" processor_paramname="Freq"/>)", Block("Osc1", "Oscillator 1"),
                   "Osc1_Cutoff", "Oscillator 1 Cutoff", "Osc1_Freq"},
        NamingCase{R"(<param name="Cutoff" processor_paramname="Freq"/>)",
                   Block("Osc1", "Oscillator 1", "", true, true), "Osc1_Cutoff", "Oscillator 1 Cutoff", "Freq"},
        NamingCase{R"(<param name="Cutoff" processor_paramname="Cutoff"/>)", Block("Filter2", "", "F2"),
                   "Filter2_Cutoff", "Cutoff", "F2_Cutoff"},
        NamingCase{R"(<param name="Wave"/>)", Block("Osc", "Osc", "", false), "OscWave", "Osc Wave", "OscWave"},
        NamingCase{R"(<param name="" display_name=""/>)", Block("Osc1", "Oscillator 1"), "Osc1", "Oscillator 1",
                   "Osc1"},
        NamingCase{R"(<param name="Wave" display_name="Osc IDX_Osc of voice IDX_Voice"/>)", Block("Voice2_Osc3", ""),
                   "Voice2_Osc3_Wave", "Osc 3 of voice 2", "Voice2_Osc3_Wave"},
        NamingCase{R"(<param name="Wave" processor_paramname="X" transmittedtoprocessor="0"/>)", {}, "Wave", "Wave",
                   ""}));

TEST_F(ParameterNodeTest, GroupsDefaultToTheBlocks)
{
    // The 3 in the block name is what IDX_V resolves to in the short display name below.
    BlockContext block = Block("V3", "");
    block.mParentGroupName = "Voices";
    block.mGroupName = "Osc";
    const ParameterDescriptor inherited = ReadParam(R"(<param name="A" short_display_name="S IDX_V"/>)", block);
    EXPECT_EQ(inherited.mParentGroupName, "Voices");
    EXPECT_EQ(inherited.mGroupName, "Osc");
    EXPECT_EQ(inherited.mShortDisplayName, "S 3");
    // Overriding group_name replaces only the group; the parent group still comes from the block.
    // The unit `noUnit` is a keyword that gives an empty unit, while other text such as `dB` is
    // kept as written.
    const ParameterDescriptor own = ReadParam(R"(<param name="A" group_name="Mine" unit="noUnit"/>)", block);
    EXPECT_EQ(own.mParentGroupName, "Voices");
    EXPECT_EQ(own.mGroupName, "Mine");
    EXPECT_EQ(own.mUnit, "");
    EXPECT_EQ(ReadParam(R"(<param name="A" unit="dB"/>)").mUnit, "dB");
}

// One row of the data table: the attributes to add to a parameter named D, and either the default
// bytes or the start of an error.
struct DataCase {
    const char* attributes;
    std::vector<uint8_t> bytes; // expected default when error is empty
    // Must be a string and not null, since the test reads its first character; an empty string
    // marks a row that should succeed.
    const char* error;
};

class ParameterDataTest : public ParameterSectionTest, public testing::WithParamInterface<DataCase> {};

TEST_P(ParameterDataTest, DataDefaultsAreBuiltFromTheirType)
{
    // Data parameters are allowed only in the internal section, so without this line the rows
    // would fail with that refusal instead of their own result.
    mHelper.mAddToVstList = false;
    const std::string xml = std::string("<param name=\"D\" ") + GetParam().attributes + "/>";
    if (*GetParam().error != '\0') {
        // Only the start of the message is compared, so text that follows it can change freely.
        EXPECT_THAT(ErrorOf(xml), StartsWith(GetParam().error));
        // A failing row has no descriptor to look at, and its bytes field is ignored.
        return;
    }
    const ParameterDescriptor descriptor = ReadParam(xml);
    // ASSERT rather than EXPECT, so the test stops before it treats a float value as a byte block.
    ASSERT_FALSE(descriptor.mDefaultValue.IsFloat());
    EXPECT_EQ(BytesOf(descriptor.mDefaultValue), GetParam().bytes);
}

// Repeats the float's bytes in the byte order of the machine running the test, so the expectation
// matches memory filled with that float. FloatBytes(0.25f, 2) gives 8 bytes, which fits a datasize
// of `2 * 4`.
std::vector<uint8_t> FloatBytes(float value, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        uint8_t raw[sizeof(float)];
        // memcpy reads the representation without breaking the aliasing rules.
        std::memcpy(raw, &value, sizeof raw);
        bytes.insert(bytes.end(), raw, raw + sizeof raw);
    }
    return bytes;
}

// datasize is an expression, limited to 0 to 1048576; `1000000 * 1000000` must be reported as out
// of range and not wrap round to a valid size. The multiple-of-4 rule for floats applies only when
// a value is given, so size 6 without one gives six zero bytes. A `byte` value fills the whole
// block, 7 becoming 7, 7, 7 for size 3, while `bytes` needs one value per byte. Empty list entries
// are skipped, so `0,,255` counts as two values. A string takes its size from its text and needs
// no datasize.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterDataTest,
    testing::Values(
        DataCase{R"(datasize="4")", {0, 0, 0, 0}, ""},
        DataCase{R"(datasize="2 * 4" datainittype="float" datainitval="0.25")", FloatBytes(0.25f, 2), ""},
        DataCase{R"(datasize="6" datainittype="float" datainitval="1")", {},
                 "D: When using datainitval, the datasize should be a multiple of 4"},
        DataCase{R"(datasize="6" datainittype="float")", std::vector<uint8_t>(6, 0), ""},
        DataCase{R"(datasize="4" datainittype="float" datainitval="nan")", {},
                 "D: float datainitval `nan` is not a finite number."},
        DataCase{R"(datasize="3" datainittype="byte" datainitval="7")", {7, 7, 7}, ""},
        DataCase{R"(datasize="3" datainittype="byte" datainitval="256")", {},
                 "D: byte datainitval must be between 0 and 255."},
        DataCase{R"(datasize="3" datainittype="byte" datainitval="-1")", {},
                 "D: byte datainitval must be between 0 and 255."},
        DataCase{R"(datasize="2" datainittype="bytes" datainitval="0,,255")", {0x00, 0xFF}, ""},
        DataCase{R"(datasize="8" datainittype="bytes" datainitval="1,2,3")", {},
                 "D: you need to provide as many values as there are bytes in the data. Expected `8` but found `3`"},
        DataCase{R"(datasize="2" datainittype="bytes" datainitval="1,256")", {},
                 "D: bytes datainitval must be between 0 and 255."},
        DataCase{R"(datasize="2" datainittype="bytes" datainitval="-1,2")", {},
                 "D: bytes datainitval must be between 0 and 255."},
        DataCase{R"(datasize="2" datainittype="word" datainitval="1")", {},
                 "D: unknown value `word` for attribute `datainittype`"},
        DataCase{R"(datasize="-1")", {}, "D: datasize must be between 0 and 1048576."},
        DataCase{R"(datasize="1000000 * 1000000")", {}, "D: datasize must be between 0 and 1048576."},
        DataCase{R"(datainittype="string" datainitval="abc")", {'a', 'b', 'c'}, ""},
        DataCase{R"(datainittype="string")", {}, ""},
        DataCase{R"(datasize="4" variablesize="1")", {}, "D: variablesize param MUST have transmittedtoprocessor=\"0\""}));

TEST_F(ParameterNodeTest, DataParametersAreInternalOnly)
{
    EXPECT_THAT(ErrorOf(R"(<param name="D" datasize="4"/>)"), StartsWith("Param Data not allowed in vst params D"));
    // A string type counts as data even with no datasize, so it is refused in the VST section as
    // well.
    EXPECT_THAT(ErrorOf(R"(<param name="D" datainittype="string"/>)"),
                StartsWith("Param Data not allowed in vst params D"));
    // Without a size (and not a text) the type and value change nothing.
    EXPECT_TRUE(ReadParam(R"(<param name="F" datainittype="bytes" datainitval="1"/>)").mDefaultValue == 0.5f);

    // The switch comes after the refusals above, which need the VST section.
    UseInternalSection();
    // transmittedtoprocessor must be 0 here, since variablesize is an error for a parameter that
    // is sent.
    const ParameterDescriptor variable =
        ReadParam(R"(<param name="D" datasize="4" variablesize="1" transmittedtoprocessor="0"/>)");
    EXPECT_TRUE(variable.HasFlag(kVariableSizeData));
}

TEST_F(ParameterNodeTest, ListDefaultsComeFromTheDefaultItem)
{
    // Five items give the normalised steps 0, 0.25, 0.5, 0.75 and 1.
    const std::string items = R"(<item text="A"/><item text="B"/><item text="C"/><item text="D"/><item text="E"/>)";
    // Item 4 of 5 becomes 4 / (5 - 1) = 1.0. The second default_item would give 0.0, so the result
    // shows which of the two was used.
    const ParameterDescriptor last = ReadParam(R"(<param name="L" default_item="4" default_item="0">)" + items + "</param>");
    ASSERT_TRUE(last.mHasItemList);
    // The pointer is checked with ASSERT because the next line dereferences it.
    ASSERT_NE(last.mItemList, nullptr);
    EXPECT_EQ(last.mItemList->mItemNames.size(), 5u);
    EXPECT_TRUE(last.mDefaultValue == 1.0f); // the first default_item counts
    EXPECT_EQ(last.mResetValueNorm, 1.0f);

    // With no default_item the default moves to the first item, 0.0, but the reset value stays at
    // the general 0.5; only an explicit default_item changes both.
    const ParameterDescriptor unset = ReadParam(R"(<param name="L">)" + items + "</param>");
    EXPECT_TRUE(unset.mDefaultValue == 0.0f);
    EXPECT_EQ(unset.mResetValueNorm, 0.5f);
    // A single item has no steps, so index / (count - 1) would divide by zero; the expected value
    // is 0.0.
    EXPECT_TRUE(ReadParam(R"(<param name="L" default_item="0"><item text="A"/></param>)").mDefaultValue == 0.0f);
    // Indexes start at 0, so with five items 4 is the last valid one and 5 is already out of
    // range.
    EXPECT_THAT(ErrorOf(R"(<param name="L" default_item="5">)" + items + "</param>"),
                StartsWith("L: default_item 5 invalid. Parameter has 5 discrete values."));
    EXPECT_THAT(ErrorOf(R"(<param name="L" default_item="-1">)" + items + "</param>"),
                StartsWith("L: default_item -1 invalid."));
    // Items only inside conditions do not make a list parameter.
    EXPECT_FALSE(ReadParam(R"(<param name="L"><if constant="1"><item text="A"/></if></param>)").mHasItemList);
}

// One row of the error table: the element, the section it is read in and the start of the expected
// message.
struct ErrorCase {
    const char* xml;
    // True reads the element as a VST parameter, false as an internal one; some rules apply to
    // only one of them.
    bool vst;
    const char* error;
};

class ParameterErrorTest : public ParameterSectionTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ParameterErrorTest, EveryBrokenRuleHasItsMessage)
{
    // The section must be chosen before the read, since midiassignable and midicc are refused for
    // internal parameters only.
    mHelper.mAddToVstList = GetParam().vst;
    EXPECT_THAT(ErrorOf(GetParam().xml), StartsWith(GetParam().error));
}

// Many rules react to an attribute being present, not to its value: shared_by_pre_and_processor,
// trigger_transition, midiassignable, midicc, ismetervalue and optimizeload all trigger an error
// here while set to 0. Several rows pair attributes that break a rule together, so the order of
// checks in the reader decides which message appears. Range rows include values only known after
// evaluation, such as `3 / 2` = 1.5 and `1 / 0`, which is not finite. The `stoi` row expects the
// text of a standard library exception, which the reader lets through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterErrorTest,
    testing::Values(
        ErrorCase{R"(<param display_name="X"/>)", true, "Attribute (name) required not defined"},
        ErrorCase{R"(<param name="P" processor_instance="Nope"/>)", true, "Processor name not defined Nope"},
        ErrorCase{R"(<param name="P" transmittedtoprocessor="0" preprocessor="1"/>)", true,
                  "P: `preprocessor` param MUST have transmittedtoprocessor=\"1\""},
        ErrorCase{R"(<param name="P" transmittedtoprocessor="0" shared_by_pre_and_processor="0"/>)", true,
                  "P: `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\""},
        ErrorCase{R"(<param name="P" preprocessor="1" shared_by_pre_and_processor="1"/>)", true,
                  "P: `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive"},
        ErrorCase{R"(<param name="P" send_to_prepro_during_transition="1"/>)", true,
                  "P: `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
                  "`shared_by_pre_and_processor=\"1\"`"},
        ErrorCase{R"(<param name="P" transmittedtoprocessor="0" trigger_transition="0"/>)", true,
                  "P: `trigger_transition=\"1\"` requires to be sent to processor or preprocessor"},
        ErrorCase{R"(<param name="P" midiassignable="0"/>)", false, "An internal parameter cannot be midiassignable : P"},
        ErrorCase{R"(<param name="P" bypass="1" automatable="1"/>)", true,
                  "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        ErrorCase{R"(<param name="P" midicc="1"/>)", false, "Internal parameter P can't have vst flags."},
        ErrorCase{R"(<param name="P" vstnoflag="true"/>)", true, "Useless parameters vstnoflag"},
        ErrorCase{R"(<param name="P" bypass="true"/>)", true, "Useless parameters bypass"},
        ErrorCase{R"(<param name="P" midicc="0"/>)", true, "Useless parameters IsMidiCCHelper"},
        ErrorCase{R"(<param name="P" ismetervalue="0"/>)", true, "Useless parameters metervalue"},
        ErrorCase{R"(<param name="P" defaultvalnorm="0" defaultvalnormeval="1"/>)", true,
                  "Param P: can't have both defaultvalnorm and defaultvalnormeval."},
        ErrorCase{R"(<param name="P" defaultvalnormeval="1" defaultvalmapped="1"/>)", true,
                  "Param P: can't have both defaultvalnorm and defaultvalmapped."},
        ErrorCase{R"(<param name="P" ignoreonload="1" optimizeload="0"/>)", true,
                  "P: Can't have optimizeload and ignoreonload on a parameter."},
        ErrorCase{R"(<param name="P" optimizesaveload="1" optimizesave="1"/>)", true,
                  "P: Can't have optimizesave if optimizesaveload is present."},
        ErrorCase{R"(<param name="P" optimizesaveload="1" optimizeload="1"/>)", true,
                  "P: Can't have optimizeload if optimizesaveload is present."},
        ErrorCase{R"(<param name="P" optimizesaveload="1" ignoreonload="true"/>)", true,
                  "P: Can't have optimizeload and ignoreonload on a parameter."},
        ErrorCase{R"(<param name="P" is_audio_sample_object="1"/>)", true,
                  "P: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        ErrorCase{R"(<param name="P" is_audio_sample_path="1" default_sample_path="a.wav"/>)", true,
                  "P: default_sample_path must be on the audio_sample_object, not on the audio_sample_path."},
        ErrorCase{R"(<param name="P" savedinstate="yes"/>)", true,
                  "Invalid argument for attribute savedinstate in node P: required one of 0, false, 1, true instead "
                  "of : yes"},
        ErrorCase{R"(<param name="P" singleid="x"/>)", true, "stoi"},
        // The tooltip index is written into a parameter as a float: a whole number of the part's range.
        ErrorCase{R"(<param name="P" tooltip_index="-1"/>)", true,
                  "Param P: tooltip_index `-1` must be a whole number from 0 to 999999."},
        ErrorCase{R"(<param name="P" tooltip_index="2.5"/>)", true,
                  "Param P: tooltip_index `2.5` must be a whole number from 0 to 999999."},
        ErrorCase{R"(<param name="P" tooltip_index="1000000"/>)", true,
                  "Param P: tooltip_index `1000000` must be a whole number from 0 to 999999."},
        // Defaults are normalised values: finite and from 0 to 1.
        ErrorCase{R"(<param name="P" defaultvalnorm="7.5"/>)", true,
                  "Param P: defaultvalnorm `7.5` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" defaultvalnorm="nan"/>)", true,
                  "Param P: defaultvalnorm `nan` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" defaultvalnorm="-0.01"/>)", false,
                  "Param P: defaultvalnorm `-0.01` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" defaultvalnormeval="3 / 2"/>)", true,
                  "Param P: defaultvalnormeval `3 / 2` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" defaultvalnormeval="1 / 0"/>)", true,
                  "Param P: defaultvalnormeval `1 / 0` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" resetvalnorm="inf"/>)", true,
                  "Param P: resetvalnorm `inf` must be a number from 0 to 1."},
        ErrorCase{R"(<param name="P" defaultvalmapped="nan"/>)", true,
                  "Param P: defaultvalmapped `nan` is not a finite number."},
        ErrorCase{R"(<param name="P" rpnscalefactor="inf"/>)", true, "P: rpnscalefactor `inf` is not a finite number."}));

TEST_F(ParameterNodeTest, AnUnknownProcessorIsLoggedBeforeTheFailure)
{
    // The recorder has to exist before the read, or the log line would be missed.
    ParamsLogRecorder log({"description"});
    // The returned message is dropped on purpose; the check here is on the log, which must hold
    // the entry exactly once.
    ErrorOf(R"(<param name="P" processor_instance="Nope"/>)");
    EXPECT_EQ(log.CountContaining("ProcessorDescriptors: processor not found: Nope"), 1u);
    // Without processor_instance the reader falls back to the main processor name. Clearing that
    // name removes the fallback, so the attribute becomes required.
    mHelper.mMainProcessorName.clear();
    EXPECT_THAT(ErrorOf(R"(<param name="P"/>)"), StartsWith("Attribute (processor_instance) required not defined"));
}

// One row of the host flag table. Both flag fields are compared as whole values, so an extra bit
// fails the row just as a missing one does.
struct HostFlagsCase {
    const char* attributes;
    int hostType;
    int32_t vstFlags;
    uint64_t flags;
};

class ParameterHostFlagsTest : public ParameterSectionTest, public testing::WithParamInterface<HostFlagsCase> {};

TEST_P(ParameterHostFlagsTest, HostFlagsFollowTheirAttribute)
{
    // Kept as a named local so that it outlives the reader, which works on the node taken from
    // Root().
    const Snippet snippet(std::string("<param name=\"P\" ") + GetParam().attributes + "/>");
    // The context is filled by hand, bypassing mHelper and ReadParam, so that each row can set its
    // own host type.
    ParameterNodeContext context;
    // Needed because the rows give no processor_instance, and a read with neither one fails.
    context.mMainProcessorName = "Main";
    context.mHostType = GetParam().hostType;
    const ParameterDescriptor descriptor = ParameterNodeReader(*snippet.Root(), mContext.info, context).Read();
    EXPECT_EQ(descriptor.mVstFlags, GetParam().vstFlags);
    EXPECT_EQ(descriptor.mFlags, GetParam().flags);
}

// The same flags a plain parameter gets, used as the base that the rows below keep, extend or
// replace.
constexpr uint64_t kDefaultFlags = kSavedInState | kSavedInPreset | kMidiAssignable;

// `automatable="0"` normally gives kReadOnly, but for kStudioOneHostType no flag at all.
// `isprogramchange="0"` falls back to kCanAutomate, as if the attribute were absent. A meter value
// loses both saved flags and gains kNotSetModified; an explicit savedinstate brings back
// kSavedInState but not kSavedInPreset. Spelling matters: isprogramchange accepts `true`, while
// bypass and vstnoflag work with `1` and are reported as useless with `true`.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterHostFlagsTest,
    testing::Values(HostFlagsCase{R"(automatable="0")", 0, VstFlags::kReadOnly, kDefaultFlags},
                    HostFlagsCase{R"(automatable="0")", ParameterNodeReader::kStudioOneHostType, 0, kDefaultFlags},
                    HostFlagsCase{R"(automatable="1")", 0, VstFlags::kCanAutomate, kDefaultFlags},
                    HostFlagsCase{R"(vstnoflag="1")", 0, 0, kDefaultFlags},
                    HostFlagsCase{R"(bypass="1")", 0, 0x10001, kDefaultFlags},
                    HostFlagsCase{R"(midicc="1")", 0, 0x400, kDefaultFlags},
                    HostFlagsCase{R"(isprogramchange="true")", 0, 0x8000, kDefaultFlags},
                    HostFlagsCase{R"(isprogramchange="0")", 0, VstFlags::kCanAutomate, kDefaultFlags},
                    HostFlagsCase{R"(ismetervalue="1")", 0, 0x802, kNotSetModified | kMidiAssignable},
                    HostFlagsCase{R"(ismetervalue="1" savedinstate="1")", 0, 0x802,
                                  kSavedInState | kNotSetModified | kMidiAssignable}));

// Automatable is already the default, so stating it is only logged. The read must still succeed,
// unlike the useless attributes in the error table.
TEST_F(ParameterNodeTest, AUselessAutomatableIsANotice)
{
    ParamsLogRecorder log({"description"});
    ReadParam(R"(<param name="P" automatable="1"/>)");
    EXPECT_EQ(log.CountContaining("Useless parameters CanAutomate for param P"), 1u);
}

TEST_F(ParameterNodeTest, SaveAndHistoryFlagsApplyInOrder)
{
    // The constants must be registered before the reads that use them. They are fractions on
    // purpose: 0.6 counts as true and 0.2 as false, so a flag is not simply true for every
    // non-zero number.
    mContext.info.mArithmeticConstants["SAVE"] = 0.6;
    mContext.info.mArithmeticConstants["OFF"] = 0.2;
    // Covers both ways to name a constant, `${SAVE}` and the bare `OFF`.
    EXPECT_TRUE(ReadParam(R"(<param name="P" savedinstate="${SAVE}" savedinpreset="OFF"/>)").mFlags ==
                (kSavedInState | kMidiAssignable));
    // Saving in the preference file replaces the default state and preset saving and also sets
    // kNotSetModified.
    EXPECT_EQ(ReadParam(R"(<param name="P" savedinpreffile="1"/>)").mFlags,
              kSavedInPrefFile | kNotSetModified | kMidiAssignable);
    // savedinstate keeps its flag although notsetmodified is set, but kSavedInPreset, which was
    // not asked for, is gone.
    EXPECT_EQ(ReadParam(R"(<param name="P" notsetmodified="1" savedinstate="1"/>)").mFlags,
              kSavedInState | kNotSetModified | kMidiAssignable);
    // These attributes only add to the default flags. optimizesave may stand beside ignoreonload,
    // whereas optimizeload may not.
    EXPECT_EQ(ReadParam(R"(<param name="P" ignoreonload="1" resetonload="1" hide-on-mono="1" historyignorefromUI="1"
                            historyignorefromprocessor="1" savedinpresetifuserchangemacro="1" realtimemidi="1"
                            param-transfer-target="1" optimizesave="1"/>)")
                  .mFlags,
              kDefaultFlags | kIgnoreOnLoad | kResetOnLoad | kHiddenInMono | kGuiChangesOutOfUndo |
                  kEngineChangesOutOfUndo | kSavedInPresetOnMacroChange | kRealTimeMidi | kParamTransferTarget |
                  kOptimizedSave);
    // The combined attribute sets both optimisation flags, which is why naming either one next to
    // it is an error.
    EXPECT_EQ(ReadParam(R"(<param name="P" optimizesaveload="1"/>)").mFlags,
              kDefaultFlags | kOptimizedSave | kOptimizedLoad);
}

TEST_F(ParameterNodeTest, OtherFieldsAreReadFromTheirAttributes)
{
    // The block name P3 supplies both the name prefix and the number behind IDX_P in singleid.
    const ParameterDescriptor descriptor = ReadParam(
        R"(<param name="P" text_desc="T" midiprefixname="M" singleid="IDX_P" stream="7" rpnscalefactor="2.5"
                  enginelistener="1" can-lose-message-from-processor="true" resetable="1" resetvalnorm="0.25"
                  defaultvalnormeval="1 / 4" updatepresetchangefromengine="1" preprocessor="1"
                  send_to_prepro_during_transition="0" trigger_transition="0" mapping="linear" mapping-min="0"
                  mapping-max="100"/>)",
        Block("P3", ""));
    EXPECT_EQ(descriptor.mName, "P3_P");
    EXPECT_EQ(descriptor.mTextDesc, "T");
    EXPECT_EQ(descriptor.mMidiPrefixName, "M");
    // IDX_P is 3 here, so the stored value is 3 - 1 = 2.
    EXPECT_EQ(descriptor.mSingleId, 2); // the block index with offset -1
    // -1 means that no tooltip index was given; it cannot clash with a real one, since the
    // attribute accepts only 0 to 999999.
    EXPECT_EQ(descriptor.mTooltipIndex, -1);
    EXPECT_EQ(ReadParam(R"(<param name="P" tooltip_index="36"/>)").mTooltipIndex, 36);
    // One attribute fills two fields: its presence turns streaming on and its number becomes the
    // id.
    EXPECT_TRUE(descriptor.mStream);
    EXPECT_EQ(descriptor.mStreamId, 7);
    EXPECT_EQ(descriptor.mRpnScaleFactor, 2.5f);
    EXPECT_TRUE(descriptor.mEngineListener);
    EXPECT_TRUE(descriptor.mCanLoseMessageFromProcessor);
    EXPECT_TRUE(descriptor.mResetable);
    EXPECT_EQ(descriptor.mResetValueNorm, 0.25f);
    // `1 / 4` is evaluated to 0.25 before it is stored as the default.
    EXPECT_TRUE(descriptor.mDefaultValue == 0.25f);
    EXPECT_TRUE(descriptor.mUpdatePresetChangeFromEngine);
    EXPECT_EQ(descriptor.mProcessorTarget, ProcessorTarget::kPreProcessor);
    // The snippet sets this attribute and trigger_transition to 0, yet both fields are true:
    // writing the attribute is enough, whatever its value.
    EXPECT_TRUE(descriptor.mSendToPreproDuringTransition);
    EXPECT_TRUE(descriptor.mTriggerTransition);
    EXPECT_EQ(descriptor.mMapping.GetMax(), 100.0f);
    // A scale factor of 0 is replaced by the neutral 1.
    EXPECT_EQ(ReadParam(R"(<param name="P" rpnscalefactor="0"/>)").mRpnScaleFactor, 1.0f);
    EXPECT_EQ(ReadParam(R"(<param name="P" shared_by_pre_and_processor="1"/>)").mProcessorTarget,
              ProcessorTarget::kShared);
    // A later repetition of an attribute counts.
    EXPECT_EQ(ReadParam(R"(<param name="P" unit="a" unit="b"/>)").mUnit, "b");
}

TEST_F(ParameterNodeTest, AudioSampleParametersHoldARecordOrAnEmptyPath)
{
    // Not being transmitted is a condition for a sample object; leaving it out is one of the rows
    // in the error table.
    const ParameterDescriptor object =
        ReadParam(R"(<param name="S" is_audio_sample_object="1" transmittedtoprocessor="0"/>)");
    // The default is a byte record even in the VST section, where a parameter with datasize is
    // refused.
    EXPECT_FALSE(object.mDefaultValue.IsFloat());
    EXPECT_TRUE(object.HasFlag(kAudioSampleObject));
    // Set without a variablesize attribute, as a consequence of being a sample object.
    EXPECT_TRUE(object.HasFlag(kVariableSizeData));

    const ParameterDescriptor path = ReadParam(R"(<param name="S" is_audio_sample_path="1"/>)");
    // The default is a fixed block of 260 zero bytes, which reads as an empty C string, though no
    // datasize was given.
    EXPECT_EQ(BytesOf(path.mDefaultValue), std::vector<uint8_t>(260, 0));
    EXPECT_TRUE(path.HasFlag(kAudioSamplePath));
}

TEST_F(ParameterNodeTest, AutomatableParametersMustComeFirstInTheVstSection)
{
    // Inserts a descriptor with only a name and VST flags, so the display name stays empty.
    // Inserts share mHelper, and their order is what the test is about.
    auto insert = [&](const char* name, int32_t vstFlags) {
        ParameterDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mVstFlags = vstFlags;
        ContentLoader::InsertParameter(mHelper, descriptor);
    };
    insert("A", VstFlags::kCanAutomate);
    insert("B", VstFlags::kReadOnly);
    // Inserting B closed the automatable part of the list; every later VST parameter has to be
    // non-automatable.
    EXPECT_FALSE(mHelper.mAutomatableAllowed);
    EXPECT_THAT(MessageOf([&] { insert("C", VstFlags::kCanAutomate); }),
                StartsWith("Parameter C can't be automatable because the previous parameter  is non automatable."));
    // C was refused before it reached the list, so only A and B are there. ASSERT guards the
    // access to index 1 below.
    ASSERT_EQ(mContext.descriptors.GetVstDescriptors().size(), 2u);
    EXPECT_EQ(Vst(1).mDisplayName, "B"); // an empty display name becomes the name

    // The order rule covers the VST section only, so D may be automatable even after B.
    mHelper.mAddToVstList = false;
    insert("D", VstFlags::kCanAutomate);
    // The first internal parameter gets the id 0x80000000, which keeps internal ids apart from VST
    // ids counted from the bottom.
    EXPECT_EQ(mContext.descriptors.FindParamId("D"), 0x80000000u);
}

TEST_F(ParameterNodeTest, ProgramChangeParameterOfAChannel)
{
    // The channel number goes into the name unchanged, so 15 gives `VST_ProgramChange_15`.
    const ParameterDescriptor program = ContentLoader::MakeProgramChangeParameter(mHelper, 15);
    EXPECT_EQ(program.mName, "VST_ProgramChange_15");
    EXPECT_EQ(program.mDisplayName, "VST_ProgramChange_15");
    EXPECT_EQ(program.mVstFlags, VstFlags::kProgramChange);
    EXPECT_EQ(program.mProcessorTarget, ProcessorTarget::kNotSent);
    // Neither saved flag is present, so the program is not stored with state or presets, and it is
    // ignored on load.
    EXPECT_EQ(program.mFlags, kIgnoreOnLoad);
    EXPECT_TRUE(program.mDefaultValue == 0.0f);
    ASSERT_TRUE(program.mHasItemList);
    // One item per MIDI program, named `0` to `127`. ASSERT keeps front() and back() from running
    // on an empty list.
    ASSERT_EQ(program.mItemList->mItemNames.size(), 128u);
    EXPECT_EQ(program.mItemList->mItemNames.front(), "0");
    EXPECT_EQ(program.mItemList->mItemNames.back(), "127");
    // No separate values are stored; the item's position alone stands for the program.
    EXPECT_TRUE(program.mItemList->mItemValues.empty());
    // Making the parameter also registers its item list with the shared descriptors, once.
    EXPECT_EQ(mContext.descriptors.GetItemLists().size(), 1u);
}

} // namespace
