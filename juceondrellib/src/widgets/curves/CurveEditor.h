#pragma once

#include "widgets/curves/CurveSmallView.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "curve-editor": the curve view the user draws into with eight tools (slot "SetActive"):
// 0 freehand, 1 line, 2 exponential, 3 sine, 4 noise, 5 square, 6 erase, 7 curvature of the
// last exponential. Freehand and erase write at once; the others preview until the release.
// Its own undo and redo history (slots "Undo", "Redo"). Message thread only.
class CurveEditor : public CurveSmallView {
public:
    // The polyline a glow of this thickness follows: one vertex per few pixels of a dense curve (curves with
    // other than straight segments come back unchanged).
    static juce::Path GlowOutline(const juce::Path& curve, float glowThickness);

    enum Tool { kFreehand = 0, kLine, kExponential, kSine, kNoise, kSquare, kErase, kCurvature };

    struct SCurveEditorAttribute {
        float glowSize = 1.0f;   // "glow-size"
        float alphaValue = 1.0f; // "alpha-value"
    };

    CurveEditor(const std::string& name, const std::vector<DeclarativeUI::ParamId>& ids,
                const std::vector<std::string>& titles, juce::Colour colour, const SCurveEditorAttribute& attributes,
                DeclarativeUI::IParameterControllerGenerator* generator);
    ~CurveEditor() override;

    static std::unique_ptr<CurveEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    // Only at the scale the curve picture was drawn at is it blended; otherwise the glows are stroked.
    void PaintContent(juce::Graphics& g) override;
    bool HasCurvePicture() const { return mCurveLayersValid; }
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void SetTool(int tool) { mTool = tool; }
    void Undo();
    void Redo();

    int GetTool() const { return mTool; }
    float GetCurvature() const { return mCurvature; }
    int32_t GetNoiseState() const { return mNoiseState; }
    bool IsPreviewActive() const { return mPreviewActive; }
    const std::vector<float>& GetPreview() const { return mPreview; }
    std::size_t GetUndoCount() const { return mUndo.size(); }
    std::size_t GetRedoCount() const { return mRedo.size(); }
    const juce::Path& GetPreviewPath() const { return mPreviewPath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    const SCurveEditorAttribute& GetAttributes() const { return mAttributes; }

    static constexpr juce::uint32 kPreviewColour = 0xFFFF00FF;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Segment {
        float x0 = 0.0f;
        float x1 = 0.0f;
        float y0 = 0.0f;
        float y1 = 0.0f;
    };

    Point Normalised(const juce::MouseEvent& e) const;
    int PointIndex(float x) const;
    void UpdatePaths();
    void PushUndoState();
    // Sends the samples to the selected parameter (notify: the plug-in tells the views).
    void Write(const std::vector<float>& samples, bool notify);
    // Points from..to on the straight line from (from, yFrom) with the slope per point.
    static void FillLine(std::vector<float>& samples, int from, int to, float yFrom, float slopePerPoint);
    void PreviewExponential(const Segment& segment, float endValue);
    void ApplySnapshot(std::deque<std::vector<float>>& from, std::deque<std::vector<float>>& to, bool restoreOlder);

    juce::Path mPreviewPath;
    // The curve, its fill and the preview with their glows, drawn once per
    // change of the paths: playback repaints (trails, markers) blend this
    // picture instead of stroking the glow of every sample again.
    void DrawCurveLayers(juce::Graphics& g) const;
    juce::Image mCurveLayers;
    bool mCurveLayersValid = false;
    // The paths changed since the last paint: the curve is being drawn or automated, a picture would be thrown away.
    bool mPathsChangedSincePaint = false;
    // What the picture was drawn with besides the paths: colour, fill alpha, glow size, size scale.
    std::tuple<juce::uint32, float, float, float> mCurveLayersLook{};
    juce::Path mFillPath;
    int mTool = kFreehand;
    float mCurvature = 1.0f;
    bool mPreviewActive = false;
    bool mStrokeWritten = false;
    bool mApplyingUndoRedo = false;
    Point mLastPoint;
    Point mDownPoint;
    Point mUpPoint;
    std::vector<float> mPreview;
    std::deque<std::vector<float>> mUndo;
    std::deque<std::vector<float>> mRedo;
    Segment mSegment;
    Segment mLastSegment;
    int32_t mNoiseState = 0;
    bool mLoaded = false;
    bool mEditOpen = false;
    SCurveEditorAttribute mAttributes;
};

} // namespace Ondrel::JuceOndrelLib
