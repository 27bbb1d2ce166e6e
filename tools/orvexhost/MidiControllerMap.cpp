/*
 * Asks the plug-in's own MIDI mapping which parameter a controller drives, and tells by title
 * which parameters are its helpers. The helper ids are collected once, in the constructor;
 * LastHelperValue then takes a block's control changes through Find and IsHelper.
 */
#include "MidiControllerMap.h"

#include "OfflineRenderer.h"

using namespace Steinberg;

MidiControllerMap::MidiControllerMap(juce::AudioPluginInstance& plugin)
    : mMapping(OfflineRenderer::EditController(plugin))
{
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            if (parameter->getName(64).startsWith("MIDI CC helper "))
                mHelpers.insert(static_cast<Vst::ParamID>(hosted->getParameterID().getLargeIntValue()));
}

std::optional<Vst::ParamID> MidiControllerMap::Find(int channel, int controller) const
{
    // Asks for bus 0 only. Without the mapping interface every lookup comes back empty.
    Vst::ParamID id = 0;
    if (!mMapping || mMapping->getMidiControllerAssignment(0, static_cast<int16>(channel),
                                                           static_cast<Vst::CtrlNumber>(controller), id) != kResultTrue)
        return std::nullopt;
    return id;
}

std::optional<MidiControllerMap::HelperValue> MidiControllerMap::LastHelperValue(const juce::MidiBuffer& midi) const
{
    std::optional<HelperValue> last;
    for (const auto metadata : midi) {
        const juce::MidiMessage message = metadata.getMessage();
        if (!message.isController())
            continue;
        // JUCE counts channels from 1, the mapping from 0. A controller value of 64 becomes
        // 64/127, about 0.504.
        const auto id = Find(message.getChannel() - 1, message.getControllerNumber());
        if (id && IsHelper(*id))
            last = HelperValue{*id, message.getControllerValue() / 127.0};
    }
    return last;
}
