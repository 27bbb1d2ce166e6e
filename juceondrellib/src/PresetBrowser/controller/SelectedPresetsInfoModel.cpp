/*
 * Holds the preset information the panel shows and turns it into database reads and writes.
 * SetFromRows or SetInfo fills mInfo, and the keys stored there then decide which presets
 * GetCharacteristics reads and ApplyCharacteristics relinks, so one of the two has to run first.
 * Keys stay text in mInfo and become bound values through SqlValue::Key.
 */
#include "SelectedPresetsInfoModel.h"

#include "PresetBrowserController.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSelectedPresetsCharacteristicsQuery =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
    "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id WHERE pc.preset_key IN ";

// Files a row of (name, type) under its type: "Warm", "Timbre" appends "Warm" to the "Timbre"
// list. The 0 lets the query go on, since any other answer makes Database abort it.
int AppendCharacteristic(void* user, int columnCount, char** texts, char**)
{
    if (columnCount == 2 && texts[0] != nullptr && texts[1] != nullptr)
        (*static_cast<SelectedPresetsInfoModel::Characteristics*>(user))[texts[1]].emplace_back(texts[0]);
    return 0;
}

} // namespace

void SelectedPresetsInfoModel::SetFromRows(const std::vector<int>& rowIndices)
{
    const std::vector<PresetResultRow>& rows = mController.GetModel().ResultRows();
    if (rowIndices.empty() || rows.empty())
        return;
    std::vector<int> keys;
    // With three result rows, the indices {-1, 2, 3} give only the key of row 2. If none is in
    // range, the load still runs with an empty key list.
    for (const int row : rowIndices)
        if (row >= 0 && static_cast<size_t>(row) < rows.size())
            keys.push_back(rows[static_cast<size_t>(row)].key);
    LoadSelectedPresetsInfo(mInfo, keys, mController);
}

bool SelectedPresetsInfoModel::SetInfo(const SelectedPresetsInfo& given)
{
    mInfo = given;
    SqlStatement select;
    if (!mInfo.filePath.empty()) {
        select = SqlStatement("SELECT pi.key_id FROM Preset_Id pi WHERE pi.file_path = ?   AND pi.name = ? ",
                              {mInfo.filePath, mInfo.name});
    } else {
        const SqlValue instrument = SqlValue::Key(mInfo.instrumentKey);
        // One instrument key is bound three times, so a preset matches by its main instrument or
        // by either part. The text ends in AND and needs the name condition appended next.
        select = SqlStatement("SELECT pi.key_id" + PresetSql::PresetOfBank +
                                  "INNER JOIN Instruments i ON i.key_id = pi.instrument_key WHERE p.name=? AND "
                                  "(i.key_id=?  OR pi.instrument_key_part1=?  OR pi.instrument_key_part2 = ?) AND",
                              {mInfo.packName, instrument, instrument, instrument});
        select += PresetSql::NameIs("pi.name", mInfo.name);
        select += SqlStatement("AND p.factory = ? AND pi.hide_in_browser = ?", {mInfo.factory, mInfo.playlistPreset});
    }
    // The last row's key, as the panel expects.
    const auto lastKey = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount == 1)
            *static_cast<std::string*>(user) = texts[0] != nullptr ? texts[0] : "";
        return 0;
    };
    std::string key;
    mController.GetModel().GetDatabase().execute(select, lastKey, &key);
    // The copied info may already bring keys, and a found one is added behind them. Without a
    // match the list stays as given and the result is still true.
    if (!key.empty())
        mInfo.keys.push_back(key);
    return true;
}

void SelectedPresetsInfoModel::GetCharacteristics(Characteristics& result, int index)
{
    SqlValues keys;
    // An index outside the list, such as -1, selects all keys; DISTINCT then returns a
    // characteristic shared by several presets once.
    if (index >= 0 && static_cast<size_t>(index) < mInfo.keys.size())
        keys.push_back(SqlValue::Key(mInfo.keys[static_cast<size_t>(index)]));
    else
        for (const std::string& key : mInfo.keys)
            keys.push_back(SqlValue::Key(key));
    if (keys.empty())
        return; // "()" matches no row
    const SqlStatement list = JoinPlaceholders(", ", keys);
    mController.GetModel().GetDatabase().execute(
        kSelectedPresetsCharacteristicsQuery + ("(" + list.Text() + ")") + " ORDER BY c.name ASC", list.Values(),
        AppendCharacteristic, &result);
}

bool SelectedPresetsInfoModel::ApplyCharacteristics(const Characteristics& newSet, const CharacteristicEdits& edits)
{
    PresetBrowserModel& model = mController.GetModel();
    model.AddPresetCharacteristics(newSet);
    // Loaded after the add, so that the lookup can include names that newSet has just introduced.
    PresetBrowserModel::CharacteristicLookup lookup = model.LoadCharacteristicKeys();
    if (mInfo.keys.size() == 1) {
        mController.LinkCharacteristics(newSet, mInfo.keys.front(), lookup, true);
        return true;
    }
    for (size_t i = 0; i < mInfo.keys.size(); ++i) {
        Characteristics own;
        GetCharacteristics(own, static_cast<int>(i));
        Characteristics result;
        for (const auto& [type, names] : own) {
            const auto edit = edits.find(type);
            for (const std::string& name : names) {
                // A name is dropped only if its own type has an unticked entry for it; a name the
                // edits don't mention is kept.
                const bool keep =
                    edit == edits.end() ||
                    std::none_of(edit->second.begin(), edit->second.end(),
                                 [&name](const auto& entry) { return entry.first == name && !entry.second; });
                if (keep)
                    result[type].push_back(name);
            }
        }
        // Own names {Warm, Dark} with the edits Dark unticked, Warm ticked and Bright ticked
        // become {Warm, Bright}: the search keeps Warm from being added twice.
        for (const auto& [type, entries] : edits) {
            std::vector<std::string>& names = result[type];
            for (const auto& [name, ticked] : entries)
                if (ticked && std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
        }
        mController.LinkCharacteristics(result, mInfo.keys[i], lookup, true);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
