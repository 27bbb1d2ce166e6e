/*
 * Resolves a bundle path, lists the plug-in classes found there and instantiates one of them. Open
 * runs Scan itself, so no earlier call is needed; a missing path, an empty scan and a failed
 * creation each throw std::runtime_error.
 */
#include "PluginHostSession.h"

#include <stdexcept>

PluginHostSession::PluginHostSession()
{
    mFormats.addFormat(new juce::VST3PluginFormat());
}

juce::OwnedArray<juce::PluginDescription> PluginHostSession::Scan(const std::string& bundlePath)
{
    juce::OwnedArray<juce::PluginDescription> found;
    // An absolute path is taken as it stands; a relative one starts at the working directory.
    const juce::File bundle(juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath));
    if (!bundle.exists())
        throw std::runtime_error("no such bundle: " + bundlePath);
    for (auto* format : mFormats.getFormats())
        format->findAllTypesForFile(found, bundle.getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHostSession::Open(const std::string& bundlePath, double sampleRate,
                                                                   int blockSize)
{
    auto found = Scan(bundlePath);
    if (found.isEmpty())
        throw std::runtime_error("no plug-in found in " + bundlePath);
    // For an effect followed by two instruments, the first instrument wins; found owns the
    // description chosen points to.
    const juce::PluginDescription* chosen = found[0];
    for (auto* description : found)
        if (description->isInstrument) {
            chosen = description;
            break;
        }
    juce::String error;
    auto instance = mFormats.createPluginInstance(*chosen, sampleRate, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot open " + chosen->name.toStdString() + ": " + error.toStdString());
    return instance;
}
