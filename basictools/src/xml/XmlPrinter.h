#pragma once

#include "XmlForward.h"

#include <iosfwd>
#include <string>

namespace xml_tools {

// Flag bit that turns indentation and line feeds off.
inline constexpr int kPrintNoIndenting = 1;

// Prints a node and everything below it as pure-ASCII XML: tab indentation, a
// line feed after every node, the five XML entities, line feeds as "&#10;" and
// every non-ASCII character as "&#x...;". Invalid UTF-8 throws utfcpp's
// exceptions; what was printed before stays in the output.
std::string& PrintNode(std::string& output, const rapidxml::xml_node<char>* node, int flags, int indent);
std::ostream& PrintNodeToStream(std::ostream& output, const rapidxml::xml_node<char>* node, int flags, int indent);

} // namespace xml_tools
