// The step piano roll's mouse and key editing: the hover analysis that picks
// the drag mode, the press, drag and release of each mode, the select-all and
// delete keys, and the grid operations they commit with. Bad positions and
// full columns leave the grid as it is.
#include "widgets/pianorolls/PianoRoll.h"

#include "log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Grab zones are fractions of a step's width. A note shorter than one step gets the sixth: a
// half-step note is three sixths wide, so one sixth for each edge leaves a sixth in the middle for
// moving it.
constexpr float kThird = 0.333333f;
constexpr float kSixth = 0.166667f;

// The vertical drag distance in whole pixels, halves to even.
float RoundedDistance(float dy)
{
    return std::nearbyint(dy);
}

} // namespace

// --- geometry ------------------------------------------------------------------

PianoRoll::Cell PianoRoll::CellAt(juce::Point<float> position) const
{
    // The position is clamped to the component first, so a drag that leaves the roll stays on the
    // border cell. An empty grid also gives cell 0, 0, which does not exist there, so the mouse
    // handlers test mRows and mSteps themselves.
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float x = std::clamp(position.x, 0.0f, w), y = std::clamp(position.y, 0.0f, h);
    const auto index = [](float at, float size, unsigned count) {
        if (size <= 0.0f || count == 0)
            return 0;
        // The right and bottom borders themselves would give an index one past the end. With 16
        // steps over 160 pixels, x = 160 gives 16, which is cut to 15.
        return std::min(static_cast<int>(at * static_cast<float>(count) / size), static_cast<int>(count) - 1);
    };
    return {index(y, h, mRows), index(x, w, mSteps)};
}

float PianoRoll::HalfStepAt(float x) const
{
    const float w = static_cast<float>(getWidth());
    if (w <= 0.0f || mSteps == 0)
        return 0.0f;
    // Doubling before the truncation and halving after it rounds down to a half step. With 16
    // steps over 160 pixels, x = 37 gives 7.4, then 7, then 3.5.
    const float half =
        static_cast<float>(static_cast<int>(2.0f * std::clamp(x, 0.0f, w) * static_cast<float>(mSteps) / w)) * 0.5f;
    return std::min(half, static_cast<float>(mSteps) - 0.5f);
}

int PianoRoll::FindHalfStepNoteStart(int row, float half) const
{
    // Walks left from the step holding the half step until a note reaches past it. A note at 4
    // with length 1.5 is found for 5.0, as 1.5 > 1.0, but not for 5.5, as 1.5 > 1.5 fails. A note
    // too short to reach does not stop the walk, and -1 means no note.
    if (row < 0 || static_cast<unsigned>(row) >= mRows || half < 0.0f)
        return -1;
    for (int j = std::min(static_cast<int>(half), static_cast<int>(mSteps) - 1); j >= 0; --j) {
        const float cell = mState.At(static_cast<unsigned>(row), static_cast<unsigned>(j));
        if (cell != 0.0f && cell > half - static_cast<float>(j))
            return j;
    }
    return -1;
}

float PianoRoll::StateAt(int row, int step) const
{
    // Reads 0 for a negative or too large index and for a grid without cells, so callers can pass
    // a cell that names no note, where a direct mState.At would index outside the grid.
    if (row < 0 || step < 0 || static_cast<unsigned>(row) >= mRows || static_cast<unsigned>(step) >= mSteps ||
        mState.cells.empty())
        return 0.0f;
    return mState.At(static_cast<unsigned>(row), static_cast<unsigned>(step));
}

unsigned PianoRoll::CountStartsAt(unsigned step) const
{
    // Counts the notes that begin in the column; one held over from an earlier step is not
    // counted. The step is not checked here, so callers must have tested it against mSteps.
    unsigned count = 0;
    for (unsigned r = 0; r < mRows; ++r)
        if (mState.At(r, step) > 0.0f)
            ++count;
    return count;
}

juce::Point<int> PianoRoll::OriginInTopLevel() const
{
    // A roll without a parent is its own top level and gives 0, 0. mouseDown stores this point,
    // and mouseDrag takes the difference to learn how far the roll itself has moved since the
    // press.
    const juce::Component* top = getTopLevelComponent();
    return top == this ? juce::Point<int>() : top->getLocalPoint(this, juce::Point<int>());
}

void PianoRoll::ClearCellsToDefault(unsigned row, unsigned from, unsigned to)
{
    // Both ends are included, and from > to clears nothing; SetNoteEnd relies on that when a note
    // is cut to one step. Parameter grids are touched only while their role is bound.
    for (unsigned c = from; c <= to && c < mSteps; ++c) {
        mState.At(row, c) = 0.0f;
        if (IsBound(kParam1))
            mParam1.At(row, c) = mSettings.param1Default;
        if (IsBound(kParam2))
            mParam2.At(row, c) = mSettings.param2Default;
    }
}

void PianoRoll::CopyValues(unsigned fromRow, unsigned fromStep, unsigned toRow, unsigned toStep)
{
    // Copies the values of one cell, not of the note's whole span. A caller that also clears the
    // source has to copy first.
    if (IsBound(kParam1))
        mParam1.At(toRow, toStep) = mParam1.At(fromRow, fromStep);
    if (IsBound(kParam2))
        mParam2.At(toRow, toStep) = mParam2.At(fromRow, fromStep);
}

// --- hover -------------------------------------------------------------------------

void PianoRoll::UpdateDragMode(float x, float y)
{
    // The tests run in order of priority and the first hit wins: the track length line, an empty
    // cell, the mode without step editing, the note's start, its end, its top strip, and at last
    // the move.
    if (mRows == 0 || mSteps == 0)
        return;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float stepWidth = w / static_cast<float>(mSteps), rowHeight = h / static_cast<float>(mRows);
    const Cell cell = CellAt({x, y});
    const float half = HalfStepAt(x);
    const int start = mSettings.halfSteps ? FindHalfStepNoteStart(cell.row, half) : FindNoteStart(cell.row, cell.step);
    // Over a note, the hovered cell is the step where the note starts, not the one under the
    // pointer. Moving along a long note therefore leaves mHovered unchanged.
    mHovered = {cell.row, start >= 0 ? start : cell.step};
    const float third = stepWidth * kThird;
    if (IsBound(kTrackLength)) {
        const float tx = mTrackLength[static_cast<std::size_t>(cell.row)] * stepWidth;
        // The line can be caught within a third of a step on either side, even where it lies over
        // a note. With a length of 8 and steps 30 pixels wide, that is between 230 and 250.
        if (tx - third < x && x < tx + third) {
            mDragMode = DragTrackLength;
            return;
        }
    }
    if (start < 0) {
        // A rubber band passes over empty cells while it is drawn, so finding no note there must
        // not end it.
        if (mDragMode != DragRubberBand)
            mDragMode = DragNone;
        return;
    }
    const bool shift = mShiftProbe && mShiftProbe();
    const bool param1 = IsBound(kParam1), param2 = IsBound(kParam2);
    // Without step editing a note can be neither moved nor resized. The whole note then acts as
    // the handle for its parameters, provided dragTopStep is on.
    if (!mSettings.stepEdit) {
        if (mSettings.dragTopStep && shift && param2)
            mDragMode = DragParam2;
        else if (mSettings.dragTopStep && param1)
            mDragMode = DragParam1;
        else
            mDragMode = DragNone;
        return;
    }
    const float length = StateAt(cell.row, start);
    // This is the position of the last step covered, not the edge behind it. A note at 4 with
    // length 3 ends in step 6, and one with length 1.5 gives 4.5, so a full step is added below to
    // reach the edge.
    const float endF = static_cast<float>(start) - 1.0f + length;
    const float stepX = w / static_cast<float>(mSteps);
    bool onEnd = false;
    float endX = 0.0f, handle = third;
    if (mSettings.halfSteps) {
        // With endF at 4.5, both step 4 and step 5 pass this test. The pixel test against endX
        // further down then decides whether the pointer is really at the edge.
        onEnd = std::abs(static_cast<float>(cell.step) - endF) <= 0.5f;
        endX = endF * stepX + stepWidth;
        handle = length >= 1.0f ? third : stepWidth * kSixth;
    } else {
        onEnd = cell.step == static_cast<int>(endF);
        endX = static_cast<float>(static_cast<int>(endF)) * stepX + stepWidth;
    }
    // The handles are found whether resizing is on or not: with resizing off they show the
    // normal cursor and their drags do nothing, so a note is never moved from its edge.
    const float startX = static_cast<float>(start) * stepX;
    // The start is tested before the end, so it wins where the two zones meet. On a one-step note
    // the outer thirds resize and the middle third is left for the move.
    if (cell.step == start && startX < x && x < startX + handle) {
        mDragMode = DragNoteStart;
        return;
    }
    if (onEnd && endX - handle < x && x < endX) {
        mDragMode = DragNoteEnd;
        return;
    }
    const float rowTop = static_cast<float>(cell.row) * h / static_cast<float>(mRows);
    // The top quarter of the row edits a parameter: 5 pixels of a 20 pixel row. Shift picks param2
    // if it is bound, otherwise param1 is used, and with neither of them the strip moves the note
    // like the rest of its body.
    if (mSettings.dragTopStep && rowTop <= y && y < rowTop + rowHeight * 0.25f) {
        if (shift && param2)
            mDragMode = DragParam2;
        else if (param1)
            mDragMode = DragParam1;
        else
            mDragMode = DragMove;
        return;
    }
    mDragMode = DragMove;
}

void PianoRoll::ApplyCursor()
{
    // Modes without a case of their own, such as the rubber band and free drawing, keep the normal
    // cursor.
    juce::MouseCursor::StandardCursorType cursor = juce::MouseCursor::NormalCursor;
    switch (mDragMode) {
    case DragNoteStart:
        cursor = mSettings.notesResizing ? juce::MouseCursor::LeftEdgeResizeCursor : juce::MouseCursor::NormalCursor;
        break;
    case DragNoteEnd:
        cursor = mSettings.notesResizing ? juce::MouseCursor::RightEdgeResizeCursor : juce::MouseCursor::NormalCursor;
        break;
    case DragMove:
        cursor = juce::MouseCursor::UpDownLeftRightResizeCursor;
        break;
    case DragTrackLength:
        cursor = juce::MouseCursor::LeftRightResizeCursor;
        break;
    case DragParam1:
    case DragParam2:
        cursor = juce::MouseCursor::UpDownResizeCursor;
        break;
    default:
        break;
    }
    setMouseCursor(cursor);
}

// Runs the hover analysis and sets the matching cursor. The old hovered cell is kept for
// comparison, so listeners are told when the pointer reaches another note and not for each pixel
// within one.
void PianoRoll::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    const Cell previous = mHovered;
    UpdateDragMode(e.position.x, e.position.y);
    ApplyCursor();
    if (mDragMode != DragNone && mHovered != previous)
        NotifyEditedNote();
}

// --- press ---------------------------------------------------------------------------

void PianoRoll::mouseDown(const juce::MouseEvent& e)
{
    // The edit state is reset before anything can return early, so no offset or length of an
    // earlier gesture reaches this one. The roll's origin is taken here as the reference for the
    // coming drag.
    ResetEditState();
    mPressOrigin = OriginInTopLevel();
    SmartComponent::mouseDown(e);
    if (mRows == 0 || mSteps == 0)
        return;
    const Cell cell = CellAt(e.position);
    if (!mSelection.empty()) {
        // A press hits a selected note anywhere along its length, from its start up to but not
        // including start plus length.
        const bool onSelected = std::any_of(mSelection.begin(), mSelection.end(), [&](const Cell& note) {
            return note.row == cell.row && note.step <= cell.step &&
                   static_cast<float>(cell.step) < static_cast<float>(note.step) + StateAt(note.row, note.step);
        });
        // A press beside the selection just drops it. Returning here leaves mEdited unset by this
        // press, so the cell under the pointer does not become the edited one.
        if (!onSelected) {
            mSelection.clear();
            repaint();
            return;
        }
    }
    // The press is moved to the start of the note it hits, because the grid stores a note's length
    // in its first cell. On an empty place the cell itself is edited.
    int step = cell.step;
    if (mSettings.halfSteps) {
        const float half = HalfStepAt(e.position.x);
        const int start = FindHalfStepNoteStart(cell.row, half);
        step = start >= 0 ? start : static_cast<int>(half);
    } else if (const int start = FindNoteStart(cell.row, cell.step); start >= 0) {
        step = start;
    }
    mEdited = {cell.row, step};
    // mLengthAtPress stays fixed while a resize changes mCurrentLength. The difference between the
    // two is the change that the outline shows and the release applies. Both are 0 on an empty
    // cell.
    mLengthAtPress = mCurrentLength = StateAt(cell.row, step);
    repaint();
}

// --- drag ----------------------------------------------------------------------------

void PianoRoll::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    if (mRows == 0 || mSteps == 0)
        return;
    const juce::Point<int> moved = OriginInTopLevel() - mPressOrigin;
    const Cell cell = CellAt(e.position - moved.toFloat());
    // A drag with the popup button erases the notes it passes and returns before the switch,
    // whatever drag mode the hover has picked.
    if (e.mods.isPopupMenu()) {
        if (RemoveNote(static_cast<unsigned>(cell.row), cell.step, true))
            repaint();
        return;
    }
    // SetNoteStart and MoveNote carry mSelectedNote along when it equals mHovered. A selected note
    // other than the hovered one is dropped here, so the drag cannot leave it pointing at an old
    // place.
    if (mSelectedNote != mHovered)
        mSelectedNote = {};
    // Resizing and moving change just the offsets and mCurrentLength, which the outline draws;
    // mouseUp writes the grid. Track lengths, parameters and free drawing are written while the
    // drag runs.
    switch (mDragMode) {
    case DragNoteStart:
        if (!mSettings.notesResizing) {
            NotifyEditedNote();
            return;
        }
        DragStart(static_cast<unsigned>(cell.step));
        break;
    case DragNoteEnd:
        if (!mSettings.notesResizing) {
            NotifyEditedNote();
            return;
        }
        DragEnd(HalfStepAt(e.position.x), static_cast<unsigned>(cell.step));
        break;
    case DragMove:
        DragMoveTo(e, cell);
        break;
    case DragTrackLength:
        // The edited row is used as an index into mTrackLength, so a press that set no edited cell
        // must not get through.
        if (mEdited.row < 0 || static_cast<unsigned>(mEdited.row) >= mRows) {
            NotifyEditedNote();
            return;
        }
        DragTrackLengthTo(e.position.x);
        break;
    case DragParam1:
        // y grows downwards, so the distance is negated to let an upward drag raise the value.
        // With a sensitivity of 0.01, 20 pixels up add 0.2. A negative row or step becomes a huge
        // unsigned number, which ApplyParam1Drag rejects.
        ApplyParam1Drag(static_cast<unsigned>(mEdited.row), static_cast<unsigned>(mEdited.step),
                        -RoundedDistance(e.position.y - e.mouseDownPosition.y) * mSettings.param1Sensitivity);
        NotifyEditedNote();
        if (!mSettings.stepEdit)
            repaint();
        return;
    case DragParam2:
        // DragParam2By indexes the grid without tests of its own, so the edited cell has to be
        // checked here.
        if (StateAt(mEdited.row, mEdited.step) > static_cast<float>(mSteps) || mEdited.row < 0 || mEdited.step < 0 ||
            static_cast<unsigned>(mEdited.row) >= mRows || static_cast<unsigned>(mEdited.step) >= mSteps) {
            NotifyEditedNote();
            return;
        }
        DragParam2By(e.position.y - e.mouseDownPosition.y);
        return;
    default:
        // A drag that stays in the hovered cell draws no band. Without free drawing it ends up in
        // DragNone, so a click with a slight movement still adds a note on release when step
        // editing is on.
        if (mSettings.multiSelect && cell != mHovered) {
            DragOther(cell);
        } else if (mSettings.freeDraw) {
            mDragMode = DragFreeDraw;
            // Free drawing sets a note in each cell an event arrives in and passes the grid on at
            // once, without waiting for the release.
            AddNote(static_cast<unsigned>(cell.row), cell.step);
            mEdited = cell;
            PushStateToParameters();
        } else {
            mDragMode = DragNone;
            NotifyEditedNote();
            return;
        }
        break;
    }
    NotifyEditedNote();
    repaint();
}

// Works out how far the start may move, in whole steps, and the length that leaves. The end of the
// note stays where it is: what the start gains, the length loses. The grid is untouched until
// mouseUp calls SetNoteStart with the offset.
void PianoRoll::DragStart(unsigned step)
{
    int d = static_cast<int>(step) - mEdited.step;
    const float l0 = mLengthAtPress;
    if (!mSelection.empty()) {
        // One offset has to fit all selected notes, so each note can tighten what the ones before
        // it left. With lengths 4 and 2 and d = 3, the first note allows 3, the second would drop
        // to -1 and cuts d to 1.
        for (const Cell& note : mSelection) {
            const float length = StateAt(note.row, note.step);
            if (length - static_cast<float>(d) >= 1.0f)
                d = note.step + d >= 0 ? d : -note.step;
            else
                d = static_cast<int>(length - 1.0f);
        }
        mStepOffset = d;
        mCurrentLength = l0 - static_cast<float>(d);
        return;
    }
    const int first = d;
    const bool whole = l0 == std::floor(l0);
    if (mSettings.halfSteps) {
        // A drag past the end leaves the shortest note. Length 3 with d = 5 gives offset 2 and
        // length 1. Length 2.5 with d = 4 gives offset 2 and length 0.5, since a note with a half
        // in its length can shrink to half a step.
        if (!(l0 - static_cast<float>(d) >= 0.5f))
            d = static_cast<int>(std::ceil(l0)) - 1;
        mCurrentLength = std::max(l0 - static_cast<float>(first), whole ? 1.0f : 0.5f);
    } else {
        if (!(l0 - static_cast<float>(d) >= 1.0f))
            d = static_cast<int>(l0) - 1;
        mCurrentLength = std::max(l0 - static_cast<float>(first), 1.0f);
    }
    mStepOffset = d;
}

void PianoRoll::DragEnd(float half, unsigned step)
{
    const float l0 = mLengthAtPress;
    const float steps = static_cast<float>(mSteps);
    // The change is limited by the room up to the last step and by a minimum of one step. With 16
    // steps, a note at 10 with length 3 may change by -2 to 3. The loop then narrows this to what
    // each selected note can bear.
    float maxDelta = steps - static_cast<float>(mEdited.step) - l0;
    float minDelta = 1.0f - l0;
    for (const Cell& note : mSelection) {
        const float length = StateAt(note.row, note.step);
        maxDelta = std::min(maxDelta, steps - static_cast<float>(note.step) - length);
        minDelta = std::max(minDelta, 1.0f - length);
    }
    if (mSettings.halfSteps) {
        // half + 0.5 is the right edge of the half step under the pointer, and the note's present
        // edge is taken from it. A note at 4 with length 1.5 ends at 5.5; the pointer at 6.0 gives
        // a change of 1.0 and so length 2.5.
        float v = (half + 0.5f) - (static_cast<float>(mEdited.step) + l0);
        // The lower limit is half a step below the whole-step one, which lets a note shrink to
        // 0.5.
        v = std::max(std::min(v, maxDelta), minDelta - 0.5f);
        // mLengthDelta keeps the whole steps alone. The half survives in mCurrentLength, which is
        // what the release works from.
        mLengthDelta = static_cast<int>(v);
        mCurrentLength = v + l0;
    } else {
        // The step under the pointer becomes the last one covered. A note at 4 with length 2 and
        // the pointer in step 7 gives 7 - 4 - 2 + 1 = 2, so length 4 over steps 4 to 7.
        int v = static_cast<int>(step) - mEdited.step - static_cast<int>(l0) + 1;
        v = std::max(std::min(v, static_cast<int>(maxDelta)), static_cast<int>(minDelta));
        mLengthDelta = v;
        mCurrentLength = static_cast<float>(v) + l0;
    }
}

void PianoRoll::DragMoveTo(const juce::MouseEvent& e, const Cell& cell)
{
    // The offsets are counted between cells, from the cell pressed and not from the note's start.
    // A note caught in its middle therefore does not jump to the pointer.
    const Cell press = CellAt(e.mouseDownPosition.roundToInt().toFloat());
    mRowOffset = cell.row - press.row;
    mStepOffset = cell.step - press.step;
    const int steps = static_cast<int>(mSteps), rows = static_cast<int>(mRows);
    // A selection moves as a block, so the allowed range is the part common to all its notes. With
    // 16 steps, notes at 2 with length 1 and at 12 with length 2 may go from 2 steps left to 2
    // steps right.
    if (!mSelection.empty()) {
        int lowStep = -mEdited.step, highStep = static_cast<int>(static_cast<float>(steps) - (mEdited.step + mLengthAtPress));
        int lowRow = -mEdited.row, highRow = rows - 1 - mEdited.row;
        for (const Cell& note : mSelection) {
            lowStep = std::max(lowStep, -note.step);
            highStep = std::min(highStep, static_cast<int>(static_cast<float>(steps) -
                                                           (static_cast<float>(note.step) + StateAt(note.row, note.step))));
            lowRow = std::max(lowRow, -note.row);
            highRow = std::min(highRow, rows - 1 - note.row);
        }
        mStepOffset = std::min(std::max(mStepOffset, lowStep), highStep);
        mRowOffset = std::min(std::max(mRowOffset, lowRow), highRow);
        return;
    }
    // A single note is held between step 0 and the last place where its whole length fits. The row
    // offset is not limited here; the release caps the resulting row at the last one.
    mStepOffset = std::min(std::max(mStepOffset, -mEdited.step),
                           static_cast<int>(static_cast<float>(steps - mEdited.step) - mLengthAtPress));
}

void PianoRoll::DragTrackLengthTo(float x)
{
    const int w = getWidth();
    if (w <= 0)
        return;
    const float cellWidth = static_cast<float>(w / static_cast<int>(mSteps));
    // Half a cell is added so the truncation picks the nearest grid line. With 16 steps over 160
    // pixels, x = 84 gives 8.9 and so 8, while x = 85 gives 9. The clamp keeps the result between
    // 0 and mSteps, both included.
    const auto n = static_cast<unsigned>(std::clamp(x + cellWidth * 0.5f, 0.0f, static_cast<float>(w)) *
                                         static_cast<float>(mSteps) / static_cast<float>(w));
    if (n > mSteps)
        return;
    // Rows have lengths of their own only with mPolyrhythm; otherwise dragging the line in one row
    // sets them all.
    if (mPolyrhythm)
        mTrackLength[static_cast<std::size_t>(mEdited.row)] = static_cast<float>(n);
    else
        std::fill(mTrackLength.begin(), mTrackLength.end(), static_cast<float>(n));
    OLOG("gui", CLog::kDebug, "[PianoRoll Row ", mEdited.row, "]: Moving Track Length to ", n);
}

void PianoRoll::DragParam2By(float dy)
{
    const auto row = static_cast<unsigned>(mEdited.row), step = static_cast<unsigned>(mEdited.step);
    if (IsBound(kParam2)) {
        // -1 marks a base not taken yet and cannot be a clamped value. The first event of the drag
        // stores the note's value, and since dy is measured from the press, later events start
        // from that base and do not add up. mouseUp puts the marker back.
        if (mParam2DragBase == -1.0f)
            mParam2DragBase = mParam2.At(row, step);
        const auto n = static_cast<unsigned>(mState.At(row, step));
        const float value = std::clamp(mParam2DragBase - RoundedDistance(dy) * mSettings.param2Sensitivity, 0.0f, 1.0f);
        for (unsigned c = step; c < step + n && c < mSteps; ++c)
            mParam2.At(row, c) = value;
    }
    repaint();
    NotifyEditedNote();
}

void PianoRoll::DragOther(const Cell& cell)
{
    mDragMode = DragRubberBand;
    // A press without a hover before it anchors the band at the press.
    const Cell anchor = mHovered.row >= 0 && mHovered.step >= 0 ? mHovered : mEdited;
    // The rectangle is put in order, so the band works in all directions. With the anchor at step
    // 6 and the pointer at 3, it starts at 3 and is 4 wide, covering both end cells. The selection
    // is rebuilt for each event, so notes leave it again when the band shrinks.
    const int rowC = std::min(static_cast<int>(mRows) - 1, cell.row);
    const int stepC = std::min(static_cast<int>(mSteps) - 1, cell.step);
    const int firstStep = std::max(0, std::min(stepC, anchor.step));
    const int firstRow = std::max(0, std::min(rowC, anchor.row));
    SelectInRectangle(static_cast<unsigned>(firstStep), static_cast<unsigned>(firstRow),
                      static_cast<unsigned>(std::abs(stepC - anchor.step) + 1),
                      static_cast<unsigned>(std::abs(rowC - anchor.row) + 1));
    mRubberBand = {static_cast<unsigned>(firstStep), static_cast<unsigned>(firstRow),
                   static_cast<unsigned>(std::abs(stepC - anchor.step) + 1),
                   static_cast<unsigned>(std::abs(rowC - anchor.row) + 1)};
}

// Sets param1 on the note from the value it had when the drag began plus delta, which is the whole
// change since the press and not the one since the last event. Returns false, with nothing
// written, for a cell outside the grid or an unbound param1.
bool PianoRoll::ApplyParam1Drag(unsigned row, unsigned step, float delta)
{
    if (row >= mRows || step >= mSteps || !IsBound(kParam1))
        return false;
    if (mParam1DragBase == -1.0f)
        mParam1DragBase = mParam1.At(row, step);
    const auto n = static_cast<unsigned>(mState.At(row, step));
    const float value = std::clamp(mParam1DragBase + delta, 0.0f, 1.0f);
    for (unsigned c = step; c < step + n && c < mSteps; ++c)
        mParam1.At(row, c) = value;
    repaint();
    return true;
}

// --- release ----------------------------------------------------------------------------

void PianoRoll::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    const bool withSelection = mSettings.multiSelect && !mSelection.empty();
    // The lengths are stored before the first write. Changing one selected note can cut or
    // overwrite another, and the loops below must still work from the lengths at the release.
    mSelectedLengths.clear();
    if (withSelection)
        for (const Cell& note : mSelection)
            mSelectedLengths.push_back(StateAt(note.row, note.step));
    // A negative row turns into a huge unsigned number, which the grid operations refuse with
    // their row test.
    const auto row = static_cast<unsigned>(mEdited.row);
    bool changed = false;
    switch (mDragMode) {
    case DragNoteStart:
        if (!mSettings.notesResizing)
            break;
        if (withSelection) {
            for (Cell& note : mSelection) {
                // SetNoteStart sets mStepOffset to 0 when the target column is full, so the offset
                // is read again after the call. The refused note then keeps its step, and the
                // notes after it are not moved either.
                changed |= SetNoteStart(static_cast<unsigned>(note.row), note.step,
                                        static_cast<unsigned>(note.step + mStepOffset));
                note.step += mStepOffset;
            }
        } else {
            changed = SetNoteStart(row, mEdited.step, static_cast<unsigned>(mEdited.step + mStepOffset));
        }
        break;
    case DragNoteEnd: {
        if (!mSettings.notesResizing)
            break;
        // Each selected note changes by the same amount and does not take on the edited note's
        // length. If the edited one went from 2 to 4, a selected note of length 1 becomes 3.
        const float delta = mCurrentLength - mLengthAtPress;
        if (withSelection) {
            for (std::size_t i = 0; i < mSelection.size(); ++i) {
                const Cell& note = mSelection[i];
                const float length = mSelectedLengths[i];
                if (mSettings.halfSteps)
                    changed |= SetNoteEndHalf(static_cast<unsigned>(note.row), note.step,
                                              static_cast<float>(note.step) - 1.0f + length + delta);
                else
                    changed |= SetNoteEnd(static_cast<unsigned>(note.row), note.step,
                                          static_cast<unsigned>(static_cast<int>(length + delta) + note.step - 1));
            }
        } else if (mSettings.halfSteps) {
            changed = SetNoteEndHalf(row, mEdited.step, static_cast<float>(mEdited.step) - 1.0f + mCurrentLength);
        } else {
            // SetNoteEnd takes the last step covered: length 3 at step 4 gives 6.
            changed = SetNoteEnd(row, mEdited.step,
                                 static_cast<unsigned>(static_cast<int>(mCurrentLength) + mEdited.step - 1));
        }
        break;
    }
    case DragMove: {
        const bool copy = e.mods.isAltDown();
        const int lastRow = static_cast<int>(mRows) - 1;
        if (withSelection) {
            for (std::size_t i = 0; i < mSelection.size(); ++i) {
                Cell& note = mSelection[i];
                // Notes move one after the other, and each selected cell takes its target place,
                // so the selection follows the notes.
                const Cell to{std::min(lastRow, note.row + mRowOffset), note.step + mStepOffset};
                changed |= MoveNote(static_cast<unsigned>(note.row), static_cast<unsigned>(note.step),
                                    static_cast<unsigned>(to.row), static_cast<unsigned>(to.step), copy,
                                    mSelectedLengths[i]);
                note = to;
            }
        } else {
            // A length of 0 tells MoveNote to use the one stored in the grid.
            changed = MoveNote(row, static_cast<unsigned>(mEdited.step),
                               static_cast<unsigned>(std::min(lastRow, mEdited.row + mRowOffset)),
                               static_cast<unsigned>(mEdited.step + mStepOffset), copy, 0.0f);
        }
        break;
    }
    case DragRubberBand:
        repaint();
        break;
    default:
        break;
    }
    // A release with the popup button removes the edited note; the other buttons can add one. In
    // step editing, DragNone means that the hover found no note here, so the release counts as a
    // click on an empty cell.
    if (e.mods.isPopupMenu()) {
        if (mSettings.stepEdit)
            changed = RemoveNote(row, mEdited.step, true);
    } else {
        if (mSettings.stepEdit && mDragMode == DragNone)
            changed = AddNote(row, mEdited.step);
        if (mOptions.edit) {
            const int start = FindNoteStart(mEdited.row, mEdited.step);
            mSelectedNote = start >= 0 ? Cell{mEdited.row, start} : Cell{};
            changed = true;
        }
    }
    if (!mSettings.showSelectedStep)
        ResetEditState();
    if (mSettings.multiSelect && !mSelection.empty()) {
        mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), Cell{}), mSelection.end());
        if (!mSelection.empty()) {
            // The selected cells already hold their new places, and the outline adds the offsets
            // to them. Left as they were, the offsets would draw the outline shifted a second
            // time. Setting both lengths alike takes out the length change in the same way.
            mStepOffset = mLengthDelta = mRowOffset = 0;
            mEdited = mSelection.front();
            mLengthAtPress = mCurrentLength = StateAt(mEdited.row, mEdited.step);
        }
    }
    // The next parameter drag has to take its base from the note it then edits.
    mParam1DragBase = mParam2DragBase = -1.0f;
    mHovered = {};
    if (mDragMode == DragRubberBand)
        mDragMode = DragNone;
    PushStateToParameters();
    NotifyEditedNote();
    if (changed || !mSettings.stepEdit)
        repaint();
}

// --- keys ----------------------------------------------------------------------------------

bool PianoRoll::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if ((code == 'A' || code == 'a') && key.getModifiers().isCommandDown() && mSettings.selectAll) {
        SelectInRectangle(0, 0, mSteps, mRows);
        // Returning false after selecting leaves the key unused, so JUCE goes on offering it to
        // the parent components.
        return false;
    }
    if (code != juce::KeyPress::deleteKey || !mSettings.delKey)
        return false;
    if (!mSelection.empty()) {
        // RemoveNote must not update the selection here: it would erase from mSelection while this
        // loop walks through it. The selection is cleared in one go afterwards.
        for (const Cell& note : mSelection)
            RemoveNote(static_cast<unsigned>(note.row), note.step, false);
        mSelection.clear();
        ResetEditState();
    } else if (mEdited != Cell{}) {
        RemoveNote(static_cast<unsigned>(mEdited.row), mEdited.step, true);
    } else {
        return false;
    }
    PushStateToParameters();
    repaint();
    return true;
}

// --- grid operations ---------------------------------------------------------------------

bool PianoRoll::AddNote(unsigned row, int step)
{
    // A negative step becomes a huge unsigned number and fails the same test. A cell already
    // covered by a note counts as success and changes nothing.
    if (row >= mRows || static_cast<unsigned>(step) >= mSteps)
        return false;
    const auto s = static_cast<unsigned>(step);
    if (FindNoteStart(static_cast<int>(row), step) >= 0)
        return true;
    float value2 = mSettings.param2Default;
    if (mSettings.freeDraw) {
        // Free drawing keeps one note start per column, so the column is emptied first. The new
        // note takes over the param2 value of a note it replaces; with several, the lowest row's
        // value wins.
        for (unsigned r = 0; r < mRows; ++r) {
            float& cell = mState.At(r, s);
            if (cell > 0.0f && IsBound(kParam2))
                value2 = mParam2.At(r, s);
            cell = 0.0f;
        }
    } else if (mSettings.maxStepsPerColumn < static_cast<long long>(mRows) &&
               static_cast<long long>(CountStartsAt(s)) >= mSettings.maxStepsPerColumn) {
        return false;
    }
    mState.At(row, s) = 1.0f;
    if (IsBound(kParam1)) {
        const int range = GetParam1Range();
        // In free drawing the row sets the value: row 6 with a range of 12 gives 0.5. A range of 0
        // gives 0 and avoids the division.
        mParam1.At(row, s) = mSettings.freeDraw ? (range == 0 ? 0.0f : static_cast<float>(row) / static_cast<float>(range))
                                                : mSettings.param1Default;
    }
    if (IsBound(kParam2) && mSettings.resetParam2)
        mParam2.At(row, s) = value2;
    mLengthAtPress = mCurrentLength = 1.0f;
    return true;
}

// Removes the note that covers the step, which need not be its first one. The result is true for
// each valid position, even an empty one. Without step editing the note itself stays, and its
// parameters go back to their defaults.
bool PianoRoll::RemoveNote(unsigned row, int step, bool updateSelection)
{
    if (row >= mRows || static_cast<unsigned>(step) >= mSteps)
        return false;
    const int start = FindNoteStart(static_cast<int>(row), step);
    if (start >= 0) {
        const auto j = static_cast<unsigned>(start);
        if (mSettings.stepEdit)
            mState.At(row, j) = 0.0f;
        if (IsBound(kParam1))
            mParam1.At(row, j) = mSettings.param1Default;
        if (IsBound(kParam2) && mSettings.resetParam2) {
            mParam2.At(row, j) = mSettings.param2Default;
            if (mSettings.freeDraw)
                for (unsigned r = 0; r < mRows; ++r)
                    mParam2.At(r, j) = mSettings.param2Default;
        }
    }
    // The delete loop passes false and clears the selection itself. With no note found, start is
    // negative and matches no selected cell, so the erase removes nothing.
    if (updateSelection) {
        if (mSettings.multiSelect && !mSelection.empty())
            mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), Cell{static_cast<int>(row), start}),
                             mSelection.end());
        else
            ResetEditState();
    }
    return true;
}

// Moves the start of a note while its end stays in place. Returns false if the request is invalid
// or changes nothing, and true once it is accepted, even where the full column or the length then
// leaves the grid as it was.
bool PianoRoll::SetNoteStart(unsigned row, int start, unsigned newStart)
{
    if (row >= mRows || start < 0 || static_cast<unsigned>(start) >= mSteps || newStart >= mSteps ||
        static_cast<unsigned>(start) == newStart || FindNoteStart(static_cast<int>(row), start) < 0)
        return false;
    const auto from = static_cast<unsigned>(start);
    if (mSettings.maxStepsPerColumn < static_cast<long long>(mRows) &&
        static_cast<long long>(CountStartsAt(newStart)) >= mSettings.maxStepsPerColumn) {
        // A full column rewinds the drag, so the outline returns to the note as it was pressed.
        mCurrentLength = mLengthAtPress;
        mStepOffset = mLengthDelta = 0;
        return true;
    }
    if (newStart > from) {
        // The start moves right and the note gets shorter: at 4 with length 4, a new start of 6
        // leaves length 2. The new cell is filled before the old ones are cleared, because
        // clearing wipes the values being copied.
        const float length = mState.At(row, from) - static_cast<float>(newStart - from);
        if (length <= 0.0f)
            return true;
        mState.At(row, newStart) = length;
        CopyValues(row, from, row, newStart);
        ClearCellsToDefault(row, from, newStart - 1);
    } else {
        // The start moves left, and an earlier note reaching over the new start is cut to end
        // there. With one at 0 of length 4 and this note at 5 of length 2, a new start of 2 leaves
        // the first with 2 and gives this one 5. Notes that began in between are cleared.
        const int before = FindNoteStart(static_cast<int>(row), static_cast<int>(newStart));
        if (before >= 0 && static_cast<unsigned>(before) < newStart)
            mState.At(row, static_cast<unsigned>(before)) = static_cast<float>(newStart - static_cast<unsigned>(before));
        const float length = static_cast<float>(from - newStart) + mState.At(row, from);
        if (length <= 0.0f)
            return true;
        mState.At(row, newStart) = length;
        CopyValues(row, from, row, newStart);
        ClearCellsToDefault(row, newStart + 1, from);
    }
    const Cell moved{static_cast<int>(row), static_cast<int>(newStart)};
    // The comparison needs the old hovered cell, so mHovered is replaced after it.
    if (mSelectedNote == mHovered)
        mSelectedNote = moved;
    mHovered = moved;
    return true;
}

bool PianoRoll::SetNoteEnd(unsigned row, int start, unsigned lastStep)
{
    if (row >= mRows || start < 0 || static_cast<unsigned>(start) >= mSteps || lastStep < static_cast<unsigned>(start) ||
        lastStep >= mSteps || FindNoteStart(static_cast<int>(row), start) < 0)
        return false;
    const auto from = static_cast<unsigned>(start);
    // Notes starting within the new length are swallowed. The first cell is left out, so the
    // note's own values stay. For a note at 4 and lastStep 7, cells 5 to 7 are cleared and the
    // length becomes 4.
    ClearCellsToDefault(row, from + 1, lastStep);
    mState.At(row, from) = static_cast<float>(lastStep - from + 1);
    return true;
}

bool PianoRoll::SetNoteEndHalf(unsigned row, int start, float endPosition)
{
    // endPosition is start - 1 + length, so its lower bound of start - 0.5 stands for half a step.
    // The negated comparisons also turn away a NaN.
    if (row >= mRows || start < 0 || static_cast<unsigned>(start) >= mSteps ||
        !(endPosition < static_cast<float>(mSteps)) || !(endPosition >= static_cast<float>(start) - 0.5f) ||
        FindNoteStart(static_cast<int>(row), start) < 0)
        return false;
    const auto from = static_cast<unsigned>(start);
    // A step covered by half belongs to the note too, hence the rounding up. A note at 4 with end
    // position 4.5 clears cell 5 and stores length 1.5.
    const auto end = static_cast<unsigned>(std::max(0.0f, std::ceil(endPosition)));
    ClearCellsToDefault(row, from + 1, std::min(end, mSteps - 1));
    mState.At(row, from) = endPosition - static_cast<float>(start) + 1.0f;
    return true;
}

// Moves or copies a note with its values, or refuses and leaves the grid alone. Just an invalid
// cell or a move onto itself returns false; the other refusals return true, so mouseUp repaints
// and the outline goes back.
bool PianoRoll::MoveNote(unsigned row, unsigned start, unsigned toRow, unsigned toStep, bool copy, float length)
{
    if (row >= mRows || toRow >= mRows || start >= mSteps || toStep >= mSteps || (toRow == row && toStep == start))
        return false;
    if (mSettings.maxStepsPerColumn < static_cast<long long>(mRows)) {
        long long count = CountStartsAt(toStep);
        // A note that changes its row alone is already counted in its column, so it must not block
        // itself.
        if (toStep == start)
            --count;
        if (count >= mSettings.maxStepsPerColumn) {
            mStepOffset = mLengthDelta = 0;
            return true;
        }
    }
    if (FindNoteStart(static_cast<int>(row), static_cast<int>(start)) < 0)
        return true;
    const float sourceLength = mState.At(row, start);
    const float moved = length != 0.0f ? length : sourceLength;
    const auto span = static_cast<unsigned>(std::max(0.0f, std::ceil(moved)));
    // The note must end inside the grid. With 16 steps, a span of 2 fits at step 14, while a span
    // of 3 is refused.
    if (static_cast<long long>(toStep) - 1 + span > static_cast<long long>(mSteps) - 1)
        return true;
    const int other = FindNoteStart(static_cast<int>(toRow), static_cast<int>(toStep));
    // A note that reaches over the target is cut to end just before it. If it starts right at the
    // target it gets 0 and is overwritten below. The moving note itself is left out.
    if (other >= 0 && !(toRow == row && static_cast<unsigned>(other) == start))
        mState.At(toRow, static_cast<unsigned>(other)) = static_cast<float>(toStep - static_cast<unsigned>(other));
    // The values are read before the first write, since the target span can overlap the source.
    const float value1 = IsBound(kParam1) ? mParam1.At(row, start) : 0.0f;
    const float value2 = IsBound(kParam2) ? mParam2.At(row, start) : 0.0f;
    mState.At(toRow, toStep) = moved;
    if (!copy)
        mState.At(row, start) = 0.0f;
    // The values are spread over the whole span, and each cell after the first is cleared, so no
    // other note starts inside the moved one. From 4 to 5 with length 3, cell 5 holds the length
    // and cells 4, 6 and 7 are empty.
    for (unsigned k = 0; k < span; ++k) {
        if (IsBound(kParam1))
            mParam1.At(toRow, toStep + k) = value1;
        if (IsBound(kParam2))
            mParam2.At(toRow, toStep + k) = value2;
        if (k > 0)
            mState.At(toRow, toStep + k) = 0.0f;
    }
    const Cell destination{static_cast<int>(toRow), static_cast<int>(toStep)};
    if (mSelectedNote == mHovered)
        mSelectedNote = destination;
    mHovered = destination;
    return true;
}

void PianoRoll::SelectInRectangle(unsigned firstStep, unsigned firstRow, unsigned width, unsigned height)
{
    // With both lengths equal, the outline shows each selected note at its own length.
    mLengthAtPress = mCurrentLength;
    mSelection.clear();
    if (width > 0 && height > 0)
        for (unsigned c = firstStep; c < firstStep + width && c < mSteps; ++c)
            for (unsigned r = firstRow; r < firstRow + height && r < mRows; ++r) {
                // A note counts as selected if the rectangle touches any part of it, even when it
                // starts further left. A long note is found again in each column it crosses, so it
                // is added only once.
                const int start = FindNoteStart(static_cast<int>(r), static_cast<int>(c));
                const Cell note{static_cast<int>(r), start};
                if (start >= 0 && std::find(mSelection.begin(), mSelection.end(), note) == mSelection.end())
                    mSelection.push_back(note);
            }
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
