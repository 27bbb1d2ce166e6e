#pragma once

#include "FileToExport.h"
#include "FileToImport.h"
#include "Preset/data/PresetData.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {

class IPresetManager;
namespace JuceOndrelLib {
class PresetBrowserController;
}

// Preset archives: one stored zip container holding, per preset, its record
// and the files it carries (samples), and the image of the first preset's
// bank. Export writes one; import reads one back into user presets in two
// stages (read the records and write their files; then save them into a free
// bank). Archives come from outside: names that are not one path component
// are dropped and carried files stay inside their folder.
class PresetArchiveTransfer {
public:
    struct ExportResult {
        bool success = false;
        std::string message;
    };
    using ExportHook = std::function<void(PresetData&, std::vector<FileToExport>&)>;
    using ImportHook = std::function<void(PresetData&, std::vector<FileToImport>&)>;

    static constexpr size_t kMaxBankLength = 24;
    // What a bank archive may hold, from what real archives need: a bank of at most kMaxPresets
    // presets (the browser's list room) and its image, each entry at most a preset record of the
    // largest size the reader takes and one carried file (a sample). An export is about 12 KB a
    // preset. The whole file is bounded besides.
    static constexpr size_t kMaxPresets = 10000;
    static constexpr uint64_t kMaxEntryBytes = (uint64_t{8} << 20) + (uint64_t{64} << 20);
    static constexpr uintmax_t kMaxArchiveBytes = 1024U * 1024U * 1024U;

    // Writes the presets into a temporary file beside `path` and renames it
    // over `path` once the whole archive is written: a failed export leaves an
    // earlier archive as it was.
    static ExportResult Export(const std::string& path, std::vector<PresetData> presets, const ExportHook& onPreset);
    // The same with the manager's unsaved values of the edited preset and its
    // samples hook.
    static ExportResult Export(IPresetManager& manager, const std::string& path, std::vector<PresetData> presets);

    // A bank's presets read for an export: those read, and each one that could not be, with why.
    struct ExportSelection {
        size_t asked = 0;
        std::vector<PresetData> presets;
        std::vector<std::pair<std::string, std::string>> notRead;
        bool Whole() const { return notRead.empty(); }
        // "the archive holds 4 of the 5 presets: P3 could not be read (why)"; empty when whole.
        std::string Describe() const;
    };
    static ExportSelection ReadForExport(const IPresetManager& manager, const std::vector<PresetDataId>& entries);
    // The bank's presets of this instrument (bankKind and mode as the browser's listing takes them),
    // read for an export. `nothing` says why there is nothing to export, in the user's words (the bank
    // does not exist or holds no preset, the database could not list it, none of its presets could be
    // read); empty when some preset was read.
    static ExportSelection ReadBankForExport(IPresetManager& manager, JuceOndrelLib::PresetBrowserController& browser,
                                             const std::string& bank, int bankKind, bool useInstrumentList,
                                             std::string& nothing);

    // Stage 1: appends the archive's presets to `records`; presets whose
    // carried files were not all written go to `failed`. Carried files are
    // written below `filesRoot` only. Throws CException for a container that
    // is not a zip archive (nothing is changed then).
    // `refusal`, when given, receives why an archive was not read at all (its size, its entry
    // count, an entry too large, a malformed container); the entries are read one at a time.
    // `failedWhy`, when given, receives each preset of `failed` by name with why.
    using NamedReasons = std::vector<std::pair<std::string, std::string>>;
    static bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<PresetDataId>& failed,
                       const ImportHook& onPreset, const std::string& filesRoot, std::string* refusal = nullptr,
                       NamedReasons* failedWhy = nullptr);
    static bool Import(IPresetManager& manager, const std::string& path, std::vector<PresetData>& records,
                       std::vector<PresetDataId>& failed, std::string* refusal = nullptr,
                       NamedReasons* failedWhy = nullptr);
    // What stage 2 did not write: each preset with why, in the user's words.
    struct ImportReport {
        size_t asked = 0;
        std::vector<std::pair<std::string, std::string>> notWritten;
        // The bank the archive named, and the one its presets went into (another when that clashed).
        std::string askedBank;
        std::string bank;
        bool Whole() const { return notWritten.empty(); }
        // The presets stage 1 could not read whole (their carried files), counted in too.
        void AddNotRead(const std::vector<std::pair<std::string, std::string>>& notRead)
        {
            asked += notRead.size();
            notWritten.insert(notWritten.begin(), notRead.begin(), notRead.end());
        }
        // "2 of the 5 presets of <source> were not imported: P1 (No space left on device), …";
        // empty when every preset was.
        std::string Describe(const std::string& source) const;
    };
    // Stage 2: every record into the first record's bank (renamed when it clashes), names made
    // unique, saved as user presets, one refresh. A preset counts as imported once its file is
    // written and the browser lists it: one whose file the database could not record goes again.
    static ImportReport AddPresetsToDataBase(IPresetManager& manager, std::vector<PresetData>& records,
                                             bool skipVersionRefresh);

    // A list of carried files at the text's start; false (logged) when it
    // cannot be read.
    static bool ReadFiles(std::string_view text, std::vector<FileToImport>& files);
    // "Bass_12" gives "Bass"; a name without a numeric "_" suffix stays.
    static std::string StripNumericSuffix(const std::string& name);
    // Where carried files of an import are written: the data folder's
    // "Samples".
    static std::string DefaultFilesRoot();
    // The folder of the banks' images (the Shared folder's packs images
    // unless set: a test points it elsewhere).
    static std::string PacksImagesFolder();
    static void SetPacksImagesFolder(const std::string& folder);
};

} // namespace Ondrel
