#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/spectra/SpectrumAnalysis.h"
#include "widgets/spectra/SpectrumCurveGeometry.h"
#include "widgets/spectra/SpectrumFrequencyGrid.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class FeedbackStreamBuffer;

namespace DeclarativeUI {
class SShared;
}

// "spectrum": the live spectrum of one or more engine streams, one curve per
// bound stream parameter (a data parameter whose first 8 bytes point at the
// stream's feedback record). A message-thread timer drains the streams into
// the analysis while the widget is showing; one display point per column.
class Spectrum : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kDefaultPullPeriodMs = 10;

    Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             std::vector<DeclarativeUI::ParamId>&& paramIds, float alphaMappingOrder);
    ~Spectrum() override;

    static std::unique_ptr<Spectrum> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    virtual void ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                        DeclarativeUI::SShared& shared, size_t curveCount);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    // The frequency and amplitude labels (JUCE painting, message thread).
    void PaintContent(juce::Graphics& g) override;
    // The grid and the curves, in the parent's OpenGL pass.
    void RenderOpenGLWithinParentContext() override;
    // With the automatic dB range: starts it again.
    void mouseDown(const juce::MouseEvent& e) override;
    // Rebuilds the curve's geometry from its dB values (the OpenGL pass does it for each drawn curve).
    void BuildCurveGeometry(size_t curve);

    // Lays out the point tables for count columns and reconfigures at the stored rate.
    void SetDisplayPointCount(size_t count);
    void ConfigureAnalysis(float sampleRate);
    // Drains every stream; true when a frame was analysed.
    bool PullStreams();

    const SpectrumAnalysis& GetAnalysis() const { return mAnalysis; }
    const SpectrumFrequencyGrid& GetFrequencyGrid() const { return mFrequencyGrid; }
    size_t GetCurveCount() const { return mParamIds.size(); }
    juce::Colour GetColour(size_t curve) const { return mColours[curve]; }
    juce::Colour GetOutlineColour(size_t curve) const { return mOutlineColours[curve]; }
    float GetMinDb() const { return mMinDb; }
    float GetMaxDb() const { return mMaxDb; }
    int GetDisplayMode() const { return mDisplayMode; }
    int GetPullPeriodMs() const { return mPullPeriodMs; }
    float GetAlphaMappingOrder() const { return mAlphaMappingOrder; }
    const FeedbackStreamBuffer* GetStream(size_t curve) const { return mStreams[curve]; }
    const SpectrumCurveGeometry& GetCurveGeometry(size_t curve) const { return mGeometry[curve]; }
    bool IsFlipped() const { return mFlipCurve; }
    bool IsDbAutoScale() const { return mDbAutoScale; }
    float GetPaddingRatio() const { return mPaddingRatio; }
    int GetDbLinesInterval() const { return mDbLinesInterval; }
    // The labels' text height: the text drawable's font height (14 at the context's scale when unset).
    float GetLabelTextHeight() const;
    // Whether curve c is drawn: it has data, is displayed, and (but in the
    // outlined mode) its colour is not fully transparent.
    bool IsCurveDrawn(size_t curve) const;

    // Text that is not a hexadecimal ARGB number gives transparent white.
    static juce::Colour ParseColour(const std::string& text);

protected:
    // Tests and subclasses: is the widget shown (the timer pulls only then).
    virtual bool IsShownForPull() const { return isShowing(); }

    // The redraw after new values or a new range: the OpenGL frame when
    // nothing JUCE-painted depends on the range, else the amplitude-label strip.
    void RequestRedraw();

private:
    void RegisterSpectrumSlots();
    void DrawGrid(float height, float textHeight, float scale) const;
    void DrawCurve(size_t curve, float width, float height);
    bool IsCurve(int index) const { return index >= 1 && static_cast<size_t>(index) <= mParamIds.size(); }

    const std::vector<DeclarativeUI::ParamId> mParamIds;
    SpectrumAnalysis mAnalysis;
    SpectrumFrequencyGrid mFrequencyGrid;
    std::vector<SpectrumCurveGeometry> mGeometry;
    SpectrumAnalysis::Settings mSettings;
    std::vector<FeedbackStreamBuffer*> mStreams; // not owned
    std::vector<juce::Colour> mColours;
    std::vector<juce::Colour> mOutlineColours;
    juce::Colour mGridColour{0xFF4F4F4F};
    juce::Colour mGridHighlightColour{0xFF717171};
    juce::Colour mBoldLinesColour{0xFF717171};
    juce::Colour mAmplitudeLabelsColour{0xFF717171};
    int mDisplayMode = 0;
    int mDbLinesInterval = 12;
    float mPaddingRatio = 0.0f;
    float mMinDb = -160.0f;
    float mMaxDb = 0.0f;
    bool mDbAutoScale = false;
    bool mExpAlphaMapping = false;
    bool mFillPrettyAlpha = false;
    bool mShowFrequencyLabels = true;
    bool mShowVerticalLines = true;
    bool mShowAmplitudeLabels = true;
    bool mFrequencyLabelsOnTop = true;
    bool mFlipCurve = false;
    bool mClipCurveInBounds = true;
    float mCurveThickness = 4.0f;
    int mPullPeriodMs = kDefaultPullPeriodMs;
    const float mAlphaMappingOrder;
};

} // namespace Ondrel::JuceOndrelLib
