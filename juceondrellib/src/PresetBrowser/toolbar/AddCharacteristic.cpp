/*
 * Files a value under its type, keeping repeated values and their order of arrival.
 */
#include "AddCharacteristic.h"

namespace Ondrel {

void AddCharacteristic(const std::string& value, const std::string& type,
                       std::map<std::string, std::vector<std::string>>& characteristics)
{
    characteristics[type].push_back(value);
}

} // namespace Ondrel
