/*
 * Checks the potentiometer curves through IPotardMapping: Map turns a position into a value, Unmap
 * goes back, and MapBlock maps a float buffer in place. Fixed reference points come first, then
 * the round trip from Map to Unmap, then MapBlock measured against the scalar Map. The later
 * checks therefore rest on the scalar results being right. EveryCurve supplies the instances for
 * the checks that run over the whole set, and those checks pick out special curves by comparing
 * the name strings.
 */
#include "log/CException.h"
#include "mapping/PotardMappingVariant.h"
#include "mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace Ondrel::MappingTools;

// The name is more than a label. Tests compare it to decide whether a curve is custom, vectorised,
// an identity or exempt from the round trip, so a renamed entry changes what is expected of it.
struct Named {
    std::string name;
    std::shared_ptr<IPotardMapping> curve;
};

// One instance of every curve, with typical parameters.
std::vector<Named> EveryCurve()
{
    // Each call builds new instances, so no test sees a curve used by another. A curve added here
    // is at once held to the round trip, block and IsCustom checks, and counts as not custom and
    // not vectorised until the tests list it.
    return {
        {"Linear", std::make_shared<LinearPotardMapping>()},
        {"Reverse", std::make_shared<ReversePotardMapping>()},
        {"Polynomial(2.5)", std::make_shared<PolynomialPotardMapping>(2.5f)},
        {"InvPolynomial(2)", std::make_shared<InvPolynomialPotardMapping>(2.0f)},
        {"Exponential(3)", std::make_shared<ExponentialPotardMapping>(3.0f)},
        {"PotA", std::make_shared<ExponentialPotardMapping>(4.42948914f, 0.0120643927f)},
        {"BipolarExp(3)", std::make_shared<BipolarExpPotardMapping>(3.0f)},
        {"BipolarPolynomial(3)", std::make_shared<BipolarPolynomialPotardMapping>(3.0f)},
        {"BipolarVariableCenterInvPow(2,0.3)", std::make_shared<BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.3f)},
        {"EnveloppeTime", std::make_shared<EnveloppeTimeMapping>()},
        {"MixerTime", std::make_shared<MixerTimeMapping>()},
        {"VuMeter", std::make_shared<VuMeterMapping>()},
        {"Harmonic(4)", std::make_shared<HarmonicMapping>(4.0f)},
        {"PiecewiseLinear(0.2)", std::make_shared<KneeLinearPotardMapping>(0.2f)},
        {"Inverse(0.1,10)", std::make_shared<InversePotardMapping>(0.1f, 10.0f)},
        {"StToFreq(440,13)", std::make_shared<SemiToneToFreqMapping>(440.0f, 13.0f)},
        {"Table", std::make_shared<TablePotardMapping>(std::vector<float>{0, 10, 20, 50})},
    };
}

// One call and its expected result. Here the curve name only labels a failure; the mapping pointer
// decides what is run.
struct PointCase {
    std::string curve;
    std::shared_ptr<IPotardMapping> mapping;
    bool unmap; // false: Map(input), true: Unmap(input)
    float input;
    float expected;
};

TEST(PotardMappingTest, CurvesGiveTheirReferencePoints)
{
    auto exp3 = std::make_shared<ExponentialPotardMapping>(3.0f);
    // Two half-size copies of the exponential curve, mirrored about the middle. Exp(3) gives
    // 0.182425529 at 0.5, so position 0.75 gives 0.5 + 0.182425529 / 2 = 0.591212749, and 0.25
    // gives 0.408787251.
    auto bipolarExp = std::make_shared<BipolarExpPotardMapping>(3.0f);
    auto bipolarX = std::make_shared<BipolarPolynomialPotardMapping>(3.0f);
    // The first parameter is the exponent, the second the centre that maps to itself. Below it,
    // 0.15 gives 0.3 * (0.15 / 0.3)^2 = 0.075; above it, 0.65 gives 1 - 0.7 * (0.35 / 0.7)^2 =
    // 0.825.
    auto centre = std::make_shared<BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.3f);
    // Input outside 0..1 is clamped, not extrapolated: Map(1.2) must be 1 and Map(-0.1) must be 0.
    auto envelope = std::make_shared<EnveloppeTimeMapping>();
    auto mixer = std::make_shared<MixerTimeMapping>();
    auto vu = std::make_shared<VuMeterMapping>();
    // The middle position is a ratio of 1. The upper half climbs linearly to 4, so a value of 2
    // lies at 0.5 + 0.5 * (2 - 1) / (4 - 1) = 0.6667; the lower half holds the reciprocals, so 0.5
    // lies at 0.3333.
    auto harmonic = std::make_shared<HarmonicMapping>(4.0f);
    // The knee sits at position 0.75 and the parameter is the value reached there, so 0.375, half
    // way to the knee, gives 0.1.
    auto piecewise = std::make_shared<KneeLinearPotardMapping>(0.2f);
    auto inverse = std::make_shared<InversePotardMapping>(0.1f, 10.0f);
    // The second parameter counts notes with both ends included: 13 notes span 12 semitones, so
    // position 1 is one octave above 440, which is 880.
    auto semitones = std::make_shared<SemiToneToFreqMapping>(440.0f, 13.0f);
    // With two arguments the second is the scale applied to exp(k * x) - 1. This one is about 1 /
    // (exp(4.42948914) - 1), which is what brings position 1 to 1.
    auto potA = std::make_shared<ExponentialPotardMapping>(4.42948914f, 0.0120643927f);
    const std::vector<PointCase> cases = {
        {"Linear", std::make_shared<LinearPotardMapping>(), false, 0.3f, 0.3f},
        {"Reverse", std::make_shared<ReversePotardMapping>(), false, 0.25f, 0.75f},
        {"Reverse", std::make_shared<ReversePotardMapping>(), true, 0.75f, 0.25f},
        {"X(2)", std::make_shared<PolynomialPotardMapping>(2.0f), false, 0.5f, 0.25f},
        {"X(2)", std::make_shared<PolynomialPotardMapping>(2.0f), true, 0.25f, 0.5f},
        {"InvX(2)", std::make_shared<InvPolynomialPotardMapping>(2.0f), false, 0.5f, 0.75f},
        {"Exp(3)", exp3, false, 0.0f, 0.0f},
        {"Exp(3)", exp3, false, 1.0f, 1.0f},
        {"Exp(3)", exp3, false, 0.5f, 0.182425529f},
        {"PotA", potA, false, 0.5f, 0.0984342098f},
        {"PotA", potA, false, 1.0f, 1.0f},
        {"BipolarExp(3)", bipolarExp, false, 0.0f, 0.0f},
        {"BipolarExp(3)", bipolarExp, false, 0.25f, 0.408787251f},
        {"BipolarExp(3)", bipolarExp, false, 0.5f, 0.5f},
        {"BipolarExp(3)", bipolarExp, false, 0.75f, 0.591212749f},
        {"BipolarExp(3)", bipolarExp, false, 1.0f, 1.0f},
        {"BipolarX(3)", bipolarX, false, 0.75f, 0.5625f},
        {"BipolarX(3)", bipolarX, false, 0.25f, 0.4375f},
        {"BipolarX(3)", bipolarX, false, 0.5f, 0.5f},
        {"BipolarVariableCenterInvPow(2,0.3)", centre, false, 0.3f, 0.3f},
        {"BipolarVariableCenterInvPow(2,0.3)", centre, false, 0.15f, 0.075f},
        {"BipolarVariableCenterInvPow(2,0.3)", centre, false, 0.65f, 0.825f},
        {"EnveloppeTime", envelope, false, 0.5f, 0.0378354043f},
        {"EnveloppeTime", envelope, false, 0.525f, 0.0436870158f},
        {"EnveloppeTime", envelope, false, 1.2f, 1.0f},
        {"EnveloppeTime", envelope, false, -0.1f, 0.0f},
        {"EnveloppeTime", envelope, true, 0.0378354043f, 0.5f},
        {"MixerTime", mixer, false, 0.5f, 0.0288217161f},
        {"MixerTime", mixer, true, 1.0f, 1.0f},
        {"MixerTime", mixer, true, -0.5f, 0.0f},
        {"VuMeter", vu, true, 0.0f, 0.0f},
        {"VuMeter", vu, true, 1.0f / 6.0f, 0.25f},
        {"VuMeter", vu, true, 1.0f / 3.0f, 0.5f},
        {"VuMeter", vu, true, 0.5f, 0.7f},
        {"VuMeter", vu, true, 2.0f / 3.0f, 0.85f},
        {"VuMeter", vu, true, 5.0f / 6.0f, 0.925f},
        {"VuMeter", vu, true, 1.0f, 0.95f},
        {"VuMeter", vu, true, 1.2f, 1.0f},
        {"VuMeter", vu, false, 0.5f, 0.0f},
        {"VuMeter", vu, false, 1.0f, 1.0f},
        {"Harmonic(4)", harmonic, false, 0.0f, 0.25f},
        {"Harmonic(4)", harmonic, false, 0.5f, 1.0f},
        {"Harmonic(4)", harmonic, false, 1.0f, 4.0f},
        {"Harmonic(4)", harmonic, true, 2.0f, 0.666666687f},
        {"Harmonic(4)", harmonic, true, 0.5f, 0.333333343f},
        {"PiecewiseLinear(0.2)", piecewise, false, 0.375f, 0.1f},
        {"PiecewiseLinear(0.2)", piecewise, false, 0.75f, 0.2f},
        {"PiecewiseLinear(0.2)", piecewise, false, 1.0f, 1.0f},
        {"PiecewiseLinear(0.2)", piecewise, true, 1.5f, 1.0f},
        {"PiecewiseLinear(0.2)", piecewise, true, -1.0f, 0.0f},
        {"Inverse(0.1,10)", inverse, false, 0.0f, 1.0f},
        {"Inverse(0.1,10)", inverse, false, 1.0f, 0.0f},
        {"StToFreq(440,13)", semitones, false, 0.0f, 440.0f},
        {"StToFreq(440,13)", semitones, false, 1.0f, 880.0f},
        {"StToFreq(440,13)", semitones, true, 880.0f, 1.0f},
    };
    for (const PointCase& c : cases) {
        const float result = c.unmap ? c.mapping->Unmap(c.input) : c.mapping->Map(c.input);
        // The tolerance is absolute up to a magnitude of 1 and relative above it. An expected 880
        // allows about 1.8e-4, which a plain 2e-7 could not, since floats of that size lie further
        // apart.
        EXPECT_NEAR(result, c.expected, 2e-7f * std::max(1.0f, std::fabs(c.expected)))
            << c.curve << (c.unmap ? " Unmap(" : " Map(") << c.input << ")";
    }
}

TEST(PotardMappingTest, ParametersAndCustomFlags)
{
    const ExponentialPotardMapping exp3(3.0f);
    EXPECT_FLOAT_EQ(exp3.GetParam1(), 3.0f);
    const BipolarVariableCenterInvPowPotardMapping centre(2.0f, 0.3f);
    EXPECT_FLOAT_EQ(centre.GetParam1(), 2.0f);
    EXPECT_FLOAT_EQ(centre.GetParam2(), 0.3f);
    const InversePotardMapping inverse(0.1f, 10.0f);
    EXPECT_FLOAT_EQ(inverse.GetParam1(), 0.1f);
    EXPECT_FLOAT_EQ(inverse.GetParam2(), 10.0f);
    const SemiToneToFreqMapping semitones(440.0f, 13.0f);
    EXPECT_FLOAT_EQ(semitones.GetParam1(), 440.0f);
    EXPECT_FLOAT_EQ(semitones.GetParam2(), 13.0f);
    // A parameter that a curve does not have reads as 0.
    EXPECT_FLOAT_EQ(LinearPotardMapping().GetParam1(), 0.0f);
    EXPECT_FLOAT_EQ(EnveloppeTimeMapping().GetParam2(), 0.0f);

    for (const Named& c : EveryCurve()) {
        const bool custom = c.name.starts_with("Harmonic") || c.name.starts_with("StToFreq") || c.name == "Table";
        EXPECT_EQ(c.curve->IsCustom(), custom) << c.name;
    }
}

TEST(PotardMappingTest, InverseRangeMustStayOnOneSideOfZero)
{
    struct RangeCase {
        float minimum, maximum;
        const char* message; // null: accepted
    };
    // Zero as an end of the range counts as crossing it, so 0..5 and -5..0 are refused like -1..1.
    // Equal bounds are refused too, while a wholly negative range is accepted.
    const std::vector<RangeCase> cases = {
        {-1, 1, "Inverse Mapping range should not cross 0 value"},
        {0, 5, "Inverse Mapping range should not cross 0 value"},
        {-5, 0, "Inverse Mapping range should not cross 0 value"},
        {2, 1, "Max value must be bigger than min value"},
        {3, 3, "Max value must be bigger than min value"},
        {-10, -1, nullptr},
        {0.1f, 10, nullptr},
    };
    for (const RangeCase& c : cases) {
        // Both outcomes are checked: a constructor that returns needs a null message, and one that
        // throws needs a message that matches.
        try {
            InversePotardMapping mapping(c.minimum, c.maximum);
            EXPECT_EQ(c.message, nullptr) << c.minimum << ".." << c.maximum;
        } catch (const Ondrel::CException& e) {
            // This must be an ASSERT: it leaves the test before the next line would build a
            // std::string from a null pointer.
            ASSERT_NE(c.message, nullptr) << e.what();
            // Searching backwards from position 0 makes this a prefix test. The added parenthesis
            // requires the message to end there, and whatever follows it is left unchecked.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.message) + "(", 0), 0u) << e.what();
        }
    }
}

TEST(PotardMappingTest, UnmapUndoesMapOverTheWholeRange)
{
    for (const Named& c : EveryCurve()) {
        if (c.name == "VuMeter")
            continue; // its Unmap is a meter scale, not an inverse
        // Counting in integers reaches both ends exactly and keeps rounding from building up over
        // the steps.
        for (int step = 0; step <= 200; ++step) {
            const float position = static_cast<float>(step) / 200.0f;
            const float value = c.curve->Map(position);
            const float back = c.curve->Unmap(value);
            // Where a curve is nearly flat, one rounding of the value moves the
            // position further: then the value must come back instead.
            const bool positionBack = std::fabs(back - position) <= 2e-5f;
            // BipolarPolynomial(3) shows the need: 0.505 maps to about 0.5 + 5e-7, where floats
            // are 6e-8 apart, so rounding alone can shift the position by up to about 1e-4, well
            // over the 2e-5 allowed.
            const bool valueBack = std::fabs(c.curve->Map(back) - value) <= 1e-6f * std::max(1.0f, std::fabs(value));
            EXPECT_TRUE(positionBack || valueBack) << c.name << " at " << position << " came back as " << back;
        }
    }
}

TEST(PotardMappingTest, BlockFormsFollowTheScalarCurve)
{
    // These names must match EveryCurve letter for letter. A curve missing from the list is
    // expected to map every sample, whatever the count.
    const std::vector<std::string> vectorised = {"Reverse", "Polynomial(2.5)", "InvPolynomial(2)", "Exponential(3)",
                                                 "PotA", "BipolarExp(3)", "BipolarVariableCenterInvPow(2,0.3)",
                                                 "Harmonic(4)", "Table"};
    for (const Named& c : EveryCurve()) {
        const bool isVectorised = std::find(vectorised.begin(), vectorised.end(), c.name) != vectorised.end();
        const bool isIdentity = c.name == "Linear";

        alignas(16) float block[1024];
        // 1024 is a multiple of four, so no curve leaves a remainder, and dividing by 1023 makes
        // the last sample exactly 1.
        for (int i = 0; i < 1024; ++i)
            block[i] = static_cast<float>(i) / 1023.0f;
        c.curve->MapBlock(block, 1024);
        for (int i = 0; i < 1024; ++i) {
            // The input is computed again because MapBlock has overwritten it.
            const float expected = c.curve->Map(static_cast<float>(i) / 1023.0f);
            EXPECT_NEAR(block[i], expected, 4e-6f * std::max(1.0f, std::fabs(expected))) << c.name << " at " << i;
        }

        // Count 6: groups of four only on the vectorised curves.
        alignas(16) float six[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f};
        const float original[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f};
        c.curve->MapBlock(six, 6);
        for (int i = 0; i < 6; ++i) {
            // A vectorised curve leaves the remainder as it was: with six samples, 0.1 to 0.4 are
            // mapped while 0.6 and 0.7 stay. Callers that need every sample mapped must pass a
            // multiple of four.
            const bool mapped = !isIdentity && (!isVectorised || i < 4);
            const float expected = mapped ? c.curve->Map(original[i]) : original[i];
            EXPECT_NEAR(six[i], expected, 4e-6f * std::max(1.0f, std::fabs(expected))) << c.name << " [" << i << "]";
        }

        // Three samples form no group of four, so a vectorised curve must change nothing. The
        // fourth element lies beyond the count and shows whether a whole group was written anyway.
        alignas(16) float three[4] = {0.1f, 0.5f, 0.9f, 0.25f};
        c.curve->MapBlock(three, 3);
        for (int i = 0; i < 3; ++i) {
            const float expected = isVectorised || isIdentity ? std::vector<float>{0.1f, 0.5f, 0.9f}[i]
                                                              : c.curve->Map(std::vector<float>{0.1f, 0.5f, 0.9f}[i]);
            EXPECT_FLOAT_EQ(three[i], expected) << c.name << " count 3 [" << i << "]";
        }
        EXPECT_FLOAT_EQ(three[3], 0.25f) << c.name;
    }
}

TEST(PotardMappingTest, BlockFormsHandleZeroBasesAndUnalignedBuffers)
{
    // Zero has no finite logarithm, so a power worked out through one needs care here. The result
    // must be exactly 0, hence EXPECT_EQ without a tolerance.
    alignas(16) float values[5] = {0.0f, 1.0f, 0.0f, 1.0f, 0.5f};
    PolynomialPotardMapping(2.0f).MapBlock(values, 4);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);

    // This curve raises 1 - x to the power, so the zero base comes from input 1 and must give
    // exactly 1.
    alignas(16) float inverted[4] = {1.0f, 0.0f, 1.0f, 0.5f};
    InvPolynomialPotardMapping(3.0f).MapBlock(inverted, 4);
    EXPECT_EQ(inverted[0], 1.0f);
    EXPECT_NEAR(inverted[1], 0.0f, 1e-7f);

    // The base is zero at both ends here, since each half measures from its own end; 0.3 is where
    // the halves meet.
    alignas(16) float centred[4] = {0.0f, 1.0f, 0.3f, 0.65f};
    BipolarVariableCenterInvPowPotardMapping(2.0f, 0.3f).MapBlock(centred, 4);
    EXPECT_EQ(centred[0], 0.0f);
    EXPECT_FLOAT_EQ(centred[1], 1.0f);
    EXPECT_FLOAT_EQ(centred[2], 0.3f);
    EXPECT_NEAR(centred[3], 0.825f, 1e-6f);

    // A buffer one float off its alignment still maps correctly.
    alignas(16) float shifted[5] = {9.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    // The array is aligned to 16 bytes, so starting at its second float is certain to be
    // misaligned. The 9 in front must survive, which rules out a store rounded down to the
    // boundary.
    ExponentialPotardMapping(3.0f).MapBlock(shifted + 1, 4);
    EXPECT_EQ(shifted[0], 9.0f);
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(shifted[i], 0.182425529f, 1e-6f);
}

} // namespace
