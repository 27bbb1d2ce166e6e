#pragma once

#include "xml/XMLUtils.h"
#include "xml/XmlForward.h"

#include <string>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

// Attribute readers of the GUI description over the lookup of XMLUtils.h
// (own node first, then the style node): texts with the build's string
// constants substituted (BasicShared::ReplaceConstants) or as written,
// booleans, optional numbers.
namespace XMLUtils {

// name on node, else on style; defaultText, as given, when neither has it.
std::string GetAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                               const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const std::string& defaultText);

// name on node only, constants substituted; a missing attribute throws
// "Attribute (<name>) required not defined" from here.
std::string GetRequiredAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                       const rapidxml::xml_node<char>* node);

// The same for prefix + name.
std::string GetAttributeStringWithPrefix(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                         std::string_view prefix, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const std::string& defaultText);

// name on node, else on style, as written; defaultText when neither has it.
std::string GetStringAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                               const rapidxml::xml_node<char>* style, const std::string& defaultText);

// The boolean of an attribute already looked up: "0"/"false"/"1"/"true" as
// they are, anything else after substitution for numbers (a "${NAME}" that is
// no string constant stays) through ResolveConstantReference. A null
// attribute throws "Attribute empty for node <nodeName>".
bool ReadBoolAttribute(const rapidxml::xml_attribute<char>* attribute, std::string_view nodeName,
                       const Ondrel::JuceOndrelLib::BasicShared& shared);

// name (node, else style) as a boolean, the value as written; defaultValue when absent.
bool GetBoolAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                      const rapidxml::xml_node<char>* style, bool defaultValue, const NumericConstants& constants);

// (found, value): the attribute as an arithmetic expression without constants; (false, 0) when absent.
std::pair<bool, double> GetOptionalNumberAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                   const rapidxml::xml_node<char>* style);

} // namespace XMLUtils
