// Where modulation assignments live: the slot layout (declared first slot,
// derived slots by id arithmetic, with and without activation parameters,
// its declaration errors) and the matrix layout (cells, range checks, the
// movable cell entry, the preset-loading role).
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilderTestSupport.h"
#include "widgets/modulation/ModulationMatrixParamController.h"
#include "widgets/modulation/ModulationSlotsParamController.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::ParamAttributesWithExpectedNames;
using DeclarativeUI::ParamId;
using OrvexTest::FakeParameter;
using OrvexTest::FakeParameterTable;

// Two parallel lists: ids[i] is the id of the parameter names[i], so both need the same length and
// order.
struct Declared {
    std::vector<std::string> names;
    std::vector<ParamId> ids;
};

class ModulationParamControllerTest : public ::testing::Test {
protected:
    // Hands over a pointer to the fixture's table, so the controllers built from the result read
    // values that a test puts into mTable.
    ParamAttributesWithExpectedNames Attributes(const Declared& declared)
    {
        return {{}, declared.names, declared.ids, &mTable};
    }
    DeclarativeUI::SmartComponent mOwner{"editor"};
    FakeParameterTable mTable;
};

// Three source activations, then amount, selector and activation of slot 0 for two destinations: 3
// + 2 x 3 = 9 entries. The ids of destination 1 lie 10 above those of destination 0, which leaves
// room for derived slots: 200 + 1 and 200 + 2 stay below 210.
const Declared kWithActivation{{"src0-activated", "src1-activated", "src2-activated", "dest0-amount-first",
                                "dest0-src-first", "dest0-activated-first", "dest1-amount-first", "dest1-src-first",
                                "dest1-activated-first"},
                               {100, 101, 102, 200, 300, 400, 210, 310, 410}};
// Without activations a destination has two entries, so 2 x 2 = 4 are declared.
const Declared kWithout{{"dest0-amount-first", "dest0-src-first", "dest1-amount-first", "dest1-src-first"},
                        {200, 300, 210, 310}};

TEST_F(ModulationParamControllerTest, SlotsWithActivationParameters)
{
    // Must be a named object: the constructor appends the derived names to its expectedNames,
    // which are read back below.
    auto attributes = Attributes(kWithActivation);
    ModulationSlotsParamController slots(attributes, &mOwner, 2, 3, 3);
    EXPECT_TRUE(slots.HasActivationParameters());
    // 9 declared ids plus two further slots of 2 destinations x 3 parameters: 9 + 12 = 21.
    ASSERT_EQ(slots.mParamIds.size(), 21u);
    const std::vector<std::string> derived(attributes.expectedNames.begin() + 9, attributes.expectedNames.end());
    EXPECT_EQ(derived, (std::vector<std::string>{
                           "dest0-INTERNAL-amount-1", "dest0-INTERNAL-src-1", "dest0-INTERNAL-bypass-1",
                           "dest1-INTERNAL-amount-1", "dest1-INTERNAL-src-1", "dest1-INTERNAL-bypass-1",
                           "dest0-INTERNAL-amount-2", "dest0-INTERNAL-src-2", "dest0-INTERNAL-bypass-2",
                           "dest1-INTERNAL-amount-2", "dest1-INTERNAL-src-2", "dest1-INTERNAL-bypass-2"}));
    // A derived id is the declared one plus the slot number. The order is by slot, then by
    // destination, then amount, selector, activation.
    EXPECT_EQ(std::vector<ParamId>(slots.mParamIds.begin() + 9, slots.mParamIds.end()),
              (std::vector<ParamId>{201, 301, 401, 211, 311, 411, 202, 302, 402, 212, 312, 412}));
    // The arguments are slot, then destination. Slot 1 fills positions 9 to 14 and slot 2 starts
    // at 15, so its destination 1 starts at 15 + 3 = 18, which holds 210 + 2 = 212.
    EXPECT_EQ(slots.AmountPosition(2, 1), 18u);
    EXPECT_EQ(slots.mParamIds[18], 212u);
    EXPECT_EQ(slots.mParamIds[slots.SelectorPosition(1, 0)], 301u);
    EXPECT_EQ(slots.mParamIds[slots.ActivationPosition(1, 0)], 401u);
}

TEST_F(ModulationParamControllerTest, SlotsWithoutActivationAndSlotCounts)
{
    struct Case {
        unsigned slots;
        std::size_t listSize;
    };
    // Three slots give 4 + 2 x 4 = 12 ids. With one slot nothing is derived, and a count of 0
    // gives the same four declared ids instead of wrapping below zero.
    for (const Case c : {Case{3, 12}, Case{1, 4}, Case{0, 4}}) {
        auto attributes = Attributes(kWithout);
        ModulationSlotsParamController slots(attributes, &mOwner, 2, 3, c.slots);
        EXPECT_FALSE(slots.HasActivationParameters());
        EXPECT_EQ(slots.mParamIds.size(), c.listSize) << c.slots;
        EXPECT_EQ(slots.AmountPosition(0, 1), 2u);
        if (c.slots == 3) {
            // Position 4 + 4 + 2 = 10 here, as a slot takes four entries when there are no
            // activations.
            EXPECT_EQ(slots.mParamIds[slots.AmountPosition(2, 1)], 212u);
            EXPECT_EQ(slots.mParamIds[slots.SelectorPosition(2, 1)], 312u);
        }
    }
}

TEST_F(ModulationParamControllerTest, SlotDeclarationErrors)
{
    struct Case {
        Declared declared;
        std::string message;
    };
    // In order: seven names match neither layout; dest2 does not exist with two destinations; a
    // repeated name keeps the count at four but leaves dest0-src-first undeclared, which is
    // reported with an empty name.
    const std::vector<Case> cases{
        {{{"a", "b", "c", "d", "e", "f", "g"}, {1, 2, 3, 4, 5, 6, 7}},
         "[ModulationSlotsParamController] Must declare 4 or  9 param ids"},
        {{{"dest0-amount-first", "dest0-src-first", "dest2-amount-first", "dest1-src-first"}, {1, 2, 3, 4}},
         "editor : unsupported parameter dest2-amount-first"},
        {{{"dest0-amount-first", "dest0-amount-first", "dest1-amount-first", "dest1-src-first"}, {1, 2, 3, 4}},
         "editor: Missing required parameter ."},
    };
    for (const Case& c : cases) {
        auto attributes = Attributes(c.declared);
        // The controller is constructed inside the lambda because the errors are raised by its
        // constructor.
        EXPECT_EQ(CExceptionMessage([&] { ModulationSlotsParamController slots(attributes, &mOwner, 2, 3, 2); }),
                  c.message);
    }
}

class Matrix : public ModulationMatrixParamController {
public:
    using ModulationMatrixParamController::ModulationMatrixParamController;
    // Records the calls in order, so a test can check both how often the role fired and with which
    // state.
    void OnPresetLoadingChanged(bool loading) override { loadings.push_back(loading); }
    std::vector<bool> loadings;
};

TEST_F(ModulationParamControllerTest, MatrixCells)
{
    ParamsLogRecorder log({"param"});
    // Ids index this table directly, so it has to reach past 1006 before the values are set.
    mTable.mParameters.resize(1010);
    mTable.mParameters[1006].value = 0.625f;
    mTable.mParameters[7].value = 1.0f;
    auto attributes = Attributes({{"first-amount", "preset-loading"}, {1000, 7}});
    Matrix matrix(attributes, &mOwner, 3, 4);
    // The list does not grow by one entry per cell (3 x 4 = 12 cells here); cells are found by
    // arithmetic and read through one movable entry.
    EXPECT_EQ(matrix.mParamIds.size(), 9u);
    // 1000 + source 2 + 4 sources x destination 1 = 1006.
    EXPECT_EQ(matrix.AmountCell(2, 1), 1006);
    EXPECT_EQ(matrix.AmountCell(4, 0), -1);
    EXPECT_EQ(matrix.AmountCell(0, 3), -1);
    // Neither activation block was declared, so these answer -1 for valid indices too, and without
    // adding to the range messages counted below.
    EXPECT_EQ(matrix.ActivatedCell(0, 0), -1);
    EXPECT_EQ(matrix.SourceActivated(2), -1);
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("out of range src index.") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("out of range dest index.") != std::string::npos; }),
              1);

    EXPECT_EQ(matrix.ReadCell(1006), 0.625f);
    // Reading a cell points the movable entry at it, and it stays there afterwards.
    EXPECT_EQ(matrix.mParamIds[Matrix::kCellGetter], 1006u);
    EXPECT_EQ(matrix.ReadCell(-1), 0.5f) << "a cell of -1 is never read";
    EXPECT_EQ(matrix.mParamIds[Matrix::kCellGetter], 1006u);

    // Only the id declared as preset-loading reaches OnPresetLoadingChanged: the amount cell 1006
    // leaves no record, id 7 with value 1 records true.
    matrix.UpdateViewFromModel(1006);
    matrix.UpdateViewFromModel(7);
    EXPECT_EQ(matrix.loadings, std::vector<bool>{true});

    // The blocks are independent: with only the source activations declared, source 3 is at 50 + 3
    // = 53 and amount cells answer -1.
    auto withSources = Attributes({{"first-source-activated"}, {50}});
    Matrix sources(withSources, &mOwner, 3, 4);
    EXPECT_EQ(sources.SourceActivated(3), 53);
    EXPECT_EQ(sources.AmountCell(0, 0), -1);
}

} // namespace
