#include "PresetArchiveTransfer.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "files/FileReplacement.h"
#include "Json/StoredPath.h"
#include "AtomicFileWriter.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "PresetArchive.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/controller/FilesAheadMark.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "text/StringUtils.h"
#include "ZipFile.h"
#include "files/BoundedFileStream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

namespace Ondrel {
namespace fs = std::filesystem;

namespace {

std::mutex gPacksFolderMutex;
std::string gPacksFolder;

// The first `count` characters of a UTF-8 text (never half a character).
std::string FirstCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0U) != 0x80U && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

// Blanks as the C locale classifies them.
std::string Trimmed(const std::string& text)
{
    return StringUtils::Trim(text, " \t\n\v\f\r");
}

bool HasClimbingPart(const std::string& path)
{
    for (const auto& part : fs::path(path))
        if (part == "..")
            return true;
    return false;
}

// Where a carried file may be written, empty when it is refused: inside the
// folder its placer named once links are resolved, with no ".." part, no NUL
// and no link as the file itself; a path still as the archive gave it must be
// relative. The check holds whoever produced the path.
fs::path Destination(const FileToImport& file)
{
    if (file.refused || file.root.empty() || file.path.empty() || file.path.find('\0') != std::string::npos ||
        HasClimbingPart(file.path))
        return {};
    const fs::path given(file.path);
    if (given.is_absolute() && file.path == file.archivePath)
        return {};
    const fs::path target = given.is_absolute() ? given : fs::path(file.root) / given;
    std::error_code error;
    if (fs::is_symlink(target, error) || !JuceOndrelLib::IsPathBelow(target.string(), file.root))
        return {};
    return target;
}

// Writes one carried file; false with why when it was refused or could not be written.
bool WriteCarriedFile(const FileToImport& file, std::string& why)
{
    const fs::path target = Destination(file);
    if (target.empty()) {
        OLOG("preset", CLog::kError, "Couldn't import additional file: " + file.path);
        why = "the file it carries " + file.path + " would be written outside " + file.root;
        return false;
    }
    const fs::path parent = target.parent_path();
    std::error_code error;
    if (!fs::is_directory(parent, error) && !fs::create_directories(parent, error) && error) {
        OLOG("preset", CLog::kError, "Additional file: could not create folder for : " + file.path + ": " + error.message());
        why = "the folder " + parent.string() + " of the file it carries cannot be made: " + error.message();
        return false;
    }
    std::string reason;
    if (!ReplaceFileContents(target.string(), std::string(file.data.data(), file.data.size()), &reason)) {
        OLOG("preset", CLog::kError, "Couldn't import additional file: " + file.path + ": " + reason);
        why = "the file it carries could not be written: " + reason;
        return false;
    }
    return true;
}

// The preset entry's records: its record and, when more than its closing
// line break follows, its carried files.
void ImportPresetEntry(const std::string& bytes, std::vector<PresetData>& records, std::vector<PresetDataId>& failed,
                       const PresetArchiveTransfer::ImportHook& onPreset, const std::string& filesRoot, bool& result,
                       PresetArchiveTransfer::NamedReasons* failedWhy)
{
    size_t consumed = 0;
    PresetData record = PresetArchive::ReadLeading(bytes, &consumed);
    record.id.playlistPreset = 0;
    record.id.name = Trimmed(record.id.name);
    record.id.bank = FirstCharacters(Trimmed(record.id.bank), PresetArchiveTransfer::kMaxBankLength);
    // Both become folder and file names: anything but one plain path
    // component is dropped like a climbing one.
    if (!PresetFolders::IsSafePathComponent(record.id.name) || !PresetFolders::IsSafePathComponent(record.id.bank))
        return;
    std::vector<FileToImport> files;
    // Carried files that cannot be read are not restored: the preset fails
    // rather than come back pointing at files that were never written.
    bool fileFailed = false;
    std::string why;
    if (consumed > 0 && consumed + 1 < bytes.size() &&
        !PresetArchiveTransfer::ReadFiles(std::string_view(bytes).substr(consumed), files)) {
        result = false;
        fileFailed = true;
        why = "the files it carries could not be read from the archive";
    }
    // Each record carries its own origin and folder: a hook may drop,
    // reorder or rewrite records without another record's path being taken
    // for one it made.
    for (FileToImport& file : files) {
        file.archivePath = file.path;
        file.root = filesRoot;
    }
    if (onPreset)
        onPreset(record, files);
    for (const FileToImport& file : files) {
        std::string fileWhy;
        if (!WriteCarriedFile(file, fileWhy)) {
            fileFailed = true;
            if (why.empty())
                why = fileWhy;
        }
    }
    if (fileFailed) {
        failed.push_back(record.id);
        if (failedWhy != nullptr)
            failedWhy->emplace_back(record.id.name, why);
        return;
    }
    record.id.UpgradeClassification();
    records.push_back(std::move(record));
}

// The first listed file over the carried-file bound, empty when none is.
std::string FirstOversizedFile(const std::vector<FileToExport>& files)
{
    for (const FileToExport& file : files) {
        std::error_code error;
        const uintmax_t size = fs::file_size(file.sourcePath, error);
        if (!error && size > PresetArchive::kMaxCarriedFileBytes)
            return file.sourcePath;
    }
    return {};
}

void ParkBankImage(const std::string& bytes)
{
    std::vector<FileToImport> files;
    if (!PresetArchiveTransfer::ReadFiles(bytes, files) || files.empty())
        return;
    const fs::path parking = fs::path(PresetArchiveTransfer::PacksImagesFolder()) / JuceOndrelLib::kBankImageName;
    ReplaceFileContents(parking.string(), std::string(files.back().data.data(), files.back().data.size()));
}

} // namespace

std::string PresetArchiveTransfer::PacksImagesFolder()
{
    {
        const std::lock_guard<std::mutex> lock(gPacksFolderMutex);
        if (!gPacksFolder.empty())
            return gPacksFolder;
    }
    return Resources::GetPacksImagesFolder();
}

void PresetArchiveTransfer::SetPacksImagesFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(gPacksFolderMutex);
    gPacksFolder = folder;
}

std::string PresetArchiveTransfer::DefaultFilesRoot()
{
    return PresetFolders::GetDataFolder() + "/Samples";
}

std::string PresetArchiveTransfer::StripNumericSuffix(const std::string& name)
{
    const size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == name.size())
        return name;
    for (size_t i = underscore + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return name;
    return name.substr(0, underscore);
}

bool PresetArchiveTransfer::ReadFiles(std::string_view text, std::vector<FileToImport>& files)
{
    try {
        files = PresetArchive::ReadFiles(text);
        return true;
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError,
             std::string("Failed to read bank image in imported archive. With error : ") + error.what());
        return false;
    }
}

PresetArchiveTransfer::ExportResult PresetArchiveTransfer::Export(const std::string& path,
                                                                  std::vector<PresetData> presets,
                                                                  const ExportHook& onPreset)
{
    std::error_code error;
    if (fs::exists(path, error))
        OLOG("preset", CLog::kError, "This file is already existing, delete it before exporting: " + path);
    if (presets.empty()) {
        OLOG("preset", CLog::kError, "Cannot export an empty preset list" + path);
        return {false, "Cannot export an empty preset list"};
    }
    ZipFile zip;
    for (PresetData& record : presets) {
        if (record.id.instrumentId == PresetData::kPolyvaneInstrumentId && record.id.mode == 0)
            record.ConvertPolyvaneSlotToPluginSingle(1, false);
        if (record.id.isFactory) {
            record.id.originalFactory = true;
            record.id.originalPackName = record.id.bank;
            record.id.originalPresetName = record.id.name;
            record.id.isFactory = false;
        }
        const std::string entry = InstrumentCatalogue::GetName(static_cast<uint32_t>(record.id.instrumentId)) +
                                  "/User/" + record.id.bank + "/" + record.id.name;
        std::vector<FileToExport> files;
        if (onPreset)
            onPreset(record, files);
        if (const std::string large = FirstOversizedFile(files); !large.empty()) {
            OLOG("preset", CLog::kError, "Preset " + entry + " carries a file too large to import: " + large);
            return {false, "Cannot export preset " + record.id.name + ": the file " + large +
                               " is larger than an archive may carry"};
        }
        std::stringstream bytes;
        PresetArchive::Write(record, bytes);
        PresetData::AddFilesToStream(bytes, files);
        if (zip.AddFile(entry, bytes))
            continue;
        // The container has logged "This file ... is already in the ZipFile":
        // the first preset of that name stays.
        if (zip.Datas().count(entry) != 0)
            continue;
        OLOG("preset", CLog::kError, "Preset " + entry + " could not be exported in the zip");
        return {false, "Cannot export preset " + record.id.name};
    }
    const std::string imageName = presets.front().id.bank + ".png";
    try {
        const std::string image = (fs::path(PacksImagesFolder()) / imageName).string();
        if (fs::exists(image)) {
            std::stringstream bytes;
            PresetData::AddFilesToStream(bytes, {{image, imageName, ""}});
            if (!zip.AddFile(imageName, bytes))
                OLOG("preset", CLog::kError, "Bank image " + imageName + " could not be exported in the zip");
        }
    } catch (const std::exception& exception) {
        OLOG("preset", CLog::kDebug, "No bank image found in path : " + imageName + ". error : " + exception.what());
    }
    // The earlier archive is replaced only by a complete new one.
    try {
        std::ostringstream bytes;
        zip.Write(bytes);
        if (bytes.tellp() > static_cast<std::streamoff>(kMaxArchiveBytes))
            throw std::runtime_error("the archive would be larger than an import accepts");
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && !fs::is_directory(folder))
            throw std::runtime_error("the folder " + folder.string() + " does not exist");
        AtomicFileWriter writer(path);
        // The writer names what refused it, with the system's reason ("<folder>: Read-only file system").
        if (!writer.Open())
            throw std::runtime_error("cannot write to " + writer.Failure());
        writer.Write(bytes.str());
        writer.Commit();
    } catch (const std::exception& exception) {
        OLOG("preset", CLog::kError, "Cannot write preset archive " + path + " : " + exception.what());
        // The reason goes with it: a full disk or a refused folder is the user's to mend.
        return {false, "Cannot write preset archive " + path + ": " + exception.what()};
    }
    return {true, ""};
}

PresetArchiveTransfer::ExportResult PresetArchiveTransfer::Export(IPresetManager& manager, const std::string& path,
                                                                  std::vector<PresetData> presets)
{
    if (IPresetParamWrapper* wrapper = manager.GetPresetParamWrapper()) {
        wrapper->SelectContextPresetSave();
        const PresetDataId& current = manager.GetCurrentPreset().id;
        for (PresetData& record : presets)
            if (record.id.name == current.name && record.id.bank == current.bank) {
                record = MakePresetDataFromWrapper(manager, *wrapper, 0, 0);
                break;
            }
    }
    return Export(path, std::move(presets), [&manager](PresetData& preset, std::vector<FileToExport>& files) {
        manager.ExportPresetSamples(preset, files, false);
    });
}

bool PresetArchiveTransfer::Import(const std::string& path, std::vector<PresetData>& records,
                                   std::vector<PresetDataId>& failed, const ImportHook& onPreset,
                                   const std::string& filesRoot, std::string* refusal, NamedReasons* failedWhy)
{
    const auto refuse = [&](const std::string& reason) {
        OLOG("preset", CLog::kError, "Preset archive not read: " + reason);
        if (refusal != nullptr)
            *refusal = reason;
        return false;
    };
    BoundedFileStream stream(path, kMaxArchiveBytes);
    if (stream.GetStatus() != BoundedFile::Status::kRead)
        return refuse(stream.Refusal());
    std::vector<PresetData> working = records;
    // The entries' names of the records read, to give them in name order as before.
    std::vector<std::string> names;
    bool result = true;
    // Why an entry was passed over, in the user's words: the first such reason is told.
    std::string entryRefusal;
    NamedReasons notRead;
    const auto importEntry = [&](const ZipFile::DirectoryEntry& entry, std::string bytes) {
        const std::string& name = entry.fileName;
        // The archives hold their entries as they are: a compressed one (such as a deflate bomb, a
        // few kilobytes that expand to gigabytes) was not written by this program, and is never expanded.
        if (entry.compressionMethod != 0) {
            if (entryRefusal.empty())
                entryRefusal = "its entry " + name + " is compressed, and preset archives hold their presets "
                               "uncompressed: it is not an archive of presets";
            result = false;
            return;
        }
        try {
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
                ParkBankImage(bytes);
            } else {
                ImportPresetEntry(bytes, working, failed, onPreset, filesRoot, result, &notRead);
                names.resize(working.size() - records.size(), name);
            }
        } catch (const std::exception& exception) {
            OLOG("preset", CLog::kError, "Couldn't import file: " + name + " With error : " + exception.what());
            if (entryRefusal.empty())
                entryRefusal = "its entry " + name + " could not be read: " + exception.what();
            result = false;
        } catch (...) {
            OLOG("preset", CLog::kError, "Couldn't import file: " + name);
            result = false;
        }
    };
    try {
        // One entry in memory at a time; counts and sizes refused before any contents are read.
        ZipFile::ReadEach(stream, ZipFile::ReadLimits{kMaxPresets + 1, kMaxEntryBytes}, importEntry);
    } catch (const CException& error) {
        if (refusal != nullptr)
            *refusal = error.Message();
        throw;
    }
    // A preset whose carried files could not be read fails the whole archive: why is told too.
    if (entryRefusal.empty() && !result && !notRead.empty())
        entryRefusal = "these presets could not be read whole: " + StringUtils::NamesWithReasons(notRead);
    if (refusal != nullptr && !entryRefusal.empty())
        *refusal = entryRefusal;
    if (failedWhy != nullptr)
        failedWhy->insert(failedWhy->end(), notRead.begin(), notRead.end());
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    std::vector<PresetData> sorted(working.begin(), working.begin() + static_cast<std::ptrdiff_t>(records.size()));
    for (const size_t i : order)
        sorted.push_back(std::move(working[records.size() + i]));
    records = std::move(sorted);
    return result;
}

bool PresetArchiveTransfer::Import(IPresetManager& manager, const std::string& path, std::vector<PresetData>& records,
                                   std::vector<PresetDataId>& failed, std::string* refusal, NamedReasons* failedWhy)
{
    return Import(
        path, records, failed,
        [&manager](PresetData& preset, std::vector<FileToImport>& files) {
            manager.ImportPresetSamples(preset, files, false);
        },
        DefaultFilesRoot(), refusal, failedWhy);
}

PresetArchiveTransfer::ExportSelection PresetArchiveTransfer::ReadForExport(const IPresetManager& manager,
                                                                             const std::vector<PresetDataId>& entries)
{
    ExportSelection selection;
    selection.asked = entries.size();
    for (const PresetDataId& entry : entries) {
        PresetData record;
        if (manager.LoadPresetData(entry, record)) {
            selection.presets.push_back(std::move(record));
            continue;
        }
        const std::string& why = PresetData::LastReadFailure();
        selection.notRead.emplace_back(entry.name, why.empty() ? std::string("its file could not be read") : why);
    }
    return selection;
}

PresetArchiveTransfer::ExportSelection PresetArchiveTransfer::ReadBankForExport(
    IPresetManager& manager, JuceOndrelLib::PresetBrowserController& browser, const std::string& bank, int bankKind,
    bool useInstrumentList, std::string& nothing)
{
    constexpr int kAnyMode = 2;
    nothing.clear();
    // A listing that failed (on a full disk SQLite cannot sort or map its index) comes back empty:
    // it is told as what it is, never as an empty bank.
    int listed = 0;
    const std::vector<PresetDataId> entries =
        browser.GetPresetsByTypesAndPacks(kAnyMode, bank, bankKind, "", static_cast<int>(InstrumentCatalogue::kOwnInstrumentId),
                                          "", {}, useInstrumentList, &listed);
    if (listed != 0) {
        nothing = "the presets of the bank could not be read from the preset database: " + browser.GetDatabaseFailure();
        return {};
    }
    if (entries.empty()) {
        switch (browser.BankKnown(bank)) {
        case JuceOndrelLib::Known::kNo:
            nothing = "the bank does not exist";
            break;
        case JuceOndrelLib::Known::kYes:
            nothing = "the bank holds no preset";
            break;
        case JuceOndrelLib::Known::kUnknown:
            nothing = "the bank lists no preset, and the preset database could not tell whether it exists: " +
                      browser.GetDatabaseFailure();
            break;
        }
        return {};
    }
    ExportSelection selection = ReadForExport(manager, entries);
    if (selection.presets.empty())
        nothing = selection.Describe();
    return selection;
}

std::string PresetArchiveTransfer::ExportSelection::Describe() const
{
    if (notRead.empty())
        return {};
    if (presets.empty())
        return "none of the " + std::to_string(asked) + " presets of the bank could be read: " +
               StringUtils::NamesWithReasons(notRead);
    const std::string unread = notRead.size() == 1 ? notRead.front().first + " could not be read (" +
                                                         notRead.front().second + ")"
                                                   : "these could not be read: " + StringUtils::NamesWithReasons(notRead);
    return "the archive holds " + std::to_string(presets.size()) + " of the " + std::to_string(asked) +
           " presets of the bank: " + unread;
}

std::string PresetArchiveTransfer::ImportReport::Describe(const std::string& source) const
{
    if (notWritten.empty())
        return {};
    const std::string count = std::to_string(asked);
    std::string text;
    if (asked == 1)
        text = "the preset of " + source + " was not imported: ";
    else if (notWritten.size() == asked)
        text = "none of the " + count + " presets of " + source + " were imported: ";
    else
        text = std::to_string(notWritten.size()) + " of the " + count + " presets of " + source +
               (notWritten.size() == 1 ? " was" : " were") + " not imported: ";
    return text + StringUtils::NamesWithReasons(notWritten);
}

namespace {

using JuceOndrelLib::Known;

// Far more names than any import tries: a data folder that takes them all is not written into.
constexpr int kMostNameTries = 1000;

// Where an import writes a preset of this identity: its user preset file.
fs::path ImportedFilePath(IPresetManager& manager, PresetDataId identity)
{
    identity.isFactory = false;
    const fs::path folder = fs::path(manager.GetPresetRoot()) / PresetFolders::InstrumentFolder(identity.instrumentId);
    return PresetFolders::BuildPresetFilePath(identity, folder.string(), false);
}

// Something is at the path, or the disk cannot say: either way it is not the import's to write.
bool Occupied(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return fs::exists(status) || (error && status.type() != fs::file_type::not_found);
}

// The archive's presets meet a preset of the bank: in the database (or it cannot say), or on disk.
bool MeetsTheBank(IPresetManager& manager, JuceOndrelLib::PresetBrowserController* browser,
                  const std::vector<PresetData>& records, const std::string& bank)
{
    for (const PresetData& record : records) {
        PresetDataId identity = record.id;
        identity.bank = bank;
        if (Occupied(ImportedFilePath(manager, identity)))
            return true;
        if (browser != nullptr && browser->PresetKnown(identity, false) != Known::kNo)
            return true;
    }
    return false;
}

// A bank the import may fill: none of that name is listed, and no folder of it is on disk. A database
// that cannot say leaves the disk to tell: every file is written only where nothing is.
bool BankTaken(IPresetManager& manager, JuceOndrelLib::PresetBrowserController* browser, const PresetData& record,
               const std::string& bank)
{
    PresetDataId identity = record.id;
    identity.bank = bank;
    if (Occupied(ImportedFilePath(manager, identity).parent_path()))
        return true;
    return browser != nullptr && browser->BankKnown(bank) == Known::kYes;
}

} // namespace

PresetArchiveTransfer::ImportReport PresetArchiveTransfer::AddPresetsToDataBase(IPresetManager& manager,
                                                                               std::vector<PresetData>& records,
                                                                               bool skipVersionRefresh)
{
    ImportReport report;
    report.asked = records.size();
    if (records.empty())
        return report;
    std::string bank = records.front().id.bank;
    report.askedBank = bank;
    JuceOndrelLib::PresetBrowserController* browser = manager.GetPresetBrowserController();
    // An archive that meets presets of its bank (or cannot tell, the database unanswering) goes into a
    // bank of its own beside it: the presets there are the user's, never replaced.
    if (MeetsTheBank(manager, browser, records, bank)) {
        const std::string base = StripNumericSuffix(bank);
        int tries = 0;
        for (int i = 1; BankTaken(manager, browser, records.front(), bank) && tries < kMostNameTries; ++i, ++tries) {
            const std::string suffix = "_" + std::to_string(i);
            bank = FirstCharacters(base, kMaxBankLength - suffix.size()) + suffix;
        }
        if (tries == kMostNameTries) {
            for (const PresetData& record : records)
                report.notWritten.emplace_back(record.id.name, "no free bank name was found beside " + base);
            return report;
        }
    }
    try {
        const fs::path folder = PacksImagesFolder();
        const fs::path parking = folder / JuceOndrelLib::kBankImageName;
        // Another bank's image of that name stays.
        if (fs::exists(parking) && !Occupied(folder / (bank + ".png")))
            fs::rename(parking, folder / (bank + ".png"));
    } catch (const std::exception& exception) {
        OLOG("preset", CLog::kError, "could not rename bank png file to " + bank + ".png " + exception.what());
    }
    report.bank = bank;
    // The whole batch's files may be ahead of the database until its last row is recorded.
    JuceOndrelLib::FilesAheadMark filesAhead(browser);
    // The next number to try after each base name: a number found taken is not asked about again, so
    // an archive of many presets of one name costs one look per preset, not one per preset before it,
    // and each of them finds a number.
    std::map<std::string, int> nextNumbers;
    const int mostNumber = kMostNameTries + static_cast<int>(records.size());
    for (PresetData& record : records) {
        record.id.bank = bank;
        record.id.isFactory = false;
        const std::string original = record.id.name;
        const std::string base = StripNumericSuffix(original);
        // A new name is one no preset has; the archive's own name only needs to be free in the bank.
        const auto nameTaken = [&](const PresetData& candidate) {
            return Occupied(ImportedFilePath(manager, candidate.id)) ||
                   (browser != nullptr && browser->PresetKnown(candidate.id, true) == Known::kYes) ||
                   (browser != nullptr && candidate.id.name != original &&
                    browser->PresetNameKnown(candidate.id.name) == Known::kYes);
        };
        const auto takeFreeName = [&] {
            int& number = nextNumbers.try_emplace(base, 1).first->second;
            while (number <= mostNumber) {
                record.id.name = base + "_" + std::to_string(number++);
                if (!nameTaken(record))
                    return true;
            }
            return false;
        };
        if (nameTaken(record) && !takeFreeName()) {
            report.notWritten.emplace_back(original, "no free preset name was found beside " + base);
            continue;
        }
        manager.SetBrowserRefreshDeferred(true);
        // Written only where nothing is: a file that appeared meanwhile (another instance's) stays,
        // and the preset takes the next free name.
        auto [path, saved] = manager.SaveNewPresetFileAndUpdatePresetList(record, 0, skipVersionRefresh);
        while (!saved && manager.LastSaveFoundTaken() && takeFreeName()) {
            manager.SetBrowserRefreshDeferred(true);
            std::tie(path, saved) = manager.SaveNewPresetFileAndUpdatePresetList(record, 0, skipVersionRefresh);
        }
        const std::string why = manager.GetLastSaveFailure();
        if (saved && why.empty())
            continue;
        // A failure told after the row went in (a sync that failed once the commit was written) is
        // no failure: what the database holds now decides, and an answer it cannot give keeps the file.
        const Known recorded = saved && browser != nullptr ? browser->PresetKnown(record.id, true) : Known::kNo;
        if (recorded == Known::kYes)
            continue;
        OLOG("preset", CLog::kError, "Import : could not save " + record.id.ToLogString() + ": " + why);
        std::string reason = why.empty() ? std::string("its file could not be written") : why;
        // Written but not listed: the file this import wrote goes again (only that file: whatever
        // took its name since is not the import's), so that what is listed is what is on disk.
        const WrittenFile& written = manager.GetLastSavedFile();
        std::string left;
        if (saved && recorded == Known::kUnknown)
            reason += "; its file stays and is listed at the next start";
        else if (saved && !path.empty() && written.IsAt(path) && !written.RemoveFrom(path, left))
            reason += "; its file stays (" + left + ") and is listed at the next start";
        report.notWritten.emplace_back(record.id.name, std::move(reason));
    }
    manager.SetBrowserRefreshDeferred(false);
    if (browser != nullptr)
        browser->UpdateSmartFilledControllers(1);
    if (report.Whole())
        filesAhead.CaughtUp();
    return report;
}

} // namespace Ondrel
