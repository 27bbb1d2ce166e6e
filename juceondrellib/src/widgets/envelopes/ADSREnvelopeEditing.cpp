// The ADSR editor's model: parameter values as pixels, the points' placement, drags and bends.
#include "widgets/envelopes/ADSREnvelope.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "mapping/PotardMappingVariant.h"
#include "widgets/envelopes/EnvelopeShape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// For these roles UpdateValue stores a height in pixels above the editor's bottom edge, not the
// parameter's own value.
bool IsLevelRole(int role)
{
    using E = ADSREnvelope;
    return role == E::kSustain || role == E::kPeak || role == E::kInitialPeak || role == E::kReleaseLevel ||
           role == E::kAmplitudeStart || role == E::kFeedbackValue;
}

bool IsTimeRole(int role)
{
    using E = ADSREnvelope;
    return role == E::kAttack || role == E::kDecay || role == E::kRelease || role == E::kDelay;
}

// A pixel distance as an int; values out of any screen's range are held at its edge.
int Pixels(float v)
{
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined behaviour; large marker values such as FLT_MAX in mValues would otherwise reach
    // it. The cast drops the fraction.
    return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// The time parameter of the stage that ends at point i (1 ... 4).
int TimeRoleOfPoint(int i)
{
    using E = ADSREnvelope;
    switch (i) {
    case 1: return E::kDelay;
    case 2: return E::kAttack;
    case 3: return E::kDecay;
    default: return E::kRelease;
    }
}

} // namespace

// Halves the size in integers, so an odd-sized point has its centre rounded towards its top left
// corner.
juce::Point<int> ADSREnvelope::Centre(int i) const
{
    const DraggablePoint& p = *mPoints[static_cast<std::size_t>(i)];
    return {p.getX() + p.getWidth() / 2, p.getY() + p.getHeight() / 2};
}

// Keeps the current y, so times and levels can be placed independently of each other; SetCentreY
// does the same for x.
void ADSREnvelope::SetCentreX(int point, int x)
{
    DraggablePoint& p = GetPoint(point);
    p.SetPosition({x, Centre(point).y});
}

void ADSREnvelope::SetCentreY(int point, int y)
{
    DraggablePoint& p = GetPoint(point);
    p.SetPosition({Centre(point).x, y});
}

// Turns a mapping position from 0 to 1 into the parameter's own units. A custom mapping already
// returns such units; the other mappings return a share of the range, so with a minimum of 2, a
// maximum of 10 and a mapped 0.5 the result is 6.
float ADSREnvelope::Real(int role, float x)
{
    const MappingTools::PotardMappingVariant& m = GetParameterController(IdOf(role)).GetMapping();
    if (m.IsCustom())
        return m->Map(x);
    return m.GetMin() + (m.GetMax() - m.GetMin()) * m->Map(x);
}

// The reverse of Real, with the flip of the mapping undone as well, so the result can be written
// to the parameter directly. Values outside the range of a mapping that is not custom are held at
// its ends.
float ADSREnvelope::Unmap(int role, float value)
{
    const MappingTools::PotardMappingVariant& m = GetParameterController(IdOf(role)).GetMapping();
    float u = 0.0f;
    if (m.IsCustom())
        u = m->Unmap(value);
    else {
        const float range = m.GetMax() - m.GetMin();
        // A range whose ends coincide would divide by zero, so it counts as position 0.
        u = m->Unmap(range != 0.0f ? (std::clamp(value, m.GetMin(), m.GetMax()) - m.GetMin()) / range : 0.0f);
    }
    return Clamp01(m.IsFlipped() ? 1.0f - u : u);
}

// Converts a share of a stage's full width into a parameter value when widths follow real time.
// The longest time is at mapping position 1, or at 0 for a flipped mapping; if it is 10, a share
// of 0.25 becomes the time 2.5, which Unmap turns into the normalised value. An unbound role gets
// its share back unchanged.
float ADSREnvelope::ShareToNormalised(int role, float share)
{
    if (!Bound(role))
        return share;
    const bool reversed = GetParameterController(IdOf(role)).GetMapping().IsFlipped();
    return Unmap(role, Real(role, reversed ? 0.0f : 1.0f) * share);
}

// Reads the parameter and stores it in the unit the drawing needs: pixels for levels and times, a
// bend for curves, an index or a fraction for the feedback roles. Returns whether the stored value
// changed, so callers can skip the placement. An unbound role keeps the value it had, which
// LayoutChildren fills in.
bool ADSREnvelope::UpdateValue(int role)
{
    if (!Bound(role))
        return false;
    DeclarativeUI::IParameterController& controller = GetParameterController(IdOf(role));
    const float n = controller.GetValue();
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float d = static_cast<float>(StageCount());
    float value = 0.0f;
    if (IsLevelRole(role)) {
        // Leaves room for the point's own size. With a height of 100 and a point of 10, bipolar
        // levels run from 5 to 95 and the others from 0 to 95. OnPointDragged inverts exactly
        // these two formulas, so they have to change together.
        const float p = static_cast<float>(mPoints[0]->getHeight());
        value = mBipolar ? (h - p) * n + p / 2.0f : (h - p / 2.0f) * n;
    } else if (IsTimeRole(role)) {
        // What the sustain leaves is divided equally among the stages as their largest width. With
        // a width of 500, a sustain of 100 and 4 stages, a value of 0.25 gives 25 pixels, or 75
        // when the parameter is a rate.
        const float span = w - mSustainWidth;
        if (!mLinearTime)
            value = span * (mUsingRates ? 1.0f - n : n) / d;
        else {
            // In linear time the width follows the real time instead of the parameter's position:
            // if the longest time is 10, a time of 2.5 takes a quarter of the stage's largest
            // width. The flip is undone first because Real expects an unflipped position.
            const bool reversed = controller.GetMapping().IsFlipped();
            const float full = Real(role, reversed ? 0.0f : 1.0f);
            const float real = Real(role, Clamp01(reversed ? 1.0f - n : n));
            // A full stage of real time 0 (a reversed range starting at 0) is drawn with no width.
            if (full == 0.0f)
                value = 0.0f;
            else
                value = span * (mUsingRates ? full - real : real) / (d * full);
        }
    } else if (role == kAttackCurve || role == kDecayCurve || role == kReleaseCurve) {
        const bool reversed = controller.GetMapping().IsFlipped();
        value = Real(role, Clamp01(reversed ? 1.0f - n : n));
        // Rounding in the mapping can leave a tiny bend; it is stored as exactly 0.
        if (std::abs(value) < 1e-5f)
            value = 0.0f;
    } else if (role == kFeedbackPhase) {
        const int index = controller.GetItemIndex();
        // Without a delay stage the items after the first are numbered one lower, so they are
        // shifted to match the numbering with a delay: index 2 becomes 3, while 0 stays 0.
        value = static_cast<float>(index != 0 && !mHasDelay ? index + 1 : index);
    } else if (role == kFeedbackPhasePosition) {
        value = n;
    }
    float& stored = mValues[static_cast<std::size_t>(role)];
    const bool changed = stored != value;
    stored = value;
    return changed;
}

// Moves the points that depend on one role. A time role also moves the later points, since each x
// is counted from the point before it; with onlyThis the loop stops after the first stage and the
// later points stay where they are.
void ADSREnvelope::UpdatePosition(int role, bool onlyThis)
{
    const int h = getHeight();
    // Stored levels grow upwards and component coordinates downwards, hence the subtraction from
    // the height.
    const auto levelY = [&](int r) { return h - Pixels(mValues[static_cast<std::size_t>(r)]); };
    int stage = -1; // the time stage the placement continues with
    switch (role) {
    case kSustain: SetCentreY(3, levelY(role)); break;
    case kPeak: SetCentreY(2, levelY(role)); break;
    case kInitialPeak: SetCentreY(1, levelY(role)); break;
    case kReleaseLevel:
        SetCentreY(4, levelY(role));
        // Without a level of its own the first point follows the release level, so the envelope
        // starts at the height where it ends.
        if (!mHasAmplitudeStart)
            SetCentreY(0, levelY(role));
        break;
    case kAmplitudeStart:
        SetCentreY(0, levelY(role));
        stage = kDelay;
        break;
    case kDelay:
    case kAttack:
    case kDecay:
    case kRelease: stage = role; break;
    default: break;
    }
    // The stages in their order along x: each starts where the previous one ends.
    for (; stage >= 0; stage = onlyThis ? -1 : stage) {
        // Each case names the next stage, and the loop's step replaces it with -1 when onlyThis is
        // set. A segment is updated after its right end has been placed, because its handle is
        // computed from both ends.
        switch (stage) {
        case kDelay:
            SetCentreX(1, Pixels(mValues[kDelay]));
            stage = kAttack;
            break;
        case kAttack:
            SetCentreX(2, Centre(1).x + Pixels(mValues[kAttack]));
            UpdateSegment(0);
            stage = kDecay;
            break;
        case kDecay:
            SetCentreX(3, Centre(2).x + Pixels(mValues[kDecay]));
            UpdateSegment(1);
            stage = kRelease;
            break;
        default:
            // The sustain lies between points 3 and 4, so its width is added to the release's. The
            // sum is formed before the fraction is dropped.
            SetCentreX(4, Centre(3).x + Pixels(mValues[kRelease] + mSustainWidth));
            UpdateSegment(2);
            stage = -1;
            break;
        }
    }
    // Most level changes skip the loop above, so the segments that touch the moved point are
    // refreshed here. The comparison relies on the numeric order of the roles.
    if (mAllowCurveEdition && role <= kReleaseLevel)
        RefreshSegmentsAround(role);
    repaint();
}

// Segment k joins points k + 1 and k + 2. The peak, at point 2, therefore touches segments 0 and
// 1, and the sustain, at point 3, segments 1 and 2.
void ADSREnvelope::RefreshSegmentsAround(int role)
{
    switch (role) {
    case kAttack:
    case kPeak: UpdateSegment(0); UpdateSegment(1); break;
    case kDelay:
    case kAttackCurve:
    case kInitialPeak: UpdateSegment(0); break;
    case kRelease:
    case kReleaseCurve:
    case kReleaseLevel: UpdateSegment(2); break;
    case kDecay:
    case kSustain:
    case kDecayCurve: UpdateSegment(1); UpdateSegment(2); break;
    default: break;
    }
}

void ADSREnvelope::UpdateViewFromModel(DeclarativeUI::ParamId paramId)
{
    // The loop runs through all roles because one parameter may be bound to several. UpdateValue
    // stands before the release test, so a value is stored even while the release still holds
    // FLT_MAX and placement has to wait.
    for (int role = 0; role < kRoleCount; ++role)
        if (IdOf(role) == paramId && paramId != DeclarativeUI::kNoParamId && UpdateValue(role) &&
            mValues[kRelease] != FLT_MAX)
            UpdatePosition(role, false);
    MarkDirty();
    repaint();
}

void ADSREnvelope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    // Has to be set before the values are read, as UpdateValue subtracts it from the width; the
    // same goes for the size of the points, which enters the level formulas.
    mSustainWidth = w * mSustainSize / static_cast<float>(StageCount());
    const int side = static_cast<int>(GetScale() * mPointSize);
    for (auto& point : mPoints)
        point->setSize(side, side);
    for (int role = 0; role < kRoleCount; ++role) {
        // Unbound roles get a fixed shape: the peak at the top, the other listed levels at the
        // bottom, or in the middle when bipolar, and times with no width.
        if (Bound(role))
            UpdateValue(role);
        else if (role == kPeak)
            mValues[kPeak] = h - static_cast<float>(side / 2);
        else if (role == kAmplitudeStart || role == kInitialPeak || role == kReleaseLevel || role == kFeedbackValue)
            mValues[static_cast<std::size_t>(role)] = mBipolar ? h / 2.0f : 0.0f;
        else
            mValues[static_cast<std::size_t>(role)] = 0.0f;
        // An early pass may use values of later stages that are not refreshed yet. Each time role
        // places the points after it again, so the x positions are right once the loop ends.
        UpdatePosition(role, false);
    }
    // The loop leaves the first point's x alone, so it is pinned to the left edge here.
    SetCentreX(0, 0);
    MarkDirty();
    repaint();
}

void ADSREnvelope::Write(int role, bool notify, float value)
{
    if (!Bound(role))
        return;
    SetParamIdValue(IdOf(role), notify, value);
    EmitParameterValueChangedWithParamId(static_cast<int>(IdOf(role)), value);
}

void ADSREnvelope::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent&)
{
    if (index == 0 && !mHasAmplitudeStart)
        return;
    if (Bound(kEditedPoint)) {
        // The edited index counts from the first point that can be dragged. Point 2 gives 1
        // without an amplitude start and 2 with one, because point 0 then takes index 0.
        const int k = index + (mHasAmplitudeStart ? 1 : 0) - 1;
        SetParamIdValue(IdOf(kEditedPoint), false, static_cast<float>(k) / static_cast<float>(StageCount()));
        EmitDiscreteParameterValueChanged(k);
    }
    // Drags measure the stage's width from this x, taken once at the press.
    if (index > 0)
        mDragOrigin = static_cast<float>(Centre(index - 1).x);
}

void ADSREnvelope::OnPointReleased(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    if (index != 0)
        ForEachListener([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseUp(this, e); });
}

// Limits the pointer's position, turns it into a share of the stage's full width and then into
// parameter values. A plain drag changes one stage and lets the later points shift along; a shift
// drag also writes the following stage, so that what one gains the other loses and the later
// points stay in place.
void ADSREnvelope::OnPointDragged(DraggablePoint* point, int i, juce::Point<int> centre, const juce::MouseEvent& e)
{
    const bool shift = mShiftDragEnable && e.mods.isShiftDown();
    if (i == 0 && !mHasAmplitudeStart)
        return;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float d = static_cast<float>(StageCount());
    const float span = w - mSustainWidth;
    const auto cx = [this](int k) { return static_cast<float>(Centre(k).x); };
    const float px = static_cast<float>(centre.x);
    float x = 0.0f;
    if (i != 0) {
        const float limit = shift && i <= 3 ? cx(i + 1) : w;
        // Written out because std::clamp requires ordered bounds. If the bounds cross, the upper
        // one wins.
        x = px >= limit ? limit : std::max(px, cx(i - 1));
        if (shift) {
            // No stage may grow past its full width.
            const float t = span / d;
            float lo = 0.0f, hi = w;
            // With a full stage width of 100, point 1 at 50 and point 3 at 180, point 2 may move
            // between 80 and 150: further left the decay would be too wide, further right the
            // attack.
            switch (i) {
            case 1: lo = cx(2) - t; hi = t; break;
            case 2: lo = cx(3) - t; hi = cx(1) + t; break;
            case 3: lo = cx(4) - t; hi = cx(2) + t; break;
            default: lo = cx(3); hi = cx(3) + t; break;
            }
            lo = std::clamp(lo, 0.0f, w);
            hi = std::clamp(hi, 0.0f, w);
            x = x >= hi ? hi : std::max(x, lo);
        }
    }
    const float g = i == 4 && mSustainStyle == SustainStyle::kLine ? mSustainWidth : 0.0f;
    // The inverse of the width formula in UpdateValue: with 400 pixels shared by 4 stages, a
    // distance of 50 is a share of 0.5. An editor no wider than its sustain gives 0 instead of a
    // division by zero.
    const auto share = [&](float pixels) { return span > 0.0f ? Clamp01(pixels * d / span) : 0.0f; };
    float first = share(x - (g + mDragOrigin));
    const float next = i < 4 ? cx(i + 1) : w;
    float second = shift ? share((next - x) - g) : 0.0f;
    // Computed before the inversion for rates below, so it grows with the dragged distance in both
    // modes.
    mLastDragX = static_cast<int>(w * 0.25f * first + (i == 0 ? 0.0f : cx(i - 1)));
    mLastDragIndex = i;
    mLastDragEvent = std::make_unique<juce::MouseEvent>(e);
    if (mUsingRates) {
        first = 1.0f - first;
        if (shift)
            second = 1.0f - second;
    }
    const float p = static_cast<float>(point->getHeight());
    const float lo = mBipolar ? p / 2.0f : 0.0f;
    const float sub = mBipolar ? p : p / 2.0f;
    // With a height of 100, a point of 10 and a bipolar range, a centre at y 50 gives (100 - 50 -
    // 5) / 90 = 0.5. The test avoids a division by zero when the height equals the reserved part.
    const float level = h - sub != 0.0f ? Clamp01((h - static_cast<float>(centre.y) - lo) / (h - sub)) : 0.0f;
    if (i != 0 && mLinearTime) {
        first = ShareToNormalised(TimeRoleOfPoint(i), first);
        if (shift && i <= 3)
            second = ShareToNormalised(TimeRoleOfPoint(i + 1), second);
    }
    switch (i) {
    case 0: Write(kAmplitudeStart, true, level); break;
    case 1:
        // The following stage goes first and without notification; reading it back at once keeps
        // its stored width in step with the parameter before the dragged point is placed.
        if (shift) {
            Write(kAttack, false, second);
            UpdateValue(kAttack);
        }
        Write(kDelay, !shift, first);
        // The delay was written without notification, so point 1 is placed by hand. Point 2 stays,
        // because the attack has taken up the difference.
        if (shift && Bound(kDelay)) {
            UpdateValue(kDelay);
            SetCentreX(1, Pixels(mValues[kDelay]));
            if (mAllowCurveEdition)
                UpdateSegment(0);
            repaint();
        }
        Write(kInitialPeak, true, level);
        break;
    case 2:
    case 3: {
        const int stage = TimeRoleOfPoint(i);
        if (shift) {
            Write(TimeRoleOfPoint(i + 1), false, second);
            UpdateValue(TimeRoleOfPoint(i + 1));
        }
        // The dragged stage is always reported: the host follows the gesture.
        Write(stage, true, first);
        if (shift) {
            UpdateValue(stage);
            // Places the dragged point alone; a full cascade would recompute the later points,
            // which a shift drag keeps still.
            UpdatePosition(stage, true);
        }
        Write(i == 2 ? kPeak : kSustain, true, level);
        break;
    }
    default:
        Write(kRelease, true, first);
        Write(kReleaseLevel, true, level);
        break;
    }
    MarkDirty();
    ForEachListener([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseDrag(this, e); });
}

// --- segments ------------------------------------------------------------------------------------------

int ADSREnvelope::GetPointY(int pointIndex)
{
    // Index 0 means point 1, where segment 0 starts. Indices outside 0 to 2 give the bottom edge.
    return pointIndex >= 0 && pointIndex <= 2 ? Centre(pointIndex + 1).y : getHeight();
}

// The first bound curve parameter sets the limit for all three segments, so their ranges are
// expected to agree.
float ADSREnvelope::GetMaxBend()
{
    for (const int role : {kAttackCurve, kDecayCurve, kReleaseCurve})
        if (Bound(role))
            return GetParameterController(IdOf(role)).GetMapping().GetMax();
    return 0.95f;
}

void ADSREnvelope::OnSegmentPressed(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) {}

void ADSREnvelope::OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    const bool fine = (e.mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
    // Passes the whole offset since the press, not the step since the last event.
    segment->ApplyVerticalDrag(fine, static_cast<float>(juce::roundToInt(e.getOffsetFromDragStart().y)));
    NotifyBendChanged(index);
}

void ADSREnvelope::NotifyBendChanged(int index)
{
    if (index < 0 || index > 2 || mSegments[static_cast<std::size_t>(index)] == nullptr)
        return;
    // Needs the three curve roles to be numbered consecutively in the order of the segments.
    const int role = kAttackCurve + index;
    SetParamIdValue(IdOf(role), true, Unmap(role, mSegments[static_cast<std::size_t>(index)]->GetBend()));
}

void ADSREnvelope::ApplyBend(int index)
{
    NotifyBendChanged(index);
}

void ADSREnvelope::UpdateSegment(int index)
{
    if (index < 0 || index > 2)
        return;
    BendableSegment* segment = mSegments[static_cast<std::size_t>(index)];
    if (segment == nullptr)
        return;
    const float maxBend = GetMaxBend();
    const float stored = mValues[static_cast<std::size_t>(kAttackCurve + index)];
    // A curve value not read yet is FLT_MAX and counts as no bend; without this test the clamp
    // would turn it into the largest bend.
    const float bend = std::clamp(stored == FLT_MAX ? 0.0f : stored, -maxBend, maxBend);
    segment->SetBend(bend);
    const juce::Point<int> a = Centre(index + 1), b = Centre(index + 2);
    // The handle sits on the drawn curve at the middle of the segment: for ends at x 100 and 180
    // that is x 140, with the y the curve has there for the current bend.
    const int j = a.x + (b.x - a.x) / 2;
    const float y = EnvelopeShape::SegmentYOrStep(static_cast<float>(j), static_cast<float>(a.x), static_cast<float>(a.y),
                                                  static_cast<float>(b.x), static_cast<float>(b.y), bend);
    segment->setCentrePosition(j, static_cast<int>(y));
    segment->repaint();
}

} // namespace Ondrel::JuceOndrelLib
