#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/curves/ParamEqResponse.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "param-eq" in the slot views of the older instrument: a four-band EQ (low
// shelf, two peaks, high shelf) drawn as its response over a labelled grid,
// with one marker per active band. Dragging a marker sets the band's frequency
// and gain; a popup-menu drag sets the Q of the two middle bands. Fourteen
// parameters by role (frequency, gain, [Q,] on per band); the band model and
// the curve are the response's. Message thread only.
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kParamCount = 14;
    static constexpr std::array<int, 4> kFrequencyRole{0, 3, 7, 11};
    static constexpr std::array<int, 4> kGainRole{1, 4, 8, 12};
    static constexpr std::array<int, 4> kQRole{-1, 5, 9, -1};
    static constexpr std::array<int, 4> kOnRole{2, 6, 10, 13};

    struct Settings {
        juce::Colour colour;
        int pointSize = 10;
        int minFrequency = 12;
        int maxFrequency = 20000;
        int dbLines = 2;
        int freqLines = 11;
        bool drawGrid = true;
        bool drawGlow = false;
        std::array<int, 4> bandMin{-1, -1, -1, -1};
        std::array<int, 4> bandMax{-1, -1, -1, -1};
    };

    DeprecatedParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<DeclarativeUI::ParamId>& ids, const Settings& settings);

    // Refuses fewer than 14 parameters, one of "min-freq" and "max-freq"
    // alone, a range the pixel mappings cannot take and an unknown "pin-image".
    static std::unique_ptr<DeprecatedParamEQ> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    // Every band from its parameters, then the curve (the id is not looked at).
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The band's frequency, gain, Q and on flag from those of its roles that are bound (band 0..3).
    void UpdateBandFromParameters(int band);
    // What the grid draws when "draw-grid" is on: frequency and level lines,
    // and their labels (in the main colour, centred in their boxes).
    struct GridLine {
        juce::Line<float> line;
        juce::Colour colour;
    };
    struct GridLabel {
        std::string text;
        juce::Rectangle<int> box;
    };
    struct Grid {
        std::vector<GridLine> lines;
        std::vector<GridLabel> labels;
    };
    Grid BuildGrid() const;

    // The band marker's centre (band 0..3).
    juce::Point<int> MarkerCentre(int band) const;

    const ParamEqResponse& GetResponse() const { return mResponse; }
    int GetSelectedBand() const { return mSelectedBand; }
    int GetPinImageHeight() const { return mPinImageHeight; }
    juce::Colour GetGridColour() const { return mGridColour; }

private:
    DeclarativeUI::IParameterController* ControllerAt(int role) const;
    // The controllers of the band's frequency, gain and Q (bands 1 and 2), in role order.
    std::vector<DeclarativeUI::IParameterController*> EditedControllers(int band) const;
    void ApplyBandDrag(const juce::MouseEvent& e, bool atPress);
    void PaintGrid(juce::Graphics& g) const;
    double PlotEndX() const;
    void PaintMarkers(juce::Graphics& g) const;
    float HeightRatio() const;

    std::vector<DeclarativeUI::ParamId> mParamIds;
    ParamEqResponse mResponse;
    float mQAtPress = 0.0f;
    juce::Colour mColour;
    juce::Colour mGridColour;
    int mSelectedBand = -1; // 0..3 while dragged
    int mPointSize;
    int mDbLines;
    int mFreqLines;
    bool mDrawGrid;
    bool mDrawGlow;
    int mReferenceHeight = 0;
    int mPinImageHeight = 0;
};

} // namespace Ondrel::JuceOndrelLib
