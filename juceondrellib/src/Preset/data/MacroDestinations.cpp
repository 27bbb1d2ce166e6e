/*
 * Rewrites the parameter ids that a preset's macro mappings point to. Remap and Shift each hand a
 * rule to one shared walk, which decodes an entry, asks the rule for a new id and stores it only
 * when one is given. Entries that are absent, too short or without a destination stay untouched.
 */
#include "MacroDestinations.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "PresetData.h"

namespace Ondrel::MacroDestinations {
namespace {

// Calls change(id) for every mapping entry of the macro that holds a
// destination, storing what it answers.
template <typename Change>
void ForEachDestination(PresetData& record, const std::string& prefix, const std::string& macro, Change&& change)
{
    for (int k = 1; k <= kMappingsPerMacro; ++k) {
        const auto entry = record.textParameters.find(MappingKey(prefix, macro, k));
        if (entry == record.textParameters.end())
            continue;
        const std::optional<uint32_t> stored = ReadId(entry->second);
        if (!stored || *stored == kNoDestination)
            continue;
        if (const std::optional<uint32_t> changed = change(*stored))
            entry->second = IdBytes(*changed);
    }
}

} // namespace

std::string MappingKey(const std::string& prefix, const std::string& macro, int k)
{
    return prefix + macro + "_Mapped" + std::to_string(k);
}

std::optional<uint32_t> ReadId(const std::string& bytes)
{
    if (bytes.size() < sizeof(uint32_t))
        return std::nullopt;
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string IdBytes(uint32_t id)
{
    std::string bytes(sizeof id, '\0');
    std::memcpy(bytes.data(), &id, sizeof id);
    return bytes;
}

void Remap(PresetData& record, const std::string& prefix, const std::string& macro, const std::vector<uint32_t>& oldIds,
           uint32_t newBase)
{
    if (oldIds.empty())
        return;
    ForEachDestination(record, prefix, macro, [&](uint32_t stored) -> std::optional<uint32_t> {
        // The listed ids lack bit 31 while the stored one must have it. The distance is by value,
        // not by position: with oldIds {100, 101, 105} and newBase 300, a stored 105 becomes 305,
        // bit 31 set in both.
        const auto found =
            std::find_if(oldIds.begin(), oldIds.end(), [&](uint32_t old) { return (old | kInternalBit) == stored; });
        if (found == oldIds.end())
            return std::nullopt;
        return (newBase + (*found - oldIds.front())) | kInternalBit;
    });
}

void Shift(PresetData& record, const std::string& prefix, const std::string& macro,
           const std::vector<uint32_t>& thresholds, const std::vector<int32_t>& offsets)
{
    if (thresholds.size() != offsets.size() || thresholds.empty())
        return;
    ForEachDestination(record, prefix, macro, [&](uint32_t stored) -> std::optional<uint32_t> {
        uint32_t running = stored;
        // Later thresholds see the already shifted id. With thresholds {10, 20} and offsets {5,
        // -3}, 12 ends at 17, but 16 becomes 21 and then 18. The cast makes a negative offset
        // subtract through unsigned wrap-around.
        for (size_t i = 0; i < thresholds.size(); ++i)
            if (running >= thresholds[i])
                running += static_cast<uint32_t>(offsets[i]);
        if (running == stored || running == kNoDestination)
            return std::nullopt;
        return running;
    });
}

} // namespace Ondrel::MacroDestinations
