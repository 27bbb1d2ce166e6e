/*
 * Turns database result rows into playlist records, one row per call. Each handler gets its
 * destination through the untyped first argument and casts it back, so the caller must pass
 * exactly the type that handler expects. Songs and entries nest: a song row makes the controller
 * fetch that song's presets before the song is stored. An entry row can also ask the browser
 * whether its instrument is usable, through the identity IdentityOf builds.
 */
#include "PlaylistRowReaders.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/RowText.h"

namespace Ondrel::JuceOndrelLib::PlaylistRowReaders {

int ReadPlaylistRow(void* playlists, int columnCount, char** texts, char**)
{
    // A playlist without a name could never be opened.
    if (columnCount < 2 || texts[0] == nullptr)
        return 0;
    static_cast<std::vector<PlaylistEntry>*>(playlists)->push_back({RowText::Text(texts[0]), RowText::Int(texts[1])});
    return 0;
}

int ReadSongRow(void* songRows, int columnCount, char** texts, char**)
{
    if (columnCount < 3)
        return 0;
    SongRows& rows = *static_cast<SongRows*>(songRows);
    PlaylistSong song;
    song.idx = RowText::Int(texts[0]);
    song.name = RowText::Text(texts[1]);
    song.keyId = RowText::Int(texts[2]);
    // Uses the key just read, so keyId has to be set first; the song then goes into the list
    // complete with its entries.
    song.presets = rows.controller.GetSongPresets(rows.playlist, song.keyId);
    rows.songs.push_back(std::move(song));
    return 0;
}

int ReadPresetRow(void* presetRows, int columnCount, char** texts, char**)
{
    if (columnCount < 14)
        return 0;
    PresetRows& rows = *static_cast<PresetRows*>(presetRows);
    PlaylistPresetEntry entry;
    // The indexes follow the query's column order, so a column inserted there shifts each index
    // after it.
    entry.idx = RowText::Int(texts[0]);
    entry.name = RowText::Text(texts[1]);
    entry.path = RowText::Text(texts[2]);
    entry.type = RowText::Text(texts[3]);
    entry.subtype = RowText::Text(texts[4]);
    entry.instrumentId = RowText::Int(texts[5]);
    entry.songIdx = RowText::Int(texts[6]);
    entry.songName = RowText::Text(texts[7]);
    entry.uuid = RowText::Text(texts[8]);
    entry.instrumentKeyPart1 = RowText::Int(texts[9]);
    entry.instrumentKeyPart2 = RowText::Int(texts[10]);
    entry.instrumentVersion = RowText::Text(texts[11]);
    entry.instrumentVersionPart1 = RowText::Text(texts[12]);
    entry.instrumentVersionPart2 = RowText::Text(texts[13]);
    // Has to follow the assignments above, because IdentityOf reads the instrument and version
    // fields out of the entry. Without a browser the entry keeps its default, available.
    if (rows.browser != nullptr)
        entry.available = rows.browser->IsPresetAvailable(IdentityOf(entry));
    rows.entries.push_back(std::move(entry));
    return 0;
}

int ReadFileCheckRow(void* checks, int columnCount, char** texts, char**)
{
    if (columnCount < 3)
        return 0;
    // A negative or overlong key names no instrument of the catalogue.
    const int64_t instrument = RowText::Integer(texts[2]);
    // Tested before the cast to 32 bits, which would otherwise turn 4294967297 into 1 and -1 into
    // 4294967295, both looking like real keys.
    const bool inRange = instrument > 0 && instrument <= static_cast<int64_t>(UINT32_MAX);
    static_cast<std::vector<PlaylistFileCheck>*>(checks)->push_back(
        {RowText::Text(texts[0]), RowText::Text(texts[1]),
         inRange ? InstrumentCatalogue::GetFullName(static_cast<uint32_t>(instrument), true) : std::string()});
    return 0;
}

// Name, path and uuid stay out, so two presets saved with the same instrument keys and versions
// give the same identity.
PresetDataId IdentityOf(const PlaylistPresetEntry& entry)
{
    PresetDataId identity;
    identity.instrumentId = entry.instrumentId;
    identity.instrumentVersion = entry.instrumentVersion;
    identity.instrumentPart1 = entry.instrumentKeyPart1;
    identity.instrumentPart2 = entry.instrumentKeyPart2;
    identity.instVersionPart1 = entry.instrumentVersionPart1;
    identity.instVersionPart2 = entry.instrumentVersionPart2;
    return identity;
}

} // namespace Ondrel::JuceOndrelLib::PlaylistRowReaders
