// The free piano roll's mouse and keyboard editing.
#include "widgets/pianorolls/FreePianoRoll.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "widgets/pianorolls/FreePianoRollScale.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using Roll = FreePianoRoll<1024>;

namespace {

// Because floor rounds down, the result is never negative: -0.25 gives 0.75.
float Fraction(float value)
{
    return value - std::floor(value);
}

bool AnySelected(const FreePianoRollNotes& notes)
{
    return std::any_of(notes.begin(), notes.end(), [](const FreePianoRollNote& n) { return n.IsSelected(); });
}

} // namespace

// --- geometry and snapping ---------------------------------------------------

Roll::GridPoint Roll::ToGrid(juce::Point<float> position) const
{
    // The lower limit of 1 avoids a division by zero while the component has no size.
    const float width = static_cast<float>(std::max(1, getWidth()));
    const float height = static_cast<float>(std::max(1, getHeight()));
    // Rows count upwards from the bottom edge: with a height of 200 and 10 rows, y = 150 gives row
    // 2.5.
    return {position.x * static_cast<float>(mTrackMax) / width,
            (height - position.y) * static_cast<float>(mRows) / height};
}

float Roll::SnappedStep(float dt, float reference) const
{
    // The nearest of: one step keeping the edge's own fraction, the grid line
    // between, or one step further keeping the fraction.
    const float f = Fraction(reference);
    // fmod keeps the sign of dt, so a negative remainder is raised by 1 to match the floor used
    // below: -0.25 becomes 0.75, counted from -1.
    float g = std::fmod(dt, 1.0f);
    if (g < 0.0f)
        g += 1.0f;
    if (g < (1.0f - f) / 2.0f)
        return std::floor(dt);
    if (g >= 1.0f - f / 2.0f)
        return std::ceil(dt);
    return std::floor(dt) + 1.0f - f;
}

// Edges follow the pointer freely until the drag has latched, and snap from then on.
float Roll::EdgeStep(float dt, float reference) const
{
    if (!mLatched || mNoSnap)
        return dt;
    return SnappedStep(dt, reference);
}

// Unlike an edge, a body also snaps while the drag is shorter than 0.2 steps, so a slight shake
// during a click gives step 0 for a note on the grid. Between that and the latch it moves freely.
float Roll::BodyStep(float dt, float reference) const
{
    if (mLatched || std::abs(dt) < 0.2f)
        return mNoSnap ? dt : SnappedStep(dt, reference);
    return dt;
}

// Reads the committed note, not the preview, so the snapping reference stays put while a drag
// moves the preview. Without a valid hovered note the reference is 0, which snaps to whole steps.
float Roll::HoveredCommittedStart() const
{
    return mHovered >= 0 && static_cast<uint32_t>(mHovered) < mCommitted.count
               ? mCommitted[static_cast<std::size_t>(mHovered)].start
               : 0.0f;
}

float Roll::HoveredCommittedEnd() const
{
    return mHovered >= 0 && static_cast<uint32_t>(mHovered) < mCommitted.count
               ? mCommitted[static_cast<std::size_t>(mHovered)].End()
               : 0.0f;
}

// --- hit test and hover ------------------------------------------------------

void Roll::HitTestNote(const juce::MouseEvent& e)
{
    const GridPoint point = ToGrid(e.position);
    EmitHoveredNote(static_cast<int>(point.row) + mLowest);
    mHovered = -1;
    const auto row = static_cast<uint8_t>(static_cast<int>(std::floor(point.row)));
    // The first match in list order wins. A note covers its start but not its end, so where two
    // notes meet, the later one is hit.
    for (uint32_t i = 0; i < mCommitted.count; ++i) {
        const FreePianoRollNote& note = mCommitted[i];
        if (static_cast<uint8_t>(note.pitch - mLowest) == row && note.start <= point.time && note.End() > point.time) {
            mHovered = static_cast<int>(i);
            break;
        }
    }
    // A miss resets the mode, except that a rubber band already in progress is kept.
    if (mHovered < 0) {
        if (mMode != kRubberBand)
            mMode = kNone;
        return;
    }
    const FreePianoRollNote& note = mCommitted[static_cast<std::size_t>(mHovered)];
    if (note.length == 0.0f)
        return;
    if (e.mods.isCommandDown()) {
        mMode = kVelocity;
    } else if (e.mods.isShiftDown()) {
        mMode = kShiftOnNote;
    } else {
        const float width = note.length * StepWidth();
        const float offset = e.position.x - note.start * StepWidth();
        // Each edge zone takes 30% of the note's width, up to 15 scaled pixels, so at least 40% is
        // left for the body. At scale 1 a 100 pixel note has zones of 15 pixels, and a 20 pixel
        // note has zones of 6.
        const float zone = std::min(0.3f * width, 15.0f * GetScale());
        mMode = offset < zone ? kStartEdge : offset >= width - zone ? kEndEdge : kBody;
    }
}

void Roll::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    const int previous = mHovered;
    HitTestNote(e);
    // Indexed directly by mMode, so the order here has to follow the values of the modes, and a
    // new mode needs its own entry.
    static const juce::MouseCursor::StandardCursorType kShapes[] = {
        juce::MouseCursor::NormalCursor,         juce::MouseCursor::LeftEdgeResizeCursor,
        juce::MouseCursor::RightEdgeResizeCursor, juce::MouseCursor::UpDownLeftRightResizeCursor,
        juce::MouseCursor::NormalCursor,         juce::MouseCursor::NormalCursor,
        juce::MouseCursor::UpDownResizeCursor};
    setMouseCursor(kShapes[mMode]);
    if (mHovered == previous)
        return;
    // Both indices come from a hit test on mCommitted, while the flags are changed in the shown
    // list, hence the checks against its own count.
    NoteList& shown = Shown();
    if (previous >= 0 && static_cast<uint32_t>(previous) < shown.count)
        shown[static_cast<std::size_t>(previous)].flags &= static_cast<uint8_t>(~FreePianoRollNote::kHovered);
    if (mHovered >= 0 && static_cast<uint32_t>(mHovered) < shown.count)
        shown[static_cast<std::size_t>(mHovered)].flags |= FreePianoRollNote::kHovered;
    NotifyNotes(shown);
}

void Roll::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    EmitHoveredNote(-1);
}

// --- press ---------------------------------------------------------------------

void Roll::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Has to come before the hit test, which searches mCommitted and stores an index into it.
    CommitPendingEdit();
    HitTestNote(e);
    mDown = ToGrid(e.position);
    mPressY = e.position.y;
    for (FreePianoRollNote& note : mCommitted)
        note.flags &= static_cast<uint8_t>(~(FreePianoRollNote::kHighlighted | FreePianoRollNote::kHovered));
    if (mMode == kNone)
        PressOffNotes(mDown.time, e.mods.isShiftDown());
    else
        PressOnNote(e.mods.isShiftDown());
    // From here the gesture works on a preview. The copy is taken after the press has changed the
    // selection, because the drag methods act on the selected notes.
    mEditPending = true;
    mPreviewRangeInUse = mMode == kBody;
    mPreview = mCommitted;
    NotifyNotes(mCommitted);
    repaint();
}

void Roll::PressOffNotes(float time, bool shift)
{
    const float r = std::round(time);
    if (!shift) {
        SelectAll(mCommitted, false);
        mRange[0] = mRange[1] = mPreviewRange[0] = mPreviewRange[1] = r;
        NotifyRange(mRange);
        return;
    }
    float lo = mRange[0], hi = mRange[1];
    if (lo == hi) {
        lo = std::min(mRange[0], r);
        hi = std::max(mRange[0], r);
    } else if (std::abs(lo - r) < std::abs(hi - r)) {
        lo = r;
    } else {
        hi = r;
    }
    WidenToSelection(mCommitted, lo, hi);
    mRange[0] = lo;
    mRange[1] = hi;
    NotifyRange(mRange);
}

// Needs mHovered to be the index of a committed note. Pressing a selected note keeps the selection
// unless the mode is kShiftOnNote, which takes the note out and rebuilds the range from those
// left. Pressing an unselected one adds it with shift, or makes it the only selection without.
void Roll::PressOnNote(bool shift)
{
    FreePianoRollNote& hit = mCommitted[static_cast<std::size_t>(mHovered)];
    if (hit.IsSelected()) {
        if (mMode != kShiftOnNote)
            return; // the press drags the whole selection
        hit.SetSelected(false);
        // The start values are deliberately crossed: if no selected note is left, lo stays above
        // hi and the range becomes 0..0.
        float lo = static_cast<float>(mTrackMax) + 1.0f, hi = -1.0f;
        for (const FreePianoRollNote& note : mCommitted)
            if (note.IsSelected()) {
                lo = std::min(lo, note.start);
                hi = std::max(hi, note.End());
            }
        if (lo > hi)
            lo = hi = 0.0f;
        mRange[0] = lo;
        mRange[1] = hi;
        NotifyRange(mRange);
        mHovered = -1;
        return;
    }
    if (shift) {
        hit.SetSelected(true);
        // Only an empty range takes on the added note's extent; an existing one is left as it is.
        if (mRange[0] == mRange[1]) {
            mRange[0] = hit.start;
            mRange[1] = hit.End();
        }
        NotifyRange(mRange);
        return;
    }
    SelectAll(mCommitted, false);
    mRange[0] = mRange[1] = mPreviewRange[0] = mPreviewRange[1] = 0.0f;
    NotifyRange(mRange);
    hit.SetSelected(true);
    mRange[0] = hit.start;
    mRange[1] = hit.End();
    NotifyRange(mRange);
}

// --- drag ----------------------------------------------------------------------

void Roll::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const GridPoint now = ToGrid(e.position);
    const float dt = now.time - mDown.time;
    const float drow = now.row - mDown.row;
    mNoSnap = e.mods.isCommandDown();
    // The preview is rebuilt from the committed notes on every drag event and dt is measured from
    // the press, so steps, Alt copies and toggled selections don't pile up from one event to the
    // next.
    mPreview = mCommitted;
    // Once the drag has gone further than one step, the latch holds until mouseUp, even if the
    // pointer comes back.
    if (!mLatched && std::abs(dt) > 1.0f)
        mLatched = true;
    // Ctrl is a right click only where it is not also the command key (on
    // Linux the two are one key, which then drags without snapping).
    const bool edited = !(e.mods.isRightButtonDown() || (e.mods.isCtrlDown() && !e.mods.isCommandDown()));
    if (edited) {
        switch (mMode) {
        case kStartEdge:
            DragStartEdges(dt);
            break;
        case kEndEdge:
            ResizeSelectedEnds(dt, true);
            break;
        case kBody:
            if (e.mods.isAltDown())
                DuplicateSelectedForAltDrag();
            // The cast drops the fraction, so the pitch changes only after a full row of travel
            // from the press point: 0.9 gives 0 and -1.5 gives -1.
            MoveSelected(dt, static_cast<int>(drow));
            break;
        case kVelocity:
            DragVelocities(e.position.y - mPressY);
            break;
        // This also takes in kShiftOnNote, so dragging after a shift press on a note draws a
        // rubber band.
        default:
            DragRubberBand(now);
            break;
        }
    }
    NotifyNotes(mPreview);
    EmitHoveredNote(mHovered >= 0 && static_cast<uint32_t>(mHovered) < mPreview.count
                        ? mPreview[static_cast<std::size_t>(mHovered)].pitch
                        : static_cast<int>(now.row) + mLowest);
    if (edited)
        repaint();
}

void Roll::DragStartEdges(float dt)
{
    const float k = EdgeStep(dt, HoveredCommittedStart());
    for (std::size_t i = 0; i < mPreview.count; ++i) {
        FreePianoRollNote& note = mPreview[i];
        if (!note.IsSelected())
            continue;
        float d = note.start + k < 0.0f ? -note.start : k;
        if (note.length - k < 0.1f)
            d = note.length - 0.1f;
        note.start += d;
        note.length -= d;
        ResolveOverlaps(mPreview, i);
    }
}

// Shared by the edge drag and Nudge. Nudge passes false because the MoveSelected call that follows
// resolves the overlaps of the selected notes anyway.
void Roll::ResizeSelectedEnds(float steps, bool resolveOverlaps)
{
    const float s = EdgeStep(steps, HoveredCommittedEnd());
    const float trackMax = static_cast<float>(mTrackMax);
    for (std::size_t i = mPreview.count; i-- > 0;) {
        FreePianoRollNote& note = mPreview[i];
        if (!note.IsSelected())
            continue;
        // The shortest length is 0.1 and the track end has the last word. Length 2 with s = -3
        // changes by -1.9; with a track of 16, start 14 and length 1, s = 5 changes by 1.
        const float change = std::min(std::max(s, 0.1f - note.length), trackMax - note.start - note.length);
        note.length += change;
        if (resolveOverlaps)
            ResolveOverlaps(mPreview, i);
    }
}

// Moves the selection as one block: the limits of all its notes are combined first, then a single
// step and row count apply to each. With starts at 1 and 3, a step of -2 becomes -1 for both,
// which keeps their distance. Without a usable hovered note, the first selected one becomes the
// reference.
void Roll::MoveSelected(float steps, int rows)
{
    if (mHovered < 0 || static_cast<uint32_t>(mHovered) >= mPreview.count) {
        const auto first = std::find_if(mPreview.begin(), mPreview.end(),
                                        [](const FreePianoRollNote& n) { return n.IsSelected(); });
        if (first == mPreview.end())
            return;
        mHovered = static_cast<int>(first - mPreview.begin());
    }
    float s = BodyStep(steps, HoveredCommittedStart());
    float lowStep = -1e30f, highStep = 1e30f;
    int lowRows = -1000, highRows = 1000;
    const auto limit = [&](const FreePianoRollNote& note) {
        lowStep = std::max(lowStep, -note.start);
        highStep = std::min(highStep, static_cast<float>(mTrackMax) - note.End());
        lowRows = std::max(lowRows, mLowest - note.pitch);
        // With mLowest = 36 and 48 rows the top pitch is 83, so a note at 80 allows at most 3 rows
        // up.
        highRows = std::min(highRows, mRows - 1 + mLowest - note.pitch);
    };
    limit(mPreview[static_cast<std::size_t>(mHovered)]);
    for (const FreePianoRollNote& note : mPreview)
        if (note.IsSelected())
            limit(note);
    s = std::max(lowStep, std::min(s, highStep));
    rows = std::max(lowRows, std::min(rows, highRows));
    for (FreePianoRollNote& note : mPreview)
        if (note.IsSelected()) {
            note.start += s;
            // Rows are added to the placed pitch and the shown pitch is derived from it, so
            // snapping to the scale never feeds back into the placed pitch.
            note.targetPitch = static_cast<uint8_t>(std::clamp(note.targetPitch + rows, 0, 127));
            note.pitch = static_cast<uint8_t>(Snap(note.targetPitch));
        }
    // A separate pass, so that overlaps are resolved when the whole selection has arrived, not
    // against selected notes still waiting to move.
    for (std::size_t i = 0; i < mPreview.count; ++i)
        if (mPreview[i].IsSelected())
            ResolveOverlaps(mPreview, i);
    mPreviewRange[0] = mRange[0] + s;
    mPreviewRange[1] = mRange[1] + s;
    NotifyRange(mPreviewRange);
}

// Has to run before MoveSelected: the copies keep the selection and the originals lose it, so the
// move carries the copies away. The loop ends at the original count, which keeps it from copying
// the copies. When the list fills up, the remaining originals stay selected and are moved
// themselves.
void Roll::DuplicateSelectedForAltDrag()
{
    const uint32_t sources = mCommitted.count;
    for (uint32_t i = 0; i < sources && !mPreview.Full(); ++i) {
        if (!mPreview[i].IsSelected())
            continue;
        mPreview[mPreview.count++] = mPreview[i];
        mPreview[i].SetSelected(false);
    }
}

void Roll::DragVelocities(float dyPixels)
{
    const float height = static_cast<float>(std::max(1, getHeight()));
    // Moving up raises the velocity, and 5% of the height spans 127 values: at a height of 400, 4
    // pixels up give 4 * 127 / 20, cut to 25. The result is held at 1 or more, as MIDI reads a
    // note-on with velocity 0 as a note-off.
    const int delta = static_cast<int>(-std::round(dyPixels) * 127.0f / (0.05f * height));
    for (FreePianoRollNote& note : mPreview)
        if (note.IsSelected())
            note.velocity = static_cast<uint8_t>(std::clamp(note.velocity + delta, 1, 127));
}

// Setting the mode here is what makes mouseUp take its rubber band branch. The band is kept as
// left time, bottom row, width and height, whichever way the pointer went.
void Roll::DragRubberBand(GridPoint now)
{
    mMode = kRubberBand;
    mPreviewRangeInUse = true;
    mRubberBand[0] = std::min(now.time, mDown.time);
    mRubberBand[1] = std::min(now.row, mDown.row);
    mRubberBand[2] = std::abs(now.time - mDown.time);
    mRubberBand[3] = std::abs(now.row - mDown.row);
    const float left = mRubberBand[0], right = left + mRubberBand[2];
    const float bottom = mRubberBand[1], top = bottom + mRubberBand[3];
    for (FreePianoRollNote& note : mPreview) {
        const float row = static_cast<float>(note.pitch - mLowest);
        // The overlap has to be greater than 0, so a note that merely touches the band is not
        // included.
        const bool inTime = std::min(note.End(), right) - std::max(note.start, left) > 0.0f;
        const bool inRows = std::min(row + 1.0f, top) - std::max(row, bottom) > 0.0f;
        // Toggles rather than selects. As the preview starts from the committed flags each time, a
        // note the band leaves again gets its former state back.
        if (inTime && inRows)
            note.flags ^= FreePianoRollNote::kSelected;
    }
    const float a = std::round(left), b = std::round(right);
    float lo = a, hi = b;
    // An existing range can only grow here: 4..8 with a band from 1.6 to 5.2, rounded to 2..5,
    // gives 2..8.
    if (mRange[0] != mRange[1]) {
        lo = std::min(a, mRange[0]);
        hi = std::max(b, mRange[1]);
    }
    WidenToSelection(mPreview, lo, hi);
    mPreviewRange[0] = lo;
    mPreviewRange[1] = hi;
    NotifyRange(mPreviewRange);
}

// --- release and double click --------------------------------------------------

void Roll::CommitPreviewAfterDrag()
{
    mCommitted = mPreview;
    Normalise(mCommitted);
    ClearPointerState();
    SnapAndWrite();
}

void Roll::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mLatched = false;
    mEditPending = false;
    mPreviewRangeInUse = false;
    // The distance is worked out before the switch because committing clears the press point.
    const GridPoint now = ToGrid(e.position);
    const float dt = now.time - mDown.time;
    const float drow = now.row - mDown.row;
    switch (mMode) {
    case kStartEdge:
    case kEndEdge:
        if (dt != 0.0f)
            CommitPreviewAfterDrag();
        break;
    case kBody:
        if (dt != 0.0f || static_cast<int>(drow) != 0) {
            CommitPreviewAfterDrag();
            // MoveSelected shifts the preview range without limiting it, so it is cut to the track
            // here.
            mRange[0] = std::max(0.0f, mPreviewRange[0]);
            mRange[1] = std::min(static_cast<float>(mTrackMax), mPreviewRange[1]);
            NotifyRange(mRange);
        }
        break;
    case kRubberBand:
        mRange[0] = mPreviewRange[0];
        mRange[1] = mPreviewRange[1];
        // The band has changed nothing but flags, and the velocity drag nothing but velocities, so
        // both write the notes without the normalising and snapping that a move or resize goes
        // through.
        mCommitted = mPreview;
        WriteData(mCommitted);
        NotifyNotes(mCommitted);
        break;
    case kVelocity:
        if (drow != 0.0f) {
            mCommitted = mPreview;
            WriteData(mCommitted);
            NotifyNotes(mCommitted);
        }
        break;
    default:
        break; // no movement: the preview is dropped
    }
    if (mMode != kNone && mMode != kShiftOnNote)
        repaint();
    // Done after the repaint test above, which would otherwise see kNone and skip the repaint.
    if (mMode == kRubberBand)
        mMode = kNone;
    // Nudge totals are offsets from the committed notes. With those changed, old totals would be
    // applied a second time on the next arrow key.
    ResetNudge();
    RetakeAnchor();
}

void Roll::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    // The press just before opened an edit on the same notes: the double
    // click edits the committed notes, which are also the ones written.
    CommitPendingEdit();
    HitTestNote(e);
    if (mHovered >= 0) {
        RemoveNote(mCommitted[static_cast<std::size_t>(mHovered)]);
    } else {
        const GridPoint point = ToGrid(e.position);
        const int pitch = mLowest + static_cast<int>(point.row);
        // Off the scale or outside 0 to 127 no note is added, but the steps after the branch still
        // run.
        if (FreePianoRollScale::Contains(mScale, pitch) && pitch >= 0 && pitch <= 127) {
            // The new note fills the grid step under the pointer: a click at 5.7 gives 5..6. Notes
            // of the same pitch that start within that step are removed first.
            const float step = std::floor(point.time);
            for (FreePianoRollNote& note : mCommitted)
                if (std::floor(note.start) == step && note.pitch == pitch)
                    RemoveNote(note);
            // Runs before the Full() test so that the test sees the list after the removals. The
            // new note is then appended at the end, which is why Normalise runs again below.
            Normalise(mCommitted);
            ClearPointerState();
            SnapAndWrite();
            if (!mCommitted.Full()) {
                FreePianoRollNote& note = mCommitted[mCommitted.count++];
                note = FreePianoRollNote{};
                note.start = step;
                note.length = 1.0f;
                note.pitch = note.targetPitch = static_cast<uint8_t>(pitch);
                note.velocity = 100;
                note.flags = FreePianoRollNote::kSelected;
            }
            mRange[0] = mPreviewRange[0] = step;
            mRange[1] = mPreviewRange[1] = step + 1.0f;
            NotifyRange(mRange);
        }
    }
    Normalise(mCommitted);
    ClearPointerState();
    SnapAndWrite();
    ResetNudge();
    RetakeAnchor();
    // The release that follows must not take the cleared press point for a
    // drag and restore the preview taken before the double click.
    mMode = kNone;
    repaint();
}

// --- clipboard -----------------------------------------------------------------

void Roll::Copy()
{
    const float* range = mEditPending ? mPreviewRange : mRange;
    mClipboard.count = 0;
    for (const FreePianoRollNote& note : GetShownNotes())
        if (note.IsSelected()) {
            FreePianoRollNote& copy = mClipboard[mClipboard.count++];
            copy = note;
            copy.start -= range[0];
        }
    mClipboardLength = range[1] - range[0];
}

void Roll::DeleteSelected()
{
    // A pending edit is dropped: the committed notes are the ones before it.
    mEditPending = false;
    mNudgeTime = mNudgeLength = 0.0f;
    mNudgePitch = 0;
    mOnGrid = false;
    for (FreePianoRollNote& note : mCommitted)
        if (note.IsSelected())
            RemoveNote(note);
    Normalise(mCommitted);
    ClearPointerState();
    SnapAndWrite();
    // The range collapses to its start, which is where a following paste goes.
    mRange[1] = mPreviewRange[0] = mPreviewRange[1] = mRange[0];
    NotifyRange(mRange);
}

void Roll::PasteClipboard(bool deselectAfterwards)
{
    // A pending edit is kept, unlike in DeleteSelected: the preview becomes the committed notes.
    // The start of its range is enough, as the end is overwritten below.
    if (mEditPending) {
        mCommitted = mPreview;
        mRange[0] = mPreviewRange[0];
        mEditPending = false;
        mNudgeTime = mNudgeLength = 0.0f;
        mNudgePitch = 0;
        mOnGrid = false;
    }
    const float q = mRange[0];
    SelectAll(mCommitted, false);
    mRange[1] = mPreviewRange[0] = mPreviewRange[1] = q;
    NotifyRange(mRange);
    for (const FreePianoRollNote& copy : mClipboard) {
        if (mCommitted.Full())
            break;
        if (!copy.IsSelected())
            continue;
        const float start = copy.start + q;
        // Stopping instead of skipping relies on the clipboard being in order of start; Copy keeps
        // the order of the list it reads.
        if (start >= static_cast<float>(mTrackMax))
            break;
        FreePianoRollNote& note = mCommitted[mCommitted.count++];
        note = copy;
        note.start = start;
        // Snapped again from the placed pitch, so notes copied under another scale fit the current
        // one.
        note.pitch = static_cast<uint8_t>(Snap(note.targetPitch));
        ResolveOverlaps(mCommitted, mCommitted.count - 1);
    }
    Normalise(mCommitted);
    ClearPointerState();
    SnapAndWrite();
    if (deselectAfterwards) {
        SelectAll(mCommitted, false);
        mRange[0] = mRange[1];
        mPreviewRange[0] = mPreviewRange[1] = mRange[1];
        NotifyRange(mRange);
    }
    WriteData(mCommitted);
    NotifyNotes(mCommitted);
    // The range now spans the pasted stretch, so DuplicateSelection can carry on from its end:
    // 0..4 pastes at 4 and leaves 4..8, and the next call pastes at 8.
    mRange[1] = mRange[0] + mClipboardLength;
}

// With nothing selected, the whole track is duplicated: with a length of 16, a note at 3 is
// repeated at 19 and the length becomes 32, or mTrackMax if that is less. The range has to be set
// before Copy, which takes both the offsets and the length from it.
void Roll::DuplicateSelection()
{
    const bool anySelected = AnySelected(mCommitted);
    if (anySelected) {
        float lo = mRange[0], hi = mRange[1];
        WidenToSelection(mCommitted, lo, hi);
        mRange[0] = lo;
        mRange[1] = hi;
        NotifyRange(mRange);
    } else {
        SelectAll(mCommitted, true);
        mRange[0] = 0.0f;
        mRange[1] = static_cast<float>(mTrackLength);
    }
    Copy();
    mRange[0] = mRange[1];
    PasteClipboard(!anySelected);
    if (!anySelected) {
        mTrackLength = std::min(mTrackMax, 2 * mTrackLength);
        WriteTrackLength();
    }
    repaint();
}

// --- keys ----------------------------------------------------------------------

void Roll::SelectAllByKey()
{
    CommitPendingEdit();
    SelectAll(mCommitted, true);
    float lo = 0.0f, hi = 0.0f;
    if (mCommitted.count > 0) {
        lo = mCommitted[0].start;
        hi = mCommitted[0].End();
        // Every note is checked because the latest end need not belong to the last note.
        for (const FreePianoRollNote& note : mCommitted) {
            lo = std::min(lo, note.start);
            hi = std::max(hi, note.End());
        }
    }
    mRange[0] = lo;
    mRange[1] = hi;
    NotifyRange(mRange);
    ResetNudge();
    RetakeAnchor();
    NotifyNotes(mCommitted);
}

// Keeps running totals and applies them afresh to the committed notes on each key press, so what
// an earlier press did to neighbouring notes in the preview is not carried along. Up and down
// change the pitch, by 12 with shift; left and right change the time, or the length with shift;
// the command key makes those steps 0.025.
bool Roll::Nudge(int keyCode, const juce::ModifierKeys& mods)
{
    const bool shift = mods.isShiftDown();
    const bool command = mods.isCommandDown();
    float time = mNudgeTime, length = mNudgeLength, fraction = mAnchorFraction;
    int pitch = mNudgePitch;
    bool onGrid = mOnGrid;
    if (keyCode == juce::KeyPress::upKey || keyCode == juce::KeyPress::downKey) {
        pitch += (keyCode == juce::KeyPress::upKey ? 1 : -1) * (shift ? 12 : 1);
    } else {
        const float direction = keyCode == juce::KeyPress::rightKey ? 1.0f : -1.0f;
        if (shift) {
            length += direction * (command ? 0.025f : 1.0f);
        } else if (command) {
            time += direction * 0.025f;
            const float anchorStart =
                mAnchorIndex >= 0 && static_cast<uint32_t>(mAnchorIndex) < mCommitted.count
                    ? mCommitted[static_cast<std::size_t>(mAnchorIndex)].start
                    : 0.0f;
            fraction = Fraction(anchorStart + time);
            onGrid = fraction == 0.0f;
        } else if (mAnchorFraction == 0.0f) {
            time += direction;
            onGrid = true;
        } else {
            // An anchor off the grid alternates between grid lines and its own fraction. From
            // 2.25, right goes to 3.0 and then 3.25, while left goes to 2.0 and then 1.25.
            const float f = mAnchorFraction;
            if (direction < 0.0f)
                time -= onGrid ? 1.0f - f : f;
            else
                time += onGrid ? f : 1.0f - f;
            onGrid = !onGrid;
        }
    }
    // Saved before the preview is rebuilt, for the comparison below.
    mNudgeBaseline = mPreview;
    mPreview = mCommitted;
    mEditPending = true;
    // The totals are already exact steps, and snapping would round them again.
    mNoSnap = true;
    // Lengths come first because MoveSelected takes its track limit from the new note ends.
    ResizeSelectedEnds(length, false);
    MoveSelected(time, pitch);
    Normalise(mPreview);
    ClearPointerState();
    SnapAndWrite();
    // Totals are kept only if the notes changed. A left press on a note at 0 is thus forgotten,
    // and the next right press moves it to 1 at once instead of first working off the surplus.
    if (!mPreview.SameStoredNotes(mNudgeBaseline)) {
        mNudgeTime = time;
        mNudgePitch = pitch;
        mNudgeLength = length;
        mOnGrid = onGrid;
        if (command && !shift)
            mAnchorFraction = fraction;
    }
    mNoSnap = false;
    WriteData(mPreview);
    NotifyNotes(mPreview);
    return true;
}

bool Roll::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = key.getKeyCode();
    const bool shortcut = mods.isCommandDown() || mods.isCtrlDown();
    // Folds lower case to upper, so a shortcut matches whichever case the key code has.
    const int letter = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    if (shortcut && letter == 'A') {
        SelectAllByKey();
    } else if (shortcut && letter == 'C') {
        Copy();
    } else if (shortcut && letter == 'X') {
        Copy();
        DeleteSelected();
        ResetNudge();
        RetakeAnchor();
    } else if (shortcut && letter == 'D') {
        Duplicate();
    } else if (shortcut && letter == 'V') {
        PasteClipboard(false);
        ResetNudge();
        RetakeAnchor();
    } else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) {
        DeleteSelected();
        ResetNudge();
        RetakeAnchor();
    } else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
               code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) {
        // Without an anchor note the arrow keys are reported as unhandled, which lets JUCE offer
        // them to the parent component.
        if (mAnchorIndex == -1)
            return false;
        Nudge(code, mods);
    } else {
        return false;
    }
    repaint();
    return true;
}

} // namespace Ondrel::JuceOndrelLib
