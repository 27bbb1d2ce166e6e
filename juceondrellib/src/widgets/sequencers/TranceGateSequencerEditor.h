#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "trance-gate-sequencer-editor": an on/off step pattern drawn as a ring of
// up to 32 pie segments from twelve o'clock, clockwise. Consecutive on steps
// may be tied and a tied run is drawn as one arc. Steps are switched by
// clicks and painted by dragging around the ring; the pattern can be rotated
// and duplicated. Roles: "steps" and "ties" (32-byte blocks, one byte per
// step), "nb-steps" (the length 2 to 32), and the optional "current-step",
// "rotate-left" and "rotate-right". Every edit is written back at once.
// Message thread only.
class TranceGateSequencerEditor : public DeclarativeUI::SmartComponent,
                                  public DeclarativeUI::IViewControlledWithParamList {
public:
    using ParamId = DeclarativeUI::ParamId;
    static constexpr std::size_t kMaxSteps = 32;

    enum Role : int { kSteps = 0, kTies, kNbSteps, kCurrentStep, kRotateLeft, kRotateRight, kRoleCount };
    enum DragMode : int { kNoDrag = 0, kPaintOn = 1, kPaintOnTied = 2, kErase = 3 };

    TranceGateSequencerEditor(const std::string& name, DeclarativeUI::ParamAttributesWithExpectedNames&& params);
    ~TranceGateSequencerEditor() override;

    static const std::vector<std::string>& RoleNames();
    static std::unique_ptr<TranceGateSequencerEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared);

    // --- SmartComponent ------------------------------------------------------------
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // --- IViewControlled -----------------------------------------------------------
    void UpdateViewFromModel(ParamId id) override;

    // --- operations --------------------------------------------------------------------
    void RebuildSegments(bool arcsOnly);
    // Writes "steps", "ties", then "nb-steps", each with notification.
    void CommitPattern();
    // Rotates the first L steps and ties by one, then commits.
    void Rotate(bool left);
    // Appends a copy of the pattern (at most 16 steps) and commits.
    void DuplicateSequence();

    // --- state -------------------------------------------------------------------------
    uint32_t GetSequenceLength() const { return mSequenceLength; }
    uint32_t GetSegmentCount() const { return mSegmentCount; }
    uint32_t GetCurrentStep() const { return mCurrentStep; }
    bool IsOn(std::size_t step) const { return mSteps[step] != 0; }
    bool IsTied(std::size_t step) const { return mTies[step] != 0; }
    const juce::Path& GetArcPath(std::size_t step) const { return mSegments[step].arcPath; }
    const juce::Path& GetSegmentPath(std::size_t step) const { return mSegments[step].segmentPath; }
    float GetEndAngle(std::size_t step) const { return mSegments[step].endAngle; }
    juce::Colour GetStepOnColour() const { return juce::Colour(mStepOnColour); }
    juce::Colour GetStepCurrentOnColour() const { return juce::Colour(mStepCurrentOnColour); }

private:
    struct Segment {
        float endAngle = 0.0f;
        juce::Path segmentPath;
        juce::Path arcPath;
    };
    struct Snapshot {
        uint32_t length = kMaxSteps;
        std::array<uint8_t, kMaxSteps> steps{};
        std::array<uint8_t, kMaxSteps> ties{};
    };

    bool Bound(int role) const { return mParamIds[static_cast<std::size_t>(role)] != DeclarativeUI::kNoParamId; }
    ParamId IdOf(int role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    juce::Rectangle<float> RingSquare() const;
    // The first segment containing the point, or -1.
    int SegmentAt(juce::Point<float> p) const;
    // The step whose sector holds the point's angle.
    std::size_t StepByAngle(juce::Point<float> p) const;
    void SwitchOff(std::size_t step);
    void PaintStep(std::size_t k, bool backward);
    void RestoreStep(std::size_t p, bool backward);
    void HighlightAndCut(juce::Graphics& g, std::size_t step, uint32_t onColour, uint32_t offColour) const;

    uint32_t mSequenceLength = kMaxSteps;
    std::array<uint8_t, kMaxSteps> mSteps{};
    std::array<uint8_t, kMaxSteps> mTies{};
    uint32_t mSegmentCount = kMaxSteps;
    uint32_t mCurrentStep = 0;
    std::array<Segment, kMaxSteps> mSegments;
    int mDragMode = kNoDrag;
    bool mDragBackwards = false;
    bool mReverting = false;
    std::size_t mHoverIndex = 0;
    bool mHovering = false;
    int mPressIndex = 0;
    bool mPressFound = false;
    bool mPressWasOn = false;
    bool mPressRight = false;
    Snapshot mSnapshot;
    uint32_t mStepOffColour = 0xFF000000;
    uint32_t mStepOnColour = 0xFF0000FF;
    uint32_t mStepHoverColour = 0xFF00FFFF;
    uint32_t mStepHoverOnColour = 0xFF00FFFF;
    uint32_t mStepCurrentOnColour = 0xFFFFC0CB;
    uint32_t mStepCurrentOffColour = 0xFFFFC0CB;
};

} // namespace Ondrel::JuceOndrelLib
