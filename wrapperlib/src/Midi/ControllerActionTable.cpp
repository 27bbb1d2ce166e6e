/*
 * Maps action keywords to ControllerActionType values and back through one array indexed by the
 * enum value, so its strings must keep the order of the enum: entry 9, "connect", belongs to
 * Connect = 9. HasActionSender asks FindActionSender and keeps no version list of its own.
 */
#include "Midi/ControllerActionTable.h"

#include "Midi/ControllerActionSenders.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kKeywords[kActionTypeCount] = {
    "set_value", "set_led",     "set_led_color",        "lcd",     "send_current_values", "rpn",
    "nrpn",      "set_value_wide", "set_led_color_string", "connect", "set_property",        "soft_connect",
};

} // namespace

std::optional<ControllerActionType> ActionTypeOfKeyword(std::string_view keyword)
{
    for (int type = 0; type < kActionTypeCount; ++type)
        if (keyword == kKeywords[type])
            return static_cast<ControllerActionType>(type);
    return std::nullopt;
}

const char* KeywordOfActionType(ControllerActionType type)
{
    const auto index = static_cast<int64_t>(type);
    return index >= 0 && index < kActionTypeCount ? kKeywords[index] : "";
}

bool HasActionSender(ControllerActionType type, uint64_t version)
{
    return FindActionSender(type, version) != nullptr;
}

} // namespace Ondrel::WrapperLib
