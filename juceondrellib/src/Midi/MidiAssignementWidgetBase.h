#pragma once

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

// What the channel and controller cells of a MIDI assignment row share: the
// store, the (controller, channel) slot the row shows and the busy flag that
// keeps a cell alive while its own change of the store notifies the list.
class MidiAssignementWidgetBase {
public:
    // The parameter and the range (0..1) of a slot: the fallback working
    // configuration's entry in controller-edit mode, the lookup otherwise;
    // parameter -1 and the range 0..1 when the slot holds nothing.
    struct SlotState {
        int paramId = -1;
        float min = 0.0f;
        float max = 1.0f;
    };
    static SlotState ReadSlot(const IMidiAssignmentManager& store, int ccNumber, int channel,
                              bool controllerEditMode);

    MidiAssignementWidgetBase(IMidiAssignmentManager* store, int ccNumber, int channel, bool controllerEditMode)
        : mStore(store), mCCNumber(ccNumber), mChannel(channel), mControllerEditMode(controllerEditMode)
    {
    }

    int GetCCNumber() const { return mCCNumber; }
    // -1 once the row's assignment was removed while the cell was busy.
    void SetCCNumber(int ccNumber) { mCCNumber = ccNumber; }
    int GetChannel() const { return mChannel; }
    bool IsBusy() const { return mBusy; }
    bool IsControllerEditMode() const { return mControllerEditMode; }

protected:
    SlotState ReadSlot(int ccNumber, int channel) const
    {
        return ReadSlot(*mStore, ccNumber, channel, mControllerEditMode);
    }
    // Moves the row's parameter from its slot to (ccNumber, channel), keeping its
    // range; the parameter already there loses its assignments first.
    void MoveAssignment(int ccNumber, int channel, bool hostFlagForOther);

    IMidiAssignmentManager* mStore;
    int mCCNumber;
    int mChannel;
    bool mBusy = false;
    bool mControllerEditMode;
};

} // namespace Ondrel::JuceOndrelLib
