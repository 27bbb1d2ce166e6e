#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A component whose visible shape is a polygon (filled) or a polyline
// (stroked) declared point by point in its own pixels. The shape is kept in
// unit coordinates from the size the component had when its children were
// loaded, so it follows every resize and zoom; colours, border, text and
// corner rounding come from the ordinary look attributes, clipped to a
// closed shape. Message thread only.
class CustomShapedComponent : public DeclarativeUI::SmartComponent {
public:
    CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points, bool closed);
    ~CustomShapedComponent() override;

    // Errors (too few points, an unknown end cap) throw Ondrel::CException.
    static std::unique_ptr<CustomShapedComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    ContentShape GetContentShape() const override;
    ContentShape GetInnerShape() const override;

    const std::vector<juce::Point<float>>& GetPoints() const { return mPoints; }
    const juce::Path& GetUnitPath() const { return mUnitPath; }
    const juce::Path& GetShapePath() const { return mShapePath; }
    bool IsClosed() const { return mClosed; }
    bool HasCubicRoundedCorners() const { return mCubicRoundedCorners; }
    juce::PathStrokeType::EndCapStyle GetEndCap() const { return mEndCap; }

private:
    // The border's stroke width before doubling; 0 when no border is shown.
    float BorderThickness() const;
    juce::PathStrokeType Stroke(float width) const;
    // Adds vertex index to path, replaced by a cubic corner of radius r when rounded.
    void AddVertex(juce::Path& path, std::size_t index, float r, juce::Point<float> unit) const;

    std::vector<juce::Point<float>> mPoints;
    juce::Path mUnitPath;
    juce::Path mShapePath;
    bool mClosed = true;
    bool mCubicRoundedCorners = false;
    juce::PathStrokeType::EndCapStyle mEndCap = juce::PathStrokeType::butt;
};

} // namespace Ondrel::JuceOndrelLib
