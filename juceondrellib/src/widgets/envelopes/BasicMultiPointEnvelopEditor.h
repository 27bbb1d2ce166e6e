#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IUndoSystem;

// "multisegment": the multi-point envelope editor bound to plug-in parameters. Points, segments
// and randomness sit at fixed list positions of its "param" record; roles (point count, edited
// point and its X and Y, added and removed point, bipolar, linked ends, scale, snapping, playback
// phase) are found by parameter title. Adds a snapping grid, a playback marker, four display
// statuses for stacked editors, and one undo transaction per inserted or removed point.
// Message thread only.
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled {
public:
    // A handle that does nothing: segments of editors without tension stay straight.
    class NotBendableSegment : public IMultiPointEnvelopeEditor::BendableSegment {
    public:
        NotBendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner, int index);
        void mouseEnter(const juce::MouseEvent&) override {}
        void mouseExit(const juce::MouseEvent&) override {}
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        void PaintContent(juce::Graphics&) override {}
    };

    BasicMultiPointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<DeclarativeUI::ParamId>& paramIds);
    ~BasicMultiPointEnvelopEditor() override;

    static std::unique_ptr<BasicMultiPointEnvelopEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                DeclarativeUI::SShared& shared);

    // --- parameters -------------------------------------------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual float GetTimeParamValue(DeclarativeUI::ParamId id);
    virtual float GetLevelParamValue(DeclarativeUI::ParamId id);
    virtual void BuildParamIndexLists();
    virtual void SetStatus(int status);
    virtual void EmitLastPtPosition();

    // --- the base's model -------------------------------------------------------------------------
    int GetModelPointCount() override;
    float GetTime(int i) override;
    float GetLevel(int i) override;
    float GetSegmentCurve(int i) override;
    float GetRandomX(int i) override;
    float GetRandomY(int i) override;
    float PixelToTime(int x, int previousIndex) override;
    float PixelToLevel(int y) override;
    int TimeToPixel(int i) override;
    int LevelToPixel(int i) override;
    void SendPoint(int i) override;
    void SendPointCount() override;
    void SendSegment(int i) override;
    void SendRandomness(int i) override;
    void SendAddedPoint(int i) override;
    void SendRemovedPoint(int i) override;
    void OnPointAdded(int i) override;
    void OnPointRemoved(int i) override;
    bool CanRemoveLastPoint() override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void MovePoint(int x, int y, int index, bool sendNow, bool shiftHeld) override;
    void SetBipolar(bool bipolar) override;
    void ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                        const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void SelectPoint(int index, bool notify) override;
    BendableSegment* CreateSegment(const std::string& name, int index) override;
    int ConstrainX(int index, int x, bool relative) override;
    int ConstrainY(int index, int y) override;
    void StoreSegmentCurve(int index) override;
    void PlacePoint(int i) override;
    void EmitPointMoved(int i) override;
    void PaintContent(juce::Graphics& g) override;

    void SendEditedPoint();
    void SendEditedX();
    void SendEditedY();
    void PlacePointsFrom(int first);
    void SetEditable(bool editable);
    juce::Rectangle<float> FeedbackMarkerBounds() const;
    void SetGridSize(double value);

    // --- read access ------------------------------------------------------------------------------
    int GetStatus() const { return mStatus; }
    int GetEditorNumber() const { return mEditorNumber; }
    int GetGridX() const { return mGridX; }
    int GetGridY() const { return mGridY; }
    bool IsSnapOn() const { return mSnapOn; }
    bool IsLinkFirstLast() const { return mLinkFirstLast; }
    float GetMagnetism() const { return mMagnetism; }
    juce::Colour GetSegmentColour() const { return mSegmentColour; }
    float GetFillAlpha() const { return mFillAlpha; }
    bool IsDrawingGlow() const { return mDrawGlow; }
    bool IsDrawingAlpha() const { return mDrawAlpha; }
    const std::vector<int>& GetPointParamPositions() const { return mPointParamPositions; }
    const std::vector<int>& GetSegmentParamPositions() const { return mSegmentParamPositions; }
    const std::vector<int>& GetRandomParamPositions() const { return mRandomParamPositions; }
    struct Roles {
        int pointCount, editedPoint, editedX, editedY, bipolar, addedPoint, removedPoint, link, snap, scale,
            feedbackSegment, phase;
    };
    Roles GetRoles() const;

protected:
    // The plug-in's undo history through the builder's preset manager; may be null.
    IUndoSystem* UndoSystem() const;
    // The value of list position p (0 when the position names no parameter).
    float ValueAt(int position);
    int IndexAt(int position);
    // Writes v to list position p; nothing when p names no parameter.
    void WriteAt(int position, float value);
    bool HasParam(int position) const;
    // The controller of a bound parameter by id, null when this editor has none for it.
    DeclarativeUI::IParameterController* ControllerOf(DeclarativeUI::ParamId id) const;
    // The list position of a point's time (or level), -1 when the layout has none.
    int PointPosition(int point, bool level) const;
    bool IsBusy();
    void SetEndLevel(int point, float level);
    // Snaps t (grid cells) to the nearest line when closer than the magnetism.
    float Snap(float cells) const;
    void RepaintFeedback(const juce::Rectangle<float>& before);
    void ReadRoles(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                   const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style);
    bool HandleRoleChange(DeclarativeUI::ParamId id);
    void HandlePointParamChange(int entry);
    void HandleRandomParamChange(int entry);
    void HandleEditedX(DeclarativeUI::ParamId id);
    void HandleEditedY(DeclarativeUI::ParamId id);
    void PaintGrid(juce::Graphics& g);

    float mMagnetism = 0.2f;
    std::vector<int> mPointParamPositions;
    std::vector<int> mSegmentParamPositions;
    std::vector<int> mRandomParamPositions;
    int mPointCountRole = -1;
    int mEditedPointRole = -1;
    int mEditedXRole = -1;
    int mEditedYRole = -1;
    int mBipolarRole = -1;
    int mAddedPointRole = -1;
    int mRemovedPointRole = -1;
    int mLinkRole = -1;
    bool mInvertLinkParam = false;
    int mSnapRole = -1;
    int mScaleRole = -1;
    float mGridAlpha = 0.08f;
    float mGridSnapFactor = 2.5f;
    float mGridQuarterFactor = 2.8f;
    int mFeedbackSegmentRole = -1;
    int mPhaseRole = -1;
    int mFeedbackSegment = 0;
    float mFeedbackPhase = 0.0f;
    bool mLinkFirstLast = false;
    bool mZeroFirstLast = false;
    bool mSnapOn = false;
    int mGridX = -1;
    int mGridY = -1;
    bool mDisplayGrid = true;
    bool mZeroLastY = false;
    bool mUpdatingParamBlock = false;
    bool mDisplayFeedbackLine = false;
    int mEditorNumber = 1;
    int mStatus = 3;
    juce::Colour mActiveColour{0x00FFFFFF};
    juce::Colour mDisplayColour{0x00FFFFFF};
    juce::Colour mHighlightColour{0x00FFFFFF};
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mSendLastPtPositionSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsFirstPointSelectedSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsLastPointSelectedSignal;
};

} // namespace Ondrel::JuceOndrelLib
