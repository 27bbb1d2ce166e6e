/*
 * Looks up a text attribute on a node or its style and substitutes the constants in what it finds.
 * Both functions share one path, the unprefixed one passing an empty prefix.
 */
#include "DeclarativeUI/XmlTextAttributes.h"

#include "DeclarativeUI/BasicShared.h"
#include "XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace XMLUtils {

std::string GetAttributeString(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                               const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const std::string& defaultText)
{
    return GetStringAttributeWithPrefix(shared, name, {}, node, style, defaultText);
}

std::string GetStringAttributeWithPrefix(const Ondrel::JuceOndrelLib::BasicShared& shared, std::string_view name,
                                         std::string_view prefix, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const std::string& defaultText)
{
    const auto* attribute = GetAttributeWithPrefix(name, prefix, node, style);
    // Only a missing attribute gives the default, which is returned without substitution; an
    // attribute that is present but empty still wins over it.
    if (attribute == nullptr)
        return defaultText;
    return shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
}

} // namespace XMLUtils
