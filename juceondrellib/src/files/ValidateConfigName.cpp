/*
 * Runs three tests in order and returns at the first that fails, so message holds a single reason.
 */
#include "ValidateConfigName.h"

#include "DeclarativeUI/builder/SharedConstants.h"

#include <cstdint>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

bool ValidateConfigName(const std::string& name, int maxLength, std::string& message)
{
    // The cast keeps the comparison signed: a maxLength of -1 refuses even an empty name, where an
    // unsigned comparison would let it through.
    if (static_cast<int32_t>(name.size()) > maxLength) {
        message = "The name's length cannot exceed " + std::to_string(maxLength) + " characters";
        return false;
    }
    if (name.empty()) {
        message = "Please enter a name for this config";
        return false;
    }
    if (name.find_first_not_of(std::string_view(ValidFileNameCharacters)) != std::string::npos) {
        message = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
