/*
 * Turns tutorial records into what a list can show: a label without its leading number piece,
 * names grouped by category, and path and name pairs. The functions work on their arguments alone,
 * and their results are copies that stay valid when the tutorial list changes.
 */
#include "Tutorials/TutorialNames.h"

#include "text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

// Whether the text begins with a decimal int (blanks and a sign allowed before it).
bool StartsWithInteger(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    // from_chars accepts a minus sign but neither blanks nor a plus, so both are removed by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The number itself is not used. One too large for int reports an error, so
    // "99999999999_Intro" counts as text and its label is "99999999999".
    int value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

} // namespace

std::string GetTutoDisplayName(const std::string& name)
{
    std::vector<std::string> pieces;
    StringUtils::Split(name, pieces, "_", false);
    if (pieces.empty())
        return name;
    if (!StartsWithInteger(pieces.front()))
        return pieces.front();
    return pieces.size() > 1 ? pieces[1] : name;
}

std::vector<std::pair<std::string, std::vector<std::string>>> GetTutosByCategory(
    const std::vector<Tutorial>& tutorials)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> categories;
    for (const Tutorial& tutorial : tutorials) {
        // The linear search over a vector keeps the order of first appearance, which a sorted map
        // would lose.
        const auto found = std::find_if(categories.begin(), categories.end(),
                                        [&tutorial](const auto& entry) { return entry.first == tutorial.category; });
        if (found == categories.end())
            categories.push_back({tutorial.category, {tutorial.name}});
        else
            found->second.push_back(tutorial.name);
    }
    return categories;
}

std::vector<std::pair<std::string, std::string>> GetTutoList(const std::vector<Tutorial>& tutorials)
{
    std::vector<std::pair<std::string, std::string>> list;
    list.reserve(tutorials.size());
    for (const Tutorial& tutorial : tutorials)
        list.emplace_back(tutorial.path, tutorial.name);
    return list;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
