#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "vumeterpeak": the peak of its level parameters as text in dB ("-inf" for
// silence, "CLIP" at exactly full scale). The text changes on a clip, on the
// automatic reset a reset-mode parameter switches on, or on a double click.
class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlled,
                           public juce::Timer {
public:
    static constexpr float kClipLevel = 0.999f;

    VuMeterPeakDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<DeclarativeUI::ParamId> levelParams, DeclarativeUI::ParamId resetModeParam);
    ~VuMeterPeakDisplay() override;

    static std::unique_ptr<VuMeterPeakDisplay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);

    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    // The readout of a level: "-inf", "CLIP", or the dB with one decimal, " dB" when asked, and a line feed.
    static std::string TextOf(float peak, bool displayDB);

    bool IsAutoReset() const { return mAutoReset; }
    int GetResetTimeMs() const { return mResetTimeMs; }
    float GetPeakValue() const { return mPeakValue; }

private:
    static std::vector<DeclarativeUI::ParamId> Bound(std::vector<DeclarativeUI::ParamId> levels,
                                                     DeclarativeUI::ParamId resetMode);
    float ValueOf(DeclarativeUI::ParamId id) const;
    void ShowCurrentMaximum();
    void UpdateText();

    std::vector<DeclarativeUI::ParamId> mLevelParams;
    DeclarativeUI::ParamId mResetModeParam = -1;
    bool mAutoReset = false;
    int mResetTimeMs = 1500;
    float mPeakValue = 0.0f;
    bool mDisplayDB = true;
};

} // namespace Ondrel::JuceOndrelLib
