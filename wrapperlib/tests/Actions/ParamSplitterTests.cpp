// The parameter splitter as the controller builds it from the instrument's
// actions file: a source's item index read as bits, split over targets by the
// first matching case and merged back from "merge" targets.
#include "ActionsTestSupport.h"

#include "Actions/ParamSplitter.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamSplitter;

namespace {

// Items are named by their index and the default is item 0, so a test's first change to any other
// item is a real change.
std::string DiscreteParam(const std::string& name, int items)
{
    std::string text = "<param name='" + name + "' default_item='0'>";
    for (int i = 0; i < items; ++i)
        text += "<item text='" + std::to_string(i) + "'/>";
    return text + "</param>";
}

// A source of 16 items, floats A and B, and discrete targets of 4 and 5 items.
std::string SplitterParams()
{
    // The target sizes matter to the merge cases: four items fit exactly into two bits, while five
    // need a third.
    return DiscreteParam("SP_SRC", 16) + "<param name='SP_A' defaultvalnorm='0'/><param name='SP_B' "
                                          "defaultvalnorm='0'/>" +
           DiscreteParam("SP_M4", 4) + DiscreteParam("SP_M5", 5);
}

// The splitter is driven through ordinary parameter changes, and its own writes are told from the
// test's by their tag.
class ParamSplitterTest : public ControllerWithActions {
protected:
    void StartSplitter(const std::string& actions)
    {
        mContents.AddInternalParams(SplitterParams());
        Start(actions);
    }
    uint32_t SplitterTag() const
    {
        // The splitter marks its writes with its source tag, which the expected lists need. When
        // no splitter was built the failure is recorded and 0 returned, so the test goes on
        // without following a null pointer.
        const ParamSplitter* splitter = Newest<ParamSplitter>();
        EXPECT_NE(splitter, nullptr);
        return splitter != nullptr ? splitter->GetSourceTag() : 0;
    }
    // Items are spread evenly from 0 to 1, so item 2 of 4 is 2/3. The count must be at least 2, or
    // the divisor is zero.
    static float Item(int item, int count) { return static_cast<float>(item) / static_cast<float>(count - 1); }
    // The normalised value that selects item of the 16-item source.
    static float SourceItem(int item) { return Item(item, 16); }
};

TEST_F(ParamSplitterTest, BitPatterns)
{
    // The last character is bit 0. Read from the right, "1?aa0" fixes bit 0 to 0, gives bits 1 and
    // 2 to a, leaves bit 3 open and fixes bit 4 to 1. Only fixed bits enter the mask, so it is
    // 10001, and mEndBit is one past the variable's last bit.
    const ParamSplitter::BitPattern pattern = ParamSplitter::ParseBitPattern("1?aa0");
    EXPECT_EQ(pattern.mValueBits, 0b10000u);
    EXPECT_EQ(pattern.mMaskBits, 0b10001u);
    ASSERT_EQ(pattern.mVariables.size(), 1u);
    EXPECT_EQ(pattern.mVariables.at('a').mLowBit, 1u);
    EXPECT_EQ(pattern.mVariables.at('a').mEndBit, 3u);

    // One character more than the 32 bits a pattern may have; the last check of this test shows
    // that 32 are still accepted.
    const std::string tooLong(33, '?');
    struct Case {
        std::string pattern;
        std::string error;
    };
    const Case errors[] = {
        {"a?a", "[param_splitter] pattern for variable a is not continguous: a?a(ParseBitPattern:"},
        {tooLong, "[param_splitter] bit_pattern is too long: " + tooLong + "(ParseBitPattern:"},
    };
    for (const Case& c : errors) {
        try {
            ParamSplitter::ParseBitPattern(c.pattern);
            // Reached only when the parser throws nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.pattern;
        } catch (const std::exception& error) {
            // rfind with position 0 tests for a prefix. The message goes on after the function
            // name, and that tail is left unchecked.
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(ParamSplitter::ParseBitPattern(std::string(32, 'b')).mVariables.at('b').mEndBit, 32u);
}

TEST_F(ParamSplitterTest, TheFirstMatchingCaseWritesItsTarget)
{
    // The order of the cases is part of the test: the last pattern has no fixed bit and fits every
    // item, so it may only act when the three before it do not. Patterns shorter than the source's
    // four bits leave the upper bits unchecked.
    StartSplitter("<param_splitter param='SP_SRC'>"
                  "<case bit_pattern='1?1' param='SP_A' value='1'/>"
                  "<case bit_pattern='01a' param='SP_B' value='(_a_+1)/4'/>"
                  "<case bit_pattern='1aa0' param='SP_M4' value='_a_'/>"
                  "<case bit_pattern='???\?' param='SP_A' value='INV'/>" // "\?": no trigraph
                  "</param_splitter>");
    const auto tag = static_cast<int32_t>(SplitterTag());
    Set("SP_SRC", SourceItem(5));
    // Item 5 would also fit the open pattern at the end. The list has no second write to SP_A, so
    // the search stops at the first match.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "SP_SRC", SourceItem(5)), W(tag, "SP_A", 1.0f)}))
        << "item 5 (101) matches the first case only";
    Set("SP_SRC", SourceItem(3));
    // Item 3 is 011: bit 2 is 0 and bit 1 is 1, which leaves a = 1, and (1+1)/4 = 0.5. For a float
    // target the result is the normalised value itself.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "SP_SRC", SourceItem(3)), W(tag, "SP_B", 0.5f)}));
    // 1100: the field 10 of bits 1 and 2 is item 2 of four.
    Set("SP_SRC", SourceItem(12));
    EXPECT_EQ(TakeWrites(),
              (std::vector<std::string>{W(2, "SP_SRC", SourceItem(12)), W(tag, "SP_M4", Item(2, 4))}));

    // "INV" flips the target on each selection.
    Set("SP_SRC", SourceItem(0));
    // SP_A still held the 1 written for item 5, so the flip gives 0. Item 4 (0100) also falls
    // through to the open pattern and flips it back to 1.
    EXPECT_FLOAT_EQ(Value("SP_A"), 0.0f);
    Set("SP_SRC", SourceItem(4));
    EXPECT_FLOAT_EQ(Value("SP_A"), 1.0f);
    Set("SP_SRC", SourceItem(0));
    EXPECT_FLOAT_EQ(Value("SP_A"), 0.0f);

    // Tag 6 is ignored.
    TakeWrites();
    // Item 5 would write SP_A through the first case; the single write counted below is the
    // source's own.
    Set("SP_SRC", SourceItem(5), BaseController::kSourceDisplayOnly);
    EXPECT_EQ(TakeWrites().size(), 1u);
}

// This case works in the other direction: a change of the target puts its item into the variable's
// bits and the pattern's fixed bits complete the source's item.
TEST_F(ParamSplitterTest, MergeTargetsWriteTheirItemBackIntoTheSource)
{
    StartSplitter("<param_splitter param='SP_SRC'><case bit_pattern='10bb' param='SP_M4' value='_b_' merge='1'/>"
                  "</param_splitter>");
    const auto tag = static_cast<int32_t>(SplitterTag());
    Set("SP_M4", Item(2, 4));
    // The list ends after the source's write, so the splitter does not answer its own change of
    // SP_SRC by writing SP_M4 again.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "SP_M4", Item(2, 4)), W(tag, "SP_SRC", SourceItem(10))}))
        << "10 and item 2 (10): source item 1010";
    for (const int32_t tag : {BaseController::kSourceMidi, BaseController::kSourceDisplayOnly}) {
        // Item 1 would give source item 1001, that is 9, if these tags were merged.
        Set("SP_M4", Item(1, 4), tag);
        EXPECT_EQ(TakeWrites().size(), 1u) << tag;
    }
    // Restored values reach listeners by a notification of their own (the setter keeps them away).
    mController->GetParamInterface(IdOf("SP_M4"))
        ->NotifyListeners(ParamValue::FromFloat(Item(3, 4)), BaseController::kSourceLockedRestore);
    EXPECT_TRUE(TakeWrites().empty());
    // The source keeps item 10 from the first change; the restored item 3 would have made it 1011,
    // item 11.
    EXPECT_FLOAT_EQ(Value("SP_SRC"), SourceItem(10));
}

// Neither fault stops the description from being read. The case merely has no effect when its item
// is chosen.
TEST_F(ParamSplitterTest, RunTimeProblemsAreLoggedAndWriteNothing)
{
    StartSplitter("<param_splitter param='SP_SRC'><case bit_pattern='0001' param='NONE' value='1'/>"
                  "<case bit_pattern='0010' param='SP_A' value='1+'/></param_splitter>");
    // Found before any item is chosen: a missing target is reported while the description is read.
    EXPECT_TRUE(mLog.Contains("[param_splitter] case param not found: NONE"));
    TakeWrites();
    Set("SP_SRC", SourceItem(1));
    Set("SP_SRC", SourceItem(2));
    EXPECT_EQ(TakeWrites().size(), 2u) << "only the source's own changes";
    EXPECT_TRUE(mLog.Contains("[param_splitter] invalid value: 1+ : "));
}

// Unlike the faults above, these refuse the whole description with an exception whose text names
// the function that threw it.
TEST_F(ParamSplitterTest, DescriptionErrorsNameTheirFunction)
{
    StartSplitter("");
    struct Case {
        std::string actions;
        std::string error;
    };
    // For a merge, each item of the target must fit into the variable: 'aa' holds the values 0 to
    // 3 and SP_M5 has five items. A merge also needs a discrete target and exactly one variable,
    // since the item is written into one field.
    const Case cases[] = {
        {"<param_splitter param='NONE'/>", "[param_splitter] source param not found(Create:"},
        {"<param_splitter param='SP_A'/>", "[param_splitter] source param must be discrete: SP_A(Create:"},
        {"<param_splitter param='SP_SRC'><x/></param_splitter>", "[param_splitter] unknown node 'x'(operator():"},
        {"<param_splitter param='SP_SRC'><case bit_pattern='aa' param='SP_M5' value='_a_' merge='1'/>"
         "</param_splitter>",
         "The value does not fit in the bit pattern(operator():"},
        {"<param_splitter param='SP_SRC'><case bit_pattern='ab' param='SP_M4' value='_a_' merge='1'/>"
         "</param_splitter>",
         "Only 1 variable is allowed when using the `merge` attribute(operator():"},
        {"<param_splitter param='SP_SRC'><case bit_pattern='aa' param='SP_A' value='_a_' merge='1'/>"
         "</param_splitter>",
         "Parameter declared with attribute `merge` are required to be discrete: `SP_A`(operator():"},
        {"<param_splitter param='SP_SRC'><case bit_pattern='a?a' param='SP_A' value='1'/></param_splitter>",
         "[param_splitter] pattern for variable a is not continguous: a?a(ParseBitPattern:"},
        {"<param_splitter param='SP_SRC'><case param='SP_A' value='1'/></param_splitter>",
         "Attribute (bit_pattern) required not defined"},
    };
    for (const Case& c : cases) {
        const std::string error = ReadAgain(c.actions);
        // Only the start of the message is compared, because the text after the function name is
        // not part of the expectation.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // The counterpart of the case refused above: 'aaa' holds 0 to 7, so the same target is
    // accepted.
    EXPECT_EQ(ReadAgain("<param_splitter param='SP_SRC'><case bit_pattern='aaa' param='SP_M5' value='_a_' "
                        "merge='1'/></param_splitter>"),
              "")
        << "three bits hold five items";
}

} // namespace
