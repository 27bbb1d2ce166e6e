/*
 * Loads one tag from its JSON file, repairs it from the built-in defaults and keeps its database
 * rows in step. Edits change the entries in memory; the file is written by Save, and the link rows
 * by CheckPresets or WritePresetLinks, which both end in writeLinks. Entries are matched by stored
 * path throughout, so a full path is converted before it is compared.
 */
#include "Json/TagFile.h"

#include "log/CException.h"
#include "Json/DefaultTags.h"
#include "Json/PresetEntryCheck.h"
#include "Json/StoredPath.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"

#include <chrono>
#include <map>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

TagFile::TagFile(const std::string& name, IPresetRecords& controller)
    : JsonFile(&controller, &controller.GetModel())
{
    Init(name);
}

std::string TagFile::PathOf(const std::string& dataRoot, const std::string& name)
{
    return (fs::path(FolderOf(dataRoot)) / (name + ".json")).string();
}

std::string TagFile::FolderOf(const std::string& dataRoot)
{
    return (fs::path(dataRoot) / "Shared" / "Tags").string();
}

void TagFile::Init(const std::string& name)
{
    SetPath(PathOf(model->GetDataRoot(), name));
    ParseJsonFile();
    const JsonData::Tag* defaults = FindDefaultTag(fileName);
    if (defaults == nullptr) {
        OLOG("init", CLog::kError, " [TagFile::Init] Failed to init tag " + fileName);
        throw CException("Tag " + fileName + " not defined.", __FILE__, __LINE__);
    }
    // Without usable JSON, or with another tag's name or an empty display name or colour, the
    // whole tag falls back to its defaults, its preset list included.
    if (json.is_null() || data.name != fileName || data.display_name.empty() || data.color.empty())
        data = *defaults;
    data.version = 1;
    // The colour comes from the defaults on every load, so one edited in the file does not last.
    data.color = defaults->color;
    tagKey = model->GetTagKey(data.name);
    if (tagKey.empty()) {
        model->AddTag(data.name, data.display_name, data.idx, data.show_in_menu, data.color);
        // The key of the new row is read back, since the link rows need it.
        tagKey = model->GetTagKey(data.name);
    } else {
        model->UpdateTag(tagKey, data.name, data.display_name, data.idx, data.show_in_menu, data.color);
    }
}

void TagFile::AddPreset(const std::string& path)
{
    JsonData::TagPreset entry{fs::path(path).filename().string(), model->ToStoredPresetPath(path, true),
                              static_cast<uint64_t>(UnixSeconds())};
    // A preset already held keeps its first date_added.
    for (const JsonData::TagPreset& existing : data.presets)
        if (existing.path == entry.path)
            return;
    // Taken before the push, which would make the list non-empty. A hidden tag that already holds
    // presets stays hidden.
    const bool first = data.presets.empty();
    data.presets.push_back(std::move(entry));
    if (first && !data.show_in_menu) {
        model->SetTagShowInMenu(tagKey, true);
        data.show_in_menu = true;
    }
}

void TagFile::RemovePreset(const std::string& path)
{
    const std::string stored = model->ToStoredPresetPath(path, true);
    std::erase_if(data.presets, [&stored](const JsonData::TagPreset& entry) { return entry.path == stored; });
}

bool TagFile::CheckPresets()
{
    // Filled during the check so that writeLinks needs no second key lookup.
    std::map<std::string, std::string> keys; // stored path -> preset key
    std::vector<JsonData::TagPreset> kept;
    kept.reserve(data.presets.size());
    for (JsonData::TagPreset& entry : data.presets) {
        const std::string full = IsSafeStoredPath(entry.path) ? model->ResolveStoredPresetPath(entry.path) : "";
        if (full.empty()) {
            OLOG("GUI", CLog::kError, "[TagFile::CheckPresets] Couldn't find preset key or file : " + entry.path);
            continue;
        }
        const PresetEntryCheck check(*model, full);
        // A look that failed is no preset gone: the tag stays as it was, and nothing is written.
        if (check.Failed()) {
            OLOG("GUI", CLog::kError, "[TagFile::CheckPresets] Couldn't look at : " + entry.path);
            return false;
        }
        // A user preset whose file is away keeps its tags with its row.
        if (check.FileThere() || (!check.Key().empty() && check.MarkedMissing())) {
            // The key is empty for a file without a row: the entry stays in the tag but gets no
            // link row.
            keys[entry.path] = check.Key();
            // Copied, not moved: a failed look at a later entry returns early and must leave
            // data.presets whole.
            kept.push_back(entry);
            continue;
        }
        OLOG("GUI", CLog::kError, "[TagFile::CheckPresets] Couldn't find preset key or file : " + entry.path);
        // Reached only when the file is gone and its row is not marked missing, so the row is
        // stale and goes too.
        if (!check.Key().empty())
            controller->DeletePreset(check.Key(), full);
    }
    data.presets = std::move(kept);
    return writeLinks(keys);
}

bool TagFile::WritePresetLinks()
{
    std::map<std::string, std::string> keys;
    for (const JsonData::TagPreset& entry : data.presets) {
        const std::string full = IsSafeStoredPath(entry.path) ? model->ResolveStoredPresetPath(entry.path) : "";
        // Unlike CheckPresets this drops no entry: one with an unusable path gets an empty key and
        // so no link row.
        keys[entry.path] = full.empty() ? std::string() : model->GetPresetKeyFromPath(full);
    }
    return writeLinks(keys);
}

bool TagFile::writeLinks(const std::map<std::string, std::string>& keys)
{
    // The tag's key is put into the INSERT text below, so anything but digits ends here, before
    // the old links are deleted.
    if (!IsDecimalKey(tagKey))
        return false;

    Database& database = model->GetDatabase();
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    // All links of the tag are replaced, which also removes those of entries no longer in the
    // list.
    bool result = database.execute("DELETE FROM Preset_Tags_V2 WHERE tag_key = ?", {SqlValue::Key(tagKey)}) == 0;
    // Only numbers go into the list: keys read back from the database and
    // times parsed as numbers.
    std::string rows;
    for (const JsonData::TagPreset& entry : data.presets) {
        const auto found = keys.find(entry.path);
        if (found == keys.end() || !IsDecimalKey(found->second))
            continue;
        // Preset key 12, tag key 3 and time 1700000000 give "(12,3, '1700000000'),".
        rows += "(" + found->second + "," + tagKey + ", '" + std::to_string(entry.date_added) + "'),";
    }
    if (result && !rows.empty()) {
        // Drops the comma after the last row. With no rows the INSERT is skipped, as VALUES needs
        // at least one.
        rows.pop_back();
        result = database.execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES " + rows) == 0;
    }
    if (transaction.began && result)
        transaction.committed = database.CommitTransaction();
    return result;
}

void TagFile::Save(bool checkPresets)
{
    // Without the check the step answers true at once and the link rows stay as they are.
    WriteLocked([this, checkPresets] { return !checkPresets || CheckPresets(); }, false);
}

} // namespace Ondrel::JuceOndrelLib
