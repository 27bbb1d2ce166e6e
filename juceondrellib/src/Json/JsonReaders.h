#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Ondrel::JuceOndrelLib::JsonData {

// Readers of the browser's JSON files: a value of the wrong kind or out of
// its type's range throws, so that a file from outside is either read whole
// or refused.

// Any number or a boolean, as long as it fits.
template <typename Integer>
Integer ReadInteger(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<Integer>::max()))
            throw std::out_of_range("number out of range");
        return static_cast<Integer>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < static_cast<int64_t>(std::numeric_limits<Integer>::min()) ||
            (number > 0 && static_cast<uint64_t>(number) > static_cast<uint64_t>(std::numeric_limits<Integer>::max())))
            throw std::out_of_range("number out of range");
        return static_cast<Integer>(number);
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < static_cast<double>(std::numeric_limits<Integer>::min()) ||
            number >= static_cast<double>(std::numeric_limits<Integer>::max()))
            throw std::out_of_range("number out of range");
        return static_cast<Integer>(number);
    }
    throw std::invalid_argument("not a number");
}

inline std::string ReadText(const nlohmann::json& value)
{
    if (!value.is_string())
        throw std::invalid_argument("not a text");
    return value.get<std::string>();
}

// An array of at most `limit` elements.
inline const nlohmann::json& ReadList(const nlohmann::json& value, size_t limit, const char* what)
{
    if (!value.is_array() || value.size() > limit)
        throw std::invalid_argument(std::string(what) + " is not a list of at most " + std::to_string(limit));
    return value;
}

} // namespace Ondrel::JuceOndrelLib::JsonData
