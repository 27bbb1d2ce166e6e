/*
 * Defines the kinds and flags of an attribute and maps a C++ type to its kind at compile time.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace juce {
// A declaration is enough, since the type is only compared by name below.
class Colour;
}

namespace Ondrel::JuceOndrelLib {

// The declared type of an attribute.
enum class AttributeKind : int32_t { Bool = 0, Int = 1, Unsigned = 2, Double = 3, String = 4, Colour = 5 };

// Each flag is a bit of its own, so flags can be combined with the operator below.
enum class AttributeFlags : uint32_t {
    None = 0,
    ReadOnly = 1, // the set-attribute slots refuse the entry
    NoCopy = 2,   // AttributesMap::CopyValues skips the entry
    Image = 4,    // made by DefImage
};

constexpr AttributeFlags operator|(AttributeFlags a, AttributeFlags b)
{
    return static_cast<AttributeFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(AttributeFlags flags, AttributeFlags flag)
{
    // True when at least one bit is shared; asking for None therefore gives false.
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

// Depends on the template parameter, so the static_assert below fires only for a type that reaches
// the last branch.
template <typename>
inline constexpr bool kAlwaysFalse = false;

// The kind an attribute of C++ type T has.
template <typename T>
constexpr AttributeKind AttributeKindOf()
{
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    // bool must come before the integral test, which it would pass too. Enums follow the sign of
    // their underlying type.
    if constexpr (std::is_same_v<U, bool>)
        return AttributeKind::Bool;
    else if constexpr (std::is_enum_v<U>)
        return std::is_signed_v<std::underlying_type_t<U>> ? AttributeKind::Int : AttributeKind::Unsigned;
    else if constexpr (std::is_integral_v<U>)
        return std::is_signed_v<U> ? AttributeKind::Int : AttributeKind::Unsigned;
    else if constexpr (std::is_floating_point_v<U>)
        return AttributeKind::Double;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                       std::is_same_v<U, const char*>)
        return AttributeKind::String;
    else if constexpr (std::is_same_v<U, juce::Colour>)
        return AttributeKind::Colour;
    else
        static_assert(kAlwaysFalse<U>, "no attribute kind for this type");
}

} // namespace Ondrel::JuceOndrelLib
