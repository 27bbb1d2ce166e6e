#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/LooperPin.h"
#include "widgets/sequencers/FunctionEditorAttributes.h"
#include "widgets/sequencers/FunctionPoints.h"
#include "widgets/sequencers/FunctionTrace.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class CopyBlockComponent;
class MiniFileBrowser;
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
    // root / relative, never leaving root through a leading separator.
    static std::string JoinedPath(const std::string& root, const std::string& relative);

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
    // The curve with its glow and fill, the play positions and the rubber band (render thread).
    void RenderOpenGLWithinParentContext() override;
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
    void OnPointReleased(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointEntered(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void OnPointExited(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    // The background: a right click opens the editor menu, a press adds a point and drags it,
    // draws with the pencil or only clears the selection; a ctrl drag is the rubber band.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // The pencil at a mouse position: rewrites the grid columns it enters with the draw
    // mode's shape, or moves the edges of the column it stays in.
    void DrawWithPencil(juce::Point<float> mouse);
    // The menus: their items (id, text) and what choosing an id does.
    juce::PopupMenu BuildEditorMenu() const;
    void ApplyEditorMenuResult(int id);
    juce::PopupMenu BuildPointMenu(const DraggablePoint* point, int index) const;
    void ApplyPointMenuResult(int id, int index);
    // Delete and backspace delete the selected points (and are used only then).
    bool keyPressed(const juce::KeyPress& key) override;
    // Shown again, the points and the curve are drawn anew (what changed while hidden shows).
    void NotifyShowingChanged(bool showing) override;
    // The point nearest to x: the first at or right of it, or the one before when strictly nearer.
    int NearestPointIndex(float x) const;
    bool IsSelected(const DraggablePoint* point) const;
    bool IsSelected(const BendableSegment* segment) const;

    // --- drawing ---
    // What the render pass draws: the curve's geometry and the frame's settings.
    struct RenderState {
        FunctionTrace trace;
        juce::Rectangle<int> selection;
        bool bipolar = false;
        juce::Colour curveColour;
        juce::Colour feedbackColour;
        float scale = 1.0f;
    };
    using UniformSetter = std::function<void(const char* name, const float* values, int count)>;
    // The geometry and settings as they are now (message thread).
    RenderState CaptureRenderState() const;
    // The marker of the primary or the additional play position over the current points.
    FunctionTrace::Marker ComputeFeedbackMarker(bool primary) const;
    // The uniforms of one window of the curve, through a setter (tests record them).
    void SetCurveUniforms(const RenderState& state, const FunctionTrace::Marker& primary,
                          const FunctionTrace::Marker& additional, float time, const UniformSetter& set) const;
    // The pencil cursor's picture: the pencil glyph of the icon font, drawn black at height 30.
    static juce::Image MakePencilImage(const juce::Font& iconFont);
    static constexpr int kPencilCursorSize = 30;
    static constexpr juce::juce_wchar kPencilGlyph = 0xE9FE;
    static inline const juce::Point<int> kPencilHotSpot{0, 29};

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
    // A press that only cleared the selection: the pencil ignores the rest of its gesture.
    bool selectionOnlyClick = false;
    // Set while a drag is handed on to the other selected points or segments.
    bool propagating = false;
    int lastPencilColumn = -1;
    bool pencilActive = false;
    juce::Rectangle<int> selectionRectangle;
    // The curve vertices must be rebuilt: set by MarkRenderDirty with the state it publishes,
    // cleared by the render pass when it takes that state.
    std::atomic<bool> renderDirty{false};
    // Play positions, written by the message thread and read by the render pass.
    std::atomic<float> feedbackPhase{0.0f};
    std::atomic<int> feedbackSegment{0};
    std::atomic<float> feedbackPhaseAdditional{0.0f};
    std::atomic<int> feedbackSegmentAdditional{0};
    std::string rootFolder;
    std::string presetFolder;
    MiniFileBrowser* fileBrowser = nullptr;
    CopyBlockComponent* copyBlock = nullptr;
    juce::Image pencilImage;
    juce::MouseCursor pencilCursor;
    // Render thread: the vertices of the last rebuild and the shader's clock.
    std::vector<float> curveVertices;
    int vertexCount = 0;
    float animationTime = 0.0f;
    std::chrono::steady_clock::time_point lastFrameTime{};

    // Editor menu ids beyond the fixed ones: the file browser's save item, the copy targets from 6.
    static constexpr int kSaveAsMenuId = -1;
    static constexpr int kFirstCopyMenuId = 6;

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
    // The function changed: the render pass rebuilds the curve from the state published here.
    void MarkRenderDirty();
    // Hands the frame's settings (rubber band, colours) to the render pass without a rebuild.
    void PublishRenderState();
    void Publish(bool rebuild);

private:
    void SizeFromScale();
    void ReplaceChoicesFromParameter(int entry, std::vector<std::uint8_t>& choices);
    void RemoveComponents(FunctionPoint& record);
    int IndexOf(const DraggablePoint* point) const;
    int IndexOf(const BendableSegment* segment) const;
    juce::Colour OutlineColourOf(int index) const;
    void ShowEditorMenu();
    void ShowPointMenu(DraggablePoint* point, int index);
    // The rubber band from the press to the mouse: the points and handles inside it become the selection.
    void SelectWithRectangle(juce::Rectangle<int> rectangle);
    // The pencil's two steps: rewriting one column, and moving the current column's edges.
    void RewritePencilColumn(int column, float level);
    void MovePencilEdges(int column, float level);
    // The function's value just left of x (before a step there) or just right of it, along straight lines.
    float LevelBeside(float x, bool leftSide) const;
    // The frame once the vertices exist: the curve, the rubber band and the point markers.
    void DrawCurve();

    std::unique_ptr<OpenGLRenderedSmartComponent> mPointsContainer;
    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mFunctionReset;

    // The state the message thread published last, and the render pass's copy of it.
    mutable std::mutex mRenderLock;
    RenderState mPublished;
    RenderState mFrame;
    std::atomic<bool> mStateDirty{false};
    // The segment windows of a frame, kept to reuse their storage.
    std::vector<OpenGLGraphicalUtility::SegmentBatch> mBatches;
};

} // namespace Ondrel::JuceOndrelLib
