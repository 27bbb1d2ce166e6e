#include "XMLUtils.h"

#include "CException.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace XMLUtils {

const rapidxml::xml_attribute<char>* GetAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style)
{
    if (node == nullptr)
        throw Ondrel::CException("Node null when accessing to attribute " + std::string(name), __FILE__, __LINE__);
    if (name.empty())
        return nullptr;
    if (const auto* own = node->first_attribute(name.data(), name.size()))
        return own;
    return style == nullptr ? nullptr : style->first_attribute(name.data(), name.size());
}

void ThrowIfAttributeMissing(const rapidxml::xml_attribute<char>* attribute, const char* sourceFile, int line,
                             std::string_view name, std::string_view context)
{
    if (attribute)
        return;
    std::string message;
    if (!context.empty()) {
        message.append(context);
        message.append(": ");
    }
    message.append("Attribute (").append(name).append(") required not defined");
    throw Ondrel::CException(message, sourceFile, line);
}

} // namespace XMLUtils
