// The distortion and reverb screens built through the GUI builder over fake
// parameters: the drive table, the curve and quadrants, the box, its fill and
// colour, and their declaration errors.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"

#include "widgets/displays/DistortionScreen.h"
#include "widgets/displays/ReverbScreen.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DistortionScreen;
using Ondrel::JuceOndrelLib::ReverbScreen;

// Declares its three parameters in the constructor, before any build, so a test can still change
// one through mParameters; index 0 is Drive, which QuadrantsAndCurve sets that way.
class ScreenBench : public ButtonBench {
public:
    ScreenBench()
    {
        mParameters = {FakeParameter{"Drive"}, FakeParameter{"Size"}, FakeParameter{"Fill"}};
    }
    template <class T>
    T& Make(const std::string& xml, const std::string& name)
    {
        // A failed build throws with the builder's own message, so the test stops here with the
        // cause instead of looking up a component that was not built.
        if (!Build(xml))
            throw std::runtime_error(Error());
        return Get<T>(name);
    }
};

// The box's bounds, within the half-width of its 0.5-pixel edges.
void ExpectBox(const juce::Path& box, juce::Rectangle<float> expected)
{
    const juce::Rectangle<float> bounds = box.getBounds();
    // Half of a 0.5-pixel edge is 0.25, so 0.3 admits the edge and a little rounding but not a box
    // that is off by a whole pixel.
    EXPECT_NEAR(bounds.getX(), expected.getX(), 0.3f);
    EXPECT_NEAR(bounds.getY(), expected.getY(), 0.3f);
    EXPECT_NEAR(bounds.getRight(), expected.getRight(), 0.3f);
    EXPECT_NEAR(bounds.getBottom(), expected.getBottom(), 0.3f);
}

TEST(DistortionScreen, DriveTable)
{
    struct Case {
        float value;
        float drive;
    };
    // Inputs outside 0 to 1 are held at the ends: 3.0 gives the same 6 as 1.0, and -0.5 the same 1
    // as 0. The middle rows pin the shape, since a straight line from 1 to 6 would give 3.5 at 0.5
    // rather than 2.6.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 2.6f}, Case{0.95f, 5.725f}, Case{1.0f, 6.0f}, Case{3.0f, 6.0f},
                         Case{-0.5f, 1.0f}, Case{0.05f, 1.1f}})
        EXPECT_NEAR(DistortionScreen::DriveOf(c.value), c.drive, 1e-5f) << c.value;
}

TEST(DistortionScreen, QuadrantsAndCurve)
{
    ScreenBench bench;
    bench.mParameters[0].value = 1.0f;
    auto& screen = bench.Make<DistortionScreen>(
        "<distortion-screen title='D' x='0' y='0' w='200' h='100' param='Drive' bg-color='0xff202020' "
        "fg-color='0xffffffff'/>",
        "D");
    EXPECT_FLOAT_EQ(screen.GetMargin(), 3.0f);
    // GetDrive gives the parameter's own value, 1; the D of 6 used for the curve below is what
    // DriveOf makes of it.
    EXPECT_FLOAT_EQ(screen.GetDrive(), 1.0f);
    // The probe starts out black, so a black pixel in the gaps means that the screen painted
    // nothing there, while the quadrants show the bg-color.
    PaintProbe probe(200, 100, juce::Colours::black, "distortion");
    probe.PaintComponent(screen);
    EXPECT_EQ(probe.At(10, 10), juce::Colour(0xff202020)) << "a quadrant";
    EXPECT_EQ(probe.At(99, 10), juce::Colours::black) << "the vertical gap";
    EXPECT_EQ(probe.At(10, 49), juce::Colours::black) << "the horizontal gap";
    // D = 6: the curve runs flat near the bottom on the left, near the top on the right.
    EXPECT_GT(probe.At(20, 99).getBrightness(), 0.9f);
    EXPECT_GT(probe.At(180, 3).getBrightness(), 0.9f);
    EXPECT_GT(probe.At(100, 51).getBrightness(), 0.5f) << "through the centre";

    // The size changes after the build, so the same screen must cope with losing its width. The
    // probe keeps one column to paint into.
    screen.setSize(0, 100);
    PaintProbe narrow(1, 100, juce::Colours::black, "narrow");
    narrow.PaintComponent(screen);
    EXPECT_TRUE(screen.MakeCurve().isEmpty()) << "width 0: only the quadrants";
}

TEST(DistortionScreen, NeedsAParameter)
{
    ScreenBench bench;
    EXPECT_FALSE(bench.Build("<distortion-screen title='D' x='0' y='0' w='20' h='10'/>"));
    // The full text is compared, so a change to the wording of the message has to be made here
    // too.
    EXPECT_EQ(bench.Error(), "An IViewControlled does not have its IParameterController param_id 4294967295");
}

TEST(ReverbScreen, BoxFollowsSizeAndFill)
{
    ScreenBench bench;
    auto& screen = bench.Make<ReverbScreen>(
        "<reverb-screen title='R' x='0' y='0' w='200' h='100' color='0xffff0000'>"
        "<multiple_params param='Size'/><multiple_params param='Fill'/></reverb-screen>",
        "R");
    EXPECT_EQ(screen.GetColour(), juce::Colour(0xffff0000));
    // Size 0: half the component, centred.
    ExpectBox(screen.MakeBox(), {50.0f, 25.0f, 100.0f, 50.0f});
    PaintProbe outlined(200, 100, juce::Colours::black, "outlined");
    outlined.PaintComponent(screen);
    EXPECT_EQ(outlined.At(100, 60), juce::Colours::black) << "fill 0 leaves it unfilled";
    // Column 50 is the left edge of the half-size box. The thin edge covers only part of the
    // pixel, so the check asks for a clear red rather than the full 255.
    EXPECT_GT(outlined.At(50, 60).getRed(), 100) << "the outline";

    // Controllers are numbered in the order of the multiple_params nodes, here Size and then Fill;
    // swapping the nodes would swap the two meanings.
    auto& size = dynamic_cast<FakeController&>(screen.GetParameterControllerAt(0));
    auto& fill = dynamic_cast<FakeController&>(screen.GetParameterControllerAt(1));
    size.SetValueFromHost(1.0f);
    fill.SetValueFromHost(1.0f);
    // Both values are set before this one update, and the paint below must show the new fill as
    // well as the new size.
    screen.UpdateViewFromModel(0);
    ExpectBox(screen.MakeBox(), {0.0f, 0.0f, 200.0f, 100.0f});
    // A fill of 1 is only half opaque, and larger values go on up to the limit of 255 instead of
    // wrapping round.
    EXPECT_EQ(ReverbScreen::FillAlpha(1.0f), 128);
    EXPECT_EQ(ReverbScreen::FillAlpha(0.0f), 0);
    EXPECT_EQ(ReverbScreen::FillAlpha(5.0f), 255);
    PaintProbe filled(200, 100, juce::Colours::black, "filled");
    filled.PaintComponent(screen);
    // Red at alpha 128 over black leaves 128 of red, which is 0x80; the tolerance of 2 takes up
    // rounding in the blend.
    EXPECT_TRUE(NearColour(filled.At(100, 60), juce::Colour(0xff800000), 2)) << filled.At(100, 60).toString();
}

TEST(ReverbScreen, DefaultColourAndTwoParameters)
{
    ScreenBench bench;
    auto& screen = bench.Make<ReverbScreen>(
        "<reverb-screen title='R' x='0' y='0' w='20' h='10'><multiple_params param='Size'/>"
        "<multiple_params param='Fill'/></reverb-screen>",
        "R");
    EXPECT_EQ(screen.GetColour(), juce::Colour(0xff808080));
    // A single param attribute supplies one of the two parameters needed, so the build is refused,
    // and the message carries the title R.
    ScreenBench one;
    EXPECT_FALSE(one.Build("<reverb-screen title='R' x='0' y='0' w='20' h='10' param='Size'/>"));
    EXPECT_EQ(one.Error(), "ReverbScreen R: needs a size and a fill param.");
}

} // namespace
