#pragma once

#include "widgets/spectra/ColourFade.h"
#include "widgets/spectra/Spectrum.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Ondrel::JuceOndrelLib {

// "eq_spectrum": a spectrum with filter response curves over it. The curves
// come from the engine (feedback: one dB value per pixel column for the width
// the widget sends), or are computed here from the parameters of a three-band
// EQ or a low-pass and high-pass pair, or are a plain pass band between two
// cutoffs; in the three computed modes control points on the curve edit the
// bands. Message thread, but the drawing (OpenGL pass).
class EQSpectrum : public Spectrum {
public:
    enum FilterCurveType : int32_t { Feedback = 0, ForceEq = 1, ForceFilter = 2, SimpleHpLp = 3 };
    enum PointStyle : int32_t { DoubleCircle = 0, SimpleCircle = 1 };

    // Null for an unknown "filter-curve-type".
    static std::unique_ptr<EQSpectrum> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               std::vector<DeclarativeUI::ParamId>&& streamIds, FilterCurveType type);

    void ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                DeclarativeUI::SShared& shared, size_t curveCount) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;
    void GetParamDescriptionInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // Resizes every per-curve list to count curves.
    void SetFilterCount(size_t count);
    size_t GetFilterCount() const { return mFeedbackParamIds.size(); }
    void ComputeEqCurve();
    void ComputeFilterCurve();

    // In OpenGL coordinates (pixels, y up from the bottom edge).
    juce::Point<float> GetControlPointPosition(int point) const;
    bool HitTestControlPoint(int point) const;
    int GetControlPointCount() const;
    // The first point under the stored pointer in the mode's order; -1 none.
    int HitControlPoint() const;
    // The spectrum's column of a frequency (fractional; outside the axis beyond 0 .. N - 1).
    float FrequencyToColumn(float frequency) const;

    int GetCurveType() const { return mCurveType; }
    const std::vector<float>& GetFilterCurve(size_t i) const { return mFilterCurves[i]; }
    const std::vector<juce::Point<float>>& GetFilterPoints(size_t i) const { return mFilterPoints[i]; }
    juce::Colour GetFilterColour(size_t i) const { return mFilterColours[i]; }
    bool IsFilterShown(size_t i) const { return mFilterShown[i]; }
    bool IsFilterValid(size_t i) const { return mFilterValid[i]; }
    const ColourFade& GetFilterFade(size_t i) const { return mFilterFades[i]; }
    const ColourFade& GetFillFade() const { return mFillFade; }
    const std::vector<std::pair<size_t, size_t>>& GetFillPairs() const { return mFillPairs; }
    const std::vector<uint32_t>& GetFeedbackParamIds() const { return mFeedbackParamIds; }
    int32_t GetWidthParamId() const { return mWidthParamId; }
    int32_t GetEditedBandParamId() const { return mEditedBandParamId; }
    int32_t GetEditedBand() const { return mEditedBand; }
    int32_t GetDraggedPoint() const { return mDraggedPoint; }
    juce::Point<int> GetMousePosition() const { return {mMousePosition[0], mMousePosition[1]}; }
    float GetFilterMinDb() const { return mFilterMinDb; }
    float GetFilterMaxDb() const { return mFilterMaxDb; }
    bool AreCurvesDirty() const { return mCurvesDirty; }
    const std::array<uint32_t, 9>& GetEqParamIds() const { return mEqParamIds; }
    const std::array<uint32_t, 4>& GetFilterParamIds() const { return mFilterParamIds; }
    const std::array<uint32_t, 2>& GetHpLpParamIds() const { return mHpLpParamIds; }
    // The pass band's polyline of the simple-hp-lp mode.
    void BuildPassBand(std::vector<juce::Point<float>>& out) const;
    // The legend levels of the filter dB range: (level, y from the top).
    std::vector<std::pair<int, float>> LegendLevels(float height, float textHeight) const;

private:
    struct Roles;
    static std::unique_ptr<EQSpectrum> CreateFeedback(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared,
                                                      const std::vector<DeclarativeUI::ParamId>& ids, size_t streams);
    void RegisterEqSlots();
    bool IsFilter(int index) const { return index >= 1 && static_cast<size_t>(index) <= GetFilterCount(); }
    void RestartFade(size_t curve);
    void SendWidth();
    float DisplayValue(uint32_t id) const;
    float NormalisedValue(uint32_t id) const;
    // Sets a frequency (Hz) on a parameter through its mapping.
    void SetFrequency(uint32_t id, float frequency);
    void ResetParameter(uint32_t id);
    // Writes (notifying) only to a bound parameter.
    void SetIfBound(uint32_t id, float value);
    bool IsModeParameter(DeclarativeUI::ParamId id) const;
    // The frequency and vertical parameter of a control point; UINT32_MAX none.
    std::pair<uint32_t, uint32_t> PointParameters(int point) const;
    uint32_t PointThirdParameter(int point) const;
    void DrawFilterCurves(float width, float height);
    void DrawFills();
    void DrawPassBand();
    void DrawControlPoints();
    void FillDisplayInfo(std::vector<DeclarativeUI::ParamDisplayInfo>& infos, bool valueTexts);

    std::vector<uint32_t> mFeedbackParamIds;
    int32_t mWidthParamId = -1;
    int32_t mEditedBandParamId = -1;
    std::vector<std::vector<float>> mFilterCurves;
    std::vector<OpenGLGraphicalUtility::VertexList> mFilterStripVertices;
    std::vector<std::vector<juce::Point<float>>> mFilterPoints;
    std::vector<juce::Colour> mFilterColours;
    juce::Colour mControlPointsColour{0xFFFFFFFF};
    juce::Colour mSelectedPointFillColour{0xFF555555};
    juce::Colour mSelectedPointBorderColour{0xFF555555};
    std::vector<bool> mFilterShown;
    std::vector<bool> mFilterValid;
    float mFilterMinDb = -30.0f;
    float mFilterMaxDb = 20.0f;
    std::vector<float> mFilterThickness;
    juce::Colour mLegendColour{0xFFFFE4C4};
    std::vector<std::pair<size_t, size_t>> mFillPairs;
    juce::Colour mFillColour{0xFFFFE4C4};
    int32_t mCurveType = Feedback;
    std::array<uint32_t, 9> mEqParamIds{};
    std::array<uint32_t, 4> mFilterParamIds{};
    std::array<uint32_t, 2> mHpLpParamIds{};
    bool mCurvesDirty = false;
    std::vector<uint8_t> mFillingAlpha;
    std::vector<ColourFade> mFilterFades;
    ColourFade mFillFade;
    bool mRightClickControl = false;
    int32_t mDragOffset[2] = {0, 0};
    int32_t mMousePosition[2] = {-100, -100};
    int32_t mDraggedPoint = -1;
    int32_t mEditedBand = -1;
    int32_t mPointStyle = DoubleCircle;
    bool mResetFrequency = true;
    // Render scratch: the pass band's points and strip, and the stroke's working list.
    std::vector<juce::Point<float>> mPassBandPoints;
    OpenGLGraphicalUtility::VertexList mPassBandStrip;
    OpenGLGraphicalUtility::PointList mStrokeScratch;
};

} // namespace Ondrel::JuceOndrelLib
