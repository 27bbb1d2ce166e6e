#include "Midi/Controllers/MidiControllerBrowser.h"

#include "DeclarativeUI/NamedSignal.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/OutputHWManager.h"

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

constexpr const char* kIntSignals[] = {"StateChanged",         "LikeChanged",         "ShowSlotControls",
                                       "ControlledSlotChanged", "HotswappedSlotChanged", "IsCurrentPresetHighlighted",
                                       "PresetMultiChanged",    "LikedModeChanged"};
constexpr const char* kStringSignals[] = {"ControlledSlotColorChanged", "LoadedPresetName",
                                          "SetTextForAddOrReplaceSlot", "SetTextAddPartButton"};

} // namespace

MidiControllerBrowser::MidiControllerBrowser(const std::string& title, OutputHWManager& manager)
    : SysexComponent(title), mManager(manager)
{
    for (const char* name : kIntSignals) {
        auto& signal = mIntSignals[name];
        signal = std::make_unique<NamedSignal<void(int)>>();
        RegisterSignal(name, UI::e_void_int, signal.get());
    }
    for (const char* name : kStringSignals) {
        auto& signal = mStringSignals[name];
        signal = std::make_unique<NamedSignal<void(const std::string&)>>();
        RegisterSignal(name, UI::e_void_string, signal.get());
    }
    mRefreshFilters = std::make_unique<NamedSignal<void()>>();
    RegisterSignal("RefreshFilters", UI::e_void_void, mRefreshFilters.get());

    RegisterSlot<void()>("UndoState", UI::e_void_void, [this] { UndoState(); });
    RegisterSlot<void(int)>("ChangeState", UI::e_void_int,
                            [this](int state) { ChangeState(static_cast<uint32_t>(state), false); });
    RegisterSlot<void(int)>("SetControlledSlot", UI::e_void_int, [this](int slot) { OnControlledSlotChanged(slot); });
    mManager.SetControllerBrowser(this);
}

MidiControllerBrowser::~MidiControllerBrowser()
{
    EndSlotConnections();
    // A browser that goes leaves the manager no reference to it.
    if (mManager.GetControllerBrowser() == this)
        mManager.SetControllerBrowser(nullptr);
}

void MidiControllerBrowser::OnControlledSlotChanged(int /*slot*/) {}
void MidiControllerBrowser::ClearButtons(bool /*force*/) {}
void MidiControllerBrowser::OnLeaveState(uint32_t /*previous*/, uint32_t /*next*/, bool /*fromHistory*/) {}
void MidiControllerBrowser::OnEnterState(uint32_t /*state*/) {}

bool MidiControllerBrowser::HandleHardwareEvent(HardwareEvent& event)
{
    if (event.kind != HardwareEvent::kSoftConnect)
        return false;
    ClearButtons(true);
    Display(true);
    return true;
}

void MidiControllerBrowser::SendSysex(std::vector<uint8_t>& message)
{
    for (const BytesListener& listener : mOutgoingBytes)
        listener(message);
}

void MidiControllerBrowser::UndoState()
{
    if (GetState() == 0) {
        mManager.SendSoftConnect(0);
        return;
    }
    if (mStateHistory.empty())
        return;
    const uint32_t previous = mStateHistory.back();
    mStateHistory.pop_back();
    mGoingBack = true;
    ChangeState(previous, true);
    mGoingBack = false;
}

void MidiControllerBrowser::EmitInt(const std::string& name, int value)
{
    const auto found = mIntSignals.find(name);
    if (found != mIntSignals.end())
        (*found->second)(value);
}

void MidiControllerBrowser::EmitString(const std::string& name, const std::string& value)
{
    const auto found = mStringSignals.find(name);
    if (found != mStringSignals.end())
        (*found->second)(value);
}

} // namespace Ondrel::WrapperLib
