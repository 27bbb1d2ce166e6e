#pragma once

#include "XmlForward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace XMLUtils {

// The attribute on node, else on style (when given); null when neither has it.
// A null node throws Ondrel::CException "Node null when accessing to attribute <name>".
// The element's tag, as it stands in the document.
std::string_view TagOf(const rapidxml::xml_node<char>* node);

const rapidxml::xml_attribute<char>* GetAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style);

// Returns when the attribute exists; otherwise throws Ondrel::CException at
// the caller's file and line with "<context>: Attribute (<name>) required not
// defined" (the context and ": " only when a context is given).
void ThrowIfAttributeMissing(const rapidxml::xml_attribute<char>* attribute, const char* sourceFile, int line,
                             std::string_view name, std::string_view context);

// The numeric constants of a GUI build, by name.
using NumericConstants = std::unordered_map<std::string, double>;

// prefix + name on node, else on style (when given); null when neither has it.
// An empty name gives the node's first attribute, else the style's first one.
// A null node throws Ondrel::CException "Node null when accessing to attribute <name>".
const rapidxml::xml_attribute<char>* GetAttributeWithPrefix(std::string_view name, std::string_view prefix,
                                                            const rapidxml::xml_node<char>* node,
                                                            const rapidxml::xml_node<char>* style);

// Whether node, or style when given, has an attribute whose name starts with prefix.
bool HasAttributeStartingWith(std::string_view prefix, const rapidxml::xml_node<char>* node,
                              const rapidxml::xml_node<char>* style);

// Throws "<prefix>attribute <name> too big: <value> (max <maximum>)" ("too
// small" when tooBig is false): the range message every numeric reader gives.
[[noreturn]] void ThrowAttributeOutOfRange(std::string_view prefix, std::string_view name, bool tooBig,
                                           std::string_view value, std::string_view maximum);

// A numeric attribute (an arithmetic expression over the constants) as a
// float: defaultValue when absent; a value above maximum throws
// "<messagePrefix>attribute <name> too big: <value> (max <maximum>)".
float GetFloatAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                        const rapidxml::xml_node<char>* style, const NumericConstants& constants, float defaultValue,
                        float maximum, std::string_view messagePrefix = {});

// prefix + name as a float, unset when absent; above the largest float it
// throws the "too big" message naming the bare name.
std::optional<float> GetOptionalFloatAttribute(const std::string& name, const std::string& prefix,
                                               const rapidxml::xml_node<char>* node,
                                               const rapidxml::xml_node<char>* style,
                                               const NumericConstants& constants);

// name (node, else style) as an integer: the expression's value truncated
// toward zero; unset when absent; above maximum it throws the "too big"
// message (messagePrefix before it).
std::optional<long long> GetOptionalIntAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style,
                                                 const NumericConstants& constants, long long maximum,
                                                 std::string_view messagePrefix = {});

// name (node, else style) as the expression's value truncated toward zero
// into 64 bits, unset when absent. A value with no 64-bit integer throws the
// range message against maximumText: "too small" below the range, "too big"
// above it or for a result that is not a number.
std::optional<int64_t> GetOptionalInt64Attribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style,
                                                 const NumericConstants& constants, std::string_view maximumText,
                                                 std::string_view messagePrefix);

// A boolean attribute value: a whole "${NAME}" or bare NAME naming a numeric
// constant is first replaced by the constant rounded to an integer; then only
// "0", "false", "1" and "true" are accepted (others throw "Invalid argument
// for attribute <attributeName> in node <nodeName>: ...").
template <class ConstantTable>
bool ResolveConstantReference(std::string_view value, std::string_view attributeName, std::string_view nodeName,
                              const ConstantTable& constants);

// The parts of ResolveConstantReference: the name that value refers to, and
// the boolean of value given that name's constant (null when there is none).
std::string_view ConstantReferenceName(std::string_view value);
bool ResolveBoolWithConstant(std::string_view value, std::string_view attributeName, std::string_view nodeName,
                             const double* constant);

template <class ConstantTable>
bool ResolveConstantReference(std::string_view value, std::string_view attributeName, std::string_view nodeName,
                              const ConstantTable& constants)
{
    const auto found = constants.find(std::string(ConstantReferenceName(value)));
    return ResolveBoolWithConstant(value, attributeName, nodeName, found == constants.end() ? nullptr : &found->second);
}

// The boolean attribute name (node, else style), unset when absent.
std::optional<bool> GetOptionalBoolAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                                             const rapidxml::xml_node<char>* style,
                                             const NumericConstants& constants);

} // namespace XMLUtils
