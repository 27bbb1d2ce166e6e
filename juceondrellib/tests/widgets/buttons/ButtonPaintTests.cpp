// The button's drawing, sampled from software-rendered images: state images and the hover tint,
// SVG recolouring, the switch knob, the icon glyph's place, rotation and glow.
#include "ButtonTestSupport.h"

#include "images/OndrelImageManager.h"
#include "graphics/effects/ShadowRendering.h"

namespace {

using namespace OrvexTest;

// A black square on transparent ground, 20 x 20.
constexpr const char* kBlackSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                                  "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#000000\"/></svg>";

// Paints the button by itself into a new transparent image of its current size and returns one
// pixel. The coordinates are local to the button, so a button placed at y='20' is still sampled
// from 0. Every call paints afresh, which lets a test change the state between two calls and
// compare the results.
juce::Colour Painted(Button& button, int x, int y, const std::string& label)
{
    PaintProbe probe(button.getWidth(), button.getHeight(), juce::Colours::transparentBlack, label);
    probe.PaintComponent(button);
    return probe.At(x, y);
}

TEST(ButtonPaint, StateImageAndHoverTint)
{
    ButtonBench bench;
    bench.Resources().Write("red.png", EncodePng(20, 20, juce::Colours::red));
    bench.Resources().Write("clear.png", EncodePng(20, 20, juce::Colours::transparentBlack));
    ASSERT_TRUE(bench.Build("<button title='a' x='0' y='0' w='20' h='20' img-off='red.png' hover-color='0000ff00'/>"
                            "<button title='b' x='0' y='20' w='20' h='20' img-off='red.png' hover-color='8000ff00'/>"
                            "<button title='c' x='0' y='40' w='20' h='20' img-off='clear.png' "
                            "hover-color='ff0000ff'/>"))
        << bench.Error();
    // The flag takes the place of a mouse over the button, so it has to be set before the painting
    // below.
    for (const char* name : {"a", "b", "c"})
        bench.Get(name).mForcedHover = true;
    EXPECT_EQ(Painted(bench.Get("a"), 10, 10, "hover-alpha-0"), juce::Colours::red) << "a hover fill of alpha 0 tints nothing";
    // Hover colours are written alpha first: 80 is about half, so green over opaque red comes to
    // roughly red 127 and green 128. The bounds of 160 and 100 leave room for rounding in the
    // blend.
    const juce::Colour tinted = Painted(bench.Get("b"), 10, 10, "hover-tint");
    EXPECT_GT(tinted.getGreen(), 100);
    EXPECT_LT(tinted.getRed(), 160);
    // Opposite corners are sampled here, as the fill has to reach the whole 20 x 20 area although
    // the image itself contributes no visible pixel.
    EXPECT_EQ(Painted(bench.Get("c"), 0, 0, "transparent-image-hover"), juce::Colours::blue)
        << "a fully transparent image: the hover colour fills the button";
    EXPECT_EQ(Painted(bench.Get("c"), 19, 19, "transparent-image-hover"), juce::Colours::blue);
}

TEST(ButtonPaint, BitmapButtonWithoutDisabledImageLosesItsTintWhenEnabledAgain)
{
    ButtonBench bench;
    bench.Resources().Write("red.png", EncodePng(20, 20, juce::Colours::red));
    ASSERT_TRUE(bench.Build("<button title='a' x='0' y='0' w='20' h='20' img-off='red.png'/>")) << bench.Error();
    Button& button = bench.Get("a");
    // No img-disable is given, so the disabled look has to come from a tint over red.png. Painting
    // once in that state matters: the second paint then shows that the tint leaves nothing behind.
    button.setEnabled(false);
    EXPECT_NE(Painted(button, 10, 10, "disabled-bitmap"), juce::Colours::red) << "tinted while disabled";
    button.setEnabled(true);
    EXPECT_EQ(Painted(button, 10, 10, "re-enabled-bitmap"), juce::Colours::red);
}

TEST(ButtonPaint, SvgImageTakesTheLabelColourOnACopy)
{
    ButtonBench bench;
    bench.Resources().Write("shape.svg", kBlackSvg);
    ASSERT_TRUE(bench.Build("<button title='r' x='0' y='0' w='20' h='20' img-off='shape.svg' text-color='ffff0000'/>"
                            "<button title='g' x='0' y='20' w='20' h='20' img-off='shape.svg' text-color='ff00ff00'/>"))
        << bench.Error();
    // The order of the two paints carries the check. Both buttons name the same file, so if the
    // red button recoloured the shared drawable in place, the green one would find no black left
    // to replace.
    EXPECT_EQ(Painted(bench.Get("r"), 10, 10, "svg-red"), juce::Colours::red);
    // The value is spelled out because juce::Colours::green is the darker 0xff008000.
    EXPECT_EQ(Painted(bench.Get("g"), 10, 10, "svg-green"), juce::Colour(0xff00ff00))
        << "the cached drawable keeps its black for the next user";
}

TEST(ButtonPaint, SwitchKnobPlaces)
{
    ButtonBench bench;
    // A 16 x 16 knob in a 60 x 20 button leaves 44 pixels across and 4 down, the two numbers from
    // which the inset is worked out below.
    const std::string knob = " x='0' w='60' h='20' switch='true' switch-w='16' switch-h='16' "
                             "switch-color='ffffffff' bg-color='ff000000'";
    ASSERT_TRUE(bench.Build("<button title='lr' y='0'" + knob + "/>" + "<button title='tl' y='20'" + knob +
                            " switch-position='tl'/>"))
        << bench.Error();
    Button& plain = bench.Get("lr");
    // With an inset of 2 the knob covers 2 to 17 on both axes while off, so (1, 1) is still
    // background and (3, 3) is knob.
    EXPECT_EQ(Painted(plain, 1, 1, "knob-left"), juce::Colours::black) << "inset by min(44/2, 4/2) = 2";
    EXPECT_EQ(Painted(plain, 3, 3, "knob-left"), juce::Colours::white);
    plain.SetToggleState(true);
    // Turned on, the knob starts at 60 - 16 - 2 = 42, which puts x = 43 just inside its left edge,
    // and the place it held before shows background again.
    EXPECT_EQ(Painted(plain, 43, 3, "knob-right"), juce::Colours::white);
    EXPECT_EQ(Painted(plain, 3, 3, "knob-right"), juce::Colours::black);
    EXPECT_EQ(Painted(bench.Get("tl"), 0, 0, "knob-top-left"), juce::Colours::white) << "two sides: not inset";
}

TEST(ButtonPaint, ARoundKnobUsesTheRoundShadow)
{
    // A 20 x 20 knob with corners of 10 is a circle. The position names a single side, so the
    // inset is min(20/2, 20/2) = 10 and the knob lies at (10, 10), the rectangle drawn by hand
    // below.
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<button title='k' x='0' y='0' w='40' h='40' switch='true' switch-w='20' switch-h='20' "
                            "switch-position='l' switch-color='ffffffff' switch-shadow-radius='6' "
                            "switch-shadow-y='3' rounded-corners='a' rounded-corners-size='10'/>"))
        << bench.Error();
    Button& button = bench.Get("k");
    PaintProbe painted(40, 40, juce::Colours::transparentBlack, "round-knob");
    painted.PaintComponent(button);
    PaintProbe expected(40, 40, juce::Colours::transparentBlack, "round-knob-expected");
    expected.Paint([](juce::Graphics& g) {
        const juce::Rectangle<float> knob(10.0f, 10.0f, 20.0f, 20.0f);
        // The XML sets the shadow's radius and y offset alone, so the half-transparent black and
        // the x offset of 0 are defaults that this comparison pins down. The shadow is drawn
        // before the knob; the other way round it would darken the white fill.
        Ondrel::JuceOndrelLib::drawShadowForEllipse(juce::DropShadow(juce::Colour(0x80000000), 6, {0, 3}), g, knob,
                                                    false);
        juce::Path path;
        // The comparison is exact, antialiased edge pixels included, so the outline is built as a
        // rounded rectangle path instead of an ellipse, whose edge could differ slightly.
        path.addRoundedRectangle(knob, 10.0f);
        g.setColour(juce::Colours::white);
        g.fillPath(path);
    });
    // Differences are summed over all 1600 pixels, so a failure reports one number instead of a
    // message per pixel.
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            differing += painted.At(x, y) != expected.At(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // The knob ends at y = 30, so alpha at y = 33 can come from the shadow alone. Without this
    // check two images that both lacked a shadow would still agree.
    EXPECT_GT(painted.At(20, 33).getAlpha(), 0) << "the shadow shows below the knob";
}

TEST(ButtonPaint, IconGlyphPlaceRotationAndGlow)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(
        "<icon-button title='centred' x='0' y='0' w='100' h='30' icon-text='&#xf00c;' text-color='ffffffff'/>"
        "<icon-button title='margin' x='0' y='30' w='100' h='30' icon-text='&#xf00c;' icon-margin-before='5'/>"
        "<icon-button title='r0' x='0' y='60' w='40' h='30' icon-text='&#xf061;' icon-rotation='0' text-color='ffffffff'/>"
        "<icon-button title='rneg' x='0' y='60' w='40' h='30' icon-text='&#xf061;' icon-rotation='-45' text-color='ffffffff'/>"
        "<icon-button title='r90' x='0' y='60' w='40' h='30' icon-text='&#xf061;' icon-rotation='90' text-color='ffffffff'/>"
        "<icon-button title='glow' x='0' y='90' w='40' h='40' icon-text='&#xf00c;' text-glow='true' "
        "text-color='ff00ffff'/>"))
        << bench.Error();
    // The minimum width shows that a real glyph was measured, since an empty box could be centred
    // as well.
    const juce::Rectangle<float> centred = bench.Get("centred").GetIconBox();
    EXPECT_NEAR(centred.getCentreX(), 50.0f, 0.5f) << "an icon-only button centres its glyph";
    EXPECT_GT(centred.getWidth(), 5.0f);
    EXPECT_NEAR(bench.Get("margin").GetIconBox().getX(), 5.0f, 1e-3f) << "the box starts at the margin";

    // The copy gives the caller pixels of its own; a plain juce::Image shares its data with the
    // probe's image. The 40 x 30 size fits the three rotation buttons, which may overlap in the
    // layout because they are painted one at a time.
    const auto image = [&bench](const char* name) {
        PaintProbe probe(40, 30, juce::Colours::transparentBlack, name);
        probe.PaintComponent(bench.Get(name));
        return probe.Image().createCopy();
    };
    // The loops run over the size of the first image, so both have to be equally large.
    const auto same = [](const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(image("r0"), image("rneg"))) << "a negative rotation draws unrotated";
    // This also backs the check above it: two blank images would count as the same, but then the
    // 90 degree turn would make no difference either.
    EXPECT_FALSE(same(image("r0"), image("r90")));

    Button& glow = bench.Get("glow");
    PaintProbe glowing(40, 40, juce::Colours::transparentBlack, "icon-glow");
    glowing.PaintComponent(glow);
    // Over the icon button's black fill: the halo is dimmer cyan around the full-cyan glyph.
    const int haloPixels = glowing.Count([](juce::Colour c) { return c.getBlue() > 0 && c.getBlue() < 200; });
    // Antialiased glyph edges can fall into the same range of blue, hence a threshold well above
    // zero.
    EXPECT_GT(haloPixels, 50) << "the glow spreads around the glyph";
    glow.setSize(40, 0); // no height: no glow, no division by zero
    // A juce::Image needs at least one pixel each way, so the target is one row high although the
    // button has no height. No expectation follows; the check is that PaintContent returns.
    juce::Image flat(juce::Image::ARGB, 40, 1, true);
    juce::Graphics g(flat);
    glow.PaintContent(g);
}

TEST(ButtonPaint, GalleryOfButtonKinds)
{
    ButtonBench bench;
    bench.Resources().Write("red.png", EncodePng(30, 20, juce::Colours::red));
    bench.Resources().Write("shape.svg", kBlackSvg);
    // The parameter is put in place before Build, since the bound button refers to it by name.
    bench.mParameters = {FakeParameter{"Cont"}};
    ASSERT_TRUE(bench.Build(
        "<smartcomponent title='panel' x='0' y='0' w='400' h='60' bg-color='ff202020'>"
        "<button title='text' x='5' y='5' w='60' h='20' text='Text' text-color='ffffffff' bg-color='ff404040' "
        "bg-active-color='ff2060c0' text-active='On'/>"
        "<button title='bitmap' x='70' y='5' w='30' h='20' img-off='red.png'/>"
        "<button title='svg' x='105' y='5' w='20' h='20' img-off='shape.svg' text-color='ff40ff40'/>"
        "<icon-button title='icon' x='130' y='5' w='80' h='24' text='Save' icon-text='&#xf0c7;' "
        "text-color='ffffffff'/>"
        "<button title='switch' x='215' y='5' w='60' h='20' bg-color='ff606060' rounded-corners='a' "
        "rounded-corners-size='10' switch='true' switch-w='16' switch-h='16' switch-color='ffffffff' "
        "switch-shadow-radius='3'/>"
        "<buttoncontrolled title='bound' x='280' y='5' w='60' h='20' param='Cont' text='Bound' "
        "text-color='ffffffff' bg-color='ff404040' bg-active-color='ffc04020'/>"
        "</smartcomponent>"))
        << bench.Error();
    bench.Get("text").SetToggleState(true);
    bench.Get("switch").SetToggleState(true);
    bench.Calls().takeMidiLearnPress = false;
    Click(bench.Get<ButtonControlled>("bound"));
    PaintProbe gallery(400, 60, juce::Colours::black, "gallery");
    gallery.PaintComponent(*bench.Shared().mComponents.at("panel"));
    // Setting the variable to any value, even an empty one, writes the image; a normal run leaves
    // no file.
    if (std::getenv("ORVEX_BUTTON_GALLERY") != nullptr)
        gallery.Save();
    // Sample points are in panel coordinates. The text and bound buttons start at y = 5, so y = 7
    // reads their fill near the top edge, away from the label. The other two points are the
    // centres of the bitmap and the SVG.
    EXPECT_EQ(gallery.At(30, 7), juce::Colour(0xff2060c0)) << "the text button is on";
    EXPECT_EQ(gallery.At(85, 15), juce::Colours::red);
    EXPECT_EQ(gallery.At(115, 15), juce::Colour(0xff40ff40));
    EXPECT_EQ(gallery.At(310, 7), juce::Colour(0xffc04020)) << "the bound button is on after a click";
}

} // namespace
