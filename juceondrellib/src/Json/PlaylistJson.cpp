/*
 * Converts a playlist to and from the JSON tree of its file: an object with a list of songs, each
 * with a list of presets. Reading goes from the outside in and checks the kind of each value on
 * the way, so the first bad one throws and ends the read. Writing checks nothing and copies the
 * fields as they stand.
 */
#include "Json/PlaylistJson.h"

#include "Json/JsonReaders.h"

#include <nlohmann/json.hpp>

namespace Ondrel::JuceOndrelLib::JsonData {

namespace {

constexpr size_t kMaxSongs = 10000;
constexpr size_t kMaxEntriesPerSong = 10000;
// The first version whose files must carry the playlist's own "idx"; ToJson writes the version the
// playlist holds, not this one.
constexpr int32_t kCurrentVersion = 2;

// Puts the name of the wrong part into the message, where at() on a non-object would throw the
// library's own type error.
const nlohmann::json& ReadObject(const nlohmann::json& value, const char* what)
{
    if (!value.is_object())
        throw std::invalid_argument(std::string(what) + " is not an object");
    return value;
}

} // namespace

void ToJson(nlohmann::json& value, const Playlist& playlist)
{
    nlohmann::json songs = nlohmann::json::array();
    for (const Song& song : playlist.songs) {
        nlohmann::json presets = nlohmann::json::array();
        for (const PlaylistPreset& preset : song.presets)
            presets.push_back({{"name", preset.name}, {"uuid", preset.uuid}, {"path", preset.path}, {"idx", preset.idx}});
        songs.push_back({{"name", song.name}, {"idx", song.idx}, {"presets", std::move(presets)}});
    }
    value = {{"version", playlist.version},
             {"name", playlist.name},
             {"instrument", playlist.instrument},
             {"idx", playlist.idx},
             {"songs", std::move(songs)}};
}

void FromJson(const nlohmann::json& value, Playlist& playlist)
{
    ReadObject(value, "playlist");
    playlist.version = ReadInteger<int32_t>(value.at("version"));
    playlist.name = ReadText(value.at("name"));
    playlist.instrument = ReadText(value.at("instrument"));
    // The playlist is filled in place: after a throw further down it holds only the songs read
    // before it.
    playlist.songs.clear();
    for (const nlohmann::json& songValue : ReadList(value.at("songs"), kMaxSongs, "songs")) {
        ReadObject(songValue, "song");
        Song song;
        song.name = ReadText(songValue.at("name"));
        song.idx = ReadInteger<int32_t>(songValue.at("idx"));
        for (const nlohmann::json& entry : ReadList(songValue.at("presets"), kMaxEntriesPerSong, "presets")) {
            ReadObject(entry, "preset");
            PlaylistPreset preset;
            preset.name = ReadText(entry.at("name"));
            preset.uuid = ReadText(entry.at("uuid"));
            preset.path = ReadText(entry.at("path"));
            preset.idx = ReadInteger<int32_t>(entry.at("idx"));
            song.presets.push_back(std::move(preset));
        }
        playlist.songs.push_back(std::move(song));
    }
    // Version 1 files have no position of their own.
    playlist.idx = playlist.version >= kCurrentVersion ? ReadInteger<int32_t>(value.at("idx")) : 0;
}

} // namespace Ondrel::JuceOndrelLib::JsonData
