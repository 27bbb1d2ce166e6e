#pragma once

#include "widgets/sliders/core/ISlider.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that maps the drag travel piecewise onto the main value:
// zones either follow the travel linearly over a value range or hold one value
// (a magnet) while the mouse crosses them. The wheel jumps over value ranges no
// zone covers, and each zone may show a tooltip of its own computed from the value.
class WithMagnetism : public SliderFeature {
public:
    struct Zone {
        float mPosFrom = 0.0f;
        float mPosTo = 0.0f;
        float mValFrom = 0.0f;
        float mValTo = 0.0f;
        bool mSkipAtDragStart = false;
        std::string mTooltip;
    };
    struct MagnetValue {
        float mValue = 0.0f;
        float mDeadZoneSize = 0.1f;
        std::string mTooltip;
        bool mUseTooltipAfter = false;
    };

    // Reads "zone" or "magnet-values" children of the node (then of its
    // style); errors throw Ondrel::CException naming the component.
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    // Wheel jumps across values no zone covers; true when handled.
    bool InterceptMouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, int* id);
    ISlider::DragResult ApplyDragDelta(int id, float value, float delta);
    void AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos);

    // The zone of value v: the one containing it, else the nearest; null without zones.
    const Zone* FindZoneForValue(float v) const;
    const std::vector<Zone>& GetZones() const { return mZones; }

    std::vector<Zone> mZones;
    bool mAtDragStart = false;
    bool mLeftDragStart = false;
    float mDragStartValue = -1.0f;

private:
    void GenerateMagnetValues(const std::string& name, rapidxml::xml_node<char>* node,
                              DeclarativeUI::SShared& shared);
    // The template with each {expression[:decimals]} evaluated; false when one fails.
    bool ExpandTooltip(const std::string& text, const Zone& zone, float x, std::string& out);
    float PositionToValue(float p) const;

    std::string mName;
};

} // namespace Ondrel::JuceOndrelLib
