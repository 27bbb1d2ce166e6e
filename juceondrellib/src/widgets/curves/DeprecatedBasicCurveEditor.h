#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <deque>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The first-generation curve editor: a row of square points kept in x order
// (positions are their top-left corners), joined by a glowing polyline over a
// fading fill. A left click on empty space adds a point, a point drags between
// its neighbours, a popup-menu click removes an interior one; the first and the
// last point always stay. No tag or parameters of its own: the old velocity
// curve editor builds on it. Message thread only.
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent {
public:
    static constexpr int kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointSize = 40;

    // One handle of the curve, painted with the editor's "bg-image" (its
    // "bg-image-hover" while pressed).
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent {
    public:
        DeprecatedBasicPoint(const std::string& name, DeprecatedBasicCurveEditor& owner, int index);

        void mouseEnter(const juce::MouseEvent& e) override;
        void mouseExit(const juce::MouseEvent& e) override;
        void mouseDown(const juce::MouseEvent& e) override;
        void mouseDrag(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void PaintContent(juce::Graphics& g) override;

        juce::Point<int> mDragStartPosition;
        bool mIsPressed = false;
        DeprecatedBasicCurveEditor* mOwner;
        int mIndex;
    };

    explicit DeprecatedBasicCurveEditor(const std::string& name);
    ~DeprecatedBasicCurveEditor() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

    // Constrains the point, then rebuilds the curve.
    virtual void MovePoint(int index, int x, int y);
    // A popup-menu click removes the point (not the first or the last).
    virtual void OnPointClicked(int index, const juce::MouseEvent& e);
    // A point at fractions of the area a handle can take (0..1 from the
    // top-left), inserted after the points of a smaller or equal x. The curve
    // is not rebuilt.
    virtual void AddPoint(float xFraction, float yFraction);
    virtual void RemovePoint(int index);
    virtual void UpdateCurvePath();
    // Back to the points at the bottom-left and the top-right.
    virtual void ResetPoints();

    // Places the point at the nearest position between its neighbours and inside the area.
    void ConstrainPoint(int index, int x, int y);
    void ConstrainAllPoints();
    // The points' size at the current height (integer arithmetic).
    int ScaledPointSize() const;
    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    DeprecatedBasicPoint& GetPoint(int index) const { return *mPoints[static_cast<std::size_t>(index)]; }
    juce::Point<int> GetCentre(int index) const;
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetPointSize() const { return mPointSize; }

    bool mSequentialXConstraint = false; // "seqxaxisconstraint": kept, nothing depends on it
    bool mFirstXFixed = false;
    bool mLastXFixed = false;
    int mGapSize = 0;        // pixels at the height at load; 0: lines join the centres
    bool mIsModified = true; // set by a point added with the mouse, cleared by a profile load
    int mMaxPoints = kDefaultMaxPoints;

protected:
    // Deletes every point (the editor then holds none).
    void RemoveAllPoints();
    // Current height over the height at load (1 before the load).
    float HeightRatio() const;

private:
    void Renumber();

    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mPointSize = 0;
    juce::Rectangle<int> mReferenceBounds;
    std::deque<std::unique_ptr<DeprecatedBasicPoint>> mPoints;
};

} // namespace Ondrel::JuceOndrelLib
