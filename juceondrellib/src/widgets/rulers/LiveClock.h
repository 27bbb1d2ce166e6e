#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <deque>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "liveclock": a cyclic parameter shown as the hand of a clock (0 at twelve,
// a full turn clockwise at 1) over a round face ("bg-color") with a mark at
// twelve, followed by a fading trail of pie wedges between its last 16
// positions ("fg-color"). It moves only when the parameter changes.
class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr std::size_t kHistory = 16;

    LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              DeclarativeUI::ParamId paramId);
    ~LiveClock() override;

    static std::unique_ptr<LiveClock> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared);

    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Angles in radians, newest first, unwrapped so that they never decrease from older to newer.
    const std::deque<float>& GetHistory() const { return mHistory; }
    // The wedge from the older angle a to the newer b on the trail's ellipse (a closed arc for a full turn).
    juce::Path TrailWedge(float a, float b) const;

private:
    std::deque<float> mHistory;
};

} // namespace Ondrel::JuceOndrelLib
