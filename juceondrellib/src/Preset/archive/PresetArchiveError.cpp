/*
 * Hands the message to std::runtime_error, whose what() returns it.
 */
#include "PresetArchiveError.h"

namespace Ondrel {

PresetArchiveError::PresetArchiveError(const std::string& message) : std::runtime_error(message) {}

} // namespace Ondrel
