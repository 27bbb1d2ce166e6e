#pragma once

#include "SoundStore/StoreRecords.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

using PackMap = std::unordered_map<std::string, PresetPackShortInfo>;

// Row handlers (Database::RowHandler) that turn store rows into records. A
// NULL column reads as an empty text; a row with too few columns is skipped.
// Each answers 0 so that the statement goes on.
namespace StoreRowReaders {

// The most packs, parents and rows one reader keeps: the catalogue comes from
// a file, so its size is bounded here rather than trusted.
constexpr size_t kMaxPacks = 100000;
constexpr size_t kMaxParents = 1024;
constexpr size_t kMaxPreviewNames = 4096;
constexpr size_t kMaxPresetRows = 200000;

// user: PackMap. Columns name, price, base_price, is_free, is_currently_free,
// preset_count, icons_folder, product_id, baseline, discount, is_new; a name
// already in the map keeps its first row.
int ReadShortInfoRow(void* user, int columnCount, char** texts, char** names);
// user: PackMap. Columns count, pack name; names not in the map are ignored.
int ReadLocalPresetCountRow(void* user, int columnCount, char** texts, char** names);
// user: PresetPackInfo. Columns name, description, price, base_price, is_free,
// preset_count, icons_folder, product_id, parents, baseline,
// is_currently_free, discount, sound_designer, issued_on.
int ReadPackInfoRow(void* user, int columnCount, char** texts, char** names);

// What ReadStorePresetRow fills: the rows and the instrument naming.
struct StorePresetRows {
    std::vector<StoreResultListRow> rows;
    std::function<std::string(int)> instrumentName;
};
// user: StorePresetRows. The store's preset query (17 columns or more).
int ReadStorePresetRow(void* user, int columnCount, char** texts, char** names);

// "12,Zed;;34;5,Alpha" -> (12, "Zed"), (34, ""), (5, "Alpha"): pieces split
// at ";" then ",", empty pieces dropped, parts after the second ignored.
std::vector<PackParent> ParsePackParents(const std::string& text);
// Appends the parents of `text` and sorts the whole list by name (byte-wise).
void AppendPackParents(std::vector<PackParent>& parents, const std::string& text);

} // namespace StoreRowReaders

} // namespace Ondrel::JuceOndrelLib
