/*
 * Reads what a slot holds and moves a row's assignment to another slot through a series of store
 * calls. MoveAssignment takes a snapshot of both slots with ReadSlot, then clears, assigns and
 * restores the range from it. The controller-edit mode given at construction selects the
 * configuration that is read as well as the one that is written.
 */
#include "Midi/MidiAssignementWidgetBase.h"

#include "Midi/IMidiAssignmentManager.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kRangeSteps = 127.0f;

// Clears the busy flag however the store calls end.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : mBusy(busy) { mBusy = true; }
    ~BusyScope() { mBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& mBusy;
};

} // namespace

MidiAssignementWidgetBase::SlotState MidiAssignementWidgetBase::ReadSlot(const IMidiAssignmentManager& store,
                                                                         int ccNumber, int channel,
                                                                         bool controllerEditMode)
{
    SlotState state;
    if (controllerEditMode) {
        if (const CCAssignment* entry = store.GetWorkingConfig(true).FindCC(ccNumber, channel)) {
            state.paramId = entry->paramId;
            // Stored steps of 0..127 become the 0..1 form that SetControllerRange takes: 64 gives
            // about 0.504.
            state.min = static_cast<float>(entry->min) / kRangeSteps;
            state.max = static_cast<float>(entry->max) / kRangeSteps;
        }
        return state;
    }
    const AssignmentInfo info = store.FindAssignment(ccNumber, channel, false);
    if (info.found) {
        state.paramId = info.paramId;
        state.min = info.min;
        state.max = info.max;
    }
    return state;
}

void MidiAssignementWidgetBase::MoveAssignment(int ccNumber, int channel, bool hostFlagForOther)
{
    // Both slots are read before the first store call, because the calls below change them and the
    // row's parameter and range could no longer be looked up.
    const SlotState own = ReadSlot(mCCNumber, mChannel);
    const SlotState other = ReadSlot(ccNumber, channel);
    const BusyScope busy(mBusy);
    const bool fallback = mControllerEditMode;
    // Passing -1 for controller and channel takes a parameter's assignments away. An empty target
    // slot has no parameter to release, so the call is skipped.
    if (other.paramId != -1)
        mStore->SetMIDICCAssigned(static_cast<unsigned>(other.paramId), -1, -1, fallback, hostFlagForOther);
    const auto paramId = static_cast<unsigned>(own.paramId);
    mStore->SetMIDICCAssigned(paramId, -1, -1, fallback, hostFlagForOther);
    mStore->SetMIDICCAssigned(paramId, ccNumber, channel, fallback, true);
    // The range comes last: a newly added CC assignment starts with the full range, which would
    // replace one set earlier.
    mStore->SetControllerRange(ccNumber, channel, fallback, own.min, own.max);
}

} // namespace Ondrel::JuceOndrelLib
