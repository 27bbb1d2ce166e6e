#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/curves/DraggablePoint.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "param-eq": the editor of a five-band equaliser (low shelf, three peaks,
// high shelf) whose settings are 18 parameters in XML order (a 19th selects
// a band). Each band is a point on a log-frequency / gain plane: a drag sets
// its frequency and gain, a popup-menu drag a peak's Q, a double click
// returns its gain to 0 dB. Behind the points it draws a grid and the
// combined response of the five second-order sections at 44.1 kHz.
// Message thread.
class ParamEQ : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public DraggablePoint::Owner {
public:
    static constexpr int kBands = 5;
    static constexpr std::size_t kParamCount = 18;
    static constexpr int kMaxFreq = 20000;
    static constexpr int kMinFreq = 12;
    static constexpr int kRatio = kMaxFreq / kMinFreq;
    static constexpr int kDbRange = 30;
    static constexpr double kSampleRate = 44100.0;

    struct Settings {
        juce::Colour colour{0x00000000};
        int pointSize = 10;
        int dbLines = 2;
        int freqLines = 1;
        bool drawGrid = true;
        bool drawGlow = false;
        bool invertedQ = false;
    };

    ParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
            const std::vector<DeclarativeUI::ParamId>& ids, const Settings& settings);
    ~ParamEQ() override;

    // Refuses fewer than 18 parameters; "freq-lines" below 1 throws std::runtime_error.
    static std::unique_ptr<ParamEQ> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    virtual void SelectBand(unsigned band);

    // The knot table's frequency of a normalised value (20 Hz .. 20 kHz).
    static float TableFrequency(float value);
    // A band's frequency in Hz (its custom range applied) and back to its normalised value.
    float BandFrequency(int band) const;
    float FrequencyToValue(int band, float frequency) const;
    float FrequencyToX(float frequency) const;
    // A gain value in dB (-20 .. +20) and a peak's Q value as a Q.
    static float GainDb(float gain);
    float QOf(float q) const;
    double ComputeResponseDb(double frequency) const;
    float DbToY(float db) const;
    // 12 -> "12", 142.35 -> "142.3", 1686.4 -> "1.6K".
    static std::string FormatNumber(float x);

    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    DraggablePoint& GetPoint(int band) { return *mPoints[static_cast<std::size_t>(band)]; }
    int GetSelectionParamId() const { return mSelectionParamId; }
    int PlotWidth() const { return getWidth() - mMarginLeft - mMarginRight; }
    int PlotHeight() const { return getHeight() - mMarginTop - mMarginBottom; }
    int EndX() const;

    static constexpr std::array<int, kBands> kFreqIndex{0, 3, 7, 11, 15};
    static constexpr std::array<int, kBands> kGainIndex{1, 4, 8, 12, 16};
    static constexpr std::array<int, kBands> kOnIndex{2, 6, 10, 14, 17};
    // Q of bands 1 to 3 (-1: the shelves have none).
    static constexpr std::array<int, kBands> kQIndex{-1, 5, 9, 13, -1};

private:
    struct Section {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        bool cut = false;
    };

    DeclarativeUI::IParameterController* At(int index) const;
    float Read(int index, float fallback) const;
    void Write(int index, float value);
    void UpdateBand(int band);
    void DesignSections();
    void BuildCurve();
    float Scale() const;
    void PaintGrid(juce::Graphics& g, float s);

    std::vector<DeclarativeUI::ParamId> mParamIds;
    std::array<float, kBands> mFreq{0.0f, 0.5f, 0.5f, 0.5f, 0.7f};
    std::array<float, kBands> mGain{0.6f, 0.5f, 0.5f, 0.5f, 0.6f};
    std::array<float, kBands> mQ{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::array<int, kBands> mBandOn{};
    std::array<Section, kBands> mSections{};
    float mQAtPress = 0.0f;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    int mSelectionParamId = -1;
    unsigned mSelectedBand = 0;
    juce::Colour mColour;
    juce::Colour mGridColour;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mPointSize;
    int mNumDbLines;
    int mNumGridLines;
    int mMarginLeft = 0;
    int mMarginBottom = 0;
    int mMarginRight = 1;
    int mMarginTop = 1;
    bool mDrawGrid;
    bool mDrawGlow;
    std::array<float, kBands> mBandMinFreq{20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, kBands> mBandMaxFreq{20000.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int mReferenceHeight = 0;
    bool mInvertedQ;
};

} // namespace Ondrel::JuceOndrelLib
