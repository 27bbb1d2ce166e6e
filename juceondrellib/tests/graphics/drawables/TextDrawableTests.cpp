/*
 * Checks how a TextDrawable turns its attributes, its parent chain and the GUI scale into a font,
 * a layout and painted pixels. Attribute strings go in through ReadDrawable or single values
 * through the attributes map; the results come back from getters, laid-out glyphs or a PaintProbe
 * that the drawable was painted into. The painting tests for rotation, mirroring and glow hold no
 * reference picture: they paint two drawables that differ in one attribute and relate their
 * pixels. Tests that depend on the scale attach an OndrelContext before they read or set a size.
 * Bounds are set before anything is painted or laid out.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/TextDrawable.h"

#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext;

namespace {

using Rect = juce::Rectangle<float>;

// Share of the text's opaque pixels in `plain` whose image under the turn
// (clockwise by a quarter about pivot) is painted in `turned`.
double ShareFoundAfterQuarterTurn(const PaintProbe& plain, const PaintProbe& turned, juce::Point<float> pivot)
{
    int opaque = 0, found = 0;
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) {
            // Only the solid core of the letters is followed, while the match below accepts alpha
            // above 60. Antialiased edges come out differently once turned and would otherwise
            // count as losses.
            if (plain.At(x, y).getAlpha() < 200)
                continue;
            ++opaque;
            // Works on pixel centres, hence the 0.5. With y pointing down, a clockwise quarter
            // turn takes (cx, cy) to (-cy, cx): about (100, 100), pixel (120, 95) has the offset
            // (20.5, -4.5) and lands on (104, 120).
            const float cx = static_cast<float>(x) + 0.5f - pivot.x, cy = static_cast<float>(y) + 0.5f - pivot.y;
            // floor and not a plain cast, which would round -0.5 up to 0 and take a point outside
            // the picture for one in the first row or column.
            const int tx = static_cast<int>(std::floor(pivot.x - cy)), ty = static_cast<int>(std::floor(pivot.y + cx));
            if (tx >= 0 && ty >= 0 && tx < turned.Width() && ty < turned.Height() && turned.At(tx, ty).getAlpha() > 60)
                ++found;
        }
    }
    // A blank picture gives 0 instead of a division by zero, so it fails the check for a high
    // share.
    return opaque > 0 ? static_cast<double>(found) / opaque : 0.0;
}

} // namespace

TEST(TextDrawable, WithoutAColourAnywhereNothingIsPainted)
{
    TextDrawable parent, child;
    child.SetParent(&parent);
    ReadDrawable(parent, "text='Hello' text-fontsize='20'");
    child.SetBounds({0, 0, 100, 40});
    // The child has text through its parent, but neither of them has a colour, and that alone
    // makes it invisible.
    EXPECT_TRUE(child.IsInvisible());
    PaintProbe probe(100, 40);
    probe.PaintDrawable(child);
    EXPECT_EQ(probe.CountPainted(), 0);

    // Set on the parent after the child was linked and painted: the child looks its colour up when
    // asked and keeps no earlier answer.
    parent.SetColour(juce::Colours::black);
    EXPECT_FALSE(child.IsInvisible());
    PaintProbe painted(100, 40, juce::Colours::white, "label");
    painted.PaintDrawable(child);
    EXPECT_GT(painted.CountPainted(), 50);
}

TEST(TextDrawable, RotationTurnsClockwiseAboutTheCentreOrTheTopLeftCorner)
{
    for (const char* style : {"center", "left"}) {
        const std::string common = std::string("text='HELLO' text-color='black' text-fontsize='18' text-rotate-style='") +
                                   style + "'";
        TextDrawable plain, turned;
        ReadDrawable(plain, common);
        ReadDrawable(turned, common + " text-rotate='90'");
        // The attribute is in degrees, the getter in radians: 90 degrees is pi / 2.
        EXPECT_FLOAT_EQ(turned.GetRotation(), 1.5707965f);
        for (TextDrawable* d : {&plain, &turned}) {
            d->SetBounds({0, 0, 200, 200});
            d->SetRelativeBounds({60, 90, 80, 20});
        }
        PaintProbe plainProbe(200, 200, juce::Colours::transparentBlack, std::string(style) + "-plain");
        plainProbe.PaintDrawable(plain);
        PaintProbe turnedProbe(200, 200, juce::Colours::transparentBlack, std::string(style) + "-turned");
        turnedProbe.PaintDrawable(turned);
        // The box {60, 90, 80, 20} has its centre at (60 + 40, 90 + 10) and its corner at (60,
        // 90). The two pivots are far enough apart that a turn about the wrong one would miss the
        // letters.
        const juce::Point<float> pivot =
            std::string(style) == "center" ? juce::Point<float>(100, 100) : juce::Point<float>(60, 90);
        EXPECT_GT(ShareFoundAfterQuarterTurn(plainProbe, turnedProbe, pivot), 0.9) << style;
        // Turned the other way, the letters would not be found.
        EXPECT_LT(ShareFoundAfterQuarterTurn(turnedProbe, plainProbe, pivot), 0.5) << style;
    }
    // The value is matched by case, so "Center" is refused although "center" is valid, and the
    // message repeats it as written.
    for (const char* bad : {"right", "Center"}) {
        TextDrawable text;
        EXPECT_EQ(CExceptionMessage([&] { ReadDrawable(text, std::string("text-rotate-style='") + bad + "'"); }),
                  std::string("[TextDrawable] Invalid rotation type attribute: ") + bad);
    }
}

TEST(TextDrawable, MirroringFlipsTheTextInsideItsBox)
{
    // The second box does not start at the parent's edge, so mirroring about the parent's centre
    // instead of the box's would show.
    for (const float boxX : {0.0f, 60.0f}) {
        TextDrawable plain, mirrored;
        // An L is not symmetric, and justified left it leaves the right of the box empty, so both
        // its shape and its place must flip.
        ReadDrawable(plain, "text='L' text-color='black' text-fontsize='30' text-justify='l'");
        ReadDrawable(mirrored, "text='L' text-color='black' text-fontsize='30' text-justify='l' "
                               "text-flip-horizontally='1'");
        for (TextDrawable* d : {&plain, &mirrored}) {
            d->SetBounds({0, 0, 200, 40});
            d->SetRelativeBounds({boxX, 0, 100, 40});
        }
        PaintProbe plainProbe(200, 40), mirroredProbe(200, 40, juce::Colours::transparentBlack, "mirrored");
        plainProbe.PaintDrawable(plain);
        mirroredProbe.PaintDrawable(mirrored);
        // Each painted pixel reappears at the same distance from the box's other side.
        int opaque = 0, found = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (plainProbe.At(x, y).getAlpha() < 200)
                    continue;
                ++opaque;
                // Mirrors about the box's centre. For the box at 60, column 65 goes to 120 + 100 -
                // 1 - 65 = 154: five columns in from the left edge becomes five in from the last
                // column, 159. The - 1 is there because columns count from 0.
                const int mx = static_cast<int>(2 * boxX + 100) - 1 - x;
                found += mx >= 0 && mx < 200 && mirroredProbe.At(mx, y).getAlpha() > 60;
            }
        }
        // Makes sure the share below rests on a real letter and not on a few stray pixels.
        EXPECT_GT(opaque, 20) << boxX;
        EXPECT_GT(found, opaque * 9 / 10) << boxX;
    }
}

TEST(TextDrawable, LayoutAndCaseSwitchesAreExclusive)
{
    TextDrawable text;
    EXPECT_EQ(CExceptionMessage([&] { ReadDrawable(text, "text-multiline='1' text-fitted='1'"); }),
              "[TextDrawable] Attributes text-multiline and text-fitted are exclusive.");
    // The message names all three case attributes, whichever two of them clash.
    EXPECT_EQ(CExceptionMessage([&] { ReadDrawable(text, "text-uppercase='1' text-lowercase='1'"); }),
              "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive.");

    // Only attributes that are switched on exclude each other: one set to 0 or false next to one
    // set to 1 is accepted and has no effect. With none on, the result is SingleLine and
    // AsWritten.
    const struct {
        const char* attributes;
        int layout;
        int textCase;
    } cases[] = {
        {"text-multiline='0' text-fitted='1'", TextDrawable::Fitted, TextDrawable::AsWritten},
        {"text-multiline='true'", TextDrawable::MultiLine, TextDrawable::AsWritten},
        {"text-fitted='false' text-uppercase='1'", TextDrawable::SingleLine, TextDrawable::UpperCase},
        {"text-uppercase='0' text-titlecase='1'", TextDrawable::SingleLine, TextDrawable::TitleCase},
        {"text-lowercase='1' text-titlecase='0'", TextDrawable::SingleLine, TextDrawable::LowerCase},
        {"text-uppercase='0'", TextDrawable::SingleLine, TextDrawable::AsWritten},
    };
    for (const auto& c : cases) {
        TextDrawable drawable;
        ReadDrawable(drawable, c.attributes);
        EXPECT_EQ(drawable.GetLayout(), c.layout) << c.attributes;
        EXPECT_EQ(drawable.GetCase(), c.textCase) << c.attributes;
    }

    TextDrawable title;
    // Title case also lowers the rest of each word (wORLD becomes World) and keeps runs of spaces
    // and the tab as they are.
    ReadDrawable(title, "text='hello   wORLD\tagain' text-uppercase='0' text-titlecase='1'");
    EXPECT_EQ(title.GetDisplayText(), "Hello   World\tAgain");
    // The stored text is never changed by the case, so SetCase can switch below and still start
    // from what was written.
    EXPECT_EQ(title.GetText(), "hello   wORLD\tagain");
    title.SetCase(TextDrawable::UpperCase);
    EXPECT_EQ(title.GetDisplayText(), "HELLO   WORLD\tAGAIN");
    title.SetCase(TextDrawable::LowerCase);
    EXPECT_EQ(title.GetDisplayText(), "hello   world\tagain");
}

TEST(TextDrawable, FontComesFromTheChainAndTheScale)
{
    OndrelContext scale;
    scale.SetScale(1.5f);
    TextDrawable text;
    text.SetContext(&scale);
    // With no size set the default of 14 is used, times the scale: 14 * 1.5 = 21.
    EXPECT_FLOAT_EQ(text.GetFont().getHeight(), 21.0f);
    EXPECT_EQ(text.GetFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    TextDrawable parent, child;
    child.SetParent(&parent);
    ReadDrawable(parent, "text='Spacing' text-char-spacing='0.2' text-underline='1'");
    // An explicit 0 is a value of its own and hides the parent's 0.2, while the underline, which
    // the child does not mention, still comes from the parent.
    ReadDrawable(child, "text-char-spacing='0'");
    parent.SetBounds({0, 0, 300, 40});
    EXPECT_FLOAT_EQ(parent.GetFont().getExtraKerningFactor(), 0.2f);
    EXPECT_FLOAT_EQ(child.GetFont().getExtraKerningFactor(), 0.0f);
    EXPECT_TRUE(child.GetFont().isUnderlined());
    EXPECT_LT(child.GetTextWidth("Spacing", false).getWidth(), parent.GetTextWidth("Spacing", false).getWidth());

    TextDrawable reread;
    ReadDrawable(reread, "text-font='DejaVu Serif' text-fontsize='20' text-justify='lt'");
    EXPECT_EQ(reread.GetFont().getTypefaceName(), "DejaVu Serif");
    EXPECT_FLOAT_EQ(reread.GetFont().getHeight(), 20.0f);
    // The flags of juce::Justification added up: left 1 and top 8.
    EXPECT_EQ(reread.GetJustification(), 9);
    // A second read that names only the text keeps the font and the justification but takes the
    // size back to the default of 14.
    ReadDrawable(reread, "text='again'");
    EXPECT_EQ(reread.GetFont().getTypefaceName(), "DejaVu Serif");
    EXPECT_FLOAT_EQ(reread.GetFont().getHeight(), 14.0f);
    EXPECT_EQ(reread.GetJustification(), 9);
}

// Under a GUI scale below 1 a font that the scale takes under 9 px keeps 9 px, never more than its
// height at scale 1; the attribute still reads size x scale. A single line that must shrink to fit its
// box stops at 9 px there and is drawn narrower instead; at scale 1 it shrinks as far as it must.
TEST(TextDrawable, UnderAShrinkingScaleTextKeepsNinePixels)
{
    struct Case {
        float scale;
        std::string size; // empty: none set
        float height;
    };
    // The height is the larger of size * scale and the smaller of 9 and size. At 0.6, size 12
    // gives 7.2 and is raised to 9, 20 gives 12 and stays, and 8 gives 4.8 but is raised only to
    // 8. At scale 1 the limit has no effect: 7 stays 7.
    for (const Case& c : std::vector<Case>{{0.6f, "12", 9.0f}, {0.6f, "14", 9.0f}, {0.6f, "20", 12.0f},
                                           {0.6f, "8", 8.0f}, {0.5f, "", 9.0f}, {1.0f, "7", 7.0f},
                                           {2.0f, "12", 24.0f}}) {
        OndrelContext context;
        context.SetScale(c.scale);
        TextDrawable text;
        text.SetContext(&context);
        if (!c.size.empty())
            ReadDrawable(text, "text-fontsize='" + c.size + "'");
        const std::string what = std::to_string(c.scale) + " " + c.size;
        EXPECT_NEAR(text.GetFont().getHeight(), c.height, 1e-4f) << what;
        const float size = c.size.empty() ? 14.0f : std::stof(c.size);
        // Reads 7.2 for size 12 at 0.6, where the font has 9: the limit belongs to the font and is
        // not written back to the attribute.
        EXPECT_NEAR(static_cast<float>(GetAttribute(text, "text-fontsize")), size * c.scale, 1e-4f) << what;
    }

    for (const float scale : {0.6f, 1.0f}) {
        OndrelContext context;
        context.SetScale(scale);
        TextDrawable label;
        label.SetContext(&context);
        ReadDrawable(label, "text='A label far too long for its box' text-fontsize='12' text-auto-reduce-fontsize='1'");
        label.SetBounds({0, 0, 40, 20});
        juce::GlyphArrangement glyphs;
        label.LayOutGlyphs(glyphs, label.GetText(), false);
        // The text has 32 characters, so more than 20 glyphs rules out a line cut short with an
        // ellipsis. It also makes sure that glyph 0 exists.
        ASSERT_GT(glyphs.getNumGlyphs(), 20) << scale << ": the whole text is laid out";
        // A glyph spans its font's ascent and descent: the font height.
        const float height = glyphs.getGlyph(0).getBounds().getHeight();
        // At 0.6 the font starts at the 9 px limit and cannot shrink, so only narrower glyphs make
        // the line fit. At scale 1 it starts at 12 and goes below 9.
        if (scale < 1.0f)
            EXPECT_FLOAT_EQ(height, 9.0f);
        else
            EXPECT_LT(height, 9.0f);
        // A count of -1 takes all glyphs, and true includes the white space. The half pixel over
        // the box's 40 allows for rounding.
        EXPECT_LE(glyphs.getBoundingBox(0, -1, true).getWidth(), 40.5f) << scale << ": the text fits its box";
    }
}

TEST(TextDrawable, GlowIsATenthOfTheTextAlphaRoundedHalfToEven)
{
    // The three values tell the rounding rules apart: half up would turn 2.5 into 3, and cutting
    // off would turn 1.5 into 1.
    EXPECT_EQ(TextDrawable::GetGlowColour(juce::Colour(0xffff0000)), juce::Colour(0x1aff0000)); // 25.5 -> 26
    EXPECT_EQ(TextDrawable::GetGlowColour(juce::Colour(0x19ff0000)).getAlpha(), 2);              // 2.5 -> 2
    EXPECT_EQ(TextDrawable::GetGlowColour(juce::Colour(0x0fff0000)).getAlpha(), 2);              // 1.5 -> 2

    TextDrawable plain, glowing;
    ReadDrawable(plain, "text='Glow' text-color='navy' text-fontsize='24'");
    ReadDrawable(glowing, "text='Glow' text-color='navy' text-fontsize='24' text-glow='1'");
    for (TextDrawable* d : {&plain, &glowing})
        d->SetBounds({0, 0, 120, 50});
    PaintProbe plainProbe(120, 50);
    plainProbe.PaintDrawable(plain);
    PaintProbe glowProbe(120, 50, juce::Colours::transparentBlack, "glow");
    glowProbe.PaintDrawable(glowing);
    // The two differ in text-glow only, so the extra pixels are the faint glow around the letters,
    // with alpha 26 for the opaque navy.
    EXPECT_GT(glowProbe.CountPainted(), plainProbe.CountPainted() + 500);
}

TEST(TextDrawable, MapViewsAndLengths)
{
    OndrelContext two;
    two.SetScale(2.0f);
    TextDrawable text;
    text.SetContext(&two);
    EXPECT_FLOAT_EQ(static_cast<float>(GetAttribute(text, "text-fontsize")), 28.0f);
    // A number set through the map is taken as already scaled: 20 stays 20 at scale 2, where
    // text-fontsize='20' read from a string would give 40.
    SetAttribute(text, "text-fontsize", 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(GetAttribute(text, "text-fontsize")), 20.0f);
    EXPECT_FLOAT_EQ(text.GetFont().getHeight(), 20.0f);

    SetAttribute(text, "text-fitted", true);
    // Switching one layout off goes back to SingleLine, even if the one that was on is the other.
    SetAttribute(text, "text-multiline", false);
    EXPECT_EQ(text.GetLayout(), TextDrawable::SingleLine);
    EXPECT_FALSE(static_cast<bool>(GetAttribute(text, "text-fitted")));
    SetAttribute(text, "text-uppercase", true);
    // Through the map the last setting wins without an exception, unlike two case attributes in
    // one ReadDrawable.
    SetAttribute(text, "text-lowercase", true);
    EXPECT_FALSE(static_cast<bool>(GetAttribute(text, "text-uppercase")));
    EXPECT_TRUE(static_cast<bool>(GetAttribute(text, "text-lowercase")));
    SetAttribute(text, "text-uppercase", false);
    EXPECT_EQ(text.GetCase(), TextDrawable::AsWritten);

    const auto& justify = text.GetAttributesMap().GetEntry("text-justify");
    // The parser takes the flags as a hexadecimal number, 0x24 = 32 + 4, or as letters in either
    // case: CB is centred 4 plus bottom 16.
    EXPECT_EQ(static_cast<int>(justify.parser("0x24", "knob")), 36);
    EXPECT_EQ(static_cast<int>(justify.parser("CB", "knob")), 20);
    EXPECT_EQ(static_cast<std::string>(GetAttribute(text, "text-font")), "<Sans-Serif>");
    EXPECT_EQ(static_cast<std::string>(GetAttribute(text, "text")), "");
}
