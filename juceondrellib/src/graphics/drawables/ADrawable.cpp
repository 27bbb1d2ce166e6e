/*
 * Joins a background, a border, a text and a foreground into one drawable and adds its own corner,
 * border and text switches. Parent, context, repaint handler and bounds are passed on to the four
 * parts, so that each part inherits from its counterpart in the parent composite. The own
 * attributes are optionals: an empty one is looked up along the parent chain, a stored one ends
 * the search. Values arrive through the setters, the attribute map or ReadXmlAttributes. The last
 * consults the chain for some defaults, so the parent has to be linked before the XML is read.
 */
#include "ADrawable.h"

#include "fonts/AFont.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "DrawableFlagParsers.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Ondrel::JuceOndrelLib {

const AttributesMap& ADrawable::GetAttributesMap() const
{
    // Built once, on the first call, and shared by every composite afterwards, so nothing that
    // depends on a single object may go into it.
    static const AttributesMap map = [] {
        using A = ADrawable;
        AttributesMap m("drawable");
        // These parts exist only to hand over their own attribute maps and are gone when the
        // lambda returns.
        const FilledDrawable fill;
        const StrokeDrawable border;
        const TextDrawable text;
        m.DefSubMap("bg-", &A::mBackground, fill.GetAttributesMap());
        m.DefSubMap("fg-", &A::mForeground, fill.GetAttributesMap());
        // The text map joins without a prefix, so its names share one namespace with those defined
        // below; a new name has to be free in both.
        m.DefSubMap("", &A::mText, text.GetAttributesMap());
        m.DefSubMap("border-", &A::mBorder, border.GetAttributesMap());

        m.DefAccessors(
            "title", [](const A& d) -> const std::string& { return d.GetTitle(); },
            [](A& d, const std::string& title) { d.SetTitle(title); }, std::string(), AttributeFlags::NoCopy);
        m.DefAccessors("border", &A::IsBorderShown, &A::SetBorderShown, false);
        m.DefAccessors("border-style", &A::GetBorderSides, &A::SetBorderSides, kAllSides);
        m.DefAccessors("rounded-corners", &A::GetCornerFlags, &A::SetCornerFlags, 0u);
        // The flags are written as words in XML, so the plain number parser is replaced. The
        // argument 2 is the same as in ReadXmlAttributes, which keeps both routes reading a value
        // alike.
        m.GetOrAdd("rounded-corners").parser = AttributesMap::WrapParser(
            [](const std::string& value, const std::string& owner) { return GetSidesFromAttribute(value, owner, 2); });
        m.DefAccessors("rounded-corners-size", &A::GetCornerRadius, &A::SetCornerRadius, 0.0f);
        m.DefAccessors("border-offset", &A::GetBorderOffset, &A::SetBorderOffset, 0.0f);
        m.DefAccessors(
            "text", [](const A& d) -> const std::string& { return d.GetText(); },
            [](A& d, std::string_view value) { d.SetText(value); }, std::string());
        m.DefAccessors(
            "ellipsize", [](const A& d) { return d.mText.IsEllipsisOn(); },
            [](A& d, bool on) { d.mText.SetEllipsisOn(on); }, false);
        m.DefAccessors("text-x", &A::GetTextX, &A::SetTextX, 0.0f);
        m.DefAccessors("text-y", &A::GetTextY, &A::SetTextY, 0.0f);
        m.DefAccessors("text-w", &A::GetTextWidth, &A::SetTextWidth, 0.0f);
        m.DefAccessors("text-h", &A::GetTextHeight, &A::SetTextHeight, 0.0f);
        m.DefAccessors(
            "text-color", &A::GetTextColour, [](A& d, juce::Colour colour) { d.SetTextColour(colour); },
            juce::Colour(0xff000000));
        m.DefAccessors(
            "text-justify", [](const A& d) { return d.mText.GetJustification(); },
            [](A& d, int flags) { d.mText.SetJustification(flags); }, TextDrawable::kDefaultJustification);
        m.GetOrAdd("text-justify").parser = AttributesMap::WrapParser(&GetJustificationFromAttribute);
        m.DefAccessors("text-display", &A::IsTextShown, &A::SetTextShown, true);
        m.DefAccessors(
            "fitted-max-lines", [](const A& d) { return d.mText.GetFittedMaxLines(); },
            [](A& d, int lines) { d.mText.SetFittedMaxLines(lines); }, TextDrawable::kDefaultFittedMaxLines);
        m.DefAccessors(
            "fitted-horizontal-squeeze", [](const A& d) { return d.mText.GetFittedMaxAmount(); },
            [](A& d, float amount) { d.mText.SetFittedMaxAmount(amount); }, 0.0f);
        m.DefAccessors(
            "fontsize", [](const A& d) { return d.mText.GetFontSize(); },
            [](A& d, float size) { d.mText.SetFontSize(size); }, TextDrawable::kDefaultFontSize);
        // Passes false for the size, so changing the font by name leaves "fontsize" as it was, in
        // whichever order the two are set.
        m.DefAccessors(
            "font", &A::GetFontName,
            [](A& d, const std::string& name) { d.SetFont(AFont::GetInstance()->GetFont(name), false); },
            std::string("<Sans-Serif>"));
        m.DefAccessors(
            "underline", [](const A& d) { return d.mText.IsUnderlined(); },
            [](A& d, bool on) { d.mText.SetUnderlined(on); }, false);
        // Reduces the text case to a bool: a case other than UpperCase reads as false, and writing
        // false stores AsWritten.
        m.DefAccessors(
            "uppercase", [](const A& d) { return d.mText.GetCase() == TextDrawable::UpperCase; },
            [](A& d, bool on) { d.mText.SetCase(on ? TextDrawable::UpperCase : TextDrawable::AsWritten); }, false);
        return m;
    }();
    return map;
}

// ---- links

std::array<IDrawable*, 4> ADrawable::Parts()
{
    return {&mBackground, &mBorder, &mText, &mForeground};
}

void ADrawable::SetParent(IDrawable* parent)
{
    // A parent that is not a composite has no matching parts, so the cast turns it into null and
    // the composite and its parts all end up without a parent.
    auto* composite = dynamic_cast<ADrawable*>(parent);
    IDrawable::SetParent(composite);
    mBackground.SetParent(composite != nullptr ? &composite->mBackground : nullptr);
    mBorder.SetParent(composite != nullptr ? &composite->mBorder : nullptr);
    mText.SetParent(composite != nullptr ? &composite->mText : nullptr);
    mForeground.SetParent(composite != nullptr ? &composite->mForeground : nullptr);
}

void ADrawable::SetContext(DeclarativeUI::OndrelContext* context)
{
    IDrawable::SetContext(context);
    for (IDrawable* part : Parts())
        part->SetContext(context);
}

void ADrawable::SetRepaintHandler(RepaintHandler* handler)
{
    IDrawable::SetRepaintHandler(handler);
    for (IDrawable* part : Parts())
        part->SetRepaintHandler(handler);
}

void ADrawable::SetBounds(const juce::Rectangle<float>& area)
{
    // The own bounds have to be set first, because GetResolvedRect works from them and its result
    // is what the parts receive.
    IDrawable::SetBounds(area);
    const juce::Rectangle<float> rect = GetResolvedRect();
    // The qualified call runs the base version even where a part overrides SetBounds. The same
    // holds in SetRelativeBounds, which hands on rect as it was passed instead of a resolved one.
    for (IDrawable* part : Parts())
        part->IDrawable::SetBounds(rect);
}

void ADrawable::SetRelativeBounds(const juce::Rectangle<float>& rect)
{
    IDrawable::SetRelativeBounds(rect);
    for (IDrawable* part : Parts())
        part->IDrawable::SetBounds(rect);
}

// ---- own attributes

float ADrawable::GetCornerRadius() const { return ResolveLength(*this, &ADrawable::mCornerRadius).value_or(0.0f); }
// Lengths come in as pixels and are kept at design size: at a drawing scale of 2 a radius of 10 is
// stored as 5, and the getter scales it up again. XML values are stored undivided, so they are
// design sizes already.
void ADrawable::SetCornerRadius(float radius) { StoreAttribute(mCornerRadius, radius / GetDrawingScale()); }
ADrawable::Sides ADrawable::GetCornerFlags() const { return Resolve(*this, &ADrawable::mCornerFlags, Sides{0}); }
void ADrawable::SetCornerFlags(Sides flags) { StoreAttribute(mCornerFlags, flags); }
bool ADrawable::IsBorderShown() const { return Resolve(*this, &ADrawable::mBorderShown, false); }
// A stored false differs from an empty optional: it hides the border here even if the parent shows
// it, while an empty one inherits.
void ADrawable::SetBorderShown(bool shown) { StoreAttribute(mBorderShown, shown); }
bool ADrawable::IsTextShown() const { return Resolve(*this, &ADrawable::mTextShown, true); }
void ADrawable::SetTextShown(bool shown) { StoreAttribute(mTextShown, shown); }
float ADrawable::GetBorderOffset() const { return ResolveLength(*this, &ADrawable::mBorderOffset).value_or(0.0f); }
void ADrawable::SetBorderOffset(float offset) { StoreAttribute(mBorderOffset, offset / GetDrawingScale()); }
// The fallback is all sides, whereas corner flags fall back to none. A stored 0 draws no side, and
// IsBorderPainted then reports false.
ADrawable::Sides ADrawable::GetBorderSides() const { return Resolve(*this, &ADrawable::mBorderSides, kAllSides); }
void ADrawable::SetBorderSides(Sides sides) { StoreAttribute(mBorderSides, sides); }

// ---- text

void ADrawable::SetText(std::string_view text) { mText.SetText(text); }
const std::string& ADrawable::GetText() const { return mText.GetText(); }
void ADrawable::SetTextColour(juce::Colour colour) { mText.SetColour(colour); }
juce::Colour ADrawable::GetTextColour() const { return mText.GetColour(); }
void ADrawable::SetBackgroundColour(juce::Colour colour) { mBackground.SetColour(colour); }

// The size is left alone unless asked for. Otherwise the font height is converted to points: a
// height of 20 with a factor of 0.75 gives 15. Without a typeface the factor is 1, so the height
// is taken as it is.
void ADrawable::SetFont(const juce::Font& font, bool alsoSetSize)
{
    mText.SetBaseFont(font);
    if (alsoSetSize) {
        const juce::Typeface::Ptr typeface = font.getTypefacePtr();
        const float factor = typeface != nullptr ? typeface->getHeightToPointsFactor() : 1.0f;
        mText.SetFontSize(font.getHeight() * factor);
    }
}

std::string ADrawable::GetFontName() const
{
    return AFont::GetInstance()->GetRequestedName(mText.GetBaseFont().getTypefaceName().toStdString());
}

float ADrawable::GetTextX() const { return mText.GetResolvedRect().getX(); }
float ADrawable::GetTextY() const { return mText.GetResolvedRect().getY(); }
float ADrawable::GetTextWidth() const { return mText.GetResolvedRect().getWidth(); }
float ADrawable::GetTextHeight() const { return mText.GetResolvedRect().getHeight(); }
void ADrawable::SetTextX(float x) { SetTextRectComponent(0, x); }
void ADrawable::SetTextY(float y) { SetTextRectComponent(1, y); }
void ADrawable::SetTextWidth(float width) { SetTextRectComponent(2, std::max(width, 0.0f)); }
void ADrawable::SetTextHeight(float height) { SetTextRectComponent(3, std::max(height, 0.0f)); }

// Changes one number of the text rectangle and writes back all four, so the other three become
// fixed at their currently resolved values. Index 0 is x, 1 is y, 2 the width and the rest the
// height; (10, 5, 100, 20) with index 2 and value 60 becomes (10, 5, 60, 20). Setting x or y moves
// the rectangle and keeps its size.
void ADrawable::SetTextRectComponent(int index, float value)
{
    juce::Rectangle<float> rect = mText.GetResolvedRect();
    switch (index) {
    case 0: rect.setX(value); break;
    case 1: rect.setY(value); break;
    case 2: rect.setWidth(value); break;
    default: rect.setHeight(value); break;
    }
    mText.IDrawable::SetRelativeBounds(rect);
}

// ---- XML

void ADrawable::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                  const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                  bool readBounds)
{
    const auto& constants = shared.mNumericConstants;
    // A part is read only when the node or its style has a name starting with the part's prefix,
    // so an unmentioned part keeps what it has.
    const auto partPresent = [&](const std::string& partPrefix) {
        return XMLUtils::HasAttributeStartingWith(prefix + partPrefix, node, styleNode);
    };
    if (partPresent("bg-"))
        mBackground.ReadXmlAttributes(node, styleNode, shared, prefix + "bg-", false);
    // Has to come before the border switch is worked out below, since that looks at the thickness
    // read here. The names "border-offset" and "border-style" pass this test too, although they
    // belong to the composite.
    if (partPresent("border-"))
        mBorder.ReadXmlAttributes(node, styleNode, shared, prefix + "border-", false);
    // Tested without a hyphen so that "text" itself counts as well. The prefix is handed on
    // unchanged because the text part's names already carry their "text-", and true makes it read
    // its own bounds, which the other parts take from the composite.
    if (partPresent("text"))
        mText.ReadXmlAttributes(node, styleNode, shared, prefix, true);
    if (partPresent("fg-"))
        mForeground.ReadXmlAttributes(node, styleNode, shared, prefix + "fg-", false);

    const std::string corners =
        XMLUtils::GetAttributeStringWithPrefix(shared, "rounded-corners", prefix, node, styleNode, "");
    // A missing attribute keeps the flags from before, unlike the radius below, which is
    // overwritten on each read.
    if (!corners.empty())
        mCornerFlags = GetSidesFromAttribute(corners, GetTitle(), 2);
    mCornerRadius = XMLUtils::GetOptionalFloatAttribute("rounded-corners-size", prefix, node, styleNode, constants);
    if (mCornerRadius.value_or(0.0f) > 0.0f) {
        // A radius alone rounds all four corners.
        const ADrawable* holder = FindHolder(*this, &ADrawable::mCornerFlags);
        // Flags of 0, here or further up the chain, count as unset. A "rounded-corners-size" of 8
        // with no flags anywhere therefore stores 15. Only a radius read from this node has this
        // effect, not an inherited one.
        if (holder == nullptr || *holder->mCornerFlags == 0)
            mCornerFlags = kAllSides;
    }
    mBorderOffset = XMLUtils::GetOptionalFloatAttribute("border-offset", prefix, node, styleNode, constants);
    const std::string sides =
        XMLUtils::GetAttributeStringWithPrefix(shared, "border-style", prefix, node, styleNode, "");
    if (!sides.empty())
        mBorderSides = GetSidesFromAttribute(sides, GetTitle(), 3);
    mBorderShown = XMLUtils::GetOptionalBoolAttribute(prefix + "border", node, styleNode, constants);
    if (!mBorderShown.has_value()) {
        // A border thickness alone shows the border, unless the chain hides it.
        const ADrawable* holder = FindHolder(*this, &ADrawable::mBorderShown);
        if (mBorder.GetThickness() > 0.0f && (holder == nullptr || !*holder->mBorderShown))
            mBorderShown = true;
    }
    mTextShown = XMLUtils::GetOptionalBoolAttribute(prefix + "text-display", node, styleNode, constants);
    if (readBounds)
        ReadXmlBounds(node, styleNode, shared, prefix);
    // The short names come last, so they win over what the parts read above. With a prefix they
    // are skipped, as they would otherwise apply to each prefixed composite read from the same
    // node.
    if (prefix.empty())
        ReadTextShortcuts(node, styleNode, shared);
}

// Short names of a composite read without prefix.
void ADrawable::ReadTextShortcuts(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                  const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const auto& constants = shared.mNumericConstants;
    if (Gradient::HasXmlAttributes(node, styleNode, "")) {
        // Starts from a default gradient and replaces the background's as a whole, so settings not
        // named in the XML are not carried over from the earlier one.
        Gradient gradient;
        gradient.ReadXmlAttributes(node, styleNode, shared, GetTitle(), "");
        mBackground.SetGradient(gradient);
    }
    if (const std::string font = XMLUtils::GetAttributeString(shared, "font", node, styleNode, ""); !font.empty())
        mText.SetBaseFont(AFont::GetInstance()->GetFont(font));
    if (const auto size = XMLUtils::GetOptionalFloatAttribute("fontsize", "", node, styleNode, constants))
        mText.SetFontSize(*size);
    if (const auto ellipsize = XMLUtils::GetOptionalBoolAttribute("ellipsize", node, styleNode, constants))
        mText.SetEllipsisOn(*ellipsize);
    // The layout is checked only now that the text part has been read. For any other layout both
    // fitted attributes are ignored.
    if (mText.GetLayout() == TextDrawable::Fitted) {
        if (const auto lines = XMLUtils::GetOptionalIntAttribute("fitted-max-lines", node, styleNode, constants,
                                                                 std::numeric_limits<int>::max()))
            mText.SetFittedMaxLines(static_cast<int>(std::max<long long>(*lines, std::numeric_limits<int>::min())));
        if (const auto squeeze =
                XMLUtils::GetOptionalFloatAttribute("fitted-horizontal-squeeze", "", node, styleNode, constants))
            mText.SetFittedMaxAmount(*squeeze);
    }
    // Read as a number: 0 switches underlining off, any other value switches it on, and a missing
    // attribute leaves it as it is. "uppercase" works the same way.
    if (const auto underline = XMLUtils::GetOptionalFloatAttribute("underline", "", node, styleNode, constants))
        mText.SetUnderlined(*underline != 0.0f);
    if (const auto upper = XMLUtils::GetOptionalFloatAttribute("uppercase", "", node, styleNode, constants))
        mText.SetCase(*upper != 0.0f ? TextDrawable::UpperCase : TextDrawable::AsWritten);
    if (const auto spacing = XMLUtils::GetOptionalFloatAttribute("text-spacing", "", node, styleNode, constants))
        mText.SetCharSpacing(*spacing);
}

} // namespace Ondrel::JuceOndrelLib
