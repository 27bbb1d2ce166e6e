#include "Preset/manager/StubPresetManager.h"
#include "UIBuilderTestSupport.h"
#include "Utils/XMLConstants.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using OrvexTest::FakeBuilder;
using OrvexTest::MutableXml;

std::string Substituted(bool brace, const std::map<std::string, std::string>& constants, const std::string& text)
{
    SShared shared;
    shared.mVariableSyntax = brace;
    shared.mStringConstants = constants;
    try {
        return shared.ReplaceConstants(text);
    } catch (const Ondrel::CException& error) {
        const std::string what = error.what();
        return what.substr(0, what.rfind('('));
    }
}

TEST(ConstantSubstitution, BothSyntaxes)
{
    struct Case {
        bool brace;
        std::map<std::string, std::string> constants;
        const char* text;
        const char* expected;
    } cases[] = {
        {false, {{"SIZE", "12"}}, "SIZE", "12"},
        {false, {{"SIZE", "12"}}, "SIZE*2", "12*2"},
        {false, {{"SIZE", "12"}}, "XSIZE", "X12"},
        {false, {{"AB", "1"}, {"C", "A"}}, "CB", "1"},
        {false, {{"AB", "1"}, {"C", "A"}}, "C", "A"},
        {true, {{"SIZE", "12"}}, "${SIZE}px", "12px"},
        {true, {{"SIZE", "12"}}, "SIZE", "SIZE"},
        {true, {{"I", "2"}, {"COLOR_2", "red"}}, "${COLOR_${I}}", "red"},
        {true, {}, "${NOPE}", "In string \"${NOPE}\", constant not found: NOPE"},
        {true, {}, "${A", "Brackets mismatch in string: ${A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Substituted(c.brace, c.constants, c.text), c.expected) << c.text;
}

TEST(ConstantSubstitution, NumbersKeepUnknownBraceNamesForTheEvaluator)
{
    SShared shared;
    shared.mVariableSyntax = true;
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::EvaluateNumber(shared, "${NOPE}"); }).find("Unknown constant: NOPE") !=
                  std::string::npos,
              true);
    shared.mNumericConstants["NOPE"] = 3;
    shared.mStringConstants["TWO"] = "2";
    EXPECT_DOUBLE_EQ(XMLUtils::EvaluateNumber(shared, "${NOPE}*${TWO}"), 6.0);

    MutableXml source("<k a='${X}/${W}'><c b='${X}'/></k>");
    rapidxml::xml_document<char> document;
    const auto* copy = Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder::CopyNodeWithConstants(
        document, "copy", nullptr, source.Root(), {{"X", "5"}}, true);
    EXPECT_STREQ(copy->first_attribute("a")->value(), "5/${W}");
    EXPECT_STREQ(copy->first_node("c")->first_attribute("b")->value(), "5");
}

TEST(ConstantSubstitution, OverrideAndAlias)
{
    SShared shared;
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::OverrideStringConstants({{"X", "1"}}, shared.mStringConstants, false); }),
              "Constant X has not been defined in string constants");
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetConstStringAlias(shared, "X"); }), "String constant is missing : X");
    shared.mStringConstants = {{"A", "a"}, {"B", "b"}};
    XMLUtils::OverrideStringConstants({{"A", "new"}, {"B", "A!"}}, shared.mStringConstants, false);
    EXPECT_EQ(XMLUtils::GetConstStringAlias(shared, "B"), "new!"); // a later pair sees the earlier one
}


// The message of the first error of reading a constants node, or "ok".
std::string ReadConstants(FakeBuilder& builder, const std::string& children, bool brace = false)
{
    builder.Shared().mVariableSyntax = brace;
    MutableXml xml("<constants>" + children + "</constants>");
    std::string message = CExceptionMessage([&] { builder.BuildConstantsAndMacrosNode(xml.Root(), false); });
    return message == "(no exception)" ? "ok" : message;
}

TEST(ConstantsNode, DefinitionsAndTheirErrors)
{
    struct Case {
        bool brace;
        const char* children;
        const char* expected;
    } cases[] = {
        {false, "<string name='W' value='100'/><string name='WIDTH' value='5'/>",
         "Conflict in constant names (one is a substring of the other): WIDTH vs W "},
        {false, "<string name='-X' value='1'/>", "Constants can't begin with a '-' or a number: -X"},
        {false, "<double name='3D' value='1'/>", "Constants can't begin with a '-' or a number: 3D"},
        {false, "<double name='_3D' value='1'/>", "ok"},
        // In the plain syntax "X" would clash with the reserved BLOCK_IDX (it is contained in it).
        {false, "<string name='X' value='1'/>", "Constant X conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {true, "<string name='X' value='1'/><string name='X' value='2'/>", "String constant X already exists !"},
        {true, "<string name='X' value='1'/><string name='X' value='2' ignore-if-exists='1'/>", "ok"},
        {true, "<string name='X' value='1'/><string name='X' value='2' ignore-if-exists='true'/>",
         "String constant X already exists !"},
        {false, "<double name='X' value='1'/><double name='X' value='2'/>", "Double constant Xalready exists !"},
        {false, "<color name='X' value='ff0000'/><color name='X' value='00ff00'/>", "Color constant X already exists !"},
        {true, "<string name='BLOCK_IDX' value='1'/>", "Constant BLOCK_IDX is reserved by ParamBlockSelector."},
        {false, "<string name='MY_BLOCK_IDX' value='1'/>",
         "Constant MY_BLOCK_IDX conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {false, "<string value='1'/>", "Attribute (name) required not defined"},
        {false, "<double name='D'/>", "Attribute (value) required not defined"},
    };
    for (const Case& c : cases) {
        FakeBuilder builder;
        EXPECT_EQ(ReadConstants(builder, c.children, c.brace), c.expected) << c.children;
    }
    FakeBuilder builder;
    ASSERT_EQ(ReadConstants(builder, "<string name='X' value='1'/><string name='X' value='2' ignore-if-exists='1'/>",
                            true),
              "ok");
    EXPECT_EQ(builder.Shared().mStringConstants.at("X"), "1");
}

TEST(ConstantsNode, ValuesFromExpressionsAndParameters)
{
    FakeBuilder builder;
    builder.mParameters = {{"Mode", {"m1", "m2", "m3"}, 1, "M2"}, {"Size", {"S", "L"}, 1, "Large"}};
    builder.Shared().mNumericConstants["W"] = 40;
    ASSERT_EQ(ReadConstants(builder, "<double name='HALF' value='${W}/2'/>"
                                     "<string name='PICK' param='Mode'><v val='a'/><v val='b'/><v val='c'/></string>"
                                     "<double name='NUM' param='Mode'><v val='10'/><v val='W+1'/><v val='30'/></double>"
                                     "<string name='__SIZE__' param='Size'/>"),
              "ok");
    const SShared& shared = builder.Shared();
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("HALF"), 20.0);
    EXPECT_EQ(shared.mStringConstants.at("PICK"), "b");
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("NUM"), 41.0);
    EXPECT_EQ(shared.mSizeParamId, 1);
    EXPECT_EQ(shared.mCurrentSizeText, "Large");
    EXPECT_EQ(shared.mStringConstants.count("__SIZE__"), 0u);

    FakeBuilder second;
    second.mParameters = builder.mParameters;
    EXPECT_EQ(ReadConstants(second, "<string name='P' param='Mode'><v val='a'/><v val='b'/></string>"),
              "Number of values node of constant P doesn't match with nb of discrete values of param Mode : 2 vs 3 ");
}

TEST(ConstantsNode, UnknownChildrenAndSkinsAreLoggedNotThrown)
{
    GuiLogRecorder log;
    FakeBuilder builder;
    MutableXml xml("<constants><foo name='X'/><string name='__SKIN__' value='dark'/><string name='LATER' value='1'/>"
                   "</constants>");
    EXPECT_FALSE(builder.BuildConstantsAndMacrosNode(xml.Root(), false));
    EXPECT_EQ(log.CountGui("error", "[XML] Constants Node not existing foo title = X"), 1u);
    EXPECT_EQ(log.CountGui("notice", "[UIBuilder] Found __SKIN__ macro definition but no skins are available. "
                                     "Let's ignore it."),
              1u);
    EXPECT_EQ(builder.Shared().mStringConstants.count("LATER"), 1u);
}

// A multi-instrument product's manager.
class ListingPresets : public Ondrel::StubPresetManager {
public:
    const std::vector<std::string>* GetInstrumentIdList() const override { return &mIds; }
    std::vector<std::string> mIds{"5", "5", "60"};
};

TEST(ConstantsNode, InstrumentCountsFromTheManagersList)
{
    ListingPresets presets;
    FakeBuilder builder(&presets);
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_DOUBLE_EQ(builder.Shared().mNumericConstants.at("INSTRUMENTS_NB"), 4.0);
    EXPECT_EQ(builder.Shared().mNumericConstants.count("VARIATIONS_NB"), 1u);
}

TEST(ConstantsNode, BuiltInsAreResetOrKept)
{
    Ondrel::StubPresetManager presets;
    FakeBuilder builder(&presets);
    SShared& shared = builder.Shared();
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_EQ(shared.mStringConstants.at("PRODUCT_NAME"), "Orvex V3");
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("SOUND_DESIGN_MODE"), 0.0);
    shared.mNumericConstants["PW"] = 300;
    presets.SetSoundDesignMode(true);
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("PW"), 0.0);
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("SOUND_DESIGN_MODE"), 0.0);
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("__HOSTED__"), 0.0);
    EXPECT_GE(builder.GetConstantsBuildTime(), 0);
}

} // namespace
