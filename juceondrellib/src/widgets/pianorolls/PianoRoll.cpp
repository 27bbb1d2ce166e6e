/*
 * Keeps a step sequencer's pattern as grids of floats, one cell per row and step, and exchanges it
 * with bound parameters. A cell of mState above 0 is a note that starts there, and its value is
 * the length in steps; mParam1 and mParam2 run parallel to it. Create validates the parameters'
 * sizes before it allocates the grids, so an empty grid means "not bound" throughout. Changes from
 * the model enter through UpdateViewFromModel, and edits leave as whole blocks through SendGrid.
 */
#include "widgets/pianorolls/PianoRoll.h"

#include "widgets/pianorolls/PianoRollWithFloatParams.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/RoleWidgetCreation.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::ParamId;

namespace {

constexpr int kIntMax = 2147483647;
constexpr unsigned kMaxCount = 4096;

[[noreturn]] void Fail(const std::string& message, int line)
{
    throw Ondrel::CException(message, __FILE__, line);
}

// Works on its own copy and is called from the initialiser list, because the base class needs the
// final generator when it is constructed. A null generator keeps the one already in the
// parameters.
DeclarativeUI::ParamAttributesWithExpectedNames WithGenerator(DeclarativeUI::ParamAttributesWithExpectedNames parameters,
                                                              DeclarativeUI::IParameterControllerGenerator* generator)
{
    if (generator != nullptr)
        parameters.generator = generator;
    return parameters;
}

// Size in bytes. A negative size becomes 0, as the conversion to an unsigned type would turn it
// into a huge number.
std::size_t DataSize(const IParameterController& controller)
{
    return static_cast<std::size_t>(std::max<int32_t>(0, controller.GetData().second));
}

} // namespace

// Discards all earlier cells. One factor is widened first so that the product is not computed in
// 32 bits where std::size_t is larger.
void StepGrid::Resize(unsigned rowCount, unsigned stepCount, float value)
{
    rows = rowCount;
    steps = stepCount;
    cells.assign(static_cast<std::size_t>(rowCount) * stepCount, value);
}

// Create and InitStateGrid index this list by role for their error messages, so its order has to
// follow the role numbers.
const std::vector<std::string>& PianoRoll::RoleNames()
{
    static const std::vector<std::string> names{"IsRunning",           "PositionPointerCurrentStep",
                                                "PositionPointerInStep", "SequencerState",
                                                "SequencerParam1State", "SequencerParam2State",
                                                "TrackLength",         "SequencerPolyrhythm",
                                                "OnOff"};
    return names;
}

// The signals are created in the initialiser list because Initialize, called from the body,
// registers their raw pointers. The shift key is queried whenever the probe is called, not once at
// construction.
PianoRoll::PianoRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const DeclarativeUI::ParamAttributesWithExpectedNames& parameters, unsigned rows, unsigned steps,
                     SOptions options)
    : SmartComponent(name), IViewControlledWithParamList(WithGenerator(parameters, generator), this), mRows(rows),
      mSteps(steps), mOptions(options),
      mShiftProbe([] { return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown(); }),
      mNoteOnSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mLengthSignal(std::make_unique<DeclarativeUI::NamedSignal<void(double)>>()),
      mParam1Signal(std::make_unique<DeclarativeUI::NamedSignal<void(double)>>()),
      mParam2Signal(std::make_unique<DeclarativeUI::NamedSignal<void(double)>>()),
      mStepInfoSignal(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>()),
      mCurrentStepSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    // By default every row may sound in one column; max-steps-per-column replaces this in
    // ReadAttributes. The limit keeps the conversion to int in range.
    mSettings.maxStepsPerColumn = static_cast<int>(std::min<unsigned>(rows, kIntMax));
    Initialize();
}

PianoRoll::~PianoRoll() = default;

// The order matters: counts are checked before the widget is built, mandatory controllers before
// they are dereferenced, and the grids are allocated before the remaining attributes are read. A
// failed check throws, and the unique_ptr then releases the half-configured roll.
std::unique_ptr<DeclarativeUI::SmartComponent> PianoRoll::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const std::string type = XMLUtils::GetAttributeString(shared, "param-type", node, style, "data");
    SOptions options;
    // Read from the node alone; a predefined style does not supply it.
    if (const auto* edit = node->first_attribute("edit"))
        options.edit = xml_tools::GetBoolAttributeValue({edit->value(), edit->value_size()},
                                                        {node->name(), node->name_size()}, "edit");
    // The float variant is handed over before rows-count and steps-count are read, so the checks
    // below do not apply to it.
    if (type == "float")
        return PianoRollWithFloatParams::Create(node, name, shared, style, attribute.paramNames, attribute.paramIds,
                                                options);
    // Text that is not a number gives 0. A negative number wraps to a huge unsigned value, which
    // the limit below then rejects.
    const auto count = [&](const char* attributeName, unsigned fallback) {
        const auto* found = XMLUtils::GetAttribute(attributeName, node, style);
        return found == nullptr ? fallback : static_cast<unsigned>(std::atoi(found->value()));
    };
    const unsigned rows = count("rows-count", 4);
    const unsigned steps = count("steps-count", 32);
    // The per-row vectors are sized before any parameter is checked: a negative or huge count stops here.
    if (rows > kMaxCount || steps > kMaxCount)
        Fail("Piano Roll : rows-count and steps-count must be at most " + std::to_string(kMaxCount), __LINE__);
    auto roll = std::make_unique<PianoRoll>(
        name, shared.mGenerator,
        DeclarativeUI::ParamAttributesWithExpectedNames{RoleNames(), attribute.paramNames, attribute.paramIds,
                                                        shared.mGenerator},
        rows, steps, options);
    // Relies on the mandatory roles having consecutive numbers from kIsRunning to kState.
    for (int role = kIsRunning; role <= kState; ++role)
        if (roll->RoleController(role) == nullptr)
            Fail("Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
                 "PositionPointerInStep, SequencerState",
                 __LINE__);
    // The state controller is known to exist here; the two parameter grids are optional and simply
    // stay empty when unbound.
    roll->InitStateGrid(kState, roll->mState);
    roll->InitStateGrid(kParam1, roll->mParam1);
    roll->InitStateGrid(kParam2, roll->mParam2);
    // With polyrhythm each row has its own length and position, so these parameters must hold one
    // 4-byte float per row: 4 rows need 16 bytes.
    if (roll->IsBound(kPolyrhythm)) {
        if (!roll->IsBound(kTrackLength))
            Fail("Piano Roll Polyrhythm : Parameter TrackLength mandatory", __LINE__);
        const std::size_t expected = static_cast<std::size_t>(rows) * 4;
        for (int role : {static_cast<int>(kTrackLength), static_cast<int>(kCurrentStep), static_cast<int>(kPositionInStep)})
            if (DataSize(*roll->RoleController(role)) != expected)
                Fail("Piano Roll : Parameter " + RoleNames()[static_cast<std::size_t>(role)] + " expected size is " +
                         std::to_string(expected),
                     __LINE__);
    }
    roll->ReadAttributes(node, style, shared);
    return roll;
}

// Four bytes per cell: 4 rows of 32 steps need 512 bytes. Only after this check is the grid
// allocated, and IsBound takes the allocation as proof that the parameter is usable. An unbound
// role returns without an error.
void PianoRoll::InitStateGrid(unsigned role, StepGrid& grid)
{
    if (role >= kRoleCount || RoleController(static_cast<int>(role)) == nullptr)
        return;
    const std::size_t expected = static_cast<std::size_t>(mSteps) * mRows * 4;
    if (DataSize(*RoleController(static_cast<int>(role))) != expected)
        Fail("Piano Roll : Parameter " + RoleNames()[role] + " expected size is " + std::to_string(expected), __LINE__);
    grid.Resize(mRows, mSteps);
}

// Each helper passes the present value as the fallback, so an attribute that is not given changes
// nothing. The checks for contradicting modes come after the attributes they depend on.
void PianoRoll::ReadAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const DeclarativeUI::SShared& shared)
{
    Settings& s = mSettings;
    const auto& constants = shared.mNumericConstants;
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        ReadColourIfGiven(attribute, node, style, shared, field);
    };
    const auto flag = [&](const char* attribute, bool& field) {
        field = XMLUtils::GetOptionalBoolAttribute(attribute, node, style, constants).value_or(field);
    };
    const auto number = [&](const char* attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, node, style, constants, field,
                                              std::numeric_limits<float>::max());
    };
    const auto integer = [&](const char* attribute, int& field) {
        field = XMLUtils::GetAttribute<int>(attribute, node, style, constants, field, kIntMax);
    };
    colour("bg-dark", s.bgDark);
    colour("bg-light", s.bgLight);
    colour("col-inactive-color", s.inactive);
    colour("lines-color", s.lines);
    colour("steps-color", s.steps);
    colour("edited-note-color", s.editedNote);
    colour("track-length-color", s.trackLength);
    colour("playback-line-color", s.playbackLine);
    flag("enable-step-edit", s.stepEdit);
    flag("show-param-in-step", s.showParamInStep);
    flag("show-selected-step", s.showSelectedStep);
    flag("show-param1-as-note", s.param1AsNote);
    flag("show-param2-as-velocity", s.param2AsVelocity);
    flag("reset-param2", s.resetParam2);
    number("param1-default-val", s.param1Default);
    number("param2-default-val", s.param2Default);
    number("param1-sensitivity", s.param1Sensitivity);
    number("param2-sensitivity", s.param2Sensitivity);
    flag("color-key-rows", s.colourKeyRows);
    integer("color-key-rows-offset", s.colourKeyRowsOffset);
    flag("multi-select", s.multiSelect);
    flag("free-draw", s.freeDraw);
    flag("enable-drag-top-step", s.dragTopStep);
    flag("length-in-half-steps", s.halfSteps);
    integer("max-steps-per-column", s.maxStepsPerColumn);
    flag("enable-del-key", s.delKey);
    // Select-all only makes sense with multi-select; without it the attribute is not even read.
    if (s.multiSelect)
        flag("enable-select-all", s.selectAll);
    else
        s.selectAll = false;
    flag("enable-notes-resizing", s.notesResizing);
    const std::string name = getName().toStdString();
    if (s.freeDraw && s.multiSelect)
        Fail(name + " : can't have both free-draw mode and multiselect", __LINE__);
    // The maximum starts out as the row count, so free-draw on a roll with several rows needs
    // max-steps-per-column set to 1.
    if (s.freeDraw && s.maxStepsPerColumn > 1)
        Fail(name + " : can't be both polyphonic and free-draw mode", __LINE__);
    // Key presses are needed only for deleting and for select-all; otherwise the roll does not ask
    // for the focus.
    setWantsKeyboardFocus(s.delKey || s.selectAll);
}

// All rows start at full length and with step -1, a position outside the grid, until the
// parameters deliver values.
void PianoRoll::Initialize()
{
    mTrackLength.assign(mRows, static_cast<float>(mSteps));
    mCurrentStep.assign(mRows, -1.0f);
    mPositionInStep.assign(mRows, 0.0f);
    RegisterSignalsAndSlots();
}

void PianoRoll::RegisterSignalsAndSlots()
{
    using namespace DeclarativeUI;
    RegisterSignal("CurrentEditedNoteOn", e_void_int, mNoteOnSignal.get());
    RegisterSignal("CurrentEditedLength", e_void_double, mLengthSignal.get());
    RegisterSignal("CurrentEditedParam1", e_void_double, mParam1Signal.get());
    RegisterSignal("CurrentEditedParam2", e_void_double, mParam2Signal.get());
    RegisterSignal("CurrentEditedStepInfo", e_void_string, mStepInfoSignal.get());
    RegisterSignal("CurrentStepChanged", e_void_int, mCurrentStepSignal.get());
    // The value is a fraction of the step count, so 0.25 with 32 steps is a length of 8. It is the
    // inverse of what NotifyEditedNote sends as CurrentEditedLength. The press length is updated
    // as well, so that both remembered lengths agree with the new value.
    RegisterSlot("CurrentEditedLengthChanged", e_void_int_float, std::function<void(int, float)>([this](int, float v) {
                     const float length = static_cast<float>(mSteps) * v;
                     mLengthAtPress = mCurrentLength = length;
                     SetTargetValue(kState, mState, length);
                 }));
    RegisterSlot("CurrentEditedParam1Changed", e_void_int_float,
                 std::function<void(int, float)>([this](int, float v) { SetTargetValue(kParam1, mParam1, v); }));
    RegisterSlot("CurrentEditedParam2Changed", e_void_int_float,
                 std::function<void(int, float)>([this](int, float v) { SetTargetValue(kParam2, mParam2, v); }));
    // Writes one value into all steps of a row, whether or not they hold a note. The row comes
    // from outside and is checked before it indexes the grid.
    RegisterSlot("Param1TrackChanged", e_void_double_int, std::function<void(double, int)>([this](double v, int row) {
                     if (!IsBound(kParam1) || row < 0 || static_cast<unsigned>(row) >= mRows)
                         return;
                     for (unsigned s = 0; s < mSteps; ++s)
                         mParam1.At(static_cast<unsigned>(row), s) = static_cast<float>(v);
                     SendGrid(kParam1, mParam1);
                 }));
}

// A selected note takes precedence over the hovered cell; with neither, nothing happens. The
// bounds are checked against the grid itself, which has no rows while unbound. Although one cell
// changes, the whole grid is sent.
void PianoRoll::SetTargetValue(int role, StepGrid& grid, float value)
{
    const Cell target = mSelectedNote != Cell{} ? mSelectedNote : mHovered;
    if (target.row < 0 || target.step < 0)
        return;
    const auto row = static_cast<unsigned>(target.row), step = static_cast<unsigned>(target.step);
    if (IsBound(role) && row < grid.rows && step < grid.steps) {
        grid.At(row, step) = value;
        SendGrid(role, grid);
    }
    repaint();
}

IParameterController* PianoRoll::ControllerAt(std::size_t index) const
{
    const auto& entries = GetEntries();
    return index < entries.size() ? entries[index].controller.get() : nullptr;
}

// Goes through two steps: mRoleIndex maps the role to a position in the parameter list, and that
// position selects the entry. A negative position marks a role without a parameter, so callers
// must expect null.
IParameterController* PianoRoll::RoleController(int role) const
{
    if (role < 0 || role >= kRoleCount || mRoleIndex[static_cast<std::size_t>(role)] < 0)
        return nullptr;
    return ControllerAt(static_cast<std::size_t>(mRoleIndex[static_cast<std::size_t>(role)]));
}

// For the three grids this asks whether InitStateGrid has allocated them, not whether a controller
// exists. A true result therefore also permits indexing the grid.
bool PianoRoll::IsBound(int role) const
{
    switch (role) {
    case kState:
        return !mState.cells.empty();
    case kParam1:
        return !mParam1.cells.empty();
    case kParam2:
        return !mParam2.cells.empty();
    default:
        return RoleController(role) != nullptr;
    }
}

// Copies no more bytes than either side holds; if the source is shorter, the rest of the target
// keeps its old values. Returns false without touching the target when there is no data.
bool PianoRoll::CopyData(const IParameterController& controller, float* target, std::size_t count)
{
    const auto [data, size] = controller.GetData();
    if (data == nullptr || size <= 0)
        return false;
    std::memcpy(target, data, std::min(static_cast<std::size_t>(size), count * sizeof(float)));
    return true;
}

// The size is passed in bytes. Unbound roles, parameters that are not data blocks and empty grids
// are skipped, so callers need no check of their own.
void PianoRoll::SendGrid(int role, const StepGrid& grid)
{
    IParameterController* controller = RoleController(role);
    if (controller != nullptr && controller->IsDataParam() && !grid.cells.empty())
        controller->SetData(grid.cells.data(), static_cast<int32_t>(grid.cells.size() * sizeof(float)), false);
}

// Clears the edited cell together with its pending offsets, since the offsets have meaning only
// relative to that cell.
void PianoRoll::ResetEditState()
{
    mEdited = {};
    mStepOffset = mLengthDelta = mRowOffset = 0;
    mLengthAtPress = mCurrentLength = 0.0f;
}

// Walks left to the nearest cell whose length reaches the given step. A note of length 3 at step 4
// covers steps 4 to 6: from step 6 the distance 2 is below 3 and the result is 4, while from step
// 7 the search goes on. Returns -1 when no note covers the step.
int PianoRoll::FindNoteStart(int row, int step) const
{
    // A negative row or step turns into a huge unsigned number, so the comparison below rejects it
    // along with those that are too large.
    const auto r = static_cast<unsigned>(row), s = static_cast<unsigned>(step);
    if (r >= mRows || s >= mSteps || mState.cells.empty())
        return -1;
    for (int j = step; j >= 0; --j) {
        const float cell = mState.At(r, static_cast<unsigned>(j));
        if (cell != 0.0f && cell > static_cast<float>(step - j))
            return j;
    }
    return -1;
}

void PianoRoll::Open()
{
    setVisible(true);
    NotifyEditedNote();
}

// Translates the id to a list position and that position back to a role through mRoleIndex; an id
// without a role is ignored. Playback and length changes that bring no new value return early and
// so cause no repaint.
void PianoRoll::UpdateViewFromModel(ParamId id)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end() || id == DeclarativeUI::kNoParamId)
        return;
    const auto index = static_cast<int>(found - mParamIds.begin());
    const auto mapped = std::find(mRoleIndex.begin(), mRoleIndex.end(), index);
    if (mapped == mRoleIndex.end())
        return;
    const int role = static_cast<int>(mapped - mRoleIndex.begin());
    IParameterController* controller = RoleController(role);
    if (controller == nullptr)
        return;
    // Returns false if every row already has the value, which tells the caller to skip the signal
    // and the repaint.
    const auto setEveryRow = [](std::vector<float>& rows, float value) {
        if (std::all_of(rows.begin(), rows.end(), [value](float v) { return v == value; }))
            return false;
        std::fill(rows.begin(), rows.end(), value);
        return true;
    };
    switch (role) {
    case kIsRunning:
        mRunning = controller->GetValue() >= 0.5f;
        break;
    case kCurrentStep:
    case kPositionInStep: {
        std::vector<float>& rows = role == kCurrentStep ? mCurrentStep : mPositionInStep;
        // A data parameter carries one float per row, and the signal then reports the first row
        // only. Otherwise a single value applies to all rows.
        if (controller->IsDataParam()) {
            const auto [data, size] = controller->GetData();
            const std::size_t bytes = std::min(static_cast<std::size_t>(std::max<int32_t>(0, size)),
                                               rows.size() * sizeof(float));
            // The null test has to come first, as memcmp would read the pointer. Equal bytes mean
            // that nothing moved.
            if (data == nullptr || std::memcmp(rows.data(), data, bytes) == 0)
                return;
            std::memcpy(rows.data(), data, bytes);
            if (role == kCurrentStep && !rows.empty())
                (*mCurrentStepSignal)(static_cast<int>(rows.front()));
        } else {
            // The step arrives as a fraction of the last index: 0.5 with 32 steps is 15.5, stored
            // as such and signalled as 15.
            const float x = role == kCurrentStep
                                ? (static_cast<float>(mSteps) - 1.0f) * controller->GetValue()
                                : controller->GetValue();
            if (!setEveryRow(rows, x))
                return;
            if (role == kCurrentStep)
                (*mCurrentStepSignal)(static_cast<int>(x));
        }
        break;
    }
    case kState:
        CopyData(*controller, mState.cells.data(), mState.cells.size());
        // A new pattern may no longer contain the note being edited, so the pending edit is
        // dropped.
        ResetEditState();
        break;
    case kParam1:
        CopyData(*controller, mParam1.cells.data(), mParam1.cells.size());
        break;
    case kParam2:
        CopyData(*controller, mParam2.cells.data(), mParam2.cells.size());
        break;
    case kTrackLength:
        // A plain parameter holds a zero-based item index, so index 15 sets all rows to 16 steps.
        if (controller->IsDataParam())
            CopyData(*controller, mTrackLength.data(), mTrackLength.size());
        else if (!setEveryRow(mTrackLength, static_cast<float>(controller->GetItemIndex() + 1)))
            return;
        break;
    case kPolyrhythm:
        mPolyrhythm = controller->GetValue() >= 0.5f;
        // Without polyrhythm all rows share one length, and the longest wins: 8, 16, 12 and 4 all
        // become 16. The levelled lengths are then sent back along with the grids.
        if (!mPolyrhythm && !mTrackLength.empty())
            std::fill(mTrackLength.begin(), mTrackLength.end(),
                      *std::max_element(mTrackLength.begin(), mTrackLength.end()));
        PushStateToParameters();
        break;
    case kOnOff:
        mOn = controller->GetValue() >= 0.5f;
        break;
    default:
        break;
    }
    repaint();
}

// Here the position in the parameter list itself serves as the role. Returns -1 when the id is
// unknown or already dealt with, otherwise the role for the caller to process further.
int PianoRoll::FollowListedRole(ParamId id, unsigned lastPlaybackRole)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end() || id == DeclarativeUI::kNoParamId)
        return -1;
    const auto role = static_cast<int>(found - mParamIds.begin());
    if (role <= static_cast<int>(lastPlaybackRole)) {
        // The qualified call runs this class's version even if a derived class overrides it, so an
        // override that calls this method does not recurse.
        PianoRoll::UpdateViewFromModel(id);
        return -1;
    }
    const IParameterController* controller = ControllerAt(static_cast<std::size_t>(role));
    if (controller == nullptr)
        return -1;
    // mRoleIndex holds list positions, which is what role is here. An unlisted role is negative
    // there and cannot match.
    if (role == mRoleIndex[kOnOff]) {
        mOn = controller->GetValue() >= 0.5f;
    } else if (role == mRoleIndex[kTrackLength]) {
        const auto length = static_cast<float>(controller->GetItemIndex() + 1);
        if (std::any_of(mTrackLength.begin(), mTrackLength.end(), [length](float l) { return l != length; }))
            std::fill(mTrackLength.begin(), mTrackLength.end(), length);
    }
    return role;
}

// Sends the grids before the track length. A roll without cells sends nothing at all, not even the
// length.
void PianoRoll::PushStateToParameters()
{
    if (static_cast<std::size_t>(mSteps) * mRows == 0)
        return;
    SendGrid(kState, mState);
    if (IsBound(kParam1))
        SendGrid(kParam1, mParam1);
    if (IsBound(kParam2))
        SendGrid(kParam2, mParam2);
    PushTrackLength();
}

void PianoRoll::PushTrackLength()
{
    IParameterController* length = RoleController(kTrackLength);
    if (length == nullptr || mTrackLength.empty())
        return;
    // A plain parameter can carry one length only, that of the first row, scaled so that 1 step is
    // 0 and the full step count is 1: 16 of 32 steps give 15/31. A single-step roll sends 0, as
    // the divisor would be zero.
    if (length->IsDataParam())
        length->SetData(mTrackLength.data(), static_cast<int32_t>(mTrackLength.size() * sizeof(float)), false);
    else
        SetParamIdValue(mParamIds[static_cast<std::size_t>(mRoleIndex[kTrackLength])], false,
                        mSteps == 1 ? 0.0f : (mTrackLength.front() - 1.0f) / (static_cast<float>(mSteps) - 1.0f));
}

// Reports the cell under the edit including its pending offsets. An empty cell sends the step info
// and "note off" but no length or parameters; a note sends "note on" first, then its length and
// the bound parameters.
void PianoRoll::NotifyEditedNote()
{
    // An empty edit state reports (0, 0); an empty grid only "no note".
    const int r = std::min(std::max(mEdited.row + mRowOffset, 0), static_cast<int>(mRows) - 1);
    // The lower limit is applied before the upper one, so a roll without steps yields -1, which
    // the next test catches.
    const int s = std::min(std::max(mEdited.step + mStepOffset, 0), static_cast<int>(mSteps) - 1);
    if (r < 0 || s < 0 || mState.cells.empty()) {
        (*mNoteOnSignal)(0);
        return;
    }
    (*mStepInfoSignal)("[" + std::to_string(r) + "," + std::to_string(s) + "]");
    const float cell = mState.At(static_cast<unsigned>(r), static_cast<unsigned>(s));
    // Written as a negated comparison so that NaN also counts as no note.
    if (!(cell > 0.0f)) {
        (*mNoteOnSignal)(0);
        return;
    }
    (*mNoteOnSignal)(1);
    (*mLengthSignal)(static_cast<double>(cell) / static_cast<double>(mSteps));
    if (IsBound(kParam1))
        (*mParam1Signal)(static_cast<double>(mParam1.At(static_cast<unsigned>(r), static_cast<unsigned>(s))));
    if (IsBound(kParam2))
        (*mParam2Signal)(static_cast<double>(mParam2.At(static_cast<unsigned>(r), static_cast<unsigned>(s))));
}

} // namespace Ondrel::JuceOndrelLib
