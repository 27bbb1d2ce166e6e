// The hardware controller's output port (its failure popup, retry and
// release), the conversions of hardware controls into encoder steps and
// toggles, and the remote console's creation.
#include "VST3/controller/BaseController.h"

#include "GUI/JucedUIBuilder.h"
#include "Midi/MidiConfigManager.h"
#include "Midi/MidiOutputPort.h"
#include "Midi/OutputMidiManager.h"
#include "VST3/controller/AlwaysTrue.h"
#include "VST3/host/HostDetection.h"
#include "VST3/host/PluginIdentity.h"
#include "Remote/RemoteController.h"
#include "dialogs/MessagePopup.h"
#include "Utils/MessageLoopTimer.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <map>

namespace Ondrel::WrapperLib {

namespace {

constexpr int kRetryDelayMs = 200;
constexpr int kHostCategoryDigitalPerformer = 11;
constexpr int kBitwigHostKind = 10;

// Shared by every instance of the process, message thread only: what a
// generic controller's knob last sent, and the emulated toggle states.
std::map<int32_t, float>& LastEncoderValues()
{
    static std::map<int32_t, float> values;
    return values;
}

std::map<int32_t, float>& ButtonToggles()
{
    static std::map<int32_t, float> toggles;
    return toggles;
}

} // namespace

void BaseController::TryOpenMidiPort(const std::string& controllerName)
{
    // Only a port that failed to open asks for the popup; no device or no definition is no failure.
    if (!mOutputMidiManager || mOutputMidiManager->SelectControllerOnMessageThread(controllerName))
        return;
    const int32_t category = GetHostCategory();
    if (!mOutputMidiManager->HasSingleInstanceLink(controllerName) || category == kHostCategoryProTools
        || category == kHostCategoryDigitalPerformer)
        return;
    auto task = [controllerName](BaseController& controller) { controller.ShowPortFailurePopup(controllerName); };
    if (FindUIBuilder(0) != nullptr)
        task(*this);
    else
        PostGuiTask(std::move(task));
}

void BaseController::ShowPortFailurePopup(const std::string& controllerName)
{
    JucedUIBuilder* builder = FindUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceOndrelLib::MessagePopup*>(builder->FindComponent(
                                           JuceOndrelLib::MessagePopup::kTypeName))
                                     : nullptr;
    if (popup == nullptr)
        return;
    popup->SetPopupType(JuceOndrelLib::IMessagePopup::Error);
    if (JuceOndrelLib::DeclarativeUI::SmartComponent* title = popup->GetTitleComponent())
        title->SetText("Information");
    // The device the manager tried last, whatever name the caller had.
    const std::string port = mOutputMidiManager ? mOutputMidiManager->GetRequestedOutputDeviceName() : std::string();
    std::string message;
    if (GetHostName() == "Standalone Ondrel")
        message = "Couldn't open port " + port + ".";
    else if (IMidiOutputPortFactory* factory = mOutputMidiManager ? mOutputMidiManager->GetPortFactory() : nullptr)
        message = factory->GetOpenFailureMessage(port);
    popup->SetMessage(message);
    popup->SetButton(1, "Cancel", AlwaysTrue, true, true);
    // The popup may outlive the controller's interest: the retry holds no controller of its own.
    std::function<void()> retry =
        WhileAlive([controllerName](BaseController& controller) { controller.TryOpenMidiPort(controllerName); });
    popup->SetButton(
        0, "Retry",
        [retry] {
            JuceOndrelLib::MessageLoopTimer::callAfterDelay(kRetryDelayMs, retry);
            return true;
        },
        true, true);
    popup->Open();
}

void BaseController::ReleaseMidiControllerPort()
{
    if (!mOutputMidiManager)
        return;
    if (IMidiOutputPort* port = mOutputMidiManager->GetCurrentOutputPort())
        port->UnlockPort();
}

void BaseController::UpdateControllerLock()
{
    constexpr int32_t kLockedMode = 2;
    IMidiOutputPort* port = mOutputMidiManager ? mOutputMidiManager->GetCurrentOutputPort() : nullptr;
    SetBrowsingMode(port != nullptr && port->LockPort() ? kLockedMode : 0);
}

void BaseController::RelockIfPortCanSpeak()
{
    IMidiOutputPort* port = mOutputMidiManager ? mOutputMidiManager->GetCurrentOutputPort() : nullptr;
    if (port != nullptr && port->CanSpeak())
        UpdateControllerLock();
}

int BaseController::ComputeEncoderStep(uint32_t id, float value)
{
    const std::string controller = mOutputMidiManager ? mOutputMidiManager->GetCurrentControllerName() : std::string();
    const auto key = static_cast<int32_t>(id);
    if (JuceOndrelLib::MidiConfigManager::IsGenericControllerName(controller)) {
        // Absolute knobs and faders used as encoders: the direction of the move.
        std::map<int32_t, float>& last = LastEncoderValues();
        const auto found = last.find(key);
        if (found == last.end()) {
            last.emplace(key, value);
            return 0;
        }
        const float previous = found->second;
        found->second = value;
        if (value != previous)
            return value > previous ? 1 : -1;
        // Held at an end of its travel: on in that direction.
        return value > 0.5f ? 1 : -1;
    }
    // Relative encoders send offsets from 64; a value that rounds to 64 is the resting position too.
    const int ticks = static_cast<int>(std::lround(value * 127.0f)) - 64;
    if (value == 0.0f || ticks == 0)
        return 0;
    // Back to rest, so that the next movement is a change again.
    ParamValue rest = ParamValue::FromFloat(kEncoderRest);
    SetParamValue(kSourceController, id, rest);
    return ScaleEncoderTicks(ticks);
}

float BaseController::ApplyButtonToggle(const OutputMidiManager& manager, uint32_t id, float value)
{
    // Bitwig Studio sends the "Wrenlet"'s buttons as momentary: every event flips a toggle instead.
    if (manager.GetCurrentControllerName() != "Wrenlet" || HostDetection::GetHostType() != kBitwigHostKind)
        return value;
    float& state = ButtonToggles()[static_cast<int32_t>(id)];
    state = state != 0.0f ? 0.0f : 1.0f;
    return state;
}

std::unique_ptr<RemoteController> BaseController::CreateRemoteController()
{
    std::string name(PluginIdentity::kPluginName);
    name.append(".control");
    return std::make_unique<RemoteController>(this, name);
}

} // namespace Ondrel::WrapperLib
