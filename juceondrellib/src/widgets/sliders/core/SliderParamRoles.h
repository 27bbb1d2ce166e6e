#pragma once

#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes {
struct SParameterAttribute;
}

namespace Ondrel::JuceOndrelLib {

// The index in a slider's parameter list of the first entry titled title
// (titles compare exactly); -1 when no entry has it.
int FindParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                          std::string_view title);

// The same index, required by a feature: none throws
// "(<name>) <feature> requires a multiple-param with title \"<title>\" ".
int RequireParamIndexByTitle(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                             std::string_view title, const std::string& name, std::string_view feature);

} // namespace Ondrel::JuceOndrelLib
