#pragma once

#include "ColouredDrawable.h"
#include "ContentShape.h"

namespace Ondrel::JuceOndrelLib {

// The border part of a drawable: strokes the outline of a shape, solid or
// dashed, with its colour or gradient. Thickness and dash length are design
// lengths, multiplied by the drawing scale when used. Its attribute map is
// "stroke-drawable".
class StrokeDrawable : public ColouredDrawable {
public:
    const AttributesMap& GetAttributesMap() const override;
    // Strokes the resolved rectangle.
    void Paint(juce::Graphics& g) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;
    // Only another border part can be the parent; anything else unlinks.
    void SetParent(IDrawable* parent) override;

    // Strokes the outline, centred on it; nothing for an empty rectangle or
    // no thickness. The caller's graphics state is left as it was.
    void PaintShape(juce::Graphics& g, const ContentShape& shape) const;
    // Whether stroking would draw nothing.
    bool IsInvisible() const;

    // Scaled; 0 when no part of the chain sets them.
    float GetThickness() const;
    float GetDashLength() const;
    // Take scaled lengths and store them at design size.
    void SetThickness(float thickness);
    void SetDashLength(float dashLength);

private:
    std::optional<float> mThickness;
    std::optional<float> mDashLength;
};

} // namespace Ondrel::JuceOndrelLib
