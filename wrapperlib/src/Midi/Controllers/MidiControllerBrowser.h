#pragma once

#include "Midi/Controllers/SysexComponent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

class OutputHWManager;

// TEMPORARY: the controller browser base comes with the hardware-controller
// manager. Until then it keeps the state history and the flags of a browser,
// its named signals and the outgoing-bytes signal, and makes itself the
// manager's controller browser when constructed.
class MidiControllerBrowser : public SysexComponent {
public:
    using BytesListener = std::function<void(const std::vector<uint8_t>&)>;

    MidiControllerBrowser(const std::string& title, OutputHWManager& manager);
    ~MidiControllerBrowser() override;

    virtual uint32_t GetState() const = 0;
    virtual void ChangeState(uint32_t state, bool fromHistory) = 0;
    virtual uint32_t GetStateCount() const = 0;
    virtual void OnControlledSlotChanged(int slot);
    virtual void ClearButtons(bool force);
    virtual void OnLeaveState(uint32_t previous, uint32_t next, bool fromHistory);
    virtual void OnEnterState(uint32_t state);

    // A soft connect clears the buttons and draws the tree again.
    bool HandleHardwareEvent(HardwareEvent& event) override;
    // Emits the message body on the outgoing-bytes signal.
    void SendSysex(std::vector<uint8_t>& message) override;

    // The outgoing-bytes signal: the manager frames and sends what it carries.
    void ConnectOutgoingBytes(BytesListener listener) { mOutgoingBytes.push_back(std::move(listener)); }

    // The keyboard's Back.
    void UndoState();

    OutputHWManager& GetManager() const { return mManager; }
    const std::vector<uint32_t>& GetStateHistory() const { return mStateHistory; }

protected:
    void EmitInt(const std::string& name, int value);
    void EmitString(const std::string& name, const std::string& value);

    OutputHWManager& mManager;
    std::vector<uint32_t> mStateHistory;
    bool mGoingBack = false;
    bool mChangingState = false;

private:
    std::map<std::string, std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>>> mIntSignals;
    std::map<std::string, std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(const std::string&)>>>
        mStringSignals;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mRefreshFilters;
    std::vector<BytesListener> mOutgoingBytes;
};

} // namespace Ondrel::WrapperLib
