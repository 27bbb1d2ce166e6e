/*
 * Converts a tag to and from the JSON tree of its file. Reading fills the tag field by field and
 * throws at the first missing or wrong value, so after a throw the tag may be partly filled.
 * Presets are read last.
 */
#include "Json/TagJson.h"

#include "Json/JsonReaders.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Ondrel::JuceOndrelLib::JsonData {

namespace {

// A tag holds at most this many presets; a longer list is not a tag file.
constexpr size_t kMaxTagPresets = 100000;

} // namespace

void ToJson(nlohmann::json& value, const Tag& tag)
{
    nlohmann::json presets = nlohmann::json::array();
    for (const TagPreset& preset : tag.presets)
        presets.push_back({{"date_added", preset.date_added}, {"name", preset.name}, {"path", preset.path}});
    // Written as 1 whatever tag.version holds.
    value = {{"version", 1},
             {"idx", tag.idx},
             {"name", tag.name},
             {"display_name", tag.display_name},
             {"color", tag.color},
             {"show_in_menu", tag.show_in_menu},
             {"presets", std::move(presets)}};
}

void FromJson(const nlohmann::json& value, Tag& tag)
{
    tag.version = ReadInteger<int32_t>(value.at("version"));
    tag.idx = ReadInteger<int32_t>(value.at("idx"));
    tag.name = ReadText(value.at("name"));
    tag.display_name = ReadText(value.at("display_name"));
    tag.color = ReadText(value.at("color"));
    const nlohmann::json& menu = value.at("show_in_menu");
    // Only true or false will do: 0, 1 or "true" is refused.
    if (!menu.is_boolean())
        throw std::invalid_argument("show_in_menu is not a boolean");
    tag.show_in_menu = menu.get<bool>();
    // The list is checked before the old presets are cleared, and its limit also bounds the
    // reserve below.
    const nlohmann::json& presets = ReadList(value.at("presets"), kMaxTagPresets, "presets");
    tag.presets.clear();
    tag.presets.reserve(presets.size());
    for (const nlohmann::json& entry : presets) {
        if (!entry.is_object())
            throw std::invalid_argument("a preset is not an object");
        TagPreset preset;
        preset.name = ReadText(entry.at("name"));
        preset.path = ReadText(entry.at("path"));
        // Read as unsigned 64-bit, the type AddPreset stores.
        preset.date_added = ReadInteger<uint64_t>(entry.at("date_added"));
        tag.presets.push_back(std::move(preset));
    }
}

} // namespace Ondrel::JuceOndrelLib::JsonData
