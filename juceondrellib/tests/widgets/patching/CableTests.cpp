// The patch cable's drawing (shade table, tube passes, bounds and repaint
// areas) and its rope physics (reset, sub-steps, sag, hover fade).
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"
#include "widgets/patching/Physics.h"

#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::PaintProbe;

namespace {

std::vector<CableParticle> ParticlesAt(const std::vector<juce::Point<double>>& points)
{
    std::vector<CableParticle> particles(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        particles[i].x = points[i].x;
        particles[i].y = points[i].y;
    }
    return particles;
}

// The deepest point of the chain below the straight line between its ends.
double Sag(const CableRope& rope)
{
    const auto& particles = rope.GetParticles();
    double deepest = 0.0;
    for (const CableParticle& p : particles)
        deepest = std::max(deepest, p.y - particles.front().y);
    return deepest;
}

// Steps a rope for the given simulated seconds, one second per call.
void Settle(CableRope& rope, int seconds, double startMs = 0.0)
{
    for (int second = 1; second <= seconds; ++second)
        rope.Step(startMs + second * 1000.0);
}

} // namespace

TEST(CableStyle, PassesNarrowAndLightenTowardsTheCore)
{
    struct Case {
        int thickness;
        std::vector<CableStyle::Pass> passes;
    };
    const std::vector<Case> cases = {
        {5, {{10.0f / 3.0f, 0, true}, {7.0f / 3.0f, 170, false}, {4.0f / 3.0f, 255, false}}},
        {1, {{2.0f / 3.0f, 0, true}}},
        {2, {{4.0f / 3.0f, 255, true}}},
        {8, {{16.0f / 3.0f, 0, true}, {13.0f / 3.0f, 85, false}, {10.0f / 3.0f, 170, false}, {7.0f / 3.0f, 255, false}}},
    };
    for (const Case& c : cases) {
        const std::vector<CableStyle::Pass> passes = CableStyle::PassesFor(c.thickness);
        ASSERT_EQ(passes.size(), c.passes.size()) << "thickness " << c.thickness;
        for (size_t k = 0; k < passes.size(); ++k) {
            EXPECT_NEAR(passes[k].width, c.passes[k].width, 1e-4) << "thickness " << c.thickness << " pass " << k;
            EXPECT_EQ(passes[k].shade, c.passes[k].shade) << "thickness " << c.thickness << " pass " << k;
            EXPECT_EQ(passes[k].halfAlpha, c.passes[k].halfAlpha) << "thickness " << c.thickness << " pass " << k;
        }
    }
}

TEST(CableStyle, ShadeTableRunsFromTheDarkEdgeToTheLightCore)
{
    CableStyle style("cable");
    const juce::Colour base = juce::Colour::fromHSV(0.6f, 0.8f, 0.6f, 1.0f);
    style.SetColour(base);
    const auto& shades = style.GetShades();
    const juce::Colour dark = juce::Colour::fromHSV(0.6f, 0.8f, 0.3f, 1.0f);
    EXPECT_NEAR(shades[0].getRed(), dark.getRed(), 1);
    EXPECT_NEAR(shades[0].getGreen(), dark.getGreen(), 1);
    EXPECT_NEAR(shades[0].getBlue(), dark.getBlue(), 1);
    const juce::Colour light = juce::Colour::fromHSV(0.6f, 0.4f, 1.0f, 1.0f);
    EXPECT_NEAR(shades[255].getRed(), light.getRed(), 1);
    EXPECT_NEAR(shades[255].getBlue(), light.getBlue(), 1);
    for (size_t i = 1; i < 256; ++i) {
        EXPECT_GE(shades[i].getRed(), shades[i - 1].getRed()) << i;
        EXPECT_EQ(shades[i].getAlpha(), 255) << i;
    }
    // Black stays black to the core.
    style.SetColour(juce::Colours::black);
    EXPECT_EQ(style.GetShades()[255], juce::Colours::black);
    EXPECT_EQ(style.GetShades()[0], juce::Colours::black);
}

TEST(CableStyle, TakesNoMouseClicksAndKeepsItsWidth)
{
    CableStyle style("cable");
    bool self = true, children = true;
    style.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    style.setBounds(0, 0, 50, 40);
    style.SetWidth(12);
    EXPECT_EQ(style.GetThickness(), 12);
    EXPECT_EQ(style.getWidth(), 50);
}

TEST(CableStyle, PaintsAShadedTubeAndNothingWhenTransparent)
{
    const std::vector<juce::Point<double>> line = {{10.0, 30.0}, {60.0, 40.0}, {110.0, 30.0}};
    for (const juce::Colour base : {juce::Colour(0xffd04020), juce::Colour(0x00d04020)}) {
        CableStyle style("cable");
        style.setVisible(true);
        style.SetWidth(12);
        style.SetColour(base);
        style.SetPoints(ParticlesAt(line));
        PaintProbe probe(style.getWidth(), style.getHeight(), juce::Colours::transparentBlack,
                         base.getAlpha() == 0 ? "transparent" : "opaque");
        probe.PaintComponent(style);
        if (base.getAlpha() == 0) {
            EXPECT_EQ(probe.CountPainted(), 0);
            continue;
        }
        probe.Save();
        // The core along the line is lighter than the tube's edge; the edge is half transparent.
        const juce::Point<int> middle = juce::Point<int>(60, 40) - style.getPosition();
        const juce::Colour core = probe.At(middle.x, middle.y);
        const juce::Colour edge = probe.At(middle.x, middle.y - 3);
        EXPECT_EQ(core.getAlpha(), 255);
        EXPECT_GT(core.getBrightness(), edge.getBrightness() + 0.2f);
        EXPECT_LT(probe.At(middle.x, middle.y + 4).getAlpha(), 200);
        EXPECT_EQ(probe.At(middle.x, middle.y + 7).getAlpha(), 0);
    }
}

// A cable at rest is blended from a picture of its tube: the same look as the
// strokes it replaces, over any background; moving or scaled, it is stroked.
TEST(CableStyle, RestingPictureLooksLikeTheStrokesAndIsDroppedWhenTheCableChanges)
{
    const std::vector<juce::Point<double>> sag = {{10.0, 20.0}, {60.0, 90.0}, {120.0, 95.0}, {200.0, 30.0}};
    CableStyle style("cable");
    style.setVisible(true);
    style.SetWidth(12);
    style.SetColour(juce::Colour(0xff2080d0));
    style.SetPoints(ParticlesAt(sag));
    // A striped, partly transparent background, so that every blend shows.
    const auto paintOnStripes = [&style](juce::Image& image, float scale) {
        juce::Graphics g(image);
        for (int x = 0; x < image.getWidth(); x += 6)
            g.setColour(juce::Colour::fromHSV(static_cast<float>(x % 60) / 60.0f, 0.7f, 0.8f, x % 12 == 0 ? 1.0f : 0.6f)),
                g.fillRect(x, 0, 6, image.getHeight());
        g.addTransform(juce::AffineTransform::scale(scale));
        style.PaintContent(g);
    };
    const auto blank = [&style](int scale) {
        return juce::Image(juce::Image::ARGB, style.getWidth() * scale, style.getHeight() * scale, true);
    };
    juce::Image stroked = blank(1), pictured = blank(1);
    paintOnStripes(stroked, 1.0f); // just moved: stroked
    EXPECT_FALSE(style.HasRestingPicture());
    // At rest but scaled: stroked again, no picture made.
    juce::Image doubled = blank(2);
    paintOnStripes(doubled, 2.0f);
    EXPECT_FALSE(style.HasRestingPicture());
    EXPECT_EQ(doubled.getPixelAt(126, 161).getAlpha(), 255); // the opaque core over a half-transparent stripe
    paintOnStripes(pictured, 1.0f); // at rest: the picture
    EXPECT_TRUE(style.HasRestingPicture());
    int largest = 0, differing = 0;
    for (int y = 0; y < stroked.getHeight(); ++y)
        for (int x = 0; x < stroked.getWidth(); ++x) {
            const juce::PixelARGB a = stroked.getPixelAt(x, y).getPixelARGB();
            const juce::PixelARGB b = pictured.getPixelAt(x, y).getPixelARGB();
            const int difference = std::max({std::abs(a.getAlpha() - b.getAlpha()), std::abs(a.getRed() - b.getRed()),
                                             std::abs(a.getGreen() - b.getGreen()), std::abs(a.getBlue() - b.getBlue())});
            largest = std::max(largest, difference);
            differing += difference > 0 ? 1 : 0;
        }
    // Blending the passes first and then the picture rounds apart by a level or two at most.
    EXPECT_LE(largest, 2) << differing << " pixels differ";

    // A new colour, thickness or shape, or hiding the cable, drops the picture.
    const std::vector<std::function<void()>> changes = {
        [&] { style.SetColour(juce::Colour(0xffd04020)); }, [&] { style.SetWidth(8); },
        [&] { style.SetPoints(ParticlesAt(sag)); }, [&] { style.setVisible(false); }};
    for (size_t c = 0; c < changes.size(); ++c) {
        style.setVisible(true);
        juce::Image image = blank(1);
        paintOnStripes(image, 1.0f);
        paintOnStripes(image, 1.0f);
        ASSERT_TRUE(style.HasRestingPicture()) << "change " << c;
        changes[c]();
        EXPECT_FALSE(style.HasRestingPicture()) << "change " << c;
    }
}

TEST(CableStyle, SetPointsMovesTheBoundsOnlyBeyondTheToleranceAndRepaintsTheChangedSegments)
{
    CableStyle style("cable");
    style.setVisible(true);
    style.SetWidth(4);
    style.SetPoints(ParticlesAt({{100.4, 50.6}, {150.0, 80.0}, {200.0, 50.0}}));
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(90, 40, 120, 50));
    EXPECT_EQ(style.GetPoints()[0], juce::Point<int>(100, 51));
    // The polyline is in the component's own coordinates.
    EXPECT_EQ(style.GetPolyline().getBounds(), juce::Rectangle<float>(10.0f, 10.0f, 100.0f, 30.0f));
    // The first call had no old segments: the new ones, each enlarged by the thickness.
    EXPECT_EQ(style.GetLastRepaintArea(), juce::Rectangle<int>(6, 6, 108, 38));

    // A box grown by 5 to 15 pixels on every side keeps the bounds (the margin is 10)...
    style.SetPoints(ParticlesAt({{94.0, 44.0}, {150.0, 86.0}, {206.0, 44.0}}));
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(90, 40, 120, 50));
    // ... and a shift of a few pixels sets them again.
    style.SetPoints(ParticlesAt({{103.0, 50.0}, {150.0, 80.0}, {200.0, 50.0}}));
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(93, 40, 117, 50));

    // One end drops: the repaint covers the old and new segments' boxes, inside the bounds' margin.
    style.SetPoints(ParticlesAt({{0.0, 0.0}, {100.0, 0.0}, {200.0, 0.0}, {300.0, 0.0}}));
    style.SetPoints(ParticlesAt({{0.0, 0.0}, {100.0, 0.0}, {200.0, 0.0}, {300.0, 8.0}}));
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(-10, -10, 320, 28));
    EXPECT_EQ(style.GetLastRepaintArea(), juce::Rectangle<int>(6, 6, 308, 16));

    // A hidden cable repaints nothing.
    style.setVisible(false);
    style.SetPoints(ParticlesAt({{10.0, 10.0}, {20.0, 10.0}, {40.0, 10.0}}));
    EXPECT_TRUE(style.GetLastRepaintArea().isEmpty());
}

TEST(CableRope, ResetLaysTheChainStraightWithFixedEnds)
{
    Physics physics;
    CableRope rope("cable", &physics, 10.0, 20.0, 10.0, 20.0);
    ASSERT_EQ(rope.GetParticles().size(), 40u);
    for (const CableParticle& p : rope.GetParticles()) {
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 20.0);
    }
    rope.Reset(0.0, 0.0, 390.0, 0.0);
    const auto& particles = rope.GetParticles();
    EXPECT_DOUBLE_EQ(particles[13].x, 130.0);
    EXPECT_FALSE(particles.front().movable);
    EXPECT_FALSE(particles.back().movable);
    EXPECT_TRUE(particles[1].movable);
    EXPECT_EQ(particles.front().previous, nullptr);
    EXPECT_EQ(particles[1].previous, &particles[0]);
    EXPECT_EQ(particles.back().next, nullptr);
    EXPECT_DOUBLE_EQ(particles[5].inverseMass, 100.0);

    Settle(rope, 5);
    EXPECT_EQ(rope.GetParticles().front().x, 0.0);
    EXPECT_EQ(rope.GetParticles().front().y, 0.0);
    EXPECT_EQ(rope.GetParticles().back().x, 390.0);
    EXPECT_EQ(rope.GetParticles().back().y, 0.0);
}

TEST(CableRope, SubStepsFollowTheElapsedTime)
{
    Physics physics;
    CableRope rope("cable", &physics, 0.0, 0.0, 100.0, 0.0);
    struct Case {
        double now;
        int subSteps;
    };
    // The first step after creation runs the maximum.
    for (const Case c : {Case{1.0, 1}, Case{1000.0, 99}, Case{1005.0, 1}, Case{3005.0, 100}, Case{2000.0, 1},
                         Case{2050.0, 5}}) {
        rope.Step(c.now);
        EXPECT_EQ(rope.GetLastSubStepCount(), c.subSteps) << "at " << c.now;
        EXPECT_EQ(rope.GetLastStepTime(), c.now);
    }
}

TEST(CableRope, ChainSettlesIntoASagThatDeepensWithGravityTimesMassOverSpringStrength)
{
    const auto settledSag = [](double gravity, double mass, double spring) {
        Physics physics;
        physics.gravity = gravity;
        physics.mass = mass;
        physics.springStrength = spring;
        physics.fingerActive = false;
        CableRope rope("cable", &physics, 0.0, 0.0, 390.0, 0.0);
        Settle(rope, 20);
        return Sag(rope);
    };
    // Springs without rest length: a parabola of depth (G m / S) (N - 1)^2 / 8.
    const double expected = 500.0 * 0.01 / 15.0 * 39.0 * 39.0 / 8.0;
    const double base = settledSag(500.0, 0.01, 15.0);
    EXPECT_NEAR(base, expected, 1.0);
    EXPECT_NEAR(settledSag(1000.0, 0.01, 15.0), 2.0 * base, 1.0);
    EXPECT_NEAR(settledSag(500.0, 0.02, 15.0), 2.0 * base, 1.0);
    EXPECT_NEAR(settledSag(500.0, 0.01, 30.0), 0.5 * base, 1.0);
    // A zero mass freezes the chain.
    EXPECT_EQ(settledSag(500.0, 0.0, 15.0), 0.0);
}

TEST(CableRope, FingerPushesTheCableAside)
{
    Physics physics;
    CableRope free("free", &physics, 0.0, 0.0, 390.0, 0.0);
    Settle(free, 20);
    const double restY = free.GetParticles()[20].y;
    CableRope pushed("pushed", &physics, 0.0, 0.0, 390.0, 0.0);
    physics.fingerX = pushed.GetParticles()[20].x;
    physics.fingerY = restY + 30.0; // below the cable's rest: pushes it up
    Settle(pushed, 20);
    EXPECT_LT(pushed.GetParticles()[20].y, restY - 5.0);
}

TEST(CableRope, HoverFadeWithTheFingerOff)
{
    Physics physics;
    physics.fingerActive = false;
    physics.gravity = 0.0; // a straight cable: distances are easy to place
    CableRope rope("cable", &physics, 0.0, 100.0, 390.0, 100.0);
    CableStyle& style = rope.GetStyle();
    EXPECT_EQ(style.getAlpha(), 1.0f);

    // Pointer far away: the first step sets a full cable to 0.8.
    physics.fingerX = 1000.0;
    physics.fingerY = 1000.0;
    double now = 1000.0;
    rope.Step(now);
    EXPECT_NEAR(style.getAlpha(), 0.8f, 0.003f);

    // Pointer 40 pixels below the middle: nothing until 301 ms after it was last opaque.
    physics.fingerX = 195.0;
    physics.fingerY = 140.0;
    rope.Step(now += 300.0);
    EXPECT_NEAR(style.getAlpha(), 0.8f, 0.003f);
    rope.Step(now += 1.0);
    EXPECT_NEAR(style.getAlpha(), 0.7f, 0.003f);
    for (int step = 0; step < 10; ++step)
        rope.Step(now += 25.0);
    EXPECT_NEAR(style.getAlpha(), 0.2f, 0.003f);

    // Near an end it comes back up to 0.8 and stays there.
    physics.fingerX = 10.0;
    physics.fingerY = 110.0;
    for (int step = 0; step < 10; ++step)
        rope.Step(now += 25.0);
    EXPECT_NEAR(style.getAlpha(), 0.8f, 0.003f);

    // A held cable is left alone; so is every cable with the finger on.
    physics.fingerX = 195.0;
    physics.fingerY = 140.0;
    rope.SetHeld(true);
    rope.Step(now += 1000.0);
    EXPECT_NEAR(style.getAlpha(), 0.8f, 0.003f);
    rope.SetHeld(false);
    physics.fingerActive = true;
    style.setAlpha(1.0f);
    rope.Step(now += 1000.0);
    EXPECT_EQ(style.getAlpha(), 1.0f);
}
