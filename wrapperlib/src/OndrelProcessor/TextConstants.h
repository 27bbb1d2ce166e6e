#pragma once

#include <map>
#include <string>

namespace Ondrel::WrapperLib {

// TEMPORARY: stands in for the foundation's stlutils::replace_constants until
// that helper exists; replace the callers then and delete this file.
//
// A text that is a constant's name becomes its value. Otherwise every
// occurrence of each name (in name order) is replaced by its value, and when
// something was replaced and the result is itself a name, that name's value.
std::string ReplaceTextConstants(const std::string& text, const std::map<std::string, std::string>& constants);

} // namespace Ondrel::WrapperLib
