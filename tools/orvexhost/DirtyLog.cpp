/*
 * Counts the plug-in's reports of changed non-parameter state, and apart from that those arriving
 * off the message thread, while the object lives.
 */
#include "DirtyLog.h"

DirtyLog::DirtyLog(juce::AudioPluginInstance& plugin) : mPlugin(plugin)
{
    mPlugin.addListener(this);
}

DirtyLog::~DirtyLog()
{
    mPlugin.removeListener(this);
}

void DirtyLog::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details)
{
    if (!details.nonParameterStateChanged)
        return;
    ++mMarks;
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
        ++mOffMessageThread;
}
