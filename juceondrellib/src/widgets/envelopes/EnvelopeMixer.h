#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/curves/PaintedHandleDrag.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "envelopemixer": a path of five points in a square mixing plane drawn as a diamond (the plane
// turned by 45 degrees), each point an image handle with an X and a Y parameter; optionally the
// dragged point also writes four corner weights so that it mixes four sources. Four segment
// highlights are switched through slots. Parameters by position: X0, Y0 ... X4, Y4, then with
// "compute-coeff" the four weights. Message thread only.
class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    struct SEnvelopeMixerAttribute {
        std::vector<std::string> images;
        int mousePrecision = PaintedHandleDrag::kDefaultPrecision;
        int mousePrecisionFinetune = PaintedHandleDrag::kDefaultFinetune;
        bool computeCoeff = false;
        juce::Colour lineColour{0x00000000};
        juce::Colour hlLineColour{0x00000000};
    };
    static constexpr int kPointCount = 5;
    static constexpr float kTakeRadiusSquared = 0.013f;

    EnvelopeMixer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<DeclarativeUI::ParamId>& ids, const SEnvelopeMixerAttribute& attributes);

    static std::unique_ptr<EnvelopeMixer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // A point of the plane to pixels, and a mouse position to the plane.
    juce::Point<int> ToPixels(juce::Point<float> p) const;
    juce::Point<float> FromMouse(juce::Point<float> mouse) const;
    juce::Point<float> GetPoint(int k) const;
    int GetDraggedPoint() const { return mDraggedPoint; }
    bool IsSegmentHighlighted(int n) const { return mSegmentHighlighted[static_cast<std::size_t>(n - 1)]; }
    // The segment drawn highlighted (1 ... 4), 0 when none.
    int HighlightedSegment() const;
    float GetHandleWidth() const { return mHandleWidth; }

private:
    DeclarativeUI::ParamId IdAt(int position) const;
    void ReadPoints();

    std::vector<std::string> mImages;
    std::vector<DeclarativeUI::ParamId> mParamIds;
    PaintedHandleDrag mDrag;
    float mPressX = 0.0f;
    float mPressY = 0.0f;
    std::array<float, 2 * kPointCount> mPoints{};
    std::array<bool, 4> mSegmentHighlighted{};
    int mDraggedPoint = -1;
    juce::Colour mLineColour;
    juce::Colour mHlLineColour;
    float mHandleWidth = 0.0f;
    float mHandleHeight = 0.0f;
    bool mComputeCoeff = false;
};

} // namespace Ondrel::JuceOndrelLib
