/*
 * Bridges a piano-roll grid and a flat list of float parameters, in both directions. Create
 * validates the counts, builds the role names and their index layout, and refuses a roll whose
 * note roles are unbound. Parameter changes enter through UpdateViewFromModel, which rebuilds one
 * step of the grids; edits leave through PushStateToParameters, which packs each step's notes into
 * slots from the lowest pitch up. That packing order is what lets a slot number double as the note
 * index carried by the "CurentNoteChanged" signal and the "SetEditedNote" slot. mIndices must
 * describe the same order as RoleNames, since parameters are found by position.
 */
#include "widgets/pianorolls/PianoRollWithFloatParams.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

constexpr int kMaxInt = 2147483647;
// Bounds on what an element may ask for: every slot has three parameters and a role name each.
constexpr int kMaxRowsOrSteps = 4096;
// Wide type so that the product in CheckCounts is computed and compared without int overflow.
constexpr long long kMaxSlots = 16384;

} // namespace

// Lays the groups end to end after the three playback roles. With 2 steps of 3 notes, m is 6:
// pitches start at 3, lengths at 9, velocities at 15, step states at 21, then trackLength is 23,
// onOff 24 and count 25. RoleNames must emit its names in this order.
PianoRollWithFloatParams::ParamsIdx PianoRollWithFloatParams::ParamsIdx::For(unsigned steps, unsigned notes)
{
    const unsigned m = steps * notes;
    ParamsIdx idx;
    idx.firstPitch = 3;
    idx.firstLength = 3 + m;
    idx.firstVelocity = 3 + 2 * m;
    idx.firstStepState = 3 + 3 * m;
    idx.trackLength = 3 + 3 * m + steps;
    idx.onOff = 4 + 3 * m + steps;
    idx.count = 5 + 3 * m + steps;
    return idx;
}

int PianoRollWithFloatParams::ParamsIdx::SlotOf(unsigned role) const
{
    if (role < firstPitch || role >= firstStepState)
        return -1;
    // The groups are tested from the last to the first, so the first match is the one holding the
    // role. With 2 steps of 3 notes, role 13 is a length and gives slot 4, which is step 1, note
    // 1.
    const unsigned first = role >= firstVelocity ? firstVelocity : role >= firstLength ? firstLength : firstPitch;
    return static_cast<int>(role - first);
}

int PianoRollWithFloatParams::ParamsIdx::StepOf(unsigned role) const
{
    return role >= firstStepState && role < trackLength ? static_cast<int>(role - firstStepState) : -1;
}

// The position of a name in this list is its role index, so a change of order or a new group needs
// the same change in ParamsIdx::For. Inside a group the note index runs fastest, which gives the s
// x N + i slot numbering.
std::vector<std::string> PianoRollWithFloatParams::RoleNames(unsigned steps, unsigned notes)
{
    std::vector<std::string> names{"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep"};
    names.reserve(ParamsIdx::For(steps, notes).count);
    if (steps > 0 && notes > 0)
        for (const char* group : {"Pitch", "Length", "Velocity"})
            for (unsigned s = 0; s < steps; ++s)
                for (unsigned i = 0; i < notes; ++i)
                    names.push_back(std::string(group) + "_S" + std::to_string(s) + "_I" + std::to_string(i));
    for (unsigned s = 0; s < steps; ++s)
        names.push_back("StepState_S" + std::to_string(s));
    names.emplace_back("TrackLength");
    names.emplace_back("OnOff");
    return names;
}

PianoRollWithFloatParams::PianoRollWithFloatParams(const std::string& name,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                   unsigned rows, unsigned steps, unsigned notes, SOptions options,
                                                   ParamsIdx indices)
    : PianoRoll(name, generator, parameters, rows, steps, options), mNotes(notes), mIndices(indices),
      mPitchSpan(rows + 1), mHighestPitch(static_cast<int>(rows) - 1),
      mNoteChangedSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int, int)>>())
{
    // Nine fixed role positions are translated here into this roll's own list; -1 marks those it
    // has no parameter for. trackLength and onOff move with the counts, so they come from the
    // layout.
    mRoleIndex = {0, 1, 2, -1, -1, -1, static_cast<int>(indices.trackLength), -1, static_cast<int>(indices.onOff)};
    RegisterSignal("CurentNoteChanged", DeclarativeUI::e_void_int_int, mNoteChangedSignal.get());
    RegisterSlot("SetEditedNote", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int step, int note) { SetEditedNote(step, note); }));
    // Limits a column to as many notes as a step has slots, so that PushStateToParameters can
    // store each of them.
    mSettings.maxStepsPerColumn = static_cast<int>(notes);
}

PianoRollWithFloatParams::~PianoRollWithFloatParams() = default;

std::unique_ptr<DeclarativeUI::SmartComponent>
PianoRollWithFloatParams::Create(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                                 const rapidxml::xml_node<char>* style, const std::vector<std::string>& paramNames,
                                 const std::vector<DeclarativeUI::ParamId>& paramIds, SOptions options)
{
    const auto& constants = shared.mNumericConstants;
    const int rows = XMLUtils::GetAttribute<int>("rows-count", node, style, constants, 128, kMaxInt);
    const int steps = XMLUtils::GetAttribute<int>("steps-count", node, style, constants, 64, kMaxInt);
    const int notes = XMLUtils::GetAttribute<int>("max-steps-per-column", node, style, constants, 6, kMaxInt);
    // Must come before the casts below: a negative count turned into unsigned would become a huge
    // one and size the names and grids.
    CheckCounts(rows, steps, notes);
    const auto r = static_cast<unsigned>(rows), s = static_cast<unsigned>(steps), n = static_cast<unsigned>(notes);
    const ParamsIdx indices = ParamsIdx::For(s, n);
    auto roll = std::make_unique<PianoRollWithFloatParams>(
        name, shared.mGenerator,
        DeclarativeUI::ParamAttributesWithExpectedNames{RoleNames(s, n), paramNames, paramIds, shared.mGenerator}, r,
        s, n, options, indices);
    if (!HasNoteRoles(*roll, indices))
        throw Ondrel::CException("Piano Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                                 "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix",
                                 __FILE__, __LINE__);
    // The grids get their size before the attributes are read. Empty cells start with length 0,
    // param1 at 1.0 (the value used for "no pitch") and velocity 0.8.
    roll->mState.Resize(r, s, 0.0f);
    roll->mParam1.Resize(r, s, 1.0f);
    roll->mParam2.Resize(r, s, 0.8f);
    roll->ReadAttributes(node, style, shared);
    if (const auto* reset = node->first_attribute("PitchReset"))
        roll->mPitchReset = xml_tools::GetBoolAttributeValue({reset->value(), reset->value_size()},
                                                             {node->name(), node->name_size()}, "PitchReset");
    return roll;
}

// --- roles --------------------------------------------------------------------------

IParameterController* PianoRollWithFloatParams::Pitch(unsigned step, unsigned slot) const
{
    // Both bounds are checked because a slot past mNotes would silently land on the next step's
    // parameters, or on the next group.
    return step < mSteps && slot < mNotes ? ControllerAt(mIndices.firstPitch + step * mNotes + slot) : nullptr;
}

IParameterController* PianoRollWithFloatParams::Length(unsigned step, unsigned slot) const
{
    return step < mSteps && slot < mNotes ? ControllerAt(mIndices.firstLength + step * mNotes + slot) : nullptr;
}

IParameterController* PianoRollWithFloatParams::Velocity(unsigned step, unsigned slot) const
{
    return step < mSteps && slot < mNotes ? ControllerAt(mIndices.firstVelocity + step * mNotes + slot) : nullptr;
}

IParameterController* PianoRollWithFloatParams::StepState(unsigned step) const
{
    return step < mSteps ? ControllerAt(mIndices.firstStepState + step) : nullptr;
}

// The null test also guards the mParamIds access, as an unbound role is left alone. The comparison
// is exact, so pushing an unchanged grid writes nothing.
void PianoRollWithFloatParams::WriteIfChanged(std::size_t index, float value)
{
    const IParameterController* controller = ControllerAt(index);
    if (controller != nullptr && controller->GetValue() != value)
        SetParamIdValue(mParamIds[index], false, value);
}

// --- parameters to grids -------------------------------------------------------------

void PianoRollWithFloatParams::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const int role = FollowListedRole(id, mIndices.inStep);
    if (role < 0)
        return;
    // A note role leads to its step by dividing the slot by the notes per step: with 6 notes, slot
    // 14 belongs to step 2. One changed parameter rebuilds that whole step, because the cells
    // depend on all its slots together.
    const auto listed = static_cast<unsigned>(role);
    if (const int slot = mIndices.SlotOf(listed); slot >= 0 && mNotes > 0)
        ReadStepFromParameters(static_cast<unsigned>(slot) / mNotes);
    else if (const int step = mIndices.StepOf(listed); step >= 0)
        ReadStepFromParameters(static_cast<unsigned>(step));
    // The rebuild may have removed the note being edited. Keeping the edit state would leave it
    // pointing at an empty cell.
    if (mEdited != Cell{} && StateAt(mEdited.row, mEdited.step) == 0.0f) {
        ClearEditState();
        repaint();
    }
    // One vanished note is enough to drop the whole selection; it isn't trimmed to the notes that
    // remain.
    if (std::any_of(mSelection.begin(), mSelection.end(),
                    [this](const Cell& cell) { return StateAt(cell.row, cell.step) == 0.0f; }))
        mSelection.clear();
    repaint();
}

// Clears the column first, then places the notes its slots describe, so notes that moved or went
// away leave nothing behind. If two slots hold the same pitch, the later slot overwrites the
// earlier one.
void PianoRollWithFloatParams::ReadStepFromParameters(unsigned step)
{
    if (step >= mSteps || mState.cells.empty())
        return;
    const IParameterController* firstVelocity = Velocity(step, 0);
    const float velocity0 = firstVelocity != nullptr ? firstVelocity->GetValue() : 0.0f;
    for (unsigned r = 0; r < mRows; ++r) {
        mState.At(r, step) = 0.0f;
        // Cells without a note take the velocity of the step's first slot, or 0 when resetParam2
        // is set. Cells with a note get their own velocity further down.
        mParam2.At(r, step) = mSettings.resetParam2 ? 0.0f : velocity0;
        if (mPitchReset)
            mParam1.At(r, step) = 1.0f;
    }
    // A step without its on/off parameter is read as on.
    if (const IParameterController* state = StepState(step); state != nullptr && !(state->GetValue() > 0.5f))
        return;
    for (unsigned i = 0; i < mNotes; ++i) {
        const IParameterController* pitch = Pitch(step, i);
        const IParameterController* length = Length(step, i);
        const IParameterController* velocity = Velocity(step, i);
        if (pitch == nullptr || length == nullptr || velocity == nullptr)
            continue;
        const int p = pitch->GetItemIndex();
        // A pitch item outside the rows means the slot holds no note.
        if (p < 0 || p > mHighestPitch)
            continue;
        // Lengths are half steps whatever "length-in-half-steps" says, so what is written reads back the same.
        const auto row = static_cast<unsigned>(mHighestPitch - p);
        // Row 0 is the highest pitch: with 128 rows, pitch item 60 lands on row 67. Length item 0
        // is half a step and item 3 is (3 + 1) x 0.5 = 2 steps.
        mState.At(row, step) = static_cast<float>(std::max(0, length->GetItemIndex()) + 1) * 0.5f;
        mParam1.At(row, step) = mRows == 0 ? 0.0f : static_cast<float>(p) / static_cast<float>(mRows);
        mParam2.At(row, step) = velocity->GetValue();
    }
}

// --- grids to parameters -------------------------------------------------------------

void PianoRollWithFloatParams::PushStateToParameters()
{
    if (mState.cells.empty())
        return;
    for (unsigned s = 0; s < mSteps; ++s) {
        unsigned slot = 0;
        bool hasNote = false;
        for (unsigned p = 0; p < mRows; ++p) {
            // Pitch p counts from the bottom while rows count from the top.
            const unsigned row = mRows - 1 - p;
            const float cell = mState.At(row, s);
            if (!(cell > 0.0f))
                continue;
            hasNote = true;
            // More notes than slots (the column limit prevents it): the lowest pitches are kept.
            if (slot >= mNotes)
                continue;
            mParam1.At(row, s) = static_cast<float>(p) / static_cast<float>(mRows);
            const std::size_t at = static_cast<std::size_t>(s) * mNotes + slot;
            // Inverse of the half-step reading: a cell of 2.0 gives trunc(3) / 127 and a cell of
            // 0.5 gives 0.
            WriteIfChanged(mIndices.firstLength + at, std::trunc(2.0f * cell - 1.0f) / 127.0f);
            WriteIfChanged(mIndices.firstPitch + at, mParam1.At(row, s));
            WriteIfChanged(mIndices.firstVelocity + at, mParam2.At(row, s));
            ++slot;
        }
        // Unused slots get pitch 1.0, which no note can have: the highest one writes (R - 1) / R.
        // Without mPitchReset these slots keep their former pitch.
        if (mPitchReset)
            for (unsigned i = slot; i < mNotes; ++i)
                WriteIfChanged(mIndices.firstPitch + static_cast<std::size_t>(s) * mNotes + i, 1.0f);
        // An empty step is switched off, which makes ReadStepFromParameters stop before it looks
        // at the slots.
        WriteIfChanged(mIndices.firstStepState + s, hasNote ? 1.0f : 0.0f);
    }
    IParameterController* length = ControllerAt(mIndices.trackLength);
    if (length == nullptr || mTrackLength.empty())
        return;
    // A data parameter receives the whole track-length array as bytes. A plain one gets only the
    // first value, scaled from 1..S to 0..1: length 16 of 64 steps is 15 / 63, about 0.238. A
    // single step would divide by zero, hence the fixed 0.
    if (length->IsDataParam())
        length->SetData(mTrackLength.data(), static_cast<int32_t>(mTrackLength.size() * sizeof(float)), false);
    else
        WriteIfChanged(mIndices.trackLength,
                       mSteps == 1 ? 0.0f : (mTrackLength.front() - 1.0f) / (static_cast<float>(mSteps) - 1.0f));
}

// --- edited notes -------------------------------------------------------------------

int PianoRollWithFloatParams::NoteIndexOf(unsigned row, unsigned step) const
{
    int index = 0;
    for (unsigned r = row + 1; r < mRows; ++r)
        if (mState.At(r, step) > 0.0f)
            ++index;
    return index;
}

void PianoRollWithFloatParams::EmitNoteOf(const Cell& cell)
{
    if (cell.row < 0 || cell.step < 0) {
        // The "no note" message is sent once: mLastSetNote already at (-1, -1) means there is
        // nothing to withdraw.
        if (mLastSetNote != std::make_pair(-1, -1)) {
            mLastSetNote = {-1, -1};
            (*mNoteChangedSignal)(-1, -1);
        }
        return;
    }
    if (StateAt(cell.row, cell.step) > 0.0f)
        (*mNoteChangedSignal)(cell.step, NoteIndexOf(static_cast<unsigned>(cell.row), static_cast<unsigned>(cell.step)));
}

// Sends (-1, -1) before any note, so a receiver drops its former notes first and then takes the
// current ones. A selection takes precedence over the single edited note.
void PianoRollWithFloatParams::NotifyEditedNote()
{
    PianoRoll::NotifyEditedNote();
    (*mNoteChangedSignal)(-1, -1);
    if (!mSelection.empty()) {
        (*mNoteChangedSignal)(-1, -1);
        // The receivers may call back into the roll: the selection is walked by index.
        for (std::size_t i = 0; i < mSelection.size(); ++i)
            EmitNoteOf(mSelection[i]);
    } else if (mEdited != Cell{}) {
        EmitNoteOf(mEdited);
    }
}

void PianoRollWithFloatParams::ClearEditState()
{
    ResetEditState();
    mSelectedNote = {};
    mSelection.clear();
    mLastSetNote = {-1, -1};
}

// Shows a note chosen elsewhere as the edited one. It emits no signal, so two rolls connected to
// each other don't answer back and forth. The row comes from the slot's pitch parameter, and a
// step or index beyond the layout is ignored because Pitch returns null for it.
void PianoRollWithFloatParams::SetEditedNote(int step, int noteIndex)
{
    if (step == -1 && noteIndex == -1) {
        ClearEditState();
        repaint();
        return;
    }
    if (step < 0 || noteIndex < 0)
        return;
    const IParameterController* pitch = Pitch(static_cast<unsigned>(step), static_cast<unsigned>(noteIndex));
    if (pitch == nullptr)
        return;
    const int p = pitch->GetItemIndex();
    if (p < 0 || p > mHighestPitch)
        return;
    const int row = mHighestPitch - p;
    mEdited = {row, step};
    // The length comes from the grid, not from the parameter, so it is 0 if the grid has no note
    // in that cell.
    mLengthAtPress = mCurrentLength = StateAt(row, step);
    mLastSetNote = {step, noteIndex};
    mSelectedNote = {row, step};
    repaint();
}

// Changes the velocities in mParam2, in spite of its name, and leaves the parameters untouched.
bool PianoRollWithFloatParams::ApplyParam1Drag(unsigned row, unsigned step, float delta)
{
    if (row >= mRows || step >= mSteps || mParam2.cells.empty())
        return false;
    // -1 means no drag has begun. The first call stores the starting velocity and delta is added
    // to that, not to the last result: from 0.5, a delta of 0.3 gives 0.8 and a later 0.7 gives
    // 1.0 after clamping.
    if (mParam2DragBase == -1.0f)
        mParam2DragBase = mParam2.At(row, step);
    const auto length = static_cast<unsigned>(mState.At(row, step));
    if (length != 0) {
        const float value = std::clamp(mParam2DragBase + delta, 0.0f, 1.0f);
        // The value is spread over the whole steps the note covers, cut at the end of the grid.
        for (unsigned c = step; c < step + length && c < mSteps; ++c)
            mParam2.At(row, c) = value;
    }
    repaint();
    return true;
}

void PianoRollWithFloatParams::CheckCounts(int rows, int steps, int notes)
{
    // The product is widened before multiplying, as notes has no upper bound of its own. 4096
    // steps with 4 notes make exactly 16384 and pass; with 5 notes they are refused.
    if (rows < 0 || steps < 0 || notes < 0 || rows > kMaxRowsOrSteps || steps > kMaxRowsOrSteps ||
        static_cast<long long>(steps) * notes > kMaxSlots)
        throw Ondrel::CException("Piano Roll : rows-count and steps-count must be between 0 and " +
                                     std::to_string(kMaxRowsOrSteps) + ", steps-count times max-steps-per-column at most " +
                                     std::to_string(kMaxSlots),
                                 __FILE__, __LINE__);
}

bool PianoRollWithFloatParams::HasNoteRoles(const DeclarativeUI::IViewControlled& binding, const ParamsIdx& indices)
{
    const auto& entries = binding.GetEntries();
    const auto bound = [&entries](unsigned index) { return index < entries.size() && entries[index].controller; };
    bool complete = bound(indices.isRunning) && bound(indices.currentStep) && bound(indices.inStep);
    // Relies on pitches, lengths and velocities being contiguous up to firstStepState. Step
    // states, "TrackLength" and "OnOff" may stay unbound. With zero slots the loop is empty and
    // only the playback roles count.
    for (unsigned index = indices.firstPitch; complete && index < indices.firstStepState; ++index)
        complete = bound(index);
    return complete;
}

juce::Colour PianoRollWithFloatParams::VelocityColour(juce::Colour steps, float velocity)
{
    // Velocity 0 keeps 40% of the saturation and 0.5 keeps 70%, so quiet notes look paler but stay
    // visible in hue. The cap matters for velocities above 1.
    const float saturation = std::min(steps.getSaturation() * (0.4f + 0.6f * velocity), 1.0f);
    return juce::Colour::fromHSV(steps.getHue(), saturation, steps.getBrightness(), steps.getFloatAlpha());
}

juce::Colour PianoRollWithFloatParams::GetParam2Colour(float value) const
{
    return VelocityColour(mSettings.steps, value);
}

} // namespace Ondrel::JuceOndrelLib
