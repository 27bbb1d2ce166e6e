/*
 * Keeps parameter names in a set ordered without regard to case, so names sharing a prefix lie
 * side by side and one search plus a walk to the first mismatch completes it. The ordering and the
 * prefix match both compare through Lowered and must go on agreeing.
 */
#include "Remote/ConsoleParamNames.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace Ondrel::WrapperLib {

namespace {

// The cast is needed because tolower is undefined for negative values other than EOF.
int Lowered(char character) { return std::tolower(static_cast<unsigned char>(character)); }

} // namespace

bool ConsoleParamNames::CaseInsensitiveLess::operator()(std::string_view left, std::string_view right) const
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
        [](char a, char b) { return Lowered(a) < Lowered(b); });
}

void ConsoleParamNames::BuildIfEmpty(const std::function<void(ConsoleParamNames&)>& addAll)
{
    // When addAll inserts nothing the set stays empty, and the next call builds again.
    if (!Empty())
        return;
    std::cout << "Creating param names set." << std::flush;
    addAll(*this);
}

std::string ConsoleParamNames::Complete(std::string_view prefix) const
{
    std::string joined;
    // Names that start with the prefix, whatever the case, follow each other in this order.
    for (auto name = mNames.lower_bound(prefix); name != mNames.end(); ++name) {
        const bool matches = name->size() >= prefix.size()
            && std::equal(prefix.begin(), prefix.end(), name->begin(), [](char a, char b) { return Lowered(a) == Lowered(b); });
        if (!matches)
            break;
        if (!joined.empty())
            joined += '\n';
        joined += *name;
    }
    return joined;
}

} // namespace Ondrel::WrapperLib
