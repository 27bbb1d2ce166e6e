/*
 * Holds one attribute value in a variant and converts it to the type a caller asks for. There are
 * two ways out: the conversion operators accept numbers for numbers and refuse text, while the To
 * functions also parse text and otherwise use the operators. A value of the wrong type throws
 * std::invalid_argument, and a number that the target type cannot hold throws std::out_of_range in
 * the operators. Text is either owned or borrowed through a pointer, and both count as the same
 * kind.
 */
#include "AttributeValue.h"

#include <juce_graphics/juce_graphics.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

// Both powers of two are exact as doubles. The largest int64 and uint64 are not and would round up
// to them, so the checks use these limits with >=.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;
constexpr double kLargestFloat = 3.4028234663852886e38;

// The ending brings the closing quote: "300" and "' doesn't fit in an int." give "Attribute value
// '300' doesn't fit in an int."
[[noreturn]] void ThrowRange(const std::string& valueText, const char* ending)
{
    throw std::out_of_range("Attribute value '" + valueText + ending);
}

// std::from_chars takes a minus sign but no plus sign. A lone "+" is left as it is and then fails
// to parse.
std::string_view WithoutPlusSign(std::string_view text)
{
    return (text.size() > 1 && text.front() == '+') ? text.substr(1) : text;
}

// The parse must use up the whole text: "12px" stops at the p and is refused, as is an empty text.
template <typename Number>
bool ParseWhole(std::string_view text, Number& number, std::errc& error)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    error = result.ec;
    return result.ptr == end && !text.empty();
}

// Eight digits, alpha first, padded with zeros, plus the closing zero byte. ToARGB reads this form
// back.
std::string HexText(uint32_t argb)
{
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", argb);
    return text;
}

} // namespace

void ThrowAttributeIntegerRange(int64_t value, bool isSigned)
{
    ThrowRange(std::to_string(value), isSigned ? "' doesn't fit in an int." : "' doesn't fit in an unsigned.");
}

AttributeValue::AttributeValue(const juce::Colour& colour) : AttributeValue(ColourARGB{colour.getARGB()}) {}

// Keeps the address and not the characters, so the caller's string must outlive the use of this
// value, and later changes to it show through. The false is only a start value, replaced at once.
AttributeValue AttributeValue::Borrow(const std::string& text)
{
    AttributeValue value(false);
    value.mValue.emplace<kBorrowedText>(&text);
    return value;
}

AttributeValue AttributeValue::FromARGB(uint32_t argb)
{
    return AttributeValue(ColourARGB{argb});
}

AttributeKind AttributeValue::Kind() const
{
    switch (Index()) {
    case kBool:
        return AttributeKind::Bool;
    case kSigned:
        return AttributeKind::Int;
    case kUnsigned:
        return AttributeKind::Unsigned;
    case kDouble:
        return AttributeKind::Double;
    case kOwnedText:
    // Owned and borrowed text share a kind, which lets operator== compare one with the other.
    case kBorrowedText:
        return AttributeKind::String;
    case kColour:
        break;
    }
    return AttributeKind::Colour;
}

// For text only: on another kind std::get throws std::bad_variant_access, so callers test IsText
// first.
const std::string& AttributeValue::Text() const
{
    if (Index() == kBorrowedText)
        return *std::get<kBorrowedText>(mValue);
    return std::get<kOwnedText>(mValue);
}

std::string AttributeValue::NumberText() const
{
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue) ? "1" : "0";
    case kSigned:
        return std::to_string(std::get<kSigned>(mValue));
    case kUnsigned:
        return std::to_string(std::get<kUnsigned>(mValue));
    default:
        // Digits past the sixth decimal are lost: 0.1234567 becomes "0.123457".
        return std::to_string(std::get<kDouble>(mValue)); // six decimals
    }
}

std::string AttributeValue::ColourText() const
{
    return HexText(std::get<kColour>(mValue));
}

// The wrong-type error of a conversion: the value's own description, then the
// conversion's ending.
void AttributeValue::ThrowNotConvertible(const char* ending) const
{
    if (IsText())
        throw std::invalid_argument("std::string attribute '" + Text() + ending);
    if (Index() == kColour)
        throw std::invalid_argument("Colour attribute '" + ColourText() + ending);
    throw std::invalid_argument("Number attribute '" + NumberText() + ending);
}

// Text is refused here, even "true"; ToBool reads it. The operators end in ThrowNotConvertible
// without a return, so that method must never come back.
AttributeValue::operator bool() const
{
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue);
    case kSigned:
        return std::get<kSigned>(mValue) != 0;
    case kUnsigned:
        return std::get<kUnsigned>(mValue) != 0;
    case kDouble: {
        const double value = std::get<kDouble>(mValue);
        // NaN differs from 0.0 and would count as true without the second test.
        return value != 0.0 && !std::isnan(value);
    }
    case kOwnedText:
    case kBorrowedText:
        ThrowNotConvertible("' can't convert to bool.");
    case kColour:
        break;
    }
    ThrowNotConvertible("' can't convert to bool");
}

AttributeValue::operator int64_t() const
{
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue) ? 1 : 0;
    case kSigned:
        return std::get<kSigned>(mValue);
    case kUnsigned: {
        const uint64_t value = std::get<kUnsigned>(mValue);
        if (value >= (uint64_t{1} << 63))
            ThrowRange(NumberText(), "' doesn't fit in an int64.");
        return static_cast<int64_t>(value);
    }
    case kDouble: {
        const double value = std::get<kDouble>(mValue);
        // Checked before the cast, because casting a double outside the range is undefined. The
        // lower limit itself fits, the upper one does not. The cast cuts the fraction: 2.9 gives 2
        // and -2.9 gives -2.
        if (std::isnan(value) || value < -kTwoPow63 || value >= kTwoPow63)
            ThrowRange(NumberText(), "' doesn't fit in an int64.");
        return static_cast<int64_t>(value);
    }
    case kOwnedText:
    case kBorrowedText:
        ThrowNotConvertible("' can't implicitly convert to int. Use ToInt()");
    case kColour:
        break;
    }
    ThrowNotConvertible("' can't convert to int");
}

AttributeValue::operator uint64_t() const
{
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue) ? 1 : 0;
    case kSigned: {
        const int64_t value = std::get<kSigned>(mValue);
        if (value < 0)
            ThrowRange(NumberText(), "' doesn't fit in an uint64.");
        return static_cast<uint64_t>(value);
    }
    case kUnsigned:
        return std::get<kUnsigned>(mValue);
    case kDouble: {
        const double value = std::get<kDouble>(mValue);
        // The sign is tested before the fraction is cut, so -0.5 throws while 0.5 gives 0.
        if (std::isnan(value) || value < 0.0 || value >= kTwoPow64)
            ThrowRange(NumberText(), "' doesn't fit in an uint64.");
        return static_cast<uint64_t>(value);
    }
    case kOwnedText:
    case kBorrowedText:
        ThrowNotConvertible("' can't implicitly convert to unsigned. Use ToUnsigned()");
    case kColour:
        break;
    }
    ThrowNotConvertible("' can't convert to int");
}

// Goes through int64, which has already cut a fraction: 2147483647.9 passes as 2147483647, and
// 2147483648 throws.
AttributeValue::operator int32_t() const
{
    const int64_t value = static_cast<int64_t>(*this);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        ThrowRange(std::to_string(value), "' doesn't fit in an int.");
    return static_cast<int32_t>(value);
}

// Goes through uint64, so a negative number fails there with that conversion's message; 4294967296
// is the first value refused here.
AttributeValue::operator uint32_t() const
{
    const uint64_t value = static_cast<uint64_t>(*this);
    if (value > std::numeric_limits<uint32_t>::max())
        ThrowRange(std::to_string(value), "' doesn't fit in an unsigned.");
    return static_cast<uint32_t>(value);
}

AttributeValue::operator double() const
{
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue) ? 1.0 : 0.0;
    case kSigned:
        // Whole numbers beyond 2 to the power 53 may be rounded, since a double has 53 bits of
        // precision.
        return static_cast<double>(std::get<kSigned>(mValue));
    case kUnsigned:
        return static_cast<double>(std::get<kUnsigned>(mValue));
    case kDouble:
        return std::get<kDouble>(mValue);
    case kOwnedText:
    case kBorrowedText:
        ThrowNotConvertible("' can't implicitly convert to double. Use ToDouble()");
    case kColour:
        break;
    }
    ThrowNotConvertible("' can't convert to double");
}

AttributeValue::operator float() const
{
    const double value = static_cast<double>(*this);
    // Infinity fails this test as well as NaN, so the result is a finite float.
    if (std::isnan(value) || value > kLargestFloat || value < -kLargestFloat)
        ThrowRange(std::to_string(value), "' doesn't fit in a float.");
    return static_cast<float>(value);
}

// The reference points into this value or to the borrowed string and is valid only as long as that
// text is. The string_view below has the same limit.
AttributeValue::operator const std::string&() const
{
    if (IsText())
        return Text();
    ThrowNotConvertible("' can't implicitly convert to string. Use ToString().");
}

AttributeValue::operator std::string_view() const
{
    return static_cast<const std::string&>(*this);
}

AttributeValue::operator juce::Colour() const
{
    if (Index() == kColour)
        return juce::Colour(std::get<kColour>(mValue));
    if (IsText())
        ThrowNotConvertible("' can't implicitly convert to Colour. Use ToColour()");
    ThrowNotConvertible("' can't convert to juce::Colour.");
}

// For text only. A leading minus selects int64 and everything else uint64, which leaves room for
// numbers above the int64 range. "-7" becomes a signed value and "+42" an unsigned one; the caller
// then narrows the result with the operators, so "4000000000" works for ToUnsigned and throws for
// ToInt.
AttributeValue AttributeValue::ParseInteger() const
{
    const std::string_view text = WithoutPlusSign(Text());
    std::errc error{};
    if (!text.empty() && text.front() == '-') {
        int64_t number = 0;
        if (ParseWhole(text, number, error))
            return AttributeValue(number);
        if (error == std::errc::result_out_of_range)
            ThrowRange(Text(), "' doesn't fit in an int64.");
    } else {
        uint64_t number = 0;
        if (ParseWhole(text, number, error))
            return AttributeValue(number);
        if (error == std::errc::result_out_of_range)
            ThrowRange(Text(), "' doesn't fit in an uint64.");
    }
    throw std::invalid_argument("std::string attribute '" + Text() + "' is not a whole number.");
}

// The two words must match exactly in lower case. Other text has to be a whole number: "2" is
// true, "0" is false, and "True" throws.
bool AttributeValue::ToBool() const
{
    if (!IsText())
        return static_cast<bool>(*this);
    if (Text() == "true")
        return true;
    if (Text() == "false")
        return false;
    return static_cast<bool>(ParseInteger());
}

int AttributeValue::ToInt() const
{
    return IsText() ? static_cast<int32_t>(ParseInteger()) : static_cast<int32_t>(*this);
}

unsigned AttributeValue::ToUnsigned() const
{
    return IsText() ? static_cast<uint32_t>(ParseInteger()) : static_cast<uint32_t>(*this);
}

// from_chars ignores the locale, so the decimal sign is a point on every system; "+1.5" and "1e3"
// are accepted.
double AttributeValue::ToDouble() const
{
    if (!IsText())
        return static_cast<double>(*this);
    double number = 0.0;
    std::errc error{};
    if (!ParseWhole(WithoutPlusSign(Text()), number, error)) {
        if (error == std::errc::result_out_of_range)
            ThrowRange(Text(), "' doesn't fit in a double.");
        throw std::invalid_argument("std::string attribute '" + Text() + "' is not a number.");
    }
    return number;
}

// The double is wrapped in a value again to reuse the range check of operator float: "1e39" is a
// valid double but throws here.
float AttributeValue::ToFloat() const
{
    return static_cast<float>(AttributeValue(ToDouble()));
}

// A bool comes out as "1" or "0" and a colour as eight hex digits without a prefix; ToBool and
// ToARGB read these back.
std::string AttributeValue::ToString() const
{
    if (IsText())
        return Text();
    if (Index() == kColour)
        return ColourText();
    return NumberText();
}

uint32_t AttributeValue::ToARGB() const
{
    if (Index() == kColour)
        return std::get<kColour>(mValue);
    if (!IsText())
        return static_cast<juce::Colour>(*this).getARGB(); // throws the implicit conversion's error
    // The prefix goes before the digits are counted: "0xFF8000" has eight characters but is a
    // six-digit colour.
    std::string_view digits = Text();
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    uint32_t argb = 0;
    // Exactly six or eight digits are accepted, so a short form such as "#F80" throws.
    const bool isHex = (digits.size() == 8 || digits.size() == 6) && digits.front() != '-' && digits.front() != '+';
    const char* end = digits.data() + digits.size();
    if (!isHex || std::from_chars(digits.data(), end, argb, 16).ptr != end)
        throw std::invalid_argument("std::string attribute '" + Text() + "' is not a colour.");
    // Six digits carry no alpha and are made opaque: "#FF8000" gives 0xFFFF8000. Eight digits keep
    // their own alpha, even zero.
    return digits.size() == 6 ? (0xFF000000u | argb) : argb;
}

juce::Colour AttributeValue::ToColour() const
{
    return juce::Colour(ToARGB());
}

// The kinds must match first, so a signed 1 and an unsigned 1 differ. This also makes each
// std::get on the other value valid, as every kind but text has a single index, and text is read
// through Text.
bool AttributeValue::operator==(const AttributeValue& other) const
{
    if (Kind() != other.Kind())
        return false;
    switch (Index()) {
    case kBool:
        return std::get<kBool>(mValue) == std::get<kBool>(other.mValue);
    case kSigned:
        return std::get<kSigned>(mValue) == std::get<kSigned>(other.mValue);
    case kUnsigned:
        return std::get<kUnsigned>(mValue) == std::get<kUnsigned>(other.mValue);
    case kDouble: {
        const double a = std::get<kDouble>(mValue);
        const double b = std::get<kDouble>(other.mValue);
        return std::isnan(a) || std::isnan(b) || a == b;
    }
    case kOwnedText:
    case kBorrowedText:
        return Text() == other.Text();
    case kColour:
        break;
    }
    return std::get<kColour>(mValue) == std::get<kColour>(other.mValue);
}

} // namespace Ondrel::JuceOndrelLib
