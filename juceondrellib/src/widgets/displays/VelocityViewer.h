#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "velocityviewer": the selected velocity or velocity range (1 .. 127) beside
// a vertical velocity scale: a marker at the right edge for each end and the
// numbers next to it. Driven by its slot "SetSelectedVelocityRange".
class VelocityViewer : public DeclarativeUI::SmartComponent {
public:
    explicit VelocityViewer(const std::string& name) : SmartComponent(name) {}

    static std::unique_ptr<VelocityViewer> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;

    void SetSelectedVelocityRange(int low, int high);
    int GetLowVelocity() const { return mLowVelocity; }
    int GetHighVelocity() const { return mHighVelocity; }
    float GetNotesHeight() const { return mNotesHeight; }

    // The row of a velocity's marker for a height and a scaled notes band.
    static int MarkerRow(int velocity, float height, float notesBand);
    // Where the two numbers of a range go, pushed apart and kept inside the height.
    struct TextTops {
        int low;
        int high;
    };
    static TextTops RangeTextTops(int low, int high, int height, int textHeight);

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void PaintMarker(juce::Graphics& g, int velocity, float notesBand) const;
    void PaintNumber(juce::Graphics& g, int velocity, int top, int textHeight) const;

    int mLowVelocity = 0;
    int mHighVelocity = 0;
    float mNotesHeight = 20.0f;
};

} // namespace Ondrel::JuceOndrelLib
