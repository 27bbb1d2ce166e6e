// The parameter attributes of widget nodes: single parameter, multi-param
// ranges, listed parameters and tooltip options.
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using ParametersAttributes::SParameterAttribute;
using OrvexTest::MutableXml;

// Each test gets a fresh parameter table, shared state and call log, so constants and styles set
// in one test do not reach another.
class ParameterAttributesTest : public ::testing::Test {
protected:
    ParameterAttributesTest()
    {
        // The position in this list is the id the tests expect: Cutoff 0, Osc1 to Osc3 1 to 3,
        // Mode 4, Reso 5. Reordering the names changes the expected ids below.
        for (const char* name : {"Cutoff", "Osc1", "Osc2", "Osc3", "Mode", "Reso"})
            mTable.mParameters.push_back({name});
        mShared.mGenerator = &mTable;
        mShared.mVariableSyntax = true;
        // Logs each lookup as "context/name", with "/internal" added when the flag arrives set,
        // then answers from the table. It captures this, so it must not be used after the fixture
        // is gone.
        mShared.mParamIdResolver = [this](const std::string& context, const std::string& name, bool& internal) {
            mResolverCalls.push_back(context + "/" + name + (internal ? "/internal" : ""));
            return mTable.Find(name);
        };
    }

    // Parses the text and reads the node under the name "k", which then appears in error messages
    // and as the resolver's context.
    SParameterAttribute Read(const std::string& xml)
    {
        // The document is kept in a member so that it outlives this call. The next Read replaces
        // it, which ends the life of the earlier nodes.
        mXml.emplace(xml);
        return ParametersAttributes::ReadParameterAttributes(mXml->Root(), "k", mShared, "param");
    }

    // Declared before mShared, which points to it, so it is destroyed after it.
    OrvexTest::FakeParameterTable mTable;
    SShared mShared;
    std::optional<MutableXml> mXml;
    std::vector<std::string> mResolverCalls;
};

// One element and what reading it should give. paramId is the single id, while ids and names
// describe the list.
struct AttributeCase {
    const char* xml;
    std::string paramName;
    ParamId paramId;
    std::vector<ParamId> ids;
    std::vector<std::string> names;
};

TEST_F(ParameterAttributesTest, ReadsSingleListedAndExpandedParameters)
{
    // multi-param needs this constant to exist as a string beforehand; its starting value does not
    // matter because the expansion overwrites it.
    mShared.mStringConstants["PARAM_IDX"] = "0";
    // Without a "param", paramId is the first id of the list, or kNoParamId if the list is empty;
    // with one, it keeps that parameter, as in the last case. A range whose maximum is one below
    // its minimum, such as 2 to 1, is a legal empty range.
    const AttributeCase cases[] = {
        {"<knob param='Reso'/>", "Reso", 5, {}, {}},
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-min='1' param-idx-max='3'/>",
         "",
         1,
         {1, 2, 3},
         {"Osc1", "Osc2", "Osc3"}},
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-min='2' param-idx-max='2'/>", "", 2, {2}, {"Osc2"}},
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-min='2' param-idx-max='1'/>", "", kNoParamId, {}, {}},
        {"<knob><multiple_params param='Mode'/><multiple_params param='Cutoff'/></knob>", "", 4, {4, 0}, {}},
        // An untitled one after titled ones adds its id only; "param" and "title" children are not read.
        {"<knob><multiple_params param='Cutoff' title='Cutoff'/><multiple_params param='Reso' title='Reso'/>"
         "<multiple_params param='Mode'/><param param='Osc1'/><title param='Osc2'/></knob>",
         "",
         0,
         {0, 5, 4},
         {"Cutoff", "Reso"}},
        {"<knob param='Cutoff'><params><multiple_params param='Mode' title='a'/></params></knob>",
         "Cutoff",
         0,
         {4},
         {"a"}},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.xml);
        const SParameterAttribute attribute = Read(c.xml);
        EXPECT_EQ(attribute.paramName, c.paramName);
        EXPECT_EQ(attribute.paramId, c.paramId);
        EXPECT_EQ(attribute.paramIds, c.ids);
        EXPECT_EQ(attribute.paramNames, c.names);
        EXPECT_EQ(attribute.generator, &mTable);
    }
}

TEST_F(ParameterAttributesTest, LoneParamKeepsDefaultTooltipOptions)
{
    const SParameterAttribute attribute = Read("<knob param='Reso'/>");
    EXPECT_FALSE(attribute.internal);
    EXPECT_TRUE(attribute.tooltip);
    // 2 stands for an option that was not given; an explicit attribute gives 0 or 1.
    EXPECT_EQ(attribute.tooltipPopup, 2);
    EXPECT_TRUE(attribute.tooltipDescription);
}

TEST_F(ParameterAttributesTest, MultiParamLeavesItsConstants)
{
    // Deliberately not a number, to show that the old text is replaced and not counted from.
    mShared.mStringConstants["PARAM_IDX"] = "x";
    Read("<knob multi-param='Osc${PARAM_IDX}' param-idx-min='1' param-idx-max='3'/>");
    // The expansion does not restore the constant: it stays at the last index, 3, and the two
    // limits remain as numeric constants.
    EXPECT_EQ(mShared.mStringConstants["PARAM_IDX"], "3");
    EXPECT_EQ(mShared.mNumericConstants["PARAM_MIN"], 1.0);
    EXPECT_EQ(mShared.mNumericConstants["PARAM_MAX"], 3.0);

    // An empty range expands nothing, so PARAM_IDX still has the value the previous read left.
    Read("<knob multi-param='Osc${PARAM_IDX}' param-idx-min='3' param-idx-max='2'/>");
    EXPECT_EQ(mShared.mStringConstants["PARAM_IDX"], "3");
}

TEST_F(ParameterAttributesTest, Errors)
{
    mShared.mStringConstants["PARAM_IDX"] = "0";
    // A range from 3 to 1 is refused, as its maximum is two below the minimum, and so is one with
    // a huge maximum. Titled entries may be followed by untitled ones but not the other way round,
    // and a title may not repeat within one element.
    const std::pair<const char*, const char*> cases[] = {
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-min='3' param-idx-max='1'/>",
         "Component k : multi-param range param-idx-min 3 to param-idx-max 1 is not valid"},
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-min='1' param-idx-max='2000000000'/>",
         "Component k : multi-param range param-idx-min 1 to param-idx-max 2000000000 is not valid"},
        {"<knob multi-param='Osc${PARAM_IDX}' param-idx-max='3'/>", "Attribute (param-idx-min) required not defined"},
        {"<knob><multiple_params title='x'/></knob>", "Attribute (param) required not defined"},
        {"<knob param-tooltip-popup='yes'/>",
         "Invalid argument for attribute param-tooltip-popup in node k: required one of 0, false, 1, true instead of "
         ": yes"},
        {"<knob><multiple_params param='Mode'/><multiple_params param='Reso' title='b'/></knob>",
         "Component k : You cannot add multiple_params with a title after multiple_params without title."},
        {"<knob><multiple_params param='Mode' title='b'/><multiple_params param='Reso' title='b'/></knob>",
         "Component k : There are multiple_params nodes sharing the same title, this seems to be a typo."},
    };
    for (const auto& [xml, message] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(CExceptionMessage([&] { Read(xml); }), message);
    }
    // The constant is required even when the name, here plain "Osc", does not use it.
    mShared.mStringConstants.erase("PARAM_IDX");
    EXPECT_EQ(CExceptionMessage([&] { Read("<knob multi-param='Osc' param-idx-min='1' param-idx-max='3'/>"); }),
              "PARAM_IDX need to be defined as string when using multi-param");
}

TEST_F(ParameterAttributesTest, UnknownNamesReadAsNumbersUnlessStrict)
{
    // No parameter is called "42" and the table has only six entries, so the id comes from the
    // text itself. A name that is no number gives kNoParamId.
    EXPECT_EQ(Read("<knob param='42'/>").paramId, 42u);
    EXPECT_EQ(Read("<knob param='volume'/>").paramId, kNoParamId);
    mShared.mStrictParamNames = true;
    EXPECT_EQ(CExceptionMessage([&] { Read("<knob param='volume'/>"); }), "Param id not found volume");
    // Strict mode switches off the numeric reading too, so 42 fails like an unknown name.
    EXPECT_EQ(CExceptionMessage([&] { Read("<knob param='42'/>"); }), "Param id not found 42");
}

TEST_F(ParameterAttributesTest, InternalFlagReachesTheResolver)
{
    const SParameterAttribute attribute = Read("<knob param='Mode' internal='1'/>");
    EXPECT_TRUE(attribute.internal);
    // back() on an empty vector is undefined, so the test has to stop here if the resolver was not
    // called.
    ASSERT_FALSE(mResolverCalls.empty());
    EXPECT_EQ(mResolverCalls.back(), "k/Mode/internal");
}

TEST_F(ParameterAttributesTest, TooltipOptionsFromNodeAndStyle)
{
    MutableXml style("<predefined-style param-tooltip-desc='false' param-tooltip-popup='true'/>");
    mShared.mPredefinedStyles["S"] = style.Root();
    // The two sources are merged: "param-tooltip" comes from the node, and the other two options
    // come from the style.
    const SParameterAttribute styled = Read("<knob param='Mode' predefined-style='S' param-tooltip='0'/>");
    EXPECT_FALSE(styled.tooltip);
    EXPECT_EQ(styled.tooltipPopup, 1);
    EXPECT_FALSE(styled.tooltipDescription);
    // Without the style, an explicit '0' gives 0, which differs from the 2 of an option that is
    // absent.
    EXPECT_EQ(Read("<knob param-tooltip-popup='0'/>").tooltipPopup, 0);
}

TEST_F(ParameterAttributesTest, TitlesOfTheStyleAreReplacedByTheElement)
{
    // Inside a style a repeated title is no error: the later entry takes the place of the earlier
    // one.
    MutableXml style("<predefined-style><multiple_params param='Mode' title='a'/><multiple_params param='Reso' "
                     "title='a'/><multiple_params param='Osc1' title='b'/></predefined-style>");
    mShared.mPredefinedStyles["S"] = style.Root();
    const SParameterAttribute attribute =
        Read("<knob predefined-style='S'><multiple_params param='Cutoff' title='b'/>"
             "<multiple_params param='Osc3'/></knob>");
    // Mode is replaced by Reso (5) under "a". Osc1 under "b" is replaced in place by the element's
    // Cutoff (0), and the untitled Osc3 (3) is added at the end with no name. The first id, 5,
    // also becomes paramId.
    EXPECT_EQ(attribute.paramIds, (std::vector<ParamId>{5, 0, 3}));
    EXPECT_EQ(attribute.paramNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(attribute.paramId, 5u);
    EXPECT_EQ(attribute.paramName, "");
}

} // namespace
