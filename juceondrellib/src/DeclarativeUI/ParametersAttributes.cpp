/*
 * Turns the text of a parameter attribute into a name, an id and an internal flag.
 * GetParameterAttribute substitutes constants and reads the flag, then FindParamId asks the shared
 * resolver before it tries the name as a number.
 */
#include "DeclarativeUI/ParametersAttributes.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes {

namespace {

// Leading blanks and a sign allowed, trailing text ignored; no number gives fallback.
long ReadLeadingInteger(const std::string& text, long fallback)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Overflow shows in errno, and where long is wider than int the range test is needed too,
    // since FindParamId narrows the result. "12abc" gives 12, "abc" gives fallback.
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return fallback;
    return value;
}

} // namespace

ParameterAttribute GetParameterAttribute(const rapidxml::xml_node<char>* element, const std::string& widgetName,
                                         const rapidxml::xml_attribute<char>* attribute, const SShared& shared)
{
    if (attribute == nullptr)
        throw Ondrel::CException("No parameter attribute for node " + widgetName, __FILE__, __LINE__);
    ParameterAttribute result;
    result.name = shared.ReplaceConstants({attribute->value(), attribute->value_size()});
    if (const auto* internal = element->first_attribute("internal"))
        result.internal = ReadLeadingInteger({internal->value(), internal->value_size()}, 0) > 0;
    // The flag is passed by reference and reaches the resolver, so it must be read from the
    // element first.
    result.id = FindParamId(widgetName, shared, result.name, result.internal);
    return result;
}

int FindParamId(const std::string& widgetName, const SShared& shared, const std::string& name, bool& internal)
{
    const int id = shared.mParamIdResolver(widgetName, name, internal);
    if (id != -1)
        return id;
    if (shared.mStrictParamNames)
        throw Ondrel::CException("Param id not found " + name, __FILE__, __LINE__);
    // Without strict names, "12" becomes id 12 and "abc" becomes -1.
    return static_cast<int>(ReadLeadingInteger(name, -1));
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes
