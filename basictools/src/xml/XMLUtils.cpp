/*
 * Looks up attributes on a node, with an optional style node as fallback, and turns their text
 * into numbers or booleans. The numeric readers evaluate the text as an arithmetic expression over
 * the caller's constants, check the result and report a value out of range through
 * ThrowAttributeOutOfRange. The boolean reader first tries the text as the name of a constant and
 * then leaves the decision to xml_tools. An absent attribute gives a default or an unset optional;
 * callers that need one use ThrowIfAttributeMissing.
 */
#include "XMLUtils.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace XMLUtils {

// The view borrows the node's name, so it is valid only as long as the document and the text
// behind it. The node must not be null.
std::string_view TagOf(const rapidxml::xml_node<char>* node)
{
    return {node->name(), node->name_size()};
}

const rapidxml::xml_attribute<char>* GetAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style)
{
    if (node == nullptr)
        throw Ondrel::CException("Node null when accessing to attribute " + std::string(name), __FILE__, __LINE__);
    // Handled apart because rapidxml takes a name size of 0 as a request to measure the name up to
    // its NUL, which a view need not have.
    if (name.empty())
        return node->first_attribute() != nullptr || style == nullptr ? node->first_attribute()
                                                                       : style->first_attribute();
    // An attribute on the node wins even when its value is empty; the style counts only when the
    // node lacks the name.
    if (const auto* own = node->first_attribute(name.data(), name.size()))
        return own;
    return style == nullptr ? nullptr : style->first_attribute(name.data(), name.size());
}

void ThrowIfAttributeMissing(const rapidxml::xml_attribute<char>* attribute, const char* sourceFile, int line,
                             std::string_view name, std::string_view context)
{
    if (attribute)
        return;
    std::string message;
    if (!context.empty()) {
        message.append(context);
        message.append(": ");
    }
    message.append("Attribute (").append(name).append(") required not defined");
    throw Ondrel::CException(message, sourceFile, line);
}

namespace {

std::string_view ValueOf(const rapidxml::xml_attribute<char>* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

// The check runs after the conversion to float, so value and maximum have the same precision. Only
// the upper side is limited: negative values pass. With the largest float as maximum, only an
// infinite result is refused.
float EvaluateWithMax(std::string_view text, const std::string& nameInMessage, const NumericConstants& constants,
                      float maximum, std::string_view messagePrefix)
{
    const auto value = static_cast<float>(ArithmeticExpression(text).Evaluate(constants));
    if (value > maximum)
        ThrowAttributeOutOfRange(messagePrefix, nameInMessage, true, std::to_string(value), std::to_string(maximum));
    return value;
}

// The expression's value truncated toward zero, as its decimal text for the messages.
std::string IntegerText(double value)
{
    // Callers pass a value already truncated, so "%.0f" has nothing left to round. A value of
    // 1e300 has 301 digits, of which the buffer keeps the first 63.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

// The prefix is put in front unchanged, so it must bring its own separator. The exception carries
// the place of this throw, not the caller's. Example: no prefix, name "width", value 300 and
// maximum 255 give "attribute width too big: 300 (max 255)".
void ThrowAttributeOutOfRange(std::string_view prefix, std::string_view name, bool tooBig, std::string_view value,
                              std::string_view maximum)
{
    std::string message(prefix);
    message.append("attribute ").append(name).append(tooBig ? " too big: " : " too small: ");
    message.append(value).append(" (max ").append(maximum).append(")");
    throw Ondrel::CException(message, __FILE__, __LINE__);
}

const rapidxml::xml_attribute<char>* GetAttributeWithPrefix(std::string_view name, std::string_view prefix,
                                                            const rapidxml::xml_node<char>* node,
                                                            const rapidxml::xml_node<char>* style)
{
    // The joined name is needed only for the lookup; the result points to the attribute itself.
    // When both parts are empty, GetAttribute's rule for an empty name applies.
    std::string fullName;
    fullName.reserve(prefix.size() + name.size());
    fullName.append(prefix).append(name);
    return GetAttribute(fullName, node, style);
}

bool HasAttributeStartingWith(std::string_view prefix, const rapidxml::xml_node<char>* node,
                              const rapidxml::xml_node<char>* style)
{
    for (const rapidxml::xml_node<char>* n : {node, style}) {
        // A null node is skipped here, where GetAttribute would throw.
        if (n == nullptr)
            continue;
        // An empty prefix matches the first attribute met, so it asks whether either node has one
        // at all.
        for (const auto* a = n->first_attribute(); a != nullptr; a = a->next_attribute())
            if (std::string_view(a->name(), a->name_size()).substr(0, prefix.size()) == prefix &&
                a->name_size() >= prefix.size())
                return true;
    }
    return false;
}

float GetFloatAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                        const rapidxml::xml_node<char>* style, const NumericConstants& constants, float defaultValue,
                        float maximum, std::string_view messagePrefix)
{
    const auto* attribute = GetAttribute(name, node, style);
    // The default is returned as given, without a check against the maximum.
    return attribute == nullptr ? defaultValue
                                : EvaluateWithMax(ValueOf(attribute), name, constants, maximum, messagePrefix);
}

std::optional<float> GetOptionalFloatAttribute(const std::string& name, const std::string& prefix,
                                               const rapidxml::xml_node<char>* node,
                                               const rapidxml::xml_node<char>* style,
                                               const NumericConstants& constants)
{
    const auto* attribute = GetAttributeWithPrefix(name, prefix, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return EvaluateWithMax(ValueOf(attribute), name, constants, std::numeric_limits<float>::max(), {});
}

std::optional<long long> GetOptionalIntAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style,
                                                 const NumericConstants& constants, long long maximum,
                                                 std::string_view messagePrefix)
{
    const auto* attribute = GetAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    // Truncation comes before the check: with a maximum of 255, 255.9 becomes 255 and passes,
    // while 256 throws.
    const double value = std::trunc(ArithmeticExpression(ValueOf(attribute)).Evaluate(constants));
    // NaN needs its own test, since it compares false with everything and would otherwise reach
    // the integer conversion.
    if (std::isnan(value) || value > static_cast<double>(maximum))
        ThrowAttributeOutOfRange(messagePrefix, name, true, IntegerText(value), std::to_string(maximum));
    // Below the range of long long it is limited rather than undefined.
    return value < -9.2e18 ? std::numeric_limits<long long>::min() : static_cast<long long>(value);
}

std::optional<int64_t> GetOptionalInt64Attribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style,
                                                 const NumericConstants& constants, std::string_view maximumText,
                                                 std::string_view messagePrefix)
{
    const auto* attribute = GetAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    const double value = std::trunc(ArithmeticExpression(ValueOf(attribute)).Evaluate(constants));
    // 2^63 is exact in a double; the conversion is defined only strictly inside the range.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negated range so that NaN, which fails both comparisons, throws too and is
    // reported as too big. -2^63 itself passes, 2^63 does not. maximumText serves only the message
    // and does not narrow the range.
    if (!(value >= -kLimit && value < kLimit))
        ThrowAttributeOutOfRange(messagePrefix, name, !(value < -kLimit), IntegerText(value), maximumText);
    return static_cast<int64_t>(value);
}

std::string_view ConstantReferenceName(std::string_view value)
{
    // "${W}" has 4 characters and gives the 1 in the middle, "W". "${}" has only 3 and is returned
    // whole, as is text that merely contains a reference.
    if (value.size() > 3 && value.substr(0, 2) == "${" && value.back() == '}')
        return value.substr(2, value.size() - 3);
    return value;
}

bool ResolveBoolWithConstant(std::string_view value, std::string_view attributeName, std::string_view nodeName,
                             const double* constant)
{
    // A constant out of the integer range stays as written and fails as a boolean.
    if (constant != nullptr && std::isfinite(*constant) && std::fabs(*constant) < 1e15)
        return xml_tools::GetBoolAttributeValue(std::to_string(std::llround(*constant)), nodeName, attributeName);
    return xml_tools::GetBoolAttributeValue(value, nodeName, attributeName);
}

std::optional<bool> GetOptionalBoolAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                             const rapidxml::xml_node<char>* style,
                                             const NumericConstants& constants)
{
    const auto* attribute = GetAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    // The constants are asked before the literals, so a constant named "true" would replace that
    // word. Error messages name the node even when the attribute came from the style.
    return ResolveConstantReference(ValueOf(attribute), name, {node->name(), node->name_size()}, constants);
}

} // namespace XMLUtils
