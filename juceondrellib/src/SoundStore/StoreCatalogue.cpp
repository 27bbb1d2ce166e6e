/*
 * Answers questions about the store's packs in two ways. Look-ups by name or product id read an
 * in-memory map that RebuildPackMap fills from the database, so they find nothing until it has
 * run. The remaining methods query the model's database on each call and leave the map alone.
 * While a rebuild is under way the map look-ups log a warning and return a fallback value.
 */
#include "SoundStore/StoreCatalogue.h"

#include "log/CLog.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

template <typename... Parts>
void Log(const char* category, int level, const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs(category, level, parts...);
}

struct BoundedNames {
    std::vector<std::string> names;
    size_t limit = StoreCatalogue::kMaxNames;
};

// Row callback that appends the first column to a BoundedNames. It returns 0 for skipped rows too,
// so a list cut off at its limit looks to the caller like a complete one.
int ReadBoundedName(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& target = *static_cast<BoundedNames*>(user);
    if (columnCount < 1 || target.names.size() >= target.limit)
        return 0;
    // A NULL name is skipped, since a std::string can't be built from a null pointer; it uses up
    // none of the limit.
    if (texts[0] != nullptr)
        target.names.emplace_back(texts[0]);
    return 0;
}

} // namespace

StoreCatalogue::StoreCatalogue(PresetBrowserModel& model, int32_t instrumentId)
    : mModel(model), mInstrumentId(instrumentId)
{
    // At one entry per bucket, the reserve in RebuildPackMap makes room for that many packs
    // without a rehash while rows are inserted.
    mPacks.max_load_factor(1.0f);
}

// The order matters: the row count sizes the map, the second query fills it, and the local preset
// counts are then read into the filled map.
void StoreCatalogue::RebuildPackMap()
{
    Database& database = mModel.GetDatabase();
    mUpdating = true;
    mPacks.clear();
    uint64_t count = 0;
    database.execute("SELECT COUNT(*) FROM `Purchasable_Packs` WHERE instrument_id = ?", {mInstrumentId},
                     Database::RowToUnsigned, &count);
    // The cap bounds only the memory set aside up front. If the count stays 0, the map simply
    // grows as rows arrive.
    mPacks.reserve(static_cast<size_t>(std::min<uint64_t>(count, StoreRowReaders::kMaxPacks)));
    database.execute("SELECT name, price, base_price, is_free, is_currently_free, preset_count, icons_folder, "
                     "product_id, baseline, discount, is_new FROM `Purchasable_Packs` WHERE instrument_id = ?",
                     {mInstrumentId}, StoreRowReaders::ReadShortInfoRow, &mPacks);
    database.execute("SELECT COUNT(preset.key_id), pack.name FROM Preset_Id preset INNER JOIN Packs pack ON "
                     "pack.key_id = preset.pack INNER JOIN Purchasable_Packs pp ON pp.name = pack.name WHERE "
                     "pack.factory = 1 GROUP BY preset.pack",
                     StoreRowReaders::ReadLocalPresetCountRow, &mPacks);
    // Any early return added above must reset this flag as well, or the map look-ups would keep
    // refusing.
    mUpdating = false;
}

bool StoreCatalogue::refuseDuringUpdate(const char* what, const std::string& argument) const
{
    if (mUpdating)
        Log("database", CLog::kWarning, what, argument);
    return mUpdating;
}

// The map is keyed by name, so an id needs a linear scan. The pointer leads into the map and dies
// with the next rebuild's clear(); callers copy what they need at once.
const PresetPackShortInfo* StoreCatalogue::findByProductId(int32_t productId) const
{
    const auto found = std::find_if(mPacks.begin(), mPacks.end(),
                                    [productId](const auto& entry) { return entry.second.productId == productId; });
    return found == mPacks.end() ? nullptr : &found->second;
}

// An empty result means either an unknown id or a running rebuild; only the log tells them apart.
std::string StoreCatalogue::GetPackName(int32_t productId) const
{
    if (refuseDuringUpdate("GetPackName called during update for productid ", std::to_string(productId)))
        return {};
    if (const PresetPackShortInfo* info = findByProductId(productId))
        return info->name;
    Log("soundstore", CLog::kError, "[GetPackName] Cannot find pack ", productId);
    return {};
}

int32_t StoreCatalogue::GetPackProductId(const std::string& name) const
{
    if (refuseDuringUpdate("GetPackProductId during update for pack ", name))
        return -1;
    const auto found = mPacks.find(name);
    if (found != mPacks.end())
        return found->second.productId;
    Log("soundstore", CLog::kError, "[GetPackProductId] Cannot find pack ", name);
    return -1;
}

// False isn't proof of a paid pack: an unknown id and a running rebuild give it too.
bool StoreCatalogue::PackIsFree(int32_t productId) const
{
    if (refuseDuringUpdate("PackIsFree called during update for productid ", std::to_string(productId)))
        return false;
    if (const PresetPackShortInfo* info = findByProductId(productId))
        return info->isFree;
    Log("soundstore", CLog::kError, "[PackIsFree] Cannot find pack ", productId);
    return false;
}

// Returns a copy, which stays valid across a rebuild; a default-constructed one stands for "not
// found".
PresetPackShortInfo StoreCatalogue::GetPresetPackShortInfo(const std::string& name) const
{
    if (refuseDuringUpdate("GetPresetPackShortInfo during update for pack ", name))
        return {};
    const auto found = mPacks.find(name);
    if (found != mPacks.end())
        return found->second;
    Log("database", CLog::kWarning, "No short info found for the preset pack ", name);
    return {};
}

PresetPackInfo StoreCatalogue::ReadPackInfo(const std::string& name)
{
    Database& database = mModel.GetDatabase();
    PresetPackInfo info;
    database.execute("SELECT name, description, price, base_price, is_free, preset_count, icons_folder, product_id, "
                     "parents, baseline, is_currently_free, discount, sound_designer, issued_on FROM "
                     "`Purchasable_Packs` WHERE name=? AND instrument_id = ?",
                     {name, mInstrumentId}, StoreRowReaders::ReadPackInfoRow, &info);
    BoundedNames previews;
    previews.limit = StoreRowReaders::kMaxPreviewNames;
    // Needs the product id read by the first query, so the two can't be swapped. Without a
    // matching pack it runs with the default id.
    database.execute("SELECT DISTINCT name FROM `Purchasable_Packs_Preview` WHERE product_id=?", {info.productId},
                     ReadBoundedName, &previews);
    info.previewPresetNames = std::move(previews.names);
    return info;
}

// Counts across all instruments, unlike the map. Rows with product ids 7, 7 and 9 give 2.
uint64_t StoreCatalogue::CountStorePacks()
{
    uint64_t count = 0;
    mModel.GetDatabase().execute("SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp",
                                 Database::RowToUnsigned, &count);
    return count;
}

std::string StoreCatalogue::GetDemoSongUrl(int32_t productId)
{
    std::string url;
    mModel.GetDatabase().execute("SELECT d.url FROM Purchasable_Packs_DemoSongs p JOIN Demo_Songs d ON p.song_id = "
                                 "d.key_id WHERE p.product_id = ? LIMIT 1;",
                                 {productId}, Database::RowToText, &url);
    return url;
}

// Has no WHERE, so it reaches the packs of every instrument. The map keeps its old values until
// the next RebuildPackMap.
void StoreCatalogue::SetAllPacksNewFlag(int isNew)
{
    mModel.GetDatabase().execute("UPDATE `Purchasable_Packs` SET is_new=?", {isNew});
}

std::string StoreCatalogue::GetPresetComment(const std::string& path)
{
    std::string comment;
    // The path as given, canonical, and in its stored form below the data folder.
    mModel.GetDatabase().execute("SELECT comment FROM `Preset_Id` WHERE file_path IN (?, ?, ?) LIMIT 1",
                                 {path, NormalizePresetPath(path, true), mModel.ToStoredPresetPath(path, false)},
                                 Database::RowToText, &comment);
    return comment;
}

std::optional<std::string> StoreCatalogue::GetGenreOfSubgenre(const std::string& subgenre)
{
    std::string genre;
    mModel.GetDatabase().execute("SELECT Genres.name FROM Genres JOIN Subgenres ON Genres.key_id=Subgenres.genre_id "
                                 "WHERE Subgenres.name=?",
                                 {subgenre}, Database::RowToText, &genre);
    // An empty name serves as the "no row" mark, so an unknown subgenre becomes nullopt.
    if (genre.empty())
        return std::nullopt;
    return genre;
}

std::vector<std::string> StoreCatalogue::GetSubgenresOfGenre(const std::string& genre)
{
    BoundedNames subgenres;
    mModel.GetDatabase().execute("SELECT Subgenres.name FROM Subgenres JOIN Genres ON "
                                 "Genres.key_id=Subgenres.genre_id WHERE Genres.name=?",
                                 {genre}, ReadBoundedName, &subgenres);
    // The explicit move avoids copying the list: a member of a local object isn't moved implicitly
    // on return.
    return std::move(subgenres.names);
}

} // namespace Ondrel::JuceOndrelLib
