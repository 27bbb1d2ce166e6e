#include "Mapping/ParamMappingInstrumentData.h"

#include "ParamsLogRecorder.h"
#include "xml/xml_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::WrapperLib;
using ::testing::HasSubstr;

struct ReadPage {
    MappingPage page;
    InstrumentMappingInfo info;
    bool filled = false;
};

// Reads the page of the document's top-level element.
ReadPage Read(const std::string& xml)
{
    const auto document = xml_tools::ParseString(xml, false);
    ReadPage result;
    result.filled = ParamMappingInstrumentData::LoadDefaultParams(document->Root(), result.page, result.info);
    return result;
}

std::string ReadError(const std::string& xml)
{
    try {
        Read(xml);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

std::string Steps(int first, int count)
{
    std::string attributes;
    for (int n = first; n < first + count; ++n)
        attributes += " env_step" + std::to_string(n) + "=\"0." + std::to_string(n) + "\"";
    return attributes;
}

void ExpectNoMainTest(const DestinationVariant& variant)
{
    for (float value : {variant.mValue, variant.mGreaterThan, variant.mLessThan, variant.mDiscreteValue,
                        variant.mNotDiscreteValue})
        EXPECT_EQ(value, -1.0f);
    EXPECT_FALSE(variant.mSampleActive);
}

struct VariantCase {
    const char* name;
    const char* xml;
    std::function<void(const MappingDestination&)> check;
};

TEST(MappingDestinationReader, VariantsOfDestinationsConditionsAndLoops)
{
    const VariantCase cases[] = {
        {"if 1 without a test", R"(<e><dest name="A" if="1" param="P"/></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mIfParam, "1");
             EXPECT_EQ(d.mVariants[0].mParam, "P");
             ExpectNoMainTest(d.mVariants[0]);
         }},
        {"other if without a test", R"(<e><dest name="A" if="X" param="P"/></e>)",
         [](const MappingDestination& d) { EXPECT_TRUE(d.mVariants.empty()); }},
        {"value wins over greater_than",
         R"(<e><dest name="A"><condition if="X" param="P" value="0.5" greater_than="0.2"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mValue, 0.5f);
             EXPECT_EQ(d.mVariants[0].mGreaterThan, -1.0f);
         }},
        {"less_than wins over sample_active",
         R"(<e><dest name="A"><condition if="X" param="P" sample_active="" less_than="0.3"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mLessThan, 0.3f);
             EXPECT_FALSE(d.mVariants[0].mSampleActive);
         }},
        {"sample_active alone", R"(<e><dest name="A"><condition if="S" param="P" sample_active="x"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_TRUE(d.mVariants[0].mSampleActive);
         }},
        {"loop without idx2",
         R"(<e><dest name="A"><for from="1" to="3"><condition if="SIDX" param="IDX2" value="1"/></for></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 3u);
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(d.mVariants[i].mIfParam, "S" + std::to_string(i + 1));
                 EXPECT_EQ(d.mVariants[i].mParam, std::to_string(i + 1) + "2");
             }
         }},
        {"loop with idx2",
         R"(<e><dest name="A"><for from="1" to="3" idx2="IDX*2"><condition if="S" param="ModIDX_IDX2" value="1"/></for></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 3u);
             EXPECT_EQ(d.mVariants[2].mParam, "Mod3_6");
         }},
        {"loop running down", R"(<e><dest name="A"><for from="3" to="1"><condition if="S" param="P" value="1"/></for></dest></e>)",
         [](const MappingDestination& d) { EXPECT_TRUE(d.mVariants.empty()); }},
        {"else display name defaults to the display name",
         R"(<e><dest name="A"><condition if="S" param="P" value="1" display_name="Shown" else_param="Q"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mElseParam, "Q");
             EXPECT_EQ(d.mVariants[0].mElseDisplayName, "Shown");
         }},
        {"condition curve on top of the destination's",
         R"(<e><dest name="A" min="0" max="1" env_step1="a"><condition if="S" param="P" value="1" max="2" env_step1="b"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mCurve.mMin, "0");
             EXPECT_EQ(d.mVariants[0].mCurve.mMax, "2");
             EXPECT_EQ(d.mVariants[0].mCurve.mEnvSteps, (std::vector<std::string>{"a", "b"}));
         }},
        {"second and third tests",
         R"(<e><dest name="A"><condition if="S" param="P" value="1" and_if="T" and_less_than="0.5" and2_if="U" and2_not_value="2"/></dest></e>)",
         [](const MappingDestination& d) {
             ASSERT_EQ(d.mVariants.size(), 1u);
             EXPECT_EQ(d.mVariants[0].mAndIfParam, "T");
             EXPECT_EQ(d.mVariants[0].mAndLessThan, 0.5f);
             EXPECT_EQ(d.mVariants[0].mAnd2IfParam, "U");
             EXPECT_EQ(d.mVariants[0].mAnd2NotValue, 2.0f);
         }},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadPage read = Read(c.xml);
        ASSERT_EQ(read.page.size(), 1u);
        c.check(read.page[0]);
    }
}

TEST(MappingDestinationReader, RefusesMalformedLoopsStepsAndOrder)
{
    const std::string forError = "[XML] Mapping : For Node bad formed (from and to are mandatory)";
    const std::string stepsError = "Does not support more than 31 steps (e.g 32 points) on envelopes - you must "
                                   "modify both gui-macro.xml and macro-internal-params.xml";
    const std::string orderError = "[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping";
    const std::pair<std::string, std::string> cases[] = {
        {R"(<e><dest name="A"><for from="1"><condition if="S" param="P" value="1"/></for></dest></e>)", forError},
        {R"(<e><for to="2"><bipolar name="B"/></for></e>)", forError},
        {"<e><dest name=\"A\"" + Steps(1, 32) + "/></e>", stepsError},
        {"<e><dest name=\"A\"" + Steps(1, 30) + "><condition if=\"S\" param=\"P\" value=\"1\"" + Steps(1, 2)
             + "/></dest></e>",
         stepsError},
        {"<e><dest name=\"C\"/><dest name=\"D\"" + Steps(1, 1) + "/></e>", orderError},
        {R"(<e><dest/></e>)", "Attribute (name) required not defined"},
        {R"(<e><dest name="A"><layout name="Ctl"/></dest></e>)", "Attribute (param) required not defined"},
        {R"(<e><dest name="A" selectable="maybe"/></e>)", "maybe"},
        {R"(<e><dest name="A"><for from="1" to="100000"/></dest></e>)", "passes"},
    };
    for (const auto& [xml, message] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_THAT(ReadError(xml), HasSubstr(message));
    }
    EXPECT_THAT(ReadError("<e><dest name=\"C\"/><dest name=\"D\"" + Steps(1, 1) + "/></e>"),
                HasSubstr("LoadDefaultParams"));

    EXPECT_EQ(Read("<e><dest name=\"A\"" + Steps(1, 31) + "/></e>").page.at(0).mCurve.mEnvSteps.size(), 31u);
    const ReadPage ordered = Read("<e><dest name=\"D\"" + Steps(1, 1) + "/><dest name=\"C\"/></e>");
    EXPECT_EQ(ordered.page.size(), 2u);
    // A destination without a name does not count as continuous.
    EXPECT_EQ(Read("<e><dest name=\"\"/><dest name=\"D\"" + Steps(1, 2) + "/></e>").page.size(), 2u);
}

TEST(MappingDestinationReader, HintListsWrittenLoopedAndDerived)
{
    const std::string xml = R"(<e>
        <dest name="A" display_name="Alpha" display_param_name="AlphaName">
            <condition if="S" param="P" value="1" display_name="Pe" else_param="Q" else_display_name="Qu"/>
            <layout name="Ctl" param="Knob1"/>
        </dest>
        <dest name="B" display_param_name="BName"/>
        <link name="L" linked_param="M" linked_value="0.5" linked_value2="0.7"/>
        <link name="L" linked_value="0.5"/>
        <names name="N" display_param_name="NName"/>
        <names name="N"/>
        <display param="X" display_name="Ex"/>
        <display param="Y" display_name="Why" cond_param="Z" cond_discrete_value="2"/>
        <for from="1" to="2">
            <display param="VIDX" display_name="Vee" cond_param="WIDX" cond_discrete_value="3"/>
            <display param="VIDX" display_name="Vee"/>
            <bipolar name="BiIDX"/>
        </for>
        <bipolar name="Bi"/>
    </e>)";
    const ReadPage read = Read(xml);
    EXPECT_TRUE(read.filled);
    ASSERT_EQ(read.page.size(), 2u);
    EXPECT_EQ(read.page[0].mLayouts, (std::vector<DestinationLayout>{{"Ctl", "Knob1"}}));

    ASSERT_EQ(read.info.mLinks.size(), 1u);
    EXPECT_EQ(read.info.mLinks[0], (ParamLink{"L", "M", 0.5f, -1.0f, "", 1.0f, -1.0f}));

    const std::vector<ParamNameEntry> names{{"N", "NName"}, {"A", "AlphaName"}};
    EXPECT_EQ(read.info.mParamNames, names);

    const std::vector<ParamDisplayEntry> displays{
        {"X", "Ex", "", 0},     {"Y", "Why", "Z", 2}, {"V1", "Vee", "W1", 3}, {"V2", "Vee", "W2", 3},
        {"P", "Pe", "", -1},    {"Q", "Qu", "", -1},  {"A", "Alpha", "", -1},
    };
    EXPECT_EQ(read.info.mDisplays, displays);
    EXPECT_EQ(read.info.mBipolarParams, (std::vector<std::string>{"Bi", "Bi1", "Bi2"}));

    // Reading the element again gives the same page and lists.
    const auto document = xml_tools::ParseString(xml, false);
    MappingPage page = read.page;
    InstrumentMappingInfo info = read.info;
    EXPECT_TRUE(ParamMappingInstrumentData::LoadDefaultParams(document->Root(), page, info));
    EXPECT_EQ(page, read.page);
    EXPECT_EQ(info, read.info);

    EXPECT_FALSE(Read("<e><link name=\"L\"/></e>").filled);
}

TEST(MappingFormula, TrimsDigitsAndEvaluates)
{
    EXPECT_EQ(TrimTrailingDigits("Macro12"), "Macro");
    EXPECT_EQ(TrimTrailingDigits("123"), "123");
    EXPECT_EQ(TrimTrailingDigits("Amp"), "Amp");
    EXPECT_EQ(TrimTrailingDigits(""), "");

    EXPECT_EQ(EvaluateMappingFormula("", {}, 0.5f), 0.5f);
    EXPECT_EQ(EvaluateMappingFormula("0.25", {}, 0.0f), 0.25f);
    const std::map<std::string, double> variables{{"_CUR_", 0.8}};
    EXPECT_FLOAT_EQ(EvaluateMappingFormula("_CUR_/2", variables, 0.0f), 0.4f);
    ParamsLogRecorder log({"parameters"});
    EXPECT_EQ(EvaluateMappingFormula("1+", variables, 0.0f), -1.0f);
    EXPECT_EQ(log.CountContaining("Invalid formula 1+"), 1u);
}

} // namespace
