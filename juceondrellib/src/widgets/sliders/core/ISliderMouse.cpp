// The slider's mouse, wheel and timer behaviour: gestures towards the
// parameter controller, drag steps, release positions, double-click reset,
// wheel steps, the automatic reset and the hover fade.
#include "ISlider.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::kNoParamId;

namespace {

// The parameter the press, drag, release and double click act on: the forced
// entry when there is one, else the first; showing another entry as the main
// one (SetMainParamIndex) does not move it.
DeclarativeUI::ParamId GestureParamId(const ISlider& slider)
{
    // A negative current index means that no entry is forced, and entry 0 is taken.
    const int current = slider.GetCurrentIndex();
    return slider.GetParamIdFromIdx(current >= 0 ? current : 0);
}

// The two floors and the many-items value are divided by the number of item steps, so they fix the
// pixels per item: 0.005 gives 200 pixels, 0.02 gives 50 and 0.0667 gives 15.
constexpr float kDiscreteFineFloor = 0.005f;
constexpr float kDiscreteFloor = 0.02f;
constexpr float kManyItemsSensitivity = 0.06666667f;
constexpr int kManyItems = 26;
constexpr float kWheelPixelsPerUnit = -20.0f;
constexpr float kSmoothWheelStep = 0.1f;
constexpr float kHoverStep = 0.16f;
constexpr float kReleaseThumbPixels = 8.0f;

bool IsExactlyShift(const juce::ModifierKeys& mods)
{
    // The mask drops the mouse button flags, so a held button does not matter, while Shift
    // together with Ctrl or Alt fails the test.
    return (mods.getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) == juce::ModifierKeys::shiftModifier;
}

// A change made outside a press (a double click comes after its release, a wheel turn has no
// press) is a gesture of its own towards the host; inside a press the press's gesture holds it.
class OwnEdit {
public:
    // With a press open the pointer stays null, which turns both the constructor and the
    // destructor into no-ops and keeps the begin and end calls paired.
    OwnEdit(IParameterController& controller, bool pressOpen) : mController(pressOpen ? nullptr : &controller)
    {
        if (mController != nullptr)
            mController->BeginEdit();
    }
    ~OwnEdit()
    {
        if (mController != nullptr)
            mController->EndEdit();
    }
    // A copy would call EndEdit a second time for one BeginEdit.
    OwnEdit(const OwnEdit&) = delete;
    OwnEdit& operator=(const OwnEdit&) = delete;

private:
    IParameterController* mController;
};

} // namespace

// --- JUCE entry points: failures are logged here, never thrown into the host --------

void ISlider::mouseDown(const juce::MouseEvent& e)
{
    Guarded("mouseDown", [&] { MouseDown(e); });
}

void ISlider::mouseDrag(const juce::MouseEvent& e)
{
    Guarded("mouseDrag", [&] { MouseDragStep(e); });
}

void ISlider::mouseUp(const juce::MouseEvent& e)
{
    Guarded("mouseUp", [&] { MouseUp(e); });
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    Guarded("mouseDoubleClick", [&] { MouseDoubleClick(e); });
}

void ISlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    Guarded("mouseWheelMove", [&] { MouseWheel(e, wheel); });
}

void ISlider::mouseEnter(const juce::MouseEvent& e)
{
    Guarded("mouseEnter", [&] { MouseEnter(e); });
}

void ISlider::mouseExit(const juce::MouseEvent& e)
{
    Guarded("mouseExit", [&] { MouseExit(e); });
}

void ISlider::mouseMove(const juce::MouseEvent& e)
{
    Guarded("mouseMove", [&] { MouseMove(e); });
}

bool ISlider::IsPopupMenuClick(const juce::ModifierKeys& mods)
{
    // Either flag is enough: Ctrl with the left button counts as much as the right button.
    // GetEffectiveSensitivity uses the same test to choose the fine sensitivity.
    return (mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
}

// --- positions --------------------------------------------------------------------------

int ISlider::LocalPosition(const juce::MouseEvent& e) const
{
    return mDragDirection == kHorizontal ? e.x : e.y;
}

float ISlider::ScreenPosition(const juce::MouseEvent& e) const
{
    // The event position is relative to the event's component, so it is converted through that
    // component; without one the position is taken as it is.
    const juce::Point<float> screen =
        e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal(e.position) : e.position;
    return mDragDirection == kHorizontal ? screen.x : screen.y;
}

// The offset is positive towards a higher value, which is right or up. Screen y grows downwards,
// hence the swapped subtraction for vertical sliders. An absolute drag measures in local pixels
// from the press, an incremental one in screen pixels from the last anchor that MouseDrag set.
float ISlider::GetDragOffset(const juce::MouseEvent& e) const
{
    const float position = mIncrementalDrag ? ScreenPosition(e) : static_cast<float>(LocalPosition(e));
    const float start = mIncrementalDrag ? mDragStartScreen : mDragStartLocal;
    return mDragDirection == kHorizontal ? position - start : start - position;
}

bool ISlider::IsAssigning()
{
    // Without entries there is no main parameter whose MIDI state could be asked for.
    if (GetEntries().empty())
        return false;
    return GetMidiAssignable(GetMainParamId()).IsAssignmentActive();
}

// --- press and drag ---------------------------------------------------------------------

void ISlider::MouseDown(const juce::MouseEvent& e)
{
    if (!IsActive())
        return;
    // Only a real mouse gets unbounded movement; touch and pen have no cursor to hide or to put
    // back. MouseUp repeats this condition before it places the cursor.
    if (mUnboundedDrag && e.source.isMouse())
        e.source.enableUnboundedMouseMovement(true, false);
    ParamId id = GestureParamId(*this);
    // An intercepted press opens no edit here and sets no drag anchor; the base class still gets
    // the event.
    if (!InterceptMouseEvent(kPress, e, id)) {
        mCurrentParamId = id;
        BeginDrag(e, id, GetDisplayValue(id));
    }
    SmartComponent::mouseDown(e);
}

void ISlider::BeginDrag(const juce::MouseEvent& e, ParamId id, float displayValue)
{
    IParameterController& controller = GetParameterController(id);
    // A drag that was taken over while its edit is still open continues that edit. A second
    // BeginEdit would have no matching EndEdit, since the release sends just one.
    if (!(mDragTakenOver && mEditOpen))
        controller.BeginEdit();
    mEditOpen = true;
    const PotardMappingVariant& m = GetEffectiveMapping(id);
    // Taken from the value before the drag changes it, in mapped units rather than in the 0 to 1
    // display range.
    mFineTuneRemainder = FineTuneRemainder(m.PositionToValue(displayValue), m);
    controller.SelectForMidiLearn(IsPopupMenuClick(e.mods), false);
    // During a MIDI assignment the press only selects the parameter. The edit is already open at
    // this point and MouseUp closes it, but no anchor is set because MouseDragStep will not move
    // the value.
    if (IsAssigning())
        return;
    // These fields are the anchor of an absolute drag: the value at the press and the positions it
    // was pressed at. MouseDrag computes from them until the sensitivity changes.
    mGuiOldValueNormalized = displayValue;
    mDragParamId = id;
    mDragSensitivity = GetEffectiveSensitivity(e, id);
    mDragStartScreen = ScreenPosition(e);
    mDragStartLocal = static_cast<float>(LocalPosition(e));
    mIncrementalDrag = false;
}

// Chooses the normalized change per pixel for this event. GetDragSensitivity may answer with a
// final value; if its magnitude is kNoSensitivity, the slider's own rules decide and only the sign
// of the answer is kept, a negative one inverting the drag.
float ISlider::GetEffectiveSensitivity(const juce::MouseEvent& e, ParamId id)
{
    const float answer = GetDragSensitivity(e, id);
    if (std::fabs(answer) != kNoSensitivity)
        return answer;
    IParameterController& controller = GetParameterController(id);
    const int items = controller.GetItemCount();
    // At least 2 items are required, so that steps is 1 or more wherever it divides below.
    const bool autoDiscrete = controller.IsDiscrete() && mDiscreteAutoSensitivity && items >= 2;
    const auto steps = static_cast<float>(items - 1);
    float d = mSensitivity;
    // One pixel moves the value by one part of the slider's length: 200 pixels give 0.005, so a
    // drag over the full length covers the full range. This comes before the fine-tune test, so
    // following the mouse has no fine mode.
    if (mFollowMouse) {
        const int length = mDragDirection == kHorizontal ? getWidth() : getHeight();
        // A slider of no length has no pixel to follow: its own sensitivity applies.
        if (length > 0)
            d = 1.0f / static_cast<float>(length);
    } else if (mFineTune && IsPopupMenuClick(e.mods)) {
        d = mFineSensitivity;
        if (autoDiscrete)
            d = std::max(d, kDiscreteFineFloor / steps);
    } else if (autoDiscrete) {
        // With 5 items the floor is 0.02 / 4 = 0.005, which beats a sensitivity of 0.004. Above 26
        // items the slider's own sensitivity is replaced: 31 items give 0.0667 / 30, about 0.0022
        // per pixel.
        d = items > kManyItems ? kManyItemsSensitivity / steps : std::max(d, kDiscreteFloor / steps);
    }
    return answer < 0.0f ? -d : d;
}

void ISlider::MouseDragStep(const juce::MouseEvent& e)
{
    if (!IsActive())
        return;
    // Whoever took the drag over moves the value, so only the base class hears of the event, and
    // mDraggedSincePress stays as it is.
    if (mDragTakenOver) {
        SmartComponent::mouseDrag(e);
        return;
    }
    // Set even when the value is not moved below, because the release reads it to place the cursor
    // and to start the hover fade-out.
    mDraggedSincePress = true;
    if (!IsAssigning() && !(mHighlighted && e.mods.isShiftDown())) {
        ParamId id = GestureParamId(*this);
        // The kind is normally kDrag; MouseWheel changes it for the length of its simulated drag,
        // so that the interceptor can tell the two apart.
        if (!InterceptMouseEvent(mDragEventKind, e, id)) {
            mCurrentParamId = id;
            // Computed again for every event, as a modifier may be pressed or let go in the middle
            // of a drag. MouseDrag compares it with the sensitivity stored at the press.
            const float sensitivity = GetEffectiveSensitivity(e, id);
            MouseDrag(e, id, true, false, GetDisplayValue(id), sensitivity);
        }
    }
    SmartComponent::mouseDrag(e);
}

// Turns the pointer position into a new value and returns it. An absolute drag adds the whole way
// from the press to the press value, so rounding does not build up: 25 pixels at 0.004 give a
// delta of 0.1. An incremental drag adds the way since the last anchor to the current value. With
// apply false nothing is written; with restart true the anchor is set here and the offset becomes
// 0.
float ISlider::MouseDrag(const juce::MouseEvent& e, ParamId id, bool apply, bool restart, float currentValue,
                         float sensitivity)
{
    if (mDragParamId != id || restart) {
        mDragParamId = id;
        mGuiOldValueNormalized = currentValue;
        mDragStartScreen = ScreenPosition(e);
        mDragStartLocal = static_cast<float>(LocalPosition(e));
        mDragSensitivity = sensitivity;
    } else if (sensitivity != mDragSensitivity) {
        // A fine-tune modifier came or went: go on step by step from here, no jump.
        mIncrementalDrag = true;
    }
    const float offset = GetDragOffset(e);
    const float base = mIncrementalDrag ? currentValue : mGuiOldValueNormalized;
    const float delta = offset * sensitivity;
    DragResult step = ApplyDragDelta(id, base, delta);
    float value = step.value;
    // fmod keeps the sign, so negative results are lifted by 1: 1.2 becomes 0.2 and -0.2 becomes
    // 0.8. An exact 1.0 wraps to 0. Only the main parameter wraps.
    if (mValueWrap && id == GetMainParamId()) {
        value = std::fmod(value, 1.0f);
        if (value < 0.0f)
            value += 1.0f;
    }
    // Must be read before the clamp, which would hide it. MouseWheel uses it to stop its offset
    // from growing at an end.
    mOutOfRange = value < 0.0f || value > 1.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    // Pushing past an end moves the anchor along, so that turning back acts at once.
    if (mUnboundedDrag && ((offset < 0.0f && value == 0.0f) || (offset > 0.0f && value == 1.0f)))
        step.reanchor = true;
    float result = value;
    // An unchanged value is not written again. The setter may round, so the value it returns is
    // used from here on instead of the requested one.
    if (apply && value != currentValue)
        result = SetNormalizedValue(id, GetEffectiveMapping(id), mFineSensitivity <= sensitivity, value);
    // When rounding gave back the base although another value was asked for, this anchor stays
    // put, so that small movements add up until one of them gets through.
    if (step.reanchor && !(result == base && value != base)) {
        mGuiOldValueNormalized = result;
        mDragStartLocal = static_cast<float>(LocalPosition(e));
    }
    LogDrag(result, sensitivity, delta, offset);
    // The screen anchor follows each step that changed something, also in an absolute drag that
    // does not read it. A later switch to incremental mode then starts from a small offset and not
    // from the whole way since the press.
    if (step.reanchor || result != base)
        mDragStartScreen = ScreenPosition(e);
    return result;
}

void ISlider::LogDrag(float result, float sensitivity, float delta, float offset) const
{
    // Asked first, so that a drag does not pay for building the message while the channel is off.
    if (!CSingleton<CLog>::GetInstance()->IsEnabled("gui_event", CLog::kNotice))
        return;
    OLOG("gui_event", CLog::kNotice, "ISlider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
         " - mParamFloatValue=", result, LogDetail::LogValue("inSensitivity", sensitivity),
         LogDetail::LogValue("mouseDiff", delta), LogDetail::LogValue("offset", offset));
}

// --- release ----------------------------------------------------------------------------

void ISlider::MouseUp(const juce::MouseEvent& e)
{
    mEditOpen = false;
    // Runs before mDraggedSincePress is cleared below, because ReleaseCursor needs to know whether
    // the press became a drag.
    if (mUnboundedDrag && e.source.isMouse())
        ReleaseCursor(e);
    // A drag can end with the pointer outside the slider; the fade-out then starts here.
    if (mHoverAnimation && !isMouseOver(false) && mDraggedSincePress)
        RestartHover(false);
    mDraggedSincePress = false;
    if (!IsActive())
        return;
    ParamId id = GestureParamId(*this);
    if (!InterceptMouseEvent(kRelease, e, id)) {
        GetParameterController(id).EndEdit();
        // Started after EndEdit, so the steps of the automatic reset fall outside the gesture of
        // the press.
        StartAutomaticReset();
    }
    mWheelDragOffset = 0.0f;
    // Forgetting the dragged parameter makes the next wheel turn set a fresh anchor instead of
    // going on from the one of this drag.
    if (mUseWheel)
        mDragParamId = kNoParamId;
    SmartComponent::mouseUp(e);
}

void ISlider::ReleaseCursor(const juce::MouseEvent& e)
{
    // The press position is the fallback. It holds for a click without a drag, and for a drag when
    // none of the branches below applies.
    juce::Point<int> point = e.getMouseDownScreenPosition();
    if (IsActive() && mDraggedSincePress) {
        // A release point supplied by the slider itself wins over the configured position.
        if (const auto own = GetOwnReleasePoint()) {
            point = localPointToGlobal(*own);
        } else if (mDragReleasePos == kMiddle) {
            point = localPointToGlobal(juce::Point<int>(getWidth() / 2, getHeight() / 2));
        } else if (mDragReleasePos == kValue &&
                   juce::roundToInt(e.position.getDistanceFrom(e.mouseDownPosition)) >= mReleaseThreshold) {
            // Before the reference height is known the thumb is taken as 8 pixels.
            const float thumb = mReferenceHeight > 0 ? kReleaseThumbPixels * static_cast<float>(getHeight()) /
                                                           static_cast<float>(mReferenceHeight)
                                                     : kReleaseThumbPixels;
            const juce::Point<float> centre = GetValueRect(GetDisplayValue(GetMainParamId()), thumb).getCentre();
            point = localPointToGlobal(juce::Point<int>(static_cast<int>(centre.x), static_cast<int>(centre.y)));
        }
    }
    SetMouseScreenPosition(e, point, true);
}

void ISlider::StartAutomaticReset()
{
    mResetTimer.Restart(GetDisplayValue(GetMainParamId()));
}

// Interpolates between the value at the release (fraction 1) and the default (fraction 0). From
// 0.8 to a default of 0.2, a fraction of 0.5 gives 0.5 * 0.6 + 0.2 = 0.5.
void ISlider::ResetTick(float fraction)
{
    const ParamId main = GetMainParamId();
    const float defaultValue = GetParameterController(main).GetDefaultValue();
    // A reversed slider shows mirrored values, so the default is mirrored before it is compared
    // with the displayed start value.
    const float target = mReverse ? 1.0f - defaultValue : defaultValue;
    const float value = fraction * (mResetTimer.GetStartValue() - target) + target;
    SetNormalizedValue(main, GetEffectiveMapping(main), false, value);
}

// --- double click -----------------------------------------------------------------------

void ISlider::MouseDoubleClick(const juce::MouseEvent& e)
{
    if (!IsActive() || IsAssigning())
        return;
    ParamId id = GestureParamId(*this);
    if (!InterceptMouseEvent(kDoubleClick, e, id)) {
        IParameterController& controller = GetParameterController(id);
        if (controller.IsResetable()) {
            mFineTuneRemainder = 0.0f;
            float target;
            // Ctrl comes first, then the custom value, then the parameter's default. Only the
            // default is mirrored for a reversed slider, since the custom value is already a
            // display value.
            if (e.mods.isCtrlDown()) {
                target = GetDisplayValue(id); // re-set, rounded to the coarse precision
            } else if (mHasCustomResetValue) {
                target = mCustomResetValue;
            } else {
                const float defaultValue = controller.GetDefaultValue();
                target = mReverse ? 1.0f - defaultValue : defaultValue;
            }
            const OwnEdit edit(controller, mEditOpen);
            // The stored value follows the reset, as a later absolute step would otherwise count
            // from the value before it.
            mGuiOldValueNormalized = SetNormalizedValue(id, GetEffectiveMapping(id), false, target);
        }
    }
    SmartComponent::mouseDoubleClick(e);
}

// --- wheel --------------------------------------------------------------------------------

void ISlider::MouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Momentum events that follow a flick are dropped and are not passed to the parent either.
    if (!IsActive() || wheel.isInertial)
        return;
    const double time = static_cast<double>(e.eventTime.toMilliseconds());
    // An event with the time stamp of the previous one is ignored, so that a repeated delivery
    // does not step twice.
    if (time == mLastWheelTime)
        return;
    mLastWheelTime = time;
    if (!mUseWheel) {
        juce::Component::mouseWheelMove(e, wheel); // the parent scrolls
        return;
    }
    float delta = wheel.deltaY;
    // Shift alone stands for horizontal scrolling: a horizontal slider reads the x delta, while a
    // vertical one leaves the event to the parent.
    if (IsExactlyShift(e.mods)) {
        if (mDragDirection != kHorizontal) {
            juce::Component::mouseWheelMove(e, wheel);
            return;
        }
        delta = wheel.deltaX;
    }
    // Undoes the system's reversed scrolling, so that the same turn of the wheel moves the value
    // the same way under both settings.
    if (wheel.isReversed)
        delta = -delta;
    // Sent before the accumulator below, so listeners also hear of small smooth events that do not
    // step the value.
    if (mMouseWheelMove)
        (*mMouseWheelMove)(delta > 0.0f ? 1 : 0);
    // Smooth devices send many small deltas, which are gathered up to 0.1: with events of 0.04 the
    // third one steps. The sum then restarts at 0 and the surplus of 0.02 is dropped.
    if (mDiscreteWheel && wheel.isSmooth) {
        mWheelAccumulator += delta;
        if (std::fabs(mWheelAccumulator) < kSmoothWheelStep)
            return;
        mWheelAccumulator = 0.0f;
    }
    ParamId id = GetMainParamId();
    if (InterceptMouseWheel(e, wheel, id))
        return;
    const ParamId main = GetMainParamId();
    if (mDiscreteWheel) {
        IParameterController& controller = GetParameterController(main);
        const OwnEdit edit(controller, mEditOpen);
        const int items = controller.GetItemCount();
        const float display = GetDisplayValue(main);
        if (items > 0) {
            // With 11 items and an item step of 2 the value moves by 2 / 10 = 0.2. A single item
            // gives a step of 0, which also avoids a division by zero.
            const float step = items > 1 ? static_cast<float>(mWheelItemStep) / static_cast<float>(items - 1) : 0.0f;
            SetMainParamValue(display + (delta < 0.0f ? -step : step));
        } else {
            const PotardMappingVariant& m = controller.GetMapping();
            // Without items the step is in mapped units: the position is converted to a value,
            // moved by the step and converted back, so the step keeps its size on a curved
            // mapping.
            const float y = m.PositionToValue(display) + (delta < 0.0f ? -mWheelMappedStep : mWheelMappedStep);
            SetMainParamValue(m.ValueToPosition(y));
        }
        return;
    }
    // The wheel runs as a drag: one wheel unit moves like 20 pixels.
    mIncrementalDrag = true;
    // Builds the mouse event of a drag by this offset. The x axis is negated because GetDragOffset
    // counts right and up as positive, so a negative offset raises the value on both axes. A wheel
    // delta of 0.1 gives -2 pixels, which at 0.004 per pixel is a delta of 0.008.
    const auto pseudoDrag = [&](float offset) {
        const juce::Point<float> position = mDragDirection == kHorizontal ? juce::Point<float>(-offset, 0.0f)
                                                                          : juce::Point<float>(0.0f, offset);
        return juce::MouseEvent(e.source, position, e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                                this, this, e.eventTime, {}, e.mouseDownTime, e.getNumberOfClicks(), true);
    };
    const ParamId dragged = GestureParamId(*this);
    if (mDragParamId != dragged) {
        // A fresh pseudo-drag starts where the wheel stands, so that its first notch moves the value too.
        const juce::MouseEvent anchor = pseudoDrag(mWheelDragOffset);
        // With apply false and restart true this call only sets the anchor and writes no value.
        MouseDrag(anchor, dragged, false, true, GetDisplayValue(dragged), GetEffectiveSensitivity(anchor, dragged));
    }
    const float a = mWheelDragOffset + delta * kWheelPixelsPerUnit;
    const juce::MouseEvent pseudo = pseudoDrag(a);
    mDragStartLocal = 0.0f;
    mDragEventKind = kWheelDrag;
    const OwnEdit edit(GetParameterController(dragged), mEditOpen);
    // Goes through the guarded entry point, so that a failure in the drag is caught there and the
    // event kind below is still restored.
    mouseDrag(pseudo);
    mDragEventKind = kDrag;
    // At an end the offset stops growing, so that turning back acts at once.
    if (!mOutOfRange)
        mWheelDragOffset = a;
}

// --- enter, exit, move and hover ------------------------------------------------------------

void ISlider::MouseEnter(const juce::MouseEvent& e)
{
    if (!IsActive())
        return;
    // What an earlier wheel turn left over must not count towards the first notch after the
    // pointer comes back.
    mWheelDragOffset = 0.0f;
    mWheelAccumulator = 0.0f;
    if (mUseWheel)
        mDragParamId = kNoParamId;
    if (mHoverAnimation)
        RestartHover(true);
    // A handler in the base class may delete this slider. The safe pointer then becomes null and
    // no member may be touched any more.
    const juce::Component::SafePointer<ISlider> self(this);
    SmartComponent::mouseEnter(e);
    if (self != nullptr)
        InterceptMouseEvent(kEnterExit, e, mCurrentParamId);
}

void ISlider::MouseExit(const juce::MouseEvent& e)
{
    if (!IsActive())
        return;
    if (mHoverAnimation && !mDraggedSincePress)
        RestartHover(false);
    mDraggedSincePress = false;
    const juce::Component::SafePointer<ISlider> self(this);
    SmartComponent::mouseExit(e);
    if (self != nullptr)
        InterceptMouseEvent(kEnterExit, e, mCurrentParamId);
}

void ISlider::MouseMove(const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<ISlider> self(this);
    SmartComponent::mouseMove(e);
    if (self == nullptr)
        return;
    InterceptMouseEvent(kMove, e, mCurrentParamId);
    // If no parameter is current yet, the first entry is taken once the interceptor has run.
    if (mCurrentParamId == kNoParamId)
        mCurrentParamId = GetParamIdFromIdx(0);
}

void ISlider::RestartHover(bool fadeIn)
{
    mHoverTimer.Restart(fadeIn);
}

bool ISlider::HoverTick(bool fadeIn)
{
    const float h = mHoverAmount + (fadeIn ? kHoverStep : -kHoverStep);
    mHoverAmount = std::clamp(h, 0.0f, 1.0f);
    repaint();
    return h >= 0.0f && h <= 1.0f;
}

} // namespace Ondrel::JuceOndrelLib
