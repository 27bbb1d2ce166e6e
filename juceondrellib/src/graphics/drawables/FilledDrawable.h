#pragma once

#include "ColouredDrawable.h"
#include "ContentShape.h"

namespace Ondrel::JuceOndrelLib {

// The fill part of a drawable: fills a shape with its colour or gradient.
// Its attribute map is "filled-drawable".
class FilledDrawable : public ColouredDrawable {
public:
    const AttributesMap& GetAttributesMap() const override;
    // Fills the resolved rectangle.
    void Paint(juce::Graphics& g) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;
    // Only another fill part can be the parent; anything else unlinks.
    void SetParent(IDrawable* parent) override;

    // Fills the shape; nothing for an empty rectangle or a transparent plain
    // colour. The caller's graphics state is left as it was.
    void PaintShape(juce::Graphics& g, const ContentShape& shape) const;
};

} // namespace Ondrel::JuceOndrelLib
