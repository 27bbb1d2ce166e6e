/*
 * Draws a styled piece of text in a box, with optional rotation, mirroring and glow. Each
 * attribute is an optional member: a getter takes the first value found along the parent chain or
 * else a default, and a setter stores a value on this drawable alone. Values arrive either through
 * the attribute map's accessors or through ReadXmlAttributes, which also rejects contradictory
 * settings. GetFont combines typeface, size, spacing and underline into one font, and Paint sets
 * up the transforms before it draws the glyphs.
 */
#include "TextDrawable.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "DrawableFlagParsers.h"
#include "ReadableFontHeight.h"
#include "graphics/effects/ShadowRendering.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Ondrel::JuceOndrelLib {
namespace {

// Degrees in the XML, radians in the drawable.
constexpr float kRadiansPerDegree = 0.017453294f;

// Gives GetText something that outlives the call to refer to when no part of the chain holds a
// text.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

juce::Font DefaultFont()
{
    return juce::Font(juce::Font::getDefaultSansSerifFontName(), TextDrawable::kDefaultFontSize, juce::Font::plain);
}

// Only whitespace starts a new word, and the rest of each word is lowered: "hello wORLD" becomes
// "Hello World", and "rock-n-roll" becomes "Rock-n-roll".
std::string ToTitleCase(std::string text)
{
    bool startOfWord = true;
    for (char& c : text) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for bytes above 127.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            startOfWord = true;
            continue;
        }
        c = static_cast<char>(startOfWord ? std::toupper(byte) : std::tolower(byte));
        startOfWord = false;
    }
    return text;
}

// Toward zero, limited to the range of int (a NaN gives 0).
int TruncatedToInt(double value)
{
    // Tested first because clamp would let a NaN through, and converting that to int is undefined.
    if (std::isnan(value))
        return 0;
    // Clamping must come before the cast, as an out-of-range conversion is undefined too. 2.9
    // gives 2, -2.9 gives -2, and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

bool FontsEqual(const juce::Font& a, const juce::Font& b)
{
    return a == b && a.getTypefaceStyle() == b.getTypefaceStyle();
}

} // namespace

const AttributesMap& TextDrawable::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all instances; the accessors receive the
    // drawable they work on, so the map holds no state of a particular one.
    static const AttributesMap map = [] {
        using T = TextDrawable;
        AttributesMap m("text-drawable");
        m.DefAccessors("text", &T::GetText, &T::SetText, std::string());
        m.DefAccessors("text-ellipsize", &T::IsEllipsisOn, &T::SetEllipsisOn, false);
        // The attribute is a font name while the drawable holds a juce::Font, so both directions
        // go through AFont.
        m.DefAccessors(
            "text-font",
            [](const T& t) { return AFont::GetInstance()->GetRequestedName(t.GetBaseFont().getTypefaceName().toStdString()); },
            [](T& t, const std::string& name) { t.SetBaseFont(AFont::GetInstance()->GetFont(name)); },
            std::string("<Sans-Serif>"));
        m.DefAccessors("text-fontsize", &T::GetFontSize, &T::SetFontSize, kDefaultFontSize);
        m.DefAccessors("text-color", &T::GetColour, &T::SetColour, juce::Colour(0x00ffffff));
        m.DefAccessors("text-justify", &T::GetJustification, &T::SetJustification, kDefaultJustification);
        // The value is an int of flags, so its text form needs the same parser that
        // ReadXmlAttributes uses.
        m.GetOrAdd("text-justify").parser = AttributesMap::WrapParser(&GetJustificationFromAttribute);
        m.DefAccessors("text-rotate", &T::GetRotation, &T::SetRotation, 0.0f);
        m.DefAccessors("text-rotate-style", &T::GetRotationPivot, &T::SetRotationPivot, 0u);
        // This entry and text-fitted are two switches over the one layout value. Turning either on
        // replaces the other, and turning either off stores SingleLine, whichever layout was set
        // before.
        m.DefAccessors(
            "text-multiline", [](const T& t) { return t.GetLayout() == MultiLine; },
            [](T& t, bool on) { t.SetLayout(on ? MultiLine : SingleLine); }, false);
        m.DefAccessors(
            "text-fitted", [](const T& t) { return t.GetLayout() == Fitted; },
            [](T& t, bool on) { t.SetLayout(on ? Fitted : SingleLine); }, false);
        m.DefAccessors("text-fitted-max-lines", &T::GetFittedMaxLines, &T::SetFittedMaxLines, kDefaultFittedMaxLines);
        m.DefAccessors("text-fitted-max-amount", &T::GetFittedMaxAmount, &T::SetFittedMaxAmount, 0.0f);
        m.DefAccessors("text-auto-reduce-fontsize", &T::IsFontReducedToFit, &T::SetFontReducedToFit, false);
        for (const auto& [name, textCase] : {std::pair{"text-uppercase", UpperCase}, std::pair{"text-lowercase", LowerCase},
                                             std::pair{"text-titlecase", TitleCase}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the mode is
            // copied into an ordinary variable. As with the layout, the three entries share one
            // value, and switching one off stores AsWritten.
            const int mode = textCase;
            m.DefAccessors(
                name, [mode](const T& t) { return t.GetCase() == mode; },
                [mode](T& t, bool on) { t.SetCase(on ? mode : AsWritten); }, false);
        }
        m.DefAccessors("text-char-spacing", &T::GetCharSpacing, &T::SetCharSpacing, 0.0f);
        m.DefAccessors("text-glow", &T::IsGlowOn, &T::SetGlowOn, false);
        m.DefAccessors("text-underline", &T::IsUnderlined, &T::SetUnderlined, false);
        m.DefAccessors("text-flip-horizontally", &T::IsMirrored, &T::SetMirrored, false);
        return m;
    }();
    return map;
}

void TextDrawable::SetParent(IDrawable* parent)
{
    // The cast gives null for any other kind of drawable, so the chain the getters walk holds text
    // drawables only.
    IDrawable::SetParent(dynamic_cast<TextDrawable*>(parent));
}

// ---- attributes

const std::string& TextDrawable::GetText() const
{
    // The result refers to the text inside the holder, which may be a parent, so it must not be
    // kept across a change to that text or the holder's destruction.
    const TextDrawable* holder = FindHolder(*this, &TextDrawable::mText);
    return holder != nullptr ? *holder->mText : EmptyText();
}

void TextDrawable::SetText(std::string_view text)
{
    StoreAttribute(mText, std::string(text));
}

bool TextDrawable::IsEllipsisOn() const { return Resolve(*this, &TextDrawable::mEllipsis, false); }
void TextDrawable::SetEllipsisOn(bool on) { StoreAttribute(mEllipsis, on); }

juce::Font TextDrawable::GetBaseFont() const
{
    const TextDrawable* holder = FindHolder(*this, &TextDrawable::mFont);
    return holder != nullptr ? *holder->mFont : DefaultFont();
}

void TextDrawable::SetBaseFont(const juce::Font& font)
{
    // Only a font set on this drawable counts as unchanged. Setting one that equals the inherited
    // font still stores it, and from then on the parent's font no longer matters here.
    if (mFont.has_value() && FontsEqual(*mFont, font))
        return;
    mFont = font;
    RequestRepaint();
}

float TextDrawable::GetFontSize() const
{
    // The default is a design size and has to be scaled here, whereas a size found in the chain
    // comes back from ResolveLength already scaled.
    return ResolveLength(*this, &TextDrawable::mFontSize).value_or(kDefaultFontSize * GetTopDrawingScale());
}

// Takes a scaled size and stores the design size: at a drawing scale of 2, 28 is stored as 14.
void TextDrawable::SetFontSize(float size) { StoreAttribute(mFontSize, size / GetDrawingScale()); }
bool TextDrawable::IsUnderlined() const { return Resolve(*this, &TextDrawable::mUnderline, false); }
void TextDrawable::SetUnderlined(bool on) { StoreAttribute(mUnderline, on); }
bool TextDrawable::IsMirrored() const { return Resolve(*this, &TextDrawable::mMirrored, false); }
void TextDrawable::SetMirrored(bool on) { StoreAttribute(mMirrored, on); }
// Not scaled, unlike the font size: GetFont uses it as a kerning factor, which is a proportion of
// the font height and so grows with it.
float TextDrawable::GetCharSpacing() const { return Resolve(*this, &TextDrawable::mCharSpacing, 0.0f); }
void TextDrawable::SetCharSpacing(float spacing) { StoreAttribute(mCharSpacing, spacing); }
// The fallback is fully transparent, so text without a colour anywhere in the chain counts as
// invisible and is not painted.
juce::Colour TextDrawable::GetColour() const { return Resolve(*this, &TextDrawable::mColour, juce::Colour()); }
void TextDrawable::SetColour(juce::Colour colour) { StoreAttribute(mColour, colour); }
bool TextDrawable::IsGlowOn() const { return Resolve(*this, &TextDrawable::mGlow, false); }
void TextDrawable::SetGlowOn(bool on) { StoreAttribute(mGlow, on); }
int TextDrawable::GetJustification() const
{
    return Resolve(*this, &TextDrawable::mJustification, kDefaultJustification);
}
void TextDrawable::SetJustification(int flags) { StoreAttribute(mJustification, flags); }
int TextDrawable::GetCase() const { return Resolve(*this, &TextDrawable::mCase, static_cast<int>(AsWritten)); }
void TextDrawable::SetCase(int textCase) { StoreAttribute(mCase, textCase); }
float TextDrawable::GetRotation() const { return Resolve(*this, &TextDrawable::mRotation, 0.0f); }
void TextDrawable::SetRotation(float radians) { StoreAttribute(mRotation, radians); }
unsigned TextDrawable::GetRotationPivot() const
{
    return Resolve(*this, &TextDrawable::mRotationPivot, static_cast<unsigned>(AboutCentre));
}
void TextDrawable::SetRotationPivot(unsigned pivot) { StoreAttribute(mRotationPivot, pivot); }
int TextDrawable::GetLayout() const { return Resolve(*this, &TextDrawable::mLayout, static_cast<int>(SingleLine)); }
void TextDrawable::SetLayout(int layout) { StoreAttribute(mLayout, layout); }
int TextDrawable::GetFittedMaxLines() const
{
    return Resolve(*this, &TextDrawable::mFittedMaxLines, kDefaultFittedMaxLines);
}
void TextDrawable::SetFittedMaxLines(int lines) { StoreAttribute(mFittedMaxLines, lines); }
float TextDrawable::GetFittedMaxAmount() const { return Resolve(*this, &TextDrawable::mFittedMaxAmount, 0.0f); }
void TextDrawable::SetFittedMaxAmount(float amount) { StoreAttribute(mFittedMaxAmount, amount); }
bool TextDrawable::IsFontReducedToFit() const { return Resolve(*this, &TextDrawable::mReduceFont, false); }
void TextDrawable::SetFontReducedToFit(bool on) { StoreAttribute(mReduceFont, on); }

// ---- derived values

juce::Font TextDrawable::GetFont() const
{
    // Supplies the typeface and style; its own height is overwritten below, so a size carried by
    // the font passed to SetBaseFont has no effect.
    juce::Font font = GetBaseFont();
    // Under a GUI scale that shrinks, the height stays readable.
    font.setHeight(ReadableFontHeight(GetFontSize(), GetDrawingScale()));
    // The first part that sets a spacing decides; 0 there leaves the font's own.
    const float spacing = GetCharSpacing();
    if (spacing != 0.0f)
        font.setExtraKerningFactor(spacing);
    // Underlining is only ever added here: a base font that is already underlined stays so when
    // the attribute is false.
    if (IsUnderlined())
        font.setUnderline(true);
    return font;
}

std::string TextDrawable::GetDisplayText() const
{
    return WithCase(GetText(), GetCase());
}

// Works on a copy and changes it byte by byte, so the length in bytes stays the same. AsWritten
// and unknown modes return the text unchanged.
std::string TextDrawable::WithCase(std::string text, int textCase)
{
    switch (textCase) {
    case UpperCase:
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        return text;
    case LowerCase:
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        return text;
    case TitleCase:
        return ToTitleCase(std::move(text));
    default:
        return text;
    }
}

// The glow has about a tenth of the text's opacity: alpha 255 gives 25.5 and becomes 26, while
// alpha 45 gives 4.5 and becomes 4. Alpha 5 or less rounds to 0, so very faint text has no visible
// glow.
juce::Colour TextDrawable::GetGlowColour(juce::Colour textColour)
{
    // nearbyint rounds half to even in the default rounding mode.
    const double alpha = std::min(255.0, std::nearbyint(textColour.getAlpha() / 10.0));
    return textColour.withAlpha(static_cast<juce::uint8>(alpha));
}

bool TextDrawable::IsInvisible() const
{
    // Tests the size as set, before GetFont adjusts it for readability, so a size of 0 reliably
    // hides the text.
    return GetText().empty() || GetFontSize() <= 0.0f || GetColour().getAlpha() == 0;
}

void TextDrawable::Paint(juce::Graphics& g)
{
    if (IsInvisible())
        return;
    // Restores the transforms and colour set below when Paint returns, so the caller's drawing is
    // not affected.
    const juce::Graphics::ScopedSaveState state(g);
    const juce::Colour colour = GetColour();
    const juce::Rectangle<float> r = GetResolvedRect();

    const float rotation = GetRotation();
    if (rotation != 0.0f) {
        // Any pivot value other than AboutTopLeft turns the text about the centre of the box.
        const juce::Point<float> pivot = GetRotationPivot() == AboutTopLeft ? r.getTopLeft() : r.getCentre();
        g.addTransform(juce::AffineTransform::rotation(rotation, pivot.x, pivot.y));
    }
    // Mirrored about the box's vertical centre line, so a box away from x = 0 keeps its place.
    if (IsMirrored())
        g.addTransform(juce::AffineTransform(-1.0f, 0.0f, 2.0f * r.getX() + r.getWidth(), 0.0f, 1.0f, 0.0f));

    juce::GlyphArrangement glyphs;
    // Laid out once and used for both glow and text, so the two line up exactly.
    LayOutGlyphs(glyphs, GetText(), true);

    if (IsGlowOn()) {
        juce::Path outlines;
        glyphs.createPath(outlines);
        // The blur radius is half the box height in whole pixels: 31.8 is cut to 31 and gives 15.
        // With no offset the glow spreads evenly, and it is drawn first so that the text lies on
        // top.
        const juce::DropShadow glow(GetGlowColour(colour), static_cast<int>(r.getHeight()) / 2, {0, 0});
        drawShadowForPath(glow, g, outlines, false);
    }
    g.setColour(colour);
    glyphs.draw(g, juce::AffineTransform());
}

// ---- XML

void TextDrawable::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                     const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                     bool readBounds)
{
    // Two rules apply below. Most members are assigned on each read, so an absent attribute clears
    // them and the chain decides again. Font, justification, pivot, layout and case are touched
    // only when their attributes are given, so they keep a value set earlier.
    const auto& constants = shared.mNumericConstants;
    const auto attribute = [&](const char* name) {
        return XMLUtils::GetAttributeWithPrefix(name, prefix, node, styleNode);
    };
    const auto optionalBool = [&](const char* name) {
        return XMLUtils::GetOptionalBoolAttribute(prefix + name, node, styleNode, constants);
    };
    const auto optionalFloat = [&](const char* name) {
        return XMLUtils::GetOptionalFloatAttribute(name, prefix, node, styleNode, constants);
    };
    // Attributes kept when absent are also kept when empty.
    const auto keptText = [&](const char* name) {
        return XMLUtils::GetAttributeStringWithPrefix(shared, name, prefix, node, styleNode, "");
    };

    // Presence is tested separately from the value, because an empty text set here hides the
    // parent's text, while an absent attribute lets it show.
    mText = attribute("text") != nullptr
                ? std::optional(XMLUtils::GetAttributeStringWithPrefix(shared, "text", prefix, node, styleNode, ""))
                : std::nullopt;
    mEllipsis = optionalBool("text-ellipsize");
    if (const std::string fontName = keptText("text-font"); !fontName.empty())
        mFont = AFont::GetInstance()->GetFont(fontName);
    mFontSize = optionalFloat("text-fontsize");
    const auto* colour = attribute("text-color");
    mColour = colour != nullptr ? std::optional(AColour::GetColourFromAttribute(colour, shared)) : std::nullopt;
    if (const std::string justify = keptText("text-justify"); !justify.empty())
        mJustification = GetJustificationFromAttribute(justify, GetTitle());
    const std::optional<float> degrees = optionalFloat("text-rotate");
    // 90 degrees become about 1.5708 radians. An explicit 0 is stored as well and stops an
    // inherited rotation.
    mRotation = degrees ? std::optional(*degrees * kRadiansPerDegree) : std::nullopt;
    // The style must match exactly, including case. Members assigned above this point keep their
    // new values if it throws.
    if (const std::string style = keptText("text-rotate-style"); !style.empty()) {
        if (style == "center")
            mRotationPivot = AboutCentre;
        else if (style == "left")
            mRotationPivot = AboutTopLeft;
        else
            throw Ondrel::CException("[TextDrawable] Invalid rotation type attribute: " + style, __FILE__, __LINE__);
    }

    const std::optional<bool> multiline = optionalBool("text-multiline");
    const std::optional<bool> fitted = optionalBool("text-fitted");
    // Checked before mLayout is written, so a contradictory pair leaves the layout as it was.
    if (multiline && fitted && *multiline && *fitted)
        throw Ondrel::CException("[TextDrawable] Attributes text-multiline and text-fitted are exclusive.", __FILE__,
                                 __LINE__);
    // A true value wins over a false one. An explicit false with no true stores SingleLine, which
    // overrides a parent's Fitted or MultiLine; with neither attribute given, mLayout is left
    // alone.
    if (multiline && *multiline)
        mLayout = MultiLine;
    else if (fitted && *fitted)
        mLayout = Fitted;
    else if (multiline || fitted)
        mLayout = SingleLine;

    const auto* maxLines = attribute("text-fitted-max-lines");
    mFittedMaxLines =
        maxLines != nullptr
            ? std::optional(TruncatedToInt(
                  ArithmeticExpression(std::string_view(maxLines->value(), maxLines->value_size())).Evaluate(constants)))
            : std::nullopt;
    mFittedMaxAmount = optionalFloat("text-fitted-max-amount");
    mReduceFont = optionalBool("text-auto-reduce-fontsize");

    const std::optional<bool> cases[] = {optionalBool("text-uppercase"), optionalBool("text-lowercase"),
                                         optionalBool("text-titlecase")};
    if (cases[0] || cases[1] || cases[2]) {
        // Comparing with an optional holding true counts only attributes that are both present and
        // true; absent and false ones are skipped.
        const int trueCount = static_cast<int>(std::count(std::begin(cases), std::end(cases), std::optional(true)));
        if (trueCount > 1)
            throw Ondrel::CException(
                "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive.",
                __FILE__, __LINE__);
        // At most one is true by now, so the order of the tests does not matter. A lone
        // text-uppercase of false gives AsWritten and overrides an inherited case.
        mCase = cases[0].value_or(false)   ? UpperCase
                : cases[1].value_or(false) ? LowerCase
                : cases[2].value_or(false) ? TitleCase
                                           : AsWritten;
    }

    mCharSpacing = optionalFloat("text-char-spacing");
    mGlow = optionalBool("text-glow");
    mUnderline = optionalBool("text-underline");
    mMirrored = optionalBool("text-flip-horizontally");
    if (readBounds)
        ReadXmlBounds(node, styleNode, shared, prefix + "text-");
}

} // namespace Ondrel::JuceOndrelLib
