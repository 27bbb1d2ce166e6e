/*
 * Resolves a title to a list position by a linear scan, so the first of several equal titles wins.
 */
#include "widgets/sliders/SliderParamRoles.h"

#include "DeclarativeUI/ParametersAttributes.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

int FindParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                          std::string_view title)
{
    // Stopping at the shorter list keeps the returned index valid for both names and ids.
    const std::size_t count = std::min(parameters.paramNames.size(), parameters.paramIds.size());
    for (std::size_t i = 0; i < count; ++i)
        if (parameters.paramNames[i] == title)
            return static_cast<int>(i);
    return -1;
}

} // namespace Ondrel::JuceOndrelLib
