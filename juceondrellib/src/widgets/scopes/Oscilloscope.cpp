/*
 * Runs a signal display from two timers. The slow one retries BindStream until a stream pointer
 * turns up; the fast one, started by that bind, trims the history, reads new samples, looks for a
 * trigger and resamples one window into the display points. RequestPicture then leads to painting,
 * which uses those points alone. The history, trigger position and window length carry over from
 * tick to tick, so the order of steps inside the tick matters.
 */
#include "widgets/scopes/Oscilloscope.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "graphics/effects/FeedbackSampleQueue.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/scopes/OscilloscopeTrace.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr std::size_t kPointerBytes = 8;
// The most samples one read takes: far more than any ring holds.
constexpr double kMaxSamplesPerRead = 1 << 24;

int WindowSamples(float seconds, float rate)
{
    // Rounds down, so a partial sample is dropped: 0.0125 s at 44100 Hz is 551.25 and gives 551.
    return static_cast<int>(std::floor(seconds * rate));
}

} // namespace

std::vector<DeclarativeUI::ParamId> Oscilloscope::ReadParameterIds(rapidxml::xml_node<char>* node,
                                                                  const std::string& name,
                                                                  DeclarativeUI::SShared& shared)
{
    std::vector<DeclarativeUI::ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    if (ids.size() < 2)
        throw Ondrel::CException(name + ": an oscilloscope needs a stream and a frequency parameter", __FILE__,
                                 __LINE__);
    return ids;
}

void Oscilloscope::ReadZoom(const rapidxml::xml_node<char>* node)
{
    // The copy gives strtof the terminator that the attribute's text may lack. Text that is no
    // number reads as 0, which flattens the trace; a missing attribute keeps the current zoom.
    if (const auto* zoom = node->first_attribute("zoom"))
        mZoom = std::strtof(std::string(zoom->value(), zoom->value_size()).c_str(), nullptr);
}

std::unique_ptr<Oscilloscope> Oscilloscope::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto scope = std::make_unique<Oscilloscope>(name, shared.mGenerator, ReadParameterIds(node, name, shared));
    scope->ReadZoom(node);
    return scope;
}

Oscilloscope::Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<DeclarativeUI::ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    SetTextColour(juce::Colour(kTextColour));
    DeclarativeUI::IParameterController* frequencies = ids.size() > 1 ? FindParameterController(ids[1]) : nullptr;
    if (frequencies == nullptr || !frequencies->IsDataParam())
        throw Ondrel::CException("[Oscilloscope] Paremeter used for frequencies data is not a data.", __FILE__,
                                 __LINE__);
    // Sets the list's length for good: CopyFrequencies overwrites entries but does not grow it. A
    // 64-byte blob gives 16 entries, all zero until the first copy.
    mFrequencies.resize(static_cast<std::size_t>(std::max<int32_t>(frequencies->GetData().second, 0)) / sizeof(float));
}

Oscilloscope::~Oscilloscope()
{
    stopTimer();
    mInitTimer.stopTimer();
}

int64_t Oscilloscope::Now() const
{
    if (mClock)
        return mClock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    mInitTimer.startTimer(kPollMs);
    mWindowSeconds = kDefaultWindowSeconds;
    mWindowSamples = WindowSamples(kDefaultWindowSeconds, mSampleRate);
}

void Oscilloscope::PollBinding()
{
    if (mStream != nullptr) {
        mInitTimer.stopTimer();
        return;
    }
    UpdateViewFromModel(GetParamIdFromIdx(0));
    if (mStream != nullptr)
        mInitTimer.stopTimer();
}

void Oscilloscope::UpdateWindow()
{
    // Without a common period the previous window stays in force.
    if (const auto period = OscilloscopeTrace::CommonPeriod(mFrequencies)) {
        mWindowSeconds = *period;
        mWindowSamples = WindowSamples(mWindowSeconds, mSampleRate);
    }
}

void Oscilloscope::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == GetParamIdFromIdx(0))
        BindStream();
    else if (id == GetParamIdFromIdx(1))
        CopyFrequencies();
}

void Oscilloscope::BindStream()
{
    // Stopped first, so a bind that fails below leaves no refresh tick running.
    stopTimer();
    DeclarativeUI::IParameterController* controller = FindParameterController(GetParamIdFromIdx(0));
    if (controller == nullptr)
        return;
    const auto [data, size] = controller->GetData();
    if (data == nullptr || size < static_cast<int32_t>(kPointerBytes))
        return;
    FeedbackStreamBuffer* record = nullptr;
    // The parameter's bytes hold the pointer itself, and memcpy reads it whatever their alignment.
    // The record is borrowed: nothing here deletes it.
    std::memcpy(&record, data, sizeof(record));
    mStream = record;
    if (mStream == nullptr)
        return;
    if (const float rate = mStream->GetSampleRate(); rate > 0.0f) {
        mSampleRate = rate;
        mHistory.clear();
        UpdateWindow();
        mMinHistory = 2 * mWindowSamples + 4;
        mSearchStart = 0;
    }
    // Time counts from the bind, so the first read does not ask for samples covering the wait
    // before it.
    mLastReadTime = Now();
    startTimer(kRefreshMs);
}

void Oscilloscope::CopyFrequencies()
{
    DeclarativeUI::IParameterController* controller = FindParameterController(GetParamIdFromIdx(1));
    if (controller == nullptr)
        return;
    const auto [data, size] = controller->GetData();
    // A blob that shrank gives what it holds; the rest keeps its values.
    const std::size_t count =
        data == nullptr ? 0 : std::min(mFrequencies.size(), static_cast<std::size_t>(std::max<int32_t>(size, 0)) / 4);
    if (count > 0)
        std::memcpy(mFrequencies.data(), data, count * sizeof(float));
    // The window is not touched here; the next tick that finds the widget showing recomputes it.
    mFrequenciesChanged = true;
}

void Oscilloscope::ReadStream()
{
    const int64_t now = Now();
    // A 64-bit count: a long pause (a hidden editor) does not freeze the picture.
    const int64_t elapsed = now - mLastReadTime;
    if (elapsed <= 0)
        return;
    mLastReadTime = now;
    // A 20 ms tick at 44100 Hz asks for 882 samples. The cap also keeps the cast to int in range.
    const double wanted = std::min(static_cast<double>(elapsed) * 1e-9 * mSampleRate, kMaxSamplesPerRead);
    mSamplesRead = static_cast<int>(wanted);
    if (mSamplesRead < 0)
        return;
    mStream->Lock();
    if (FeedbackSampleQueue* queue = mStream->GetQueue()) {
        const auto n = static_cast<std::size_t>(
            std::min<uint64_t>(queue->GetReadable(), static_cast<uint64_t>(mSamplesRead)));
        if (n > 0) {
            const std::size_t old = mHistory.size();
            mHistory.resize(old + n);
            // Grown for the full request, then cut to the count Read returns, so no unfilled tail
            // stays in the history.
            mHistory.resize(old + queue->Read(mHistory.data() + old, n));
            mSamplesRead = static_cast<int>(mHistory.size() - old);
        }
    }
    mStream->Unlock();
}

void Oscilloscope::timerCallback()
{
    // Drops what the last tick used, and must run before the window or the read count changes.
    // With trigger 100, window 882 and 900 samples read, 982 go. The minimum with the history's
    // size covers a history cleared by a new bind.
    if (mTrimPending) {
        const auto shown = static_cast<std::size_t>(
            std::max(mSamplesRead, static_cast<int>(mTriggerPosition) + mWindowSamples));
        mHistory.erase(mHistory.begin(),
                       mHistory.begin() + static_cast<std::ptrdiff_t>(std::min(mHistory.size(), shown)));
        mTrimPending = false;
    }
    if (mFrequenciesChanged && IsShown()) {
        UpdateWindow();
        mMinHistory = 2 * mWindowSamples + 4;
        mSearchStart = 0;
        mFrequenciesChanged = false;
    }
    if (mStream != nullptr)
        ReadStream();
    // Two windows and a few samples are wanted (1768 for a window of 882), so a trigger inside the
    // first window has a full window after it.
    if (static_cast<int>(mHistory.size()) <= mMinHistory)
        return;
    const bool allZero = std::all_of(mHistory.begin(), mHistory.end(),
                                     [](float s) { return s == 0.0f || std::isnan(s); });
    if (IsShown()) {
        mTriggerPosition = OscilloscopeTrace::FindTrigger(mHistory, mSearchStart,
                                                          OscilloscopeTrace::TriggerLevel(mHistory));
        // The window would run past the end: leaving before the trim is set keeps the samples, and
        // the next tick tries again with more.
        if (static_cast<double>(mTriggerPosition) + mWindowSamples > static_cast<double>(mHistory.size()))
            return;
        if (mSamplesRead > mWindowSamples && mWindowSamples > 0) {
            const double v = mSamplesRead;
            const double t = mWindowSamples;
            // Carries the trigger's phase over the samples about to be dropped. With 2000 read,
            // window 882 and trigger 300: 3 * 882 + 300 - 2000 = 946, and 946 modulo 882 starts
            // the next search at 64.
            const auto start = static_cast<long>(std::floor(std::ceil(v / t) * t + (mTriggerPosition - v)));
            mSearchStart = static_cast<std::size_t>(((start % mWindowSamples) + mWindowSamples) % mWindowSamples);
        } else {
            // Here the trim ends one window after the trigger, so index 0 is already in phase.
            mSearchStart = 0;
        }
        MakePicture(allZero);
    }
    // Set after MakePicture, which compares with the previous tick. A hidden widget gets here too,
    // so its history is still trimmed.
    mLastAllZero = allZero;
    mTrimPending = true;
}

void Oscilloscope::MakePicture(bool allZero)
{
    // The first silent picture is drawn to flatten the trace; further silent ones are skipped
    // unless a redraw is forced.
    if (allZero && mLastAllZero && !mForceRedraw)
        return;
    OscilloscopeTrace::Resample(mHistory, mTriggerPosition, mWindowSamples, mDisplayPoints);
    ++mPictures;
    RequestPicture();
    mForceRedraw = false;
}

void Oscilloscope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // One point per pixel column, flat until the next picture fills them.
    mDisplayPoints.assign(static_cast<std::size_t>(std::max(getWidth(), 0)), 0.0f);
}

void Oscilloscope::NotifyShowingChanged(bool showing)
{
    // Silence may have set in while hidden, and MakePicture would then skip the drawing.
    if (showing)
        mForceRedraw = true;
    SmartComponent::NotifyShowingChanged(showing);
}

void Oscilloscope::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    g.setColour(GetTextColour());
    g.drawText("Sample rate : " + std::to_string(mSampleRate) + " Hz", 10, 10, 300, 30,
               juce::Justification::topLeft, true);
    g.drawText("Period : " + std::to_string(mWindowSeconds) + " s", 10, 40, 300, 30, juce::Justification::topLeft,
               true);
    const int w = getWidth();
    if (w < 1)
        return;
    const int h = getHeight() / 2;
    juce::Path trace;
    trace.startNewSubPath(0.0f, static_cast<float>(h));
    // The inner cast cuts the offset to whole pixels towards the middle: with h = 100 and zoom 1,
    // a value of 0.256 gives -25 and y = 75. Negative h turns positive values upwards.
    for (int i = 0; i + 1 < w && i < static_cast<int>(mDisplayPoints.size()); ++i)
        trace.lineTo(static_cast<float>(i),
                     static_cast<float>(static_cast<int>(mDisplayPoints[static_cast<std::size_t>(i)] *
                                                         static_cast<float>(-h) * mZoom) +
                                        h));
    g.setColour(juce::Colour(kTraceColour));
    // The loop above adds no segment at this width, so stroking the path would show nothing.
    if (w == 1) {
        // One column: the trace is its single point.
        g.fillRect(0, h - 1, 1, 2);
        return;
    }
    g.strokePath(trace, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Ondrel::JuceOndrelLib
