#pragma once

#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes {
struct SParameterAttribute;
}

namespace Ondrel::JuceOndrelLib {

// The index in a slider's parameter list of the first entry titled title
// (titles compare exactly); -1 when no entry has it.
int FindParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                          std::string_view title);

} // namespace Ondrel::JuceOndrelLib
