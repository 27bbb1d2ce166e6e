#pragma once

#include "widgets/sliders/views/SoftKnob.h"

#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "slidingknob": a ring track on which a thumb of fixed angle
// slides with the value, instead of a ring filled up to it. Geometry, hover
// zones and the mouse are the soft knob's; the ends of the travel cut off the
// part of a thumb that would lie outside it. Never bipolar.
class SlidingKnob : public SoftKnob {
public:
    enum class ThumbPosition : int { Standard = 0, Centered = 1, Left = 2, Right = 3 };
    // Where the thumb lies along the travel, in fractions of it, before the ends cut it.
    struct Span {
        float start = 0.0f;
        float length = 0.0f;
    };

    using SoftKnob::SoftKnob;

    // "standard", "centered", "left", "right"; others throw "<name>: thumb-position unknown: '<text>'.".
    static ThumbPosition ParseThumbPosition(const std::string& text, const std::string& componentName);
    // The thumb of length l at value v: inside the travel (standard), centred on v, ending or starting at v.
    static Span ThumbSpan(int position, float v, float l);
    // The thumb's share of the travel.
    float GetThumbLength() const;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "slidingknob"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;

    float mThumbAngle = 0.15707964f;
    int mThumbPosition = static_cast<int>(ThumbPosition::Standard);
};

} // namespace Ondrel::JuceOndrelLib
