/*
 * Builds the joined text in one pass, writing the separator before each item but the first, so
 * none trails.
 */
#include "JoinStrings.h"

namespace Ondrel::JuceOndrelLib {

std::string JoinStrings(const std::string& separator, const std::vector<std::string>& items,
                        const std::function<std::string(const std::string&)>& transform)
{
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            joined += separator;
        // Tested first because calling an empty std::function, the default here, throws.
        joined += transform ? transform(items[i]) : items[i];
    }
    return joined;
}

} // namespace Ondrel::JuceOndrelLib
