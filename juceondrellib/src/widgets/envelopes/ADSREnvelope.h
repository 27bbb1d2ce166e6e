#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "widgets/envelopes/ADSRCurve.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/curves/IMouseBoundsScrollComp.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "adsrenvelope": a classic envelope (optional delay, attack, decay, sustain, release, with optional
// peak, initial peak, release and start levels) edited through five draggable points and up to three
// bendable segments, its parameters bound by role name. Drawn in software, or with OpenGL when a
// feedback type shows where a playing voice is. Several envelopes stacked over each other switch
// between background (0), dimmed (1), highlighted (2) and edited (3) through a shared slot.
// Message thread, except the OpenGL pass, which reads only the snapshot the message thread hands it.
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlledWithParamList,
                     public DraggablePoint::Owner,
                     public BendableSegment::Owner,
                     public IMouseBoundsScrollComp {
public:
    enum Role {
        kAttack, kDecay, kSustain, kRelease, kDelay, kAttackCurve, kDecayCurve, kReleaseCurve, kPeak, kInitialPeak,
        kReleaseLevel, kFeedbackPhase, kFeedbackPhasePosition, kEditedPoint, kAmplitudeStart, kFeedbackValue,
        kRoleCount
    };
    enum class SustainStyle { kNone = 0, kImage = 1, kLine = 2 };
    static constexpr int kNoFeedback = 3;
    static constexpr int kMaxGridDivisions = 254; // the grid is counted in eight bits
    static const std::vector<std::string>& RoleNames();

    // What the OpenGL pass draws, built on the message thread whenever the envelope changed.
    struct RenderSnapshot {
        std::vector<float> vertices; // x, y pairs, y upwards, then 64 zero records for the batches
        int vertexCount = 0;
        float width = 0.0f, height = 0.0f;
        juce::Colour background, grid, curve, feedback;
        int horizontalGrid = 1, verticalGrid = 1;
        float thickness = 0.0f, glowSize = 0.0f, feedbackWidth = 0.0f, feedbackX = 0.0f;
        int feedbackType = 0;
    };

    ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool shiftDragEnable);
    ~ADSREnvelope() override;

    static std::unique_ptr<ADSREnvelope> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    // --- IViewControlled, the points' and segments' owners ------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId paramId) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointReleased(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    float GetAutoZoomRatio() override;
    void OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int> mouse, const juce::MouseEvent& e) override;
    void OnSegmentReleased(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentPressed(BendableSegment* segment, int index, juce::Point<int> mouse, const juce::MouseEvent& e) override;
    void NotifyBendChanged(int index) override;
    void ApplyBend(int index) override;
    void UpdateSegment(int index) override;
    void OnBendEditEnded(int, bool) override {}
    int GetPointY(int pointIndex) override;
    float GetMaxBend() override;
    DraggablePoint* GetDraggedPoint(int index) override;

    // --- SmartComponent ---------------------------------------------------------------------------
    bool hitTest(int x, int y) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    const AttributesMap& GetAttributesMap() const override;

    void SetStatus(int status);
    // 0 smooth scanner, 1 hard scanner, 2 vertical bar: drawn with OpenGL; kNoFeedback: in software.
    void SetFeedbackType(int type);
    // The curve through the points as drawn (screen coordinates) and where the feedback point sits.
    ADSRCurve::Trace TraceCurve() const;
    // Rebuilds the OpenGL snapshot when the envelope changed since the last one (message thread).
    void RefreshRenderSnapshot();
    RenderSnapshot GetRenderSnapshot() const;
    // The uniforms of one OpenGL frame, by name, through a setter (tests record them).
    using UniformSetter = std::function<void(const char* name, const std::vector<float>& values)>;
    void SetCurveUniforms(const RenderSnapshot& snapshot, float time, const UniformSetter& set) const;

    // --- read access -------------------------------------------------------------------------------
    DraggablePoint& GetPoint(int i) { return *mPoints[static_cast<std::size_t>(i)]; }
    BendableSegment* GetSegment(int i) const { return mSegments[static_cast<std::size_t>(i)]; }
    float GetValue(int role) const { return mValues[static_cast<std::size_t>(role)]; }
    int GetStatus() const { return mStatus; }
    int GetFeedbackType() const { return mFeedbackType; }
    int GetHorizontalGrid() const { return mHorizontalGrid; }
    int GetVerticalGrid() const { return mVerticalGrid; }
    int GetIndex() const { return mIndex; }
    float GetSustainWidth() const { return mSustainWidth; }
    int GetSnapshotBuilds() const { return mSnapshotBuilds; }
    bool IsDirty() const { return mDirty; }
    juce::Point<int> Centre(int i) const;

    juce::Colour mDefaultColour{0x4C6551D0};
    juce::Colour mHighlightColour{0x0000A8FF};
    juce::Colour mGridColour{0x00FFFFFF};
    juce::Colour mFeedbackColour{0xFFFFFFFF};
    juce::Colour mSegmentPointColour{0x00FFFFFF};

private:
    bool Bound(int role) const { return mParamIds[static_cast<std::size_t>(role)] != DeclarativeUI::kNoParamId; }
    DeclarativeUI::ParamId IdOf(int role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    int StageCount() const { return mHasDelay ? 4 : 3; }
    // The real value of a position x of the role's knob mapping.
    float Real(int role, float x);
    bool UpdateValue(int role);
    void UpdatePosition(int role, bool onlyThis);
    void SetCentreX(int point, int x);
    void SetCentreY(int point, int y);
    void RefreshSegmentsAround(int role);
    // A share of a stage's full real time as the parameter's normalised value.
    float ShareToNormalised(int role, float share);
    float Unmap(int role, float value);
    void Write(int role, bool notify, float value);
    void EmitLastPtPosition();
    double LastPointShare() const;
    juce::Colour ParseColourText(const std::string& text) const;
    ADSRCurve::Shape CurveShape() const;
    // The curve colour of the current status (the disabled tint first).
    juce::Colour CurveColour() const;
    juce::Colour DisabledColour() const;
    void PaintGrid(juce::Graphics& g) const;
    void MarkDirty();

    int mStatus = 3;
    bool mDrawGlow = true;
    bool mFillBelow = true;
    bool mPrettyAlpha = true;
    float mPrettyAlphaAmount = 0.3f;
    float mFakeDecayReleaseCurve = 0.0f;
    float mFakeReleaseCurve = 0.0f;
    float mLineThickness = 4.0f;
    int mIndex = 0;
    int mHeightAtLoad = 1;
    float mDragOrigin = 0.0f;
    float mWidgetsScale = 1.0f;
    std::array<float, kRoleCount> mValues{};
    std::array<std::unique_ptr<DraggablePoint>, 5> mPoints;
    std::array<BendableSegment*, 3> mSegments{};
    bool mUsingRates = false;
    bool mLinearTime = true;
    bool mHasDelay = true;
    bool mHasAmplitudeStart = false;
    SustainStyle mSustainStyle = SustainStyle::kNone;
    float mSustainSize = 0.0f;
    float mSustainWidth = 0.0f;
    bool mAllowCurveEdition = false;
    int mHorizontalGrid = 1;
    int mVerticalGrid = 1;
    std::chrono::steady_clock::time_point mLastFrameTime{};
    float mAnimationTime = 0.0f;
    float mFeedbackWidth = -1.0f;
    float mFeedbackPointSize = 10.0f;
    float mPointSize = 20.0f;
    bool mDirty = true;
    int mFeedbackType = kNoFeedback;
    bool mShiftDragEnable;
    bool mBipolar = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mSendLastPtPosition;

    // The message thread writes the snapshot under the lock; the OpenGL pass copies it out.
    mutable std::mutex mSnapshotLock;
    RenderSnapshot mSnapshot;
    int mSnapshotBuilds = 0;
};

} // namespace Ondrel::JuceOndrelLib
