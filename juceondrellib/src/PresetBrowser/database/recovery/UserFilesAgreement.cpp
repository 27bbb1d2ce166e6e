#include "UserFilesAgreement.h"

#include "files/PathUtils.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <filesystem>
#include <map>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// stored path -> bank name (empty when the row's bank is no user bank)
using Rows = std::map<std::string, std::string>;

int AddRow(void* user, int columnCount, char** texts, char**)
{
    if (columnCount == 2 && texts[0] != nullptr)
        (*static_cast<Rows*>(user))[texts[0]] = texts[1] != nullptr ? texts[1] : "";
    return 0;
}

} // namespace

bool UserFilesAgreement::Holds(PresetBrowserModel& model, const std::string& instrumentFolder, uint32_t instrumentId)
{
    std::error_code error;
    const fs::path user = fs::path(NormalizePresetPath((fs::path(instrumentFolder) / "User").string(), true));
    if (!fs::is_directory(user, error))
        return true; // no user preset yet
    Rows rows;
    if (model.GetDatabase().execute(
            // A row the list cannot show (its type, subtype, designer or instrument row gone) is no row.
            "SELECT pi.file_path, p.name FROM Preset_Id pi LEFT JOIN Packs p ON p.key_id = pi.pack AND p.factory = 0 "
            "JOIN Instruments i ON i.key_id = pi.instrument_key JOIN Types_V2 t ON t.key_id = pi.type_v2 "
            "JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
            "WHERE pi.instrument_key = ? AND pi.hide_in_browser = 0 AND pi.missing = 0",
            {static_cast<int64_t>(instrumentId)}, AddRow, &rows) != 0)
        return false;
    size_t files = 0;
    size_t matched = 0;
    for (fs::directory_iterator bank(user, error), end; !error && bank != end; bank.increment(error)) {
        std::error_code inner;
        if (bank->is_symlink(inner) || !bank->is_directory(inner) ||
            PathUtils::IsHiddenName(bank->path().filename().string()))
            continue;
        const std::string bankName = bank->path().filename().string();
        for (fs::directory_iterator file(bank->path(), inner), last; !inner && file != last; file.increment(inner)) {
            const std::string name = file->path().filename().string();
            std::error_code kind;
            if (PathUtils::IsHiddenName(name) || !file->is_regular_file(kind))
                continue;
            if (++files > kMostFiles)
                return false;
            const auto found = rows.find((bank->path() / name).string());
            if (found == rows.end() || found->second != bankName)
                return false; // a file without its row, or filed under another bank
            ++matched;
        }
        if (inner)
            return false;
    }
    if (error)
        return false;
    // Every listed row of a user bank has its file: as many rows below the folder as files matched.
    const std::string below = user.string() + "/";
    size_t rowsBelow = 0;
    for (const auto& [path, bank] : rows) {
        const std::string resolved = path.empty() || path.front() == '/' ? path : model.ResolveStoredPresetPath(path);
        if (resolved.compare(0, below.size(), below) == 0)
            ++rowsBelow;
    }
    return rowsBelow == matched;
}

} // namespace Ondrel::JuceOndrelLib
