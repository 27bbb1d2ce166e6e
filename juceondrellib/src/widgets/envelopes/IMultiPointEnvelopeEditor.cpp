/*
 * Carries out the editing rules of a multi-point envelope: it reads the attributes, builds the
 * child components and turns mouse gestures into changes of the value arrays. ReadAttributes has
 * to run first, as it sizes those arrays for the maximum count; RebuildAll then fills them from
 * the model. Drags and removals arrive through the OnPoint callbacks and end in MovePoint or
 * RemovePoint, while a press on the background goes through AddPoint. These change the arrays, let
 * PlacePoint and PlaceSegment bring the components in line, and pass the values on through the
 * Send methods. mPointCount tells how many array slots are in use.
 */
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/envelopes/MultiPointEnvelopeNames.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Ondrel::JuceOndrelLib {

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& name)
    : SmartComponent(name), mPointMovedSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    // Registration takes a raw pointer while the editor keeps ownership, so the signal object must
    // stay the same one from here on.
    RegisterSignal(kMultiPointEnvelopeNames.pointMoved, DeclarativeUI::e_void_int, mPointMovedSignal.get());
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    // The handles and points hold this editor as their owner: they go first.
    mSegments.clear();
    mMarkers.clear();
    mPoints.clear();
}

float IMultiPointEnvelopeEditor::GuiScale() const
{
    const DeclarativeUI::OndrelContext* context = GetContext();
    return context != nullptr ? context->GetScale() : 1.0f;
}

int IMultiPointEnvelopeEditor::PointSize() const
{
    // The product is cut to whole pixels: 64 at GUI scale 1 and a widgets scale of 0.4 is 25.6 and
    // gives 25.
    return static_cast<int>(static_cast<float>(kPointSize) * GuiScale() * mWidgetsScale);
}

int IMultiPointEnvelopeEditor::HandleWidth() const
{
    return static_cast<int>(static_cast<float>(BendableSegment::kWidth) * GuiScale() * mWidgetsScale);
}

int IMultiPointEnvelopeEditor::HandleHeight() const
{
    return static_cast<int>(static_cast<float>(BendableSegment::kHeight) * GuiScale() * mWidgetsScale);
}

int IMultiPointEnvelopeEditor::CentreX(int k) const
{
    const DraggablePoint& point = *mPoints[static_cast<std::size_t>(k)];
    return point.getX() + point.getWidth() / 2;
}

juce::Point<int> IMultiPointEnvelopeEditor::PointCentre(int k) const
{
    const DraggablePoint& point = *mPoints[static_cast<std::size_t>(k)];
    // Points are sized as squares, so half the width serves for y as well.
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
}

void IMultiPointEnvelopeEditor::AddEnvelopeListener(EnvelopeListener* listener)
{
    // Null and already known listeners are ignored, so a listener added twice is told once per
    // change.
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

// --- attributes --------------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute&,
                                               const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    DraggablePoint::ReadAttributes(*this, node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    // Leaves the field as it is when the attribute is absent, so the member's initial value acts
    // as the default.
    const auto flag = [&](const std::string& name, bool& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(name, node, style))
            field = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    };
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    constexpr int kIntMax = std::numeric_limits<int>::max();

    const auto* segmentColour = XMLUtils::GetAttribute(kMultiPointEnvelopeNames.segmentColorAttribute, node, style);
    // The segment colour is required and has to be read before the bipolar line colour, which
    // falls back to it.
    XMLUtils::ThrowIfAttributeMissing(segmentColour, __FILE__, __LINE__, kMultiPointEnvelopeNames.segmentColorAttribute, "");
    mSegmentColour = AColour::GetColourFromAttribute(segmentColour, shared);
    const auto* bipolarColour = XMLUtils::GetAttribute(kMultiPointEnvelopeNames.bipolarLineColorAttribute, node, style);
    mBipolarLineColour = bipolarColour != nullptr ? AColour::GetColourFromAttribute(bipolarColour, shared) : mSegmentColour;

    mSegmentThickness = XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.segmentThicknessAttribute, node, style, constants, mSegmentThickness, kFloatMax);
    mAlphaMultiplier = XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.alphaMultiplierAttribute, node, style, constants, 1.0f, kFloatMax);
    // The product is stored in place: the initial 0.3 with a multiplier of 0.5 becomes 0.15. The
    // attributes are therefore meant to be read once per editor.
    mFillAlpha *= mAlphaMultiplier;

    mMaxPoints = XMLUtils::GetRequiredAttribute<int>(kMultiPointEnvelopeNames.maxPointsAttribute, node, style, constants, kIntMax, "");
    // A count below 1 would leave no room for a single point.
    mMaxPoints = std::max(mMaxPoints, 1);
    // The arrays get their full size here and are not resized when points come or go; AddPoint and
    // RemovePoint shift values inside them. mMaxPoints is thus the hard limit for a point index.
    const auto size = static_cast<std::size_t>(mMaxPoints);
    mTimes.resize(size, 0.0f);
    mLevels.resize(size, 0.0f);
    mRandomX.resize(size, 0.0f);
    mRandomY.resize(size, 0.0f);
    mPoints.reserve(size);
    // One curve fewer than points: a maximum of 8 gives 7. The lower bound of 1 above also keeps
    // this unsigned subtraction from wrapping. CurveCount() returns this capacity, not the number
    // of segments shown.
    mSegmentCurves.resize(size - 1, 0.0f);

    mMinPoints = XMLUtils::GetAttribute<int>(kMultiPointEnvelopeNames.minPointsAttribute, node, style, constants, 2, kIntMax);
    mMaxTension = XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.maxTensionAttribute, node, style, constants, 10.0f, kFloatMax);

    flag(kMultiPointEnvelopeNames.constrainedLastPointAttribute, mConstrainedLastPoint);
    flag(kMultiPointEnvelopeNames.drawAlphaAttribute, mDrawAlpha);
    if (mDrawAlpha)
        flag(kMultiPointEnvelopeNames.prettyAlphaAttribute, mPrettyAlpha);
    flag(kMultiPointEnvelopeNames.drawGlowAttribute, mDrawGlow);
    flag(kMultiPointEnvelopeNames.fillBottomAttribute, mFillBottom);
    flag(kMultiPointEnvelopeNames.bipolarAttribute, mBipolar);
    if (const auto* scale = XMLUtils::GetAttribute(kMultiPointEnvelopeNames.widgetsScaleAttribute, node, style))
        mWidgetsScale = std::strtof(scale->value(), nullptr);
    // Unlike the other flags this one is cleared first, so a missing attribute turns it off
    // whatever the field held before.
    mSetValueOnMouseUp = false;
    flag(kMultiPointEnvelopeNames.setValueOnMouseUpAttribute, mSetValueOnMouseUp);
    // The attribute is the negation of the field: when it is true, mHasLevel becomes false and
    // points stay at half height.
    if (const auto* withoutLevel = XMLUtils::GetAttribute(kMultiPointEnvelopeNames.withoutLevelAttribute, node, style))
        mHasLevel = !XMLUtils::ReadBoolAttribute(withoutLevel, kMultiPointEnvelopeNames.withoutLevelAttribute, shared);
    flag(kMultiPointEnvelopeNames.usingRatesAttribute, mUsingRates);
    flag(kMultiPointEnvelopeNames.invertedRatesAttribute, mInvertedRates);
    flag(kMultiPointEnvelopeNames.xRelativeAttribute, mXRelative);
    flag(kMultiPointEnvelopeNames.forceRelativeMoveAttribute, mForceRelativeMove);
}

// --- components ---------------------------------------------------------------------------------------

std::unique_ptr<DraggablePoint> IMultiPointEnvelopeEditor::MakePoint(int index, juce::Point<int> centre)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), this, index, centre,
                                                  kPointNominalSize);
    const int size = PointSize();
    point->setSize(size, size);
    point->ApplyLook(pointLook);
    addAndMakeVisible(*point);
    return point;
}

std::unique_ptr<RandomnessMarker> IMultiPointEnvelopeEditor::MakeMarker(int index)
{
    auto marker = std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(index), index);
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->mColour = mSegmentColour;
    marker->mMarkerSize = PointSize();
    addAndMakeVisible(*marker);
    return marker;
}

void IMultiPointEnvelopeEditor::AddSegmentComponent(int index)
{
    std::unique_ptr<BendableSegment> segment(CreateSegment("Segment " + std::to_string(index), index));
    segment->setSize(HandleWidth(), HandleHeight());
    addAndMakeVisible(*segment);
    // Handles go behind the points and markers, so that where they overlap a point is the one to
    // receive the mouse.
    segment->toBack();
    mSegments.push_back(std::move(segment));
}

// Returns a new object that AddSegmentComponent takes into a unique_ptr and uses at once, so an
// override must return a heap object and not null.
IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::CreateSegment(const std::string& name, int index)
{
    return new BendableSegment(name, this, index);
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mHeightAtLoad = getHeight();
    // Passing false keeps the load from writing the last point back to the model.
    RebuildAll(false);
}

void IMultiPointEnvelopeEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Sizes come before positions, because points are placed by their centre and CentreX depends
    // on the width. Segments follow the points, since a handle sits between two of them.
    const int size = PointSize();
    for (auto& point : mPoints)
        point->setSize(size, size);
    for (auto& segment : mSegments)
        segment->setSize(HandleWidth(), HandleHeight());
    for (auto& marker : mMarkers) {
        marker->setSize(getWidth() / 4, getHeight() / 2);
        marker->mMarkerSize = size;
    }
    for (int i = 0; i < mPointCount; ++i)
        PlacePoint(i);
    for (int i = 0; i < static_cast<int>(mSegments.size()); ++i)
        PlaceSegment(i);
}

// Throws the components away and builds them anew. With a minimum of 2 and a maximum of 16, a
// model count of 0 gives 2 points and 40 gives 16. The lower bound is itself held to mMaxPoints
// because std::clamp needs its bounds in order.
void IMultiPointEnvelopeEditor::RebuildAll(bool sendLastPoint)
{
    // The model's count is bounded by the arrays' capacity: a larger one would write past them.
    mPointCount = std::clamp(GetModelPointCount(), std::min(mMinPoints, mMaxPoints), mMaxPoints);
    mSegments.clear();
    mMarkers.clear();
    mPoints.clear();
    mPoints.reserve(static_cast<std::size_t>(mPointCount));
    for (int i = 0; i < mPointCount; ++i) {
        // The centre is a placeholder: positions are set at the end, once the values and the
        // segments are in place.
        mPoints.push_back(MakePoint(i, {0, 0}));
        if (mShowRandom) {
            // The randomness comes from the model too, so that markers are right from the start.
            mRandomX[static_cast<std::size_t>(i)] = GetRandomX(i);
            mRandomY[static_cast<std::size_t>(i)] = GetRandomY(i);
            mMarkers.push_back(MakeMarker(i));
            mMarkers.back()->SetAmounts(mRandomX[static_cast<std::size_t>(i)], mRandomY[static_cast<std::size_t>(i)]);
        }
        mLevels[static_cast<std::size_t>(i)] = GetLevel(i);
        // A constrained last point is stored at time 1 whatever the model says. The send further
        // down, when asked for, brings the model in line with that.
        mTimes[static_cast<std::size_t>(i)] = mConstrainedLastPoint && i == Last() ? 1.0f : GetTime(i);
    }
    for (int i = 0; i + 1 < mPointCount; ++i) {
        AddSegmentComponent(i);
        mSegmentCurves[static_cast<std::size_t>(i)] = GetSegmentCurve(i);
    }
    if (sendLastPoint && mConstrainedLastPoint)
        SendPoint(Last());
    SelectPoint(0, true);
    for (int i = 0; i < mPointCount; ++i)
        PlacePoint(i);
    for (int i = 0; i < static_cast<int>(mSegments.size()); ++i)
        PlaceSegment(i);
}

void IMultiPointEnvelopeEditor::SetNumberOfPoints(int n)
{
    // Holding n to the capacity ensures that AddPoint does not refuse for lack of room while
    // growing.
    n = std::min(n, mMaxPoints);
    if (n == mPointCount)
        return;
    const int half = PointSize() / 2;
    const int usable = getHeight() - 2 * half;
    if (n > mPointCount) {
        // This is the curve of the segment between the present last point and the first one to be
        // added. 0.5 stands for a straight segment, see StoreSegmentCurve.
        float previousCurve = mPointCount > 0 ? GetSegmentCurve(mPointCount - 1) : 0.5f;
        for (int i = mPointCount; i < n; ++i) {
            const float rightCurve = i >= 0 && i < CurveCount() ? GetSegmentCurve(i) : 0.5f;
            // The pixel position decides where AddPoint inserts; the values are read from the
            // model again below. With a height of 264 and a point size of 64, half is 32 and
            // usable 200, so level 0.25 lands at 0.75 * 200 + 32 = 182.
            AddPoint(static_cast<int>(GetTime(i) * static_cast<float>(getWidth())),
                     static_cast<int>((1.0f - GetLevel(i)) * static_cast<float>(usable) + static_cast<float>(half)), false,
                     previousCurve, rightCurve);
            previousCurve = rightCurve;
        }
    } else {
        const int count = mPointCount;
        // Removes from the last but one point downwards, which leaves the end point in place.
        // Going from 5 points to 3 removes indices 3 and 2. RemovePoint may refuse because of the
        // minimum or a listener, so the loops below go by mPointCount and not by n.
        for (int j = count - 2; j >= 0 && count - j - 1 <= count - n; --j)
            RemovePoint(j, false);
    }
    // Adding and removing shifted the arrays and may have adjusted a neighbour's relative time, so
    // the stored values are replaced by the model's.
    for (int i = 0; i < mPointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        mTimes[k] = GetTime(i);
        mLevels[k] = GetLevel(i);
        mRandomX[k] = GetRandomX(i);
        mRandomY[k] = GetRandomY(i);
        if (k < mMarkers.size())
            mMarkers[k]->SetAmounts(mRandomX[k], mRandomY[k]);
        if (i < CurveCount())
            mSegmentCurves[k] = GetSegmentCurve(i);
    }
    for (int i = 0; i < mPointCount; ++i)
        PlacePoint(i);
    for (int i = 0; i < static_cast<int>(mSegments.size()); ++i)
        PlaceSegment(i);
}

// --- structure ----------------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::PlacePointsAndSegmentsFrom(int p)
{
    for (int j = p; j < mPointCount; ++j)
        PlacePoint(j);
    // With a single point there is no handle and the modulo below would divide by zero. With 4
    // points and p = 1 the loop places segments 1, 2 and 0. AddPoint and RemovePoint pass the
    // index before the changed one, so that the segment on its left is placed too.
    const int handles = mPointCount - 1;
    if (handles <= 0)
        return;
    // Ends by placing segment 0 again, as the modulo wraps.
    for (int j = p; j <= handles; ++j)
        PlaceSegment(((j % handles) + handles) % handles);
}

int IMultiPointEnvelopeEditor::AddPoint(int x, int y, bool notify, float leftCurve, float rightCurve)
{
    if (mPointCount >= mMaxPoints)
        return -1;
    if (!mHasLevel)
        y = getHeight() / 2;
    // The new point goes before the first one whose centre lies right of x, or to the end. The
    // comparison is strict: with centres 0, 100 and 200, x = 100 gives index 2, after the point it
    // coincides with.
    int k = mPointCount;
    for (int j = 0; j < mPointCount; ++j)
        if (CentreX(j) > x) {
            k = j;
            break;
        }
    ++mPointCount;
    const int last = Last();
    // The new component goes to the end even when the value is inserted in the middle; placing
    // from k - 1 later moves the components to their shifted values.
    mPoints.push_back(MakePoint(last, {x, y}));
    mPoints.back()->SetPosition({x, y});
    if (mShowRandom) {
        mMarkers.push_back(MakeMarker(last));
        mMarkers.back()->CentreOn({x, y});
    }
    if (mPointCount >= 2)
        AddSegmentComponent(mPointCount - 2);

    // Runs from right to left so that no value is overwritten before it is copied. Curves right of
    // the insertion move up by one, and the two curves beside the new point are set further down.
    for (int j = last; j >= k + 1; --j) {
        const auto u = static_cast<std::size_t>(j);
        mTimes[u] = mTimes[u - 1];
        mLevels[u] = mLevels[u - 1];
        mRandomX[u] = mRandomX[u - 1];
        mRandomY[u] = mRandomY[u - 1];
        if (j >= 2)
            mSegmentCurves[u - 1] = mHasTension ? mSegmentCurves[u - 2] : 0.5f;
    }
    const auto at = static_cast<std::size_t>(k);
    // For k = 0 the previous index is -1, which an override of PixelToTime has to accept. Slots
    // below k were not shifted, so the previous point's time is valid here.
    mTimes[at] = PixelToTime(x, k - 1);
    mLevels[at] = std::clamp(PixelToLevel(y), 0.0f, 1.0f);
    mRandomX[at] = 0.0f;
    mRandomY[at] = 0.0f;
    if (at < mMarkers.size())
        mMarkers[at]->SetAmounts(0.0f, 0.0f);
    // Relative times are distances from the previous point, so the new point splits its
    // neighbour's distance and later points stay put: a next of 0.5 and a new time of 0.2 leave
    // 0.3. With rates the distance is 1 minus the value, so a new 0.8 turns 0.5 into 0.7.
    if (mXRelative && k != last) {
        float& next = mTimes[at + 1];
        next = mUsingRates ? std::clamp(1.0f - mTimes[at] + next, 0.0f, 1.0f) : next - mTimes[at];
    }
    if (k > 0 && k <= CurveCount())
        mSegmentCurves[at - 1] = leftCurve;
    if (k < CurveCount())
        mSegmentCurves[at] = rightCurve;
    // Listeners hear of the point when the arrays are updated but the components not yet placed.
    // They must not add a listener from this callback, as that could invalidate the iteration.
    for (EnvelopeListener* listener : mListeners)
        listener->PointAdded(k);
    PlacePointsAndSegmentsFrom(std::max(k - 1, 0));
    // The model is written last and on request; SetNumberOfPoints passes false so that a change
    // coming from the model is not echoed.
    if (notify)
        OnPointAdded(k);
    return k;
}

void IMultiPointEnvelopeEditor::RemovePoint(int index, bool notify)
{
    if (mPointCount <= mMinPoints || index < 0)
        return;
    // Lets any point before the last through. The last one goes only when it is unconstrained and
    // CanRemoveLastPoint agrees; a larger index is refused.
    if (index >= Last() && (index != Last() || mConstrainedLastPoint || !CanRemoveLastPoint()))
        return;
    bool allowed = true;
    for (EnvelopeListener* listener : mListeners)
        allowed = listener->PointRemoving(index) && allowed;
    if (!allowed)
        return;
    const auto i = static_cast<std::size_t>(index);
    // The reverse of the split in AddPoint: distances 0.2 and 0.3 merge into 0.5, and rates 0.8
    // and 0.7 into 0.5, so the following points keep their place.
    if (mXRelative && index != Last()) {
        float& next = mTimes[i + 1];
        next = mUsingRates ? std::clamp(next - 1.0f + mTimes[i], 0.0f, 1.0f) : next + mTimes[i];
    }
    for (int j = index; j < Last(); ++j) {
        const auto u = static_cast<std::size_t>(j);
        mTimes[u] = mTimes[u + 1];
        mLevels[u] = mLevels[u + 1];
        mRandomX[u] = mRandomX[u + 1];
        mRandomY[u] = mRandomY[u + 1];
    }
    // Drops the curve right of the removed point; the one on its left then spans the joined
    // segment. With 5 points, removing index 2 copies curve 3 into slot 2. The bound uses the
    // count before the removal, so it must stay ahead of the decrement.
    for (int s = index; s <= mPointCount - 3; ++s)
        mSegmentCurves[static_cast<std::size_t>(s)] = mSegmentCurves[static_cast<std::size_t>(s + 1)];
    removeChildComponent(mPoints.back().get());
    mPoints.pop_back();
    if (!mSegments.empty()) {
        removeChildComponent(mSegments.back().get());
        mSegments.pop_back();
    }
    // True when there is one marker per point, and false when randomness is not shown and the list
    // is empty.
    if (static_cast<int>(mMarkers.size()) >= mPointCount) {
        removeChildComponent(mMarkers.back().get());
        mMarkers.pop_back();
    }
    --mPointCount;
    if (mSelectedPoint >= mPointCount)
        mSelectedPoint = std::max(0, mPointCount - 1);
    PlacePointsAndSegmentsFrom(std::max(index - 1, 0));
    // After removing point 0 this asks for -1, which SelectPoint ignores. The clamp above is what
    // keeps the selection in range in that case.
    SelectPoint(index - 1, true);
    if (notify)
        OnPointRemoved(index);
}

void IMultiPointEnvelopeEditor::MovePoint(int x, int y, int i, bool sendNow, bool shiftHeld)
{
    if (i < 0 || i >= mPointCount)
        return;
    // A relative move carries the following points along. The wider limit in ConstrainX applies
    // where they can really give way: with relative times, or with absolute times and a free last
    // point.
    const bool relative = mForceRelativeMove || shiftHeld;
    const bool relativeLimit = relative && (mXRelative || (!mUsingRates && !mConstrainedLastPoint));
    const int cx = ConstrainX(i, x, relativeLimit);
    const auto at = static_cast<std::size_t>(i);
    const float old = mTimes[at];
    float t = PixelToTime(cx, i - 1);
    // Absolute times must not decrease along the chain, and converting from whole pixels could
    // land just below the previous point.
    if (!mUsingRates && !mXRelative && i > 0)
        t = std::max(t, mTimes[at - 1]);
    mTimes[at] = t;
    const float delta = t - old;
    // The next distance takes up the change so that later points stay put: moving from 0.3 to 0.35
    // turns a next of 0.4 into 0.35.
    if (!relative && mXRelative && i != Last()) {
        mTimes[at + 1] -= delta;
        SendPoint(i + 1);
    }
    const int cy = ConstrainY(i, y);
    mLevels[at] = mHasLevel ? std::clamp(PixelToLevel(cy), 0.0f, 1.0f) : 0.5f;
    PlacePoint(i);
    EmitPointMoved(i);
    if (relative) {
        // Later points are stored as distances, so they follow without a change of value; they
        // just need placing and announcing.
        if (mXRelative) {
            PlacePointsAndSegmentsFrom(i);
            for (int j = i; j < mPointCount; ++j)
                EmitPointMoved(j);
        } else if (!mUsingRates && !mConstrainedLastPoint && i > 0 && CentreX(i) > CentreX(i - 1)) {
            for (int j = i + 1; j <= Last(); ++j) {
                const auto u = static_cast<std::size_t>(j);
                // Runs from left to right because the lower limit is the previous point's already
                // shifted time. A delta of 0.1 moves 0.5 to 0.6, while 0.95 stops at 1.
                mTimes[u] = mTimes[u] + delta < mTimes[u - 1] ? mTimes[u - 1] : std::min(mTimes[u] + delta, 1.0f);
                SendPoint(j);
                EmitPointMoved(j);
            }
            PlacePointsAndSegmentsFrom(i);
        }
    }
    if (sendNow)
        SendPoint(i);
}

int IMultiPointEnvelopeEditor::ConstrainX(int index, int x, bool relative)
{
    // The first point is pinned to the left edge, as PlacePoint also assumes.
    if (index <= 0)
        return 0;
    const int width = getWidth();
    int upper = 0;
    if (index >= Last()) {
        if (mConstrainedLastPoint)
            return width;
        upper = width;
    } else if (!relative) {
        upper = CentreX(index + 1);
    } else if (mXRelative) {
        // The move may use up the room right of the last point: with a width of 400, this point at
        // 100 and the last at 350, the limit is 150.
        upper = CentreX(index) + width - CentreX(Last());
    } else {
        // Once the last point touches the right edge nothing can be pushed further, so the next
        // point becomes the limit again.
        upper = CentreX(Last()) == width ? CentreX(index + 1) : width;
    }
    return x >= upper ? upper : std::max(x, CentreX(index - 1));
}

void IMultiPointEnvelopeEditor::StoreSegmentCurve(int index)
{
    if (index < 0 || index >= CurveCount() || index >= static_cast<int>(mSegments.size()))
        return;
    // Maps a tension between -mMaxTension and mMaxTension to 0 ... 1. With a maximum of 10, -10
    // gives 0, 0 gives 0.5 and 5 gives 0.75. A maximum of 0 stores 0 instead of dividing by it.
    mSegmentCurves[static_cast<std::size_t>(index)] =
        mMaxTension == 0.0f ? 0.0f
                            : (mMaxTension + mSegments[static_cast<std::size_t>(index)]->GetTension()) / (2.0f * mMaxTension);
}

// Brings the component of point i to its stored values, then tells the signal and the listeners.
// The component must exist before mPointCount includes it in a call, as the check goes by the
// count and not by the vector.
void IMultiPointEnvelopeEditor::PlacePoint(int i)
{
    if (i < 0 || i >= mPointCount)
        return;
    const int cy = LevelToPixel(i);
    // The first point and a constrained last point sit on the edges whatever time is stored for
    // them.
    const int cx = i == 0 ? 0 : (i == Last() && mConstrainedLastPoint ? getWidth() : TimeToPixel(i));
    DraggablePoint* point = mPoints[static_cast<std::size_t>(i)].get();
    point->SetPosition({cx, cy});
    NotifyPointMoved(i);
    for (EnvelopeListener* listener : mListeners)
        listener->PointPlaced(point, i);
    if (static_cast<std::size_t>(i) < mMarkers.size()) {
        RandomnessMarker& marker = *mMarkers[static_cast<std::size_t>(i)];
        marker.CentreOn({cx, cy});
        marker.SetAmounts(mRandomX[static_cast<std::size_t>(i)], mRandomY[static_cast<std::size_t>(i)]);
    }
    RebuildPath();
}

void IMultiPointEnvelopeEditor::SelectPoint(int index, bool)
{
    if (index < 0 || index >= mPointCount)
        return;
    // The old mark is cleared before the new one is set, so selecting the same point again leaves
    // it marked. The range check covers a selection left over from a longer chain.
    if (mSelectedPoint >= 0 && mSelectedPoint < mPointCount) {
        mPoints[static_cast<std::size_t>(mSelectedPoint)]->SetCircled(false);
        if (static_cast<std::size_t>(mSelectedPoint) < mMarkers.size())
            mMarkers[static_cast<std::size_t>(mSelectedPoint)]->SetHighlighted(false);
    }
    mSelectedPoint = index;
    mPoints[static_cast<std::size_t>(index)]->SetCircled(true);
    if (static_cast<std::size_t>(index) < mMarkers.size())
        mMarkers[static_cast<std::size_t>(index)]->SetHighlighted(true);
}

void IMultiPointEnvelopeEditor::SetBipolar(bool bipolar)
{
    if (bipolar == mBipolar)
        return;
    // The points keep their places, so redrawing the path is enough.
    mBipolar = bipolar;
    RebuildPath();
}

void IMultiPointEnvelopeEditor::NotifyPointMoved(int i) { (*mPointMovedSignal)(i); }

// The overridable announcement of an edit. PlacePoint calls NotifyPointMoved directly, so plain
// placing does not pass through an override.
void IMultiPointEnvelopeEditor::EmitPointMoved(int i) { NotifyPointMoved(i); }

void IMultiPointEnvelopeEditor::OnPointAdded(int i)
{
    // The insertion is announced first, then the count, then the values from i on, as their
    // indices have shifted.
    SendAddedPoint(i);
    SendPointCount();
    SendPointsFrom(i);
}

void IMultiPointEnvelopeEditor::OnPointRemoved(int i)
{
    SendRemovedPoint(i);
    SendPointCount();
    SendPointsFrom(i);
}

void IMultiPointEnvelopeEditor::SendPointsFrom(int first)
{
    // The segment left of the first changed point has a new end, so its curve is sent as well.
    if (first > 0)
        SendSegment(first - 1);
    for (int i = first; i < Last(); ++i) {
        SendPoint(i);
        SendSegment(i);
        SendRandomness(i);
    }
    // The last point has no segment on its right, so it is sent outside the loop. With 5 points
    // and first = 2 the order is segment 1, points 2 and 3 with their segments, then point 4.
    SendPoint(Last());
    SendRandomness(Last());
}

// --- gestures -------------------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre,
                                               const juce::MouseEvent& e)
{
    MovePoint(centre.x, centre.y, index, !mSetValueOnMouseUp, e.mods.isShiftDown());
    mLastDragIndex = index;
    // Taken after the move, so this is the position within the limits and can differ from the
    // mouse.
    mLastDragX = TimeToPixel(index);
    // The event is valid just during the callback, so a copy is kept.
    mLastDragEvent = std::make_unique<juce::MouseEvent>(e);
    // The drag a point handled is the editor's drag for its listeners.
    ForEachListener([&](DeclarativeUI::ISmartComponentListener* listener) { listener->onSmartComponentMouseDrag(this, e); });
}

void IMultiPointEnvelopeEditor::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    mEditedPoint = index;
    // The press merely marks the removal, which OnPointReleased carries out. Point 0 is not
    // marked.
    if (index > 0 && index < mPointCount && IsPopupCombination(e.mods))
        mRemoveOnRelease = true;
}

void IMultiPointEnvelopeEditor::OnPointReleased(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    // In this mode the drag moved the point with sendNow off, so its final value goes out here.
    if (mSetValueOnMouseUp)
        SendPoint(index);
    if (mRemoveOnRelease) {
        RemovePoint(index, true);
        mRemoveOnRelease = false;
    }
    ForEachListener([&](DeclarativeUI::ISmartComponentListener* listener) { listener->onSmartComponentMouseUp(this, e); });
}

void IMultiPointEnvelopeEditor::OnPointEntered(DraggablePoint*, int index, const juce::MouseEvent&)
{
    // Hovering selects the point for the time being, and OnPointExited restores the index saved
    // here. A press in between stores the pressed point instead, so that one stays selected after
    // the mouse leaves.
    mEditedPoint = mSelectedPoint;
    SelectPoint(index, true);
}

void IMultiPointEnvelopeEditor::OnPointExited(DraggablePoint*, int, const juce::MouseEvent&)
{
    SelectPoint(mEditedPoint, true);
}

void IMultiPointEnvelopeEditor::OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&)
{
    if (index < 0 || index >= mPointCount)
        return;
    // A bipolar envelope rests in the middle, a unipolar one at the bottom. The time is left
    // alone.
    mLevels[static_cast<std::size_t>(index)] = mBipolar || !mHasLevel ? 0.5f : 0.0f;
    SendPoint(index);
    PlacePoint(index);
    EmitPointMoved(index);
}

DraggablePoint* IMultiPointEnvelopeEditor::GetDraggedPoint(int index)
{
    // Point 0 is answered with null just like an index out of range.
    if (index <= 0 || index >= static_cast<int>(mPoints.size()))
        return nullptr;
    return mPoints[static_cast<std::size_t>(index)].get();
}

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    SmartComponent::mouseDown(e);
    if (!mEditable || !e.mods.isLeftButtonDown() || mPointCount >= mMaxPoints)
        return;
    // The same search as in AddPoint, done beforehand because the curve of the segment to be split
    // must be read before the insertion shifts the array. The left part inherits that curve and
    // the right part starts straight.
    int c = mPointCount;
    for (int j = 0; j < mPointCount; ++j)
        if (CentreX(j) > e.x) {
            c = j;
            break;
        }
    const float leftCurve = c > 0 && c < mPointCount ? mSegmentCurves[static_cast<std::size_t>(c - 1)] : 0.5f;
    mDraggedPoint = AddPoint(e.x, e.y, true, leftCurve, 0.5f);
    SelectPoint(mDraggedPoint, true);
    // Hands the press to the new point so that the same gesture goes on as a drag. JUCE keeps
    // sending the drag and release to the component that was pressed, this editor, which is why
    // mouseDrag and mouseUp forward them too.
    if (mDraggedPoint >= 0 && mDraggedPoint < mPointCount)
        mPoints[static_cast<std::size_t>(mDraggedPoint)]->mouseDown(e);
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    SmartComponent::mouseDrag(e);
    if (mDraggedPoint >= 0 && mDraggedPoint < mPointCount)
        mPoints[static_cast<std::size_t>(mDraggedPoint)]->mouseDrag(e);
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    SmartComponent::mouseUp(e);
    if (!mEditable)
        return;
    if (mDraggedPoint >= 0 && mDraggedPoint < mPointCount)
        mPoints[static_cast<std::size_t>(mDraggedPoint)]->mouseUp(e);
    // Ends the forwarding, so a later drag is not passed to a point from an earlier gesture.
    mDraggedPoint = -1;
}

} // namespace Ondrel::JuceOndrelLib
