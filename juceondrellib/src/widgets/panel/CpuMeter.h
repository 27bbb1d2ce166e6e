#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "cpumeter": the processing load, one parameter where 1.0 is 100 %, shown
// as a whole percentage text ("37%") over the drawable's fill colour. The
// text and the repaint change only when the whole percentage does.
class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    CpuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             DeclarativeUI::ParamId id);

    static std::unique_ptr<CpuMeter> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    int32_t GetLastPercent() const { return mLastPercent; }

private:
    // -1 until the first value: the first update always sets the text.
    int32_t mLastPercent = -1;
};

} // namespace Ondrel::JuceOndrelLib
