#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/SteadyClock.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "lfoscreen": one cycle of an LFO as the engine would produce it (a morph
// between neighbouring waveforms of a list, phase offset, symmetry warp,
// smoothing), drawn with OpenGL through the "common/FunctionTracer" program
// with a zero line, a playback indicator and an optional fade overlay.
// Vertical drags edit "ShapeEdit", horizontal ones "SymmetryEdit". Message
// thread, except the rendering.
class LfoShapeScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    enum Role : int {
        kShape, kSymmetry, kShapeEdit, kSymmetryEdit, kUnipolar, kPhase, kSetting, kSmooth, kKeyTrack, kFade,
        kPhaseFeedback, kValueFeedback, kRoleCount
    };
    enum Waveform : int32_t { kSine, kTriangle, kSquare, kSampleAndHold, kSaw, kRamp, kWaveformCount };
    enum FeedbackType : int32_t { kSmoothScanner, kHardScanner, kVerticalBar, kPoint };
    static constexpr float kPixelsPerUnit = 600.0f;
    static constexpr int kTrailingZeros = 128;

    LfoShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& roleNames);

    static std::unique_ptr<LfoShapeScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics&) override {}
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Recomputes the curve and the vertices from the tables and the settings.
    void ComputeCurve();
    // Where the playback is, 0 .. 1 (0 while the phase feedback is exactly 0).
    float PlaybackPosition() const;
    // The function tracer's uniforms for the current settings: a name and one or four floats.
    struct Uniform {
        const char* name;
        std::array<float, 4> values;
        int count;
    };
    std::vector<Uniform> TracerUniforms() const;
    // Slots "DisplayFadeCurve" and "HideFadeCurve".
    void DisplayFadeCurve(bool on);

    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<float>& GetVertices() const { return mVertices; }
    const std::vector<int32_t>& GetWaveforms() const { return mWaveforms; }
    int GetRoleId(Role role) const { return mRoleIds[static_cast<std::size_t>(role)]; }
    int32_t GetFeedbackType() const { return mFeedbackType; }
    bool IsCurveDirty() const { return mCurveDirty; }
    bool IsFadeDisplayed() const { return mFadeDisplayOn; }
    float GetSmooth() const { return mSmooth; }
    float GetSampleAndHoldMix() const { return mSampleAndHoldMix; }
    SteadyClock& Clock() { return mClock; }

private:
    DeclarativeUI::IParameterController* RoleController(Role role) const;
    float RoleValue(Role role) const;
    float SmoothingRange() const;
    juce::Colour MainColour() const;
    void ReadSettingValues();

    std::array<int, kRoleCount> mRoleIds{};
    float mShapePosition = 0.0f;
    float mSymmetry = 0.5f;
    bool mUnipolar = false;
    std::vector<int32_t> mWaveforms;
    float mSampleAndHoldMix = 0.0f;
    float mPhaseFeedback = 0.0f;
    float mValueFeedback = 0.0f;
    float mPhase = 0.0f;
    int32_t mSetting = 0;
    float mSmooth = 0.0f;
    float mKeyTrack = 0.0f;
    float mFade = 0.0f;
    bool mFadeDisplayOn = false;
    juce::Colour mFadeColour{0xFFFFFFFF};
    std::array<std::vector<float>, kWaveformCount> mTables;
    std::vector<float> mCurve;
    float mBottomMargin = 0.0f;
    float mAmplitude = 1.0f;
    float mLineThickness = 1.0f;
    std::vector<float> mVertices;
    SteadyClock mClock;
    SteadyClock::TimePoint mLastFrame{};
    float mShaderTime = 0.0f;
    float mFeedbackWidth = -1.0f;
    juce::Colour mFeedbackColour{0xFFFFFFFF};
    int32_t mVertexCount = 0;
    float mFeedbackPointRadius = 0.05f;
    int32_t mFeedbackType = kPoint;
    bool mCurveDirty = false;
    bool mDrawGlow = true;
    bool mDrawSampleAndHold = true;
    juce::Point<int> mDragAnchor;
    bool mHorizontalDrag = false;
    bool mVerticalDrag = false;
};

} // namespace Ondrel::JuceOndrelLib
