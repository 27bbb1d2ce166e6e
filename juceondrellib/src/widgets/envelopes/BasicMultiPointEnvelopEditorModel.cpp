// The multi-segment editor following its parameters, and its painting (grid and playback marker).
#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// Any position outside the list, including the -1 of an unassigned role, yields kNoParamId, so
// callers can pass role and layout positions unchecked.
ParamId IdAt(const DeclarativeUI::IViewControlled& binding, int position)
{
    const auto& entries = binding.GetEntries();
    return position >= 0 && position < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(position)].paramId
                                                                         : DeclarativeUI::kNoParamId;
}

} // namespace

// Dispatches one changed parameter: roles first, then segment, point and randomness lists. The
// first match ends the search, so an id bound in two places only reaches the earlier one.
void BasicMultiPointEnvelopEditor::UpdateViewFromModel(ParamId id)
{
    // Unbound positions also resolve to kNoParamId, so without this test such an id would match
    // the first list entry that has no parameter.
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (HandleRoleChange(id))
        return;
    for (std::size_t entry = 0; entry < mSegmentParamPositions.size(); ++entry)
        if (IdAt(*this, mSegmentParamPositions[entry]) == id) {
            // The layout may bind more segments than currently exist; a change to a surplus one is
            // consumed without effect.
            if (entry < mSegments.size()) {
                const float value = ValueAt(mSegmentParamPositions[entry]);
                mSegmentCurves[entry] = value;
                // Maps 0..1 onto -mMaxTension..mMaxTension: 0.5 gives a straight 0, 0.75 gives
                // half of mMaxTension.
                mSegments[entry]->SetTension(std::clamp(mMaxTension * (2.0f * value - 1.0f), -mMaxTension, mMaxTension));
                PlaceSegment(static_cast<int>(entry));
                RebuildPath();
            }
            return;
        }
    for (std::size_t entry = 0; entry < mPointParamPositions.size(); ++entry)
        if (IdAt(*this, mPointParamPositions[entry]) == id) {
            HandlePointParamChange(static_cast<int>(entry));
            return;
        }
    for (std::size_t entry = 0; entry < mRandomParamPositions.size(); ++entry)
        if (mRandomParamPositions[entry] >= 0 && IdAt(*this, mRandomParamPositions[entry]) == id) {
            HandleRandomParamChange(static_cast<int>(entry));
            return;
        }
}

// Returns true whenever the id belongs to a role, even if the change was ignored, so the caller
// doesn't go on to search the lists.
bool BasicMultiPointEnvelopEditor::HandleRoleChange(ParamId id)
{
    const auto is = [&](int role) { return role >= 0 && IdAt(*this, role) == id; };
    if (is(mPointCountRole)) {
        SetNumberOfPoints(GetModelPointCount());
        repaint();
    } else if (is(mEditedPointRole)) {
        if (IsBusy())
            return true;
        const int f = IndexAt(mEditedPointRole);
        if (f >= 0 && f < mPointCount) {
            SelectPoint(f, false);
            mEditedPoint = f;
        } else {
            // An index just past the end steps back by one (5 with five points selects 4) and a
            // negative one becomes 0. The replacement is then sent out through SendEditedPoint.
            const int fallback = std::max(f, 1) - 1;
            SelectPoint(fallback, false);
            mEditedPoint = fallback;
            SendEditedPoint();
        }
    } else if (is(mEditedXRole)) {
        HandleEditedX(id);
    } else if (is(mEditedYRole)) {
        HandleEditedY(id);
    } else if (is(mFeedbackSegmentRole)) {
        // The old bounds must be taken before the member changes, otherwise the marker's previous
        // place could not be repainted.
        const juce::Rectangle<float> before = FeedbackMarkerBounds();
        mFeedbackSegment = IndexAt(mFeedbackSegmentRole);
        RepaintFeedback(before);
    } else if (is(mPhaseRole)) {
        const juce::Rectangle<float> before = FeedbackMarkerBounds();
        mFeedbackPhase = ValueAt(mPhaseRole);
        RepaintFeedback(before);
    } else if (is(mBipolarRole)) {
        SetBipolar(ValueAt(mBipolarRole) > 0.0f);
    } else if (is(mLinkRole)) {
        // The comparison inverts the parameter when mInvertLinkParam is set: a value of 1 then
        // means unlinked. Only the step from unlinked to linked copies the first point's level and
        // Y randomness to the last; unlinking leaves both ends as they are.
        const bool on = (ValueAt(mLinkRole) > 0.0f) != mInvertLinkParam;
        if (on && !mLinkFirstLast && mPointCount >= 2) {
            const auto last = static_cast<std::size_t>(Last());
            if (mRandomY[last] != mRandomY[0]) {
                mRandomY[last] = mRandomY[0];
                SendRandomness(Last());
            }
            if (mLevels[last] != mLevels[0]) {
                mLevels[last] = mLevels[0];
                SendPoint(Last());
                PlacePoint(Last());
                EmitPointMoved(Last());
            }
        }
        mLinkFirstLast = on;
    } else if (is(mSnapRole)) {
        mSnapOn = ValueAt(mSnapRole) > 0.0f;
        repaint();
    } else if (is(mScaleRole)) {
        // Converts 0..1 to -1..1, so 0.5 gives a display scale of 0.
        SetDisplayScale(2.0f * ValueAt(mScaleRole) - 1.0f);
    } else {
        return false;
    }
    return true;
}

// Applies the shared X parameter to the selected point: the value is limited, stored, shown, then
// written to that point's own time parameter. Nothing happens while busy, hidden or without
// points.
void BasicMultiPointEnvelopEditor::HandleEditedX(ParamId id)
{
    if (IsBusy() || !isShowing() || mPointCount <= 0)
        return;
    const int s = std::clamp(mSelectedPoint, 0, Last());
    const auto at = static_cast<std::size_t>(s);
    float v = GetTimeParamValue(id);
    // The first point stays at time 0, and a constrained last point at 1, whatever value arrives.
    // Other points are held between their neighbours, unless mUsingRates and mXRelative are both
    // set.
    if (s == 0) {
        v = 0.0f;
    } else if (s == Last() && mConstrainedLastPoint) {
        v = 1.0f;
    } else if (!(mUsingRates && mXRelative)) {
        const float low = mTimes[at - 1];
        const float high = s == Last() ? 1.0f : mTimes[at + 1];
        if (v < low || v > high) {
            SendEditedX();
            // With neighbours at 0.2 and 0.6, a value of 0.7 becomes 0.6. The inner max keeps the
            // bounds ordered, which std::clamp requires, even if the next point lies before the
            // previous one.
            v = std::clamp(v, low, std::max(low, high));
        }
    }
    mTimes[at] = v;
    PlacePoint(s);
    EmitPointMoved(s);
    WriteAt(PointPosition(s, false), v);
    if (mUsingRates && mXRelative)
        PlacePointsFrom(s);
}

// The level counterpart of HandleEditedX; it also needs an editor that has levels.
void BasicMultiPointEnvelopEditor::HandleEditedY(ParamId id)
{
    if (IsBusy() || !isShowing() || !mHasLevel || mPointCount <= 0)
        return;
    const int s = std::clamp(mSelectedPoint, 0, Last());
    float v = GetLevelParamValue(id);
    // Pinned ends rest at the zero line, which is 0.5 of the level range in bipolar mode and 0
    // otherwise.
    if (mZeroFirstLast && (s == 0 || s == Last()))
        v = mBipolar ? 0.5f : 0.0f;
    mLevels[static_cast<std::size_t>(s)] = v;
    PlacePoint(s);
    EmitPointMoved(s);
    WriteAt(PointPosition(s, true), v);
}

// With levels, the entries alternate time and level, so point 3 uses entries 6 and 7. Without them
// there is one entry per point and the level argument has no influence.
int BasicMultiPointEnvelopEditor::PointPosition(int point, bool level) const
{
    const int entry = mHasLevel ? 2 * point + (level ? 1 : 0) : point;
    return entry >= 0 && entry < static_cast<int>(mPointParamPositions.size())
               ? mPointParamPositions[static_cast<std::size_t>(entry)]
               : -1;
}

// Reverses the layout of PointPosition: with levels, entry 7 is the level of point 3. Entries of
// points beyond the current count are ignored.
void BasicMultiPointEnvelopEditor::HandlePointParamChange(int entry)
{
    const int s = mHasLevel ? entry / 2 : entry;
    const bool levelEntry = mHasLevel && entry % 2 == 1;
    if (s >= mPointCount)
        return;
    const auto at = static_cast<std::size_t>(s);
    mTimes[at] = GetTimeParamValue(IdAt(*this, PointPosition(s, false)));
    mLevels[at] = GetLevel(s);
    const bool busy = IsBusy();
    if (!busy) {
        // An inner point can't precede its neighbour: 0.3 after a point at 0.4 is raised to 0.4
        // and written back. Relative times and rates are exempt, and while busy no correction is
        // made.
        if (!mXRelative && !mUsingRates && mConstrainedLastPoint && s > 0 && s < Last() && mTimes[at] < mTimes[at - 1]) {
            mTimes[at] = mTimes[at - 1];
            WriteAt(PointPosition(s, false), mTimes[at]);
        }
        if (mHasLevel && mZeroLastY && s == Last() && mLevels[at] != 0.0f) {
            mLevels[at] = 0.0f;
            WriteAt(PointPosition(s, true), 0.0f);
        }
    }
    // Linking works in both directions: whichever end changed passes its level to the other. The
    // inequality test ends the exchange once both ends agree.
    if (mLinkFirstLast && levelEntry && mPointCount >= 2 && (s == 0 || s == Last())) {
        const int other = s == 0 ? Last() : 0;
        if (mLevels[static_cast<std::size_t>(other)] != mLevels[at]) {
            SetEndLevel(other, mLevels[at]);
            EmitPointMoved(other);
        }
    }
    PlacePoint(s);
    EmitPointMoved(s);
    // With rates or relative times, the positions of later points depend on this one, so they are
    // placed again too.
    if (mUsingRates || mXRelative)
        PlacePointsFrom(s);
    // Mirrors the selected point into the shared X or Y parameter. Comparing values first stops an
    // echo when the change came from HandleEditedX or HandleEditedY, which write the point
    // parameter themselves.
    if (!mUpdatingParamBlock && s == mSelectedPoint && !busy) {
        if (!levelEntry && mEditedXRole >= 0 && ValueAt(mEditedXRole) != mTimes[at])
            SendEditedX();
        if (levelEntry && mEditedYRole >= 0 && ValueAt(mEditedYRole) != mLevels[at])
            SendEditedY();
    }
    repaint();
}

void BasicMultiPointEnvelopEditor::HandleRandomParamChange(int entry)
{
    const int t = mHasLevel ? entry / 2 : entry;
    const bool levelEntry = mHasLevel && entry % 2 == 1;
    if (t >= mPointCount)
        return;
    const auto at = static_cast<std::size_t>(t);
    mRandomX[at] = GetRandomX(t);
    mRandomY[at] = GetRandomY(t);
    // The first point and a constrained last one have a fixed time, so their X randomness is
    // forced back to 0 and sent.
    if (!levelEntry && (t == 0 || (t == Last() && mConstrainedLastPoint))) {
        mRandomX[at] = 0.0f;
        SendRandomness(t);
    }
    // Linked ends share Y randomness as they share levels, and the other end is placed again as
    // well.
    if (levelEntry && mLinkFirstLast && mPointCount >= 2 && (t == 0 || t == Last())) {
        const int other = t == 0 ? Last() : 0;
        if (mRandomY[static_cast<std::size_t>(other)] != mRandomY[at]) {
            mRandomY[static_cast<std::size_t>(other)] = mRandomY[at];
            SendRandomness(other);
            PlacePoint(other);
        }
    }
    PlacePoint(t);
}

// --- painting ----------------------------------------------------------------------------------------------

juce::Rectangle<float> BasicMultiPointEnvelopEditor::FeedbackMarkerBounds() const
{
    // The segment number counts from 1: with four points, 1 to 3 are valid and 1 lies between
    // points 0 and 1. Anything else gives an empty rectangle, which callers take as no marker.
    if (mFeedbackSegment <= 0 || mFeedbackSegment >= mPointCount)
        return {};
    const int a = mFeedbackSegment - 1;
    const juce::Point<int> pa = PointCentre(a);
    const juce::Point<int> pb = PointCentre(mFeedbackSegment);
    // The phase runs linearly in x: from 40 to 120, a phase of 0.25 gives 60. The height then
    // follows the bent curve at that x.
    const float x = static_cast<float>(pa.x) + mFeedbackPhase * static_cast<float>(pb.x - pa.x);
    const float tension = static_cast<std::size_t>(a) < mSegments.size()
                              ? std::clamp(mSegments[static_cast<std::size_t>(a)]->GetTension(), -mMaxTension, mMaxTension)
                              : 0.0f;
    float y = CurveHeightAt(a, x, tension);
    // At either end of the segment the height comes from the point itself rather than from the
    // curve.
    if (mFeedbackPhase <= 0.0f)
        y = DisplayY(static_cast<float>(pa.y));
    else if (mFeedbackPhase >= 1.0f)
        y = DisplayY(static_cast<float>(pb.y));
    const float p = static_cast<float>(mPoints.front()->getHeight());
    if (mDisplayFeedbackLine)
        return {x - 0.2f * p, y, 1.0f, static_cast<float>(getHeight())};
    // The dot is centred on the curve and scales with the point handles: a handle 20 high gives a
    // dot 8 wide, offset by 4.
    return {x - 0.2f * p, y - 0.2f * p, 0.4f * p, 0.4f * p};
}

// Repaints the old and the new marker area only. Rounding outwards covers fractional edges, and
// the intersection cuts off the part of a feedback line that reaches below the editor.
void BasicMultiPointEnvelopEditor::RepaintFeedback(const juce::Rectangle<float>& before)
{
    const juce::Rectangle<int> area = getLocalBounds();
    for (const juce::Rectangle<float>& bounds : {before, FeedbackMarkerBounds()})
        if (!bounds.isEmpty())
            repaint(bounds.getSmallestIntegerContainer().getIntersection(area));
}

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& g)
{
    // A missing X grid hides the horizontal lines too, whatever mGridY holds.
    if (!mDisplayGrid || mGridX <= 0)
        return;
    const juce::Colour colour = Background().GetColour();
    // With an opaque background colour and the default factors, the alpha is 20, or 51 while
    // snapping is on.
    const int base = std::min(255, juce::roundToInt(mGridAlpha * (mSnapOn ? mGridSnapFactor : 1.0f) *
                                                    static_cast<float>(colour.getAlpha())));
    const int w = getWidth();
    const int h = getHeight();
    const auto lines = [&](int cells, bool vertical) {
        for (int i = 1; i <= cells; ++i) {
            // Every fourth line is stronger, except the final one, which falls on the far edge. A
            // base of 51 becomes 143; the cap at 255 keeps the cast to uint8 from wrapping.
            const float k = i % 4 == 0 && i != cells ? mGridQuarterFactor : 1.0f;
            g.setColour(colour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(k * static_cast<float>(base))))));
            if (vertical)
                g.fillRect(static_cast<int>(static_cast<float>(i) * static_cast<float>(w) / static_cast<float>(cells)), 0, 1, h);
            else
                g.fillRect(0, static_cast<int>(static_cast<float>(i) * static_cast<float>(h) / static_cast<float>(cells)), w, 1);
        }
    };
    lines(mGridX, true);
    if (mGridY > 0)
        lines(mGridY, false);
}

// The order sets the layers: grid at the back, the base's envelope over it, the playback marker on
// top.
void BasicMultiPointEnvelopEditor::PaintContent(juce::Graphics& g)
{
    PaintGrid(g);
    IMultiPointEnvelopeEditor::PaintContent(g);
    const juce::Rectangle<float> marker = FeedbackMarkerBounds();
    if (marker.isEmpty())
        return;
    g.setColour(mSegmentColour.withAlpha(static_cast<juce::uint8>(mDrawGlow ? 0xFF : 0x66)));
    if (mDisplayFeedbackLine)
        g.fillRect(marker);
    else
        g.fillEllipse(marker);
}

} // namespace Ondrel::JuceOndrelLib
