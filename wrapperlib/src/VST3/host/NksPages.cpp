/*
 * Sorts host parameters into named groups and pages, and shortens their names by what the group
 * and page already say. Build makes one pass over the list, filling nested ordered tables, then
 * takes the groups out with Master first and each group's pages with Main first.
 */
#include "NksPages.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace Ondrel::WrapperLib {
namespace {

void RemovePrefix(std::string& text, const std::string& prefix)
{
    if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
}

// Entries by name in first-seen order, found through an index so that many
// names stay linear; the entry of the front name is moved first at the end.
template <typename Entry>
class OrderedEntries {
public:
    // The returned reference holds only until the next new name, when the vector may reallocate.
    Entry& FindOrAdd(const std::string& name)
    {
        const auto [found, added] = mIndex.try_emplace(name, mEntries.size());
        if (added) {
            mEntries.emplace_back();
            mEntries.back().name = name;
        }
        return mEntries[found->second];
    }

    std::vector<Entry> Take(const char* frontName)
    {
        // Rotating keeps the others in order: A, B, Master, C becomes Master, A, B, C. The stored
        // positions are stale after that, hence the clear.
        if (const auto front = mIndex.find(frontName); front != mIndex.end()) {
            const auto at = mEntries.begin() + static_cast<std::ptrdiff_t>(front->second);
            std::rotate(mEntries.begin(), at, at + 1);
        }
        mIndex.clear();
        return std::move(mEntries);
    }

private:
    std::vector<Entry> mEntries;
    std::unordered_map<std::string, size_t> mIndex;
};

struct GroupUnderConstruction {
    std::string name;
    OrderedEntries<NksPage> pages;
};

} // namespace

std::string NksPages::Stem(const std::string& group)
{
    size_t end = group.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(group[end - 1])))
        --end;
    // Osc12 gives Osc; Osc and 12 both give an empty stem.
    if (end == group.size() || end == 0)
        return {};
    return group.substr(0, end);
}

std::vector<NksGroup> NksPages::Build(const std::vector<NksSource>& parameters)
{
    OrderedEntries<GroupUnderConstruction> building;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const NksSource& source = parameters[i];
        // Skipped parameters still count in i, so the stored index stays the position in the full
        // list.
        if (source.hostFlags == kExcludedHostFlags || !source.onPages)
            continue;
        const std::string group = source.group.empty() ? "Master" : source.group;
        std::string page = source.page.empty() ? "Main" : source.page;
        const std::string stem = Stem(group);

        std::string name = source.name;
        // Longest prefixes go first: with group Osc1 and page Pitch, "Osc Pitch Coarse" loses "Osc
        // Pitch" through the stem. Were Osc taken off alone first, the space left in front would
        // keep Pitch from matching.
        RemovePrefix(name, group + " " + page);
        if (!stem.empty())
            RemovePrefix(name, stem + " " + page);
        RemovePrefix(name, page);
        RemovePrefix(name, group);
        RemovePrefix(name, stem);
        // Shortened last, because the names above are matched against the full page name.
        RemovePrefix(page, group);

        NksPage& target = building.FindOrAdd(group).pages.FindOrAdd(page);
        target.parameters.push_back({static_cast<int32_t>(i), name});
    }
    std::vector<NksGroup> groups;
    for (GroupUnderConstruction& entry : building.Take("Master"))
        groups.push_back({std::move(entry.name), entry.pages.Take("Main")});
    return groups;
}

} // namespace Ondrel::WrapperLib
