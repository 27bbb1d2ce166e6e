// The function generator, ticks driven by hand: its declaration checks, the
// value range, the shapes over a period of steps + 1 ticks, and the period
// parameter that turns a too short period into the square shape.
#include "actions/ParamStateTestSupport.h"

#include "actions/params/FunctionGenerator.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FunctionGenerator;

// The order in which the parameters are listed gives them their roles: the first receives the
// values, an optional second one sets the period.
const std::string kGeneratorOut = "<multiple_params param='Out'/>";
const std::string kGeneratorPeriod = "<multiple_params param='Period'/>";

// 0 "Out"; 1 "Period"; 2 "Other".
class FunctionGeneratorTest : public ::testing::Test {
protected:
    // Makes a new bench each time, so one test can build several generators; each build destroys
    // the one before it and invalidates references to it.
    bool Try(const std::string& attributes, const std::string& params = kGeneratorOut)
    {
        mBench = std::make_unique<ParamStateBench>();
        mBench->Add("Out");
        mBench->Add("Period");
        mBench->Add("Other");
        // mPeriod has to be set before the build to be the period the generator starts with.
        mBench->Param(1).p.value = mPeriod;
        return mBench->BuildWith("", "<function-generator title='f' " + attributes + ">" + params +
                                         "</function-generator>");
    }
    FunctionGenerator& Build(const std::string& attributes, const std::string& params = kGeneratorOut)
    {
        if (!Try(attributes, params))
            throw std::runtime_error(mBench->Error());
        auto& generator = mBench->Action<FunctionGenerator>("f");
        // Stops the real timer, so that the generator advances just when a test calls
        // timerCallback.
        generator.stopTimer();
        return generator;
    }
    std::string Error(const std::string& attributes, const std::string& params = kGeneratorOut)
    {
        return Try(attributes, params) ? "built" : mBench->Error();
    }
    // The generator keeps its place between calls: a second call goes on where the first one
    // stopped.
    std::vector<float> Ticks(FunctionGenerator& generator, int count)
    {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            generator.timerCallback();
            values.push_back(mBench->mStore.Value(0));
        }
        return values;
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& wanted)
    {
        // A failed ASSERT leaves only this helper, which is enough to keep the loop from reading
        // past the shorter vector.
        ASSERT_EQ(got.size(), wanted.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], wanted[i], 1e-5f) << "tick " << i;
    }

    float mPeriod = 0.0f;
    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(FunctionGeneratorTest, DeclarationChecks)
{
    // The increment must be less than half of the function time: 100 of 200 is refused although it
    // divides evenly, while 99 passes and gives 200 / 99 = 2 whole steps.
    EXPECT_EQ(Error("increment-time='100' function-time='200' function-type='linear'"),
              "Invalid increment time for this action");
    EXPECT_EQ(Error("increment-time='0' function-time='200' function-type='linear'"),
              "Invalid increment time for this action");
    EXPECT_EQ(Build("increment-time='99' function-time='200' function-type='linear'").GetSteps(), 2);
    // The type must be the exact lower-case word; neither a capital nor a shortened name is
    // accepted.
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='Sine'"), "Invalid function type : Sine");
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='sin'"), "Invalid function type : sin");
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='sine'",
                    kGeneratorOut + kGeneratorPeriod + "<multiple_params param='Other'/>"),
              "Too many parameters attached to this function, only 2 parameters can be used");
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='sine' min-val='0.6' max-val='0.4'"),
              "Invalid range : min is higher than max");
    // A lower bound needs its upper bound. The reverse is not an error: max-val alone is ignored
    // further down, and the maximum stays 1.
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='sine' min-val='0.2'"),
              "Attribute (max-val) required not defined");
    EXPECT_EQ(Error("function-time='200' function-type='sine'"), "Attribute (increment-time) required not defined");
    EXPECT_EQ(Error("increment-time='10' function-time='200' function-type='sine'", ""),
              "No parameter attribute for node f");

    // Bounds outside 0 to 1 are pulled to the nearest end instead of being refused: -0.5 becomes 0
    // and 1.5 becomes 1.
    auto& clamped = Build("increment-time='10' function-time='200' function-type='sine' min-val='-0.5' max-val='1.5'");
    EXPECT_FLOAT_EQ(clamped.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(clamped.GetMax(), 1.0f);
    auto& maxOnly = Build("increment-time='10' function-time='200' function-type='sine' max-val='0.5'");
    EXPECT_FLOAT_EQ(maxOnly.GetMax(), 1.0f);
}

TEST_F(FunctionGeneratorTest, ShapesOverOnePeriod)
{
    // 40 / 10 gives 4 steps of (0.6 - 0.2) / 4 = 0.1. Both ends are output, which takes 5 ticks,
    // so the sixth tick is back at 0.2.
    auto& linear = Build("increment-time='10' function-time='40' function-type='linear' min-val='0.2' max-val='0.6'");
    EXPECT_EQ(linear.GetSteps(), 4);
    ExpectNear(Ticks(linear, 7), {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.2f, 0.3f});

    // Without bounds the range is 0 to 1; reversed, it starts at the maximum and falls by 0.25 a
    // tick.
    auto& reversed = Build("increment-time='10' function-time='40' function-type='linear' reverse='true'");
    ExpectNear(Ticks(reversed, 3), {1.0f, 0.75f, 0.5f});

    // Tick i gives 0.5 + 0.5 * sin(2 * pi * i / 4). The last tick of a period and the first of the
    // next both lie on the middle line, hence 0.5 twice at the end.
    auto& sine = Build("increment-time='10' function-time='40' function-type='sine'");
    ExpectNear(Ticks(sine, 6), {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f});

    // Switches on each tick regardless of the period: the sixth tick is 0, where a restart after
    // five ticks would give 1 twice in a row.
    auto& square = Build("increment-time='10' function-time='40' function-type='square'");
    ExpectNear(Ticks(square, 6), {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f});

    // The lower bound can occur and the upper one can't. The values are random, so the test checks
    // the range and not a sequence.
    auto& random =
        Build("increment-time='10' function-time='40' function-type='random' min-val='0.25' max-val='0.5'");
    for (const float value : Ticks(random, 50)) {
        EXPECT_GE(value, 0.25f);
        EXPECT_LT(value, 0.5f);
    }
}

TEST_F(FunctionGeneratorTest, PeriodParameterSetsTheSteps)
{
    mPeriod = 0.004f; // 40 ms of 10000
    const std::string params = kGeneratorOut + kGeneratorPeriod;
    auto& generator = Build("increment-time='10' function-time='40' function-type='linear'", params);
    EXPECT_EQ(generator.GetFunctionTime(), 40);
    ExpectNear(Ticks(generator, 2), {0.0f, 0.25f});
    // 10 ms is less than twice the 10 ms increment. The value is changed in the store directly,
    // and the next tick is enough for the generator to notice it.
    mBench->mStore.params[1].p.value = 0.001f; // 10 ms: under two increments
    Ticks(generator, 1);
    EXPECT_EQ(generator.GetActiveType(), FunctionGenerator::kSquare);
    // The declared type is remembered while the square shape stands in, and it returns once the
    // period is long enough again.
    mBench->mStore.params[1].p.value = 0.004f;
    Ticks(generator, 1);
    EXPECT_EQ(generator.GetActiveType(), FunctionGenerator::kLinear);
}

} // namespace
