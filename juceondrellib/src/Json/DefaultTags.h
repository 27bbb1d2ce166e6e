#pragma once

#include "Json/JsonData.h"

#include <array>

namespace Ondrel::JuceOndrelLib {

// The seven tags that exist, in their order; the only names a tag file may have.
const std::array<JsonData::Tag, 7>& DefaultTags();
// The default row of that name; null when it is not one of the seven.
const JsonData::Tag* FindDefaultTag(const std::string& name);

} // namespace Ondrel::JuceOndrelLib
