#pragma once

#include "Json/JsonData.h"

#include <nlohmann/json_fwd.hpp>

namespace Ondrel::JuceOndrelLib::JsonData {

// The playlist file's format. Every key is required; the playlist's "idx"
// only from version 2 on. Lists longer than a playlist can hold, numbers out
// of range and values of the wrong kind throw.
void ToJson(nlohmann::json& value, const Playlist& playlist);
void FromJson(const nlohmann::json& value, Playlist& playlist);

} // namespace Ondrel::JuceOndrelLib::JsonData
