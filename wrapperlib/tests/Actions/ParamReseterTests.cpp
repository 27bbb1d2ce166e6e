// The parameter reseter as the controller builds it from the instrument's
// actions file: choosing an item of a discrete master resets the item's
// parameters, then those of every change, with the tag of the change.
#include "ActionsTestSupport.h"

#include "Actions/ParamReseter.h"
#include "Undo/IUndoSystem.h"

#include <gtest/gtest.h>

#include <cstring>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamReseter;

namespace {

// Beside the shared test parameters: data blocks of 8 and 6 bytes, a mapped
// float, a bypass and a second float group.
constexpr char kReseterParams[] =
    "<param name='R_DATA8' datasize='8'/><param name='R_DATA6' datasize='6'/>"
    "<param name='R_MAPPED' defaultvalnorm='0.1' mapping='linear' mapping-min='0' mapping-max='200'/>"
    "<param name='R_BYPASS' defaultvalnorm='0'/><param name='R_D' defaultvalnorm='0.75'/>";

// The tests share one controller from ControllerWithActions. They build it through StartReseter,
// change parameters with Set and compare what TakeWrites hands back, which empties the record so
// that each check sees just the writes since the last one.
class ParamReseterTest : public ControllerWithActions {
protected:
    void StartReseter(const std::string& actions)
    {
        // The extra parameters go in before Start, because the actions text handed to Start refers
        // to them by name and a name that is not found is an error.
        mContents.AddInternalParams(kReseterParams);
        Start(actions);
    }
    const ParamReseter& Reseter() const
    {
        // The newest reseter is the one read last, so a test that reads descriptions in a loop
        // looks at the result of its latest ReadAgain. ASSERT_NE cannot stand here, since gtest's
        // fatal assertions need a function that returns void.
        const ParamReseter* reseter = Newest<ParamReseter>();
        EXPECT_NE(reseter, nullptr);
        return *reseter;
    }
    // One empty child for each of the three items of T_SEL. A description with only two of them is
    // refused for its child count, so a test aimed at another error needs the full set.
    static constexpr char kReseterItems[] = "<child name='a'/><child name='b'/><child name='c'/>";
    // A reseter of T_SEL whose only reset is the "all" param with these attributes.
    static std::string AllReset(const std::string& param)
    {
        // The children carry no resets of their own, so whatever a test finds or sees refused
        // comes from the one param under "all".
        return "<param_reseter src='T_SEL'>" + std::string(kReseterItems) + "<all><param " + param +
               "/></all></param_reseter>";
    }
    // That reseter read again: the message of what it throws, or "".
    std::string ReadAllReset(const std::string& param) { return ReadAgain(AllReset(param)); }
    static std::vector<uint8_t> Floats(float value, size_t count)
    {
        // The expected block is built from the float's bytes as they lie in memory, repeated count
        // times: Floats(0.5f, 2) gives the 8 bytes that R_DATA8 holds.
        std::vector<uint8_t> bytes(count * sizeof value);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(bytes.data() + i * sizeof value, &value, sizeof value);
        return bytes;
    }
};

// Items a, b, c of T_SEL: each item's resets, then the "all" ones.
constexpr char kReseter[] =
    "<param_reseter src='T_SEL'>"
    "<child name='a'><param name='T_A' defaultvalnorm='0.1'/></child>"
    "<child name='b'><param name='T_B' defaultvalnorm='0.2'/><param name='R_DATA8' datainitype='byte' "
    "datainitval='7'/><param name='T_A' defaultvalnorm='0.3'/></child>"
    "<child name='c'><param first='T_A' nb='3' defaultvalnorm='0.9'/></child>"
    "<all><param name='R_D' defaultvalnorm='0.4'/></all>"
    "</param_reseter>";

// The exact lists check order and tag as well as values, so a reset written twice, too early or
// under another tag fails the test.
TEST_F(ParamReseterTest, ChoosingAnItemWritesItsResetsThenTheResetsOfEveryChange)
{
    StartReseter(kReseter);
    const std::string data = std::to_string(IdOf("R_DATA8"));
    // With three items 0.5 is index 1, item b. Tag 17 differs from the tag 2 that Set uses when
    // given none, so a reset written under a fixed tag would show up.
    Set("T_SEL", 0.5f, 17);
    // In the description R_DATA8 stands between T_B and T_A, yet its write comes after both:
    // floats keep their own order and go first. The data write is recorded as the word "data", so
    // its content is checked separately below.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(17, "T_SEL", 0.5f), W(17, "T_B", 0.2f),
                                                      W(17, "T_A", 0.3f), "17 " + data + " data",
                                                      W(17, "R_D", 0.4f)}))
        << "floats, then data, then the resets of every change, each with the change's tag";
    const auto& block = ValueOf(IdOf("R_DATA8"));
    // Fatal on purpose: the next check reads 8 bytes from the block's pointer, which needs a block
    // of that size.
    ASSERT_EQ(block.GetSize(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(block.GetData()),
                                   static_cast<const uint8_t*>(block.GetData()) + 8),
              std::vector<uint8_t>(8, 7));

    Set("T_SEL", 0.5f);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(2, "T_SEL", 0.5f)}) << "the same item again resets nothing";

    // Exactly 1 is the last item; its range resets three consecutive ids.
    Set("T_SEL", 1.0f);
    // Item c names only T_A with nb='3', and the writes reach T_B and T_C at the same 0.9. R_D is
    // written again although it already holds 0.4 from the first change.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 1.0f), W(2, "T_A", 0.9f), W(2, "T_B", 0.9f),
                                                      W(2, "T_C", 0.9f), W(2, "R_D", 0.4f)}));
    // This is the precondition of the range above: "first" and "nb" count ids upwards, so the
    // expected names hold only while these parameters are numbered in a row.
    EXPECT_EQ(IdOf("T_B"), IdOf("T_A") + 1);
}

// Only the parsed resets are inspected here. No item is chosen, so the values are those computed
// while the description is read.
TEST_F(ParamReseterTest, ResetValuesOfEveryKind)
{
    // The controller starts without actions; each case then reads its own reseter into it.
    StartReseter("");
    struct Case {
        const char* what;
        const char* param;
        float value;
    };
    // Stored values are normalised. Item 2 of five is 2/4 = 0.5, a mapped 50 in 0 to 200 is 50/200
    // = 0.25, and 300 is held at 1 instead of being refused. With no value given, the parameter's
    // own default is taken.
    const Case floats[] = {
        {"an item of five", "name='T_SEL5' default_item='2'", 0.5f},
        {"the first of five", "name='T_SEL5' default_item='0'", 0.0f},
        {"a mapped value", "name='R_MAPPED' defaultvalmapped='50'", 0.25f},
        {"a mapped value past the range", "name='R_MAPPED' defaultvalmapped='300'", 1.0f},
        {"a normalised expression", "name='T_A' defaultvalnorm='1/4'", 0.25f},
        {"no value: the default", "name='T_C'", 0.25f},
    };
    for (const Case& c : floats) {
        // An empty message means the description was accepted. Stopping here keeps the checks
        // below from looking at the reseter of an earlier case.
        ASSERT_EQ(ReadAllReset(c.param), "") << c.what;
        const auto& resets = Reseter().GetAllResets().mFloatResets;
        // The size is asserted before resets[0] is read, as indexing an empty vector is undefined
        // behaviour.
        ASSERT_EQ(resets.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(resets[0].second, c.value) << c.what;
    }
    struct DataCase {
        const char* what;
        const char* param;
        std::vector<uint8_t> block;
    };
    // Each expected block is 8 bytes, the size of R_DATA8. A single float or byte is repeated
    // until the block is full, empty entries in a byte list are skipped (eleven fields give eight
    // values), and an unknown type leaves zeros without an error.
    const DataCase blocks[] = {
        {"floats", "datainitype='float' datainitval='0.5'", Floats(0.5f, 2)},
        {"floats by default", "datainitval='0.5'", Floats(0.5f, 2)},
        {"bytes", "datainitype='bytes' datainitval='1,2,,3,4,5,,,6,7,255'", {1, 2, 3, 4, 5, 6, 7, 255}},
        {"one byte", "datainitype='byte' datainitval='7'", std::vector<uint8_t>(8, 7)},
        {"another type", "datainitype='other' datainitval='7'", std::vector<uint8_t>(8, 0)},
    };
    for (const DataCase& c : blocks) {
        ASSERT_EQ(ReadAllReset("name='R_DATA8' " + std::string(c.param)), "") << c.what;
        const auto& resets = Reseter().GetAllResets().mDataResets;
        ASSERT_EQ(resets.size(), 1u) << c.what;
        EXPECT_EQ(resets[0].second, c.block) << c.what;
    }
}

// Messages are compared whole, so a changed word, quote or double space in the reader's text fails
// here.
TEST_F(ParamReseterTest, DescriptionErrors)
{
    StartReseter("");
    const std::string items = kReseterItems;
    struct Case {
        std::string actions;
        std::string error;
    };
    // Most cases break one rule and keep the rest of the description valid, so the expected
    // message is the one that rule gives. A range is checked to its end: 'R_D' with nb='1000' is
    // reported by its last step, R_D+999. Item indices run from 0 to 4 for five values, so both 5
    // and -1 are refused.
    const Case cases[] = {
        {"<param_reseter/>", "Attribute (src) required not defined"},
        {"<param_reseter src='NONE'/>", "[ParamReseter] master param not found"},
        {"<param_reseter src='T_A'/>", "[ParamReseter] SrcParam must be discrete: T_A [param_reseter]"},
        {"<param_reseter src='T_SEL'><child name='X'/></param_reseter>",
         "[ParamReseter] Child name:  X not in params names."},
        {"<param_reseter src='T_SEL'><child/></param_reseter>", "Attribute (name) required not defined"},
        {"<param_reseter src='T_SEL'><child name='a'/><child name='b'/></param_reseter>",
         "[ParamReseter] Number of child:  2 != Numbers of param values: 3"},
        {"<param_reseter src='T_SEL'><x/></param_reseter>", "[ParamReseter] Unknown node x"},
        {AllReset("defaultvalnorm='0'"), "[ParamReseter] param must either have a \"name\" attribute, or have the "
                                    "\"first\" and \"nb\" attributes."},
        {AllReset("name='T_A' first='T_A' nb='1'"), "[ParamReseter] param must either have a \"name\" attribute, or "
                                               "have the \"first\" and \"nb\" attributes."},
        {AllReset("first='T_A'"), "[ParamReseter] param must either have a \"name\" attribute, or have the "
                             "\"first\" and \"nb\" attributes."},
        {AllReset("name='NONE'"), "[ParamReseter] param not found: NONE"},
        {AllReset("first='NONE' nb='2'"), "[ParamReseter] param not found: NONE"},
        {AllReset("first='R_D' nb='1000'"), "[ParamReseter] param not found: R_D+999"},
        {AllReset("name='T_A' defaultvalnorm='0' default_item='1'"),
         "[ParamReseter] param T_A: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
        {AllReset("name='T_SEL5' default_item='5'"),
         "[ParamReseter] T_SEL5: default_item 5 invalid. Parameter has 5 discrete values."},
        {AllReset("name='T_SEL5' default_item='-1'"),
         "[ParamReseter] T_SEL5: default_item -1 invalid. Parameter has 5 discrete values."},
        {AllReset("name='R_DATA8'"), "[ParamReseter] When using data, you must provide a data reset value."},
        {AllReset("name='R_DATA8' datainitype='byte' datainitval='300'"), "byte datainitval must be between 0 and 255."},
        {AllReset("name='R_DATA6' datainitval='1'"), "When using datainitval, the datasize should be a multiple of 4"},
        {AllReset("name='R_DATA8' datainitype='bytes' datainitval='1,2,3'"),
         "bytes datainitval : you need to provide as many values as there are bytes in the data. Expected `8` but "
         "found `3`"},
        {AllReset("name='R_DATA8' datainitype='bytes' datainitval='1,2,256,4,5,6,7,8'"),
         "bytes datainitval must be between 0 and 255 (received token `256` at index 2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain(c.actions), c.error) << c.actions;

    // The boolean reader's own error for a text that is no boolean.
    const std::string undo = ReadAgain("<param_reseter src='T_SEL' bypass-on-undo-redo='maybe'>" + items +
                                       "</param_reseter>");
    // The three children are present in this description, so the attribute is the only thing wrong
    // with it.
    EXPECT_EQ(undo, "Invalid argument for attribute bypass-on-undo-redo in node param_reseter: required one of 0, "
                    "false, 1, true instead of : maybe");
}

// Names need not be unique. The children are counted, not matched one to one: a, a and b make
// three and pass the count check, although item c is left without a child.
TEST_F(ParamReseterTest, TwoChildrenOfOneNameTheFirstServes)
{
    StartReseter("<param_reseter src='T_SEL'>"
                 "<child name='a'><param name='T_A' defaultvalnorm='0.1'/></child>"
                 "<child name='a'><param name='T_A' defaultvalnorm='0.6'/></child>"
                 "<child name='b'/></param_reseter>");
    Set("T_SEL", 0.0f);
    // 0.1 comes from the first child named a; the second one's 0.6 is never written.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 0.0f), W(2, "T_A", 0.1f)}));
    Set("T_SEL", 1.0f);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(2, "T_SEL", 1.0f)}) << "item c has no child";
}

TEST_F(ParamReseterTest, BypassLoadsRestoredValuesAndUndoOnlyRecordTheMaster)
{
    StartReseter("<param_reseter src='T_SEL' bypass-param='R_BYPASS' bypass-on-undo-redo='1'>"
                 "<child name='a'/><child name='b'/><child name='c'/>"
                 "<all><param name='T_A' defaultvalnorm='0.8'/></all></param_reseter>");
    // Tags 1 and 4 are not the user's choice (the setter keeps them from listeners; a
    // notification of its own reaches them): the value is recorded, so the same one later
    // resets nothing.
    for (const int32_t tag : {BaseController::kSourceStoreOnly, BaseController::kSourceLockedRestore}) {
        // The two notifications carry different items, b under tag 1 and c under tag 4, so each is
        // a change that would have reset T_A. NotifyListeners is called directly and adds no write
        // for T_SEL itself, hence the empty list.
        mController->GetParamInterface(IdOf("T_SEL"))
            ->NotifyListeners(ParamValue::FromFloat(tag == 1 ? 0.5f : 1.0f), static_cast<uint32_t>(tag));
        EXPECT_TRUE(TakeWrites().empty()) << tag;
    }
    Set("T_SEL", 1.0f);
    // The single write is T_SEL itself. Item c was last recorded by the tag 4 notification, so
    // choosing it now counts as no change.
    EXPECT_EQ(TakeWrites().size(), 1u) << "recorded by the restored change";

    // The bypass is on from 0.5 upwards; 0.49 below switches it off.
    Set("R_BYPASS", 0.5f);
    Set("T_SEL", 0.0f);
    // R_BYPASS and T_SEL account for both writes; a reset of T_A would have made a third.
    EXPECT_EQ(TakeWrites().size(), 2u) << "bypassed";
    Set("R_BYPASS", 0.49f);
    Set("T_SEL", 0.0f);
    EXPECT_EQ(TakeWrites().size(), 2u) << "the bypassed change was recorded";
    Set("T_SEL", 0.5f);
    // With the bypass off, a new item resets again, which shows that the quiet steps before were
    // due to the bypass and the recorded item.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 0.5f), W(2, "T_A", 0.8f)}));

    // An undo that moves the master resets nothing.
    Ondrel::JuceOndrelLib::IUndoSystem& history = mController->GetUndoSystem();
    const int steps = history.GetTransactionCount();
    // The change carries a GUI tag so that it enters the undo history; the assertion after it
    // makes sure there is a step to take back.
    Set("T_SEL", 1.0f, BaseController::kFirstGuiSource);
    ASSERT_GT(history.GetTransactionCount(), steps) << "the selector's change is an undo step";
    // Drops the writes of the change itself, among them its own reset of T_A, which the search
    // below would otherwise find.
    TakeWrites();
    history.Undo();
    EXPECT_FLOAT_EQ(Value("T_SEL"), 0.5f);
    const auto undone = TakeWrites();
    // A write reads as tag, id and value separated by spaces. Looking for the id with a space on
    // both sides keeps it from matching inside a longer number.
    for (const std::string& write : undone)
        EXPECT_EQ(write.find(" " + std::to_string(IdOf("T_A")) + " "), std::string::npos) << write;
}

} // namespace
