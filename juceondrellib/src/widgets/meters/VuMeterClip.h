#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"
#include "widgets/buttons/Button.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "vumeterclip": a two-state image button that lights when its "Peak" level
// reaches full scale and goes dark on a click, on "ResetClip" or after the
// reset time (counted from when the level falls back), which a "Reset Mode"
// parameter may choose.
class VuMeterClip : public Button, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr float kClipLevel = 0.999f;

    VuMeterClip(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                std::vector<DeclarativeUI::ParamId> ids, DeclarativeUI::ParamId peakParam,
                DeclarativeUI::ParamId resetModeParam);
    ~VuMeterClip() override;

    static std::unique_ptr<VuMeterClip> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    bool IsClipped() const { return mClipped; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetResetTimeMs() const { return mResetTimeMs; }
    // The horizontal band the image is squeezed into, in pixels (the whole width without a margin).
    juce::Rectangle<int> ImageBand() const;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void Reset();
    void StartAutoReset(int newTimeMs);

    DeclarativeUI::ParamId mPeakParam = -1;
    DeclarativeUI::ParamId mResetModeParam = -1;
    int mResetMode = 0;
    int mResetTimeMs = 0;
    bool mClipped = false;
    bool mAutoReset = false;
    float mGlowMarginVertical = 0.3f;
    float mGlowMarginHorizontal = 0.3f;
};

} // namespace Ondrel::JuceOndrelLib
