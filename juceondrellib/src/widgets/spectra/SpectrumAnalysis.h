#pragma once

#include "text/RealFft.h"

#include <cstddef>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class FeedbackStreamBuffer;

// The analysis behind the spectrum displays, free of any drawing: per curve it
// cuts a stream into overlapping Hann-windowed frames, transforms each one,
// reduces the bins to one magnitude per display point (one per pixel column),
// smooths it over time and keeps it in dB. Everything is sized by
// SetDisplayPointCount and Configure; a pull allocates nothing. Message thread.
class SpectrumAnalysis {
public:
    static constexpr float kSilentDb = -300.0f;

    struct Settings {
        size_t windowSizeSamples = 16384;
        bool windowFollowsSampleRate = false;
        float overlapFactor = -1.0f; // <= 0: absent
        float hopSizeMs = -1.0f;     // < 0: absent
        float timeAverageMs = 70.0f;
        float minFrequency = 1.0f;
        float maxFrequency = 22050.0f;
        bool logFrequencyAxis = true;
        float tiltAmount = 0.0f; // dB per octave
        float tiltCenterFrequency = 1000.0f;
    };

    explicit SpectrumAnalysis(size_t curveCount);

    // Takes effect at the next Configure. Frequencies below 1 Hz read as 1 Hz,
    // above 22050 Hz as 22050 Hz.
    void SetSettings(const Settings& settings);
    const Settings& GetSettings() const { return mSettings; }

    // Resets every curve's values to silence.
    void SetDisplayPointCount(size_t count);
    // Nothing for a rate <= 0. Drops partly filled frames.
    void Configure(float sampleRate);
    bool IsConfigured() const { return mFft.Length() > 0 && mPointCount >= 2; }

    // Drains the stream under its lock flag and analyses every complete frame;
    // true when at least one frame was analysed. Nothing without a queue.
    bool Pull(size_t curve, FeedbackStreamBuffer& stream);
    // The same for samples at hand (the pull reads them in slices).
    bool Feed(size_t curve, const float* samples, size_t count);

    // Hidden: frozen values; shown again: restarts from silence.
    void SetDisplayed(size_t curve, bool displayed);
    bool IsDisplayed(size_t curve) const { return mDisplayed[curve]; }
    // Something above the silent level to draw.
    bool HasData(size_t curve) const { return mHasData[curve]; }

    size_t GetCurveCount() const { return mDisplayed.size(); }
    size_t GetPointCount() const { return mPointCount; }
    float GetSampleRate() const { return mSampleRate; }
    size_t GetFftSize() const { return mFftSize; }
    size_t GetHop() const { return mHop; }
    size_t GetOverlapSize() const { return mFftSize - mHop; }
    float GetBinWidth() const { return mBinWidth; }
    float GetLowFrequency() const { return mLowFrequency; }
    float GetHighFrequency() const { return mHighFrequency; }
    float GetSmoothingCoefficient() const { return mSmoothingCoefficient; }
    const std::vector<float>& GetPointFrequencies() const { return mPointFrequencies; }
    const std::vector<float>& GetBandEdges() const { return mBandEdges; }
    const std::vector<float>& GetDbValues(size_t curve) const { return mCurves[curve].db; }

    // log2 from the float's exponent and a cubic of its mantissa (error below 0.006).
    static float FastLog2(float x);

private:
    struct Curve {
        std::vector<float> frame;
        std::vector<float> overlap;
        std::vector<float> smoothed;
        std::vector<float> db;
        size_t fill = 0;
    };

    void BuildPointFrequencies();
    void BuildBandEdges();
    void AnalyseFrame(Curve& curve, size_t index);
    void ComputePointMagnitudes();
    float InterpolatedBin(float bin) const;
    void Decay(Curve& curve, size_t index);

    Settings mSettings;
    std::vector<Curve> mCurves;
    std::vector<bool> mDisplayed;
    std::vector<bool> mHasData;
    size_t mPointCount = 0;
    float mSampleRate = 0.0f;
    size_t mFftSize = 16384;
    size_t mHop = 16384;
    float mBinWidth = 0.0f;
    float mLowFrequency = 0.0f;
    float mHighFrequency = 0.0f;
    float mTopLimit = 0.0f;
    float mSmoothingCoefficient = 0.0f;
    float mWindowGain = 1.0f;
    RealFft mFft;
    std::vector<float> mWindow;
    std::vector<float> mFftInput;
    std::vector<float> mFftOutput;
    std::vector<float> mBinMagnitudes;
    std::vector<float> mPointFrequencies;
    std::vector<float> mBandEdges;
    std::vector<float> mPointMagnitudes;
    std::vector<float> mTiltGains;
};

} // namespace Ondrel::JuceOndrelLib
