/*
 * Shows and edits a list of notes on a grid of pitch rows and time steps, bound to parameters by
 * role. UpdateViewFromModel takes in changed parameters; note data is decoded into mCommitted and
 * goes back through WriteData as one blob of fixed size. An edit in progress lives in mPreview
 * while mEditPending is set, and the editing slots adopt it with CommitPendingEdit before they
 * change anything. Each note keeps the targetPitch it was given beside the pitch snapped from it,
 * so a change of scale loses nothing. Companions hear of new notes and ranges through NotifyNotes
 * and NotifyRange.
 */
#include "widgets/pianorolls/FreePianoRoll.h"

#include "DeclarativeUI/builder/RoleWidgetCreation.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/IMessagePopup.h"
#include "widgets/pianorolls/FreePianoRollScale.h"
#include "widgets/pianorolls/RollGridPainting.h"
#include "files/BoundedFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::ParamId;
using Roll = FreePianoRoll<1024>;

namespace {

constexpr int kIntMax = 2147483647;

void Check(bool ok, const std::string& message)
{
    if (!ok)
        throw Ondrel::CException(message, __FILE__, __LINE__);
}

// Answers null for a role outside the entries as well as for one without a controller, so callers
// can treat a parameter as optional with a single test. The binding keeps ownership.
IParameterController* RoleController(const DeclarativeUI::IViewControlled& binding, int role)
{
    const auto& entries = binding.GetEntries();
    return role >= 0 && role < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(role)].controller.get()
                                                                : nullptr;
}

} // namespace

const std::vector<std::string>& Roll::ExpectedNames()
{
    static const std::vector<std::string> names{"IsRunning", "CurentPosition", "Data", "TrackLength", "Scale", "ScaleMode"};
    return names;
}

Roll::FreePianoRoll(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                    const Settings& settings)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this), mRows(settings.rows),
      mTrackMax(settings.trackMax), mLowest(settings.lowestNote), mColours(settings)
{
    // These checks carry the later arithmetic: at least one row keeps RowHeight from dividing by
    // zero, and rows plus lowest note within 128 keep each row's pitch in 0 to 127. With all 128
    // rows the lowest note can only be 0.
    Check(mRows >= 1 && mRows <= 128, "Number of rows should be between 1 and 128 to be a valid piano roll");
    Check(mLowest >= 0, "Minimum midi note should positive or null");
    Check(mRows + mLowest <= 128, "Minimum midi note should be smaller than 128 - " + std::to_string(mRows));
    Check(mTrackMax >= 0, "Track length note should positive or null");
    // A missing "Data" role throws here, in the controller look-up.
    Check(GetParameterControllerAt(kData).GetDataSize() == FreePianoRollBlob::kSize,
          "data param must be size of " + std::to_string(FreePianoRollBlob::kSize) + " because you have specified " +
              std::to_string(NoteList::kCapacity) + " notes, you can change it with the attribute 'nb-notes'.");
    setWantsKeyboardFocus(true);
}

Roll::~FreePianoRoll()
{
    stopTimer();
}

// Looks in the node and its style. Ranges are not checked here, the constructor refuses bad ones;
// a colour that is not given keeps the default from Settings.
Roll::Settings Roll::ReadSettings(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  const DeclarativeUI::SShared& shared)
{
    Settings settings;
    settings.rows = XMLUtils::GetAttribute<int>("rows-count", node, style, 128, kIntMax);
    settings.lowestNote = XMLUtils::GetAttribute<int>("min-midi-note", node, style, 0, kIntMax);
    settings.trackMax = XMLUtils::GetAttribute<int>("track-max-length", node, style, 32, kIntMax);
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        ReadColourIfGiven(attribute, node, style, shared, field);
    };
    colour("bg-dark", settings.bgDark);
    colour("bg-light", settings.bgLight);
    colour("col-inactive-color", settings.inactive);
    colour("lines-color", settings.lines);
    colour("notes-color", settings.notes);
    colour("edited-note-color", settings.editedNote);
    colour("track-length-color", settings.trackLength);
    colour("playback-line-color", settings.playbackLine);
    colour("cursor-color", settings.cursor);
    return settings;
}

std::unique_ptr<Roll> Roll::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    return CreateRoleWidget<FreePianoRoll<1024>>(node, name, shared);
}

// --- companions ------------------------------------------------------------

void Roll::AddListener(Listener* listener)
{
    mListeners.push_back(listener);
    listener->mPianoRoll = this;
}

// The companion that made the change passes itself as except and so does not get its own range
// back.
void Roll::SetEditedRange(float start, float end, Listener* except)
{
    mRange[0] = start;
    mRange[1] = end;
    NotifyRange(mRange, except);
    repaint();
}

// Nothing is written to the parameter here. The preview stays pending until CommitNotes replaces
// it, CommitPendingEdit adopts it, or a load or Clear drops it.
void Roll::ShowPreview(const NoteList& notes, Listener* except)
{
    mPreview = notes;
    mEditPending = true;
    ClearPointerState();
    NotifyNotes(mPreview, except);
    repaint();
}

void Roll::CommitNotes(const NoteList& notes, Listener* /*except: every companion hears a commit*/)
{
    mCommitted = notes;
    mEditPending = false;
    WriteData(mCommitted);
    NotifyNotes(mCommitted);
    // ResetNudge clears the anchor and RetakeAnchor finds it again in the new list, so the two
    // must run in this order.
    ResetNudge();
    RetakeAnchor();
    ClearPointerState();
    repaint();
}

void Roll::NotifyNotes(const NoteList& notes, Listener* except)
{
    for (Listener* listener : mListeners)
        if (listener != except)
            listener->OnNotesChanged(notes);
}

void Roll::NotifyRange(const float range[2], Listener* except)
{
    for (Listener* listener : mListeners)
        if (listener != except)
            listener->OnRangeChanged(range);
}

void Roll::EmitHoveredNote(int pitch)
{
    if (mHoveredNoteSignal)
        (*mHoveredNoteSignal)(pitch);
}

// --- signals and slots -----------------------------------------------------

bool Roll::RegisterSignalImpl(const std::string& name)
{
    if (name != "HoveredNote")
        return SmartComponent::RegisterSignalImpl(name);
    mHoveredNoteSignal = std::make_unique<DeclarativeUI::NamedSignal<void(int)>>();
    RegisterSignal(name, DeclarativeUI::e_void_int, mHoveredNoteSignal.get());
    return true;
}

bool Roll::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "clear")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { Clear(); }));
    else if (name == "legato")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { Legato(); }));
    else if (name == "loadfile")
        RegisterSlot(name, e_void_string, std::function<void(const std::string&)>([this](const std::string& path) {
                         LoadMidiFile(path);
                     }));
    else if (name == "duplicate")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { Duplicate(); }));
    else if (name == "applyscale")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { ApplyScale(); }));
    else if (name == "transpose")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int semitones) { Transpose(semitones); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

// --- life cycle and parameters ---------------------------------------------

void Roll::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    startTimer(kTimerMs);
}

void Roll::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // Kept for ShowError, which looks for the message popup below the root when the first error
    // comes up.
    mTop = shared.mRootComponent;
}

void Roll::UpdateViewFromModel(ParamId id)
{
    // The position of the id in mParamIds is the role. kNoParamId is not searched for, so it
    // cannot match an entry that holds the same value.
    const auto found = id == DeclarativeUI::kNoParamId ? mParamIds.end()
                                                        : std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end()) {
        OLOG("gui", CLog::kError, "Cannot find param id ", static_cast<int>(id),
             " on the parameter controller list (size:", mParamIds.size(), ")");
        return;
    }
    const int role = static_cast<int>(found - mParamIds.begin());
    IParameterController* controller = RoleController(*this, role);
    if (controller == nullptr)
        return;
    switch (role) {
    case kIsRunning: {
        const bool running = controller->GetValue() >= 0.5f;
        if (running != mRunning) {
            mRunning = running;
            RepaintStrip(mPosition);
        }
        break;
    }
    case kCurrentPosition: {
        // The parameter holds a fraction of the longest track: 0.25 with 32 steps is step 8. The
        // strip is repainted at the old position, to wipe the line, and again at the new one.
        const float position = controller->GetValue() * static_cast<float>(mTrackMax);
        if (position != mPosition) {
            RepaintStrip(mPosition);
            mPosition = position;
            RepaintStrip(mPosition);
        }
        break;
    }
    case kData:
        LoadFromData();
        break;
    case kTrackLength: {
        const int length = controller->GetItemIndex() + 1;
        if (length != mTrackLength) {
            const float scale = GetScale();
            // Only the part between the old and the new end changes. Going from 16 to 8 steps of
            // 20 pixels at scale 1 repaints from 158 to 328; the margins take in the end line,
            // which PaintContent may pull 2 pixels to the left.
            const float from = static_cast<float>(std::min(length, mTrackLength)) * StepWidth() - 2.0f * scale;
            const float to = static_cast<float>(std::max(length, mTrackLength)) * StepWidth() + 8.0f * scale;
            mTrackLength = length;
            repaint(juce::Rectangle<float>(from, 0.0f, to - from, static_cast<float>(getHeight()))
                        .getSmallestIntegerContainer()
                        .getIntersection(getLocalBounds()));
        }
        break;
    }
    case kScale:
        // Snapping starts from targetPitch, so going back to the earlier scale brings the earlier
        // pitches back.
        mScale = controller->GetItemIndex();
        SnapAndWrite();
        break;
    case kScaleMode:
        mScaleMode = controller->GetItemIndex();
        SnapAndWrite();
        break;
    default:
        break;
    }
}

// Called only for the kData role, after UpdateViewFromModel has found its controller, so the
// pointer is not tested again. A negative size is read as 0 bytes.
void Roll::LoadFromData()
{
    IParameterController* controller = RoleController(*this, kData);
    const auto [data, size] = controller->GetData();
    if (!mBlob.Read(data, size < 0 ? 0u : static_cast<std::size_t>(size), mCommitted)) {
        OLOG("gui", CLog::kError, getName().toStdString(), ": ignored note data of ", size, " bytes (expected ",
             FreePianoRollBlob::kSize, ")");
        return;
    }
    // Both ranges collapse to step 0, which PaintContent shows as a cursor line because start and
    // end are equal. A pending preview is given up in favour of the loaded notes.
    mRange[0] = mRange[1] = 0.0f;
    mPreviewRange[0] = mPreviewRange[1] = 0.0f;
    NotifyRange(mRange);
    mEditPending = false;
    ClearPointerState();
    NotifyNotes(mCommitted);
    NotifyRange(mRange);
    repaint();
}

void Roll::WriteData(const NoteList& notes)
{
    // The blob is brought up to date even without a controller, and it is handed over at its full
    // size however few notes there are.
    mBlob.Write(notes);
    if (IParameterController* controller = RoleController(*this, kData))
        controller->SetData(mBlob.Data(), FreePianoRollBlob::Size(), true);
}

void Roll::WriteTrackLength()
{
    // Without a "TrackLength" parameter the doubled length stays local.
    IParameterController* controller = RoleController(*this, kTrackLength);
    if (controller == nullptr)
        return;
    // The inverse of item index + 1 in UpdateViewFromModel: length 16 of at most 31 gives 15 / 30
    // = 0.5. A track of at most one step would divide by zero and gives 0 instead.
    const float value = mTrackMax <= 1 ? 0.0f
                                       : static_cast<float>(mTrackLength - 1) / static_cast<float>(mTrackMax - 1);
    controller->SetValue(true, value);
}

// --- the note model --------------------------------------------------------

int Roll::Snap(int pitch) const
{
    return FreePianoRollScale::Snap(pitch, mScale, mScaleMode);
}

// Sorts by start, keeping the order of notes that start together, then cuts the list at the first
// note starting at or after the track's maximum. The cut relies on the sort, and it is what
// finally drops notes that RemoveNote pushed past the end. A note that starts inside but ends
// beyond stays. Indices into the list may no longer fit afterwards.
void Roll::Normalise(NoteList& notes) const
{
    std::stable_sort(notes.begin(), notes.end(),
                     [](const FreePianoRollNote& a, const FreePianoRollNote& b) { return a.start < b.start; });
    const auto past = std::find_if(notes.begin(), notes.end(), [this](const FreePianoRollNote& note) {
        return note.start >= static_cast<float>(mTrackMax);
    });
    notes.count = static_cast<uint32_t>(past - notes.begin());
}

// Makes room for note k among notes of its pitch; notes that only touch do not count as
// overlapping. Unselected notes give way to it, while against a selected one the moved note itself
// is cut. The list is not reordered, so callers can go on with their index and call Normalise at
// the end.
void Roll::ResolveOverlaps(NoteList& notes, std::size_t k) const
{
    if (k >= notes.count)
        return;
    FreePianoRollNote& moved = notes[k];
    for (std::size_t i = 0; i < notes.count; ++i) {
        FreePianoRollNote& other = notes[i];
        if (i == k || other.pitch != moved.pitch || other.length <= 0.0f || moved.length <= 0.0f)
            continue;
        if (!(other.start < moved.End() && other.End() > moved.start))
            continue;
        if (!other.IsSelected()) {
            // A note from 2 to 6 under one moved to 4 is cut to 2 to 4, and what lay behind is
            // lost. If less than 0.1 step would remain, or the note starts later than the moved
            // one, it goes altogether.
            if (moved.start - other.start < 0.1f)
                RemoveNote(other);
            else
                other.length = moved.start - other.start;
        } else if (other.start > moved.start) {
            moved.length = other.start - moved.start;
        } else {
            // The end is saved first because End() changes with start. A note moved to 4 to 8
            // against a selected one from 2 to 6 becomes 6 to 8.
            const float end = moved.End();
            moved.start = other.End();
            moved.length = end - other.End();
        }
    }
}

// Derives each pitch from its targetPitch, then writes and announces the shown list; targetPitch
// itself is not touched.
void Roll::SnapAndWrite()
{
    NoteList& shown = Shown();
    for (FreePianoRollNote& note : shown)
        note.pitch = static_cast<uint8_t>(Snap(note.targetPitch));
    WriteData(shown);
    NotifyNotes(shown);
    repaint();
}

// Makes the pending preview the committed list, with its range, but writes nothing. Callers such
// as Legato, Transpose and ApplyScale write the list themselves once they have changed it.
void Roll::CommitPendingEdit()
{
    if (!mEditPending)
        return;
    mCommitted = mPreview;
    mRange[0] = mPreviewRange[0];
    mRange[1] = mPreviewRange[1];
    mEditPending = false;
    mNudgeTime = mNudgeLength = 0.0f;
    mNudgePitch = 0;
    mOnGrid = false;
}

// Also ends a pending edit without adopting it, so a preview worth keeping must be committed
// before this call.
void Roll::ResetNudge()
{
    mEditPending = false;
    mNudgeTime = mNudgeLength = 0.0f;
    mNudgePitch = 0;
    mOnGrid = false;
    mAnchorFraction = 0.0f;
    mAnchorIndex = -1;
}

// The first selected note becomes the anchor: a start of 3.25 gives the fraction 0.25 and is off
// the grid, 3.0 gives 0 and is on it. Without a selection the values stay as they are, so
// ResetNudge has to come first.
void Roll::RetakeAnchor()
{
    const auto selected = std::find_if(mCommitted.begin(), mCommitted.end(),
                                       [](const FreePianoRollNote& note) { return note.IsSelected(); });
    if (selected == mCommitted.end())
        return;
    mAnchorIndex = static_cast<int>(selected - mCommitted.begin());
    mAnchorFraction = selected->start - std::floor(selected->start);
    mOnGrid = mAnchorFraction == 0.0f;
}

void Roll::ClearPointerState()
{
    mDown = {};
    mHovered = -1;
}

// The range only grows, apart from the clamp of lo to 0: 4 to 5 with selected notes from 2 to 3
// and 5 to 7 becomes 2 to 7. A range that ends up reversed collapses to 0.
void Roll::WidenToSelection(const NoteList& notes, float& lo, float& hi) const
{
    lo = std::max(0.0f, lo);
    for (const FreePianoRollNote& note : notes)
        if (note.IsSelected()) {
            lo = std::min(lo, note.start);
            hi = std::max(hi, note.End());
        }
    if (lo > hi)
        lo = hi = 0.0f;
}

void Roll::SelectAll(NoteList& notes, bool selected) const
{
    for (FreePianoRollNote& note : notes)
        note.SetSelected(selected);
}

// Moves all notes or none, so that the intervals between them survive. With 24 rows from 48, a
// target of 70 plus 2 is 72, outside 48 to 71, and the whole shift is refused. The test uses
// targetPitch, from which SnapAndWrite then derives the pitch that shows. An empty list fits.
bool Roll::ShiftPitches(int semitones)
{
    NoteList& shown = Shown();
    const bool fits = std::all_of(shown.begin(), shown.end(), [&](const FreePianoRollNote& note) {
        const int target = note.targetPitch + semitones;
        return target >= mLowest && target < mLowest + mRows;
    });
    if (!fits)
        return false;
    for (FreePianoRollNote& note : shown) {
        note.pitch = static_cast<uint8_t>(note.pitch + semitones);
        note.targetPitch = static_cast<uint8_t>(note.targetPitch + semitones);
    }
    SnapAndWrite();
    return true;
}

// --- slots -----------------------------------------------------------------

void Roll::Clear()
{
    CommitPendingEdit();
    mCommitted.count = 0;
    mEditPending = false;
    ResetNudge();
    mBlob.ClearCount();
    if (IParameterController* controller = RoleController(*this, kData))
        controller->SetData(mBlob.Data(), FreePianoRollBlob::Size(), true);
    NotifyNotes(mCommitted);
    repaint();
}

void Roll::Legato()
{
    CommitPendingEdit();
    NoteList& notes = Shown();
    // Without a selection the command applies to all notes, and they stay selected afterwards.
    if (std::none_of(notes.begin(), notes.end(), [](const FreePianoRollNote& n) { return n.IsSelected(); }))
        SelectAll(notes, true);
    for (std::size_t i = 0; i < notes.count; ++i) {
        FreePianoRollNote& note = notes[i];
        if (!note.IsSelected())
            continue;
        const float e = note.start;
        const FreePianoRollNote* next = nullptr;
        // The next selected note wins over a nearer unselected one. The strict comparison passes
        // over notes of the same chord, and searching from i + 1 relies on the list being sorted
        // by start.
        for (std::size_t j = i + 1; j < notes.count && next == nullptr; ++j)
            if (notes[j].IsSelected() && notes[j].start > e)
                next = &notes[j];
        for (std::size_t j = i + 1; j < notes.count && next == nullptr; ++j)
            if (notes[j].start > e)
                next = &notes[j];
        // A note at 0 with the next at 4 gets length 4. The last one, at 12 in a track of 16, also
        // gets 4; one that starts at or after the track's end keeps its length.
        if (next != nullptr)
            note.length = next->start - e;
        else if (e < static_cast<float>(mTrackLength))
            note.length = static_cast<float>(mTrackLength) - e;
        ResolveOverlaps(notes, i);
    }
    // One normalising and one write for the whole pass: a removal during the
    // pass only moves a note past the track end.
    Normalise(notes);
    ClearPointerState();
    SnapAndWrite();
    float lo = mRange[0], hi = mRange[1];
    WidenToSelection(mCommitted, lo, hi);
    mRange[0] = lo;
    mRange[1] = hi;
    NotifyRange(mRange);
    repaint();
    ResetNudge();
    RetakeAnchor();
}

void Roll::Transpose(int semitones)
{
    CommitPendingEdit();
    ShiftPitches(semitones);
    repaint();
    // Written even if ShiftPitches refused, because CommitPendingEdit may have adopted a preview
    // that the parameter has not received yet.
    WriteData(Shown());
    NotifyNotes(Shown());
}

void Roll::ApplyScale()
{
    CommitPendingEdit();
    for (std::size_t i = 0; i < mCommitted.count; ++i) {
        // Makes the snapped pitch the wanted one, so a later change of scale starts from here and
        // no longer from the original pitch. Notes snapped onto the same pitch may overlap, hence
        // the pass through ResolveOverlaps.
        mCommitted[i].targetPitch = mCommitted[i].pitch;
        ResolveOverlaps(mCommitted, i);
    }
    Normalise(mCommitted);
    WriteData(mCommitted);
    NotifyNotes(mCommitted);
    repaint();
    ResetNudge();
    RetakeAnchor();
}

void Roll::Duplicate()
{
    CommitPendingEdit();
    DuplicateSelection();
    ResetNudge();
    RetakeAnchor();
}

void Roll::LoadMidiFile(const std::string& path)
{
    const auto fail = [&](const char* why) {
        ShowError("An error occurred when trying to open the file " + path + why);
    };
    // juce::File expects an absolute path, so an empty or relative one is turned into an empty
    // file and reported as missing.
    const juce::File file = path.empty() || !juce::File::isAbsolutePath(path)
                                ? juce::File()
                                : juce::File(juce::String::fromUTF8(path.c_str()));
    if (file == juce::File() || !file.existsAsFile())
        return fail(". The file may be missing.");
    // A MIDI file of a roll is a few kilobytes.
    constexpr std::uintmax_t kMaxMidiFileBytes = std::uintmax_t{16} << 20;
    std::string bytes;
    if (BoundedFile::Read(path, kMaxMidiFileBytes, bytes) != BoundedFile::Status::kRead)
        return fail(". The file may be corrupted.");
    // The stream reads from bytes without copying, so bytes must outlive it.
    juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
    juce::MidiFile midi;
    // Only ticks per quarter note give steps; SMPTE time is refused.
    if (!midi.readFrom(stream, true) || midi.getTimeFormat() <= 0)
        return fail(". The file is not a valid MIDI file.");

    const double ticksPerQuarter = midi.getTimeFormat();
    // Up to this point a failure leaves the roll's notes as they were; from here on the old notes
    // are gone.
    mCommitted.count = 0;
    mPreviewRangeInUse = false;
    mEditPending = false;
    for (int t = 0; t < midi.getNumTracks(); ++t) {
        // A copy, because matching note-ons with their note-offs changes the sequence. The notes
        // of all tracks go into one list until it is full.
        juce::MidiMessageSequence track(*midi.getTrack(t));
        track.updateMatchedPairs();
        for (int i = 0; i < track.getNumEvents() && !mCommitted.Full(); ++i) {
            const auto* event = track.getEventPointer(i);
            if (!event->message.isNoteOn() || event->noteOffObject == nullptr)
                continue;
            const double end = event->noteOffObject->message.getTimeStamp() / ticksPerQuarter;
            // A note that ends at or beyond the longest track is left out, not shortened.
            if (end >= mTrackMax)
                continue;
            // One quarter note is one step: tick 720 at 480 ticks per quarter is step 1.5.
            const double start = event->message.getTimeStamp() / ticksPerQuarter;
            FreePianoRollNote& note = mCommitted[mCommitted.count++];
            note.start = static_cast<float>(start);
            note.length = static_cast<float>(end - start);
            note.pitch = note.targetPitch = static_cast<uint8_t>(event->message.getNoteNumber());
            note.velocity = event->message.getVelocity();
            note.channel = static_cast<uint8_t>(event->message.getChannel());
            note.flags = 0;
        }
    }
    Normalise(mCommitted);
    ClearPointerState();
    SnapAndWrite();
    FitImportedOctaves();
    repaint();
}

// Shifts an import by whole octaves towards the visible rows. With rows for 48 to 71, notes from
// 24 to 40 go up by 24 to 48 to 64, and notes from 60 to 80 go down by 12 to 48 to 68. If the
// notes still do not fit, ShiftPitches refuses and they stay put. An empty list gives lo = 128 and
// hi = 0 and no shift.
void Roll::FitImportedOctaves()
{
    int lo = 128, hi = 0;
    for (const FreePianoRollNote& note : mCommitted) {
        lo = std::min<int>(lo, note.targetPitch);
        hi = std::max<int>(hi, note.targetPitch);
    }
    const int u = mLowest, v = mLowest + mRows;
    int shift = 0;
    if (lo < u && hi + 12 < v) {
        shift = 12;
        while (lo + shift < u && hi + shift < v)
            shift += 12;
    } else if (lo >= u && hi >= v) {
        while (lo + shift - 12 >= u) {
            shift -= 12;
            if (hi + shift < v)
                break;
        }
    }
    if (shift != 0)
        ShiftPitches(shift);
}

void Roll::ShowError(const std::string& text)
{
    // The tree is searched once, at the first error after the root is known. If no popup of that
    // name and type is found, errors are dropped silently.
    if (!mPopupSearched && mTop != nullptr) {
        mPopupSearched = true;
        mPopup = dynamic_cast<IMessagePopup*>(mTop->FindChild("MessagePopup", true));
    }
    if (mPopup == nullptr)
        return;
    mPopup->SetPopupType(IMessagePopup::Error);
    mPopup->SetMessage(text);
    mPopup->GetComponent().Open();
}

// --- painting ----------------------------------------------------------------

float Roll::StepWidth() const
{
    return mTrackMax > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mTrackMax) : 0.0f;
}

float Roll::RowHeight() const
{
    return static_cast<float>(getHeight()) / static_cast<float>(mRows);
}

// From 2 pixels before the step to 8 after it, times the scale, which takes in the cursor bar and
// the playback line. Step 4 at 20 pixels a step and scale 1 gives 78 to 88.
juce::Rectangle<int> Roll::StripAt(float steps) const
{
    const float scale = GetScale();
    return juce::Rectangle<float>(steps * StepWidth() - 2.0f * scale, 0.0f, 10.0f * scale,
                                  static_cast<float>(getHeight()))
        .getSmallestIntegerContainer()
        .getIntersection(getLocalBounds());
}

void Roll::RepaintStrip(float steps)
{
    const juce::Rectangle<int> strip = StripAt(steps);
    if (!strip.isEmpty())
        repaint(strip);
}

void Roll::timerCallback()
{
    // Repaints just the strip at the start of the range, not the whole roll, and nothing while the
    // roll is off screen.
    if (isShowing())
        RepaintStrip(RangeInUse()[0]);
}

// Soft notes are paler and darker: half velocity gives 0.6 of the base saturation and 0.8 of its
// brightness, velocity 0 gives 0.2 and 0.6, and full velocity gives the base colour.
juce::Colour Roll::GetNoteColour(float velocityFraction) const
{
    const juce::Colour base = mColours.notes;
    const float saturation = std::min(1.0f, base.getSaturation() * std::min(1.0f, 0.2f + 0.8f * velocityFraction));
    const juce::Colour saturated =
        juce::Colour::fromHSV(base.getHue(), saturation, base.getBrightness(), base.getFloatAlpha());
    const float brightness =
        std::min(1.0f, saturated.getBrightness() * std::min(1.0f, 0.6f + 0.4f * velocityFraction));
    return juce::Colour::fromHSV(saturated.getHue(), saturated.getSaturation(), brightness, saturated.getFloatAlpha());
}

void Roll::FullHeightBar(juce::Graphics& g, float x, float width) const
{
    g.fillRect(juce::Rectangle<float>(x - width / 2.0f, 0.0f, width, static_cast<float>(getHeight())));
}

void Roll::PaintCells(juce::Graphics& g) const
{
    RollGridPainting::FillBands(g, getWidth(), getHeight(), mRows, mTrackMax, mColours.bgDark, mColours.bgLight,
                                [this](int r, juce::Colour colour) {
                                    // Row 0 is at the top and holds the highest pitch: 24 rows
                                    // from 48 run from 71 down to 48. PaintNotes uses the same
                                    // formula the other way round, so the two must change
                                    // together.
                                    const int pitch = mRows - 1 - r + mLowest;
                                    if (mScale != 0 && FreePianoRollScale::Contains(mScale, pitch))
                                        colour = colour.interpolatedWith(mColours.notes, 0.25f);
                                    return FreePianoRollScale::IsBlackKey(pitch)
                                               ? RollGridPainting::DarkenedForBlackKey(colour)
                                               : colour;
                                });
}

void Roll::PaintGrid(juce::Graphics& g) const
{
    RollGridPainting::FillGridLines(g, getWidth(), getHeight(), mRows, mTrackMax, mColours.lines);
}

void Roll::PaintNotes(juce::Graphics& g) const
{
    const float stepWidth = StepWidth();
    const float rowHeight = RowHeight();
    for (const FreePianoRollNote& note : GetShownNotes()) {
        const float y = static_cast<float>(mRows - 1 - (note.pitch - mLowest)) * rowHeight;
        // A note shorter than 0.1 step is drawn 0.1 wide, so that it can still be seen.
        const juce::Rectangle<float> box(note.start * stepWidth, y, std::max(note.length, 0.1f) * stepWidth,
                                         rowHeight);
        juce::Colour fill = GetNoteColour(static_cast<float>(note.velocity) / 127.0f);
        if ((note.flags & FreePianoRollNote::kHighlighted) != 0)
            fill = fill.withRotatedHue(0.5f);
        g.setColour(fill);
        g.fillRect(box);
        g.setColour(note.IsSelected() ? mColours.editedNote : juce::Colours::black);
        g.drawRect(box, 1.0f);
    }
}

void Roll::PaintContent(juce::Graphics& g)
{
    const float scale = GetScale();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (mRows > 0)
        PaintCells(g);
    PaintGrid(g);
    const float* range = mPreviewRangeInUse ? mPreviewRange : mRange;
    // An empty range is the edit cursor; a range with a length draws no bar here.
    if (range[0] == range[1]) {
        g.setColour(mColours.cursor);
        FullHeightBar(g, range[0] * StepWidth(), 3.0f * scale);
    }
    // mHovered is an index into the preview, so it is checked against the preview's count before
    // use.
    if (mEditPending && mHovered >= 0 && static_cast<uint32_t>(mHovered) < mPreview.count) {
        const FreePianoRollNote& note = mPreview[static_cast<std::size_t>(mHovered)];
        g.setColour(juce::Colours::black);
        FullHeightBar(g, (mMode == kEndEdge ? note.End() : note.start) * StepWidth(),
                      (mLatched && !mNoSnap ? 4.0f : 2.0f) * scale);
    }
    // The notes come before the inactive shade, which therefore also covers the notes behind the
    // track's end. The playback line and the rubber band come last and stay on top.
    PaintNotes(g);
    float end = static_cast<float>(mTrackLength) * StepWidth();
    // At the longest track the line would fall just outside the component: with a width of 640 and
    // scale 1 it moves from 640 to 638.
    if (end == width)
        end -= 2.0f * scale;
    g.setColour(mColours.trackLength);
    g.fillRect(juce::Rectangle<float>(end, 0.0f, 1.0f, height));
    g.setColour(mColours.inactive);
    g.fillRect(juce::Rectangle<float>(end + 1.0f, 0.0f, std::max(0.0f, width - end - 1.0f), height));
    if (mRunning) {
        g.setColour(mColours.playbackLine);
        g.fillRect(juce::Rectangle<float>(mPosition * StepWidth(), 0.0f, 1.0f, height));
    }
    if (mMode == kRubberBand) {
        const float rowHeight = RowHeight();
        g.setColour(juce::Colours::white);
        // The band counts rows from the bottom while the screen counts from the top: with 24 rows,
        // a band from row 3 that is 2 rows high starts 24 - 5 = 19 rows down.
        g.drawRect(juce::Rectangle<float>(mRubberBand[0] * StepWidth(),
                                          (static_cast<float>(mRows) - (mRubberBand[1] + mRubberBand[3])) * rowHeight,
                                          mRubberBand[2] * StepWidth(), mRubberBand[3] * rowHeight),
                   2.0f);
    }
}

} // namespace Ondrel::JuceOndrelLib
