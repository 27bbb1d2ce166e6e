#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/scopes/FeedbackHistory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "feedbacktracer": the scrolling history of a value the engine reports, in
// blocks through one data parameter (32-bit floats, or bytes scaled to
// 0 .. 1): the newest value at the right edge, drawn as a glowing curve by
// the shader "common/FeedbackTracer" in the parent's OpenGL pass, over a grid,
// graduations and a zero line painted by JUCE. Values run over 0 .. 1, or
// -1 .. 1 when bipolar. Message thread, except the render pass.
class FeedbackTracer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr uint32_t kUnsetColour = 0x00FFFFFF;
    static constexpr std::size_t kMaxVertices = 1024;
    static constexpr std::size_t kTrailingZeros = 128;
    static constexpr const char* kShader = "common/FeedbackTracer";

    // What the XML says.
    struct Options {
        uint32_t feedbackColour = 0xFFFF0000;
        uint32_t centerColour = kUnsetColour;
        uint32_t gridColour = kUnsetColour;
        uint32_t graduationColour = kUnsetColour;
        float lineThickness = 1.0f;
        bool thicknessRelativeToWidth = true;
        bool byteData = false;
        std::size_t historySize = 0;
        bool pretty = true;
        bool prettyDoubleGradient = false;
        bool bipolar = false;
        bool withAlpha = false;
        bool withAlphaDoubleGradient = false;
        bool graduationGradient = false;
        float glowSize = 0.0f;
        bool pulse = false;
        std::size_t horizontalGrid = 1;
        std::size_t verticalGrid = 1;
    };
    // The shader's per-chunk settings.
    struct Uniforms {
        float time;
        float thickness;
        float glowSize;
        float lineMargin; // the thickness t the vertex heights are offset by ("line_margin")
        int whiteRight, curveGradientOpacity, fillWithAlpha, fillGradientOpacity, pulse, bipolar;
        juce::Colour colour;
    };

    // Throws Ondrel::CException for an unknown "feedback-data-type" and for bad attribute texts.
    static std::unique_ptr<FeedbackTracer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);
    FeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamId id, const Options& options);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void OnParamIdChanged(int index, DeclarativeUI::ParamId id) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    // Slot bodies.
    void SetFeedbackColour(const std::string& hex);
    void SetBipolar(bool bipolar);
    void ShowFeedback(bool show);

    // The curve's thickness in pixels at the current width and scale.
    float Thickness() const;
    // The vertex list (x, y pairs, y up) for a width x height picture, then the trailing zeros; its vertex count.
    std::size_t BuildVertices(float width, float height, std::vector<float>& out) const;
    Uniforms MakeUniforms(float time) const;
    // The alpha factor of vertical grid line i of n divisions.
    static float GridAlphaFactor(std::size_t n, std::size_t i);

    const FeedbackHistory& GetHistory() const { return mHistory; }
    const Options& GetOptions() const { return mOptions; }
    bool IsFeedbackShown() const { return mShowFeedback; }
    // OpenGL frames asked for so far.
    int GetFrameRequests() const { return mFrameRequests; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void RequestFrame();
    juce::FillType LineFill(juce::Colour colour, float thickness) const;

    Options mOptions;
    bool mShowFeedback = true;
    FeedbackHistory mHistory;
    float mFlatValue = -1.0f;
    int64_t mLastRenderTime;
    float mElapsedSeconds = 0.0f;
    float mPhase;
    std::vector<float> mValues;
    std::vector<float> mVertices;
    int mFrameRequests = 0;
};

} // namespace Ondrel::JuceOndrelLib
