/*
 * Feeds small XML snippets to the constants reader and checks what ends up in the reading context:
 * a map of numbers, a map of strings and the current file path. Constants are read in document
 * order, so a later value can use an earlier one. Content errors are exceptions, whose text
 * MessageOf returns. The conditions test fills the maps directly and checks only the evaluation.
 */
#include "ContentLoaderTestSupport.h"
#include "ParamsLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ContentTest;
using testing::HasSubstr;

namespace {

TEST(ContentLoaderConstantsTest, ConstantsUseTheOnesDefinedBefore)
{
    ReadingContext context;
    const Snippet root(R"(<rootnode><constants>
        <double name="A" value="2"/>
        <double name="B" value="A * 3"/>
        <double name="C" value="${B} + 1"/>
        <string name="OSC" value="Oscillator"/>
        <string name="TITLE" value="OSC 1"/>
      </constants>
      <constants><double name="Ignored" value="1"/></constants></rootnode>)");
    ASSERT_TRUE(ContentLoader::ParseConstants(root.Root(), context.info));
    const auto& numbers = context.info.mArithmeticConstants;
    // A, B and C come from the first constants element; Ignored sits in a second one, which is not
    // read. B is 2 * 3, and C is 6 + 1 through the ${} form.
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_DOUBLE_EQ(numbers.at("B"), 6.0);
    EXPECT_DOUBLE_EQ(numbers.at("C"), 7.0);
    EXPECT_EQ(context.info.mStringConstants.at("TITLE"), "Oscillator 1");
}

TEST(ContentLoaderConstantsTest, RootWithoutConstantsReadsNothing)
{
    ReadingContext context;
    EXPECT_TRUE(ContentLoader::ParseConstants(Snippet("<rootnode><vst/></rootnode>").Root(), context.info));
    EXPECT_TRUE(context.info.mArithmeticConstants.empty());
}

TEST(ContentLoaderConstantsTest, IgnoreIfExistsSkipsOnlyWithTheValueOne)
{
    ReadingContext context;
    const Snippet root(R"(<rootnode><constants>
        <double name="A" value="2"/><double name="A" value="5" ignore-if-exists="1"/>
        <string name="S" value="x"/><string name="S" value="y" ignore-if-exists="1"/>
      </constants></rootnode>)");
    ASSERT_TRUE(ContentLoader::ParseConstants(root.Root(), context.info));
    EXPECT_DOUBLE_EQ(context.info.mArithmeticConstants.at("A"), 2.0);
    EXPECT_EQ(context.info.mStringConstants.at("S"), "x");

    // Uses the same context, so A still exists: the text true does not count as 1, and the
    // duplicate is an error.
    const Snippet notSkipped(R"(<rootnode><constants>
        <double name="A" value="5" ignore-if-exists="true"/></constants></rootnode>)");
    EXPECT_THAT(MessageOf([&] { ContentLoader::ParseConstants(notSkipped.Root(), context.info); }),
                HasSubstr("Arithmetic constant \"A\" already exists !"));
}

TEST(ContentLoaderConstantsTest, IncludedConstantsComeBeforeTheLaterOnes)
{
    TempFolder folder;
    folder.Write("consts.xml", R"(<rootnode><constants><double name="N" value="4"/>
        <float name="F" value="1"/><double name="Skipped" value="1"/></constants></rootnode>)");
    ReadingContext context;
    // Included file names are resolved against the folder of this path; contents.xml itself is not
    // written.
    context.info.mCurrentFilePath = folder.Path() + "/contents.xml";
    const Snippet root(R"(<rootnode><constants>
        <xmlfile filename="consts.xml"/>
        <double name="N" value="9" ignore-if-exists="1"/>
        <double name="M" value="N * 2"/></constants></rootnode>)");
    ParamsLogRecorder log({"gui"});
    // The unsupported child ends the included file's constants only.
    ASSERT_TRUE(ContentLoader::ParseConstants(root.Root(), context.info));
    EXPECT_EQ(log.CountContaining("[ParseConstants] [XML] Constants Node not supported in param xml: float title = F"),
              1u);
    // N stays 4 from the included file because the 9 is skipped, so M is 4 * 2.
    EXPECT_DOUBLE_EQ(context.info.mArithmeticConstants.at("M"), 8.0);
    EXPECT_FALSE(context.info.mArithmeticConstants.contains("Skipped"));
    // The path has to be put back after an include, or later relative names would start from the
    // wrong file.
    EXPECT_EQ(context.info.mCurrentFilePath, folder.Path() + "/contents.xml");
}

TEST(ContentLoaderConstantsTest, ConditionsTruncateTowardZero)
{
    ReadingContext context;
    // 1.9 becomes 1 and -0.5 becomes 0, which are both valid; 2 and -1 are outside the range and
    // throw. COND first leads through its text to ONE_NINE.
    context.info.mArithmeticConstants = {{"ONE_NINE", 1.9}, {"MINUS_HALF", -0.5}, {"TWO", 2.0}};
    context.info.mStringConstants = {{"COND", "ONE_NINE"}};
    const auto evaluate = [&](const std::string& text) {
        return ContentLoader::EvaluateIfCondition(Snippet("<if constant=\"" + text + "\"/>").Root(), context.info);
    };
    EXPECT_TRUE(evaluate("ONE_NINE"));
    EXPECT_TRUE(evaluate("COND"));
    EXPECT_FALSE(evaluate("MINUS_HALF"));
    EXPECT_FALSE(evaluate("0"));
    EXPECT_THAT(MessageOf([&] { evaluate("TWO"); }), HasSubstr("<if>: constant must evaluate to 0 or 1."));
    EXPECT_THAT(MessageOf([&] { evaluate("-1"); }), HasSubstr("<if>: constant must evaluate to 0 or 1."));
}

} // namespace
