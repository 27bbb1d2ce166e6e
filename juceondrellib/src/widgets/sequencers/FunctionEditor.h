#pragma once

#include "DeclarativeUI/IViewControlledWithParamList.h"
#include "DeclarativeUI/NamedSignal.h"
#include "DeclarativeUI/SmartComponent.h"
#include "XmlForward.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/LooperPin.h"
#include "widgets/sequencers/FunctionEditorAttributes.h"
#include "widgets/sequencers/FunctionPoints.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class OpenGLRenderedSmartComponent;

namespace DeclarativeUI {
class SShared;
}

// A multi-segment function (an MSEG, an envelope or a transfer curve) made of
// draggable points joined by bendable segments, over a grid, with optional
// sustain and loop points. Where the function is stored is the derived class's
// business: CommitFunction runs after every change.
class FunctionEditor : public DeclarativeUI::SmartComponent,
                       public FunctionEditorAttributes,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DraggablePoint::Owner,
                       public BendableSegment::Owner,
                       public LooperPin::Owner,
                       public ScreenProperty {
public:
    // Parameter entries, in role order.
    enum Entry {
        kHorizontalGrid = 0,
        kVerticalGrid,
        kSnapToGrid,
        kSustainPoint,
        kLoopStartPoint,
        kTensionMode,
        kFeedbackPhase,
        kFeedbackNextSegment,
        kFeedbackPhaseAdditional,
        kFeedbackNextSegmentAdditional,
        kBipolar,
        kDrawMode,
        kCurrentPresetPath,
        kEntryCount
    };
    static std::vector<std::string> RoleNames(const std::vector<std::string>& extraNames);

    FunctionEditor(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                   const std::vector<std::string>& extraNames);
    ~FunctionEditor() override;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // The grid: vertical lines (every few stronger), the border lines, the horizontal lines.
    void PaintContent(juce::Graphics& g) override;
    // Mode 2: the loop region between the pins; mode 1: the sustain line at the end pin.
    void PaintOverlay(juce::Graphics& g) override;
    // The alpha factor of vertical grid line i of n.
    static float GridLineAlphaFactor(unsigned n, unsigned i);
    // Stores the function after a change.
    virtual void CommitFunction() = 0;

    // --- operations on the function ---
    void ResetFunction(bool addDefaultPoints);
    void AddPointAtPixel(float x, float y);
    void RemovePoint(int index);
    void DeleteSelectedPoints();
    void ClearSelection();
    void FlipHorizontally();
    void FlipVertically();
    void DuplicateFunction();
    void ShiftFunction(int direction);
    void SetFunctionMode(int mode);
    void SetSustainPoint(int index);
    void SetLoopStartPoint(int index);
    void ReadLoopIndexFromParam(int entry);
    // The colour slots' work: the point colours (and the special ones from the mode) again.
    void SetPointColour(juce::Colour colour);
    void SetSpecificPointColour(juce::Colour colour);
    void SetCurveColour(juce::Colour colour);
    // Whether a point may go: without edge continuity the first and the last stay.
    bool CanRemovePoint(int index) const;

    // --- owners of the points, segments and pins ---
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    int GetPointY(int pointIndex) override;
    void NotifyBendChanged(int) override {}
    void ApplyBend(int index) override;
    void UpdateSegment(int index) override;
    void OnBendEditEnded(int, bool) override {}
    float GetMaxBend() override { return mMaxTension; }
    void OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int> mouse,
                          const juce::MouseEvent& e) override;
    void OnSegmentReleased(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentPressed(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void OnLooperPinPressed(int pinType) override;
    void OnLooperPinReleased(int pinType) override;
    void OnLooperPinDragged(int pinType, juce::Point<int> position) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    // A right click on the background opens the editor menu.
    void mouseDown(const juce::MouseEvent& e) override;
    // The menus: their items (id, text) and what choosing an id does.
    juce::PopupMenu BuildEditorMenu() const;
    void ApplyEditorMenuResult(int id);
    juce::PopupMenu BuildPointMenu(const DraggablePoint* point, int index) const;
    void ApplyPointMenuResult(int id, int index);
    // Delete and backspace delete the selected points (and are used only then).
    bool keyPressed(const juce::KeyPress& key) override;
    // The point nearest to x: the first at or right of it, or the one before when strictly nearer.
    int NearestPointIndex(float x) const;

    FunctionPoints points;
    std::vector<std::uint8_t> horizontalDivisionChoices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32};
    std::vector<std::uint8_t> verticalDivisionChoices;
    std::uint8_t horizontalDivisions = 16;
    std::uint8_t verticalDivisions = 1;
    int functionMode = 0;
    int sustainIndex = 0;
    int loopStartIndex = 0;
    juce::Colour sustainColour;
    juce::Colour loopStartColour;
    bool bipolar = false;
    int drawMode = 0;
    std::vector<DraggablePoint*> selectedPoints;
    std::vector<BendableSegment*> selectedSegments;
    DraggablePoint* grabbedPoint = nullptr;
    bool updatingFromModel = false;
    int pinBeingDragged = -1;
    bool menuOpen = false;
    bool renderDirty = false;
    float feedbackPhase = 0.0f;
    int feedbackSegment = 0;
    float feedbackPhaseAdditional = 0.0f;
    int feedbackSegmentAdditional = 0;
    std::string rootFolder;
    std::string presetFolder;

    OpenGLRenderedSmartComponent& PointsContainer() { return *mPointsContainer; }
    LooperPin& StartPin() { return *mStartPin; }
    LooperPin& EndPin() { return *mEndPin; }

protected:
    // "DoubleCurve", "Shift" (cyclic functions only), "Clear", "SetFunctionMode", "MirrorVertical",
    // "MirrorHorizontal", "SetCurrentPresetRelativeToPresetRootFolder" and the colour slots.
    bool RegisterSlotImpl(const std::string& name) override;
    // "FunctionReset", emitted after the editor menu's reset.
    bool RegisterSignalImpl(const std::string& name) override;
    bool IsBound(int entry) const;
    DeclarativeUI::ParamId IdOf(int entry) const;
    float ValueOf(int entry);
    // Outline, fill and width of every point from its role (sustain, loop start, other).
    void RefreshPointColours();
    void PlacePins();
    void AddComponents(FunctionPoint& record);

private:
    void SizeFromScale();
    void ReplaceChoicesFromParameter(int entry, std::vector<std::uint8_t>& choices);
    void RemoveComponents(FunctionPoint& record);
    int IndexOf(const DraggablePoint* point) const;

    std::unique_ptr<OpenGLRenderedSmartComponent> mPointsContainer;
    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mFunctionReset;
};

} // namespace Ondrel::JuceOndrelLib
