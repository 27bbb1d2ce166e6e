/*
 * Stores a part's colour, gradient and gradient switch as optionals and turns them into a fill for
 * painting. The getters resolve each one separately along the parent chain, so a part may own its
 * colour yet inherit the switch. The setters go through StoreAttribute, while reading XML assigns
 * the fields directly. ApplyFill and PaintsOnlyTransparent work from the resolved values.
 */
#include "ColouredDrawable.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// Static, because GetGradient returns a reference and needs an object that outlives the call when
// no part holds a gradient.
const Gradient& DefaultGradient()
{
    static const Gradient gradient;
    return gradient;
}

} // namespace

juce::Colour ColouredDrawable::GetColour() const
{
    return Resolve(*this, &ColouredDrawable::mColour, juce::Colour());
}

void ColouredDrawable::SetColour(juce::Colour colour)
{
    StoreAttribute(mColour, colour);
}

bool ColouredDrawable::IsGradientOn() const
{
    return Resolve(*this, &ColouredDrawable::mGradientOn, false);
}

void ColouredDrawable::SetGradientOn(bool on)
{
    StoreAttribute(mGradientOn, on);
}

const Gradient& ColouredDrawable::GetGradient() const
{
    const ColouredDrawable* holder = FindHolder(*this, &ColouredDrawable::mGradient);
    return holder != nullptr ? *holder->mGradient : DefaultGradient();
}

// Calling this ends inheritance of the gradient: later changes to the parent's no longer reach
// this part. Use GetGradient for reading, which leaves the part as it was.
Gradient& ColouredDrawable::GetGradientForWriting()
{
    if (!mGradient.has_value())
        mGradient = GetGradient();
    return *mGradient;
}

void ColouredDrawable::SetGradient(const Gradient& gradient)
{
    StoreAttribute(mGradient, gradient);
}

bool ColouredDrawable::PaintsOnlyTransparent() const
{
    if (IsGradientOn())
        return GetGradient().PaintsOnlyTransparent(GetColour());
    return GetColour().getAlpha() == 0;
}

void ColouredDrawable::ReadColourAttributes(const rapidxml::xml_node<char>* node,
                                            const rapidxml::xml_node<char>* styleNode,
                                            const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix)
{
    const auto* colour = XMLUtils::GetAttributeWithPrefix("color", prefix, node, styleNode);
    mColour = colour != nullptr ? std::optional(AColour::GetColourFromAttribute(colour, shared)) : std::nullopt;
    mGradientOn = XMLUtils::GetOptionalBoolAttribute(prefix + "gradient", node, styleNode, shared.mNumericConstants);
    // Without any gradient attribute the field is unset and the parent's gradient shows through.
    // Otherwise reading starts from a default Gradient, so inherited fields are not carried over
    // as they are in GetGradientForWriting.
    if (Gradient::HasXmlAttributes(node, styleNode, prefix)) {
        Gradient gradient;
        gradient.ReadXmlAttributes(node, styleNode, shared, GetTitle(), prefix);
        mGradient = std::move(gradient);
    } else {
        mGradient.reset();
    }
}

bool ColouredDrawable::ApplyFill(juce::Graphics& g, const juce::Rectangle<float>& area,
                                 const juce::Rectangle<float>& paintedBounds) const
{
    const juce::Colour colour = GetColour();
    if (IsGradientOn()) {
        // The resolved colour goes in as the gradient's base colour. A gradient counts as a fill
        // even when its colours are transparent; only the plain colour is tested.
        SetGradientFill(g, GetGradient().ToColourGradient(area, colour), paintedBounds);
        return true;
    }
    if (colour.getAlpha() == 0)
        return false;
    g.setColour(colour);
    return true;
}

void ColouredDrawable::AddColourEntries(AttributesMap& map)
{
    map.DefAccessors("color", &ColouredDrawable::GetColour, &ColouredDrawable::SetColour, juce::Colour(0x00ffffff));
    map.DefAccessors("gradient", &ColouredDrawable::IsGradientOn, &ColouredDrawable::SetGradientOn, false);
    Gradient::AddAttributesToMap<ColouredDrawable>(map, &ColouredDrawable::GetGradientForWriting,
                                                   &ColouredDrawable::GetGradient, "");
}

} // namespace Ondrel::JuceOndrelLib
