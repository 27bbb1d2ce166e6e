/*
 * Ranks the designers by how many presets in the whole database credit them. UpdateItems fills the
 * counts before it calls the base update, so a sort made from then on works with fresh numbers.
 * SortItems is const and just reads those counts to rebuild the list it is given.
 */
#include "FilterDesignersController.h"

#include "PresetBrowser/controller/PresetBrowserController.h"

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {
namespace {

int CollectCount(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* counts = static_cast<std::vector<std::pair<std::string, int32_t>>*>(user);
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr && counts->size() < SmartFilledController::kMaxRows)
        counts->emplace_back(texts[0], static_cast<int32_t>(std::strtol(texts[1], nullptr, 10)));
    return 0;
}

} // namespace

void FilterDesignersController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    mPresetCounts.clear();
    if (PresetBrowserController* owner = GetOwner())
        owner->GetModel().GetDatabase().execute(
            "SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON pi.sound_designer = "
            "sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
            CollectCount, &mPresetCounts);
    SmartFilledController::UpdateItems(query, pruneSelection);
}

void FilterDesignersController::SortItems(std::vector<std::string>& items) const
{
    const auto listed = [&items](const std::string& name) {
        return std::find(items.begin(), items.end(), name) != items.end();
    };
    std::vector<std::string> sorted;
    // The counts come from the query in descending order, so this walk gives the ranking without
    // sorting. With counts A 40, B 20, C 3 and items C and B, only B is taken: A is not listed and
    // C is below 15.
    for (const auto& [name, count] : mPresetCounts)
        if (count >= kMinimumPresets && listed(name))
            sorted.push_back(name);
    // Holds every counted name, even those under the minimum, so a designer left out above does
    // not return below as an unknown one.
    std::set<std::string> counted;
    for (const auto& entry : mPresetCounts)
        counted.insert(entry.first);
    for (const std::string& name : items)
        if (counted.count(name) == 0)
            sorted.push_back(name);
    items = std::move(sorted);
}

} // namespace Ondrel::JuceOndrelLib
