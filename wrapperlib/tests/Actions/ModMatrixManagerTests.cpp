// The modulation matrix manager as the controller builds it from the instrument's
// actions file: a panel matrix of 2 rows and 2 columns over an engine block of
// 4 sources and 3 destinations.
#include "ActionsTestSupport.h"

#include "Actions/ModMatrixManager.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ModMatrixManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;

namespace {

// Engine amounts (never in presets), row selectors of none + 4 sources, column
// selectors of none + 3 destinations, cells on a linear -1 .. 1 curve.
std::string MatrixParams()
{
    // The order matters: numbered parameters of a group must get consecutive ids, because the
    // matrix is told only the first of each group and the helpers below compute the others from
    // it.
    std::string text;
    // 12 is 4 sources times 3 destinations. The default 0.5 is the neutral amount, and
    // notsetmodified is required: the manager refuses engine amounts that are saved in presets.
    for (int k = 0; k < 12; ++k)
        text += "<param name='MM_AMT_" + std::to_string(k) + "' defaultvalnorm='0.5' notsetmodified='1'/>";
    const std::string rowItems = "<item text='none'/><item text='s0'/><item text='s1'/><item text='s2'/><item text='s3'/>";
    const std::string colItems = "<item text='none'/><item text='d0'/><item text='d1'/><item text='d2'/>";
    for (int k = 0; k < 2; ++k)
        text += "<param name='MM_ROW_" + std::to_string(k) + "' default_item='0'>" + rowItems + "</param>";
    for (int k = 0; k < 2; ++k)
        text += "<param name='MM_COL_" + std::to_string(k) + "' default_item='0'>" + colItems + "</param>";
    for (int k = 0; k < 4; ++k)
        text += "<param name='MM_CELL_" + std::to_string(k) +
                "' defaultvalnorm='0.5' mapping='linear' mapping-min='-1' mapping-max='1'/>";
    return text;
}

// Cells 0 and 1 fill row 0, cells 2 and 3 row 1.
constexpr char kMatrix[] =
    "<modmatrixmanager nb-rows='2' nb-cols='2' engine-src='4' engine-dest='3'><first_amount param='MM_AMT_0'/>"
    "<first_gui_src param='MM_ROW_0'/><first_gui_dest param='MM_COL_0'/>"
    "<gui_amounts nb_amounts='2' param='MM_CELL_0'/><gui_amounts nb_amounts='2' param='MM_CELL_2' "
    "source_index='1' dest_index='0'/></modmatrixmanager>";

// The helpers speak in matrix terms and turn them into normalised parameter values, while
// AmountWrites() turns the resulting engine writes back into source, destination and value. A test
// sets selectors and cells, then compares those lines.
class ModMatrixManagerTest : public ControllerWithActions {
protected:
    void SetUp() override
    {
        // The parameters have to be added before Start, because kMatrix refers to them by name.
        mContents.AddInternalParams(MatrixParams());
        Start(kMatrix);
        ASSERT_NE(Matrix(), nullptr);
    }
    // Returned as const: the tests steer the matrix through parameter changes and use this pointer
    // for queries only.
    const ModMatrixManager* Matrix() const { return Newest<ModMatrixManager>(); }
    static uint32_t Amount(int src, int dest) { return IdOf("MM_AMT_0") + src + dest * 4; }
    // A row on engine source s (-1: none), a column on destination d (-1: none).
    void Row(int row, int src, int32_t tag = BaseController::kSourceController)
    {
        // Five choices spread over 0 .. 1: none gives 0, source 1 gives 2 / 4 = 0.5 and source 3
        // gives 1.
        Set("MM_ROW_" + std::to_string(row), static_cast<float>(src + 1) / 4.0f, tag);
    }
    // Four choices: none gives 0, destination 0 gives 1/3 and destination 2 gives 1.
    void Col(int col, int dest) { Set("MM_COL_" + std::to_string(col), static_cast<float>(dest + 1) / 3.0f); }
    // A cell showing the displayed amount a (-1 .. 1).
    void Cell(int cell, float a, int32_t tag = BaseController::kSourceController)
    {
        // The inverse of the linear curve: -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75.
        Set("MM_CELL_" + std::to_string(cell), (a + 1.0f) / 2.0f, tag);
    }
    // The engine-amount writes since the last call, as "src dest value".
    std::vector<std::string> AmountWrites()
    {
        std::vector<std::string> lines;
        const uint32_t first = IdOf("MM_AMT_0");
        // Writes to selectors and cells are skipped by the id range. The rest are decoded with the
        // source fastest: MM_AMT_9 is 9 % 4 = source 1 and 9 / 4 = destination 2. Two decimals
        // hide float rounding.
        for (const auto& write : mController->mWrites)
            if (write.id >= first && write.id < first + 12) {
                EXPECT_EQ(write.tag, BaseController::kSourceController);
                const uint32_t k = write.id - first;
                char value[16];
                std::snprintf(value, sizeof value, "%.2f", write.value.GetFloat());
                lines.push_back(std::to_string(k % 4) + " " + std::to_string(k / 4) + " " + value);
            }
        // Clears every recorded write, including the skipped ones, so a bare call serves to
        // discard the set-up.
        mController->mWrites.clear();
        return lines;
    }
    // For steps where the order and the number of repeated writes are left open. Sorting comes
    // first because std::unique removes only neighbours that are equal.
    static std::vector<std::string> Unique(std::vector<std::string> lines)
    {
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        return lines;
    }
};

TEST_F(ModMatrixManagerTest, EngineAmountsFormOneBlockWithTheSourceFastest)
{
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t d = 0; d < 3; ++d)
            EXPECT_EQ(Matrix()->GetEngineAmountParamId(s, d), IdOf("MM_AMT_0") + s + d * 4);
    // Gives the message of the exception, or an empty string when nothing was thrown, which then
    // fails the comparisons below.
    const auto error = [&](uint32_t s, uint32_t d) {
        try {
            Matrix()->GetEngineAmountParamId(s, d);
        } catch (const Ondrel::CException& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // rfind with position 0 gives 0 only if the message starts with this text; what follows the
    // text is left open.
    EXPECT_EQ(error(4, 0).rfind("[ModMatrixManager] out of range src index.", 0), 0u);
    EXPECT_EQ(error(0, 3).rfind("[ModMatrixManager] out of range dest index.", 0), 0u);
    EXPECT_EQ(error(4, 3).rfind("[ModMatrixManager] out of range src index.", 0), 0u) << "the source first";
}

TEST(ModMatrixManagerSelector, DecodesNoneAndEngineIndexes)
{
    struct Case {
        float value;
        bool active;
        int32_t index;
    };
    // The results fit nine equal steps, none plus 8 engine indexes: 0.1 x 9 = 0.9 is still none,
    // 0.12 x 9 = 1.08 is index 0, and 0.5 x 9 = 4.5 is choice 4, so index 3. Values outside 0 .. 1
    // end at none or at the last index 7.
    const Case cases[] = {{0.0f, false, 0}, {0.1f, false, 0}, {0.12f, true, 0}, {0.5f, true, 3},
                          {1.0f, true, 7},  {-0.5f, false, 0}, {7.0f, true, 7}};
    for (const Case& c : cases) {
        const auto state = ModMatrixManager::DecodeSelector(c.value, 8);
        EXPECT_EQ(state.active, c.active) << c.value;
        // The index has a meaning only for an active selector, so it is not compared for none.
        if (c.active) {
            EXPECT_EQ(state.engineIndex, c.index) << c.value;
        }
    }
    // Not a number counts as none. The two limits below differ by one: with none added, 2147483646
    // gives 2147483647 choices, the largest int32_t, and one more no longer fits.
    EXPECT_FALSE(ModMatrixManager::DecodeSelector(std::nanf(""), 8).active);
    EXPECT_FALSE(ModMatrixManager::DecodeSelector(1.0f, 2147483647u).active) << "too many choices";
    EXPECT_TRUE(ModMatrixManager::DecodeSelector(1.0f, 2147483646u).active);
}

TEST_F(ModMatrixManagerTest, CellsWithoutSourceOrDestinationWriteNothing)
{
    // Row 0 gets source 1 while both columns are at none, so neither change of cell 0 has an
    // engine amount to go to.
    Cell(0, 0.5f);
    Row(0, 1);
    Cell(0, 0.25f);
    EXPECT_TRUE(AmountWrites().empty()) << "no column chosen";
    Col(1, 2);
    EXPECT_EQ(AmountWrites(), std::vector<std::string>{"1 2 0.50"}) << "cell (0, 1) still at 0";
    // An amount is 0.5 x cell + 0.5, so -0.5 gives 0.25. Column 0 is still at none, which is why
    // cell 0 takes no part.
    Cell(1, -0.5f);
    EXPECT_EQ(AmountWrites(), std::vector<std::string>{"1 2 0.25"});
    Cell(2, 1.0f);
    EXPECT_TRUE(AmountWrites().empty()) << "row 1 has no source";
}

TEST_F(ModMatrixManagerTest, RowsAndColumnsOnOneEnginePairSumTheirCells)
{
    // Once both rows are on source 1 and both columns on destination 2, the four cells feed the
    // one amount MM_AMT_9 (1 + 2 x 4). Their sum is 0.2 + 0.1 + 0 - 0.1 = 0.2.
    Cell(0, 0.2f);
    Cell(1, 0.1f);
    Cell(2, 0.0f);
    Cell(3, -0.1f);
    Row(0, 1);
    Row(1, 1);
    Col(0, 2);
    Col(1, 2);
    AmountWrites();
    EXPECT_NEAR(Value("MM_AMT_9"), 0.6f, 1e-5f) << "0.5 x 0.2 + 0.5";
    Cell(3, 0.9f);
    EXPECT_EQ(AmountWrites(), std::vector<std::string>{"1 2 1.00"}) << "1.2 clamped";
    // The sum is formed afresh from all four cells at each change and clamped only for the write.
    // From 1.2 it goes to 0, -1, -1.1 and -0.2; working on from a clamped total would give other
    // results. The second 0.00 is written although the amount does not change.
    Cell(0, -1.0f);
    Cell(3, -0.1f);
    Cell(1, 0.0f);
    Cell(2, 0.9f);
    EXPECT_EQ(AmountWrites(), (std::vector<std::string>{"1 2 0.50", "1 2 0.00", "1 2 0.00", "1 2 0.40"}))
        << "sums 0, -1, -1.1 (clamped), -0.2";
}

TEST_F(ModMatrixManagerTest, MovingARowResetsOrSharesTheEngineAmounts)
{
    // The cells are set while every selector is at none, so the first writes come with Row(0, 3):
    // 0.5 x 0.4 + 0.5 = 0.70 and 0.5 x 0.2 + 0.5 = 0.60.
    Cell(0, 0.4f);
    Cell(1, 0.2f);
    Cell(2, -0.4f);
    Cell(3, 0.6f);
    Col(0, 0);
    Col(1, 2);
    Row(0, 3);
    EXPECT_EQ(AmountWrites(), (std::vector<std::string>{"3 0 0.70", "3 2 0.60"}));
    Row(1, 1);
    EXPECT_EQ(AmountWrites(), (std::vector<std::string>{"1 0 0.30", "1 2 0.80"}));

    // Onto the source row 1 uses: source 3 returns to neutral, source 1 holds both rows.
    Row(0, 1);
    EXPECT_EQ(Unique(AmountWrites()), (std::vector<std::string>{"1 0 0.50", "1 2 0.90", "3 0 0.50", "3 2 0.50"}));
    // Unique() loses the order of the writes, so the final values are checked as well. Source 1
    // holds 0.4 - 0.4 = 0 for destination 0, and 0.2 + 0.6 = 0.8, so 0.9, for destination 2.
    EXPECT_NEAR(Value("MM_AMT_1"), 0.5f, 1e-5f);
    EXPECT_NEAR(Value("MM_AMT_9"), 0.9f, 1e-5f);

    // To none while row 1 still uses source 1: the remaining row's cells alone.
    Row(0, -1);
    EXPECT_EQ(Unique(AmountWrites()), (std::vector<std::string>{"1 0 0.30", "1 2 0.80"}));
    // The last user of source 1 goes: neutral for every active column.
    Row(1, -1);
    EXPECT_EQ(AmountWrites(), (std::vector<std::string>{"1 0 0.50", "1 2 0.50"}));

    // A column moved away leaves its old destination neutral.
    Row(0, 2);
    Col(1, 1);
    // Here the order counts: the first two lines come from Row(0, 2), then the old destination 2
    // goes to neutral before destination 1 takes the 0.60.
    EXPECT_EQ(AmountWrites(), (std::vector<std::string>{"2 0 0.70", "2 2 0.60", "2 2 0.50", "2 1 0.60"}));
}

TEST_F(ModMatrixManagerTest, IgnoredTagsAndLoadsLeaveTheAmountsAlone)
{
    Col(0, 0);
    Row(0, 0);
    AmountWrites();
    // None of these four changes may write an engine amount: two cell changes and a row change
    // under tags the manager ignores, and a cell change under an ordinary tag during a load.
    Cell(0, 1.0f, BaseController::kSourceStoreOnly);
    Cell(0, 1.0f, BaseController::kSourceLockedRestore);
    Row(0, 2, BaseController::kSourceStoreOnly);
    mController->SetPresetLoadingFlag(true);
    Cell(0, 0.6f);
    mController->SetPresetLoadingFlag(false);
    EXPECT_TRUE(AmountWrites().empty());
    EXPECT_NEAR(Value("MM_AMT_0"), 0.5f, 1e-5f);
    // The next change reads the cell as it is now; row 0 still counts as source 0.
    Cell(1, 0.0f);
    // Cell 1 writes nothing because column 1 is at none. Cell 0 gives 0.5 x 0.6 + 0.5 = 0.80 on
    // source 0, although the parameter of row 0 was moved to source 2 above: the ignored change
    // did not reach the manager's own state.
    Cell(0, 0.6f);
    EXPECT_EQ(AmountWrites(), std::vector<std::string>{"0 0 0.80"});
}

TEST_F(ModMatrixManagerTest, APresetLoadResetsEveryAmountThenReappliesTheCells)
{
    Col(0, 0);
    Row(0, 3);
    Cell(0, 0.8f);
    // Source 3 to destination 0 holds 0.9 before the load. The preset carries no engine amounts,
    // so only the reset can bring this one back to 0.5.
    ASSERT_NEAR(Value("MM_AMT_3"), 0.9f, 1e-5f);
    AmountWrites();
    TemporaryFolder presets;
    // Row 1 on source 2, column 1 on destination 1, cell (1, 1) at 0.5; row 0 to none.
    LoadPresetFile(WritePreset(presets.Path(), "Matrix", {{"MM_ROW_0", 0.0f}, {"MM_ROW_1", 0.75f}, {"MM_COL_0", 1.0f / 3},
                                                           {"MM_COL_1", 2.0f / 3}, {"MM_CELL_0", 0.9f},
                                                           {"MM_CELL_3", 0.75f}, {"MM_CELL_2", 0.25f}}));
    const std::vector<std::string> writes = AmountWrites();
    // Guards the iterators below, which step 12 entries into the list.
    ASSERT_GE(writes.size(), 12u);
    // The expected order is not the id order: for source 0 the ids are 0, 4 and 8, then 1, 5 and 9
    // for source 1.
    std::vector<std::string> neutral;
    for (int s = 0; s < 4; ++s)
        for (int d = 0; d < 3; ++d)
            neutral.push_back(std::to_string(s) + " " + std::to_string(d) + " 0.50");
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 12), neutral) << "source outer, destination inner";
    // What follows the reset comes from row 1 alone: cell 2 shows -0.5 and gives 0.25 on
    // destination 0, cell 3 shows 0.5 and gives 0.75 on destination 1. Cell 0 at 0.9 has no source
    // and adds nothing.
    EXPECT_EQ(Unique(std::vector<std::string>(writes.begin() + 12, writes.end())),
              (std::vector<std::string>{"2 0 0.25", "2 1 0.75"}));
    EXPECT_NEAR(Value("MM_AMT_3"), 0.5f, 1e-5f) << "row 0 has no source any more";
    EXPECT_NEAR(Value("MM_AMT_6"), 0.75f, 1e-5f);
    // The rebuilt states drive the next change.
    Cell(2, 0.0f);
    // A single write on source 2 and destination 0 shows that the manager took over the selectors
    // of the preset and not those from before the load.
    EXPECT_EQ(AmountWrites(), std::vector<std::string>{"2 0 0.50"});
}

TEST_F(ModMatrixManagerTest, DeclarationErrors)
{
    // A valid base; most cases below leave out or replace one piece of it.
    const std::string firsts =
        "<first_amount param='MM_AMT_0'/><first_gui_src param='MM_ROW_0'/><first_gui_dest param='MM_COL_0'/>";
    const std::string counts = "nb-rows='2' nb-cols='2' engine-src='4' engine-dest='3'";
    const std::string cells = "<gui_amounts nb_amounts='2' param='MM_CELL_0'/>";
    struct Case {
        std::string node;
        std::string error; // the start of the message
    };
    // Some nodes have two faults and so fix the order of the checks: first_amount is reported
    // although first_gui_src is missing too. Five amounts from (0, 0) fill the 2 x 2 matrix, and
    // the fifth falls on row 2, column 0. With no columns even the first cell is outside. The two
    // largest counts must end in an error at an id that has no parameter or one that is saved in
    // presets.
    const std::vector<Case> cases = {
        {"<modmatrixmanager nb-cols='2' engine-src='4' engine-dest='3'>" + firsts + cells + "</modmatrixmanager>",
         "Attribute (nb-rows) required not defined"},
        {"<modmatrixmanager " + counts + "><first_gui_dest param='MM_COL_0'/>" + cells + "</modmatrixmanager>",
         "[ModMatrixManager] node first_amount missing"},
        {"<modmatrixmanager " + counts + "><first_amount param='MM_AMT_0'/><first_gui_dest param='MM_COL_0'/>" + cells +
             "</modmatrixmanager>",
         "[ModMatrixManager] node first_gui_src missing"},
        {"<modmatrixmanager " + counts + "><first_amount param='MM_AMT_0'/><first_gui_src param='MM_ROW_0'/>" + cells +
             "</modmatrixmanager>",
         "[ModMatrixManager] node first_gui_dest missing"},
        {"<modmatrixmanager " + counts + ">" + firsts + "</modmatrixmanager>",
         "[ModMatrixManager] must declare at least one gui_amounts node"},
        {"<modmatrixmanager " + counts + ">" + firsts + "<gui_amounts nb_amounts='2'/></modmatrixmanager>",
         "[ModMatrixManager] gui_amounts: Attribute (param) required not defined"},
        {"<modmatrixmanager " + counts + "><first_amount/><first_gui_src param='MM_ROW_0'/>"
             "<first_gui_dest param='MM_COL_0'/>" + cells + "</modmatrixmanager>",
         "[ModMatrixManager] first_amount: Attribute (param) required not defined"},
        {"<modmatrixmanager " + counts + ">" + firsts + "<gui_amounts param='MM_CELL_0'/></modmatrixmanager>",
         "Attribute (nb_amounts) required not defined"},
        {"<modmatrixmanager nb-rows='2' nb-cols='2' engine-src='4' engine-dest='3'><first_amount param='T_A'/>"
             "<first_gui_src param='MM_ROW_0'/><first_gui_dest param='MM_COL_0'/>" + cells + "</modmatrixmanager>",
         "[ModMatrixManager] engine amounts parameter must not be saved in preset. Use notsedmodified=1"},
        {"<modmatrixmanager " + counts + ">" + firsts + "<gui_amounts nb_amounts='5' param='MM_CELL_0'/></modmatrixmanager>",
         "[ModMatrixManager] gui_amounts cell outside the matrix: row 2 column 0"},
        {"<modmatrixmanager nb-rows='2' nb-cols='0' engine-src='4' engine-dest='3'>" + firsts + cells +
             "</modmatrixmanager>",
         "[ModMatrixManager] gui_amounts cell outside the matrix: row 0 column 0"},
        {"<modmatrixmanager nb-rows='4294967295' nb-cols='2' engine-src='4' engine-dest='3'>" + firsts + cells +
             "</modmatrixmanager>",
         "ParamInterface "},
        {"<modmatrixmanager nb-rows='2' nb-cols='2' engine-src='4' engine-dest='4294967295'>" + firsts + cells +
             "</modmatrixmanager>",
         "[ModMatrixManager] engine amounts parameter must not be saved"},
    };
    for (const Case& c : cases) {
        const std::string error = ReadAgain(c.node);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.node << "\n" << error;
    }
    // The unknown name turns up in the message as id 4294967295, the largest uint32_t. The text is
    // searched anywhere in the message, not just at its start.
    EXPECT_NE(ReadAgain("<modmatrixmanager " + counts + ">" + firsts +
                        "<gui_amounts nb_amounts='1' param='NO_SUCH_PARAM'/></modmatrixmanager>")
                  .find("ParamInterface 4294967295 not found"),
              std::string::npos);
}

// Built without a controller: the cells the declaration gives.
class ModMatrixLayout : public ::testing::Test {
protected:
    // The two arguments vary the gui_amounts nodes and the counts; the three "first" nodes stay
    // the same. With nullptr in place of a controller, the parameter ids here need no real
    // parameters behind them.
    std::unique_ptr<ModMatrixManager> Build(const std::string& body, const std::string& counts)
    {
        mDocument = std::make_unique<xml_tools::XmlDocument>(
            "<modmatrixmanager " + counts +
                "><first_amount param='A'/><first_gui_src param='R'/><first_gui_dest param='C'/>" + body +
                "</modmatrixmanager>",
            false, "<test>");
        // The ids lie far enough apart that the blocks in these tests do not run into each other:
        // X covers 10 to 12 at most and Y starts at 20. A name not listed makes at() throw.
        const auto nameToId = [](const std::string& name) {
            static const std::map<std::string, uint32_t> ids = {{"A", 100}, {"R", 200}, {"C", 300}, {"X", 10},
                                                                {"Y", 20}};
            return ids.at(name);
        };
        return ModMatrixManager::Create(*mDocument->Root(), "m", nameToId, nullptr, mShared);
    }
    // Copies the cells into an ordered map of plain pairs, which can be compared in one step and
    // printed on a failure.
    static std::map<uint32_t, std::pair<uint32_t, uint32_t>> Cells(const ModMatrixManager& matrix)
    {
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> cells;
        for (const auto& [id, cell] : matrix.GetAmountCells())
            cells[id] = {cell.row, cell.col};
        return cells;
    }

    // Shared settings and document are members of the fixture, so both outlive the matrix that a
    // test holds as a local.
    SShared mShared;
    std::unique_ptr<xml_tools::XmlDocument> mDocument;
};

TEST_F(ModMatrixLayout, BlocksRunOnAndSkipARowAfterEach)
{
    // X fills row 0 with ids 10 to 12. Y has no position of its own and begins on row 2, leaving
    // row 1 empty; its fourth amount wraps to (3, 0).
    const auto matrix = Build("<gui_amounts nb_amounts='3' param='X'/><gui_amounts nb_amounts='4' param='Y'/>",
                              "nb-rows='4' nb-cols='3' engine-src='2' engine-dest='2'");
    using Cell = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(Cells(*matrix), (std::map<uint32_t, Cell>{{10, {0, 0}}, {11, {0, 1}}, {12, {0, 2}}, {20, {2, 0}},
                                                        {21, {2, 1}}, {22, {2, 2}}, {23, {3, 0}}}));
    EXPECT_EQ(matrix->GetCellAmounts().size(), 7u);
    // Cells are keyed by row x columns + column, so (2, 0) with 3 columns is key 6 and holds the
    // first id of Y.
    EXPECT_EQ(matrix->GetCellAmounts().at(2 * 3 + 0), 20u);
}

TEST_F(ModMatrixLayout, ExplicitPositionsAndTheFirstDeclarationWins)
{
    // Position attributes may name a numeric constant, so this has to be set before Build reads
    // source_index='ROW'.
    mShared.mNumericConstants["ROW"] = 1;
    const auto matrix = Build("<gui_amounts nb_amounts='2' param='X' source_index='ROW' dest_index='1'/>"
                              "<gui_amounts nb_amounts='2' param='X' source_index='0' dest_index='0'/>"
                              "<gui_amounts nb_amounts='1' param='Y' source_index='1'/>",
                              "nb-rows='3' nb-cols='2' engine-src='2' engine-dest='2'");
    using Cell = std::pair<uint32_t, uint32_t>;
    // X+1 runs on to row 2; the second block names X and X+1 again, which keep their
    // first cells but fill the free cells (0, 0) and (0, 1); Y lands on (1, 0), the
    // running column the second block left at 0.
    EXPECT_EQ(Cells(*matrix), (std::map<uint32_t, Cell>{{10, {1, 1}}, {11, {2, 0}}, {20, {1, 0}}}));
    // The two maps differ for repeated ids: the first goes from an id to one cell, this one from a
    // cell to its id. So 10 appears under key 3, (1, 1), and under key 0, (0, 0), while
    // GetAmountCells() keeps only (1, 1).
    EXPECT_EQ(matrix->GetCellAmounts(),
              (ModMatrixManager::CellAmounts{{3, 10}, {4, 11}, {0, 10}, {1, 11}, {2, 20}}));
}

} // namespace
