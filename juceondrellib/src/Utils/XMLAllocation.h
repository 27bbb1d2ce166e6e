#pragma once

#include "xml/XmlForward.h"

#include <cstddef>

// Nodes and attributes whose texts live in the document's own memory pool,
// so that they outlive the caller's strings. A length of 0 stands for the
// text up to its first zero byte; a null text is the empty text. The results
// are not linked anywhere yet.
namespace XMLUtils {

rapidxml::xml_attribute<char>* AllocateAttribute(rapidxml::xml_document<char>& document, const char* name,
                                                 std::size_t nameLength, const char* value,
                                                 std::size_t valueLength);

// type: a rapidxml::node_type value.
rapidxml::xml_node<char>* AllocateNode(rapidxml::xml_document<char>& document, int type, const char* name,
                                       std::size_t nameLength, const char* value, std::size_t valueLength);

} // namespace XMLUtils
