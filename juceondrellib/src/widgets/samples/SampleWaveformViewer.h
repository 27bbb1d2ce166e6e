#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "sndfile_wrapper.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "samplewaveformviewer": the sound file a data parameter names, read a
// moment after each change of the path (timer 0), drawn with OpenGL as a
// line with a soft glow that grows from flat to full height (timer 1). A
// window holding more frames than pixels shows each column's extremes
// (envelope mode), a smaller one the frames themselves (polyline mode).
// Message thread, except the render pass, which the view runs with the
// message thread locked.
class SampleWaveformViewer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlled,
                             public juce::MultiTimer {
public:
    static constexpr int kLoadTimer = 0;
    static constexpr int kGrowTimer = 1;
    static constexpr int kGrowIntervalMs = 33;

    SampleWaveformViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         DeclarativeUI::ParamId id);
    ~SampleWaveformViewer() override;

    static std::unique_ptr<SampleWaveformViewer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);
    void ReadColourAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback(int timerId) override;
    virtual bool OpenSoundFile(const std::string& path, SoundFile& file);
    virtual double ReadSamples(const std::string& path, SoundFile& file, std::vector<float>& samples);
    virtual bool LoadFile(const std::string& path);

    void mouseDown(const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics&) override {}

    // The lists of the current window over the component's width.
    void ComputeWaveform();
    // The slot.
    void NewZoom(double width, double start);

    SoundFile& GetSoundFile() { return mSoundFile; }
    const std::string& GetFilePath() const { return mFilePath; }
    const std::vector<float>& GetSamples() const { return mSamples; }
    double GetFramesRead() const { return mFramesRead; }
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }
    float GetGrowScale() const { return mGrowScale; }
    bool IsLineMode() const { return mLineMode; }
    bool NeedsRebuild() const { return mNeedsRebuild; }
    const std::vector<juce::Point<float>>& GetLineVertices() const { return mLineVertices; }
    const std::vector<float>& GetLowerEnvelope() const { return mLowerEnvelope; }
    const std::vector<float>& GetUpperEnvelope() const { return mUpperEnvelope; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    juce::Colour GetGlowColour() const { return mGlowColour; }

private:
    void EmitLengths();
    void ComputeEnvelope(int width, double visible, double first);
    void ComputePolyline(int width, double visible, double first);
    void DrawCurve(float middle, float amplitude) const;
    void DrawGlow(float middle, float amplitude, float glow) const;

    SoundFile mSoundFile;
    std::string mFilePath;
    std::string mLoadedFilePath;
    std::vector<float> mSamples;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    double mFramesRead = 0.0;
    float mGrowPhase = 1.0f;
    float mGrowScale = 1.0f;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mZoomChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mLengthChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSampleLength;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mSampleLengthAndSR;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mEmptySample;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mClickOnEmptyWaveform;
    bool mAnnounceZoom = true;
    std::vector<juce::Point<float>> mLineVertices;
    std::vector<float> mLowerEnvelope;
    std::vector<float> mUpperEnvelope;
    bool mLineMode = false;
    bool mNeedsRebuild = true;
    juce::Colour mCurveColour{0x00000000};
    juce::Colour mGlowColour{0x00000000};
};

} // namespace Ondrel::JuceOndrelLib
