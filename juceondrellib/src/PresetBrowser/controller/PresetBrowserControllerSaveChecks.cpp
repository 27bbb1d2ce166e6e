// The checks before a rename, a bank move or a save, the save of the current
// preset, the preset files' wildcard and the name queries of the remote
// console.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "SaveRequest.h"
#include "SelectedPresetsInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {

// As the new bank of a multiple selection, this text means that no bank was chosen, so
// ChangePresetsNameAndBank accepts it without looking for collisions.
constexpr const char* kMultipleSelectionBank = "Multiple Selection";
constexpr const char* kExistingPresetMessage = "You are trying to update to an existing preset.\nOperation not permitted.";

// An instrument id of the panel's text; 0 when it is none.
int32_t InstrumentIdOf(const std::string& text)
{
    // The limit of nine digits keeps the value inside int32_t and std::stol from throwing:
    // "999999999" converts, while a text of ten digits gives 0. Signs and spaces give 0 too. The
    // cast to unsigned char is needed because std::isdigit is undefined for negative char values.
    const bool decimal = !text.empty() && text.size() < 10 &&
                         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return decimal ? static_cast<int32_t>(std::stol(text)) : 0;
}

// Row callback for FindPresetFiles: user has to point to its vector of path and instrument pairs,
// and column order must match the SELECT there.
int AppendPathAndInstrument(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 2)
        static_cast<std::vector<std::pair<std::string, int>>*>(user)->emplace_back(RowText::Text(texts[0]),
                                                                                   RowText::Int(texts[1]));
    return 0;
}

} // namespace

// Only decides whether the change may go ahead; the rename or move itself is not done here. On
// false, message holds the reason; on true it is left as it came. Name checks run before the
// collision checks, so a bad name is reported first.
bool PresetBrowserController::ChangePresetsNameAndBank(const SelectedPresetsInfo& newInfo,
                                                       const SelectedPresetsInfo& oldInfo, std::string& message)
{
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    PresetDataId target;
    target.name = newInfo.name;
    target.bank = newInfo.packName;
    // The instrument is taken from the old info because a rename or bank move does not change it.
    target.instrumentId = InstrumentIdOf(oldInfo.instrumentKey);
    target.isFactory = soundDesign;
    target.soundDesigner = "Unknown";
    target.category = "Custom";
    // Without a preset manager no file counts as existing, so only the database can then report a
    // collision.
    const auto fileExists = [this](const PresetDataId& identity) {
        return mPresetManager != nullptr && mPresetManager->PresetFileExists(identity);
    };
    const bool multiple = !IsSingleSelection();
    // An unchanged bank skips these checks, so "Factory" is refused only as a new bank: a preset
    // already in it passes this point.
    if (!multiple && newInfo.packName != oldInfo.packName) {
        if (const int code = ValidateName(newInfo.packName); code != kNameValid) {
            message = GetNameErrorMessage("bank", code);
            return false;
        }
        if (!soundDesign && newInfo.packName == "Factory") {
            message = "This bank name is not allowed.";
            return false;
        }
    }
    if (multiple) {
        if (newInfo.packName == kMultipleSelectionBank || newInfo.packName == oldInfo.packName)
            return true;
        // Each preset keeps the identity read from its file path and changes only its bank, plus
        // the factory flag in sound design mode. One collision, in the database or on disk,
        // refuses the whole move.
        for (const std::string& key : oldInfo.keys) {
            PresetDataId moved = GetPresetIdentityByPath(GetPresetFilePathByKey(key));
            moved.bank = newInfo.packName;
            if (soundDesign)
                moved.isFactory = true;
            if (PresetExists(moved, true) || fileExists(moved)) {
                message = "You are trying to move a multiple selection, but one of the preset is already "
                          "existing.\nOperation not permitted.";
                return false;
            }
        }
        return true;
    }
    if (newInfo.name != oldInfo.name) {
        if (const int code = ValidateName(newInfo.name); code != kNameValid) {
            message = GetNameErrorMessage("preset", code);
            return false;
        }
    }
    const PresetDataId current = mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().id : PresetDataId{};
    const bool inDatabase = PresetExists(target, true);
    // Catches a file the database does not list. It blocks only when the new bank differs from the
    // bank of the current preset.
    if (fileExists(target) && !inDatabase && newInfo.packName != current.bank) {
        message = kExistingPresetMessage;
        return false;
    }
    // Has to come before the next check, which lets the current name and bank through. With a user
    // preset "Pad" of bank "Keys" loaded and the same pair in the database for the target, only
    // this test refuses.
    if (soundDesign && !oldInfo.factory && inDatabase) {
        message = "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and "
                  "BANK name.\nOperation not permitted.";
        return false;
    }
    // Saving over the current preset is allowed, over another one is not. With "Pad" in "Keys"
    // loaded, an existing "Pad" in "Keys" passes, while an existing "Lead" in "Keys" is refused.
    if (inDatabase && (newInfo.name != current.name || newInfo.packName != current.bank)) {
        message = kExistingPresetMessage;
        return false;
    }
    return true;
}

// Returns the identity to save under and updates request with the effective part. It can raise
// saveAs but never clears it. Without a manager the identity is empty and request stays unchanged.
PresetDataId PresetBrowserController::PrepareSaveCurrentPreset(SaveRequest& request)
{
    if (mPresetManager == nullptr)
        return {};
    const PresetData& current = mPresetManager->GetCurrentPreset();
    // The event name depends on the part as requested, so this must run before request.part is
    // overwritten below.
    mPresetManager->AddStatisticsEvent("Preset", request.part == 0 ? "Save As" : "Save As Part",
                                       MakePresetDescriptionJson(current.id, false), 1);
    PresetDataId identity = current.id;
    // Part 0 stands for the whole preset and is forced for other instruments. For
    // kPolyvaneInstrumentId, mode 0 always gives part 1, even if 2 was requested; other modes keep
    // the requested part.
    int part = 0;
    if (identity.instrumentId == PresetData::kPolyvaneInstrumentId)
        part = identity.mode != 0 ? request.part : 1;
    // Parts count from 1 and slots from 0, so part 2 reads slots[1]. If that slot is absent, the
    // identity of the whole preset stays. Testing part >= 1 first keeps a negative part from
    // becoming a huge size_t.
    if (part >= 1 && current.slots.size() >= static_cast<size_t>(part))
        identity = current.slots[static_cast<size_t>(part - 1)];
    request.part = part;
    // Judges the slot's identity when a part was picked above. A factory preset with a non-zero
    // playlistPreset is exempt.
    if (identity.isFactory && !mPresetManager->IsSoundDesignMode() && identity.playlistPreset == 0) {
        OLOG("preset", CLog::kNotice, "can t save factory preset, use save as instead");
        request.saveAs = true;
    }
    if (identity.name.empty() || identity.bank.empty()) {
        OLOG("preset", CLog::kNotice,
             "can t save preset with no name or bank or type, use save as instead p b t " + identity.ToLogString());
        request.saveAs = true;
    }
    return identity;
}

// Combines the given identity with the content of the current preset. The name and bank are tested
// on the finished record, since that is what gets written; an empty one returns false without
// saving.
bool PresetBrowserController::SavePresetWithIdentity(const PresetDataId& identity, unsigned part)
{
    if (mPresetManager == nullptr)
        return false;
    const PresetData record(identity, mPresetManager->GetCurrentPreset(), part,
                            static_cast<int>(InstrumentCatalogue::kOwnInstrumentId));
    if (record.id.name.empty() || record.id.bank.empty())
        return false;
    return mPresetManager->SavePreset(record, static_cast<int>(part), true);
}

// Leaves the save to the toolbar, always with part 0; without a toolbar nothing happens.
void PresetBrowserController::SavePresetShortcut(bool saveAs)
{
    if (mToolbar == nullptr)
        return;
    SaveRequest request;
    request.saveAs = saveAs;
    request.part = 0;
    mToolbar->SaveCurrentPreset(request);
}

// Extensions are expected without a dot, as the wildcard adds "*." itself. The stored wildcard is
// not rebuilt here; GetPresetFileWildcard has to run afterwards.
void PresetBrowserController::SetPresetFileExtensions(std::string extension, std::string backupExtension)
{
    mPresetExtension = std::move(extension);
    mBackupExtension = std::move(backupExtension);
}

// Returns nothing: the result goes to mPresetFileWildcard. Extensions "abc" and "bak" give
// "*.abc;*.bak"; an empty one is skipped without a stray semicolon, and two empty ones give an
// empty wildcard.
void PresetBrowserController::GetPresetFileWildcard()
{
    std::string wildcard;
    for (const std::string* extension : {&mPresetExtension, &mBackupExtension})
        if (!extension->empty())
            wildcard += (wildcard.empty() ? "*." : ";*.") + *extension;
    mPresetFileWildcard = wildcard;
}

// Builds a condition starting with " AND", so it must follow another condition in a query that
// uses the alias pi. Instrument 0 means every instrument the model lists.
SqlStatement PresetBrowserController::instrumentTerm(int instrument)
{
    if (instrument != 0)
        return SqlStatement(" AND pi.instrument_key = ").Bind(static_cast<int64_t>(instrument));
    SqlValues keys;
    for (const std::string& key : mModel.InstrumentKeys())
        keys.push_back(SqlValue::Key(key));
    // With no instruments listed, the constant false condition makes the query return no rows
    // instead of dropping the restriction.
    if (keys.empty())
        return SqlStatement(" AND 0");
    SqlStatement term(" AND pi.instrument_key IN (");
    term += JoinPlaceholders(", ", keys);
    term += ")";
    return term;
}

// Compares as text, so the model's keys have to be plain decimal numbers. 0 passes even with an
// empty list; instrumentTerm then yields no rows.
bool PresetBrowserController::listsInstrument(int instrument)
{
    const std::vector<std::string>& keys = mModel.InstrumentKeys();
    return instrument == 0 || std::find(keys.begin(), keys.end(), std::to_string(instrument)) != keys.end();
}

// The list is cleared first, so an unlisted instrument leaves it empty rather than stale. The name
// is always part of the condition; an empty bank searches all banks.
void PresetBrowserController::FindPresetFiles(std::vector<std::pair<std::string, int>>& out, const std::string& name,
                                              const std::string& bank, int instrument)
{
    out.clear();
    if (!listsInstrument(instrument))
        return;
    // PresetOfBank has to supply the aliases pi and p as well as the spaces around itself, since
    // the neighbouring texts have none.
    SqlStatement select("SELECT pi.file_path, pi.instrument_key" + PresetSql::PresetOfBank + "WHERE");
    select += PresetSql::NameIs("pi.name", name);
    if (!bank.empty())
        select += SqlStatement(" AND p.name = ").Bind(bank);
    select += instrumentTerm(instrument);
    mModel.GetDatabase().execute(select, AppendPathAndInstrument, &out);
}

// DISTINCT is needed because several banks or instruments can hold a preset of the same name.
void PresetBrowserController::CompletePresetNames(std::vector<std::string>& out, const std::string& prefix,
                                                  const std::string& bank, int instrument)
{
    out.clear();
    if (!listsInstrument(instrument))
        return;
    SqlStatement select("SELECT DISTINCT pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                        "pi.name LIKE ");
    // The prefix "Pa" is bound as "Pa%"; an empty prefix becomes "%" and matches every name.
    select.Bind(prefix + "%");
    if (!bank.empty())
        select += SqlStatement(" AND p.name = ").Bind(bank);
    select += instrumentTerm(instrument);
    select += " ORDER BY pi.name";
    Database::TextRows rows;
    mModel.GetDatabase().execute(select, Database::RowsToTextList, &rows);
    out = std::move(rows.texts);
}

// The counterpart of CompletePresetNames: here the preset name is the optional filter, and it must
// match through NameIs rather than as a prefix.
void PresetBrowserController::CompleteBankNames(std::vector<std::string>& out, const std::string& prefix,
                                                const std::string& name, int instrument)
{
    out.clear();
    if (!listsInstrument(instrument))
        return;
    SqlStatement select("SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE "
                        "p.name LIKE ");
    select.Bind(prefix + "%");
    if (!name.empty())
        select += SqlStatement(" AND") + PresetSql::NameIs("pi.name", name);
    select += instrumentTerm(instrument);
    select += " ORDER BY p.name";
    Database::TextRows rows;
    mModel.GetDatabase().execute(select, Database::RowsToTextList, &rows);
    out = std::move(rows.texts);
}

// The joins restrict the result to instruments that have at least one preset meeting the given
// name and bank.
void PresetBrowserController::CompleteInstrumentNames(std::vector<std::string>& out, const std::string& prefix,
                                                      const std::string& name, const std::string& bank)
{
    out.clear();
    SqlStatement select("SELECT DISTINCT i.name FROM Instruments i INNER JOIN Preset_Id pi ON i.key_id = "
                        "pi.instrument_key INNER JOIN Packs p ON p.key_id = pi.pack WHERE i.name LIKE ");
    select.Bind(prefix + "%");
    if (!name.empty())
        select += SqlStatement(" AND") + PresetSql::NameIs("pi.name", name);
    if (!bank.empty())
        select += SqlStatement(" AND p.name = ").Bind(bank);
    // No instrument is given here, so 0 limits the names to the instruments the model lists.
    select += instrumentTerm(0);
    select += " ORDER BY i.name";
    Database::TextRows rows;
    mModel.GetDatabase().execute(select, Database::RowsToTextList, &rows);
    out = std::move(rows.texts);
}

} // namespace Ondrel::JuceOndrelLib
