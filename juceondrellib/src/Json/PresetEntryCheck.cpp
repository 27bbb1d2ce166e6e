/*
 * Looks for the preset's row, then its missing mark, then its file, and stops at the first query
 * that fails, with the later findings left false.
 */
#include "Json/PresetEntryCheck.h"

#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "files/FilePresence.h"


namespace Ondrel::JuceOndrelLib {

PresetEntryCheck::PresetEntryCheck(PresetBrowserModel& model, const std::string& fullPath)
{
    Database& database = model.GetDatabase();
    if (database.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {fullPath}, Database::RowToText, &mKey) !=
        0) {
        mFailed = true;
        return;
    }
    std::string missing;
    // Without a row there is no mark to read, but the file is still looked for.
    if (!mKey.empty() && database.execute("SELECT missing FROM Preset_Id WHERE key_id = ?", {SqlValue::Key(mKey)},
                                          Database::RowToText, &missing) != 0) {
        mFailed = true;
        return;
    }
    mMarkedMissing = missing == "1";
    const FilePresence presence = FilePresence::Of(fullPath, true);
    mFileThere = presence.There();
    mFailed = presence.Unknown();
}

} // namespace Ondrel::JuceOndrelLib
