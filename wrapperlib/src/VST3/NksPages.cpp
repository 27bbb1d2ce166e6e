/*
 * Sorts the host parameters into named groups and pages and shortens their names to what the group
 * and page titles do not already say. Build walks the list once, creates groups and pages as they
 * first appear, and appends each parameter to its page. "Master" and "Main" are the defaults for
 * empty names and go to the front.
 */
#include "VST3/NksPages.h"

#include <algorithm>
#include <cctype>

namespace Ondrel::WrapperLib {
namespace {

// Removes one occurrence at the start; an empty prefix or a text without it changes nothing.
void RemovePrefix(std::string& text, const std::string& prefix)
{
    if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
}

// Finds the named entry or creates it: at the front when it has the front name, else at the end.
template <typename Entry>
Entry& FindOrAdd(std::vector<Entry>& entries, const std::string& name, const char* frontName)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&name](const Entry& entry) { return entry.name == name; });
    // The reference holds until the next entry is added to the same vector, so callers use it at
    // once.
    if (found != entries.end())
        return *found;
    Entry entry;
    entry.name = name;
    if (name == frontName)
        return *entries.insert(entries.begin(), std::move(entry));
    entries.push_back(std::move(entry));
    return entries.back();
}

} // namespace

DEF_CLASS_IID(INksHost)

std::string NksPages::Stem(const std::string& group)
{
    size_t end = group.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(group[end - 1])))
        --end;
    // "Osc12" gives "Osc"; "Osc" has no digits to drop and "12" nothing before them, so both give
    // an empty stem.
    if (end == group.size() || end == 0)
        return {};
    return group.substr(0, end);
}

std::vector<NksGroup> NksPages::Build(const std::vector<NksSource>& parameters)
{
    std::vector<NksGroup> groups;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const NksSource& source = parameters[i];
        if (source.hostFlags == kExcludedHostFlags || !source.onPages)
            continue;
        const std::string group = source.group.empty() ? "Master" : source.group;
        std::string page = source.page.empty() ? "Main" : source.page;
        const std::string stem = Stem(group);

        std::string name = source.name;
        // The combined prefix goes first; removing the group alone would leave the page behind.
        // With group "Osc1" and page "Filter", "Osc1 FilterCutoff" becomes "Cutoff".
        RemovePrefix(name, group + " " + page);
        if (!stem.empty())
            RemovePrefix(name, stem + " " + page);
        RemovePrefix(name, page);
        RemovePrefix(name, group);
        RemovePrefix(name, stem);
        // Done last, because the name prefixes above need the full page name.
        RemovePrefix(page, group);

        NksPage& target = FindOrAdd(FindOrAdd(groups, group, "Master").pages, page, "Main");
        // The index is the position in the full list, so skipped parameters still count.
        target.parameters.push_back({static_cast<int32_t>(i), name});
    }
    return groups;
}

} // namespace Ondrel::WrapperLib
