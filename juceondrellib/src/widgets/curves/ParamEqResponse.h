#pragma once

// The computational core of the first-generation four-band EQ editor: how the
// bands' normalised values map to frequency, gain and Q, the bands' filters
// (fixed 44100 Hz rate), the magnitude response, the plot's pixel mappings,
// the response and fill paths and the grid labels. It reads and writes only
// its own state; the editor sets the values, ranges, margins and size, and
// draws the paths.
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ParamEqResponse {
public:
    static constexpr int kBandCount = 4;
    static constexpr double kSampleRate = 44100.0;
    static constexpr double kMaxFilterFrequency = 22049.0; // Hz: a band's filter never reaches Nyquist

    // Band state, normalised 0..1 as the parameters give them; bands 0..3.
    std::array<float, kBandCount> mBandFrequency{};
    std::array<float, kBandCount> mBandGain{0.5f, 0.5f, 0.5f, 0.5f}; // 0.5: 0 dB
    std::array<float, 2> mBandQ{};                                    // bands 1 and 2 only
    std::array<int, kBandCount> mBandOn{};                            // active when non-zero
    // Each band's second-order section, normalised (a0 = 1).
    std::array<double, kBandCount> mB0{1.0, 1.0, 1.0, 1.0};
    std::array<double, kBandCount> mB1{};
    std::array<double, kBandCount> mB2{};
    std::array<double, kBandCount> mA1{};
    std::array<double, kBandCount> mA2{};

    // Plot ranges and geometry.
    int mMinFrequency = 12;
    int mMaxFrequency = 20000;
    std::array<int, kBandCount> mBandMinFrequency{-1, -1, -1, -1}; // -1: no limit
    std::array<int, kBandCount> mBandMaxFrequency{-1, -1, -1, -1};
    int mLeftMargin = 0;
    int mBottomMargin = 0;
    int mRightMargin = 0;
    int mTopMargin = 0;
    int mDbRange = 40; // the plot spans -40 dB to +40 dB
    int mWidth = 0;    // the component's
    int mHeight = 0;
    juce::Path mResponsePath;
    juce::Path mFillPath;

    // Hz, with the band's limits applied.
    float BandFrequency(int band) const;
    float BandGainDb(int band) const;
    // The filter's Q of band 1 or 2 (the range ratio scales the table's value).
    float BandFilterQ(int band) const;
    // All four bands' coefficients from their values.
    void UpdateCoefficients();
    // The product of the active bands' magnitudes at `frequency` Hz (1 with none active).
    double GetResponseMagnitude(double frequency) const;

    int PlotWidth() const { return mWidth - mLeftMargin - mRightMargin; }
    int PlotHeight() const { return mHeight - mTopMargin - mBottomMargin; }
    // The integer ratio of the range (the pixel mappings need it above 1).
    int RangeRatio() const { return mMaxFrequency / mMinFrequency; }
    int BandFrequencyToX(int band) const;
    // The frequency value a mouse x stands for (not clamped).
    float XToBandFrequency(int band, float x) const;
    float LevelToY(float db) const;
    float GainToY(float gainValue) const;
    // Both paths again, one point per pixel column, smoothed unless flat.
    void UpdateResponsePath();

    static std::string FormatGridValue(float value);

private:
    bool HasLimits(int band) const;
};

} // namespace Ondrel::JuceOndrelLib
