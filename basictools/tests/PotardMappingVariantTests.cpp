/*
 * Checks how mapping names and type numbers become a PotardMappingVariant, and how that variant
 * converts between positions and values. The factory parses a name such as "X(2)" into one of
 * several numbered curves, together with a precision and a range. A position goes through the
 * curve and is then scaled into the range, except for custom curves, whose output is already the
 * value. Tables are built separately and attached by pointer, so they follow other ownership rules
 * than the curves a variant holds itself.
 */
#include "log/CException.h"
#include "mapping/PotardMappingFactory.h"
#include "mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Ondrel::MappingTools;

// Ends in an open parenthesis because the expected messages are compared as prefixes: what the
// exception text holds after it is left unchecked.
const std::string kMalformedTail =
    " - Expected: Type(Order,Center), where order is a float and type can be X,InvX,Exp,BipolarExp,BipolarX(";

// Returns the text of the CException that creating the mapping throws. When nothing is thrown it
// records a failure and returns an empty string, which then cannot match the caller's prefix
// either.
std::string CreationError(const std::string& name)
{
    try {
        CreatePotardMapping(name, -1, 0.0f, 1.0f);
    } catch (const Ondrel::CException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << name;
    return {};
}

TEST(PotardMappingNamesTest, NamesSelectCurvesAndParameters)
{
    struct NameCase {
        std::string name;
        int alternative;
        float parameter1, parameter2;
    };
    // Left-out parameters take defaults: "X" gets 1, and "BipolarVariableCenterInvPow(2)" gets a
    // centre of 0.5. Curves without parameters ignore what stands in the parentheses, even text
    // that is no number, as in "EnveloppeTime(abc)".
    const std::vector<NameCase> cases = {
        {"linear", 1, 0, 0},
        {"linear(3)", 1, 0, 0},
        {"reverse", 2, 0, 0},
        {"X(2.5)", 3, 2.5f, 0},
        {"X", 3, 1, 0},
        {"X( 3 )", 3, 3, 0},
        {"InvX(2)", 4, 2, 0},
        {"Exp(3)", 5, 3, 0},
        {"PotA", 5, 4.42948914f, 0},
        {"BipolarExp(2)", 6, 2, 0},
        {"BipolarX(3)", 7, 3, 0},
        {"BipolarVariableCenterInvPow(2,0.3)", 8, 2, 0.3f},
        {"BipolarVariableCenterInvPow(2)", 8, 2, 0.5f},
        {"EnveloppeTime", 9, 0, 0},
        {"EnveloppeTime(abc)", 9, 0, 0},
        {"MixerTime", 10, 0, 0},
        {"VuMeter", 11, 0, 0},
        {"Harmonic(4)", 12, 4, 0},
        {"PiecewiseLinear(0.2)", 13, 0.2f, 0},
        {"Inverse(0.1,10)", 14, 0.1f, 10},
        {"StToFreq(440,13)", 15, 440, 13},
    };
    for (const NameCase& c : cases) {
        const PotardMappingVariant variant = CreatePotardMapping(c.name, 2, -5.0f, 5.0f);
        EXPECT_EQ(variant.Alternative(), c.alternative) << c.name;
        EXPECT_FLOAT_EQ(variant->GetParam1(), c.parameter1) << c.name;
        EXPECT_FLOAT_EQ(variant->GetParam2(), c.parameter2) << c.name;
        EXPECT_EQ(variant.GetPrecision(), 2);
        EXPECT_EQ(variant.GetFineTunePrecision(), 2);
        EXPECT_FLOAT_EQ(variant.GetMin(), -5.0f);
        EXPECT_FLOAT_EQ(variant.GetMax(), 5.0f);
        EXPECT_FALSE(variant.IsFlipped());
        // Among the named curves just 12 and 15 count as custom, which means that their output is
        // not scaled into the range.
        EXPECT_EQ(variant.IsCustom(), c.alternative == 12 || c.alternative == 15) << c.name;
    }
    // PotA is the exponential curve with a fixed parameter k. Its middle is (e^(k/2) - 1) / (e^k -
    // 1) = 1 / (e^(k/2) + 1), so k = 4.42948914 gives 1 / 10.159 = 0.09843.
    const PotardMappingVariant potA = CreatePotardMapping("PotA", -1, 0, 1);
    EXPECT_NEAR(potA->Map(0.5f), 0.0984342098f, 1e-8f);
    EXPECT_FLOAT_EQ(potA->Map(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CreatePotardMapping("StToFreq(440,13)", -1, 0, 1)->Map(1.0f), 880.0f);
}

TEST(PotardMappingNamesTest, BadNamesThrowTheirMessages)
{
    struct ErrorCase {
        std::string name;
        std::string message;
    };
    // Two failures are told apart: a well-formed tag with an unknown name is "not found", while
    // unreadable parameters are "not well formed" even when the name is unknown too, as in
    // "Foo(abc)". Names are case-sensitive, and 1e99 fails because it does not fit a float.
    const std::vector<ErrorCase> cases = {
        {"Foo", "Potard Mapping not found Foo("},
        {"Foo(1)", "Potard Mapping not found Foo(1)("},
        {"Linear", "Potard Mapping not found Linear("},
        {"Foo(abc)", "Not well formed mapping tag Foo(abc)" + kMalformedTail},
        {"X()", "Not well formed mapping tag X()" + kMalformedTail},
        {"X(abc)", "Not well formed mapping tag X(abc)" + kMalformedTail},
        {"X(2", "Not well formed mapping tag X(2" + kMalformedTail},
        {"X(", "Not well formed mapping tag X(" + kMalformedTail},
        {"X(1,)", "Not well formed mapping tag X(1,)" + kMalformedTail},
        {"X(1e99)", "Not well formed mapping tag X(1e99)" + kMalformedTail},
        {"Inverse(0,5)", "Inverse Mapping range should not cross 0 value("},
    };
    // rfind with position 0 can match at the start alone, so this is a starts-with test.
    for (const ErrorCase& c : cases)
        EXPECT_EQ(CreationError(c.name).rfind(c.message, 0), 0u) << CreationError(c.name);
}

TEST(PotardMappingNamesTest, TypeNumbers)
{
    // Type 0 gives the linear curve and drops the range passed in: -3..7 becomes 0..1. The other
    // types keep theirs, as type 4 does below.
    const PotardMappingVariant none = CreatePotardMapping(0, 1, -3.0f, 7.0f, 0, 0);
    EXPECT_EQ(none.Alternative(), 1);
    EXPECT_FLOAT_EQ(none.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(none.GetMax(), 1.0f);

    // Type numbers are not the alternative numbers: 4 gives alternative 5, 13 gives 2 and 16 gives
    // 15. With parameter 3 the middle is 1 / (e^1.5 + 1) = 0.18243.
    const PotardMappingVariant exp = CreatePotardMapping(4, 1, -3.0f, 7.0f, 3.0f, 0);
    EXPECT_EQ(exp.Alternative(), 5);
    EXPECT_FLOAT_EQ(exp.GetMin(), -3.0f);
    EXPECT_NEAR(exp->Map(0.5f), 0.182425529f, 1e-7f);

    EXPECT_EQ(CreatePotardMapping(13, 1, 0, 1, 0, 0).Alternative(), 2);
    EXPECT_EQ(CreatePotardMapping(16, 1, 0, 1, 440, 13).Alternative(), 15);
    try {
        CreatePotardMapping(17, 1, 0, 1, 0, 0);
        ADD_FAILURE() << "type 17 accepted";
    } catch (const Ondrel::CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Potard Mapping not found.(", 0), 0u) << e.what();
    }
    EXPECT_THROW(CreatePotardMapping(-1, 1, 0, 1, 0, 0), Ondrel::CException);
}

TEST(PotardMappingVariantTest, CopiesAndMovesNeverShareTheCurve)
{
    PotardMappingVariant first = CreatePotardMapping("X(2)", 3, 10.0f, 20.0f);
    first.SetFlipped(true);
    // The copy takes over curve, flip and precision but holds its own curve object, hence the
    // differing addresses.
    PotardMappingVariant copy(first);
    EXPECT_NE(&copy.Mapping(), &first.Mapping());
    EXPECT_EQ(copy.Alternative(), 3);
    EXPECT_TRUE(copy.IsFlipped());
    EXPECT_EQ(copy.GetPrecision(), 3);

    // Assigning a variant of another curve type replaces the held alternative, 3 by 12, and must
    // leave the object it was once copied from untouched.
    copy = CreatePotardMapping("Harmonic(4)", 1, 0.0f, 1.0f);
    EXPECT_EQ(first.Alternative(), 3);
    EXPECT_FLOAT_EQ(first->GetParam1(), 2.0f);
    EXPECT_FLOAT_EQ(first.GetMin(), 10.0f);
    EXPECT_TRUE(copy.IsCustom());

    copy = copy; // self-assignment keeps everything
    EXPECT_EQ(copy.Alternative(), 12);
    EXPECT_EQ(&copy.Mapping(), copy.operator->());

    PotardMappingVariant moved;
    // A moved-from variant falls back to the default state: linear curve, range 0..1, not custom.
    // It stays usable, so Map(0.3) gives 0.3.
    moved = std::move(copy);
    EXPECT_EQ(moved.Alternative(), 12);
    EXPECT_TRUE(moved.IsCustom());
    EXPECT_EQ(copy.Alternative(), 1); // NOLINT: the moved-from state is specified
    EXPECT_FALSE(copy.IsCustom());
    EXPECT_FLOAT_EQ(copy.GetMax(), 1.0f);
    EXPECT_FLOAT_EQ(copy->Map(0.3f), 0.3f);
}

TEST(PotardMappingVariantTest, PositionsAndValuesConvertThroughTheRange)
{
    // The curve squares the position: 0.5 becomes 0.25, and 100 + 0.25 * 100 = 125. Positions and
    // values beyond the ends are clamped both ways.
    PotardMappingVariant variant = CreatePotardMapping("X(2)", -1, 100.0f, 200.0f);
    EXPECT_FLOAT_EQ(variant.PositionToValue(0.5f), 125.0f);
    EXPECT_FLOAT_EQ(variant.PositionToValue(1.5f), 200.0f); // clamped
    EXPECT_FLOAT_EQ(variant.ValueToPosition(125.0f), 0.5f);
    EXPECT_FLOAT_EQ(variant.ValueToPosition(500.0f), 1.0f);
    // The flip turns the position, not the curve's output: 0.5 becomes 1 - 0.5 and still gives
    // 125, where turning the output would give 175.
    variant.SetFlipped(true);
    EXPECT_FLOAT_EQ(variant.PositionToValue(0.5f), 125.0f);
    EXPECT_FLOAT_EQ(variant.PositionToValue(0.0f), 200.0f);
    EXPECT_FLOAT_EQ(variant.ValueToPosition(200.0f), 0.0f);

    // A range may run downwards: 10 + 0.25 * (-20) = 5. With equal ends there is no width to
    // divide by, and the position is 0.
    const PotardMappingVariant reversedRange = CreatePotardMapping("linear", -1, 10.0f, -10.0f);
    EXPECT_FLOAT_EQ(reversedRange.PositionToValue(0.25f), 5.0f);
    EXPECT_FLOAT_EQ(reversedRange.ValueToPosition(5.0f), 0.25f);
    EXPECT_FLOAT_EQ(CreatePotardMapping("linear", -1, 3.0f, 3.0f).ValueToPosition(3.0f), 0.0f);

    const PotardMappingVariant custom = CreatePotardMapping("StToFreq(440,13)", -1, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(custom.PositionToValue(1.0f), 880.0f); // no range scaling
    EXPECT_NEAR(custom.ValueToPosition(880.0f), 1.0f, 1e-6f);
}

TEST(TablePotardMappingTest, InterpolatesThroughTheTable)
{
    // Four entries make three equal segments. Position 0.25 lies at 0.25 * 3 = 0.75, three
    // quarters of the way from 0 to 10, so 7.5. Backwards, 35 is halfway from 20 to 50, so (2 +
    // 0.5) / 3 = 5/6.
    const TablePotardMapping table({0, 10, 20, 50});
    struct Point {
        bool unmap;
        float input, expected;
    };
    const std::vector<Point> points = {
        {false, 0, 0},   {false, 0.25f, 7.5f}, {false, 0.5f, 15}, {false, 1, 50},    {false, 2.0f / 3, 20},
        {true, 15, 0.5f}, {true, -5, 0},       {true, 50, 1},     {true, 0, 0},      {true, 35, 5.0f / 6},
        {true, 60, 1},
    };
    for (const Point& p : points) {
        const float result = p.unmap ? table.Unmap(p.input) : table.Map(p.input);
        EXPECT_NEAR(result, p.expected, 1e-5f) << (p.unmap ? "Unmap " : "Map ") << p.input;
    }
    EXPECT_FLOAT_EQ(table.GetFirstValue(), 0.0f);
    EXPECT_FLOAT_EQ(table.GetLastValue(), 50.0f);
    EXPECT_TRUE(table.IsCustom());
    EXPECT_FLOAT_EQ(table.GetParam1(), 0.0f);

    // One entry leaves no segment to interpolate in, so the curve is constant, for single
    // positions and for blocks.
    const TablePotardMapping single({5});
    for (float position : {0.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(single.Map(position), 5.0f);
    alignas(16) float block[4] = {0.0f, 0.3f, 0.9f, 1.0f};
    // MapBlock works in place: the positions in the block are overwritten by their values.
    single.MapBlock(block, 4);
    for (float value : block)
        EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST(TablePotardMappingTest, RefusesTablesThatDoNotRise)
{
    struct TableCase {
        std::vector<float> values;
        std::string message;
    };
    // Unmap needs a strictly rising table to have one answer. Equal neighbours are refused as
    // well, and so is a dip in the middle, 5 to 4, although the ends rise.
    const std::vector<TableCase> cases = {
        {{}, "TablePotardMapping: empty table."},
        {{1, 1}, "TablePotardMapping: table is not striclty increasing."},
        {{2, 1}, "TablePotardMapping: table is not striclty increasing."},
        {{0, 5, 4, 9}, "TablePotardMapping: table is not striclty increasing."},
    };
    for (const TableCase& c : cases) {
        try {
            TablePotardMapping table(c.values);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message.c_str());
        }
    }
}

TEST(TablePotardMappingTest, VariantsShareTheTableTheyPointAt)
{
    const TablePotardMapping table({0, 10, 20, 50});
    PotardMappingVariant variant;
    // The variant keeps the pointer without taking a copy, and copying the variant copies the
    // pointer. The table must therefore outlive them all.
    variant.SetCustomMapping(&table);
    EXPECT_EQ(variant.Alternative(), 16);
    EXPECT_TRUE(variant.IsCustom());
    const PotardMappingVariant copy = variant;
    EXPECT_EQ(&copy.Mapping(), &table);
    EXPECT_FLOAT_EQ(copy.PositionToValue(0.25f), 7.5f);
    EXPECT_FLOAT_EQ(copy.ValueToPosition(15.0f), 0.5f);

    // A null pointer detaches the table and brings back the linear curve.
    variant.SetCustomMapping(nullptr);
    EXPECT_EQ(variant.Alternative(), 1);
}

} // namespace
