/*
 * Turns a bundle's XML contents file into two lookups, identifier to host id and the set of
 * identifiers the plug-in keeps to itself, and hands out one shared table per bundle. The
 * constructor does all the reading and nothing changes a table afterwards, so the returned
 * reference is used without the lock. A missing, oversized or unparsable file gives an empty
 * table, not an error.
 */
#include "HostParameterTable.h"

#include <memory>
#include <mutex>

namespace {

// Far above the instrument's few thousand: a file beyond it is not a contents file.
constexpr std::size_t kMaxParameters = 100000;
constexpr juce::int64 kMaxFileBytes = 64 * 1024 * 1024;

} // namespace

const HostParameterTable& HostParameterTable::ForBundle(const std::string& bundlePath)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<HostParameterTable>> tables;
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath);
    const std::lock_guard<std::mutex> lock(mutex);
    // A new path gets a null entry, so null means not yet read. An empty table is kept as well: a
    // file that appears later is not picked up.
    auto& table = tables[bundle.getFullPathName().toStdString()];
    if (table == nullptr)
        table = std::make_unique<HostParameterTable>(
            bundle.getChildFile("Contents/Resources").getChildFile(bundle.getFileNameWithoutExtension() + ".xml"));
    return *table;
}

HostParameterTable::HostParameterTable(const juce::File& contentsFile)
{
    if (!contentsFile.existsAsFile() || contentsFile.getSize() > kMaxFileBytes)
        return;
    const std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(contentsFile);
    if (root == nullptr)
        return;
    // Counts on from section to section unless a "vst_added" one sets it: three "vst" parameters
    // take 0 to 2, then first_host_id 10 goes on from 10.
    std::uint32_t nextHostId = 0;
    for (const auto* section : root->getChildIterator()) {
        const bool added = section->hasTagName("vst_added");
        const bool hostVisible = added || section->hasTagName("vst");
        if (!hostVisible && !section->hasTagName("internal"))
            continue;
        if (added)
            nextHostId = static_cast<std::uint32_t>(section->getIntAttribute("first_host_id"));
        for (const auto* param : section->getChildWithTagNameIterator("param")) {
            if (mHostIds.size() + mPluginSettings.size() >= kMaxParameters)
                return;
            const std::string name = param->getStringAttribute("name").toStdString();
            // A repeated name keeps its first id, yet the counter still advances, so the
            // parameters after it keep their places.
            if (hostVisible)
                mHostIds.emplace(name, nextHostId++);
            else
                mPluginSettings.insert(name);
        }
    }
}

std::optional<std::uint32_t> HostParameterTable::HostId(const std::string& identifier) const
{
    const auto found = mHostIds.find(identifier);
    if (found == mHostIds.end())
        return std::nullopt;
    return found->second;
}
