#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <boost/circular_buffer.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class FeedbackStreamBuffer;

namespace DeclarativeUI {
class SShared;
namespace ParametersAttributes {
struct SParameterAttribute;
}
}

// "streamfeedbacktracer": scrolling traces of the last seconds of engine
// streams, each bound through a stream parameter (its data points to a
// FeedbackStreamBuffer): audio streams as a filled min/max envelope, value
// streams as a thick line, optionally filled down to the baseline. A timer
// moves whole pixel columns of new samples into per-stream display buffers
// (20 ms while every stream is bound and the widget shows, else 100 ms); the
// OpenGL pass reduces only the columns that scrolled in and draws; the grid
// lines are painted by JUCE. Message thread, except the render pass, which
// the view runs under the message-manager lock.
class StreamFeedbackTracer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlledWithParamList,
                             public juce::Timer {
public:
    enum ValueComputing : int32_t { kMiddle = 0, kMin = 1, kMax = 2 };
    static constexpr int kRunningMs = 20;
    static constexpr int kIdleMs = 100;
    static constexpr uint32_t kDefaultAudioColour = 0xFFFFE4C4;
    static constexpr uint32_t kDefaultValueColour = 0xFFFF0000;

    // Throws Ondrel::CException for no stream, a missing or non-data stream parameter and bad attributes.
    static std::unique_ptr<StreamFeedbackTracer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);
    StreamFeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         DeclarativeUI::ParamAttributesWithExpectedNames&& params, float secondsShown,
                         std::size_t audioStreamCount, std::size_t valueStreamCount,
                         std::vector<DeclarativeUI::ParamId>&& streamParamIds, std::vector<std::string>&& expectedNames);
    ~StreamFeedbackTracer() override;

    virtual void ReadTracerAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    void LayoutChildren() override;
    void NotifyShowingChanged(bool showing) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    // Re-creates every display buffer, full of its default value (nothing for a rate <= 0).
    void SetSampleRate(float rate);
    // Moves whole columns of new samples from every ring into the display buffers.
    void ConsumeStreams();
    // Slot bodies.
    void ClearDisplayBuffers();
    void ShowStream(int index, int show);
    // The column values and points of the streams (the render pass's step before drawing).
    void ComputeColumns();

    // Seam: whether the widget is showing.
    void SetShowingProbe(std::function<bool()> probe) { mShowingProbe = std::move(probe); }

    std::size_t GetStreamCount() const { return mAudioStreamCount + mValueStreamCount; }
    std::size_t GetAudioStreamCount() const { return mAudioStreamCount; }
    const boost::circular_buffer<float>* GetDisplayBuffer(std::size_t s) const
    {
        return s < mDisplayBuffers.size() ? mDisplayBuffers[s].get() : nullptr;
    }
    const std::vector<juce::Point<float>>& GetPoints(std::size_t s) const { return mPoints[s]; }
    const std::vector<float>& GetVertices(std::size_t s) const { return mVertices[s]; }
    const std::vector<float>& GetGradientVertices(std::size_t s) const { return mGradientVertices[s]; }
    const std::vector<float>& GetLineVertices(std::size_t s) const { return mLineVertices[s]; }
    std::size_t GetNewColumns() const { return mNewColumns; }
    bool IsShown(std::size_t s) const { return mShown[s] != 0; }
    float GetSampleRate() const { return mSampleRate; }
    bool IsBipolar() const { return mBipolar; }
    const std::vector<float>& GetXGridLines() const { return mXGridLines; }
    const std::vector<float>& GetYGridLines() const { return mYGridLines; }
    int32_t GetValueComputingType(std::size_t s) const { return mValueComputingTypes[s]; }
    FeedbackStreamBuffer* GetStream(std::size_t s) const { return mStreams[s]; }

protected:
    // The parameter of each stream role, in the roles' order; throws Ondrel::CException for a role
    // the parameters do not name (or name without an id).
    static std::vector<DeclarativeUI::ParamId> StreamParamIds(
        const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters, const std::vector<std::string>& roles,
        const std::string& name);

    bool IsDisplayed() const { return mShowingProbe ? mShowingProbe() : isShowing(); }
    float DrawingScale() const;

    std::vector<std::unique_ptr<boost::circular_buffer<float>>> mDisplayBuffers;
    std::vector<FeedbackStreamBuffer*> mStreams;
    std::vector<uint8_t> mShown;
    std::size_t mAudioStreamCount;
    std::size_t mValueStreamCount;
    std::vector<DeclarativeUI::ParamId> mStreamParamIds;
    std::size_t mNewColumns = 0;
    float mSampleRate = 0.0f;
    bool mBipolar = false;
    float mSecondsShown;
    bool mFlushPending = false;
    std::vector<uint32_t> mColours;
    std::vector<std::vector<float>> mVertices;
    std::vector<std::vector<float>> mGradientVertices;
    std::vector<std::vector<float>> mLineVertices;
    std::vector<uint32_t> mLineColours;
    std::vector<std::vector<juce::Point<float>>> mPoints;
    std::vector<float> mDefaultValues;
    std::vector<uint8_t> mInvert;
    std::vector<bool> mMirror;
    std::vector<int32_t> mValueComputingTypes;
    std::vector<float> mLineThicknesses;
    std::vector<bool> mGradient;
    std::vector<bool> mPlain;
    std::vector<float> mGradientAlphas;
    float mYRelativePadding = 0.05f;
    float mTopPadding = 0.0f;
    float mDrawableHeight = 0.0f;
    std::vector<float> mXGridLines;
    std::vector<float> mYGridLines;
    float mGridLinesThickness = 1.0f;
    uint32_t mGridLinesColour = 0xFFFFE4C4;

private:
    std::string RoleName(std::size_t s) const;
    void ComputeStream(std::size_t s);
    void BuildGeometry(std::size_t s);
    void DrawStream(std::size_t s) const;

    std::vector<float> mScratch;
    std::vector<juce::Point<float>> mEdge;
    std::function<bool()> mShowingProbe;
};

} // namespace Ondrel::JuceOndrelLib
