/*
 * Resolves the title of a slider parameter to its position in the parameter list, with a failure
 * result for optional roles and an exception for required ones.
 */
#include "SliderParamRoles.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

int FindParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                          std::string_view title)
{
    // Names and ids can differ in length, so the search stops at the shorter: with 3 names and 2
    // ids just indexes 0 and 1 are tried, and a hit is valid in both lists.
    const std::size_t count = std::min(parameters.paramNames.size(), parameters.paramIds.size());
    for (std::size_t i = 0; i < count; ++i)
        if (parameters.paramNames[i] == title)
            return static_cast<int>(i);
    return -1;
}

int RequireParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                             std::string_view title, const std::string& name, std::string_view feature)
{
    const int index = FindParamIndexByTitle(parameters, title);
    if (index == -1)
        throw CException("(" + name + ") " + std::string(feature) + " requires a multiple-param with title \"" +
                             std::string(title) + "\" ",
                         __FILE__, __LINE__);
    return index;
}

} // namespace Ondrel::JuceOndrelLib
