#pragma once

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <cstdint>
#include <string>

// A data folder's worth of rows, made in one statement: `count` copies of the row of `seed`
// ("Preset 1" ...), in its bank, each with a path of its own below `folder` (no files). Whether
// every row went in.
inline bool AddPresetRows(Ondrel::JuceOndrelLib::PresetBrowserController& browser, const Ondrel::PresetDataId& seed,
                          const std::string& folder, int count)
{
    using Ondrel::JuceOndrelLib::Database;
    const std::string seedPath = folder + "/" + seed.bank + "/" + seed.name;
    browser.UpdatePresetInDatabase(seed, seedPath, 1, true);
    Database& database = browser.GetModel().GetDatabase();
    if (!database.BeginTransaction())
        return false;
    const int result = database.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, pack, file_path, "
        "time_last_save) SELECT 'Preset ' || i, s.type_v2, s.subtype_v2, s.instrument_key, s.sound_designer, s.pack, "
        "s.file_path || ' ' || i, '1' FROM n, Preset_Id s WHERE s.file_path = ?",
        {static_cast<int64_t>(count), Ondrel::NormalizePresetPath(seedPath, true)});
    return database.CommitTransaction() && result == 0;
}
