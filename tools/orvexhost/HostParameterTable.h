#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// The identifiers of the plug-in's parameters (the keys of its presets, panel and
// MIDI mappings) with their host ids, read from the bundle's contents file: a host
// sees ids and titles only, and the titles are the names shown to people. The host
// id of a host-visible parameter is its place in the file's "vst" section, or in its
// "vst_added" one from the id that section states.
class HostParameterTable {
public:
    // The table of the bundle (its "Contents/Resources/<name>.xml"), read once per
    // bundle; empty when the file is missing or unreadable.
    static const HostParameterTable& ForBundle(const std::string& bundlePath);

    explicit HostParameterTable(const juce::File& contentsFile);

    std::optional<std::uint32_t> HostId(const std::string& identifier) const;
    // A parameter the plug-in keeps to itself (its "internal" section), such as the GUI size.
    bool IsPluginSetting(const std::string& identifier) const { return mPluginSettings.count(identifier) != 0; }
    bool Empty() const { return mHostIds.empty(); }

private:
    std::map<std::string, std::uint32_t> mHostIds;
    std::set<std::string> mPluginSettings;
};
