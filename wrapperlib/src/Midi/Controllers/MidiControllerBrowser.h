#pragma once

#include "Midi/Controllers/SysexComponent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
struct BrowsingDisplay;
}

namespace Ondrel::WrapperLib {

class OutputHWManager;

// The root of a controller's screen tree: the state machine with a history
// for Back, the named signals and slots the screens connect to, and the
// way out of the tree's display bytes ("Hardware Display"). The keyboard's
// own browser derives from it and says what each state shows.
class MidiControllerBrowser : public SysexComponent {
public:
    // The signals screens find by name, in the order they are registered.
    enum IntSignal : int {
        kStateChanged,
        kLikeChanged,
        kShowSlotControls,
        kControlledSlotChanged,
        kHotswappedSlotChanged,
        kIsCurrentPresetHighlighted,
        kPresetMultiChanged,
        kLikedModeChanged,
        kIntSignalCount
    };
    enum StringSignal : int {
        kControlledSlotColorChanged,
        kLoadedPresetName,
        kSetTextForAddOrReplaceSlot,
        kSetTextAddPartButton,
        kStringSignalCount
    };
    using BytesListener = std::function<void(const std::vector<uint8_t>&)>;

    MidiControllerBrowser(const std::string& title, OutputHWManager& manager);
    ~MidiControllerBrowser() override;

    // 0 is the root state.
    virtual int64_t GetState() const = 0;
    virtual void SetState(int64_t state, bool fromHistory) = 0;
    virtual int GetStateCount() const = 0;
    virtual void OnControlledSlotChanged(int slot);
    virtual uint32_t GetSlotColour(int slot) const;
    // The screens the manager (and the screens) take the tree to.
    virtual void ShowPresetBrowsing() {}
    virtual void ShowPartBrowsing() {}
    virtual void GoToRemovingPart2() {}
    virtual void GoToKeyboardSettings() {}
    virtual void GoToEditingPreset() {}
    virtual void SelectSlot(int slot);
    virtual void RemoveSlot(int slot);
    // Asked first whenever the manager is to show a preset.
    virtual bool AcceptsPresetDisplay() const { return true; }
    // Sends the controller state again (forced on a soft connect).
    virtual void ResendHardwareState(bool /*force*/) {}
    virtual void BuildStateScreen(int64_t /*from*/, int64_t /*to*/, bool /*fromHistory*/) {}
    virtual void ShowStateScreen(int64_t /*state*/) {}
    virtual void UpdatePresetIdentity() {}

    // A soft connect re-sends the state and draws the whole tree again.
    bool HandleHardwareEvent(HardwareEvent& event) override;
    // At the root the bytes leave the tree on the outgoing-bytes signal.
    void SendSysex(std::vector<uint8_t>& message) override;

    // The state change with history; equal states change nothing.
    void PushState(int64_t from, int64_t to, bool fromHistory);
    // The keyboard's Back: false below the root when there is nothing to go back to.
    bool UndoState();
    // Requires the preset browser controller; the target part that would name the
    // button is never set in this system.
    void UpdateAddPartButtonText();
    // The two instrument identifiers the screens show.
    std::pair<int, int> GetInstrumentIds() const;

    void Emit(IntSignal signal, int value);
    void Emit(StringSignal signal, const std::string& value);
    void EmitRefreshFilters();
    void EmitPresetShown();
    void EmitPresetModified();
    void EmitFilterShown(const JuceOndrelLib::BrowsingDisplay& filter);
    // The outgoing-bytes signal (the manager's forwarder is connected first).
    void ConnectOutgoingBytes(BytesListener listener);
    // The screens of the derived browser follow these.
    void ConnectPresetShown(std::function<void()> listener);
    void ConnectPresetModified(std::function<void()> listener);
    void ConnectFilterShown(std::function<void(const JuceOndrelLib::BrowsingDisplay&)> listener);

    OutputHWManager& GetManager() const { return mManager; }
    // Oldest first.
    const std::deque<int64_t>& GetStateHistory() const { return mStateHistory; }
    bool IsChangingState() const { return mChangingState; }

protected:
    OutputHWManager& mManager;
    std::deque<int64_t> mStateHistory;
    bool mRestoring = false;
    bool mChangingState = false;
    // For the derived browser's own bookkeeping.
    std::map<std::string, int> mValues;

private:
    struct SignalSet;
    void RegisterNamedSlots();
    void OpenFilterCategory(bool clearMore, int managerCategory, int browserCategory);
    void SetLikedFilter(int on);
    void LikeHighlightedPreset();

    std::unique_ptr<SignalSet> mSignals;
};

} // namespace Ondrel::WrapperLib
