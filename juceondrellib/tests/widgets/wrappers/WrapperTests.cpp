// The shadow and glow wrappers, made through their creators as the builder's
// tag factory makes them, with their one child, painted into images.
#include "DeclarativeUI/builder/SShared.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "graphics/effects/ShadowRendering.h"
#include "widgets/buttons/Button.h"
#include "widgets/wrappers/Glower.h"
#include "widgets/wrappers/Shadower.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::SmartComponent;
using OrvexTest::PaintProbe;

// Checks the Shadower and Glower wrappers by comparing what they paint, pixel by pixel, with
// direct calls to the drawing functions they should use. A test follows the builder's order: Make
// creates the wrapper from attributes and sets its bounds, AddChild puts a child in, and
// UpdateAfterChildrenLoading finishes the build. Sizes given in the markup belong to the height at
// build time and scale with later heights. The child's fill colour makes it recognisable in the
// painted images.
const juce::Colour kChildFill(0xff3070d0);

// Colour, radius and offset as text, for comparisons that print.
std::string Describe(const juce::DropShadow& shadow)
{
    return shadow.colour.toString().toStdString() + " r" + std::to_string(shadow.radius) + " (" +
           std::to_string(shadow.offset.x) + "," + std::to_string(shadow.offset.y) + ")";
}

// One fixture serves both wrappers, since they share the same Create signature. The caller has to
// add the child and call UpdateAfterChildrenLoading, which lets tests look at the state in
// between.
template <class Wrapper>
class WrapperTest : public testing::Test {
protected:
    // The wrapper of the node's attributes, at the given size, not yet built.
    std::unique_ptr<Wrapper> Make(const std::string& attributes, int width = 120, int height = 40)
    {
        // The document is held by the fixture, so the node passed to Create outlives this call.
        // The next Make replaces it.
        mDocument = xml_tools::ParseString("<w " + attributes + "/>", false);
        auto wrapper = Wrapper::Create(mDocument->Root(), "Wrap", mShared);
        // The bounds come before the build, because the build relates the shadow or glow sizes to
        // the height.
        wrapper->setBounds(0, 0, width, height);
        return wrapper;
    }
    template <class Child = SmartComponent>
    Child* AddChild(Wrapper& wrapper, juce::Rectangle<int> bounds, const std::string& name = "Child")
    {
        // Bounds and colour are set before the child joins the wrapper. AddSmartChild then takes
        // over the ownership, and the returned pointer is only for access; the cast holds because
        // it is the same object that was just created.
        auto child = std::make_unique<Child>(name);
        child->setBounds(bounds);
        child->SetBackgroundColour(kChildFill);
        wrapper.addAndMakeVisible(*child);
        return static_cast<Child*>(wrapper.AddSmartChild(std::move(child)));
    }

    DeclarativeUI::SShared mShared;
    std::unique_ptr<xml_tools::XmlDocument> mDocument;
};

using ShadowerTest = WrapperTest<Shadower>;
using GlowerTest = WrapperTest<Glower>;

// The shadower's painting against the renderer called with the shadow it should use.
void ExpectPaintsShadow(Shadower& shadower, const juce::DropShadow& expected, const juce::Rectangle<float>& child,
                        const std::string& label)
{
    PaintProbe painted(shadower.getWidth(), shadower.getHeight(), juce::Colours::transparentBlack, label);
    painted.Paint([&](juce::Graphics& g) { shadower.PaintContent(g); });
    PaintProbe direct(shadower.getWidth(), shadower.getHeight());
    direct.Paint([&](juce::Graphics& g) { drawShadowForRectangle(expected, g, child, false); });
    // Two empty images would also be equal, so something must have been painted.
    EXPECT_GT(painted.CountPainted(), 0);
    for (int y = 0; y < painted.Height(); ++y)
        for (int x = 0; x < painted.Width(); ++x)
            ASSERT_EQ(painted.At(x, y), direct.At(x, y)) << label << " " << x << "," << y;
}

TEST_F(ShadowerTest, SizesScaleWithTheHeight)
{
    auto shadower = Make("radius='4' off-x='2'");
    AddChild(*shadower, {10, 8, 60, 20});
    shadower->UpdateAfterChildrenLoading();
    // off-y and alpha are not given, so this also pins their defaults: an offset of 2 and an alpha
    // of 0x66, which is 102 of 255 or 0.4.
    EXPECT_EQ(Describe(shadower->GetShadow()), Describe(juce::DropShadow(juce::Colour(0x66000000), 4, {2, 2})));
    ExpectPaintsShadow(*shadower, shadower->GetShadow(), {10, 8, 60, 20}, "40");

    shadower->setSize(240, 80);
    // The height goes from 40 to 80, so radius and both offsets double, the default off-y
    // included.
    EXPECT_EQ(Describe(shadower->GetShadow()), Describe(juce::DropShadow(juce::Colour(0x66000000), 8, {4, 4})));

    // Whole shadower with its child, to look at.
    PaintProbe whole(240, 80, juce::Colours::white, "whole");
    whole.PaintComponent(*shadower);
    EXPECT_EQ(whole.At(40, 18), kChildFill);
    // The background is white, so a red value below 255 means something was drawn at this point.
    EXPECT_LT(whole.At(72, 30).getRed(), 255);
}

TEST_F(ShadowerTest, RadiusAlphaAndStyle)
{
    auto tiny = Make("radius='0.5'");
    AddChild(*tiny, {10, 8, 60, 20});
    tiny->UpdateAfterChildrenLoading();
    // A radius below one pixel comes out as 1 and not as 0.
    EXPECT_EQ(tiny->GetShadow().radius, 1);

    struct Case {
        const char* alpha;
        juce::uint8 byte;
    };
    // Alpha is limited to the range 0 to 1 before it becomes a byte: 1.5 gives 255, -2 gives 0,
    // and 0.4 gives 0.4 * 255 = 102. The colour is ready after Create, so no child is needed.
    for (const Case c : {Case{"1.5", 255}, Case{"1", 255}, Case{"0", 0}, Case{"-2", 0}, Case{"0.4", 102}}) {
        auto shadower = Make(std::string("alpha='") + c.alpha + "'");
        EXPECT_EQ(shadower->GetShadow().colour, juce::Colours::black.withAlpha(c.byte)) << c.alpha;
    }

    // The style gets a document of its own, because Make replaces the fixture's document.
    auto styleDocument = xml_tools::ParseString("<style radius='6' off-y='R'/>", false);
    mShared.mPredefinedStyles["S"] = styleDocument->Root();
    mShared.mNumericConstants["R"] = 3.0;
    auto styled = Make("predefined-style='S' off-x='1'");
    // Radius 6 comes from the style, off-x 1 from the element, and off-y 3 from the style through
    // the numeric constant R.
    EXPECT_EQ(Describe(styled->GetShadow()), Describe(juce::DropShadow(juce::Colour(0x66000000), 6, {1, 3})));
    EXPECT_EQ(CExceptionMessage([&] { Make("predefined-style='Missing'"); }), "Style Missing not existing");
    EXPECT_THROW(Make("clip-shadow='maybe'"), Ondrel::CException);
}

TEST_F(ShadowerTest, ClipShadowKeepsTheChildRectangleClear)
{
    for (const bool clip : {false, true}) {
        // The offset of -8, -8 with a radius of 12 lets the shadow's area overlap the child's
        // rectangle, so a shadow drawn without regard for the child would be caught.
        auto shadower = Make(clip ? "radius='12' off-x='-8' off-y='-8' clip-shadow='true'" : "radius='12' off-x='-8' off-y='-8'");
        AddChild(*shadower, {30, 10, 60, 20});
        shadower->UpdateAfterChildrenLoading();
        PaintProbe probe(120, 40, juce::Colours::transparentBlack, clip ? "clipped" : "unclipped");
        // Only the wrapper's own content is painted, so any pixel inside the rectangle would be
        // shadow and not the child's fill.
        probe.Paint([&](juce::Graphics& g) { shadower->PaintContent(g); });
        int insideChild = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 30; x < 90; ++x)
                insideChild += probe.At(x, y).getAlpha() != 0 ? 1 : 0;
        // The rectangle has to stay clear in both runs, with clip-shadow and without it.
        EXPECT_EQ(insideChild, 0) << clip;
        EXPECT_GT(probe.CountPainted(), 100);
    }
}

TEST_F(ShadowerTest, ButtonToggleAndVisibilityShowOrHideTheShadow)
{
    struct Case {
        const char* mode;
        bool shownWhenOff;
        bool shownWhenOn;
    };
    // Mode 1 shows the shadow while the button is off, mode 2 while it is on, and mode 0 in both
    // states. The value -3 behaves like mode 2.
    for (const Case c : {Case{"1", true, false}, Case{"2", false, true}, Case{"0", true, true}, Case{"-3", false, true}}) {
        SCOPED_TRACE(c.mode);
        auto shadower = Make(std::string("toggle-mode='") + c.mode + "'");
        auto* button = AddChild<Button>(*shadower, {10, 8, 60, 20});
        shadower->UpdateAfterChildrenLoading();
        // The toggle rule is not applied by the build: even in mode 2, with the button still off,
        // the shadow is shown until the first toggle.
        EXPECT_TRUE(shadower->IsShadowShown());
        button->SetToggleState(true);
        EXPECT_EQ(shadower->IsShadowShown(), c.shownWhenOn);
        button->SetToggleState(false);
        EXPECT_EQ(shadower->IsShadowShown(), c.shownWhenOff);
        // A hidden button hides the shadow in every mode. Showing it again goes back to the toggle
        // rule, so in mode 2 the shadow stays hidden because the button is off.
        button->setVisible(false);
        EXPECT_FALSE(shadower->IsShadowShown());
        button->setVisible(true);
        EXPECT_EQ(shadower->IsShadowShown(), c.shownWhenOff);
    }

    // A child hidden before the build keeps its shadow until its visibility event.
    auto shadower = Make("");
    SmartComponent* child = AddChild(*shadower, {10, 8, 60, 20});
    child->setVisible(false);
    shadower->UpdateAfterChildrenLoading();
    EXPECT_TRUE(shadower->IsShadowShown());
    PaintProbe probe(120, 40);
    probe.Paint([&](juce::Graphics& g) { shadower->PaintContent(g); });
    EXPECT_GT(probe.CountPainted(), 0);
    // This call after the build, not the one before it, takes the shadow away.
    child->setVisible(false);
    EXPECT_FALSE(shadower->IsShadowShown());
    PaintProbe hidden(120, 40);
    hidden.Paint([&](juce::Graphics& g) { shadower->PaintContent(g); });
    EXPECT_EQ(hidden.CountPainted(), 0);
}

TEST_F(ShadowerTest, OneChildOnlyAndNoHeightYet)
{
    // Neither Make nor AddChild objects to the number of children; the check comes in
    // UpdateAfterChildrenLoading, with the same message for none and for two.
    auto none = Make("");
    EXPECT_EQ(CExceptionMessage([&] { none->UpdateAfterChildrenLoading(); }),
              "Shadower component Wrap must have only one child.");
    auto two = Make("");
    AddChild(*two, {0, 0, 10, 10}, "A");
    AddChild(*two, {10, 0, 10, 10}, "B");
    EXPECT_EQ(CExceptionMessage([&] { two->UpdateAfterChildrenLoading(); }),
              "Shadower component Wrap must have only one child.");

    // Built at height 0: the sizes become fractions at the first layout with a height.
    auto flat = Make("radius='4' off-x='2' off-y='1'", 120, 0);
    AddChild(*flat, {10, 0, 60, 0});
    EXPECT_NO_THROW(flat->UpdateAfterChildrenLoading());
    // The given sizes are taken as they are at this first real height, so a radius of 4 becomes
    // the fraction 4 / 40 = 0.1.
    flat->setSize(120, 40);
    EXPECT_EQ(Describe(flat->GetShadow()), Describe(juce::DropShadow(juce::Colour(0x66000000), 4, {2, 1})));
    // The width stays at 120, so the doubling comes from the height alone: 0.1 * 80 = 8 for the
    // radius, and the offsets go from 2 and 1 to 4 and 2.
    flat->setSize(120, 80);
    EXPECT_EQ(Describe(flat->GetShadow()), Describe(juce::DropShadow(juce::Colour(0x66000000), 8, {4, 2})));
}

TEST_F(GlowerTest, RequiredAttributesAndOneChild)
{
    // Both attributes are required and have no default; each call leaves out one of them, and
    // Create itself throws.
    EXPECT_EQ(CExceptionMessage([&] { Make("glow-color='ffffffff'"); }),
              "Wrap: Attribute (glow-thickness) required not defined");
    EXPECT_EQ(CExceptionMessage([&] { Make("glow-thickness='4'"); }),
              "Wrap: Attribute (glow-color) required not defined");
    auto two = Make("glow-thickness='4' glow-color='ff00ff00'");
    AddChild(*two, {0, 0, 10, 10}, "A");
    AddChild(*two, {10, 0, 10, 10}, "B");
    EXPECT_EQ(CExceptionMessage([&] { two->UpdateAfterChildrenLoading(); }),
              "Glower component Wrap must have only one child.");
}

TEST_F(GlowerTest, OutlineFollowsTheChildsCornersAndGlowScales)
{
    auto glower = Make("glow-thickness='8' glow-color='ff00e0ff'");
    SmartComponent* child = AddChild(*glower, {20, 10, 80, 20});
    child->SetCornerRadius(6.0f);
    // With no corner flagged the radius of 6 has no effect, so the outline is a plain rectangle.
    child->SetCornerFlags(0);
    glower->UpdateAfterChildrenLoading();
    juce::Path rectangle;
    rectangle.addRectangle(juce::Rectangle<float>(20, 10, 80, 20));
    EXPECT_EQ(glower->GetChildOutline(), rectangle);
    // Changed after the build without another update, so the outline has to follow the child's
    // present corners.
    child->SetCornerFlags(ADrawable::kTop);
    juce::Path rounded;
    // The four flags are top left, top right, bottom left and bottom right, so only the top
    // corners are rounded.
    rounded.addRoundedRectangle(20, 10, 80, 20, 6, 6, true, true, false, false);
    EXPECT_EQ(glower->GetChildOutline(), rounded);
    EXPECT_FLOAT_EQ(glower->GetGlowSize(), 8.0f);
    glower->setSize(240, 80);
    // The thickness of 8 at height 40 is a fifth of the height, which gives 16 at height 80.
    EXPECT_FLOAT_EQ(glower->GetGlowSize(), 16.0f);
    // Back to the build size, so that the painting below can be compared with the outline made
    // above and a glow of 8.
    glower->setSize(120, 40);

    // The glow painter's pixels: the four halo strokes, then the outline one pixel wide.
    PaintProbe painted(120, 40, juce::Colours::black, "glow");
    painted.Paint([&](juce::Graphics& g) { glower->PaintContent(g); });
    PaintProbe direct(120, 40, juce::Colours::black);
    direct.Paint([&](juce::Graphics& g) {
        ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(
            g, rounded, juce::Colour(0xff00e0ff),
            juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), 8.0f);
    });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(painted.At(x, y), direct.At(x, y)) << x << "," << y;
    // On the outline the colour (the one-pixel stroke straddles two rows); three pixels out a faint halo; far away nothing.
    EXPECT_GT(painted.At(60, 10).getGreen(), 100); // half the outline pixel
    const juce::Colour halo = painted.At(60, 7);
    EXPECT_GT(halo.getBlue(), 0);
    EXPECT_LT(halo.getBlue(), 60);
    // Nine rows above the edge the glow has ended, and the background is untouched.
    EXPECT_EQ(painted.At(60, 1), juce::Colours::black);
    PaintProbe whole(120, 40, juce::Colours::black, "whole");
    whole.PaintComponent(*glower);
    // The direct drawing above gets the shared look-and-feel from GetInstance, so it is destroyed
    // only after the last painting.
    CSingleton<ALookAndFeel>::DestroyInstance();
}

} // namespace
