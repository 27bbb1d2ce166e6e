/*
 * Registers itself on each of the plug-in's parameters and tallies their gestures and value
 * changes by parameter index until destruction, so the plug-in must outlive the log.
 */
#include "GestureLog.h"

GestureLog::GestureLog(juce::AudioPluginInstance& plugin) : mPlugin(plugin)
{
    for (auto* parameter : mPlugin.getParameters())
        parameter->addListener(this);
}

GestureLog::~GestureLog()
{
    for (auto* parameter : mPlugin.getParameters())
        parameter->removeListener(this);
}

GestureLog::Counts GestureLog::For(const juce::AudioProcessorParameter& parameter) const
{
    const auto found = mCounts.find(parameter.getParameterIndex());
    return found != mCounts.end() ? found->second : Counts{};
}

void GestureLog::parameterValueChanged(int index, float)
{
    Counts& counts = mCounts[index];
    // With begun 2 and ended 1 the edit counts as inside a gesture; with 2 and 2, as outside.
    if (counts.begun > counts.ended)
        ++counts.editsInGesture;
    else
        ++counts.editsOutside;
}

void GestureLog::parameterGestureChanged(int index, bool starting)
{
    Counts& counts = mCounts[index];
    ++(starting ? counts.begun : counts.ended);
}
