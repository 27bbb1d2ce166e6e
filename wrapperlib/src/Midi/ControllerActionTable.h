#pragma once

#include "Midi/ControllerDefinition.h"

#include <optional>
#include <string_view>

namespace Ondrel::WrapperLib {

// The message kind of a "type" keyword, unset for an unknown one.
std::optional<ControllerActionType> ActionTypeOfKeyword(std::string_view keyword);
const char* KeywordOfActionType(ControllerActionType type);

// Whether the kind has a sender in that protocol version (1 to 3).
bool HasActionSender(ControllerActionType type, uint64_t version);

} // namespace Ondrel::WrapperLib
