#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// Receives values on one named slot and forwards them to an ordered list of
// targets (slots of components or actions): to the target an index picks, to
// all targets, to one target with a fixed index, as the AND or OR of several
// inputs, re-indexed through a table, or reduced to a bare trigger. The slots
// it registers call into the object itself, so it is neither copied nor
// moved once built. Message thread only.
class SignalDispatcher : public ISmartComponentListener, public Slots, public Signals {
public:
    // The signal of one target entry, of the mode's signature (defined in the source).
    class EntrySignal;

    struct STransferInfo {
        STransferInfo(Slots* target, std::string title, std::string slot);
        ~STransferInfo();
        STransferInfo(STransferInfo&&) noexcept;
        STransferInfo& operator=(STransferInfo&&) noexcept;

        Slots* target; // null for a placeholder; not owned
        std::string title;
        std::string slot; // a slot expression on the target
        std::unique_ptr<EntrySignal> signal; // null for a placeholder and after a failed connection
    };

    // More inputs or generated slots than any panel needs are refused at build time.
    static constexpr unsigned kMaxGeneratedSlots = 4096;

    // The node's "slot_transfered", "nb-generated-slots", "arguments",
    // "always-evaluate-and-signal", "target" children and "signal"/"src"; owned by the caller.
    static SignalDispatcher* Create(const void* node, const std::string& name, SShared& shared);

    // Registers "Enable" only; the mode's slots come with CheckAndRecordSlots.
    SignalDispatcher(const std::string& name, const std::string& slotTransfered, unsigned int nbGeneratedSlots,
                     const std::vector<std::string>& arguments);
    ~SignalDispatcher() override;
    SignalDispatcher(const SignalDispatcher&) = delete;
    SignalDispatcher& operator=(const SignalDispatcher&) = delete;
    SignalDispatcher(SignalDispatcher&&) = delete;
    SignalDispatcher& operator=(SignalDispatcher&&) = delete;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

    // Appends a target entry; a null target with empty texts is a placeholder.
    void RecordTransfer(Slots* target, const std::string& title, const std::string& slot);
    // Checks the mode against the entries, arguments and count, connects the
    // entry signals ("__1", "__2", ...) and registers the mode's slots. Once,
    // after the last RecordTransfer; throws Ondrel::CException.
    void CheckAndRecordSlots();
    // Emits on every entry that has a signal, in order, while enabled.
    void TransferStringToChildren(std::string value);
    void TransferStringIntToChildren(std::string text, int value);

    void SetAlwaysEvaluateAndSignal(bool always) { mAlwaysEvaluateAndSignal = always; }
    bool IsEnabled() const { return mEnabled; }
    const std::string& GetSlotTransfered() const { return mSlotTransfered; }
    const std::vector<STransferInfo>& GetTransfers() const { return mTransfers; }
    // And/Or: the inputs, then the last signalled result (INT_MIN: none yet).
    const std::vector<int>& GetLogicInputs() const { return mLogicInputs; }

private:
    template <typename Sig>
    void ConnectChildren();
    template <typename Sig, typename... Args>
    void EmitOn(STransferInfo& entry, Args&&... arguments);
    template <typename Sig, typename... Args>
    void EmitAll(Args&&... arguments);
    template <typename Sig>
    void AddSlot(const std::string& slotName, std::function<Sig> slot);

    void CheckNoArguments() const;
    void CheckAtMostOneEntry() const;
    void CheckExactlyOneEntry() const;
    void CheckReindexTable();
    void RecordTransferSlots();
    void RecordAddIdxSlots();
    void RecordSignalAllSlots();
    void RecordLogicSlots();
    void RecordReindexSlots();
    void RecordDropSlots();
    void TransferToIndex(int index, const std::function<void(STransferInfo&)>& emit);
    // The first entry, or null after logging that index k has no entry.
    STransferInfo* FirstEntryForIndex(int k);
    void EvaluateLogic(std::size_t input, int value, bool isAnd, bool isVoid);
    void Reindex(int index, bool indexFirst, const std::function<void(STransferInfo&, int)>& emit);
    [[noreturn]] void Fail(const std::string& message) const;

    std::string mSlotTransfered;
    unsigned int mNbGeneratedSlots;
    bool mEnabled = true;
    std::vector<std::string> mArguments;
    std::vector<STransferInfo> mTransfers;
    std::vector<int> mLogicInputs;
    bool mAlwaysEvaluateAndSignal = false;
    int mStoredInt = 0;
    std::string mStoredString;
    std::string mStoredStringIntText;
    int mStoredStringIntValue = 0;
    double mStoredDoubleA = 0.0;
    double mStoredDoubleB = 0.0;
    double mStoredDouble = 0.0;
    bool mHasStoredValue = false;
    // The Reindex table converted once at build time; unset for "_".
    std::vector<std::optional<int>> mReindexTable;
    // Signals whose connection failed: released from their entries, kept so
    // that the registry never holds a dangling signal.
    std::vector<std::unique_ptr<EntrySignal>> mReleasedSignals;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
