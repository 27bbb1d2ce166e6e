#include "XMLUtils.h"

#include "CException.h"

#include <string>

namespace XMLUtils {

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
