#pragma once

#include "widgets/curves/DraggablePoint.h"
#include "widgets/curves/IMouseBoundsScrollComp.h"
#include "widgets/envelopes/RandomnessMarker.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
namespace ParametersAttributes {
struct SParameterAttribute;
}
} // namespace DeclarativeUI

// The base of the editors that show an envelope as a chain of draggable points joined by bendable
// segments: a press on the background inserts a point and drags it, points move within their
// neighbours' limits (shift pushes the following ones), a right click removes one, a double click
// resets a level. The base owns the point, handle and marker components, the value arrays, the
// editing rules and the drawn path; reading and writing the model is left to the subclass.
// Component i always shows point i: insertions and removals shift values, not components.
// Message thread only.
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public IMouseBoundsScrollComp {
public:
    // Told of the user's and the model's structure changes; not owned, never removed.
    class EnvelopeListener {
    public:
        virtual ~EnvelopeListener() = default;
        virtual void PointAdded(int index) = 0;
        // false vetoes the removal (every listener is still asked).
        virtual bool PointRemoving(int index) = 0;
        virtual void PointPlaced(DraggablePoint* point, int index) = 0;
    };

    // The double-arrow handle in the middle of each segment: a vertical drag bends the segment,
    // a double click straightens it.
    class BendableSegment : public DeclarativeUI::SmartComponent {
    public:
        static constexpr int kWidth = 26;
        static constexpr int kHeight = 38;

        BendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner, int index);

        float GetTension() const { return mTension; }
        void SetTension(float tension) { mTension = tension; }
        int GetIndex() const { return mIndex; }

        void mouseEnter(const juce::MouseEvent& e) override;
        void mouseExit(const juce::MouseEvent& e) override;
        void mouseDown(const juce::MouseEvent& e) override;
        void mouseDrag(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void mouseDoubleClick(const juce::MouseEvent& e) override;
        void PaintContent(juce::Graphics& g) override;

    private:
        IMultiPointEnvelopeEditor* mOwner;
        int mIndex;
        float mTension = 0.0f;
        float mLastDragY = 0.0f;
    };

    static constexpr int kPointSize = 64;       // at GUI scale 1 and "widgets-scale" 1
    static constexpr int kPointNominalSize = 26; // the points' own nominal size

    explicit IMultiPointEnvelopeEditor(const std::string& name);
    ~IMultiPointEnvelopeEditor() override;

    // --- the model, implemented by the subclass ----------------------------------------------
    virtual int GetModelPointCount() = 0;
    virtual float GetTime(int i) = 0;
    virtual float GetLevel(int i) = 0;
    virtual float GetSegmentCurve(int i) = 0;
    virtual float GetRandomX(int) { return 0.0f; }
    virtual float GetRandomY(int) { return 0.0f; }
    virtual float PixelToTime(int x, int previousIndex) = 0;
    virtual float PixelToLevel(int y) = 0;
    virtual int TimeToPixel(int i) = 0;
    virtual int LevelToPixel(int i) = 0;
    virtual void SendPoint(int i) = 0;
    virtual void SendPointCount() = 0;
    virtual void SendSegment(int i) = 0;
    virtual void SendRandomness(int) {}
    virtual void SendAddedPoint(int) {}
    virtual void SendRemovedPoint(int) {}
    virtual void OnPointAdded(int i);
    virtual void OnPointRemoved(int i);
    virtual bool CanRemoveLastPoint() { return false; }

    // --- the points' gestures ---------------------------------------------------------------------
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointReleased(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointEntered(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void OnPointExited(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    DraggablePoint* GetDraggedPoint(int index) override;

    // --- structure and editing ----------------------------------------------------------------------
    // Inserts a point centred at (x, y); its index, or -1 when the editor is full.
    virtual int AddPoint(int x, int y, bool notify, float leftCurve, float rightCurve);
    virtual void RemovePoint(int index, bool notify);
    // Moves point index to the centre (x, y); shift (or "force-relative-move") pushes the following points.
    virtual void MovePoint(int x, int y, int index, bool sendNow, bool shiftHeld);
    // Recreates every child component from the model.
    virtual void RebuildAll(bool sendLastPoint);
    virtual void SetBipolar(bool bipolar);
    virtual void ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // Follows a point count coming from the model, without writing back.
    virtual void SetNumberOfPoints(int n);
    virtual void SelectPoint(int index, bool notify);
    virtual BendableSegment* CreateSegment(const std::string& name, int index);
    virtual int ConstrainX(int index, int x, bool relative);
    virtual int ConstrainY(int, int y) { return y; }
    virtual void StoreSegmentCurve(int index);
    virtual void PlacePoint(int i);
    virtual void RebuildPath();
    virtual void EmitPointMoved(int i);
    virtual void SendPointsFrom(int first);

    void AddEnvelopeListener(EnvelopeListener* listener);
    void PlaceSegment(int i);
    void SetDisplayScale(float scale);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

    // --- read access (tests, subclasses' users) ---------------------------------------------------
    int GetPointCount() const { return mPointCount; }
    int GetMaxPoints() const { return mMaxPoints; }
    int GetMinPoints() const { return mMinPoints; }
    int GetSelectedPoint() const { return mSelectedPoint; }
    float GetStoredTime(int i) const { return mTimes[static_cast<std::size_t>(i)]; }
    float GetStoredLevel(int i) const { return mLevels[static_cast<std::size_t>(i)]; }
    float GetStoredCurve(int i) const { return mSegmentCurves[static_cast<std::size_t>(i)]; }
    float GetStoredRandomX(int i) const { return mRandomX[static_cast<std::size_t>(i)]; }
    float GetStoredRandomY(int i) const { return mRandomY[static_cast<std::size_t>(i)]; }
    DraggablePoint& GetPoint(int i) { return *mPoints[static_cast<std::size_t>(i)]; }
    BendableSegment& GetSegment(int i) { return *mSegments[static_cast<std::size_t>(i)]; }
    RandomnessMarker* GetMarker(int i) { return i < static_cast<int>(mMarkers.size()) ? mMarkers[static_cast<std::size_t>(i)].get() : nullptr; }
    int GetSegmentCount() const { return static_cast<int>(mSegments.size()); }
    const juce::Path& GetEnvelopePath() const { return mEnvelopePath; }
    int GetPathRepaintCount() const { return mPathRepaints; }
    float GetMaxTension() const { return mMaxTension; }
    float GetDisplayScale() const { return mDisplayScale; }
    bool IsBipolar() const { return mBipolar; }
    bool IsEditable() const { return mEditable; }
    // The right button or ctrl: removal presses and fine bends, on every platform alike.
    static bool IsPopupCombination(const juce::ModifierKeys& mods)
    {
        return (mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
    }
    // The point edge S of the current GUI scale and "widgets-scale".
    int PointSize() const;
    // Centre x of point component k (its x plus half its width).
    int CentreX(int k) const;
    // The display position of a centre y under the display scale.
    float DisplayY(float y) const;

protected:
    int HandleWidth() const;
    int HandleHeight() const;
    int Last() const { return mPointCount - 1; }
    int CurveCount() const { return static_cast<int>(mSegmentCurves.size()); }
    juce::Point<int> PointCentre(int k) const;
    // The drawn height of segment a's curve at x (display transform and tension applied).
    float CurveHeightAt(int a, float x, float tension) const;
    std::unique_ptr<DraggablePoint> MakePoint(int index, juce::Point<int> centre);
    std::unique_ptr<RandomnessMarker> MakeMarker(int index);
    void AddSegmentComponent(int index);
    void PlacePointsAndSegmentsFrom(int p);
    void NotifyPointMoved(int i);
    // The GUI scale of the drawing context, 1 without one.
    float GuiScale() const;
    // Fills envelopePath's counterpart; the path of the current components.
    juce::Path BuildPath() const;
    float Baseline() const;

    float mMaxTension = 10.0f;
    int mHeightAtLoad = 0;
    int mMinPoints = 2;
    int mMaxPoints = 2;
    float mSegmentThickness = 3.0f;
    float mWidgetsScale = 1.0f;
    bool mFillBottom = true;
    bool mShowRandom = false;
    bool mRemoveOnRelease = false;
    std::vector<float> mTimes;
    std::vector<float> mLevels;
    std::vector<float> mRandomX;
    std::vector<float> mRandomY;
    std::vector<float> mSegmentCurves;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<RandomnessMarker>> mMarkers;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    int mPointCount = 0;
    int mDraggedPoint = -1;
    int mSelectedPoint = 0;
    int mEditedPoint = 0;
    bool mConstrainedLastPoint = true;
    bool mUsingRates = false;
    bool mInvertedRates = false;
    float mDisplayScale = 1.0f;
    juce::Colour mSegmentColour{0xFFFFFFFF};
    juce::Colour mBipolarLineColour{0xFFFFFFFF};
    float mFillAlpha = 0.3f;
    float mAlphaMultiplier = 1.0f;
    bool mDrawGlow = true;
    bool mDrawAlpha = true;
    bool mPrettyAlpha = false;
    bool mEditable = true;
    bool mBipolar = false;
    bool mXRelative = false;
    bool mForceRelativeMove = false;
    bool mSetValueOnMouseUp = false;
    bool mHasTension = true;
    juce::Path mEnvelopePath;
    bool mHasLevel = true;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mPointMovedSignal;
    std::vector<EnvelopeListener*> mListeners;
    int mPathRepaints = 0;
};

} // namespace Ondrel::JuceOndrelLib
