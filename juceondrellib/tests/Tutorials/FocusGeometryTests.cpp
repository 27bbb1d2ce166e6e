/*
 * Pins the integer geometry of the focus overlay: scaled design rectangles grow to whole pixels,
 * holes stay 4 pixels inside the overlay, and the focus colour decides between black and white
 * text. The functions are called without an object, so the tests share no state.
 */
#include "Tutorials/FocusGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Ondrel::JuceOndrelLib::Tutorials;

TEST(FocusGeometry, ScalesDesignRectanglesOutwards)
{
    EXPECT_EQ(FocusGeometry::ScaleOutwards(10, 10, 20, 30, 1.0f), (IntRect{10, 10, 20, 30}));
    EXPECT_EQ(FocusGeometry::ScaleOutwards(3, 3, 3, 3, 0.5f), (IntRect{1, 1, 2, 2})); // 1.5..3 -> 1..3
    // The left edge at -1.5 goes down to -2 and the bottom at 0.5 goes up to 1, so the sides round
    // apart.
    EXPECT_EQ(FocusGeometry::ScaleOutwards(-3, 0, 3, 1, 0.5f), (IntRect{-2, 0, 2, 1}));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Both x and the right edge stop at kMax instead of overflowing, which leaves a width of 0.
    const IntRect huge = FocusGeometry::ScaleOutwards(kMax, 0, kMax, 1, 2.0f);
    EXPECT_EQ(huge.x, kMax);
    EXPECT_EQ(huge.w, 0);
    EXPECT_EQ(FocusGeometry::ScaleOutwards(-kMax, 0, 1, 1, 2.0f).x, std::numeric_limits<int32_t>::lowest());
}

TEST(FocusGeometry, HolesKeepClearOfTheBorders)
{
    const struct {
        juce::Rectangle<int> hole;
        juce::Rectangle<int> expected;
    } cases[] = {
        {{0, 0, 100, 50}, {4, 4, 96, 46}},          // from the top-left corner
        {{900, 500, 100, 100}, {900, 500, 96, 96}}, // to the bottom-right corner
        {{4, 10, 20, 20}, {4, 10, 20, 20}},         // already 4 pixels in
        {{100, 100, 50, 50}, {100, 100, 50, 50}},   // inside
        {{0, 0, 1000, 600}, {4, 4, 992, 592}},      // the whole overlay
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(FocusGeometry::InsetHole(testCase.hole, 1000, 600), testCase.expected) << testCase.hole.toString();
}

TEST(FocusGeometry, TextIsBlackOnlyOnBrightFocusColours)
{
    EXPECT_EQ(FocusGeometry::TextColourFor(juce::Colour(0xffffff00)), juce::Colours::black);
    // One channel at 230 is enough for black while three at 229 stay white, so the channels are
    // not averaged.
    EXPECT_EQ(FocusGeometry::TextColourFor(juce::Colour::fromRGB(230, 0, 0)), juce::Colours::black);
    EXPECT_EQ(FocusGeometry::TextColourFor(juce::Colour::fromRGB(229, 229, 229)), juce::Colours::white);
}

} // namespace
