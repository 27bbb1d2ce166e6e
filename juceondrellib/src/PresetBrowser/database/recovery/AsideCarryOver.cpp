/*
 * Copies rows between two SQLite files by attaching the old one as "aside" and running INSERT or
 * UPDATE statements that read it and write main. Both carry methods go through withAside, which
 * makes each set of statements one transaction, and add a phrase to mLost when it fails. Describe
 * turns such phrases into a sentence.
 */
#include "AsideCarryOver.h"

#include "log/CLog.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

namespace Ondrel::JuceOndrelLib {

bool AsideCarryOver::withAside(const std::string& asidePath, const std::vector<std::string>& statements)
{
    if (mDatabase.execute("ATTACH DATABASE ? AS aside", {asidePath}) != 0)
        return false;
    bool carried = true;
    {
        // The inner block ends the transaction before DETACH, which SQLite refuses while one is
        // open. After the first failure the remaining statements are skipped and nothing is
        // committed.
        ScopedTransaction transaction(mDatabase);
        transaction.began = mDatabase.BeginTransaction();
        for (const std::string& statement : statements)
            carried = carried && transaction.began && mDatabase.execute(statement) == 0;
        if (carried)
            transaction.committed = mDatabase.CommitTransaction();
        carried = carried && transaction.committed;
    }
    mDatabase.execute("DETACH DATABASE aside");
    return carried;
}

void AsideCarryOver::CarryMissingPresets(const std::string& asidePath)
{
    static const std::string kFrom = " FROM aside.Preset_Id a INNER JOIN aside.Packs p ON p.key_id = a.pack";
    static const std::string kWhere = " WHERE a.missing = 1 AND p.factory = 0";
    // The order matters: packs and designers go in first, because the preset insert looks up their
    // new keys by name. Keys of the old file mean nothing in the new one. A designer that is not
    // found becomes 0.
    const bool carried = withAside(
        asidePath,
        {"INSERT OR IGNORE INTO main.Packs (name, factory) SELECT DISTINCT p.name, 0" + kFrom + kWhere,
         "INSERT OR IGNORE INTO main.Sound_Designers (name) SELECT DISTINCT sd.name" + kFrom +
             " INNER JOIN aside.Sound_Designers sd ON sd.key_id = a.sound_designer" + kWhere,
         "INSERT OR IGNORE INTO main.Preset_Id (name, instrument_key, sound_designer, pack, comment, file_path, "
         "time_last_save, time_last_open, favorite, rating, mode, missing) "
         "SELECT a.name, a.instrument_key, COALESCE((SELECT sd.key_id FROM main.Sound_Designers sd INNER JOIN "
         "aside.Sound_Designers old ON old.name = sd.name WHERE old.key_id = a.sound_designer), 0), "
         "(SELECT key_id FROM main.Packs WHERE name = p.name AND factory = 0), a.comment, a.file_path, "
         "a.time_last_save, a.time_last_open, a.favorite, a.rating, a.mode, 1" +
             kFrom + kWhere});
    if (!carried)
        mLost.emplace_back("the presets whose files are gone");
}

void AsideCarryOver::CarryOpenTimesAndRatings(const std::string& asidePath)
{
    // Rows are matched by path, since keys differ between the files. Old rows with neither an open
    // time nor a rating are passed over.
    const bool carried =
        withAside(asidePath, {"UPDATE main.Preset_Id SET time_last_open = a.time_last_open, rating = a.rating "
                              "FROM aside.Preset_Id a WHERE a.file_path = Preset_Id.file_path "
                              "AND (a.time_last_open <> '0' OR a.rating <> 0)"});
    if (!carried)
        mLost.emplace_back("when each preset was last opened, and its rating");
}

std::string AsideCarryOver::Describe(const std::vector<std::string>& lost)
{
    if (lost.empty())
        return {};
    std::string parts;
    // Three parts a, b, c read "a, b and c"; two read "a and b".
    for (size_t i = 0; i < lost.size(); ++i)
        parts += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
    return "What only the old database held could not all be read from it: " + parts + ".";
}

} // namespace Ondrel::JuceOndrelLib
