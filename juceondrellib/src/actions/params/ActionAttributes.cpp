/*
 * Reads single values for actions declared in XML: a parameter id, a boolean and an integer. The
 * functions are independent and keep no state; the two attribute readers return the caller's
 * fallback when the attribute is absent.
 */
#include "ActionAttributes.h"

#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace Ondrel::JuceOndrelLib::ActionAttributes {

uint32_t ParamIdOf(const std::string& actionName, const DeclarativeUI::SShared& shared, const std::string& name)
{
    // Filled in for the resolver's signature only; its value is not used afterwards.
    bool internal = false;
    return static_cast<uint32_t>(DeclarativeUI::ParametersAttributes::FindParamId(actionName, shared, name, internal));
}

bool ReadBool(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared, const char* name,
              bool fallback)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    if (attribute == nullptr)
        return fallback;
    return XMLUtils::ResolveConstantReference(std::string_view(attribute->value(), attribute->value_size()), name,
                                              std::string_view(node->name(), node->name_size()),
                                              shared.mNumericConstants);
}

int ReadAtoi(const rapidxml::xml_node<char>* node, const char* name, int fallback)
{
    const auto* attribute = node == nullptr ? nullptr : node->first_attribute(name);
    if (attribute == nullptr)
        return fallback;
    // Copied because strtol needs a terminating zero, which rapidxml does not guarantee in every
    // parse mode.
    const std::string text(attribute->value(), attribute->value_size());
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long has 64 bits, 3000000000 would not survive the cast; it is limited to 2147483647
    // first.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

} // namespace Ondrel::JuceOndrelLib::ActionAttributes
