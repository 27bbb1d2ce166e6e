#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "curve-small-view": a curve kept in a data parameter (little-endian floats in -1..1, 1 at the
// top) drawn across the widget, optionally in steps, with a trail fading behind a moving
// playback position ("Tracking") and the recent positions of up to 32 voices ("Remanence").
// Parameters by title: "Curve" (required), "Tracking", "Remanence", "Quantization", "Active".
// Message thread only.
class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kVoices = 32;
    static constexpr int kMaxAge = 100;

    CurveSmallView(const std::string& name, const std::vector<DeclarativeUI::ParamId>& ids,
                   const std::vector<std::string>& titles, juce::Colour colour,
                   DeclarativeUI::IParameterControllerGenerator* generator);
    ~CurveSmallView() override;

    static std::unique_ptr<CurveSmallView> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The curve parameter holds as many samples as at load (logs why not).
    bool IsCurveParamDataValid();
    // Markers at the voices' newest positions and their trails.
    void UpdateRemanence();

    int GetPointCount() const { return mPointCount; }
    int GetHistoryLength() const { return mHistory; }
    int GetDirection() const { return mDirection; }
    int GetLastTrackingIndex() const { return mLastTrackingIndex; }
    const std::vector<int>& GetAges() const { return mAges; }
    bool IsActive() const { return mActive; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetMarkerPath() const { return mMarkerPath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const juce::ColourGradient& GetTrailGradient() const { return mTrailGradient; }
    juce::Colour GetColour() const { return mColour; }
    juce::Colour GetLightColour() const { return mLightColour; }

protected:
    // The role ids; kNoParamId when the widget has no such parameter.
    struct Roles {
        DeclarativeUI::ParamId curve = DeclarativeUI::kNoParamId;
        DeclarativeUI::ParamId tracking = DeclarativeUI::kNoParamId;
        DeclarativeUI::ParamId remanence = DeclarativeUI::kNoParamId;
        DeclarativeUI::ParamId quantization = DeclarativeUI::kNoParamId;
        DeclarativeUI::ParamId active = DeclarativeUI::kNoParamId;
    };

    // The divisor of the "Quantization" item (0: every sample drawn).
    void ReadQuantization();
    // The sample index drawn at point i once quantised.
    int QuantisedIndex(int i) const;
    // The curve's samples as the parameter holds them (empty when not valid).
    std::vector<float> ReadCurve();
    // Pixel row of a sample value.
    float SampleY(float value) const;
    // The height at load over the current one's scale (1 before load).
    float SizeScale() const;
    // Strokes the trails from the light colour, each next one fainter.
    void PaintTrails(juce::Graphics& g, float thickness) const;

    const Roles& GetRoles() const { return mRoles; }
    float GetHalf() const { return mHalf; }
    // The editor builds the curve path in pixels itself.
    juce::Path& MutableCurvePath() { return mCurvePath; }

private:
    void UpdateTrail();
    void UpdateTrailGradient();
    void ResetAges(int from, int to);

    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    juce::Path mMarkerPath;
    int mPointCount = 0;
    float mHalf = 0.0f;
    int mHistory = 0;
    int mDivisor = 0;
    std::vector<int> mAges;
    int mDirection = 0;
    int mLastTrackingIndex = 0;
    int mInitialHeight = 0;
    juce::Colour mColour;
    juce::Colour mLightColour;
    juce::ColourGradient mTrailGradient;
    bool mActive = true;
    Roles mRoles;
};

// The colour 5/7 of the way to white, alpha kept.
juce::Colour CurveLightColour(juce::Colour colour);

} // namespace Ondrel::JuceOndrelLib
