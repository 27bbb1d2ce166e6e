/*
 * Reads numeric attributes as arithmetic expressions over the numeric constants and refuses values
 * above a maximum. The attribute is looked up on the node with a fallback node; when it is
 * missing, the functions throw, return the caller's default or return an empty optional. The
 * unsigned reader builds on the double one, while the float and int readers evaluate for
 * themselves because they convert before comparing.
 */
#include "Utils/XMLDoubleAttributes.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace XMLUtils {

namespace {

// The present attribute's value, checked against maximum (a value that is no
// number is refused with it).
double EvaluateWithMax(const rapidxml::xml_attribute<char>& attribute, const std::string& name,
                       const NumericConstants& constants, double maximum, std::string_view prefix)
{
    // The value is given with its size, as rapidxml need not zero-terminate it. Only numeric
    // constants are known here; string constants are not substituted.
    const double value =
        ArithmeticExpression(std::string_view(attribute.value(), attribute.value_size())).Evaluate(constants);
    if (!(value <= maximum))
        throw Ondrel::CException(std::string(prefix) + "attribute " + name + " too big: " + std::to_string(value) +
                                     " (max " + std::to_string(maximum) + ")",
                                 __FILE__, __LINE__);
    return value;
}

} // namespace

double GetRequiredDoubleAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* fallback,
                                         const NumericConstants& constants, double maximum,
                                         std::string_view context)
{
    const auto* attribute = GetAttribute(name, node, fallback);
    // Must come before the dereference below, since the look-up gives null for a missing
    // attribute.
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, context);
    return EvaluateWithMax(*attribute, name, constants, maximum, std::string(context) + ": ");
}

double GetDoubleAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                 const rapidxml::xml_node<char>* fallback, const NumericConstants& constants,
                                 double defaultValue, double maximum)
{
    const auto* attribute = GetAttribute(name, node, fallback);
    // The default is returned unchecked, so it may lie above maximum.
    return attribute == nullptr ? defaultValue : EvaluateWithMax(*attribute, name, constants, maximum, {});
}

unsigned GetUnsignedAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                     const rapidxml::xml_node<char>* fallback, const NumericConstants& constants,
                                     unsigned defaultValue, unsigned maximum)
{
    const double value = GetDoubleAttributeWithMax(name, node, fallback, constants, defaultValue, maximum);
    // Any negative value is refused, even -0.5, which would truncate to 0; converting -1 or less
    // to unsigned would be undefined.
    if (value < 0.0)
        throw Ondrel::CException("attribute " + name + " too small: " + std::to_string(value) + " (min 0)", __FILE__,
                                 __LINE__);
    // Drops the fraction, so 3.9 gives 3. The maximum was compared before this, so 10.5 is refused
    // with a maximum of 10.
    return static_cast<unsigned>(value);
}

std::optional<float> GetFloatAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                              const rapidxml::xml_node<char>* fallback,
                                              const NumericConstants& constants, float maximum)
{
    const auto* attribute = GetAttribute(name, node, fallback);
    if (attribute == nullptr)
        return std::nullopt;
    // Narrowed before the comparison so that both sides have float precision: 0.7f is slightly
    // below the double 0.7, so a text of "0.7" would otherwise be refused with a maximum of 0.7f.
    const auto value = static_cast<float>(
        ArithmeticExpression(std::string_view(attribute->value(), attribute->value_size())).Evaluate(constants));
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    // There is no lower limit.
    if (!(value <= maximum))
        throw Ondrel::CException("attribute " + name + " too big: " + std::to_string(value) + " (max " +
                                     std::to_string(maximum) + ")",
                                 __FILE__, __LINE__);
    return value;
}

std::optional<int> GetOptionalIntAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* fallback,
                                                  const NumericConstants& constants, int maximum)
{
    const auto* attribute = GetAttribute(name, node, fallback);
    if (attribute == nullptr)
        return std::nullopt;
    // The fraction goes before the comparison, unlike in the unsigned reader: 10.5 becomes 10 and
    // passes a maximum of 10. If the value is refused, the message clamps it to 9.2e18, just
    // inside the long long range, and shows a NaN as 0, because converting either directly would
    // be undefined.
    const double value = std::trunc(
        ArithmeticExpression(std::string_view(attribute->value(), attribute->value_size())).Evaluate(constants));
    // Outside the int range (or not a number) there is no int to give.
    if (!(value <= static_cast<double>(maximum)))
        throw Ondrel::CException("attribute " + name + " too big: " + std::to_string(static_cast<long long>(
                                     std::isnan(value) ? 0.0 : std::min(value, 9.2e18))) +
                                     " (max " + std::to_string(maximum) + ")",
                                 __FILE__, __LINE__);
    // A NaN has been refused above, so clamping from below is enough here: -1e300 is reported as
    // -9200000000000000000.
    if (value < static_cast<double>(std::numeric_limits<int>::min()))
        throw Ondrel::CException("attribute " + name + " too small: " + std::to_string(static_cast<long long>(
                                     std::max(value, -9.2e18))) + " (min " +
                                     std::to_string(std::numeric_limits<int>::min()) + ")",
                                 __FILE__, __LINE__);
    // Both limits have been checked and the value is whole, so the conversion is exact.
    return static_cast<int>(value);
}

} // namespace XMLUtils
