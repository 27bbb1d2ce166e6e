#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/curves/PaintedHandleDrag.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "envelopeeditor": a compact fixed-shape envelope (start level, three timed stages, a sustain
// plateau of fixed width, a release to an end level) drawn as a glowing filled curve with painted
// round handles that the editor hit-tests and drags itself. Parameter list by position: start
// level, time 1, level 1, time 2, level 2, time 3, level 3 (sustain), release time, end level,
// alternative release time, mode. Message thread only.
class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kRoleCount = 11;
    static constexpr float kSustainWidth = 0.2f;
    // Handle numbers: 1 ... 4 for P0 ... P3, 5 for P5; -1 none.
    static constexpr int kNoPoint = -1;

    EnvelopeEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids);

    static std::unique_ptr<EnvelopeEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // Envelope units to pixels (drawing) and a mouse position to envelope units.
    juce::Point<int> ToPixels(juce::Point<float> p) const;
    juce::Point<float> FromMouse(juce::Point<float> mouse) const;
    // P0 ... P5 in envelope units.
    juce::Point<float> GetEnvelopePoint(int k) const { return mPoints[static_cast<std::size_t>(k)]; }
    int GetDraggedPoint() const { return mDraggedPoint; }
    int GetPointSize() const { return mPointSize; }
    const PaintedHandleDrag& Drag() const { return mDrag; }

    juce::Colour mLineColour{0x00000000};
    bool mY5Locked = false;

private:
    struct Handle {
        int point;    // index into the points (P0 ... P5)
        int time;     // list position of its stage time, -1 none
        int level;    // list position of its level
    };
    static const std::array<Handle, 5>& Handles();
    float Read(int position);
    void Write(int position, float value);
    void Gesture(int position, bool begin);
    void ReadAll();
    void PlaceX();
    const Handle* DraggedHandle() const;

    std::array<DeclarativeUI::ParamId, kRoleCount> mRoleIds{};
    PaintedHandleDrag mDrag;
    float mPressTime = 0.0f;
    float mPressLevel = 0.0f;
    std::array<float, 4> mStageTimes{};
    int mReleaseMode = 0;
    std::array<juce::Point<float>, 6> mPoints{};
    int mDraggedPoint = kNoPoint;
    int mPointSize = 0;
};

} // namespace Ondrel::JuceOndrelLib
