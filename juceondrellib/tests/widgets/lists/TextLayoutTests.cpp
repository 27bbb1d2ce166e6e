/*
 * Checks how a text drawable arranges its glyphs and measures its text: cutting with or without an
 * ellipsis, shrinking the font, breaking and placing lines, and the resulting widths. Placed reads
 * a drawable's attributes and gives it a rectangle, LayOut asks it for glyphs, and Characters
 * turns those back into a string. The expectations then look at the characters, the bounding boxes
 * and the glyph heights, so no image is painted. Widths are taken from the drawable's own font
 * where a case depends on them, which keeps the tests independent of the installed typeface.
 */
#include "graphics/drawables/TextDrawable.h"

#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;

namespace {

using Rect = juce::Rectangle<float>;

const std::string kLongText = "The quick brown fox jumps over the lazy dog and keeps on running far away";

// Reads the characters in glyph order, so it shows what was laid out after cutting and
// upper-casing, not the text passed in.
juce::String Characters(const juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (const auto& glyph : glyphs)
        text += juce::String::charToString(glyph.getCharacter());
    return text;
}

juce::GlyphArrangement LayOut(const TextDrawable& drawable, const std::string& text)
{
    juce::GlyphArrangement glyphs;
    // The last argument permits an ellipsis. It appears only if the drawable's attributes ask for
    // one too.
    drawable.LayOutGlyphs(glyphs, text, true);
    return glyphs;
}

TextDrawable Placed(const std::string& attributes, const Rect& rect)
{
    TextDrawable drawable;
    ReadDrawable(drawable, attributes);
    // The outer area is larger than the rectangles used here, so the layout is limited by rect
    // alone.
    drawable.SetBounds({0, 0, 400, 400});
    drawable.SetRelativeBounds(rect);
    return drawable;
}

} // namespace

TEST(TextLayout, SingleLineIsCutWithOrWithoutEllipsis)
{
    const Rect r(10, 10, 80, 20);
    const TextDrawable cut = Placed("text-ellipsize='0'", r);
    juce::GlyphArrangement plain = LayOut(cut, kLongText);
    ASSERT_GT(plain.getNumGlyphs(), 3);
    EXPECT_FALSE(Characters(plain).contains("..."));
    EXPECT_TRUE(juce::String(kLongText).startsWith(Characters(plain)));
    // A count of -1 takes in all glyphs to the end, and false leaves whitespace out of the box.
    // The limit is 10 + 80 = 90, with half a pixel of tolerance.
    EXPECT_LE(plain.getBoundingBox(0, -1, false).getRight(), r.getRight() + 0.5f);

    const TextDrawable ellipsis = Placed("text-ellipsize='1'", r);
    const juce::String withDots = Characters(LayOut(ellipsis, kLongText));
    EXPECT_TRUE(withDots.endsWith("...")) << withDots;
    // Measuring may refuse the ellipsis.
    juce::GlyphArrangement refused;
    ellipsis.LayOutGlyphs(refused, kLongText, false);
    EXPECT_FALSE(Characters(refused).contains("..."));
}

TEST(TextLayout, ReduceSwitchShrinksTheFontToTheDrawnText)
{
    TextDrawable probe;
    const float width = probe.GetFont().getStringWidthFloat("Reduce me");
    // The room is half the width the text needs at the default height of 14, so the font has to
    // come down to about 7.
    const TextDrawable reduced = Placed("text-auto-reduce-fontsize='1'", {0, 0, width / 2, 30});
    juce::GlyphArrangement glyphs = LayOut(reduced, "Reduce me");
    ASSERT_GT(glyphs.getNumGlyphs(), 0);
    EXPECT_NEAR(glyphs.getGlyph(0).getBounds().getHeight(), 7.0f, 0.05f);
    // The text is shrunk and not cut: every character is still there.
    EXPECT_EQ(Characters(glyphs), "Reduce me");

    const TextDrawable kept = Placed("text-auto-reduce-fontsize='false'", {0, 0, width / 2, 30});
    EXPECT_NEAR(LayOut(kept, "Reduce me").getGlyph(0).getBounds().getHeight(), 14.0f, 0.05f);

    // Upper-cased text is measured as it is drawn, so it fits.
    const float lowerWidth = probe.GetFont().getStringWidthFloat("wide label");
    // The rectangle is exactly as wide as the lower-case text. Measuring that text instead of the
    // capitals would find nothing to shrink, and the capitals could run over the edge.
    const TextDrawable upper = Placed("text-auto-reduce-fontsize='1' text-uppercase='1'", {0, 0, lowerWidth, 30});
    juce::GlyphArrangement upperGlyphs = LayOut(upper, "wide label");
    EXPECT_EQ(Characters(upperGlyphs), "WIDE LABEL");
    EXPECT_LE(upperGlyphs.getBoundingBox(0, -1, true).getWidth(), lowerWidth + 0.5f);
}

TEST(TextLayout, SeveralLinesEndAtAWordBoundaryWithAnEllipsis)
{
    const Rect r(0, 0, 120, 40);
    const TextDrawable overflowing = Placed("text-multiline='1' text-ellipsize='1'", r);
    const juce::String laidOut = Characters(LayOut(overflowing, kLongText));
    ASSERT_TRUE(laidOut.endsWith("...")) << laidOut;
    const juce::String kept = laidOut.dropLastCharacters(3);
    // The kept words are the text's beginning and end where a word ends.
    juce::String flattened = juce::String(kLongText);
    EXPECT_TRUE(flattened.startsWith(kept.removeCharacters("\n"))) << kept;
    // Line breaks are taken out before counting, so the length is also a position in the source
    // text. A space there proves that the last kept word is whole.
    EXPECT_EQ(flattened[kept.removeCharacters("\n").length()], ' ');
    juce::GlyphArrangement glyphs = LayOut(overflowing, kLongText);
    EXPECT_LE(glyphs.getBoundingBox(0, -1, false).getRight(), r.getRight() + 0.5f);

    const TextDrawable uncut = Placed("text-multiline='1'", r);
    EXPECT_FALSE(Characters(LayOut(uncut, kLongText)).contains("..."));
}

TEST(TextLayout, SeveralLinesArePlacedVerticallyByTheJustification)
{
    // The rectangle spans y from 50 to 250, so an offset that was forgotten would show in each of
    // the three checks.
    const Rect r(0, 50, 200, 200);
    const std::string text = "first line\nsecond line";
    const struct {
        const char* justify;
        std::function<void(const Rect& box)> check;
    } cases[] = {
        {"36", [&](const Rect& box) { EXPECT_NEAR(box.getCentreY(), r.getCentreY(), 0.5f); }},
        {"9", [&](const Rect& box) { EXPECT_NEAR(box.getY(), r.getY(), 0.01f); }},
        {"17", [&](const Rect& box) { EXPECT_NEAR(box.getBottom(), r.getBottom(), 0.01f); }},
    };
    for (const auto& c : cases) {
        const TextDrawable drawable = Placed(std::string("text-multiline='1' text-justify='") + c.justify + "'", r);
        c.check(LayOut(drawable, text).getBoundingBox(0, -1, true));
    }
}

TEST(TextLayout, FittedTextShrinksWhileItHasTooManyLines)
{
    // Three lines are too many for a limit of one, so the font shrinks from 14 and stops between
    // 7.85 and 8.
    const TextDrawable fitted = Placed("text-fitted='1' text-fitted-max-lines='1'", {0, 0, 300, 100});
    juce::GlyphArrangement glyphs = LayOut(fitted, "one\ntwo\nthree");
    ASSERT_GT(glyphs.getNumGlyphs(), 0);
    const float height = glyphs.getGlyph(0).getBounds().getHeight();
    EXPECT_LE(height, 8.0f);
    EXPECT_GT(height, 7.85f);

    // The same text within its line limit keeps the full height.
    const TextDrawable roomy = Placed("text-fitted='1' text-fitted-max-lines='3'", {0, 0, 300, 100});
    EXPECT_NEAR(LayOut(roomy, "one\ntwo\nthree").getGlyph(0).getBounds().getHeight(), 14.0f, 0.05f);
}

TEST(TextLayout, TextWidthOfNothingIsEmpty)
{
    const TextDrawable drawable = Placed("", {10, 10, 100, 20});
    EXPECT_EQ(drawable.GetTextWidth("", true), Rect());
    const Rect box = drawable.GetTextWidth("Label", true);
    EXPECT_GT(box.getWidth(), 10.0f);
    // The box sits at its place in the rectangle: the centre is 10 + 100 ÷ 2 = 60.
    EXPECT_NEAR(box.getCentreX(), 60.0f, 1.0f);
    // A trailing space counts towards the width.
    const Rect spaced = drawable.GetTextWidth("Label ", true);
    EXPECT_GT(spaced.getWidth(), box.getWidth());

    const TextDrawable other = Placed("text-multiline='0' text-fitted='0'", {0, 0, 10, 10});
    TextDrawable unknown = other;
    // A layout value the drawable does not know measures as an empty rectangle, even for text that
    // has a width.
    unknown.SetLayout(7);
    EXPECT_EQ(unknown.GetTextWidth("x", true), Rect());
}
