/*
 * Checks ADrawable from the attribute text down to the painted pixels. Most tests build a look,
 * give it an area through ReadLook, and then compare its getters, its content, border and inner
 * shapes, or the pixels a PaintProbe recorded. Hover looks are linked to a normal look with
 * SetParent and read with a "hover-" prefix, which shows what a look inherits and what it
 * overrides. The flag parsers are also called directly, with error texts compared through
 * CExceptionMessage. Each test creates its own looks, so none depends on another having run.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/DrawableFlagParsers.h"

#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext;

namespace {

using Rect = juce::Rectangle<float>;

// A normal look read from the attributes and given the area (0, 0, w, h).
void ReadLook(ADrawable& look, const std::string& attributes, const Rect& area = {0, 0, 100, 40})
{
    // The bounds are set first, so the look already has its area while the attributes are read.
    look.SetBounds(area);
    ReadDrawable(look, attributes);
}

// Collects the point where each path element ends. A cubic curve gives only its third point, so a
// rounded corner adds its end and not its two control points. Closing elements carry no point and
// are skipped.
std::vector<juce::Point<float>> PathPoints(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();) {
        if (it.elementType == juce::Path::Iterator::cubicTo)
            points.emplace_back(it.x3, it.y3);
        else if (it.elementType != juce::Path::Iterator::closePath)
            points.emplace_back(it.x1, it.y1);
    }
    return points;
}

// Counts the separate strokes of a path: each one begins with a startNewSubPath element, and the
// comparison adds 1 for it and 0 for the rest.
int SubPathCount(const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it(path); it.next();)
        count += it.elementType == juce::Path::Iterator::startNewSubPath;
    return count;
}

} // namespace

// The flags are bits for sides: t is 1, b is 2, l is 4 and r is 8. So "tl" is 1 + 4 = 5 and all
// four sides make 15.
TEST(ADrawable, CornerFlagsAndRadius)
{
    // A size with no flags, or with the number 0 or 15, rounds all corners. Without a size the
    // number 15 gives 0, while letters still count: "TL" gives 5, so case does not matter either.
    const struct {
        const char* attributes;
        ADrawable::Sides flags;
    } cases[] = {
        {"rounded-corners-size='4'", 15},
        {"rounded-corners-size='4' rounded-corners='t'", 1},
        {"rounded-corners-size='4' rounded-corners='tl'", 5},
        {"rounded-corners-size='4' rounded-corners='1'", 15},
        {"rounded-corners-size='4' rounded-corners='15'", 15},
        {"rounded-corners-size='4' rounded-corners='0'", 15},
        {"rounded-corners='15'", 0},
        {"rounded-corners='TL'", 5},
        {"", 0},
    };
    for (const auto& c : cases) {
        ADrawable look;
        ReadLook(look, c.attributes);
        EXPECT_EQ(look.GetCornerFlags(), c.flags) << c.attributes;
    }
    // "tl" rounds top-left, top-right and bottom-left.
    ADrawable tl;
    ReadLook(tl, "rounded-corners-size='8' rounded-corners='tl' bg-color='red'");
    PaintProbe probe(100, 40, juce::Colours::transparentBlack, "tl");
    probe.PaintDrawable(tl);
    EXPECT_EQ(probe.At(0, 0).getAlpha(), 0);
    EXPECT_EQ(probe.At(99, 0).getAlpha(), 0);
    EXPECT_EQ(probe.At(0, 39).getAlpha(), 0);
    // A corner is rounded when either of its two sides is flagged. Bottom-right touches only b and
    // r, which "tl" leaves out, so it stays square and its last pixel is filled.
    EXPECT_GT(probe.At(99, 39).getAlpha(), 250);

    ADrawable look;
    // Corners accept two letters at most, but a border style may name three sides: "tbl" is 1 + 2
    // + 4 = 7.
    EXPECT_EQ(CExceptionMessage([&] { ReadLook(look, "rounded-corners='tbl'"); }),
              "Bad corner flag for drawable : \"tbl\".");
    ReadLook(look, "border-style='tbl'");
    EXPECT_EQ(look.GetBorderSides(), 7u);
}

// A thickness is enough to show a border unless the same look says border='false', which wins over
// it.
TEST(ADrawable, BorderThicknessAloneShowsTheBorder)
{
    ADrawable shown;
    ReadLook(shown, "border-thickness='1'");
    EXPECT_TRUE(shown.IsBorderShown());
    ADrawable hidden;
    ReadLook(hidden, "border-thickness='1' border='false'");
    EXPECT_FALSE(hidden.IsBorderShown());

    // The hover look sets its own thickness, and that outweighs the border='false' it would
    // otherwise inherit. The normal look must stay hidden, so the override does not travel
    // upwards.
    ADrawable normal, hover;
    hover.SetParent(&normal);
    ReadLook(normal, "border='false' border-color='black' text='Hi' text-color='blue' rounded-corners-size='3'");
    ReadDrawable(hover, "hover-border-thickness='2' hover-bg-color='red'", "hover-");
    EXPECT_TRUE(hover.IsBorderShown());
    EXPECT_FALSE(normal.IsBorderShown());
    // The hover look keeps the normal look's text, border colour and corners.
    EXPECT_EQ(hover.GetText(), "Hi");
    EXPECT_EQ(hover.GetTextColour(), juce::Colours::blue);
    EXPECT_EQ(hover.Border().GetColour(), juce::Colours::black);
    EXPECT_EQ(hover.GetCornerFlags(), 15u);
    EXPECT_EQ(hover.Background().GetColour(), juce::Colours::red);
}

TEST(ADrawable, ShortNamesOfTheTextPart)
{
    ADrawable look;
    ReadLook(look, "text='abc' uppercase='1'");
    EXPECT_EQ(look.Text().GetDisplayText(), "ABC");
    // Reading again into the same look replaces the earlier value, so an explicit 0 brings the
    // text back to its written case.
    ReadLook(look, "uppercase='0'");
    EXPECT_EQ(look.Text().GetCase(), TextDrawable::AsWritten);

    // The line limit is taken only together with text-fitted='1'. Without it the 2 is ignored and
    // the limit stays at 1000.
    ADrawable notFitted;
    ReadLook(notFitted, "fitted-max-lines='2'");
    EXPECT_EQ(notFitted.Text().GetFittedMaxLines(), 1000);
    ADrawable fitted;
    ReadLook(fitted, "text-fitted='1' fitted-max-lines='2' fitted-horizontal-squeeze='0.5'");
    EXPECT_EQ(fitted.Text().GetFittedMaxLines(), 2);
    EXPECT_FLOAT_EQ(fitted.Text().GetFittedMaxAmount(), 0.5f);

    ADrawable normal, hover;
    hover.SetParent(&normal);
    // These names lack the "hover-" prefix that the read asks for, so nothing is taken from them
    // and the font size stays at 14.
    ReadDrawable(hover, "fontsize='30' font='DejaVu Serif' underline='1' text-spacing='0.3'", "hover-");
    EXPECT_FLOAT_EQ(hover.Text().GetFontSize(), 14.0f);
    EXPECT_FALSE(hover.Text().IsUnderlined());
    // The parent is read after the link was made, and the child's getters still return the new
    // values. Inherited values are therefore looked up when asked for, not copied in SetParent.
    ReadDrawable(normal, "fontsize='30' font='DejaVu Serif' underline='1' text-spacing='0.3'");
    EXPECT_FLOAT_EQ(hover.Text().GetFontSize(), 30.0f);
    EXPECT_EQ(hover.GetFontName(), "DejaVu Serif");
    EXPECT_TRUE(hover.Text().IsUnderlined());
    EXPECT_FLOAT_EQ(hover.Text().GetCharSpacing(), 0.3f);

    // A font with its size: the size in points of its typeface, at design size.
    ADrawable sized;
    const juce::Font serif("DejaVu Serif", 20.0f, juce::Font::plain);
    sized.SetFont(serif, true);
    EXPECT_EQ(sized.GetFontName(), "DejaVu Serif");
    EXPECT_FLOAT_EQ(sized.Text().GetFontSize(), 20.0f * serif.getTypefacePtr()->getHeightToPointsFactor());

    // A negative width is limited to 0.
    look.SetTextWidth(-5);
    EXPECT_EQ(look.GetTextWidth(), 0.0f);

    // Attributes are in scaled units while the text part keeps design units. At scale 2 a fontsize
    // of 20 is kept as 20 / 2 = 10, and reading the attribute multiplies it back to 20.
    OndrelContext two;
    two.SetScale(2.0f);
    look.SetContext(&two);
    SetAttribute(look, "fontsize", 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(GetAttribute(look, "fontsize")), 20.0f);
    // Without a context the kept size of 10 shows directly. The context is also declared after the
    // look and so destroyed before it, which is why the look must let go of it here.
    look.SetContext(nullptr);
    EXPECT_FLOAT_EQ(look.Text().GetFontSize(), 10.0f);

    // Unlinking the composite has to unlink its four parts too, or they would go on inheriting
    // from the old parent's parts.
    hover.SetParent(nullptr);
    EXPECT_EQ(hover.GetParent(), nullptr);
    EXPECT_EQ(hover.Background().GetParent(), nullptr);
    EXPECT_EQ(hover.Border().GetParent(), nullptr);
    EXPECT_EQ(hover.Text().GetParent(), nullptr);
    EXPECT_EQ(hover.Foreground().GetParent(), nullptr);
}

// Justifications are the sums of juce::Justification's bits, such as left 1, right 2, horizontally
// centred 4, top 8, bottom 16 and vertically centred 32.
TEST(ADrawable, FlagParsers)
{
    // An axis that is not named is centred: "l" is 1 + 32 = 33 and "t" is 8 + 4 = 12. A "c" fills
    // whichever axis the other letter leaves free, so "CB" is 4 + 16 = 20. Decimal and hexadecimal
    // numbers are taken as they are.
    const struct {
        const char* text;
        int flags;
    } justifications[] = {{"lt", 9}, {"c", 36}, {"cc", 36}, {"l", 33}, {"t", 12}, {"rb", 18},
                          {"36", 36}, {"0x21", 33}, {"0x24", 36}, {"0", 0}, {"CB", 20}, {"j", 96}};
    for (const auto& c : justifications)
        EXPECT_EQ(GetJustificationFromAttribute(c.text, "knob"), c.flags) << c.text;
    // An empty text or one of more than two letters gets the general message, even where its
    // letters would clash, as in "ltr". The more exact messages are for one or two letters.
    const struct {
        const char* text;
        const char* message;
    } badJustifications[] = {
        {"lr", "2 horizontal flags in justification type for drawable knob: \"lr\"."},
        {"tb", "2 vertical flags in justification type for drawable knob: \"tb\"."},
        {"x", "Unknown justification flag 'x' for drawable knob: \"x\"."},
        {"left", "Bad justification type for drawable knob: \"left\"."},
        {"", "Bad justification type for drawable knob: \"\"."},
        {"ltr", "Bad justification type for drawable knob: \"ltr\"."},
    };
    for (const auto& c : badJustifications)
        EXPECT_EQ(CExceptionMessage([&] { GetJustificationFromAttribute(c.text, "knob"); }), c.message) << c.text;

    // The number 1 means all sides, while 0 and 3 give none. Repeating a letter changes nothing,
    // and "a" gives 15 wherever it stands. The maximum limits the letters: "tbl" passes with 3,
    // and "tlr" fails below with 2.
    const struct {
        const char* text;
        int maximum;
        unsigned sides;
    } sides[] = {{"1", 2, 15}, {"3", 2, 0}, {"0", 2, 0}, {"TL", 2, 5}, {"tt", 2, 1},
                 {"a", 2, 15}, {"ta", 2, 15}, {"at", 2, 15}, {"tbl", 3, 7}};
    for (const auto& c : sides)
        EXPECT_EQ(GetSidesFromAttribute(c.text, "knob", c.maximum), c.sides) << c.text;
    EXPECT_EQ(CExceptionMessage([] { GetSidesFromAttribute("tlr", "knob", 2); }),
              "Bad corner flag for drawable knob: \"tlr\".");
    EXPECT_EQ(CExceptionMessage([] { GetSidesFromAttribute("q", "knob", 2); }),
              "Unknown Corner flag 'q' for drawable knob: \"q\".");
}

TEST(ADrawable, ContentAndBorderShapes)
{
    ADrawable plain;
    ReadLook(plain, "bg-color='red'");
    EXPECT_EQ(plain.GetContentShape().kind, ContentShape::Rectangle);
    EXPECT_EQ(plain.GetContentShape().rect, Rect(0, 0, 100, 40));
    EXPECT_EQ(plain.GetInnerShape().rect, plain.GetContentShape().rect);

    // The offset moves each edge of the content in by 2, giving (2, 2, 96, 36), and the thickness
    // takes another 2 off for the inner shape. The border's centre line lies half its thickness,
    // 1, inside the full area.
    ADrawable offset;
    ReadLook(offset, "border-offset='2' border-thickness='2' border-color='black'");
    EXPECT_EQ(offset.GetContentShape().rect, Rect(2, 2, 96, 36));
    EXPECT_EQ(offset.MakeBorderShape().path.getBounds(), Rect(1, 1, 98, 38)); // not moved by the offset
    EXPECT_EQ(offset.GetInnerShape().rect, Rect(4, 4, 92, 32));

    // Corner 8 with a shown border of 2: the fill's corner is 10, the border's centre line keeps 8.
    ADrawable rounded;
    ReadLook(rounded, "rounded-corners-size='8' border-thickness='2' border-color='black'");
    // Paths are equal only if they hold the same elements in the same order, so the expected ones
    // are built with the same JUCE call.
    juce::Path fill;
    fill.addRoundedRectangle(0, 0, 100, 40, 10, 10, true, true, true, true);
    EXPECT_EQ(rounded.GetContentShape().path, fill);
    juce::Path border;
    border.addRoundedRectangle(1, 1, 98, 38, 8, 8, true, true, true, true);
    EXPECT_EQ(rounded.MakeBorderShape().path, border);

    // A single side runs over the full width, here from right to left, at 40 - 2 / 2 = 39. Its
    // ends are not drawn in by half the thickness.
    ADrawable bottom;
    ReadLook(bottom, "border-style='b' border-thickness='2' border-color='black'");
    const juce::Path bottomPath = bottom.MakeBorderShape().path;
    EXPECT_EQ(SubPathCount(bottomPath), 1);
    EXPECT_EQ(PathPoints(bottomPath), (std::vector<juce::Point<float>>{{100, 39}, {0, 39}}));

    ADrawable topRight;
    // All corners are rounded by 4, so the stroke starts 4 after the left edge (1 + 4 = 5) and
    // stops 4 before the bottom (39 - 4 = 35). Top and right meet in one arc from (95, 1) to (99,
    // 5), which keeps them one sub-path.
    ReadLook(topRight, "border-style='tr' rounded-corners='a' rounded-corners-size='4' border-thickness='2'");
    const juce::Path trPath = topRight.MakeBorderShape().path;
    EXPECT_EQ(SubPathCount(trPath), 1);
    // X = 1, Y = 1, R = 99, B = 39.
    EXPECT_EQ(PathPoints(trPath), (std::vector<juce::Point<float>>{{5, 1}, {95, 1}, {99, 5}, {99, 35}}));

    // A border thinner than a tenth of a pixel is drawn and measured as 0.1.
    ADrawable hairline;
    ReadLook(hairline, "border-thickness='0.05' border-color='black'");
    EXPECT_EQ(hairline.MakeBorderShape().path.getBounds(), Rect(0.05f, 0.05f, 99.9f, 39.9f));
    EXPECT_EQ(hairline.GetInnerShape().rect, Rect(0.1f, 0.1f, 99.8f, 39.8f));

    // Left and right share no corner, so each needs a sub-path of its own.
    ADrawable leftAndRight;
    ReadLook(leftAndRight, "border-style='lr' border-thickness='2'");
    EXPECT_EQ(SubPathCount(leftAndRight.MakeBorderShape().path), 2);
}

TEST(ADrawable, PaintOrderAndHelpers)
{
    ADrawable look;
    ReadLook(look, "bg-color='red' text='MMMMMMMM' text-color='lime' text-fontsize='30' border-thickness='6' "
                   "border-color='blue' fg-color='#40ffffff'");
    PaintProbe probe(100, 40, juce::Colours::black, "order");
    probe.PaintDrawable(look);
    // Border over text over background, the translucent foreground over all.
    const juce::Colour white40 = juce::Colour(0x40ffffff);
    // The first two points lie within the 6-pixel border and the third lies inside it, where the
    // background shows. All three are tinted by the foreground, which proves that it is painted
    // last.
    EXPECT_EQ(probe.At(1, 20), juce::Colours::blue.overlaidWith(white40));
    EXPECT_EQ(probe.At(50, 2), juce::Colours::blue.overlaidWith(white40));
    EXPECT_EQ(probe.At(12, 20), juce::Colours::red.overlaidWith(white40));

    // A colour with zero alpha paints nothing, although its red is at full. An opaque one covers
    // all 100 * 40 = 4000 pixels.
    PaintProbe clear(100, 40);
    clear.Paint([&](juce::Graphics& g) { look.FillWithColour(g, juce::Colour(0x00ff0000)); });
    EXPECT_EQ(clear.CountPainted(), 0);
    PaintProbe filled(100, 40);
    filled.Paint([&](juce::Graphics& g) { look.FillWithColour(g, juce::Colours::green); });
    EXPECT_EQ(filled.CountPainted(), 4000);

    PaintProbe border(100, 40, juce::Colours::transparentBlack, "border-with-colour");
    // The thickness passed in replaces the look's own 6: column 0 is yellow, but column 2 is
    // already clear.
    border.Paint([&](juce::Graphics& g) { look.DrawBorderWithColour(g, juce::Colours::yellow, {}, 2.0f); });
    EXPECT_EQ(border.At(0, 20), juce::Colours::yellow);
    EXPECT_EQ(border.At(2, 20).getAlpha(), 0);
    EXPECT_EQ(look.Border().GetColour(), juce::Colours::blue); // ours untouched

    // The text is placed relative to the composite's rectangle.
    ADrawable atOrigin, moved;
    for (ADrawable* d : {&atOrigin, &moved})
        ReadLook(*d, "text='I' text-color='black' text-fontsize='20' text-justify='lt'", {0, 0, 200, 100});
    moved.SetRelativeBounds({10, 5, 100, 50});
    PaintProbe first(200, 100), second(200, 100);
    first.PaintDrawable(atOrigin);
    second.PaintDrawable(moved);
    // Finds the first strongly painted pixel row by row, so the topmost one and then the leftmost
    // in that row. The limit of 128 skips faint smoothed edges. If nothing was painted in either
    // probe, both results are (-1, -1) and the shifted comparison below fails.
    const auto topLeftPainted = [](const PaintProbe& p) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (p.At(x, y).getAlpha() > 128)
                    return juce::Point<int>(x, y);
        return juce::Point<int>(-1, -1);
    };
    EXPECT_EQ(topLeftPainted(second), topLeftPainted(first) + juce::Point<int>(10, 5));
}
