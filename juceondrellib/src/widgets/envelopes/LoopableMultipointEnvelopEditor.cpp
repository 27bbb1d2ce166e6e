/*
 * Adds a loop, or a single sustain point, to a multi-point envelope by keeping two point indexes
 * in step with host parameters and two draggable pins. Parameter changes arrive in
 * UpdateViewFromModel, pin drags in OnLooperPinDragged, and edits in AddPoint and RemovePoint;
 * these paths adjust mLoopStartIndex and mLoopEndIndex, write corrected values back and move the
 * pins. While the loop display is off, the end index is the sustain point, marked by an image on
 * that point instead of by pins. ReadAttributes has to assign the parameter roles before any of
 * this reaches a parameter. Status 3 is the editable state, and the pins take the mouse in that
 * state alone.
 */
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

namespace {

// AddPoint and UpdateAfterChildrenLoading replace it with mActiveColour; left in place it would be
// fully transparent.
constexpr juce::uint32 kEditorColour = 0x00FFFFFF; // a point colour standing for the editor's

} // namespace

LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(const std::string& name,
                                                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                                                 const std::vector<ParamId>& paramIds)
    : BasicMultiPointEnvelopEditor(name, generator, paramIds),
      mStartPin(std::make_unique<LooperPin>(name + "StartPin", 0, this)),
      mEndPin(std::make_unique<LooperPin>(name + "EndPin", 1, this))
{
}

// Detaches the pins while they still exist, before their owning pointers destroy them.
LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor()
{
    removeChildComponent(mStartPin.get());
    removeChildComponent(mEndPin.get());
}

// Builds the editor in two steps: the constructor needs the parameter ids, and ReadAttributes then
// uses the matching names to find the loop roles. The caller owns the result.
std::unique_ptr<LoopableMultipointEnvelopEditor>
LoopableMultipointEnvelopEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                        DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto editor = std::make_unique<LoopableMultipointEnvelopEditor>(name, shared.mGenerator, record.paramIds);
    editor->ReadAttributes(record, node, shared);
    return editor;
}

void LoopableMultipointEnvelopEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                                     const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    BasicMultiPointEnvelopEditor::ReadAttributes(params, node, shared);
    // Names and ids are paired by position, so the walk stops at the shorter list. Roles are found
    // by a piece of the title, and a later match replaces an earlier one.
    for (std::size_t i = 0; i < params.paramNames.size() && i < params.paramIds.size(); ++i) {
        const std::string& title = params.paramNames[i];
        if (title.find("Sustain Point") != std::string::npos)
            mSustainParamId = params.paramIds[i];
        else if (title.find("Loop Start") != std::string::npos)
            mLoopStartParamId = params.paramIds[i];
        else if (title.find("Display Sust Point") != std::string::npos)
            mSustainDisplayParamId = params.paramIds[i];
    }
    ReadLooperPinAttributes(*this, node, shared);
}

// --- parameters ------------------------------------------------------------------------------------------

// A missing role reads 0 and writes nothing: the binding would hand such writes to its first parameter.
void LoopableMultipointEnvelopEditor::WriteIndex(ParamId id, int index)
{
    // The index is scaled by the maximum number of points, not the present one, so adding points
    // does not change what a stored value means. With a maximum of 17, index 4 is written as 0.25.
    if (DeclarativeUI::IParameterController* controller = ControllerOf(id))
        controller->SetValue(false, mMaxPoints <= 1 ? 0.0f
                                                    : static_cast<float>(index) / static_cast<float>(mMaxPoints - 1));
}

int LoopableMultipointEnvelopEditor::ReadIndex(ParamId id)
{
    const DeclarativeUI::IParameterController* controller = ControllerOf(id);
    return controller != nullptr ? controller->GetItemIndex() : 0;
}

// The first index the loop end may not take. With 5 points it is 4, or 5 if the loop may end on
// the last point; HighestSustainIndex is one less, 3 or 4.
int LoopableMultipointEnvelopEditor::EndLimit() const { return mLoopOnLastPoint ? mPointCount : mPointCount - 1; }

int LoopableMultipointEnvelopEditor::HighestSustainIndex() const
{
    return mPointCount + (mLoopOnLastPoint ? 1 : 0) - 2;
}

void LoopableMultipointEnvelopEditor::UpdateViewFromModel(ParamId id)
{
    // UpdateAfterChildrenLoading passes the role ids without checking that they were found, so an
    // absent one has to stop here.
    if (id == kNoParamId)
        return;
    if (id == mSustainParamId) {
        LoopEndChanged();
    } else if (id == mLoopStartParamId) {
        const int s = ReadIndex(mLoopStartParamId);
        const int e = ReadIndex(mSustainParamId);
        mLoopEndIndex = e;
        if (s == mLoopStartIndex)
            return;
        // With the end at or past its limit the requested start is dropped, and the start is
        // parked beside the end: end 4 gives start 3, or 4 if empty loops are allowed.
        if (e >= EndLimit()) {
            mLoopStartIndex = mSupportEmptyLoop ? e : e - 1;
            WriteIndex(mLoopStartParamId, mLoopStartIndex);
        } else if (s < e || (s == e && mSupportEmptyLoop)) {
            mLoopStartIndex = s;
        } else {
            // The start wins here and pushes the end along: start 2 with end 1 moves the end to 3,
            // or to 2 if empty loops are allowed.
            mLoopStartIndex = s;
            mLoopEndIndex = mSupportEmptyLoop ? s : s + 1;
            WriteIndex(mSustainParamId, mLoopEndIndex);
            PlaceEndPin();
        }
        PlaceStartPin();
    } else if (id == mSustainDisplayParamId) {
        SetLoopDisplay(GetTimeParamValue(mSustainDisplayParamId) > 0.0f);
    } else {
        BasicMultiPointEnvelopEditor::UpdateViewFromModel(id);
    }
}

// Reacts to a new loop end or sustain value. With the loop shown, the end wins over the start
// where it can, the reverse of what a start change does in UpdateViewFromModel.
void LoopableMultipointEnvelopEditor::LoopEndChanged()
{
    mLoopStartIndex = ReadIndex(mLoopStartParamId);
    const int e = ReadIndex(mSustainParamId);
    if (!mLoopDisplayed) {
        // The last point cannot hold the sustain unless mLoopOnLastPoint is set, so the point
        // before it is used and written back. Other values came from the parameter and need no
        // write.
        if (!mLoopOnLastPoint && e == Last())
            SetSustainPoint(e - 1, true);
        else
            SetSustainPoint(e, false);
        return;
    }
    const int s = mLoopStartIndex;
    // Nothing is left to do for a value the editor already holds, such as one it has stored and
    // then written itself.
    if (e == mLoopEndIndex)
        return;
    if (e > s || (s < 0 && mSupportEmptyLoop)) {
        if (e < EndLimit()) {
            mLoopEndIndex = e;
        } else {
            // Too high an end is pulled back and the parameter corrected: with 5 points and no
            // loop on the last one, 4 becomes 3.
            mLoopEndIndex = HighestSustainIndex();
            WriteIndex(mSustainParamId, mLoopEndIndex);
            OLOG("gui", CLog::kWarning, "[MSEG] Pt " + std::to_string(mLoopEndIndex));
        }
        PlaceEndPin();
    } else if (s > 0 || (s == 0 && mSupportEmptyLoop)) {
        mLoopEndIndex = e;
        // An empty loop is not allowed here, so the start goes one before the end (never below 0).
        mLoopStartIndex = std::max(0, mSupportEmptyLoop ? e : e - 1);
        WriteIndex(mLoopStartParamId, mLoopStartIndex);
        PlaceStartPin();
        PlaceEndPin();
    } else {
        // The start is already at the bottom and cannot give way, so the end moves instead: start
        // 0 and end 0 become 0 and 1.
        mLoopEndIndex = s + 1;
        WriteIndex(mSustainParamId, mLoopEndIndex);
        PlaceEndPin();
    }
}

// Makes a point the sustain point and keeps the loop start below it. The first point and those at
// or past EndLimit are refused. Pass write as false when the parameter already holds the index; a
// start that had to move is written in either case.
void LoopableMultipointEnvelopEditor::SetSustainPoint(int index, bool write)
{
    if (index < 1 || index >= EndLimit())
        return;
    if (mLoopStartIndex >= index) {
        mLoopStartIndex = index - 1;
        WriteIndex(mLoopStartParamId, mLoopStartIndex);
    }
    mLoopEndIndex = index;
    if (!mLoopDisplayed) {
        // Clearing the image on all points first means the old sustain point need not be known.
        for (auto& point : mPoints)
            point->SetDisplayImage(false);
        ShowPointImage(index, true);
    }
    if (write)
        WriteIndex(mSustainParamId, index);
    repaint();
}

void LoopableMultipointEnvelopEditor::ShowPointImage(int index, bool shown)
{
    if (index >= 0 && index < mPointCount)
        mPoints[static_cast<std::size_t>(index)]->SetDisplayImage(shown);
}

void LoopableMultipointEnvelopEditor::SetPinsActive(bool active)
{
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
        if (active)
            pin->toFront(false);
        else
            pin->toBack();
        pin->setVisible(active);
        pin->setEnabled(active);
        // A disabled pin must also let the mouse through, or it would block the points that lie
        // under it.
        pin->setInterceptsMouseClicks(active, active);
    }
}

void LoopableMultipointEnvelopEditor::SetLoopDisplay(bool on)
{
    mLoopDisplayed = on;
    // The image on the sustain point and the pins replace one another, so one appears as the other
    // goes.
    if (mStatus == 3)
        ShowPointImage(mLoopEndIndex, !on);
    if (on) {
        PlaceStartPin();
        PlaceEndPin();
        if (mStatus == 3)
            SetPinsActive(true);
    } else {
        SetPinsActive(false);
    }
    repaint();
}

// --- pins ----------------------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::PointCentreX(int i) const
{
    // An index with no point gives -1, which puts a start pin just off the left edge.
    if (i < 0 || i >= mPointCount)
        return -1;
    const DraggablePoint& point = *mPoints[static_cast<std::size_t>(i)];
    return point.getX() + point.getWidth() / 2;
}

int LoopableMultipointEnvelopEditor::PinSide() const
{
    // The pins are square and sized as a fraction of the editor's height: 0.1 of 200 gives 20.
    return static_cast<int>(mPinSize * static_cast<float>(getHeight()));
}

void LoopableMultipointEnvelopEditor::PlaceStartPin()
{
    mStartPin->setTopLeftPosition(PointCentreX(mLoopStartIndex), 0);
    repaint();
}

// The right edge of this pin sits on its point, while the start pin has its left edge there, so
// both lie inside the loop. The pin's width must be set first: a point at 300 and a width of 20
// give 280.
void LoopableMultipointEnvelopEditor::PlaceEndPin()
{
    mEndPin->setTopLeftPosition(PointCentreX(mLoopEndIndex) - mEndPin->getWidth(), 0);
    repaint();
}

// The first pin pressed owns the drag until it is released; -1 means that none does.
void LoopableMultipointEnvelopEditor::OnLooperPinPressed(int pinType)
{
    if (mDraggedPin == -1)
        mDraggedPin = pinType;
}

void LoopableMultipointEnvelopEditor::OnLooperPinReleased(int pinType)
{
    if (mDraggedPin == pinType)
        mDraggedPin = -1;
}

// Snaps the dragged pin to the nearest point by x, so the position must be in the same coordinates
// as the points. At equal distance the lower index wins.
void LoopableMultipointEnvelopEditor::OnLooperPinDragged(int pinType, juce::Point<int> position)
{
    if (pinType != mDraggedPin)
        return;
    int nearest = 0;
    if (mPointCount >= 2) {
        int best = std::abs(position.x - PointCentreX(0));
        for (int i = 1; i < mPointCount; ++i)
            if (const int distance = std::abs(position.x - PointCentreX(i)); distance < best) {
                best = distance;
                nearest = i;
            }
    }
    if (nearest == (pinType == 0 ? mLoopStartIndex : mLoopEndIndex))
        return;
    if (pinType == 0) {
        // The start stops at the end instead of pushing it: with the end at 3, dragging the start
        // to point 4 leaves it at 2, or at 3 if empty loops are allowed.
        mLoopStartIndex = std::min(nearest, mSupportEmptyLoop ? mLoopEndIndex : mLoopEndIndex - 1);
        WriteIndex(mLoopStartParamId, mLoopStartIndex);
        PlaceStartPin();
    } else {
        // The upper limit is applied last, so it wins over the minimum distance from the start.
        mLoopEndIndex = std::min(std::max(nearest, mSupportEmptyLoop ? mLoopStartIndex : mLoopStartIndex + 1),
                                 HighestSustainIndex());
        WriteIndex(mSustainParamId, mLoopEndIndex);
        PlaceEndPin();
    }
}

// --- structure ----------------------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::AddPoint(int x, int y, bool notify, float leftCurve, float rightCurve)
{
    const int r = BasicMultiPointEnvelopEditor::AddPoint(x, y, notify, leftCurve, rightCurve);
    if (mPointCount <= 0)
        return r;
    // The last point is held at level 0 in this mode, so its level, its parameter and its position
    // are all set again after an insertion.
    if (mHasLevel && mZeroLastY && isShowing() && notify) {
        mLevels[static_cast<std::size_t>(Last())] = 0.0f;
        WriteAt(PointPosition(Last(), true), 0.0f);
        PlacePoint(Last());
    }
    DraggablePoint& last = *mPoints[static_cast<std::size_t>(Last())];
    if (last.GetLook().colour == juce::Colour(kEditorColour))
        last.SetColour(mActiveColour);
    SetEditable(mStatus == 3);
    // Silent additions, such as those from SetNumberOfPoints, leave the loop where it is.
    if (r < 0 || !notify)
        return r;
    // A point inserted at or before the end shifts it by one: end 3 with a new point 2 becomes 4.
    // The end is written before the start, so a loop from 2 to 3 does not become empty on the way
    // to 3 to 4.
    if (r <= mLoopEndIndex) {
        WriteIndex(mSustainParamId, mLoopEndIndex + 1);
        if (mLoopDisplayed) {
            ++mLoopEndIndex;
            PlaceEndPin();
        } else {
            SetSustainPoint(mLoopEndIndex + 1, false);
        }
    }
    if (r <= mLoopStartIndex) {
        ++mLoopStartIndex;
        WriteIndex(mLoopStartParamId, mLoopStartIndex);
        PlaceStartPin();
    }
    return r;
}

// Removes a point and shifts the loop indexes that lay at or after it. An unchanged count means
// the base class refused the removal, so the loop must stay as it is.
void LoopableMultipointEnvelopEditor::RemovePoint(int index, bool notify)
{
    const int before = mPointCount;
    BasicMultiPointEnvelopEditor::RemovePoint(index, notify);
    if (index <= 0 || !notify || mPointCount == before)
        return;
    // The start goes down before the end, so the two do not meet in between.
    if (mLoopStartIndex >= index) {
        --mLoopStartIndex;
        WriteIndex(mLoopStartParamId, mLoopStartIndex);
        PlaceStartPin();
    }
    const int e = mLoopEndIndex;
    if (e < index)
        return;
    if (e - 1 == mLoopStartIndex) {
        // If a loop from 2 to 3 loses point 3, the end keeps index 3, which now names the next
        // point. If that is the last point, a displayed loop moves back to 1 to 2 instead.
        if (e != Last())
            return;
        if (mLoopDisplayed) {
            mLoopStartIndex = std::max(0, e - 2);
            mLoopEndIndex = e - 1;
            PlaceStartPin();
            PlaceEndPin();
            WriteIndex(mSustainParamId, mLoopEndIndex);
            WriteIndex(mLoopStartParamId, mLoopStartIndex);
        } else {
            WriteIndex(mLoopStartParamId, e - 1);
        }
        return;
    }
    WriteIndex(mSustainParamId, e - 1);
    if (mLoopDisplayed) {
        mLoopEndIndex = e - 1;
        PlaceEndPin();
    } else {
        SetSustainPoint(e - 1, false);
    }
}

// Grows or shrinks the envelope without notifying, so the loop indexes are left alone. The request
// is capped at mMaxPoints, and an empty envelope is not touched.
void LoopableMultipointEnvelopEditor::SetNumberOfPoints(int n)
{
    n = std::min(n, mMaxPoints);
    if (n == mPointCount || mPointCount <= 0)
        return;
    if (n > mPointCount) {
        const DraggablePoint& last = *mPoints[static_cast<std::size_t>(Last())];
        const juce::Point<int> centre(last.getX() + last.getWidth() / 2, last.getY() + last.getWidth() / 2);
        // New points are stacked on the last one; a curve value of 0.5 makes their segments
        // straight.
        for (int count = n - mPointCount; count > 0; --count)
            AddPoint(centre.x, centre.y, false, 0.5f, 0.5f);
        mTimes[static_cast<std::size_t>(Last())] = GetTime(Last());
        PlacePoint(Last());
        return;
    }
    for (int count = mPointCount - n; count > 0 && mPointCount >= 2; --count) {
        const auto last = static_cast<std::size_t>(Last());
        // The last point survives: it takes over its neighbour's level, and the neighbour is
        // removed. Levels 0, 1, 0.5, 0.2 cut to three points become 0, 1, 0.5.
        mLevels[last] = mLevels[last - 1];
        mTimes[last] = mXRelative ? (mUsingRates ? 1.0f : 0.0f) : mTimes[last - 1];
        const int before = mPointCount;
        RemovePoint(Last() - 1, false);
        if (mPointCount == before)
            break; // the minimum count stops the removal
    }
}

void LoopableMultipointEnvelopEditor::EmitPointMoved(int i)
{
    if (i >= 0 && i <= mPointCount - 1)
        BasicMultiPointEnvelopEditor::EmitPointMoved(i);
    // Both tests are needed, as an empty loop has both pins on the same point.
    if (i == mLoopStartIndex)
        PlaceStartPin();
    if (i == mLoopEndIndex)
        PlaceEndPin();
}

// Chooses the sustain point by hand. With the loop shown the pins do this job, so the click is
// ignored.
void LoopableMultipointEnvelopEditor::OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&)
{
    if (mLoopDisplayed)
        return;
    SetSustainPoint(index, true);
    repaint();
}

void LoopableMultipointEnvelopEditor::SetStatus(int status)
{
    // Has to come first, because SetLoopDisplay decides from mStatus whether to activate the pins.
    BasicMultiPointEnvelopEditor::SetStatus(status);
    if (!mStartPin || !mEndPin)
        return; // the base constructor sets the first status before the pins exist
    if (status == 3) {
        SetLoopDisplay(mLoopDisplayed);
        EmitLastPtPosition();
    } else {
        // The pins are hidden but mLoopDisplayed is kept, so a return to status 3 restores the
        // same display.
        for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
            pin->setEnabled(false);
            pin->setVisible(false);
            pin->setInterceptsMouseClicks(false, false);
        }
    }
}

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading();
    for (auto& point : mPoints)
        if (point->GetLook().colour == juce::Colour(kEditorColour))
            point->SetColour(mActiveColour);
    const int side = PinSide();
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
        pin->setSize(side, side);
        pin->setVisible(true);
        addChildComponent(*pin);
        pin->toFront(false);
    }
    // The display setting goes first because LoopEndChanged takes a different path depending on
    // mLoopDisplayed.
    UpdateViewFromModel(mSustainDisplayParamId);
    UpdateViewFromModel(mSustainParamId);
    UpdateViewFromModel(mLoopStartParamId);
}

void LoopableMultipointEnvelopEditor::LayoutChildren()
{
    BasicMultiPointEnvelopEditor::LayoutChildren();
    const int side = PinSide();
    // Sizes come before positions, since PlaceEndPin subtracts the pin's width.
    mStartPin->setSize(side, side);
    mEndPin->setSize(side, side);
    PlaceStartPin();
    PlaceEndPin();
    repaint();
}

void LoopableMultipointEnvelopEditor::PaintOverlay(juce::Graphics& g)
{
    // The region is drawn from the pins, so it disappears with them when the status hides them.
    if (mLoopDisplayed && mStartPin->isVisible() && mEndPin->isVisible())
        LooperPin::DrawLoopRegion(*this, *mStartPin, *mEndPin, g, getHeight(), 0);
}

} // namespace Ondrel::JuceOndrelLib
