/*
 * Turns attributes into text, booleans and optional numbers. Each reader looks the attribute up,
 * settles the missing case by a default, an exception or a false flag, and only then copies the
 * value out through ValueText. The readers differ in what happens to that text next: constants
 * replaced through BasicShared, left as written, resolved as a boolean or evaluated as an
 * expression.
 */
#include "Utils/XMLTextAttributes.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "Utils/XMLConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <unordered_map>

namespace XMLUtils {

namespace {

// Built from pointer and length, as rapidxml does not terminate values in every parse mode. The
// attribute must not be null.
std::string ValueText(const rapidxml::xml_attribute<char>* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

} // namespace

std::string GetAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                               const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const std::string& defaultText)
{
    return GetAttributeStringWithPrefix(shared, name, {}, node, style, defaultText);
}

std::string GetRequiredAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                       const rapidxml::xml_node<char>* node)
{
    const auto* attribute = GetAttribute(name, node, nullptr);
    // Throws on null, so the attribute can be dereferenced below. The null style in the lookup is
    // what restricts it to the node itself.
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return shared.ReplaceConstants(ValueText(attribute));
}

std::string GetAttributeStringWithPrefix(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                         std::string_view prefix, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const std::string& defaultText)
{
    const auto* attribute = GetAttributeWithPrefix(name, prefix, node, style);
    // The default goes back before ReplaceConstants, so a constant reference inside defaultText
    // stays as it is.
    if (attribute == nullptr)
        return defaultText;
    return shared.ReplaceConstants(ValueText(attribute));
}

std::string GetStringAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                               const rapidxml::xml_node<char>* style, const std::string& defaultText)
{
    const auto* attribute = GetAttribute(name, node, style);
    return attribute == nullptr ? defaultText : ValueText(attribute);
}

bool ReadBoolAttribute(const rapidxml::xml_attribute<char>* attribute, std::string_view nodeName,
                       const Ondrel::JuceOndrelLib::BasicShared& shared)
{
    if (attribute == nullptr)
        throw Ondrel::CException("Attribute empty for node " + std::string(nodeName), __FILE__, __LINE__);
    const std::string value = ValueText(attribute);
    // The four literals are settled first and never reach substitution. The comparison is exact:
    // "True" or " 1" goes on to the constant lookup below.
    if (value == "0" || value == "false")
        return false;
    if (value == "1" || value == "true")
        return true;
    return ResolveConstantReference(SubstituteForNumber(shared, value), {attribute->name(), attribute->name_size()},
                                    nodeName, shared.mNumericConstants);
}

bool GetBoolAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                      const rapidxml::xml_node<char>* style, bool defaultValue, const NumericConstants& constants)
{
    const auto* attribute = GetAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultValue;
    // Unlike ReadBoolAttribute, this substitutes no string constants. The node's name is passed
    // along even if the attribute came from style, so node must not be null once an attribute is
    // found.
    return ResolveConstantReference(ValueText(attribute), {attribute->name(), attribute->name_size()},
                                    {node->name(), node->name_size()}, constants);
}

std::pair<bool, double> GetOptionalNumberAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                   const rapidxml::xml_node<char>* style)
{
    const auto* attribute = GetAttribute(name, node, style);
    // The flag tells absence from a real zero: a missing attribute gives (false, 0), the text "0"
    // gives (true, 0).
    if (attribute == nullptr)
        return {false, 0.0};
    const std::string text = ValueText(attribute);
    return {true, ArithmeticExpression(text).Evaluate(std::unordered_map<std::string, double>{})};
}

} // namespace XMLUtils
