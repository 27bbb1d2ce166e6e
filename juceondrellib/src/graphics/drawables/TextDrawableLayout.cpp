// The layouts of TextDrawable: how its text becomes positioned glyphs.
#include "TextDrawable.h"

#include "ReadableFontHeight.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr float kSmallestHeight = 0.1f;
constexpr float kLargestHeight = 10000.0f;
// Fitted text shrinks in these steps, down to this height.
constexpr float kFittedShrinkStep = 0.1f;
constexpr float kFittedSmallestHeight = 8.0f;
const char* const kEllipsis = "...";

void SetLimitedHeight(juce::Font& font, float height)
{
    // Shrinking can compute a height near zero, so it is held within the two limits: 0.02 becomes
    // 0.1.
    font.setHeight(std::clamp(height, kSmallestHeight, kLargestHeight));
}

// Lines of a fitted arrangement: the distinct tops of its glyphs' lines.
int CountLines(const juce::GlyphArrangement& glyphs)
{
    // Tops are cut to whole pixels, so small differences within a line do not count twice: 10.2
    // and 10.7 give one line, 10.7 and 11.1 give two.
    std::set<int> tops;
    for (const juce::PositionedGlyph& glyph : glyphs)
        tops.insert(static_cast<int>(glyph.getTop())); // baseline minus the glyph font's ascent
    return static_cast<int>(tops.size());
}

} // namespace

void TextDrawable::LayOutGlyphs(juce::GlyphArrangement& glyphs, const std::string& text, bool allowEllipsis) const
{
    // GetFont returns a font by value and the layouts shrink their own copy, so fitting a text
    // never changes the font attributes.
    const juce::Font font = GetFont();
    const juce::Rectangle<float> r = GetResolvedRect();
    const int justification = GetJustification();
    const bool ellipsis = IsEllipsisOn() && allowEllipsis;

    const std::string shown = WithCase(text, GetCase());

    switch (GetLayout()) {
    case SingleLine:
        LayOutSingleLine(glyphs, font, shown, r, justification, ellipsis);
        break;
    case MultiLine:
        LayOutLines(glyphs, font, shown, r, justification, ellipsis);
        break;
    case Fitted:
        // The fitted layout takes no ellipsis flag; it shrinks the font instead of cutting the
        // text.
        LayOutFitted(glyphs, font, shown, r, justification);
        break;
    // The layout is a plain int, so a value outside the enum can arrive here; it adds no glyphs.
    default:
        break;
    }
}

void TextDrawable::LayOutSingleLine(juce::GlyphArrangement& glyphs, juce::Font font, const std::string& text,
                                    const juce::Rectangle<float>& r, int justification, bool ellipsis) const
{
    const juce::String shown = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    if (IsFontReducedToFit()) {
        // Measured on the text that is drawn, case change included.
        const float width = font.getStringWidthFloat(shown);
        if (width > r.getWidth()) {
            // Under a GUI scale that shrinks, the height stays readable and a narrower font takes off the rest.
            const float scale = GetDrawingScale();
            // The min keeps the readable floor from enlarging a font that is already smaller than
            // it.
            const float readable =
                scale > 0.0f && scale < 1.0f ? std::min(font.getHeight(), kSmallestScaledFontHeight) : kSmallestHeight;
            SetLimitedHeight(font, std::max(font.getHeight() * r.getWidth() / width, readable));
            // Measured again because the floor may have stopped the shrinking early. For a box of
            // 100 and a text 200 wide at height 20, the target height is 10; if the floor held it
            // at 16, the text is still about 160 wide and the horizontal scale is multiplied by
            // 100 / 160 = 0.625.
            const float narrowed = font.getStringWidthFloat(shown);
            if (narrowed > r.getWidth())
                font.setHorizontalScale(font.getHorizontalScale() * r.getWidth() / narrowed);
        }
    }
    // The line is built at the origin with its baseline at 0; justifyGlyphs then moves it into r,
    // horizontally and vertically.
    glyphs.addCurtailedLineOfText(font, shown, 0.0f, 0.0f, r.getWidth(), ellipsis);
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                         juce::Justification(justification));
}

void TextDrawable::LayOutLines(juce::GlyphArrangement& glyphs, const juce::Font& font, const std::string& text,
                               const juce::Rectangle<float>& r, int justification, bool ellipsis) const
{
    const juce::String shown = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    // Only the horizontal placement is final here. The first baseline is at 0, and the vertical
    // shift at the end needs the box of the text after any cut.
    glyphs.addJustifiedText(font, shown, r.getX(), 0.0f, r.getWidth(), juce::Justification(justification), 0.0f);

    if (ellipsis && glyphs.getNumGlyphs() > 0) {
        const juce::PositionedGlyph& first = glyphs.getGlyph(0);
        // The lowest point allowed when the first line's top sits at r's top.
        const float bottom = first.getTop() + r.getHeight();
        int k = 0;
        // k becomes the index of the first glyph that reaches below the limit. With a first top of
        // -11 and a height of 40 the limit is 29, so lines with bottoms at 3 and 17 stay and one
        // at 31 does not.
        while (k < glyphs.getNumGlyphs() && glyphs.getGlyph(k).getBottom() <= bottom)
            ++k;
        // With k at 0 not even the first line fits, and with k at the glyph count everything does;
        // neither case is cut.
        if (k > 0 && k < glyphs.getNumGlyphs()) {
            const float right = r.getRight() - std::ceil(font.getStringWidthFloat(kEllipsis));
            int cut = -1;
            if (glyphs.getGlyph(k - 1).getRight() < right) {
                cut = k - 1;
            } else {
                // No room after the last fitting glyph, so the search goes back to a white space
                // that ends early enough, into earlier lines if need be. The cut falls before that
                // space, and the dots take its place.
                for (int i = k - 1; i >= 0; --i) {
                    const juce::PositionedGlyph& glyph = glyphs.getGlyph(i);
                    if (glyph.isWhitespace() && glyph.getRight() < right) {
                        cut = i - 1;
                        break;
                    }
                }
            }
            if (cut > 0) {
                // A copy, not a reference: removing and adding glyphs changes the array it comes
                // from, and its position is still needed for the dots.
                const juce::PositionedGlyph last = glyphs.getGlyph(cut);
                glyphs.removeRangeOfGlyphs(cut + 1, -1);
                glyphs.addLineOfText(font, kEllipsis, last.getRight(), last.getBaselineY());
            }
        }
    }

    const juce::Rectangle<float> box = glyphs.getBoundingBox(0, -1, true);
    // Example: r at y 100 with height 50 and a box from -11 with height 30 give 111 for top, 131
    // for bottom and 121 for centred text. A box taller than r makes the extra term negative, so
    // bottom and centred text rises above r's top.
    float dy = r.getY() - box.getY();
    if ((justification & juce::Justification::bottom) != 0)
        dy += r.getHeight() - box.getHeight();
    else if ((justification & juce::Justification::verticallyCentred) != 0)
        dy += (r.getHeight() - box.getHeight()) * 0.5f;
    if (dy != 0.0f)
        glyphs.moveRangeOfGlyphs(0, -1, 0.0f, dy);
}

void TextDrawable::LayOutFitted(juce::GlyphArrangement& glyphs, juce::Font font, const std::string& text,
                                const juce::Rectangle<float>& r, int justification) const
{
    const juce::String shown = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    const int maxLines = GetFittedMaxLines();
    const float squeeze = GetFittedMaxAmount();
    // The font is captured by reference, so each retry uses the height the loop has just set.
    const auto addFitted = [&](juce::GlyphArrangement& target) {
        target.addFittedText(font, shown, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                             juce::Justification(justification), maxLines, squeeze);
    };

    // Shrinking works on an arrangement of its own, so glyphs that the caller
    // already holds stay as they are.
    juce::GlyphArrangement fitted;
    addFitted(fitted);
    // The height is tested before the step, so the last step can end just under the limit: 8.05
    // becomes 7.95. A font at 8 or less is not shrunk, even with too many lines.
    while (CountLines(fitted) > maxLines && font.getHeight() > kFittedSmallestHeight) {
        fitted.clear();
        SetLimitedHeight(font, font.getHeight() - kFittedShrinkStep);
        addFitted(fitted);
    }
    glyphs.addGlyphArrangement(fitted);
}

juce::Rectangle<float> TextDrawable::GetTextWidth(const std::string& text, bool allowEllipsis) const
{
    // Past this check the box comes from the same layout as LayOutGlyphs, so it reflects
    // shrinking, cutting and the position in the resolved rectangle.
    if (text.empty())
        return {};
    juce::GlyphArrangement glyphs;
    LayOutGlyphs(glyphs, text, allowEllipsis);
    return glyphs.getBoundingBox(0, -1, true);
}

} // namespace Ondrel::JuceOndrelLib
