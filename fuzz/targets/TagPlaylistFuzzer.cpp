// The tag and playlist files' reading on any bytes: the depth check, the
// parser and both record readers; a record that was read writes back.
#include "FuzzSupport.h"
#include "Json/JsonNesting.h"
#include "Json/PlaylistJson.h"
#include "Json/TagJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace JsonData = Ondrel::JuceOndrelLib::JsonData;

namespace {

template <typename Record>
void ReadAndWrite(const nlohmann::json& json)
{
    Record record;
    try {
        JsonData::FromJson(json, record);
    } catch (const std::exception&) {
        return;
    }
    nlohmann::json written;
    JsonData::ToJson(written, record);
    written.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Ondrel::JuceOndrelLib::JsonNestingWithin(text, 8))
        return 0;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text, nullptr, true, false);
    } catch (const std::exception&) {
        return 0;
    }
    ReadAndWrite<JsonData::Tag>(json);
    ReadAndWrite<JsonData::Playlist>(json);
    return 0;
}
