#pragma once

#include <string>
#include <utility>

namespace Ondrel {

// Version texts stored in presets ("2.5.1", "0.90.1.B").

// (major, minor) of "major.minor..."; (0, 0) for a text without a dot. Both
// 0 logs "Invalid version string : " and the text.
std::pair<int, int> ParseVersionString(const std::string& text);

// Silent comparisons of the first three dot-separated leading integers
// (missing fields 0, anything after the third ignored).
bool IsVersionLess(const std::string& version, const std::string& threshold);
bool IsVersionLessOrEqual(const std::string& version, const std::string& threshold);

} // namespace Ondrel
