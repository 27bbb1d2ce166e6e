#pragma once

#include "widgets/curves/DraggablePoint.h"
#include "widgets/envelopes/BendableSegment.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The drawing area of a function editor: its size in pixels, the margin kept
// free at each edge (half a point) and whether a pencil rewrite is loading points.
class ScreenProperty {
public:
    virtual ~ScreenProperty() = default;
    virtual void SetScreenProperty(float width, float height, float margin);

    float UsableWidth() const { return width - 2.0f * margin; }
    float UsableHeight() const { return height - 2.0f * margin; }

    float width = 0.0f;
    float height = 0.0f;
    float margin = 0.0f;
    bool loading = false;
};

// One point of a function: its component, the segment leaving it, and its
// positions (normalised with y upwards, and in pixels).
struct FunctionPoint {
    std::unique_ptr<DraggablePoint> point;
    std::unique_ptr<BendableSegment> segment;
    int index = 0;
    DraggablePoint* next = nullptr;
    juce::Point<float> screenPosition;
    juce::Point<float> position;
    // (curvature + tensionLimit) / (2 tensionLimit): 0.5 is straight.
    float tension = 0.5f;
    ScreenProperty* screen = nullptr;
    float tensionLimit = 1000.0f;
};

// The points of a function editor, sorted by x, with the grid they snap to and
// the shape of their segments. The last segment wraps from the last point to
// the first one when the function is cyclic.
class FunctionPoints : public std::vector<FunctionPoint>, public ScreenProperty {
public:
    void SetScreenProperty(float width, float height, float margin) override;

    // The segment shape between two points at x (pixels) for a curvature.
    float EvaluateCurve(float x0, float y0, float x1, float y1, float x, float curvature) const;
    // Inserts a point at a normalised position (clamped) with its segment; the record.
    FunctionPoint& AddPoint(DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner,
                            bool insertBeforeEqual, float nx, float ny, float curvature);
    // Moves point index to a pixel position, snapped unless noSnap, kept within its neighbours.
    void MovePoint(int index, float x, float y, bool noSnap);
    // Centres handle index on its segment's middle.
    void UpdateSegmentHandle(int index);
    // Reverses the function left to right; every segment keeps its shape traversed backwards.
    void MirrorHorizontal();
    // The wrapping segment's handle shows only for a cyclic function of two points or more.
    void ApplyLastSegmentRule();
    // A pixel position snapped per axis to the grid where it lies within the snap radius.
    juce::Point<float> Snap(juce::Point<float> pixel) const;
    // Pixels of a normalised position, and back (clamped to 0 .. 1).
    juce::Point<float> ToScreen(juce::Point<float> position) const;
    juce::Point<float> ToNormalised(juce::Point<float> pixel) const;
    // Indices of records, points and segments from their order; every next re-linked.
    void Renumber();

    int pointSize = 40;
    int segmentHandleSize = 30;
    float scale = 1.0f;
    bool edgeContinuity = true;
    bool snapEnabled = false;
    juce::Point<float> snapRadius{10.0f, 10.0f};
    unsigned horizontalDivisions = 16;
    unsigned verticalDivisions = 1;
    bool sCurveTension = false;
    float maxTension = 1000.0f;

private:
    float ClampCurvature(float curvature) const;
    void CentrePoint(FunctionPoint& record);
};

} // namespace Ondrel::JuceOndrelLib
