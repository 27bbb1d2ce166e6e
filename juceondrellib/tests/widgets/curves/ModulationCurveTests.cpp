// The modulation curve: which handle a press grabs, handles kept in the unit square, gestures
// around the writes, and nothing drawn without colours.
#include "ButtonTestSupport.h"

#include "widgets/curves/ModulationCurve.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ModulationCurve;

// y0, x1, y1, y3 as parameters 0..3.
ModulationCurve& Build(ButtonBench& bench, std::vector<float> values, const std::string& attributes = {})
{
    bench.mParameters = {FakeParameter{"Y0"}, FakeParameter{"X1"}, FakeParameter{"Y1"}, FakeParameter{"Y3"}};
    for (std::size_t i = 0; i < values.size(); ++i)
        bench.mParameters[i].value = values[i];
    if (!bench.Build("<modulation-curve title='m' x='0' y='0' w='220' h='240' " + attributes +
                     "><multiple_params param='Y0'/><multiple_params param='X1'/><multiple_params param='Y1'/>"
                     "<multiple_params param='Y3'/></modulation-curve>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<ModulationCurve>("m");
}

// The pixel of a model position in the 220 x 240 widget (the inverse of the mouse mapping).
juce::Point<float> PixelOf(float x, float y)
{
    return {(x + 0.055f) * 220.0f / 1.1f, (1.1f - y) * 240.0f / 1.2f};
}

} // namespace

TEST(ModulationCurve, PressGrabsTheNearestHandleWithTiesToTheEarlierOne)
{
    {
        // Exactly between the start and the control handle: the start handle.
        ButtonBench bench;
        ModulationCurve& probe = Build(bench, {0, 0, 0, 0});
        const juce::Point<float> pixel = PixelOf(0.05f, 0.4f);
        const juce::Point<float> m = probe.ToModel(pixel);
        ButtonBench bench2;
        ModulationCurve& curve = Build(bench2, {m.y, 2.0f * m.x, m.y, 0.0f});
        curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
        EXPECT_EQ(curve.GetGrabbed(), ModulationCurve::kStart);
    }
    {
        // As close to the end handle as to the control handle: the control handle stays.
        ButtonBench bench;
        ModulationCurve& probe = Build(bench, {0, 0, 0, 0});
        const juce::Point<float> pixel = PixelOf(0.95f, 0.3f);
        const juce::Point<float> m = probe.ToModel(pixel);
        ButtonBench bench2;
        ModulationCurve& curve = Build(bench2, {0.0f, 2.0f * m.x - 1.0f, m.y, m.y});
        curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
        EXPECT_EQ(curve.GetGrabbed(), ModulationCurve::kControl);
    }
    {
        // Beyond reach of every handle: nothing, no gesture.
        ButtonBench bench;
        ModulationCurve& curve = Build(bench, {0.0f, 0.5f, 0.5f, 1.0f});
        const juce::Point<float> pixel = PixelOf(0.3f, 0.9f);
        curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
        EXPECT_EQ(curve.GetGrabbed(), ModulationCurve::kNone);
        EXPECT_TRUE(bench.Calls().gestures.empty());
    }
}

TEST(ModulationCurve, HandlesStayInTheUnitSquareInsideOneGesture)
{
    ButtonBench bench;
    ModulationCurve& curve = Build(bench, {1.0f, 0.5f, 0.5f, 0.0f});
    // A press just above the start handle, outside the square: the value written is 1, not above.
    juce::Point<float> pixel = PixelOf(0.0f, 1.05f);
    curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
    ASSERT_EQ(curve.GetGrabbed(), ModulationCurve::kStart);
    EXPECT_FLOAT_EQ(curve.GetY0(), 1.0f);
    pixel = PixelOf(0.4f, 0.3f); // its x never changes
    curve.mouseDrag(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
    EXPECT_NEAR(curve.GetY0(), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(curve.GetX1(), 0.5f);
    pixel = PixelOf(0.0f, 3.0f);
    curve.mouseDrag(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, -300.0f));
    EXPECT_FLOAT_EQ(curve.GetY0(), 1.0f);
    curve.mouseUp(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, -300.0f));
    EXPECT_EQ(curve.GetGrabbed(), ModulationCurve::kNone);
    const std::vector<std::string>& gestures = bench.Calls().gestures;
    ASSERT_GE(gestures.size(), 3u);
    EXPECT_EQ(gestures.front(), "begin 0");
    EXPECT_EQ(gestures.back(), "end 0");

    // The control handle: x1 and y1 in one gesture, x1 first.
    bench.Calls().gestures.clear();
    pixel = PixelOf(0.5f, 0.5f);
    curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, pixel.x, pixel.y));
    curve.mouseDrag(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, 500.0f, 500.0f));
    curve.mouseUp(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, 500.0f, 500.0f));
    EXPECT_FLOAT_EQ(curve.GetX1(), 1.0f);
    EXPECT_FLOAT_EQ(curve.GetY1(), 0.0f);
    EXPECT_EQ(bench.Calls().gestures.front(), "begin 1");
    EXPECT_EQ(bench.Calls().gestures[1], "begin 2");
    EXPECT_EQ(bench.Calls().gestures[bench.Calls().gestures.size() - 2], "end 1");
    EXPECT_EQ(bench.Calls().gestures.back(), "end 2");
}

TEST(ModulationCurve, DrawsOnlyWhatHasAColour)
{
    {
        ButtonBench bench;
        ModulationCurve& curve = Build(bench, {0.2f, 0.3f, 0.9f, 0.8f});
        PaintProbe probe(220, 240);
        probe.PaintComponent(curve);
        EXPECT_EQ(probe.CountPainted(), 0);
    }
    ButtonBench bench;
    ModulationCurve& curve = Build(bench, {0.2f, 0.3f, 0.9f, 0.8f},
                                   "line-color='0xffe8a33d' arrow-color='0xff5b626c' background-color='0xff15171a'");
    PaintProbe probe(220, 240);
    probe.PaintComponent(curve);
    probe.Save("coloured");
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getRed() > 200 && c.getBlue() < 100; }), 200);
    EXPECT_EQ(probe.At(200, 5).getARGB(), 0xff15171au);
}
