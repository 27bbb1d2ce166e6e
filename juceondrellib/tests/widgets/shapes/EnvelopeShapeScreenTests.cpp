// The grain and trance-gate shape screens built through the GUI builder over
// fake parameters: the shape formulas as sampled per column, the order table,
// the margins, the drag on the continuous twin and the declaration errors.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"

#include "widgets/shapes/GrainShapeScreen.h"
#include "widgets/shapes/TranceGateShapeScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EnvelopeShapeScreen;
using Ondrel::JuceOndrelLib::GrainShapeScreen;
using Ondrel::JuceOndrelLib::TranceGateShapeScreen;

// Ids: Type 0, Shape 1, ShapeCont 2.
class ShapeBench : public ButtonBench {
public:
    // A parameter's position in this list is its id, and its name is what the param attributes in
    // Xml refer to. Reordering the list would break the tests that pass or expect the ids 0, 1 and
    // 2.
    ShapeBench() { mParameters = {FakeParameter{"Type"}, FakeParameter{"Shape"}, FakeParameter{"ShapeCont"}}; }
    // The tag is a parameter so that both screens share one markup. The sizes give round numbers:
    // 106 wide less a margin of 3 on each side leaves 100 drawable columns, and 100 high leaves 80
    // of amplitude between margins of 10.
    std::string Xml(const std::string& tag, const std::string& attributes)
    {
        return "<" + tag + " title='S' x='0' y='0' w='106' h='100' " + attributes +
               "><multiple_params title='env-type' param='Type'/><multiple_params title='env-param' param='Shape'/>"
               "<multiple_params title='env-param-cont' param='ShapeCont'/></" + tag + ">";
    }
    template <class T>
    T& Make(const std::string& tag, const std::string& attributes = "")
    {
        // Throws instead of using an expectation because a reference has to be returned.
        // GoogleTest reports the exception, with the builder's message, as the test's failure.
        if (!Build(Xml(tag, attributes)))
            throw std::runtime_error(Error());
        return Get<T>("S");
    }
    // Sets the shape (step of "env-type") and the shape value, as the host would.
    static void Set(EnvelopeShapeScreen& screen, int step, float value)
    {
        // The reference casts throw std::bad_cast if the screen holds another kind of controller,
        // so a wrong setup fails here and not later on a null pointer.
        auto& type = dynamic_cast<FakeController&>(screen.GetParameterControllerAt(EnvelopeShapeScreen::kType));
        auto& shape = dynamic_cast<FakeController&>(screen.GetParameterControllerAt(EnvelopeShapeScreen::kParam));
        type.SetIndexFromHost(step);
        shape.SetValueFromHost(value);
        // The model is changed first and the screen told afterwards, once for each id: 0 is the
        // type, 1 the shape value. Without these calls the checks could still see the previous
        // shape.
        screen.UpdateViewFromModel(0);
        screen.UpdateViewFromModel(1);
    }
};

// The sampled shape's values v (0 .. 1) at the columns inside the margins.
std::vector<float> Values(const EnvelopeShapeScreen& screen)
{
    // Undoes the screen's scaling: with a bottom margin of 10 and an amplitude of 80, a point at y
    // = 50 gives (50 - 10) / 80 = 0.5. Both margin edges count as inside, so columns 3 to 103 give
    // 101 values and index i stands for the position i / 100.
    std::vector<float> values;
    for (const juce::Point<float>& p : screen.SampleShape())
        if (p.x >= screen.GetStrokeMargin() && p.x <= screen.GetStrokeMargin() + screen.GetDrawableWidth())
            values.push_back((p.y - screen.GetBottomMargin()) / screen.GetAmplitude());
    return values;
}

TEST(GrainShapeScreen, LayoutAndShapes)
{
    ShapeBench bench;
    auto& grain = bench.Make<GrainShapeScreen>("grainshapescreen");
    EXPECT_EQ(grain.GetOrder(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(grain.GetStrokeMargin(), 3.0f);
    EXPECT_FLOAT_EQ(grain.GetDrawableWidth(), 100.0f);
    EXPECT_FLOAT_EQ(grain.GetBottomMargin(), 10.0f);
    EXPECT_FLOAT_EQ(grain.GetAmplitude(), 80.0f);
    EXPECT_EQ(grain.SampleShape().size(), 107u) << "one point per column, both ends included";

    // The first and last columns are left out of the comparison, so this says nothing about the
    // value at the two vertical edges.
    for (const int shape : {1, 2}) {
        ShapeBench::Set(grain, shape, 0.0f);
        const auto values = Values(grain);
        EXPECT_TRUE(std::all_of(values.begin() + 1, values.end() - 1, [](float v) { return v == 1.0f; }))
            << "shape " << shape << ": P = 0 is a full-height rectangle";
    }
    ShapeBench::Set(grain, 0, 0.0f);
    // Index 1 is the position 0.01, already past the apex at 0.001, so the falling line gives 0.99
    // / 0.999, about 0.991. Index 0 lies before the apex and is still 0.
    EXPECT_NEAR(Values(grain)[1], (1.0f - 0.01f) / (1.0f - 0.001f), 1e-4f) << "apex at 0.001: falling at once";
    EXPECT_FLOAT_EQ(Values(grain)[0], 0.0f);

    ShapeBench::Set(grain, 4, 0.5f);
    // 20 below plus 70 of amplitude makes 90 of the 100 pixels, so the top margin stays at 10 and
    // only the space below grows.
    EXPECT_FLOAT_EQ(grain.GetBottomMargin(), 20.0f) << "the sinc has room below";
    EXPECT_FLOAT_EQ(grain.GetAmplitude(), 70.0f);
    EXPECT_FLOAT_EQ(grain.ShapeValue(4, 0.5f, 0.0f), 1.0f);
    ShapeBench::Set(grain, 3, 1.0f);
    // Back to 10 after the sinc: the margins follow the current shape and must not stick from the
    // one before.
    EXPECT_FLOAT_EQ(grain.GetBottomMargin(), 10.0f);
    EXPECT_FLOAT_EQ(grain.ShapeValue(3, 0.5f, 0.0f), 1.0f) << "the Gaussian's top";
    // ShapeValue takes the shape as an argument, so shapes can be probed without selecting them.
    // The shape value P still comes from the screen and is the 1 set above.
    EXPECT_NEAR(grain.ShapeValue(5, 1.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(grain.ShapeValue(6, 0.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(grain.ShapeValue(7, 0.125f, 0.0f), 0.5f);
    // Shapes 7 and 8 are probed at mirrored positions, 0.875 = 1 - 0.125, and both must give half
    // height.
    EXPECT_FLOAT_EQ(grain.ShapeValue(8, 0.875f, 0.0f), 0.5f);

    // One step past the nine-entry order table and one before it. Here the end columns are
    // compared too.
    for (const int step : {9, -1}) {
        ShapeBench::Set(grain, step, 0.5f);
        const auto values = Values(grain);
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; }))
            << "no formula: a flat line at the bottom margin";
    }
}

TEST(GrainShapeScreen, ShapeOrderAndErrors)
{
    ShapeBench bench;
    // The order table maps steps to shapes: with '4,0' step 0 selects shape 4 and step 1 selects
    // shape 0. The margins and formulas go by the shape, not by the step.
    auto& grain = bench.Make<GrainShapeScreen>("grainshapescreen", "shape-order='4,0'");
    ShapeBench::Set(grain, 0, 0.5f);
    EXPECT_EQ(grain.GetShape(), 4) << "the first step shows the windowed sinc";
    ShapeBench::Set(grain, 1, 0.5f);
    EXPECT_EQ(grain.GetShape(), 0);

    struct Case {
        std::string tag;
        std::string attributes;
        std::string error;
    };
    // Ten entries exceed the nine grain shapes, six exceed the five gate shapes, and a lone comma
    // is refused with the same message as a list that is too long. The texts are compared whole,
    // so rewording a message breaks this test.
    for (const Case& c :
         {Case{"grainshapescreen", "shape-order='0,1,2,3,4,5,6,7,8,0'",
               "[GrainShapeScreen] grainshapescreen should declare at most 9 shape indexes separated by ',' in the "
               "shape-order attribute"},
          Case{"grainshapescreen", "shape-order=','",
               "[GrainShapeScreen] grainshapescreen should declare at most 9 shape indexes separated by ',' in the "
               "shape-order attribute"},
          Case{"trancegateshapescreen", "shape-order='0,1,2,3,4,0'",
               "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most 5 shape indexes separated by "
               "',' in the shape-order attribute"}}) {
        ShapeBench failing;
        EXPECT_FALSE(failing.Build(failing.Xml(c.tag, c.attributes))) << c.attributes;
        EXPECT_EQ(failing.Error(), c.error);
    }
    ShapeBench unexpected;
    // Written out by hand because Xml has fixed titles. The param name 'Type' does resolve, which
    // leaves the title env-speed as the thing to refuse.
    EXPECT_FALSE(unexpected.Build("<grainshapescreen title='S' x='0' y='0' w='10' h='10'><multiple_params "
                                  "title='env-speed' param='Type'/></grainshapescreen>"));
    EXPECT_EQ(unexpected.Error(), "S : unsupported parameter env-speed");
}

TEST(TranceGateShapeScreen, ShapesAndMargins)
{
    ShapeBench bench;
    auto& gate = bench.Make<TranceGateShapeScreen>("trancegateshapescreen", "shape-order='4,0'");
    EXPECT_FLOAT_EQ(gate.GetBottomMargin(), 10.0f);
    EXPECT_FLOAT_EQ(gate.GetAmplitude(), 80.0f);
    ShapeBench::Set(gate, 0, 0.0f);
    EXPECT_EQ(gate.GetShape(), 4) << "the pulse first";
    // Pulse of P = 0: on while the column is below 0.1 x the drawable width (10 pixels).
    EXPECT_FLOAT_EQ(gate.ShapeValue(4, 0.0f, 9.0f), 1.0f);
    // Column 10 is the limit itself, 0.1 x 100, and is already off: the comparison is strict.
    EXPECT_FLOAT_EQ(gate.ShapeValue(4, 0.0f, 10.0f), 0.0f);
    ShapeBench::Set(gate, 1, 0.0f);
    EXPECT_EQ(gate.GetShape(), 0) << "then the triangle";

    // k = 7 - 14 c is exactly 0 only for c = 0.5.
    const float exact = (0.5f - 0.001f) / 0.99f;
    // Solves c = 0.99 P + 0.001 for c = 0.5, so P is about 0.504. Rounding may leave k slightly
    // off 0, so the straight-line checks run only when the same float arithmetic really gives 0.
    ShapeBench::Set(gate, 1, exact);
    if (7.0f - 14.0f * (0.99f * exact + 0.001f) == 0.0f) {
        EXPECT_FLOAT_EQ(gate.ShapeValue(1, 0.25f, 0.0f), 0.75f) << "straight decay";
        EXPECT_FLOAT_EQ(gate.ShapeValue(2, 0.25f, 0.0f), 0.25f) << "straight attack";
    }
    // P = 0 gives c = 0.001 and k = 6.986, a strong bend: the midpoint drops below 0.1 where a
    // straight line would give 0.5. The full-height ends must stay at 1 whatever the bend.
    ShapeBench::Set(gate, 1, 0.0f);
    EXPECT_LT(gate.ShapeValue(2, 0.5f, 0.0f), 0.1f) << "a curved attack";
    EXPECT_LT(gate.ShapeValue(1, 0.5f, 0.0f), 0.1f) << "a curved decay";
    EXPECT_NEAR(gate.ShapeValue(1, 0.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(gate.ShapeValue(2, 1.0f, 0.0f), 1.0f, 1e-5f);
    // A quarter of the way in is half of a ramp that is 0.5 long, hence 0.25 / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(gate.ShapeValue(3, 0.25f, 0.0f), 0.5f) << "trapezoid ramp 0.5";
}

TEST(TranceGateShapeScreen, DragsMoveTheContinuousTwin)
{
    ShapeBench bench;
    auto& gate = bench.Make<TranceGateShapeScreen>("trancegateshapescreen");
    // Drops whatever was recorded while building, so that the indexes below count only the drag's
    // writes.
    bench.Calls().values.clear();
    gate.mouseDown(MouseAt(gate, juce::ModifierKeys::leftButtonModifier, 50.0f, 700.0f));
    // 300 pixels up from the press at 700 is 300 / 600 = 0.5. The positions may lie far outside
    // the 100-pixel screen.
    gate.mouseDrag(MouseAt(gate, juce::ModifierKeys::leftButtonModifier, 50.0f, 400.0f));
    gate.mouseDrag(MouseAt(gate, juce::ModifierKeys::leftButtonModifier, 50.0f, 100.0f));
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.5f);
    EXPECT_FLOAT_EQ(bench.Calls().values[1].value, 1.0f) << "600 pixels up: the whole range";
    EXPECT_FALSE(bench.Calls().values[1].notify);
    // Id 2 is ShapeCont: the drag writes there and not to Shape, id 1.
    EXPECT_EQ(bench.Calls().values[1].id, 2);
    // 700 pixels in all would be 700 / 600, about 1.17, so the upper limit has to hold the value
    // at 1.
    gate.mouseDrag(MouseAt(gate, juce::ModifierKeys::leftButtonModifier, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 1.0f) << "clamped";
}

} // namespace
