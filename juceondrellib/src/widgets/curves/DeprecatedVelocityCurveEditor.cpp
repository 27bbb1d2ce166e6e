/*
 * Couples the point editor to parameters in both directions and draws fading vertical bars for
 * incoming feedback values. UpdateViewFromModel takes a changed parameter and either lights a bar,
 * moves a handle or rebuilds the set of points. User edits go the other way: the overridden mouse
 * and point methods change the handles first, then WritePointsToParameters stores the count and
 * the coordinates. Both directions share HandleSpan, with parameter y growing upwards and pixel y
 * downwards. The timer is started by feedback and stops once the bars have faded.
 */
#include "widgets/curves/DeprecatedVelocityCurveEditor.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/curves/PolylineCurve.h"
#include "widgets/curves/VelocityCurveEditor.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(const std::string& name,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             const std::vector<ParamId>& ids)
    : DeprecatedBasicCurveEditor(name), IViewControlled(generator, VelocityCurveEditor::CheckParameterIds(ids), this),
      mFeedbackFade(kFeedbackCount), mFeedbackValues(kFeedbackCount, 0.0f)
{
    // The order of the ids is fixed: the feedback ids, the point count, then an x and a y id for
    // each point. 64 point ids therefore allow 32 points.
    mFeedbackParamIds.assign(ids.begin(), ids.begin() + kFeedbackCount);
    mNumPointsParamId = ids[kFeedbackCount];
    mPointParamIds.assign(ids.begin() + kFeedbackCount + 1, ids.end());
    mMaxPoints = static_cast<int>(mPointParamIds.size() / 2);
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    // Ends the ticks before the fade counters they use are destroyed.
    stopTimer();
}

std::unique_ptr<DeprecatedVelocityCurveEditor> DeprecatedVelocityCurveEditor::Create(rapidxml::xml_node<char>* node,
                                                                                     const std::string& name,
                                                                                     DeclarativeUI::SShared& shared)
{
    const std::vector<ParamId> ids = VelocityCurveEditor::ReadParameterIds(node, name, shared);
    const PolylineCurve::Attributes attributes = PolylineCurve::Attributes::Read(node);
    auto editor = std::make_unique<DeprecatedVelocityCurveEditor>(name, shared.mGenerator, ids);
    // The attributes are in place before any point exists; the first ones come with
    // UpdateAfterChildrenLoading.
    editor->mSequentialXConstraint = attributes.sequentialX;
    editor->mFirstXFixed = attributes.firstXFixed;
    editor->mLastXFixed = attributes.lastXFixed;
    editor->mGapSize = attributes.gapSize;
    return editor;
}

float DeprecatedVelocityCurveEditor::ValueOf(ParamId id)
{
    return GetParameterController(id).GetValue();
}

// The pixels a handle's corner can travel, at least 1 because callers divide by it. A 200 by 140
// editor with 40 pixel handles gives 160 by 100.
juce::Point<int> DeprecatedVelocityCurveEditor::HandleSpan() const
{
    const int size = ScaledPointSize();
    return {std::max(1, getWidth() - size), std::max(1, getHeight() - size)};
}

void DeprecatedVelocityCurveEditor::UpdateAfterChildrenLoading()
{
    DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading();
    // The count goes first, since a coordinate whose point does not exist yet is dropped.
    UpdateViewFromModel(mNumPointsParamId);
    for (const ParamId id : mPointParamIds)
        UpdateViewFromModel(id);
}

void DeprecatedVelocityCurveEditor::UpdateViewFromModel(ParamId id)
{
    if (const auto feedback = std::find(mFeedbackParamIds.begin(), mFeedbackParamIds.end(), id);
        feedback != mFeedbackParamIds.end()) {
        const float v = ValueOf(id);
        // Written as a negated range so that NaN is refused too. A value of 0 does not cut short a
        // bar that is already fading.
        if (!(v > 0.0f && v <= 1.0f))
            return;
        const auto k = static_cast<std::size_t>(feedback - mFeedbackParamIds.begin());
        mFeedbackFade.Trigger(k);
        mFeedbackValues[k] = v;
        startTimer(FadeCounters::kTickMs);
        return;
    }
    if (const auto pointId = std::find(mPointParamIds.begin(), mPointParamIds.end(), id);
        pointId != mPointParamIds.end()) {
        // Two ids share a point: the id at position 5 is the y of point 2. Whichever of them
        // changed, both are read again.
        const auto i = static_cast<std::size_t>(pointId - mPointParamIds.begin()) / 2;
        if (static_cast<int>(i) >= GetPointCount())
            return;
        const float x = ValueOf(mPointParamIds[2 * i]);
        const float y = ValueOf(mPointParamIds[2 * i + 1]);
        const juce::Point<int> span = HandleSpan();
        // With a span of 160 by 100, x 0.25 and y 0.75 land at (40, 25).
        const juce::Point<int> target(static_cast<int>(static_cast<float>(span.x) * x),
                                      static_cast<int>(static_cast<float>(span.y) * (1.0f - y)));
        DeprecatedBasicPoint& point = GetPoint(static_cast<int>(i));
        if (point.getPosition() == target)
            return;
        point.setTopLeftPosition(target);
        // The handle was placed without regard to its neighbours, so the order and the limits are
        // restored before the path is built.
        ConstrainAllPoints();
        UpdateCurvePath();
        return;
    }
    if (id != mNumPointsParamId)
        return;
    // A count beyond the stored pairs would make points that no parameter holds.
    const int n = std::min(GetParameterController(id).GetItemIndex(), mMaxPoints);
    // The two end points always exist, so a count below 2 is ignored. An unchanged count keeps the
    // handles where they are.
    if (n < 2 || n == GetPointCount())
        return;
    ResetPoints();
    // The extra points wait at the right edge, each appended after the last, so coordinates
    // arriving from left to right find room. Until those arrive the handles do not reflect the
    // stored curve.
    for (int j = 2; j < n; ++j)
        AddPoint(1.0f, 1.0f);
    UpdateCurvePath();
}

void DeprecatedVelocityCurveEditor::WritePointsToParameters()
{
    const int count = GetPointCount();
    SetParamIdValue(mNumPointsParamId, false,
                    mMaxPoints > 0 ? static_cast<float>(count) / static_cast<float>(mMaxPoints) : 0.0f);
    const juce::Point<int> span = HandleSpan();
    // All points are written, because adding or removing one shifts the later points to other id
    // pairs. Pairs beyond the count keep their old values.
    for (int i = 0; i < count && 2 * static_cast<std::size_t>(i) + 1 < mPointParamIds.size(); ++i) {
        const juce::Point<int> at = GetPoint(i).getPosition();
        const auto j = 2 * static_cast<std::size_t>(i);
        SetParamIdValue(mPointParamIds[j], false, static_cast<float>(at.x) / static_cast<float>(span.x));
        SetParamIdValue(mPointParamIds[j + 1], false, 1.0f - static_cast<float>(at.y) / static_cast<float>(span.y));
    }
}

// Reads the handles, not the parameters, so the values are as fine as the pixel grid.
DeprecatedVelocityCurveEditor::Points DeprecatedVelocityCurveEditor::GetPointValues() const
{
    Points points;
    const juce::Point<int> span = HandleSpan();
    for (int i = 0; i < GetPointCount(); ++i) {
        const juce::Point<int> at = GetPoint(i).getPosition();
        points.emplace_back(static_cast<float>(at.x) / static_cast<float>(span.x),
                            1.0f - static_cast<float>(at.y) / static_cast<float>(span.y));
    }
    return points;
}

void DeprecatedVelocityCurveEditor::LoadPoints(const Points& points)
{
    // Checked before anything is removed, so a list that is too long leaves the present curve
    // intact.
    if (points.size() > static_cast<std::size_t>(std::max(0, mMaxPoints)))
        throw Ondrel::CException("Velocity curve editor - Trying to load too many points", __FILE__, __LINE__);
    RemoveAllPoints();
    for (const auto& [x, y] : points)
        AddPoint(std::clamp(x, 0.0f, 1.0f), 1.0f - std::clamp(y, 0.0f, 1.0f));
    ConstrainAllPoints();
    UpdateCurvePath();
    // Cleared last, once the whole list is in place. The parameters are not written here.
    mIsModified = false;
}

void DeprecatedVelocityCurveEditor::MovePoint(int index, int x, int y)
{
    DeprecatedBasicCurveEditor::MovePoint(index, x, y);
    // Written after the base class has constrained the point, so the parameters get the position
    // reached, not the one asked for.
    WritePointsToParameters();
}

void DeprecatedVelocityCurveEditor::OnPointClicked(int index, const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        return;
    if (index < GetPointCount()) {
        RemovePoint(index);
        UpdateCurvePath();
    }
    // Also runs when the click was on an end point, which stays; the same values are then written
    // again.
    WritePointsToParameters();
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    DeprecatedBasicCurveEditor::mouseDown(e);
    if (e.mods.isLeftButtonDown())
        WritePointsToParameters();
}

void DeprecatedVelocityCurveEditor::timerCallback()
{
    if (!mFeedbackFade.Tick())
        stopTimer();
    // Repaints after the final tick as well, so that the last bar is wiped.
    repaint();
}

// Finds where the bar for feedback k meets the curve; needs at least two points, which
// PaintContent checks. The value maps to x like a handle's centre: 0.5 in a width of 200 with 40
// pixel handles gives 100.
juce::Point<float> DeprecatedVelocityCurveEditor::BarTop(int k) const
{
    const int size = ScaledPointSize();
    const float h = static_cast<float>(size) / 2.0f;
    const int x = static_cast<int>(static_cast<float>(getWidth() - size) * mFeedbackValues[static_cast<std::size_t>(k)] +
                                   static_cast<float>(size / 2));
    const int count = GetPointCount();
    int g = count - 2; // no point right of x: the last segment, extended
    // Takes the first segment ending right of x, so an x before the first point extends segment 0
    // to the left.
    for (int i = 0; i + 1 < count; ++i)
        if (static_cast<float>(GetPoint(i + 1).getX()) + h > static_cast<float>(x)) {
            g = i;
            break;
        }
    const juce::Point<float> a = GetPoint(g).getPosition().toFloat();
    const juce::Point<float> b = GetPoint(g + 1).getPosition().toFloat();
    // Two points at the same x: the bar starts at that point's centre.
    if (a.x == b.x)
        return {static_cast<float>(x), a.y + h};
    // With corners (0, 100) and (160, 0), h 20 and x 100, this gives 120 - 100 * 80 / 160 = 70.
    return {static_cast<float>(x), (a.y + h) + (b.y - a.y) * (static_cast<float>(x) - (a.x + h)) / (b.x - a.x)};
}

void DeprecatedVelocityCurveEditor::PaintContent(juce::Graphics& g)
{
    DeprecatedBasicCurveEditor::PaintContent(g);
    if (GetPointCount() < 2)
        return;
    const auto height = static_cast<float>(getHeight());
    for (int k = 0; k < kFeedbackCount; ++k) {
        const int counter = mFeedbackFade[static_cast<std::size_t>(k)];
        if (counter < 1)
            continue;
        const juce::Point<float> top = BarTop(k);
        // An extended segment can run below the editor, where the bar would have no height.
        if (top.y >= height)
            continue;
        g.setColour(VelocityCurveEditor::BarColour(counter));
        g.fillRect(top.x, top.y, 1.0f, height - top.y);
    }
}

} // namespace Ondrel::JuceOndrelLib
