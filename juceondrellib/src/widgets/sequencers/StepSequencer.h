#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;
class ISlider;

// "step-sequencer": a row of step sliders (its XML children, one per step, in
// step order) painted over with the mouse by three tools (draw, line, erase),
// with slots that reset, randomise and rotate the steps. Its own parameter
// list, by position: the active length, the playing position, then per step
// the link values (with "link") and the accent values (with "accent"), then
// the optional horizontal- and vertical-grid selectors; an unbound role is
// skipped. Every step change is a host edit: the step's gesture opens at its
// first change and closes at the mouse up (a slot closes each of its own).
// Message thread only.
class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener {
public:
    using ParamId = DeclarativeUI::ParamId;

    struct SStepSequencerAttribute {
        uint32_t accentColour = 0;
        uint32_t currentColour = 0;
        uint32_t axisColour = 0;
        bool drawGradient = true;
        float gradientAlpha = 0.3f;
        float resetValue = 0.5f;
        float stepMargin = 4.0f;
        bool glowOnAxis = false;
        std::size_t maxStep = 0;
        std::size_t minStep = 0;
        bool link = true;
        bool accent = true;
        bool autoLayout = false;
        bool uniformStepsColor = false;
        uint32_t gridColour = 0;
        std::size_t horizontalGrid = 1;
        std::size_t verticalGrid = 1;
    };

    enum Tool : int { kDraw = 0, kLine = 1, kErase = 2, kSliderMode = 3 };

    StepSequencer(const std::string& name, const SStepSequencerAttribute& attribute,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids);
    ~StepSequencer() override;

    static std::unique_ptr<StepSequencer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 IMidiAssignmentManager* midiAssignment,
                                                 DeclarativeUI::SShared& shared);
    // Fills the record from the node (then its "predefined-style"); a missing step count throws.
    static SStepSequencerAttribute ReadAttributes(const rapidxml::xml_node<char>* node,
                                                  DeclarativeUI::SShared& shared);

    // --- SmartComponent ------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void PaintOverlay(juce::Graphics& g) override;
    void LayoutChildren() override;

    // --- IViewControlled -----------------------------------------------------------
    void UpdateViewFromModel(ParamId id) override;

    // --- the step sliders' mouse -----------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;

    // --- operations --------------------------------------------------------------------
    // Writes step's display value (clamped to 0..1), opening its gesture at its first change.
    void SetStepValue(std::size_t step, const float& value);
    // Rotates the active steps by one.
    void ShiftSteps(bool right);
    // The tool's edit at (x, y) in the sequencer's coordinates.
    void ApplyTool(int x, int y);
    void ReadParameters();
    void RefreshSteps();
    void SelectCurrentTool(int tool);
    void EraseAll();
    void Randomize();
    // The step whose slider lies under x (the sequencer's coordinates).
    std::size_t StepAt(int x) const;

    // --- state -------------------------------------------------------------------------
    int GetTool() const { return mTool; }
    std::size_t GetLength() const { return mLength; }
    std::size_t GetCurrentStep() const { return mCurrentStep; }
    std::size_t GetHorizontalGrid() const { return mHorizontalGrid; }
    std::size_t GetVerticalGrid() const { return mVerticalGrid; }
    std::size_t GetEditedCount() const { return mEditedSliders.size(); }
    ISlider* GetStep(std::size_t step) const;

private:
    // With auto layout: the bars spread over the width, the step margin between them.
    void LayoutSteps();
    // The controller of the parameter at position (null: past the list or unbound).
    DeclarativeUI::IParameterController* RoleController(std::size_t position) const;
    void ReadGridChoices(std::size_t position, std::vector<uint8_t>& table);
    void SetStepMode(bool stepMode);
    // Closes the gesture of every edited slider.
    void CloseGestures();
    void PaintGrid(juce::Graphics& g) const;
    void PaintStepBackgrounds(juce::Graphics& g) const;
    void PaintAxis(juce::Graphics& g, float width) const;
    void PaintTrail(juce::Graphics& g) const;

    std::vector<float> mLinkValues;
    std::vector<int> mNaturalWidths;
    std::vector<float> mAccentValues;
    int mTool = kDraw;
    int mSelectedTool = kDraw;
    std::size_t mPressStep = 0;
    float mPressValue = 0.0f;
    std::size_t mDragStep = 0;
    float mDragValue = 0.0f;
    std::size_t mCurrentStep = 0;
    std::size_t mLength = 0;
    std::size_t mMaxStep = 0;
    std::size_t mMinStep = 0;
    std::vector<ParamId> mParamIds;
    uint32_t mStepBackgroundColour = 0;
    uint32_t mStepColour = 0;
    uint32_t mAccentColour = 0;
    uint32_t mCurrentColour = 0;
    uint32_t mInactiveColour = 0;
    uint32_t mAxisColour = 0;
    uint32_t mGridColour = 0;
    float mGradientAlpha = 0.3f;
    float mResetValue = 0.5f;
    float mStepMargin = 4.0f;
    bool mDrawGradient = true;
    bool mGlowOnAxis = false;
    bool mUniformStepsColor = false;
    static constexpr std::size_t kLengthParamIndex = 0;
    static constexpr std::size_t kCurrentStepParamIndex = 1;
    std::size_t mLinkParamsStart = 2;
    std::size_t mAccentParamsStart = 2;
    std::size_t mHorizontalGridParamIndex = 2;
    std::size_t mVerticalGridParamIndex = 3;
    bool mLink = true;
    bool mAccent = true;
    bool mAutoLayout = false;
    std::vector<ISlider*> mEditedSliders;
    std::size_t mHorizontalGrid = 1;
    std::size_t mVerticalGrid = 1;
    std::vector<uint8_t> mHorizontalGridChoices;
    std::vector<uint8_t> mVerticalGridChoices;
};

} // namespace Ondrel::JuceOndrelLib
