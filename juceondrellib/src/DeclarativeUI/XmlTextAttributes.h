#pragma once

#include "XmlForward.h"

#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

// Text attributes of the GUI description with the build's text constants
// substituted (BasicShared::ReplaceConstants).
namespace XMLUtils {

// name on node, else on style; defaultText when neither has it.
std::string GetAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                               const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const std::string& defaultText);

// The same for prefix + name.
std::string GetStringAttributeWithPrefix(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                         std::string_view prefix, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const std::string& defaultText);

} // namespace XMLUtils
