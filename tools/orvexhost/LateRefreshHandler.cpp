#include "LateRefreshHandler.h"

#include "OfflineRenderer.h"

using namespace Steinberg;

LateRefreshHandler::LateRefreshHandler(juce::AudioPluginInstance& plugin) : mPlugin(plugin) {}

LateRefreshHandler::~LateRefreshHandler()
{
    mAlive->store(false);
}

tresult PLUGIN_API LateRefreshHandler::restartComponent(int32 flags)
{
    if ((flags & Vst::kParamValuesChanged) == 0)
        return kResultOk;
    juce::AudioPluginInstance* plugin = &mPlugin;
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
