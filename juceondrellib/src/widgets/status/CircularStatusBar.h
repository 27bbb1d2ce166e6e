#pragma once

#include "widgets/status/IPollingStatusBar.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A progress arc from twelve o'clock, clockwise, of "radius" and "thickness"
// (unscaled pixels); an indeterminate value shows the text instead.
class CircularStatusBar : public IPollingStatusBar {
public:
    explicit CircularStatusBar(const std::string& name) : IPollingStatusBar(name) {}

    // The creator of "circularstatusbar"; "radius" and "thickness" are required.
    static std::unique_ptr<CircularStatusBar> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);
    // The required "radius" and "thickness".
    void ReadBarAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;

    float mRadius = 0.0f;
    float mThickness = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
