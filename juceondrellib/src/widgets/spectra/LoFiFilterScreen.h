#pragma once

#include "graphics/lookandfeel/StateColours.h"
#include "widgets/spectra/Spectrum.h"

#include <cstdint>
#include <functional>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_lofi": the sample-rate reducer's screen. The spectra of its
// input (curve 0) and output (curve 1), the optional pre- and post-filters'
// responses (second-order low-passes, cutoff in octaves around the reduced
// rate's Nyquist frequency), and a marker at that Nyquist frequency. A
// horizontal drag moves the reduction frequency, a vertical one the jitter.
class LoFiFilterScreen : public Spectrum {
public:
    // The seven parameter roles, in this order.
    enum Role : size_t { Freq = 0, FreqCont, Jitter, PreFilterOn, PreFilterFreq, PostFilterOn, PostFilterFreq, RoleCount };
    enum DisplayMode : int32_t { Normal = 0, PreFilter = 1, PostFilter = 2 };
    using Clock = std::function<int64_t()>; // microseconds

    static constexpr int64_t kIdleDelayMs = 300;
    static constexpr float kDragPerPixel = 0.0013333333f;

    static std::unique_ptr<LoFiFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    LoFiFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     std::vector<DeclarativeUI::ParamId>&& streamIds, std::vector<DeclarativeUI::ParamId>&& roleIds);

    void ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                DeclarativeUI::SShared& shared, size_t curveCount) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    void LayoutChildren() override;
    void RenderOpenGLWithinParentContext() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // Tests: the time source of the "idle" return.
    void SetClock(Clock clock) { mClock = std::move(clock); }

    // The cutoff of a filter octaves above the Nyquist frequency, within the spectrum's range.
    float CutoffOf(float octaves) const;
    // The filter response as points (display point, height): 0.9 height where it passes, 0 at -6 dB.
    static void BuildFilterPoints(float cutoff, const std::vector<float>& frequencies, float height,
                                  OpenGLGraphicalUtility::PointList& out);
    // The marker's x in display points.
    float NyquistMarkerX() const;

    int32_t GetFilterDisplayMode() const { return mFilterDisplayMode; }
    float GetNyquist() const { return mNyquist; }
    bool IsPreFilterOn() const { return mPreFilterOn; }
    bool IsPostFilterOn() const { return mPostFilterOn; }
    float GetPreFilterOctaves() const { return mPreFilterOctaves; }
    float GetPostFilterOctaves() const { return mPostFilterOctaves; }
    bool HasFrequencies() const { return mHasFrequencies; }
    const std::vector<uint32_t>& GetRoleIds() const { return mFilterParamIds; }
    const OpenGLGraphicalUtility::PointList& GetPrePoints() const { return mPrePoints; }
    bool IsDraggingHorizontally() const { return mDragHorizontal; }
    bool IsDraggingVertically() const { return mDragVertical; }

private:
    void SetDisplayMode(const std::string& mode);
    void RebuildCurve(float octaves, OpenGLGraphicalUtility::PointList& points, OpenGLGraphicalUtility::VertexList& strip,
                      OpenGLGraphicalUtility::VertexList* fill);
    void DrawPostGroup(juce::Colour colour, float stripFactor, float width, float height) const;
    int64_t Now() const;

    bool mHasFrequencies = false;
    std::vector<uint32_t> mFilterParamIds;
    int32_t mFilterDisplayMode = Normal;
    float mNyquist = 22050.0f;
    bool mPreFilterOn = false;
    float mPreFilterOctaves = 0.0f;
    bool mPostFilterOn = false;
    float mPostFilterOctaves = 0.0f;
    StateColours mNyquistColours;
    float mNyquistThickness = 1.5f;
    OpenGLGraphicalUtility::VertexList mPreCurveVertices;
    OpenGLGraphicalUtility::VertexList mPostCurveVertices;
    OpenGLGraphicalUtility::VertexList mPostFillVertices;
    StateColours mFilterCurveColours;
    float mFilterCurveThickness = 2.0f;
    bool mRebuildPreCurve = false;
    bool mRebuildPostCurve = false;
    int64_t mIdleTime = 0;
    bool mIdlePending = false;
    int32_t mLastMousePosition[2] = {0, 0};
    bool mDragHorizontal = false;
    bool mDragVertical = false;
    // Render scratch: the curves' points and the stroke's working list.
    OpenGLGraphicalUtility::PointList mPrePoints;
    OpenGLGraphicalUtility::PointList mPostPoints;
    OpenGLGraphicalUtility::PointList mStrokeScratch;
    Clock mClock;
};

} // namespace Ondrel::JuceOndrelLib
