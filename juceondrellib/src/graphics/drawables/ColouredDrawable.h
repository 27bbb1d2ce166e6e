#pragma once

#include "Gradient.h"
#include "IDrawable.h"

#include <optional>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// What the fill and the border parts share: a plain colour (also the base
// colour of a gradient without stops), a gradient and the switch between the
// two, each set or inherited from the parent part.
class ColouredDrawable : public IDrawable {
public:
    // Resolved through the chain: transparent black, the default gradient and
    // false when no part sets them.
    juce::Colour GetColour() const;
    void SetColour(juce::Colour colour);
    // Unsets this part's own colour, so it is inherited again; no repaint.
    void ClearColour() { mColour.reset(); }
    // This part's own colour, unset when it inherits one.
    const std::optional<juce::Colour>& GetOwnColour() const { return mColour; }
    bool IsGradientOn() const;
    void SetGradientOn(bool on);
    const Gradient& GetGradient() const;
    // This part's own gradient, first made as a copy of the resolved one when
    // it has none, so an edit keeps the inherited fields.
    Gradient& GetGradientForWriting();
    // Gives this part a gradient of its own, with the setter rule.
    void SetGradient(const Gradient& gradient);
    bool HasOwnGradient() const { return mGradient.has_value(); }

    // Whether painting would put any colour down.
    bool PaintsOnlyTransparent() const;

protected:
    // Reads prefix + "color", "gradient" and the gradient attributes; each is
    // replaced (absent means unset).
    void ReadColourAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                              const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix);
    // Sets the colour or the gradient (over area) on g; false when nothing
    // would show (gradient off and a transparent colour).
    bool ApplyFill(juce::Graphics& g, const juce::Rectangle<float>& area,
                   const juce::Rectangle<float>& paintedBounds) const;
    // The "color" and "gradient" entries and the gradient group.
    static void AddColourEntries(AttributesMap& map);

private:
    std::optional<juce::Colour> mColour;
    std::optional<Gradient> mGradient;
    std::optional<bool> mGradientOn;
};

} // namespace Ondrel::JuceOndrelLib
