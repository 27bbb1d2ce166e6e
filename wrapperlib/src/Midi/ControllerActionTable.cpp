#include "Midi/ControllerActionTable.h"

namespace Ondrel::WrapperLib {

namespace {

struct TypeRow {
    const char* mKeyword;
    // Protocol versions 1, 2 and 3.
    bool mVersions[kMaxProtocolVersion];
};

constexpr TypeRow kTypes[kActionTypeCount] = {
    {"set_value", {true, true, false}},
    {"set_led", {true, true, false}},
    {"set_led_color", {false, true, false}},
    {"lcd", {false, true, true}},
    {"send_current_values", {false, false, false}},
    {"rpn", {true, true, true}},
    {"nrpn", {true, true, true}},
    {"set_value_wide", {false, true, false}},
    {"set_led_color_string", {false, true, true}},
    {"connect", {false, false, true}},
    {"set_property", {false, false, true}},
    {"soft_connect", {false, false, true}},
};

} // namespace

std::optional<ControllerActionType> ActionTypeOfKeyword(std::string_view keyword)
{
    for (int type = 0; type < kActionTypeCount; ++type)
        if (keyword == kTypes[type].mKeyword)
            return static_cast<ControllerActionType>(type);
    return std::nullopt;
}

const char* KeywordOfActionType(ControllerActionType type)
{
    const auto index = static_cast<int64_t>(type);
    return index >= 0 && index < kActionTypeCount ? kTypes[index].mKeyword : "";
}

bool HasActionSender(ControllerActionType type, uint64_t version)
{
    const auto index = static_cast<int64_t>(type);
    return index >= 0 && index < kActionTypeCount && version >= 1 && version <= kMaxProtocolVersion
           && kTypes[index].mVersions[version - 1];
}

} // namespace Ondrel::WrapperLib
