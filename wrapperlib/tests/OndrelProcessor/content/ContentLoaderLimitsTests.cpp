// Hostile contents files: include cycles, deep includes, deep blocks and
// conditions, huge and overflowing block counts and deep expressions end the
// read with a clear error, quickly, instead of crashing or hanging.
#include "ContentLoaderReadFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace ContentTest;

namespace {

std::string Repeat(const std::string& part, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

// A vst section whose parameters sit inside `depth` nested elements.
std::string NestedVst(const std::string& open, const std::string& close, size_t depth)
{
    // The parameter sits at the innermost level and every element is closed again, so the text is
    // well formed and depth is the only thing that can be refused.
    return "<vst>" + Repeat(open, depth) + "<param name=\"P\"/>" + Repeat(close, depth) + "</vst><internal/>";
}

std::string RootWith(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">" + body + "</rootnode>\n";
}

// Feeds texts to the inherited Read, which gives 2 for a read that fails and 1 for one that
// succeeds, and looks for the reason in the log.
class ContentLoaderLimits : public ContentLoaderTest {
protected:
    // The read fails with a message containing `expected` (30 s: a hang bound only). Each
    // read takes a file of its own: a path is read once per process.
    void ExpectReadError(const std::string& text, const std::string& expected, const std::string& name = "")
    {
        // A steady clock is not moved by changes to the system time, so the measured span is
        // reliable.
        const auto start = std::chrono::steady_clock::now();
        // Without a name the reads use contents1.xml, contents2.xml and so on. A test passes a
        // name when another file has to include the one being read.
        EXPECT_EQ(Read(text, false, name.empty() ? "contents" + std::to_string(++mReads) + ".xml" : name), 2u);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_GE(mLog.CountContaining(expected), 1u) << mLog.All();
    }
    std::string Canonical(const std::string& relative) const
    {
        // canonical() throws for a path that does not exist, so the file has to be written before
        // its name is asked for.
        return std::filesystem::canonical(mFolder.Path() + "/" + relative).string();
    }
    int mReads = 0;
};

} // namespace

TEST_F(ContentLoaderLimits, IncludeCyclesNameTheFileThatClosesThem)
{
    RegisterMainProcessor();
    // A file that includes itself, through the parameters and through the constants.
    mFolder.Write("self.xml", R"(<r><xmlfile_parameters filename="self.xml"/></r>)");
    ExpectReadError(RootWith(R"(<vst><xmlfile_parameters filename="self.xml"/></vst><internal/>)"),
                    "Include cycle: xml file '" + Canonical("self.xml") + "' includes '" + Canonical("self.xml"));
    mFolder.Write("c1.xml", R"(<r><constants><xmlfile filename="c2.xml"/></constants></r>)");
    mFolder.Write("c2.xml", R"(<r><constants><xmlfile filename="c1.xml"/></constants></r>)");
    // The cycle runs c1, c2, c1. The message names c2 as the including file, since its include is
    // the one that returns to a file still open.
    ExpectReadError(RootWith(R"(<constants><xmlfile filename="c1.xml"/></constants><vst/><internal/>)"),
                    "Include cycle: xml file '" + Canonical("c2.xml") + "' includes '" + Canonical("c1.xml"));
    // The contents file itself closes a cycle too.
    const std::string root = RootWith(R"(<vst><xmlfile_parameters filename="back.xml"/></vst><internal/>)");
    mFolder.Write("back.xml", R"(<r><xmlfile_parameters filename="contents.xml"/></r>)");
    // contents.xml is written by the read itself, after this argument is built, so
    // weakly_canonical is needed: it accepts a file that does not exist yet.
    ExpectReadError(root,
                    "includes '" + std::filesystem::weakly_canonical(mFolder.Path() + "/contents.xml").string() +
                        "', which is already being read",
                    "contents.xml");
}

TEST_F(ContentLoaderLimits, IncludesNestAtMostSixteenDeep)
{
    RegisterMainProcessor();
    // Builds a chain in which i0 includes i1 and so on up to i19, which includes i20. Files i0 to
    // i15 make up the sixteen permitted levels, so i16 is the one the error names.
    for (int i = 0; i < 20; ++i)
        mFolder.Write("i" + std::to_string(i) + ".xml",
                      "<r><xmlfile_parameters filename=\"i" + std::to_string(i + 1) + ".xml\"/></r>");
    // The chain ends in an ordinary parameter, so it contains no cycle and only its depth can stop
    // the read.
    mFolder.Write("i20.xml", R"(<r><param name="Deep"/></r>)");
    ExpectReadError(RootWith(R"(<vst><xmlfile_parameters filename="i0.xml"/></vst><internal/>)"),
                    "Included files nested deeper than 16 at '" + Canonical("i16.xml") + "'.");
}

TEST_F(ContentLoaderLimits, BlocksAndConditionsNestAtMostThirtyTwoDeep)
{
    RegisterMainProcessor();
    const std::string message = "blocks, conditions and included files nested deeper than 32 levels.";
    // Forty levels lie between the two limits: above the 32 for blocks and conditions but below
    // the 256 of the XML check, so this error and not the other one must appear.
    ExpectReadError(RootWith(NestedVst("<block name=\"B\">", "</block>", 40)), message);
    ExpectReadError(RootWith(NestedVst("<if constant=\"1\">", "</if>", 40)), message);
    // 10,000 levels used to overflow the stack: the XML check refuses them first.
    ExpectReadError(RootWith(NestedVst("<block name=\"B\">", "</block>", 10000)), "elements nested deeper than 256 levels");
    ExpectReadError(RootWith(NestedVst("<if constant=\"1\">", "</if>", 10000)), "elements nested deeper than 256 levels");
}

TEST_F(ContentLoaderLimits, BlockCountsAreBoundedEvenWithNothingInside)
{
    RegisterMainProcessor();
    // Used to loop two billion times.
    ExpectReadError(RootWith(R"(<vst><block name="B" nbblock="2000000000"/></vst><internal/>)"),
                    "Too many parameters under vst: more than 1000000");
    // Each count is small, but nested counts multiply: 2000 times 2000 is 4,000,000, above the
    // limit of 1,000,000. No parameter is inside, so the repetitions themselves have to be
    // counted.
    ExpectReadError(RootWith(R"(<vst><block name="A" nbblock="2000"><block name="B" nbblock="2000"/></block></vst>)"
                             "<internal/>"),
                    "Too many parameters under vst: more than 1000000");
}

TEST_F(ContentLoaderLimits, TheLargestFirstBlockNumbersWithoutOverflow)
{
    RegisterMainProcessor();
    // The first block has the largest signed 32-bit number and the second is one higher, so block
    // numbers have to be computed in a wider type to avoid a negative name.
    ASSERT_EQ(Read(RootWith(R"(<vst><block name="B" nbblock="2" firstblock="2147483647"><param name="P"/></block></vst>)"
                            "<internal/>")),
              1u)
        << mLog.All();
    EXPECT_TRUE(Descriptors().FindParamId("B2147483647_P").has_value());
    EXPECT_TRUE(Descriptors().FindParamId("B2147483648_P").has_value());
}

TEST_F(ContentLoaderLimits, DeepExpressionsInAttributesAreErrors)
{
    RegisterMainProcessor();
    // The parentheses balance and the value is simply 1, so nothing but the nesting can make this
    // expression fail.
    const std::string count = std::string(20000, '(') + "1" + std::string(20000, ')');
    ExpectReadError(RootWith("<vst><block name=\"B\" nbblock=\"" + count + "\"><param name=\"P\"/></block></vst><internal/>"),
                    "Expression nested deeper than 256 levels");
    // Leading minus signs nest as well, without any parentheses, so the depth limit has to count
    // them too.
    ExpectReadError(RootWith("<vst><block name=\"B\" nbblock=\"" + std::string(200000, '-') +
                             "1\"><param name=\"P\"/></block></vst><internal/>"),
                    "Expression nested deeper than 256 levels");
}

TEST_F(ContentLoaderLimits, RangeListsStayWithinTheIntegerRange)
{
    RegisterMainProcessor();
    // The product is 10 to the power of 27, beyond even a 64-bit integer, so the range has to be
    // checked before the value is converted to an integer type.
    const std::string huge = "1000000000 * 1000000000 * 1000000000";
    const std::string expected = "L: 'from', 'step' and the range's last value must lie within +-2147483647.";
    // The items break the limit through from, through step and through the last value. In the
    // third, from and step each fit, but 2147483000 + 2 * 1000 = 2147485000 exceeds 2147483647.
    const std::string items[] = {"<item from=\"" + huge + "\" nb=\"2\"/>",
                                 "<item from=\"0\" step=\"" + huge + "\" nb=\"2\"/>",
                                 "<item from=\"2147483000\" step=\"1000\" nb=\"3\"/>"};
    for (const std::string& item : items)
        ExpectReadError(RootWith("<item_list name=\"L\">" + item + "</item_list><vst/><internal/>"), expected);
}
