#pragma once

#include "AttributeKind.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Ondrel::JuceOndrelLib {

// One attribute value as it travels between getters, setters and parsers.
// The implicit conversions check type and range and throw
// std::invalid_argument or std::out_of_range with fixed messages.
//
// A borrowed text refers to a string owned elsewhere (a getter's text member):
// use the value at once, never keep it beyond the current operation.
class AttributeValue {
public:
    enum Alternative : uint8_t {
        kBool = 0,
        kSigned = 1,
        kUnsigned = 2,
        kDouble = 3,
        kOwnedText = 4,
        kBorrowedText = 5,
        kColour = 6,
    };

    AttributeValue(bool value) : mValue(std::in_place_index<kBool>, value) {}

    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    AttributeValue(T value)
    {
        if constexpr (std::is_signed_v<T>)
            mValue.template emplace<kSigned>(static_cast<int64_t>(value));
        else
            mValue.template emplace<kUnsigned>(static_cast<uint64_t>(value));
    }

    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    AttributeValue(E value) : AttributeValue(static_cast<std::underlying_type_t<E>>(value))
    {
    }

    AttributeValue(float value) : mValue(std::in_place_index<kDouble>, static_cast<double>(value)) {}
    AttributeValue(double value) : mValue(std::in_place_index<kDouble>, value) {}

    AttributeValue(std::string text) : mValue(std::in_place_index<kOwnedText>, std::move(text)) {}
    AttributeValue(std::string_view text) : mValue(std::in_place_index<kOwnedText>, text) {}
    AttributeValue(const char* text) : mValue(std::in_place_index<kOwnedText>, text) {}
    // Any other pointer would silently become a bool.
    template <typename T>
    AttributeValue(T*) = delete;
    AttributeValue(std::nullptr_t) = delete;

    AttributeValue(const juce::Colour& colour);

    // A text read in place: valid while `text` lives unchanged.
    static AttributeValue Borrow(const std::string& text);
    static AttributeValue FromARGB(uint32_t argb);

    Alternative Index() const { return static_cast<Alternative>(mValue.index()); }
    AttributeKind Kind() const;

    operator bool() const;
    operator int64_t() const;
    operator uint64_t() const;
    operator int32_t() const;
    operator uint32_t() const;
    operator double() const;
    operator float() const;
    operator const std::string&() const;
    operator std::string_view() const;
    operator juce::Colour() const;

    // Explicit conversions: numbers and bools as the implicit ones; a text is
    // read as a whole (nothing may follow the number) or raises
    // std::invalid_argument; range errors as the implicit ones.
    bool ToBool() const;
    int ToInt() const;
    unsigned ToUnsigned() const;
    float ToFloat() const;
    double ToDouble() const;
    // Any value as text: numbers as in the messages, a colour as AARRGGBB.
    std::string ToString() const;
    // A colour, or a text of 8 (AARRGGBB) or 6 (RRGGBB, opaque) hexadecimal digits.
    juce::Colour ToColour() const;
    uint32_t ToARGB() const;

    // Kinds must agree (owned and borrowed text count as one); a NaN on either
    // side counts as equal.
    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

private:
    struct ColourARGB {
        uint32_t argb;
    };
    AttributeValue(ColourARGB colour) : mValue(std::in_place_index<kColour>, colour.argb) {}

    const std::string& Text() const;
    std::string NumberText() const;
    std::string ColourText() const;
    bool IsText() const { return Index() == kOwnedText || Index() == kBorrowedText; }
    [[noreturn]] void ThrowNotConvertible(const char* ending) const;
    // A text read in full as an integer (signed when it begins with "-").
    AttributeValue ParseInteger() const;

    std::variant<bool, int64_t, uint64_t, double, std::string, const std::string*, uint32_t> mValue;
};

// Integers narrower than 32 bits: the 32-bit conversion first, then their own range.
[[noreturn]] void ThrowAttributeIntegerRange(int64_t value, bool isSigned);

template <typename U, typename Wide>
U NarrowAttributeInteger(Wide value)
{
    if constexpr (sizeof(U) < sizeof(Wide)) {
        if (value < static_cast<Wide>(std::numeric_limits<U>::min()) ||
            value > static_cast<Wide>(std::numeric_limits<U>::max()))
            ThrowAttributeIntegerRange(static_cast<int64_t>(value), std::is_signed_v<U>);
    }
    return static_cast<U>(value);
}

// Converts a value to the C++ type P of a member or a setter's parameter:
// enumerations through their underlying type, small integers with a range
// check, texts by reference.
template <typename P>
decltype(auto) ConvertAttribute(const AttributeValue& value)
{
    using U = std::remove_cv_t<std::remove_reference_t<P>>;
    if constexpr (std::is_enum_v<U>) {
        return static_cast<U>(ConvertAttribute<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_same_v<U, bool>) {
        return static_cast<bool>(value);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        if constexpr (sizeof(U) == sizeof(int64_t))
            return static_cast<U>(static_cast<int64_t>(value));
        else
            return NarrowAttributeInteger<U>(static_cast<int32_t>(value));
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (sizeof(U) == sizeof(uint64_t))
            return static_cast<U>(static_cast<uint64_t>(value));
        else
            return NarrowAttributeInteger<U>(static_cast<uint32_t>(value));
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        return static_cast<U>(value);
    } else if constexpr (std::is_same_v<U, std::string>) {
        return static_cast<const std::string&>(value);
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        return static_cast<std::string_view>(value);
    } else {
        return static_cast<U>(value);
    }
}

} // namespace Ondrel::JuceOndrelLib
