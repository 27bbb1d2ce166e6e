// The LFO shape screen built through the GUI builder over fake parameters:
// the waveform morph, symmetry and smoothing of its curve, its vertices, the
// two-direction drag, the fade slots and its declaration errors.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"

#include "widgets/shapes/LfoShapeScreen.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LfoShapeScreen;

// Both the widget's width and the number of columns the reference waves are spread over, so column
// j stands for the phase j / 100.
constexpr int kW = 100;
// The index is the parameter id as well as the role number used by the screen's constants, and the
// text serves as both parameter name and title. Entries must therefore keep their order.
const std::vector<std::string> kRoles{"Shape", "Symmetry", "ShapeEdit", "SymmetryEdit", "Unipolar", "Phase",
                                      "Setting", "Smooth",  "KeyTrack",  "Fade",         "PhaseFeedback", "ValueFeedback"};

// Parameter i plays role i.
class LfoBench : public ButtonBench {
public:
    LfoBench()
    {
        for (const std::string& role : kRoles)
            mParameters.push_back(FakeParameter{role});
        // The neutral setting: 0 shows the second half of the wave and 1 the first, while 0.5
        // leaves the wave as it is. The morph test relies on this.
        mParameters[1].value = 0.5f; // symmetry
        // Three named steps make this parameter a choice, which Set picks through its index
        // argument.
        mParameters[6].items = {"Smooth", "KeyTrack", "Fade"};
    }
    std::string Xml(const std::string& attributes, int count = 12)
    {
        std::string xml = "<lfoscreen title='S' x='0' y='0' w='" + std::to_string(kW) + "' h='50' " + attributes + ">";
        // Past the twelfth entry the title becomes new, such as Extra12, while the param wraps
        // round to an existing name. A count of 13 is then refused for the number of parameters
        // and not for an unknown name.
        for (int i = 0; i < count; ++i) {
            const std::string& role = kRoles[static_cast<std::size_t>(i % 12)];
            xml += "<multiple_params title='" + (i < 12 ? role : "Extra" + std::to_string(i)) + "' param='" + role +
                   "'/>";
        }
        return xml + "</lfoscreen>";
    }
    LfoShapeScreen& Make(const std::string& attributes = "")
    {
        if (!Build(Xml(attributes)))
            throw std::runtime_error(Error());
        auto& screen = Get<LfoShapeScreen>("S");
        // Tells the screen about parameter 1, the symmetry, whose starting value was set on the
        // bench before the build.
        screen.UpdateViewFromModel(1);
        return screen;
    }
    // The index matters for the Setting role, where value and index have to agree: step 1 of three
    // is the value 0.5. Other roles leave it at 0.
    static void Set(LfoShapeScreen& screen, int role, float value, int index = 0)
    {
        auto& controller = dynamic_cast<FakeController&>(*screen.FindParameterController(static_cast<uint32_t>(role)));
        controller.SetValueFromHost(value);
        controller.SetIndexFromHost(index);
        screen.UpdateViewFromModel(static_cast<uint32_t>(role));
    }
};

// Reference wave from -1 at column 0 up to 1 at column 50 and back down; column 10 gives -0.6 and
// column 60 gives 0.6.
float Triangle(int j)
{
    const float x = static_cast<float>(j) / kW;
    return x <= 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
}

float Square(int j)
{
    // Column 50 still counts as high. The tests compare at 49 and 60 and so stay clear of the
    // jump.
    return static_cast<float>(j) / kW <= 0.5f ? 1.0f : -1.0f;
}

TEST(LfoShapeScreen, WaveformMorph)
{
    LfoBench bench;
    LfoShapeScreen& screen = bench.Make();
    EXPECT_EQ(screen.GetWaveforms(), (std::vector<int32_t>{0, 1, 2, 3}));
    LfoBench::Set(screen, LfoShapeScreen::kShape, 1.0f);
    // Set only passes on the parameter; the curve is computed by this call before it is read.
    screen.ComputeCurve();
    // At the far end the mix is 1 while the curve itself still holds the Square.
    EXPECT_FLOAT_EQ(screen.GetSampleAndHoldMix(), 1.0f) << "the last waveform, f = 0";
    for (const int j : {0, 10, 49, 60, 99})
        EXPECT_NEAR(screen.GetCurve()[static_cast<std::size_t>(j)], Square(j), 1e-5f) << j;

    // Over four waveforms, 0.5 falls at 1.5 on a scale of 0 to 3, halfway between the second and
    // third. Column 10 then gives 0.5 x (-0.6 + 1) = 0.2.
    LfoBench::Set(screen, LfoShapeScreen::kShape, 0.5f);
    screen.ComputeCurve();
    for (const int j : {0, 10, 30, 60, 90})
        EXPECT_NEAR(screen.GetCurve()[static_cast<std::size_t>(j)], 0.5f * (Triangle(j) + Square(j)), 1e-4f)
            << "an even morph of Triangle and Square at " << j;
    EXPECT_EQ(screen.GetVertices().size(), 2u * kW + 128u);
    // Maps the curve's -1 to 1 onto 40 pixels above a margin of 5. The first column is 0.5 x (-1 +
    // 1) = 0, which lands at 25, the middle of the 50-pixel height.
    EXPECT_FLOAT_EQ(screen.GetVertices()[1], (screen.GetCurve()[0] * 0.5f + 0.5f) * 40.0f + 5.0f);

    LfoBench single;
    LfoShapeScreen& saw = single.Make("waveforms='Saw'");
    // With a single waveform there is nothing to morph into, so every shape value must give the
    // same curve.
    for (const float shape : {0.0f, 0.7f, 1.0f}) {
        LfoBench::Set(saw, LfoShapeScreen::kShape, shape);
        saw.ComputeCurve();
        EXPECT_NEAR(saw.GetCurve()[25], 1.0f - 2.0f * 0.25f, 1e-4f) << shape;
    }
}

TEST(LfoShapeScreen, SymmetryAndSmoothing)
{
    LfoBench bench;
    // A saw falls in a straight line, so a curve value tells directly which phase was read: 0
    // means phase 0.5, and 0.5 means phase 0.25.
    LfoShapeScreen& screen = bench.Make("waveforms='Saw'");
    LfoBench::Set(screen, LfoShapeScreen::kSymmetry, 0.0f);
    screen.ComputeCurve();
    EXPECT_NEAR(screen.GetCurve()[0], 1.0f - 2.0f * 0.5f, 1e-4f) << "symmetry 0: the second half only";
    LfoBench::Set(screen, LfoShapeScreen::kSymmetry, 1.0f);
    screen.ComputeCurve();
    EXPECT_NEAR(screen.GetCurve()[50], 1.0f - 2.0f * 0.25f, 1e-4f) << "symmetry 1: the first half only";

    // KeyTrack live: the curve takes the Smooth parameter's default value.
    bench.mParameters[7].defaultValue = 0.0f;
    LfoBench::Set(screen, LfoShapeScreen::kSymmetry, 0.5f);
    LfoBench::Set(screen, LfoShapeScreen::kSmooth, 0.8f);
    EXPECT_FLOAT_EQ(screen.GetSmooth(), 0.8f);
    LfoBench::Set(screen, LfoShapeScreen::kSetting, 0.5f, 1);
    EXPECT_FLOAT_EQ(screen.GetSmooth(), 0.0f);
    // Going back to step 0 brings back 0.8: the default only stood in for the Smooth value and did
    // not overwrite it.
    LfoBench::Set(screen, LfoShapeScreen::kSetting, 0.0f, 0);
    EXPECT_FLOAT_EQ(screen.GetSmooth(), 0.8f);
    screen.ComputeCurve();
    // Without smoothing column 1 of the saw would be 0.98, so a value below 0.5 shows that the
    // filter is at work.
    EXPECT_LT(screen.GetCurve()[1], 0.5f) << "the low-pass starts from 0";
}

TEST(LfoShapeScreen, DragsChooseADirection)
{
    LfoBench bench;
    LfoShapeScreen& screen = bench.Make();
    const auto left = juce::ModifierKeys::leftButtonModifier;
    bench.Calls().values.clear();
    screen.mouseDown(MouseAt(screen, left, 50.0f, 20.0f));
    // Equal distances on both axes choose no direction, and neither reaches 16 pixels.
    screen.mouseDrag(MouseAt(screen, left, 65.0f, 35.0f));
    EXPECT_TRUE(bench.Calls().values.empty()) << "15 sideways and 15 down";
    screen.mouseDrag(MouseAt(screen, left, 50.0f, 36.0f));
    EXPECT_TRUE(bench.Calls().values.empty()) << "the 16th pixel down starts a vertical edit";
    screen.mouseDrag(MouseAt(screen, left, 50.0f, 30.0f));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, LfoShapeScreen::kShapeEdit);
    // Counted from y = 36, where the edit started, and not from the press at 20: moving up to 30
    // is 6 pixels, or 0.01.
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 6.0f / 600.0f);
    EXPECT_TRUE(bench.Calls().values[0].notify);
    // 30 pixels sideways at an unchanged height turn the running edit from the shape to the
    // symmetry, with 30 / 600 = 0.05 as the value.
    screen.mouseDrag(MouseAt(screen, left, 80.0f, 30.0f));
    EXPECT_EQ(bench.Calls().values.back().id, LfoShapeScreen::kSymmetryEdit);
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 30.0f / 600.0f);
}

TEST(LfoShapeScreen, TracerUniforms)
{
    LfoBench bench;
    LfoShapeScreen& screen = bench.Make();
    screen.LayoutChildren();
    std::map<std::string, float> values;
    // Keeps the first component of each uniform, by name. Equal names would collapse, so the size
    // checked at the end counts distinct names, and at() throws if a name is absent.
    for (const LfoShapeScreen::Uniform& uniform : screen.TracerUniforms())
        values[uniform.name] = uniform.values[0];
    EXPECT_FLOAT_EQ(values.at("looped"), 1.0f);
    EXPECT_FLOAT_EQ(values.at("thickness"), 3.0f) << "3 k at scale 1";
    EXPECT_FLOAT_EQ(values.at("stereo"), 0.0f);
    EXPECT_FLOAT_EQ(values.at("margin_bottom"), (50.0f - 40.0f) * 0.5f);
    EXPECT_FLOAT_EQ(values.at("feedback_type"), 0.0f) << "the point type";
    EXPECT_FLOAT_EQ(values.at("curve_feedback"), 0.0f);
    EXPECT_FLOAT_EQ(values.at("glow_size"), 6.0f);
    EXPECT_FLOAT_EQ(values.at("bipolar"), 1.0f);
    EXPECT_FLOAT_EQ(values.at("feedback_x0"), 0.0f) << "no phase feedback: the scanner at 0";
    EXPECT_EQ(values.size(), 17u);
}

TEST(LfoShapeScreen, SlotsFeedbackAndErrors)
{
    LfoBench bench;
    LfoShapeScreen& screen = bench.Make("feedback-type='vertical-bar'");
    EXPECT_EQ(screen.GetFeedbackType(), LfoShapeScreen::kVerticalBar);
    EXPECT_FLOAT_EQ(screen.PlaybackPosition(), 0.0f) << "no feedback: the scanner at 0";
    LfoBench::Set(screen, LfoShapeScreen::kPhase, 0.5f);
    LfoBench::Set(screen, LfoShapeScreen::kPhaseFeedback, 0.25f);
    // The scanner adds the two values, 0.5 of phase and 0.25 of feedback.
    EXPECT_FLOAT_EQ(screen.PlaybackPosition(), 0.75f);
    DUI::SignalInfo slot;
    // Asks for the slots by name, as a signal connection would; the calls below then go straight
    // to the method.
    ASSERT_TRUE(screen.GetSlot("DisplayFadeCurve", slot));
    ASSERT_TRUE(screen.GetSlot("HideFadeCurve", slot));
    screen.DisplayFadeCurve(true);
    EXPECT_TRUE(screen.IsFadeDisplayed());
    screen.DisplayFadeCurve(false);
    EXPECT_FALSE(screen.IsFadeDisplayed());

    struct Case {
        std::string xml;
        std::string error;
    };
    LfoBench texts;
    // The texts bench only supplies markup and builds nothing. In the second case Sine is
    // accepted, and the message names just the entry that was not found.
    for (const Case& c : {Case{texts.Xml("", 13), "[LfoShapeScreen] Too many parameters."},
                          Case{texts.Xml("waveforms='Sine,Wobble'"), "S: waveforms: 'Wobble' not found."},
                          Case{texts.Xml("feedback-type='bogus'"), "[FunctionEditor] Unknown feedback type bogus"}}) {
        LfoBench failing;
        EXPECT_FALSE(failing.Build(c.xml));
        EXPECT_EQ(failing.Error(), c.error);
    }
}

} // namespace
