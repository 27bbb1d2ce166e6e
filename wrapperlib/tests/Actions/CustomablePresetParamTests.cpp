// The customisable preset parameter as the controller builds it from the
// instrument's actions file: items select value rows for the listed
// parameters, the last item the user's own values.
#include "ActionsTestSupport.h"

#include "Actions/CustomablePresetParam.h"
#include "Undo/IUndoSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::CustomablePresetParam;

namespace {

// Each test feeds an actions description to a real controller, moves parameters through Set and
// checks what the CustomablePresetParam built from it does. StartRows comes first, because Rows
// and Choose need a started controller. The outcome is read from three sides: the recorded writes,
// the parameter values, and the user's values from GetRecallValues. The error test starts without
// actions and passes faulty descriptions to ReadAgain, comparing the text it returns.
constexpr char kPresetRowParams[] =
    "<param name='C_PRESET' default_item='0'><item text='r0'/><item text='r1'/><item text='r2'/>"
    "<item text='custom'/></param><param name='C_LOCK' defaultvalnorm='0'/>";

// Four items, three rows, T_A and T_B listed.
std::string PresetRows(const std::string& attributes)
{
    // The three rows use the three accepted spellings: a plain list, a list with an empty piece,
    // and value child nodes. With four items, 0 selects row 0, 1/3 row 1, 0.5 row 2 and 1 the
    // user's values.
    return "<customablepresetparam " + attributes +
           "><preset_param name='C_PRESET'/><param name='T_A'/><param name='T_B'/>"
           "<lock_param name='C_LOCK'/><preset values='0.1,0.2'/><preset values='0.3,,0.4'/>"
           "<preset><value value='0.5'/><value value='0.6'/></preset></customablepresetparam>";
}

class CustomablePresetParamTest : public ControllerWithActions {
protected:
    // The attributes go into the opening tag; an empty string leaves the defaults. The internal
    // parameters must be added before Start, since the description names C_PRESET and C_LOCK and
    // is refused if C_PRESET is not found.
    void StartRows(const std::string& attributes)
    {
        mContents.AddInternalParams(kPresetRowParams);
        Start(PresetRows(attributes));
    }
    const CustomablePresetParam& Rows() const
    {
        const CustomablePresetParam* rows = Newest<CustomablePresetParam>();
        EXPECT_NE(rows, nullptr);
        return *rows;
    }
    // The item's writes of the listed parameters, tag 2.
    std::vector<std::string> Choose(float item)
    {
        // Writes left over from earlier steps are dropped, so the result holds this choice alone.
        TakeWrites();
        Set("C_PRESET", item);
        std::vector<std::string> writes = TakeWrites();
        // Erasing the first entry relies on Set recording a write even when the value does not
        // change, as with item 0 on a fresh start. What remains is empty when the item wrote
        // nothing.
        writes.erase(writes.begin()); // the preset parameter's own change
        return writes;
    }
    // The order matters, because the vectors are compared element by element: T_A comes before
    // T_B, as in the description.
    static std::vector<std::string> Pair(float a, float b) { return {W(2, "T_A", a), W(2, "T_B", b)}; }
};

TEST_F(CustomablePresetParamTest, ItemsWriteTheirRowsAndTheLastTheUsersValues)
{
    StartRows("");
    // If the empty piece in '0.3,,0.4' counted, the row would hold three values for two parameters
    // and be refused.
    EXPECT_EQ(Rows().GetPresets()[1], (std::vector<float>{0.3f, 0.4f})) << "empty pieces are skipped";
    EXPECT_EQ(Choose(1.0f / 3.0f), Pair(0.3f, 0.4f));
    EXPECT_EQ(Choose(0.0f), Pair(0.1f, 0.2f));
    EXPECT_EQ(Choose(0.5f), Pair(0.5f, 0.6f));
    EXPECT_EQ(Choose(1.0f), Pair(0.0f, 0.0f)) << "nothing recorded yet";

    // An edit under another item records both values and selects the last item.
    Choose(1.0f / 3.0f);
    // Row 1 left T_A at 0.3, so editing T_B alone records the pair 0.3 and 0.9.
    Set("T_B", 0.9f);
    EXPECT_FLOAT_EQ(Value("C_PRESET"), 1.0f);
    EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.3f, 0.9f}));
    // Choosing a row neither changes the row nor overwrites the recorded pair: row 1 still gives
    // 0.4 for T_B, and the last item then brings back 0.9.
    EXPECT_EQ(Choose(1.0f / 3.0f), Pair(0.3f, 0.4f)) << "the row again";
    EXPECT_EQ(Choose(1.0f), Pair(0.3f, 0.9f));
}

TEST_F(CustomablePresetParamTest, TheLockFreezesTheListedParameters)
{
    StartRows("");
    // The lock counts as on from 0.5 upwards; 0.49 below is off. While it is on, neither a row nor
    // the user's values are written, though the preset parameter itself still moves.
    Set("C_LOCK", 0.5f);
    EXPECT_TRUE(Choose(0.0f).empty());
    EXPECT_TRUE(Choose(1.0f).empty());
    Set("C_LOCK", 0.49f);
    EXPECT_EQ(Choose(0.0f), Pair(0.1f, 0.2f));
}

TEST_F(CustomablePresetParamTest, WithoutRecallTheLastItemWritesNothingYetEditsStillSelectIt)
{
    StartRows("no-recall='true'");
    Choose(0.0f);
    // The edit moves the preset parameter to the last item as usual, but the recall values keep
    // their two zeros. The last item must then write nothing, or it would overwrite the 0.7 just
    // set with 0.
    Set("T_A", 0.7f);
    EXPECT_FLOAT_EQ(Value("C_PRESET"), 1.0f);
    EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(Choose(1.0f).empty());
}

TEST_F(CustomablePresetParamTest, RestoredChangesOnlyRecordAndUndoIsIgnored)
{
    StartRows("");
    Choose(0.5f);
    // Tags 1 and 4 reach listeners by a notification of their own (the setter keeps them away).
    for (const int32_t tag : {BaseController::kSourceStoreOnly, BaseController::kSourceLockedRestore}) {
        TakeWrites();
        // Only the listeners are told of 0; C_PRESET itself stays at 0.5. The notified item 0 must
        // not write its row 0.1 and 0.2; instead the values held now, 0.5 and 0.6 from row 2, are
        // recorded.
        mController->GetParamInterface(IdOf("C_PRESET"))
            ->NotifyListeners(ParamValue::FromFloat(0.0f), static_cast<uint32_t>(tag));
        EXPECT_TRUE(TakeWrites().empty()) << tag;
        EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.5f, 0.6f})) << tag;
    }
    mController->SetPresetLoadingFlag(true);
    // While the loading flag is set, a change is recorded without selecting the last item: T_A's
    // 0.8 joins T_B's 0.6.
    Set("T_A", 0.8f);
    mController->SetPresetLoadingFlag(false);
    EXPECT_FLOAT_EQ(Value("C_PRESET"), 0.5f) << "a load's value is no edit";
    EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.8f, 0.6f}));

    // An undo that moves the preset parameter back writes no row: the undo alone restores
    // the listed parameters, each once.
    auto& history = mController->GetUndoSystem();
    const int steps = history.GetTransactionCount();
    // The GUI source tag makes this change an undoable step. Item 0 also writes its row, so T_A
    // goes from 0.8 to 0.1.
    Set("C_PRESET", 0.0f, BaseController::kFirstGuiSource);
    ASSERT_GT(history.GetTransactionCount(), steps);
    // The writes of the change itself are dropped, so that the count below covers the undo alone.
    TakeWrites();
    history.Undo();
    const auto undone = TakeWrites();
    // The spaces on both sides keep the id from matching inside a longer number, as 12 would in
    // 112.
    const std::string listedA = " " + std::to_string(IdOf("T_A")) + " ";
    EXPECT_EQ(std::count_if(undone.begin(), undone.end(),
                            [&](const std::string& write) { return write.find(listedA) != std::string::npos; }),
              1);
    // 0.8 is the value before the change. Had the undo selected row 2 again, T_A would now be 0.5.
    EXPECT_FLOAT_EQ(Value("T_A"), 0.8f);
}

TEST_F(CustomablePresetParamTest, ClearingOnLoadsClearsTheUsersValues)
{
    StartRows("clear-recall-values-on-preset-loading='1'");
    Choose(0.0f);
    Set("T_A", 0.7f);
    // Row 0 gave 0.1 and 0.2, and the edit replaced the first value, so there is something to
    // clear.
    EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.7f, 0.2f}));
    mController->SetPresetLoadingFlag(true);
    // Without the attribute this change would be recorded, as in the test above; here both values
    // end at zero.
    Set("T_B", 0.8f);
    mController->SetPresetLoadingFlag(false);
    EXPECT_EQ(Rows().GetRecallValues(), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(CustomablePresetParamTest, DescriptionErrors)
{
    mContents.AddInternalParams(kPresetRowParams);
    Start("");
    const std::string listed = "<preset_param name='C_PRESET'/><param name='T_A'/><param name='T_B'/>";
    // Four items need three rows, because the last item takes none. Two rows are therefore refused
    // below.
    const std::string rows = "<preset values='0,0'/><preset values='0,0'/><preset values='0,0'/>";
    struct Case {
        std::string body;
        std::string error;
    };
    // Each body breaks one rule. A preset_param naming an unknown parameter gets the same text as
    // a missing one, while an unknown param is reported by name. Row lengths are checked in both
    // spellings: one value in a list and three value nodes, against two parameters.
    const Case cases[] = {
        {"<param name='T_A'/>" + rows, "[CustomablePresetParam] should declare one preset_param node"},
        {"<preset_param name='NONE'/>", "[CustomablePresetParam] should declare one preset_param node"},
        {listed + "<preset values='0'/>", "[CustomablePresetParam] not enough or too many values given in preset "
                                          "node according to the number of affected parameter given"},
        {listed + "<preset><value value='0'/><value value='0'/><value value='0'/></preset>",
         "[CustomablePresetParam] not enough or too many values given in preset node according to the number of "
         "affected parameter given"},
        {"<preset_param name='T_A'/>", "[CustomablePresetParam] preset param must be discrete"},
        {listed + "<preset values='0,0'/><preset values='0,0'/>",
         "[CustomablePresetParam] not enough preset nodes were given"},
        {listed + "<param name='NONE'/>", "[CustomablePresetParam] param not found: NONE"},
        {listed + "<preset><value/><value value='0'/></preset>", "Attribute (value) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain("<customablepresetparam>" + c.body + "</customablepresetparam>"), c.error) << c.body;
    EXPECT_NE(ReadAgain("<customablepresetparam>" + listed + "<preset values='1+,0'/></customablepresetparam>"), "")
        << "an expression that does not evaluate";
}

} // namespace
