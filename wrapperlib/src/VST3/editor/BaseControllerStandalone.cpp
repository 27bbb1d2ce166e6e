// The controller's side of the standalone application: notifications out
// (port settings, sample-rate range) and the application's messages in.
#include "VST3/controller/BaseController.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "GUI/JucedBaseView.h"
#include "GUI/StandalonePortSettings.h"
#include "Midi/OutputMidiManager.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "ControllerEditorState.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/host/PluginIdentity.h"
#include "Params/VstParam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Ondrel::WrapperLib {
namespace {

constexpr uint32_t kMinimumSampleRateNotification = 17;
constexpr uint32_t kMaximumSampleRateNotification = 18;
constexpr char kStandaloneHost[] = "Standalone Ondrel";

// The data must be zero-terminated text. Null gives an empty string, so callers need only one test
// for "nothing sent".
std::string TextOf(const void* data)
{
    return data != nullptr ? std::string(static_cast<const char*>(data)) : std::string();
}

} // namespace

float BaseController::PlainToNormalised(uint32_t id, float plain)
{
    // A VST parameter knows its own mapping, which need not be linear, so it is asked first.
    if (VstParam* parameter = FindVstParameter(id))
        return static_cast<float>(parameter->NormalizedOfShown(plain));
    // An internal parameter: its range, linearly.
    const auto& mapping = GetParamMapping(id);
    const float span = mapping.GetMax() - mapping.GetMin();
    // With a range of 20 to 300, a plain value of 160 gives 140 / 280 = 0.5. Values outside the
    // range end at 0 or 1, and an empty range gives 0 instead of dividing by zero.
    return span > 0.0f ? std::clamp((plain - mapping.GetMin()) / span, 0.0f, 1.0f) : 0.0f;
}

StandalonePortSettings& BaseController::GetStandalonePortSettings()
{
    return Editor().standalonePorts;
}

DEF_CLASS_IID(IStandaloneHostLink)

const RemoteController* BaseController::GetRemoteConsole() const
{
    return Editor().remoteConsole.get();
}

RemoteController* BaseController::GetRemoteConsole()
{
    return Editor().remoteConsole.get();
}

Steinberg::tresult PLUGIN_API BaseController::setStandaloneListener(JuceOndrelLib::IStandaloneNotificationListener* listener)
{
    SetListener(listener);
    return Steinberg::kResultOk;
}

// The result is kResultOk for unknown types and for messages that had no effect too, so it tells
// the sender nothing about the outcome.
Steinberg::tresult PLUGIN_API BaseController::sendStandaloneMessage(Steinberg::int32 type, const void* data)
{
    OnStandaloneMessage(type, data);
    return Steinberg::kResultOk;
}

// A new listener knows nothing of the stored port settings, so they are all sent again. The base
// class gets the listener first because the messages after it are meant for that listener.
void BaseController::SetListener(JuceOndrelLib::IStandaloneNotificationListener* listener)
{
    StandaloneHostNotifier::SetListener(listener);
    const StandalonePortSettings& ports = GetStandalonePortSettings();
    for (const std::string& name : ports.excludedInputs)
        SendExcludedMidiInputPortName(name);
    for (const std::string& name : ports.excludedOutputs)
        SendExcludedMidiOutputPortName(name);
    if (ports.enableMidiOutput)
        SendMidiOutputEnabled(1);
    if (ports.openAllInputs || ports.openAllOutputs)
        SendOpenAllFlags(ports.openAllInputs ? 1 : 0, ports.openAllOutputs ? 1 : 0);
    // Single port names matter only when not all ports are opened. Explicitly chosen inputs take
    // precedence, and the controller's own ports are used only when no input was chosen.
    if (!ports.openAllInputs) {
        if (!ports.inputs.empty()) {
            for (const std::string& name : ports.inputs)
                SendMidiInputPortName(name);
        } else if (!ports.controllerFirstPort.empty()) {
            SendControllerInputPorts(ports.controllerFirstPort, ports.controllerSecondPort);
        }
    }
    if (!ports.openAllOutputs)
        for (const std::string& name : ports.outputs)
            SendMidiOutputPortName(name);
    if (!mPendingIntegers.empty()) {
        if (GetListener() != nullptr)
            SendIntegerList(mPendingIntegers);
        mPendingIntegers.clear();
    }
    SendSampleRateRange();
}

// Without an audio path both limits are sent as 0. The float rates are cut to whole numbers
// because the notifications carry 32-bit integers.
void BaseController::SendSampleRateRange()
{
    const ControllerAudioPath* audio = GetAudioPath();
    const auto minimum = static_cast<int32_t>(audio != nullptr ? audio->MinSampleRate() : 0.0f);
    const auto maximum = static_cast<int32_t>(audio != nullptr ? audio->MaxSampleRate() : 0.0f);
    Notify(kMinimumSampleRateNotification, &minimum, sizeof minimum);
    Notify(kMaximumSampleRateNotification, &maximum, sizeof maximum);
}

bool BaseController::OnUnsupportedSampleRateOk()
{
    JucedBaseView* view = GetEditorView();
    // Other hosts manage the sample rate themselves, so nothing is sent there. The result is true
    // on each path.
    if (mHostName != kStandaloneHost || view == nullptr)
        return true;
    SendSampleRateRange();
    // Asks the application to open its audio settings (kept as pending while it does not listen).
    view->SendNotification0();
    return true;
}

// The type decides how data is read: text for 0 and 1, a packed tempo record for 3, and nothing
// for 2 and 4.
void BaseController::OnStandaloneMessage(int32_t type, const void* data)
{
    switch (type) {
    case 0: {
        const std::string port = TextOf(data);
        // Without a port name, a MIDI manager or a controller that matches the port, the current
        // selection stays.
        if (port.empty() || !mOutputMidiManager || !mOutputMidiManager->SelectControllerForInputDevice(port))
            return;
        SelectDiscreteItemByName(mOutputMidiManager->GetCurrentControllerName());
        break;
    }
    case 1:
        // An empty name is ignored, so it cannot be used to clear the second port.
        if (mOutputMidiManager && !TextOf(data).empty())
            mOutputMidiManager->SetSecondPortName(TextOf(data));
        break;
    case 2: {
        // A new console replaces the one made before, once it exists (its server takes the
        // name over when the old one has let it go).
        std::unique_ptr<RemoteController> console = CreateRemoteController();
        Editor().remoteConsole = std::move(console);
        break;
    }
    case 3: {
        if (data == nullptr)
            return;
        float tempo = 0.0f;
        uint8_t externalSync = 0;
        // The record is a 4-byte float followed by one byte, so data must point to at least 5
        // bytes; no length is passed that could be checked. Copying with memcpy avoids any demand
        // on the pointer's alignment.
        std::memcpy(&tempo, data, sizeof tempo);
        std::memcpy(&externalSync, static_cast<const uint8_t*>(data) + sizeof tempo, 1);
        static const int kTempo = ReservedParamIds::InternalIndex("StandaloneTempo");
        static const int kSync = ReservedParamIds::InternalIndex("StandaloneTempoExternalSync");
        if (const uint64_t id = GetReservedInternalParamId(kTempo, 0); OptionalParamId::IsFound(id)) {
            const auto tempoId = static_cast<uint32_t>(OptionalParamId::IdOf(id));
            const float normalised = PlainToNormalised(tempoId, tempo);
            // Writing only a changed value keeps repeated messages with the same tempo from
            // setting the parameter again.
            if (GetParamNormalizedValue(tempoId) != normalised) {
                ParamValue value = ParamValue::FromFloat(normalised);
                SetParamValue(kSourceHost, tempoId, value);
            }
        }
        if (const uint64_t id = GetReservedInternalParamId(kSync, 0); OptionalParamId::IsFound(id)) {
            const auto syncId = static_cast<uint32_t>(OptionalParamId::IdOf(id));
            // Any byte other than 0 counts as on. The sync parameter is handled apart from the
            // tempo, so either may be absent without affecting the other.
            const float wanted = externalSync != 0 ? 1.0f : 0.0f;
            if (GetParamNormalizedValue(syncId) != wanted) {
                ParamValue value = ParamValue::FromFloat(wanted);
                SetParamValue(kSourceHost, syncId, value);
            }
        }
        break;
    }
    case 4:
        // The message matters only while the popup is on screen; without a view, a builder or a
        // visible popup nothing happens.
        if (JucedBaseView* view = GetEditorView(); view != nullptr && view->mBuilder != nullptr)
            if (auto* popup = view->mBuilder->FindComponent("First Start MessagePopup"); popup != nullptr && popup->isShowing())
                Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*popup);
        break;
    default:
        break; // unknown types are ignored
    }
}

} // namespace Ondrel::WrapperLib
