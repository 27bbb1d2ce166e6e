#pragma once

#include "Preset/data/PresetDataId.h"
#include "PlaylistPresetEntry.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PlaylistController;
class PresetBrowserController;

// The database's row handlers (Database::RowHandler) that make the playlist
// records. Each reads its columns by position, a NULL column as the empty
// text, numbers by their leading digits (none: 0), and answers 0 to go on.
namespace PlaylistRowReaders {

// Songs of one playlist; each song asks the controller for its entries.
struct SongRows {
    const PlaylistController& controller;
    const std::string& playlist;
    std::vector<PlaylistSong>& songs;
};

// Entries of a song; `browser` (may be null: every entry available) says
// whether each can be loaded here.
struct PresetRows {
    const PresetBrowserController* browser;
    std::vector<PlaylistPresetEntry>& entries;
};

// "p.name, p.idx" into a std::vector<PlaylistEntry>.
int ReadPlaylistRow(void* playlists, int columnCount, char** texts, char** names);
// "ps.idx, ps.name, ps.key_id" into SongRows; a shorter row adds nothing.
int ReadSongRow(void* songRows, int columnCount, char** texts, char** names);
// The fourteen columns "pp.idx, pi.name, pi.file_path, t.name, st.name,
// pi.instrument_key, ps.idx, ps.name, pp.uuid, pi.instrument_key_part1,
// pi.instrument_key_part2, pi.instrument_version,
// pi.instrument_version_part1, pi.instrument_version_part2" into PresetRows;
// a shorter row adds nothing.
int ReadPresetRow(void* presetRows, int columnCount, char** texts, char** names);
// "key_id, name, instrument_key" into a std::vector<PlaylistFileCheck>.
int ReadFileCheckRow(void* checks, int columnCount, char** texts, char** names);

// The identity the availability test is asked about: the entry's instrument
// and part keys with their versions, every other field at its default.
PresetDataId IdentityOf(const PlaylistPresetEntry& entry);

} // namespace PlaylistRowReaders
} // namespace Ondrel::JuceOndrelLib
