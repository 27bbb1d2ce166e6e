#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The transform of each element, in order, with the separator between them;
// an empty list gives an empty text. Texts for display and logs: values that
// go into SQL are bound (JoinPlaceholders).
std::string JoinStrings(const std::string& separator, const std::vector<std::string>& items,
                        const std::function<std::string(const std::string&)>& transform = {});

} // namespace Ondrel::JuceOndrelLib
