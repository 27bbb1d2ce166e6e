#pragma once

#include "StrokeDrawable.h"

#include <optional>

namespace Ondrel::JuceOndrelLib {

// A straight line drawn with a border part's attributes ("line-" + their
// names), its end points kept as fractions of the area it was read in.
class DrawableLine : public StrokeDrawable {
public:
    struct EndPoints {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    void Paint(juce::Graphics& g) override;
    // prefix and readBounds are not used: "line-" attributes, then "x1", "y1", "x2", "y2".
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;

    // Resolved along the chain; zeros when no line sets them.
    EndPoints GetEndPoints() const;
    // Sets the end points from pixels of the line's area (zeros while the area has no size).
    void SetEndPointsInPixels(float x1, float y1, float x2, float y2);
    // The start point's x in pixels of the line's area.
    float GetStartXInPixels() const;

private:
    std::optional<EndPoints> mEndPoints;
};

} // namespace Ondrel::JuceOndrelLib
