#pragma once

#include "xml/XmlForward.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

// Attribute readers that the XML-declared parameter actions share.
namespace Ondrel::JuceOndrelLib::ActionAttributes {

// A parameter name resolved for the action (the build's resolver, then a
// decimal id); all bits set when it names none.
uint32_t ParamIdOf(const std::string& actionName, const DeclarativeUI::SShared& shared, const std::string& name);

// A boolean through the constant-reference reader ("0", "false", "1", "true"
// or a reference to a numeric constant); fallback when absent.
bool ReadBool(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared, const char* name,
              bool fallback);

// The attribute as written, read as a decimal integer the way C atoi does
// (0 without digits, clamped to int); fallback when absent.
int ReadAtoi(const rapidxml::xml_node<char>* node, const char* name, int fallback = 0);

} // namespace Ondrel::JuceOndrelLib::ActionAttributes
