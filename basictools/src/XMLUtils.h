#pragma once

#include "XmlForward.h"

#include <string_view>

namespace XMLUtils {

// The attribute on node, else on style (when given); null when neither has it.
// A null node throws Ondrel::CException "Node null when accessing to attribute <name>".
const rapidxml::xml_attribute<char>* GetAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style);

// Returns when the attribute exists; otherwise throws Ondrel::CException at
// the caller's file and line with "<context>: Attribute (<name>) required not
// defined" (the context and ": " only when a context is given).
void ThrowIfAttributeMissing(const rapidxml::xml_attribute<char>* attribute, const char* sourceFile, int line,
                             std::string_view name, std::string_view context);

} // namespace XMLUtils
