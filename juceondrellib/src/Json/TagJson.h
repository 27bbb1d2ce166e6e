#pragma once

#include "Json/JsonData.h"

#include <nlohmann/json_fwd.hpp>

namespace Ondrel::JuceOndrelLib::JsonData {

// The tag file's format: every key required; numbers outside their type's
// range, texts or lists of the wrong kind throw.
void ToJson(nlohmann::json& value, const Tag& tag);
void FromJson(const nlohmann::json& value, Tag& tag);

} // namespace Ondrel::JuceOndrelLib::JsonData
