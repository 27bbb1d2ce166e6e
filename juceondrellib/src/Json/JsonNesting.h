#pragma once

#include <cstddef>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// Whether no more than maxDepth arrays and objects of a JSON text are open
// at once, counting brackets outside strings. One linear pass: a file from
// outside is checked before the parser sees it.
bool JsonNestingWithin(std::string_view text, size_t maxDepth);

} // namespace Ondrel::JuceOndrelLib
