#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "waveformdisplay": one period of an oscillator shape chosen by the
// "WaveForm" parameter (sine, triangle, sawtooth, reversed sawtooth,
// square), shifted by the "Phase" parameter, over a horizontal axis (and a
// vertical one when centred), with a glowing outline and a translucent fill
// beneath. Read-only; every paint samples the shape afresh.
class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    enum Shape { kSine = 0, kTriangle, kSawtooth, kReversedSawtooth, kSquare };
    struct Look {
        juce::Colour axis{0xff000000u};
        juce::Colour wave{0xff7f0000u};
        bool centred = true;
    };

    // Throws std::runtime_error when ids and role names differ in number.
    WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& names,
                    const Look& look);
    ~WaveformDisplay() override;

    static std::unique_ptr<WaveformDisplay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The shape's value at t (0..1 of the period) with the current phase: -1..1, drawn downwards when positive.
    float Sample(float t) const;
    int GetWaveform() const { return mWaveform; }
    float GetPhase() const { return mPhase; }
    // Stroke and glow scale: the height over the height at creation (1 when that was 0).
    float StrokeScale() const;

private:
    std::map<DeclarativeUI::ParamId, std::string> mRoles;
    float mPhase = 0.0f;
    int mWaveform = kSine;
    Look mLook;
    int mReferenceHeight = 0;
};

} // namespace Ondrel::JuceOndrelLib
