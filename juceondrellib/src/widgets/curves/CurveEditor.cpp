/*
 * Turns mouse gestures into edits of a curve parameter and draws the result. A press opens an edit
 * on the parameter; drags write samples at once (freehand, erase) or fill mPreview, whose range
 * the release copies into the curve before the edit is closed. Drawing, editing and undo all read
 * the curve back through ReadCurve, which returns an empty vector when the data cannot be used.
 * UpdatePaths turns curve and preview into paths, and PaintContent strokes them or blends a cached
 * picture. UpdateAfterChildrenLoading has to come first, because it sets the point count behind
 * the index arithmetic.
 */
#include "widgets/curves/CurveEditor.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// Enough to step back through a long session; an erase drag records every mouse move.
constexpr std::size_t kMaxSnapshots = 1000;

// A missing attribute gives 1.0, but text that is no number gives 0.0, since atof reports no
// error. The value is copied into a string first because rapidxml text need not end in a null
// character.
float ReadFloatAttribute(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute == nullptr ? 1.0f
                                : static_cast<float>(
                                      std::atof(std::string(attribute->value(), attribute->value_size()).c_str()));
}

// Drops the oldest entry once the limit is passed, so a full history forgets its far end and keeps
// the most recent steps.
void PushBounded(std::deque<std::vector<float>>& history, std::vector<float> snapshot)
{
    history.push_back(std::move(snapshot));
    if (history.size() > kMaxSnapshots)
        history.pop_front();
}

} // namespace

CurveEditor::CurveEditor(const std::string& name, const std::vector<ParamId>& ids,
                         const std::vector<std::string>& titles, juce::Colour colour,
                         const SCurveEditorAttribute& attributes,
                         DeclarativeUI::IParameterControllerGenerator* generator)
    : CurveSmallView(name, ids, titles, colour, generator), mAttributes(attributes)
{
}

CurveEditor::~CurveEditor()
{
    // The slots registered below capture this, so their connections are ended while the editor's
    // own members still exist.
    EndSlotConnections();
}

std::unique_ptr<CurveEditor> CurveEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto* colour = XMLUtils::GetAttribute("color", node, style);
    SCurveEditorAttribute attributes;
    attributes.glowSize = ReadFloatAttribute("glow-size", node, style);
    attributes.alphaValue = ReadFloatAttribute("alpha-value", node, style);
    return std::make_unique<CurveEditor>(
        name, parameters.paramIds, parameters.paramNames,
        colour != nullptr ? AColour::GetColourFromAttribute(colour, shared) : juce::Colours::white, attributes,
        shared.mGenerator);
}

// Handles the editor's three slots and passes other names on to the base class, whose result is
// returned unchanged.
bool CurveEditor::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "SetActive") {
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int tool) { SetTool(tool); }));
        return true;
    }
    if (name == "Undo") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { Undo(); }));
        return true;
    }
    if (name == "Redo") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { Redo(); }));
        return true;
    }
    return CurveSmallView::RegisterSlotImpl(name);
}

void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    // Set after the base call, which throws when there is no curve parameter and otherwise fills
    // in the point count that the layout needs.
    mLoaded = true;
}

void CurveEditor::LayoutChildren()
{
    CurveSmallView::LayoutChildren();
    // A layout that comes before loading has no point count to work with, so the paths are left
    // alone until then.
    if (!mLoaded)
        return;
    ReadQuantization();
    UpdateRemanence();
    UpdatePaths();
}

// Maps pixels to -1..1 on both axes with y pointing up: in a 200 by 100 view, pixel (150, 25)
// becomes (0.5, 0.5). The clamp holds drags that leave the widget at its border, and the minimum
// size of 1 avoids a division by zero.
CurveEditor::Point CurveEditor::Normalised(const juce::MouseEvent& e) const
{
    const float width = std::max(1.0f, static_cast<float>(getWidth()));
    const float height = std::max(1.0f, static_cast<float>(getHeight()));
    return {std::clamp(2.0f * e.position.x / width - 1.0f, -1.0f, 1.0f),
            std::clamp(1.0f - 2.0f * e.position.y / height, -1.0f, 1.0f)};
}

// Spreads -1..1 over the points and rounds to the nearest one. With 5 points the half is 2, so -1
// gives 0, 0 gives 2 and 1 gives 4.
int CurveEditor::PointIndex(float x) const
{
    return static_cast<int>(std::lround((x + 1.0f) * GetHalf()));
}

void CurveEditor::Write(const std::vector<float>& samples, bool notify)
{
    std::vector<char> bytes(samples.size() * sizeof(float));
    if (!samples.empty())
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    SetSelectedData(bytes.data(), static_cast<int32_t>(bytes.size()), notify);
}

// The slope is counted from the unclipped start, so cutting the range at the ends of the vector
// does not shift the line. From 2 with yFrom 0 and slope 0.25, points 2, 3 and 4 get 0, 0.25 and
// 0.5.
void CurveEditor::FillLine(std::vector<float>& samples, int from, int to, float yFrom, float slopePerPoint)
{
    const int last = std::min(to, static_cast<int>(samples.size()) - 1);
    for (int k = std::max(from, 0); k <= last; ++k)
        samples[static_cast<std::size_t>(k)] = std::clamp(yFrom + slopePerPoint * static_cast<float>(k - from), -1.0f, 1.0f);
}

// Rises from 0 at the first point to endValue at the last; dividing by 1 - exp(-c) makes the end
// exact for any curvature. With c = 1 the halfway point is at about 0.62 of endValue. c must not
// be 0, and mPreview must already hold one value per point.
void CurveEditor::PreviewExponential(const Segment& segment, float endValue)
{
    const int i0 = PointIndex(segment.x0);
    const int i1 = PointIndex(segment.x1);
    const float c = mCurvature;
    const float span = static_cast<float>(i1 - i0);
    for (int i = std::max(i0, 0); i <= std::min(i1, GetPointCount() - 1); ++i) {
        // A one-point segment reaches its end value at once.
        const float along = span > 0.0f ? static_cast<float>(i - i0) / span : 1.0f;
        mPreview[static_cast<std::size_t>(i)] = endValue * (1.0f - std::exp(-c * along)) / (1.0f - std::exp(-c));
    }
}

void CurveEditor::mouseDown(const juce::MouseEvent& e)
{
    mLastPoint = mDownPoint = Normalised(e);
    if (mTool == kCurvature)
        mTool = kExponential;
    // mEditOpen pairs each BeginEdit with one EndEdit: a second press before the release does not
    // open the edit again.
    if (GetRoles().curve != DeclarativeUI::kNoParamId && !mEditOpen) {
        GetParameterController(GetRoles().curve).BeginEdit();
        mEditOpen = true;
    }
}

void CurveEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (!IsCurveParamDataValid())
        return;
    const Point current = Normalised(e);
    // Kept ordered from left to right whichever way the mouse moves; the heights are swapped along
    // with their x, so a line drawn backwards keeps its slope.
    mSegment = mDownPoint.x <= current.x ? Segment{mDownPoint.x, current.x, mDownPoint.y, current.y}
                                         : Segment{current.x, mDownPoint.x, current.y, mDownPoint.y};
    const int i0 = std::max(PointIndex(mSegment.x0), 0);
    const int i1 = std::min(PointIndex(mSegment.x1), GetPointCount() - 1);
    if (i1 < i0)
        return;
    // The tools work on a fresh copy of the stored curve, so a preview tool starts from the
    // committed samples on each move instead of piling up on its last preview.
    std::vector<float> samples = ReadCurve();
    mPreview.resize(samples.size());
    const float y = current.y;
    const float half = GetHalf();
    switch (mTool) {
    case kFreehand:
    case kErase:
        // With an all-zero segment both ends map to the same index, so the release finds nothing
        // to copy from the preview over the samples already written.
        mSegment = {};
        // A purely vertical move covers no distance in x and would divide by zero in the slope.
        if (mLastPoint.x != current.x) {
            const Point& lower = mLastPoint.x < current.x ? mLastPoint : current;
            const Point& higher = mLastPoint.x < current.x ? current : mLastPoint;
            const int from = PointIndex(lower.x);
            const int to = PointIndex(higher.x);
            if (mTool == kFreehand)
                FillLine(samples, from, to, lower.y, (higher.y - lower.y) / (half * (higher.x - lower.x)));
            else
                FillLine(samples, from, to, 0.0f, 0.0f);
            // Sent at once (no notification back): the plug-in never holds a curve the GUI drew but
            // did not send. An erase step is recorded in the undo history by the update below.
            Write(samples, false);
            // Holds back the undo entry in UpdateViewFromModel while a freehand stroke runs;
            // mouseUp pushes the finished stroke as a single step.
            mStrokeWritten = mTool == kFreehand;
        }
        mLastPoint = current;
        break;
    case kLine:
        mPreviewActive = true;
        if (mSegment.x0 != mSegment.x1)
            FillLine(mPreview, i0, i1, mSegment.y0, (mSegment.y1 - mSegment.y0) / (half * (mSegment.x1 - mSegment.x0)));
        break;
    case kExponential:
        mPreviewActive = true;
        PreviewExponential(mSegment, y);
        break;
    case kSine:
        mPreviewActive = true;
        // One full period over the segment with the pointer's height as amplitude: over a span of
        // 8 points, the second point after the start reaches y and the sixth -y. A single point
        // has no period and gets 0.
        for (int k = 0; k <= i1 - i0; ++k)
            mPreview[static_cast<std::size_t>(i0 + k)] =
                i1 > i0 ? y * std::sin(static_cast<float>(k) * juce::MathConstants<float>::twoPi /
                                       static_cast<float>(i1 - i0))
                        : 0.0f;
        break;
    case kNoise:
        mPreviewActive = true;
        for (int i = i0; i <= i1; ++i) {
            // Adds noise to the stored samples. The state covers the whole int32 range, so the
            // factor 1e-10 limits the offset to about 0.21 times y. The sum may leave -1..1 here;
            // it is clamped when drawn and when committed.
            mPreview[static_cast<std::size_t>(i)] =
                samples[static_cast<std::size_t>(i)] + static_cast<float>(mNoiseState) * (y * 1e-10f);
            // The step is computed unsigned because it is meant to wrap, and signed overflow is
            // undefined. The state carries on between moves, so the noise changes during the drag.
            mNoiseState = static_cast<int32_t>(static_cast<uint32_t>(mNoiseState) * 196314165u + 907633515u);
        }
        break;
    case kSquare:
        mPreviewActive = true;
        // The first half gets -y and the rest y: from 0 to 4 the middle is 2, so points 0 and 1
        // are -y and points 2 to 4 are y.
        for (int i = i0; i <= i1; ++i)
            mPreview[static_cast<std::size_t>(i)] =
                static_cast<float>(i) < static_cast<float>(i0) + static_cast<float>(i1 - i0) * 0.5f ? -y : y;
        break;
    case kCurvature: {
        mSegment = mLastSegment;
        // Maps the pointer's height to a curvature of 0 to 25, with 12.5 in the middle. At the
        // bottom edge 0 is replaced by 0.001, because the exponential divides by 1 - exp(-c).
        const float curvature = 12.5f * y + 12.5f;
        mCurvature = curvature > 0.0f ? curvature : 0.001f;
        PreviewExponential(mLastSegment, mUpPoint.y);
        break;
    }
    // SetTool takes any number, so an unknown tool ends up here and changes no sample.
    default:
        break;
    }
    // Rebuilds the paths from the parameter and the preview. Preview tools have not changed the
    // stored curve, so the undo push inside finds a duplicate and adds nothing.
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
    repaint();
}

void CurveEditor::mouseUp(const juce::MouseEvent& e)
{
    const auto endGesture = [this] {
        // Every gesture opened at the press is closed, even when the curve went bad meanwhile.
        if (mEditOpen && GetRoles().curve != DeclarativeUI::kNoParamId)
            GetParameterController(GetRoles().curve).EndEdit();
        mEditOpen = false;
    };
    if (!IsCurveParamDataValid()) {
        endGesture();
        return;
    }
    // Segment and release point are kept for the curvature tool, which recomputes the same
    // exponential after mSegment has been cleared.
    mLastSegment = mSegment;
    mUpPoint = Normalised(e);
    const int i0 = PointIndex(mSegment.x0);
    const int i1 = PointIndex(mSegment.x1);
    std::vector<float> samples = ReadCurve();
    mPreview.resize(samples.size());
    // Starts one past the left end: the sample at i0 keeps its value, just as UpdatePaths draws it
    // while the preview is shown.
    for (int k = std::max(i0 + 1, 0); k <= std::min(i1, GetPointCount() - 1); ++k)
        samples[static_cast<std::size_t>(k)] = std::clamp(mPreview[static_cast<std::size_t>(k)], -1.0f, 1.0f);
    if (mTool == kExponential)
        mTool = kCurvature;
    mSegment = {};
    mDownPoint = {};
    mPreviewActive = false;
    // The order matters: PushUndoState reads the curve back from the parameter, so the write comes
    // first, and the edit is closed only after the write it covers.
    Write(samples, false);
    PushUndoState();
    mStrokeWritten = false;
    endGesture();
    // The preview is over: show the committed curve without waiting for another update.
    UpdatePaths();
    repaint();
}

// The quantisation divisor is read by the callers (view update, layout) before the paths.
void CurveEditor::UpdatePaths()
{
    // The previewed range runs from i to j. With no preview segment both are the middle point, and
    // the curve is drawn in two pieces that meet there.
    const int i = PointIndex(mSegment.x0);
    const int j = PointIndex(mSegment.x1);
    juce::Path& curve = MutableCurvePath();
    // Whatever the paths become, the cached picture no longer matches them.
    mCurveLayersValid = false;
    mPathsChangedSincePaint = true;
    curve.clear();
    mFillPath.clear();
    mPreviewPath.clear();
    const std::vector<float> samples = ReadCurve();
    if (samples.empty())
        return;
    const int n = GetPointCount();
    mPreview.resize(samples.size());
    const float step = static_cast<float>(getWidth()) / static_cast<float>(n);
    const float middle = static_cast<float>(getHeight() / 2);
    // Looks up the quantised sample and clamps it, as the preview may hold values beyond -1..1.
    const auto yv = [&](const std::vector<float>& values, int k) {
        return SampleY(std::clamp(values[static_cast<std::size_t>(QuantisedIndex(k))], -1.0f, 1.0f));
    };
    const auto both = [&](float x, float y) {
        curve.lineTo(x, y);
        mFillPath.lineTo(x, y);
    };
    float lastY = yv(samples, 0);
    curve.startNewSubPath(0.0f, lastY);
    // The fill starts on the middle line and returns to it at the right edge, so it covers the
    // area between the curve and zero.
    mFillPath.startNewSubPath(0.0f, middle);
    if (i >= 0)
        for (int k = 0; k <= std::min(i, n - 1); ++k)
            both(static_cast<float>(k) * step, lastY = yv(samples, k));
    mPreviewPath.startNewSubPath(static_cast<float>(i) * step, lastY);
    if ((mPreviewActive || mTool == kCurvature) && -1 <= i && i < j)
        for (int k = i + 1; k <= std::min(j, n - 1); ++k) {
            lastY = yv(mPreview, k);
            mPreviewPath.lineTo(static_cast<float>(k) * step, lastY);
            mFillPath.lineTo(static_cast<float>(k) * step, lastY);
        }
    // The stored curve resumes at the height where the preview ended, so the two join without a
    // gap.
    curve.startNewSubPath(static_cast<float>(j) * step, lastY);
    for (int k = j + 1; k < n; ++k)
        both(static_cast<float>(k) * step, yv(samples, k));
    mFillPath.lineTo(static_cast<float>(getWidth()), middle);
}

// Replaces the base version without calling it, so the tracking trail is not updated here. Changes
// arriving from outside become undo steps too, except during a freehand stroke or right after Undo
// or Redo.
void CurveEditor::UpdateViewFromModel(ParamId)
{
    ReadQuantization();
    if (GetRoles().curve != DeclarativeUI::kNoParamId)
        UpdatePaths();
    UpdateRemanence();
    if (!mStrokeWritten && !mApplyingUndoRedo)
        PushUndoState();
    // The flag covers one update only; the next change is recorded again.
    mApplyingUndoRedo = false;
    repaint();
}

// Keeps the newest entry of mUndo equal to the current curve. Unusable data and repeats are
// skipped, so updates that leave the curve alone neither fill the history nor clear the redo
// steps.
void CurveEditor::PushUndoState()
{
    std::vector<float> snapshot = ReadCurve();
    if (snapshot.empty())
        return;
    if (!mUndo.empty() && mUndo.back() == snapshot)
        return;
    PushBounded(mUndo, std::move(snapshot));
    mRedo.clear();
}

void CurveEditor::Undo()
{
    // The last entry is the current curve, so at least two are needed to step back. With A, B, C
    // stored, Undo writes B and moves C to the redo history.
    if (mUndo.size() <= 1)
        return;
    // Set before the write, since a view update that pushed the restored curve as a new step would
    // clear the redo history.
    mApplyingUndoRedo = true;
    std::vector<float> newest = std::move(mUndo.back());
    mUndo.pop_back();
    Write(mUndo.back(), true);
    PushBounded(mRedo, std::move(newest));
}

void CurveEditor::Redo()
{
    if (mRedo.empty())
        return;
    mApplyingUndoRedo = true;
    std::vector<float> snapshot = std::move(mRedo.back());
    mRedo.pop_back();
    // Written before the snapshot is moved into the undo history, which leaves the vector empty.
    Write(snapshot, true);
    PushBounded(mUndo, std::move(snapshot));
}

void CurveEditor::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float s = SizeScale();
    const juce::Path& curve = GetCurvePath();
    if (!isEnabled()) {
        g.setColour(GetColour().withAlpha(static_cast<juce::uint8>(13)));
        g.strokePath(curve, juce::PathStrokeType(6.0f * s));
        g.fillPath(mFillPath);
        return;
    }
    BaseLookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    const float glow = mAttributes.glowSize * 50.0f * s;
    const juce::PathStrokeType stroke(3.0f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // The first paint after a change strokes directly; a later paint without changes builds the
    // picture, and those after it only blend it. At a display scale other than 1 the picture would
    // be resampled, so it is not used.
    const bool changing = std::exchange(mPathsChangedSincePaint, false);
    if (changing || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f) {
        DrawCurveLayers(g);
    } else {
        const auto look = std::make_tuple(GetColour().getARGB(), mAttributes.alphaValue, mAttributes.glowSize, s);
        if (!mCurveLayersValid || mCurveLayers.getBounds() != getLocalBounds() || look != mCurveLayersLook) {
            mCurveLayersLook = look;
            if (mCurveLayers.getBounds() == getLocalBounds())
                mCurveLayers.clear(mCurveLayers.getBounds());
            else
                mCurveLayers = juce::Image(juce::Image::ARGB, std::max(1, getWidth()), std::max(1, getHeight()), true,
                                           juce::SoftwareImageType());
            juce::Graphics layers(mCurveLayers);
            DrawCurveLayers(layers);
            mCurveLayersValid = true;
        }
        // JUCE draws images with the opacity of the current colour, which may be left over from
        // earlier drawing.
        g.setOpacity(1.0f);
        g.drawImageAt(mCurveLayers, 0, 0);
    }
    g.setColour(GetLightColour());
    g.fillPath(GetMarkerPath());
    lookAndFeel.StrokePathTypeWithGlow(g, GetMarkerPath(), GetLightColour(), stroke, glow);
    PaintTrails(g, 6.0f * s);
}

juce::Path CurveEditor::GlowOutline(const juce::Path& curve, float glowThickness)
{
    // The wide, faint glow strokes of a dense curve cost most of a repaint, nearly all of it in their joins: a
    // glow many pixels wide shows no detail finer than a few pixels, so it follows the curve one vertex per step.
    const float step = std::clamp(glowThickness / 8.0f, 1.0f, 4.0f);
    juce::Path outline;
    juce::Path::Iterator it(curve);
    float lastX = 0.0f;
    float pendingX = 0.0f;
    float pendingY = 0.0f;
    bool pending = false;
    while (it.next()) {
        if (it.elementType == juce::Path::Iterator::startNewSubPath) {
            // The last skipped vertex is added before a new piece begins, so the thinned outline
            // still reaches the end of the curve.
            if (pending)
                outline.lineTo(pendingX, pendingY);
            outline.startNewSubPath(it.x1, it.y1);
            lastX = it.x1;
            pending = false;
        } else if (it.elementType == juce::Path::Iterator::lineTo) {
            if (std::abs(it.x1 - lastX) >= step) {
                outline.lineTo(it.x1, it.y1);
                lastX = it.x1;
                pending = false;
            } else {
                pendingX = it.x1;
                pendingY = it.y1;
                pending = true;
            }
        } else {
            return curve; // only polylines are thinned
        }
    }
    if (pending)
        outline.lineTo(pendingX, pendingY);
    return outline;
}

void CurveEditor::DrawCurveLayers(juce::Graphics& g) const
{
    BaseLookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    const float s = SizeScale();
    const float glow = mAttributes.glowSize * 50.0f * s;
    const juce::PathStrokeType stroke(3.0f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    lookAndFeel.DrawGlow(g, GlowOutline(GetCurvePath(), glow), GetColour(), glow);
    g.setColour(GetColour());
    g.strokePath(GetCurvePath(), stroke);
    const float fillLevel = 0.3f * mAttributes.alphaValue;
    // The range is tested before the cast because a value outside 0..255 does not fit the byte. An
    // alpha-value of 1 gives 77, and 2 gives 153.
    const juce::uint8 fillAlpha = fillLevel <= 0.0f ? 0
                                  : fillLevel >= 1.0f ? 255
                                                      : static_cast<juce::uint8>(std::lround(76.5f * mAttributes.alphaValue));
    g.setColour(GetColour().withAlpha(fillAlpha));
    g.fillPath(mFillPath);
    lookAndFeel.StrokePathTypeWithGlow(g, mPreviewPath, juce::Colour(kPreviewColour), stroke, glow);
}

} // namespace Ondrel::JuceOndrelLib
