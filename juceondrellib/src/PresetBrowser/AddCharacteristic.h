#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// TEMPORARY: the least the preset classification needs of the browser's
// characteristic filters, until they exist. Appends the value to the type's
// list (no duplicate check), creating the type when absent.
void AddCharacteristic(const std::string& value, const std::string& type,
                       std::map<std::string, std::vector<std::string>>& characteristics);

} // namespace Ondrel
