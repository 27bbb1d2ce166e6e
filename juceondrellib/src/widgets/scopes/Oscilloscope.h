#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class FeedbackStreamBuffer;

namespace DeclarativeUI {
class SShared;
}

// "oscilloscope": a triggered, steady picture of an engine signal. Parameter
// 0 is a stream (its data points to a FeedbackStreamBuffer), parameter 1 the
// list of sounding frequencies (32-bit floats), whose common period sets the
// window (at most 80 ms). A 100 ms poll waits for the stream; then a 20 ms
// tick moves what arrived into a history, finds a trigger in it and
// resamples one window to one value per pixel column. Message thread only
// (the record's lock flag is held while its ring is read).
class Oscilloscope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kRefreshMs = 20;
    static constexpr int kPollMs = 100;
    static constexpr float kDefaultWindowSeconds = 0.02f;
    static constexpr uint32_t kTextColour = 0xffaaaaaa;
    static constexpr uint32_t kTraceColour = 0xff21dd98;

    // Throws Ondrel::CException for fewer than two parameters or a frequency parameter that is not data.
    static std::unique_ptr<Oscilloscope> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids);
    ~Oscilloscope() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    void LayoutChildren() override;
    // Shown again: the next picture is drawn even for a silent signal.
    void NotifyShowingChanged(bool showing) override;
    void PaintContent(juce::Graphics& g) override;

    // The binding poll's tick (what its timer runs).
    void PollBinding();
    bool IsPolling() const { return mInitTimer.isTimerRunning(); }

    // Seams: the steady clock (nanoseconds) and whether the widget is showing.
    void SetClock(std::function<int64_t()> clock) { mClock = std::move(clock); }
    void SetShowingProbe(std::function<bool()> probe) { mShowingProbe = std::move(probe); }

    const std::vector<float>& GetDisplayPoints() const { return mDisplayPoints; }
    const std::vector<float>& GetHistory() const { return mHistory; }
    float GetSampleRate() const { return mSampleRate; }
    float GetWindowSeconds() const { return mWindowSeconds; }
    int GetWindowSamples() const { return mWindowSamples; }
    float GetTriggerPosition() const { return mTriggerPosition; }
    float GetZoom() const { return mZoom; }
    void SetZoom(float zoom) { mZoom = zoom; }
    FeedbackStreamBuffer* GetStream() const { return mStream; }
    // Pictures made so far (each asks for a repaint).
    int GetPictureCount() const { return mPictures; }

protected:
    // The node's parameter ids (the stream first, then the frequencies); throws for fewer than two.
    static std::vector<DeclarativeUI::ParamId> ReadParameterIds(rapidxml::xml_node<char>* node, const std::string& name,
                                                               DeclarativeUI::SShared& shared);
    // "zoom", read from the node alone as C's strtof reads it.
    void ReadZoom(const rapidxml::xml_node<char>* node);
    // A picture was made: JUCE repaint here, an OpenGL frame in the OpenGL variant.
    virtual void RequestPicture() { repaint(); }

private:
    class InitTimer : public juce::Timer {
    public:
        explicit InitTimer(Oscilloscope& owner) : mOwner(owner) {}
        void timerCallback() override { mOwner.PollBinding(); }

    private:
        Oscilloscope& mOwner;
    };

    bool IsShown() const { return mShowingProbe ? mShowingProbe() : isShowing(); }
    int64_t Now() const;
    void UpdateWindow();
    void BindStream();
    void CopyFrequencies();
    // Moves what the ring holds (at most the elapsed time's worth) into the history.
    void ReadStream();
    void MakePicture(bool allZero);

    std::vector<float> mDisplayPoints;
    float mZoom = 1.0f;
    bool mLastAllZero = false;
    bool mForceRedraw = false;
    float mSampleRate = 44100.0f;
    float mWindowSeconds = 0.0f;
    int mWindowSamples = 0;
    std::vector<float> mFrequencies;
    bool mFrequenciesChanged = false;
    float mTriggerPosition = 0.0f;
    std::size_t mSearchStart = 0;
    bool mTrimPending = false;
    int64_t mLastReadTime = 0;
    int mSamplesRead = 0;
    int mMinHistory = 0;
    FeedbackStreamBuffer* mStream = nullptr;
    std::vector<float> mHistory;
    int mPictures = 0;
    std::function<int64_t()> mClock;
    std::function<bool()> mShowingProbe;
    InitTimer mInitTimer{*this};
};

} // namespace Ondrel::JuceOndrelLib
