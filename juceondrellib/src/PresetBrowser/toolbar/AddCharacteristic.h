#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// A preset identity's characteristics as the classification builds them
// (the browser's characteristic filters read the database, not this map).
// Appends the value to the type's list (no duplicate check), creating the
// type when absent.
void AddCharacteristic(const std::string& value, const std::string& type,
                       std::map<std::string, std::vector<std::string>>& characteristics);

} // namespace Ondrel
