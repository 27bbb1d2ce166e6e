#pragma once

#include "xml/XmlForward.h"

#include <functional>

namespace Ondrel::WrapperLib {
class SysexShared;
}

namespace XMLUtils {

// Calls visit with every child element of node in document order, "for"
// loops unrolled (their constants defined per iteration) and "if" children
// taken in place when the condition holds.
void ForEachChild(const rapidxml::xml_node<char>* node, Ondrel::WrapperLib::SysexShared& shared,
                  const std::function<void(rapidxml::xml_node<char>*)>& visit);

} // namespace XMLUtils
