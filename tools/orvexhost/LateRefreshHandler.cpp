/*
 * Answers a values-changed restart by posting a job to JUCE's message loop that copies the
 * controller's values into the host's parameters, while the plug-in's edits go to both at once.
 * The job shares only the alive flag and the counter with the handler, so it may outlive it.
 */
#include "LateRefreshHandler.h"

#include "OfflineRenderer.h"

using namespace Steinberg;

LateRefreshHandler::LateRefreshHandler(juce::AudioPluginInstance& plugin) : mPlugin(plugin)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            mById[static_cast<Vst::ParamID>(hosted->getParameterID().getLargeIntValue())] = parameter;
}

LateRefreshHandler::~LateRefreshHandler()
{
    mAlive->store(false);
}

tresult PLUGIN_API LateRefreshHandler::restartComponent(int32 flags)
{
    if ((flags & Vst::kParamValuesChanged) == 0)
        return kResultOk;
    juce::AudioPluginInstance* plugin = &mPlugin;
    // Captures copies and not this, since the handler may be gone when the job runs.
    juce::MessageManager::callAsync([plugin, alive = mAlive, refreshes = mRefreshes] {
        if (!alive->load())
            return;
        // The host's values become whatever the plug-in holds at this later moment.
        for (auto* parameter : plugin->getParameters())
            parameter->setValue(static_cast<float>(OfflineRenderer::ReadControllerValue(*plugin, *parameter)));
        ++*refreshes;
    });
    return kResultOk;
}

tresult PLUGIN_API LateRefreshHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    // As JUCE's host context takes an edit: the host's value, then the controller's unless it has it.
    const auto found = mById.find(id);
    if (found == mById.end())
        return kResultFalse;
    found->second->setValueNotifyingHost(static_cast<float>(value));
    const auto controller = OfflineRenderer::EditController(mPlugin);
    // Compared with the value rounded to float but set as the full double: for an edit to 0.1, a
    // controller already holding 0.1f is left alone.
    if (controller->getParamNormalized(id) != static_cast<float>(value))
        return controller->setParamNormalized(id, value);
    return kResultOk;
}
