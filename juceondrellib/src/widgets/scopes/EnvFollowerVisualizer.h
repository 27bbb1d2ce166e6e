#pragma once

#include "widgets/scopes/StreamFeedbackTracer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "env-follower-visualizer": the envelope follower at work over 4 seconds:
// its input ("audio-in", an audio stream), its output ("env-follower-out", a
// value stream) and a horizontal line at its threshold ("threshold", a plain
// parameter in dB as displayed). The per-stream attributes keep the stream
// tracer's names "AudioStream0-..." and "ValStream0-...".
class EnvFollowerVisualizer : public StreamFeedbackTracer {
public:
    static constexpr float kSecondsShown = 4.0f;

    // Throws Ondrel::CException for a missing stream role and the stream tracer's errors.
    static std::unique_ptr<EnvFollowerVisualizer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);
    EnvFollowerVisualizer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                          std::vector<DeclarativeUI::ParamId>&& streamParamIds);

    void ReadTracerAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void RenderOpenGLWithinParentContext() override;

    void ShowThreshold(int show);
    float GetThresholdGain() const { return mThresholdGain; }
    bool IsThresholdShown() const { return mShowThreshold; }
    // The line's bottom edge (y up) in a widget of that height.
    float ThresholdY(float height) const;
    // OpenGL frames asked for by threshold changes and the slot.
    int GetThresholdFrameRequests() const { return mFrameRequests; }

private:
    float mThresholdGain = 0.0f;
    bool mShowThreshold = true;
    uint32_t mThresholdColour = 0xFFFFFFFF;
    int mFrameRequests = 0;
};

} // namespace Ondrel::JuceOndrelLib
