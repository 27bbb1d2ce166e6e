#include "Remote/ConsolePresetFileCommands.h"

#include "files/BoundedFile.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/archive/SysexConversion.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/manager/PresetSaveValidation.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/playlists/PlaylistArchive.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SaveRequest.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsolePresetAccess.h"
#include "text/ValidUtf8.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

namespace fs = std::filesystem;

const char* const kNoBrowser = "The preset Browser Controller hasn't been created yet";
const char* const kNoPresetManager = "Error: no preset manager";
const char* const kNotSaved = "Error: could not save the preset";
// The browser's bank kind for user and factory banks alike.
constexpr int kBothBankKinds = 2;

// A save's answer: "saved" only once its file is written and the browser lists it.
std::string SaveAnswer(IPresetManager& manager, const PresetDataId& identity, bool written)
{
    const std::string& why = manager.GetLastSaveFailure();
    // Saved means in the file and in the browser's list: without a browser it is in the file only.
    if (written && why.empty() && manager.FindPresetBrowserController() == nullptr)
        return "Error: the preset file was written, but the preset browser is not available: " +
               (manager.GetBrowserAbsence().empty() ? std::string("it was not made") : manager.GetBrowserAbsence());
    // Read back: "saved" only for a preset the browser lists.
    if (written && why.empty() && manager.GetPresetBrowserController()->GetModel().GetPresetFilePath(identity, true).empty())
        return "Error: the preset file was written, but the preset database does not list it: " +
               manager.GetPresetBrowserController()->GetDatabaseFailure();
    if (written && why.empty())
        return "saved";
    if (written)
        return "Error: the preset file was written, but " + why;
    return why.empty() ? std::string(kNotSaved) : kNotSaved + (": " + why);
}

JuceOndrelLib::PresetBrowserController& BrowserOf(IPresetManager* manager)
{
    if (manager == nullptr)
        throw std::runtime_error(kNoBrowser);
    return *manager->GetPresetBrowserController();
}

// A regular file (no device, pipe or folder, whose reading could block or never end) of at most
// maxBytes; links are followed, the target is what gets read.
bool IsBoundedRegularFile(const std::string& path, std::uintmax_t maxBytes)
{
    return BoundedFile::Check(path, maxBytes) == BoundedFile::Status::kRead;
}

bool EqualsIgnoringCase(const std::string& text, const std::string& other)
{
    return text.size() == other.size()
        && std::equal(text.begin(), text.end(), other.begin(), [](char left, char right) {
               return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
           });
}

// A bank or preset name becomes one folder or file name below the preset folders.
// A bank or preset name from another process: one path component, as the browser wants it, and
// valid UTF-8, since it is stored, shown and written into preset files.
bool IsOnePathComponent(const std::string& name, std::size_t maxLength)
{
    return name.size() <= maxLength && PresetFolders::IsSafePathComponent(name) && StringUtils::ValidUtf8(name) == name;
}

// Why a bank or preset name from another process cannot be one folder or file name below the preset
// folders, in the save dialog's words; empty when it can.
std::string PathComponentRefusal(const std::string& kind, const std::string& name, std::size_t maxLength)
{
    if (name.size() > maxLength)
        return "This " + kind + " name is longer than " + std::to_string(maxLength) + " bytes.";
    if (StringUtils::ValidUtf8(name) != name)
        return "This " + kind + " name is not valid UTF-8.";
    if (!PresetFolders::IsSafePathComponent(name))
        return "This " + kind + " name cannot hold a slash or a backslash.";
    return {};
}

// A relative path would land wherever the host application happens to run.
bool IsAbsolute(const std::string& path)
{
    return fs::path(path).is_absolute();
}

constexpr const char* kNotAbsolute = ": the path must be absolute";

} // namespace

ConsolePresetFileCommands::ConsolePresetFileCommands(const ConsoleCommandTable& commands, ConsolePresetAccess& access,
                                                     std::chrono::seconds playlistImportLimit)
    : mCommands(commands)
    , mAccess(access)
    , mPlaylistImportLimit(playlistImportLimit)
{
}

void ConsolePresetFileCommands::Register(ConsoleCommandTable& table)
{
    table.Bind("import", [this](const ConsoleTokens& tokens) { return ImportFile(tokens); });
    table.Bind("export", [this](const ConsoleTokens& tokens) { return ExportBank(tokens); });
    table.Bind("save", [this](const ConsoleTokens& tokens) { return SaveInPlace(tokens); });
    table.Bind("saveas", [this](const ConsoleTokens& tokens) { return SaveAs(tokens); });
    table.Bind("saveto", [this](const ConsoleTokens& tokens) { return SaveTo(tokens); });
    table.Bind("deletebank", [this](const ConsoleTokens& tokens) { return RemoveBank(tokens); });
}

std::string ConsolePresetFileCommands::UsageError(const std::string& name) const
{
    return "Error: incorrect number of arguments in command '" + name + "'.\nusage:\n" + mCommands.Get(name).usage;
}

std::string ConsolePresetFileCommands::ImportPlaylist(IPresetManager& manager, const std::string& path)
{
    auto* playlists = dynamic_cast<JuceOndrelLib::PlaylistController*>(BrowserOf(&manager).GetPlaylistController());
    const std::string failed = "Error: Couldn't import playlist";
    if (playlists == nullptr)
        return failed + ": " + path + ": this browser keeps no playlists";
    // Refused at once, with the reason (a huge or sparse file's size), before any task starts.
    if (const std::string refusal = JuceOndrelLib::PlaylistArchive::Refusal(path); !refusal.empty())
        return failed + ": " + refusal;
    // Shared with the completion, which a later poll (the browser's timer) runs after a timeout.
    const auto result = std::make_shared<std::optional<bool>>();
    if (!playlists->Import(path, [result](bool succeeded) { *result = succeeded; }))
        return failed + ": " + path + ": another playlist import is under way; import it again once that one has ended";
    // The import runs on a task of its own; its end is collected here rather than by its timer.
    const auto deadline = std::chrono::steady_clock::now() + mPlaylistImportLimit;
    while (!playlists->PollImport()) {
        if (std::chrono::steady_clock::now() > deadline)
            return failed + " now: " + path + ": the import did not end within " + std::to_string(mPlaylistImportLimit.count()) +
                   " seconds; it goes on, and the playlist is listed once it has ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (result->value_or(false))
        return {};
    const std::string& why = playlists->GetLastImportFailure();
    return why.empty() ? failed : failed + ": " + why;
}

std::string ConsolePresetFileCommands::ImportFile(const ConsoleTokens& tokens)
{
    if (tokens.Size() != 2)
        return UsageError(tokens.Get(0));
    const std::string& path = tokens.Get(1);
    if (path.empty())
        return "Error: no file to import: the path is empty";
    // The extension of the file's name (not of a folder on its way) says what the file holds.
    const std::string extension = fs::path(path).extension().string();
    if (extension.empty())
        return "Error: Couldn't import " + path + ": its name has no extension, which tells what the file holds (.syx a SysEx dump, "
            + JuceOndrelLib::PlaylistController::GetPlaylistFileExtension()
            + " a playlist, any other a preset or bank archive such as .vanx)";
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    if (!IsAbsolute(path))
        return "Error: An error occurred while importing " + path + kNotAbsolute;
    JuceOndrelLib::PresetBrowserController& browser = BrowserOf(manager);

    if (browser.GetPlaylistController() != nullptr
        && extension == JuceOndrelLib::PlaylistController::GetPlaylistFileExtension())
        return ImportPlaylist(*manager, path);

    if (EqualsIgnoringCase(extension, ".syx")) {
        std::vector<PresetData> imported;
        std::error_code error;
        if (fs::exists(path, error))
            manager->AddStatisticsEvent("Preset", "Import Sysex", 1);
        const std::string refusal = SysexConversion::Convert(*manager, path, "User", imported);
        return refusal.empty() ? std::string() : "Error: " + refusal;
    }

    manager->AddStatisticsEvent("Preset", "Import Files", 1);
    const std::string failed = "Error: An error occurred while importing " + path;
    std::string refusal;
    try {
        std::vector<PresetData> presets;
        std::vector<PresetDataId> incomplete;
        PresetArchiveTransfer::NamedReasons notRead;
        // The transfer itself refuses anything but a regular file of bounded size.
        // An archive that holds no preset is no archive of presets either.
        if (!PresetArchiveTransfer::Import(*manager, path, presets, incomplete, &refusal, &notRead))
            return refusal.empty() ? failed : failed + ": " + refusal;
        if (presets.empty() && notRead.empty())
            return failed + ": it holds no preset";
        // Every preset not written is named with why, those whose carried files were not written too;
        // done only when each one is listed.
        PresetArchiveTransfer::ImportReport report = PresetArchiveTransfer::AddPresetsToDataBase(*manager, presets, true);
        report.AddNotRead(notRead);
        if (!report.Whole())
            return "Error: " + report.Describe(path);
    } catch (const std::exception& exception) {
        return refusal.empty() ? failed + ": " + exception.what() : failed + ": " + refusal;
    }
    return {};
}

std::string ConsolePresetFileCommands::ExportBank(const ConsoleTokens& tokens)
{
    if (tokens.Size() != 3)
        return UsageError(tokens.Get(0));
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    JuceOndrelLib::PresetBrowserController& browser = BrowserOf(manager);
    const std::string& bank = tokens.Get(1);
    const std::string& path = tokens.Get(2);
    const std::string failed = "Error : Something went wrong during the export of bank " + bank + " : ";
    if (!IsAbsolute(path))
        return failed + "the path must be absolute: " + path;
    // Nothing at the path is replaced, not even through a link.
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error)))
        return failed + "This file is already existing, delete it before exporting: " + path;
    // Done only when every preset of the bank is in the archive; one that could not be read is named,
    // and a bank with nothing to export says why.
    std::string nothing;
    PresetArchiveTransfer::ExportSelection selection =
        PresetArchiveTransfer::ReadBankForExport(*manager, browser, bank, kBothBankKinds, true, nothing);
    if (!nothing.empty())
        return failed + nothing;
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kInfo, "Exporting bank ", bank, " with ",
        selection.presets.size(), " presets to -> ", path);
    // Told before the presets move into the archive: the text counts them.
    const std::string partly = selection.Whole() ? std::string() : failed + selection.Describe();
    const PresetArchiveTransfer::ExportResult result =
        PresetArchiveTransfer::Export(*manager, path, std::move(selection.presets));
    if (!result.success)
        return failed + result.message;
    return partly.empty() ? "Export ok !" : partly;
}

std::string ConsolePresetFileCommands::SaveInPlace(const ConsoleTokens& /*tokens*/)
{
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    // Without a browser this throws why, as every browser command answers.
    JuceOndrelLib::PresetBrowserController* browser = &BrowserOf(manager);
    // Over its own file, as the editor's Save does, with or without the editor open.
    JuceOndrelLib::SaveRequest request;
    PresetDataId identity = browser->PrepareSaveCurrentPreset(request);
    if (request.saveAs) {
        // Named, since a saveas leaves the preset it copied the current one.
        std::string answer = kNotSaved;
        answer += identity.isFactory ? ": the current preset " + identity.name + " of the bank " + identity.bank +
                                           " is a factory preset, which is not saved over"
                                     : std::string(": the current preset has no bank and name of its own yet");
        answer += "; save it under a name with saveas bank name";
        return answer;
    }
    identity.timestamp = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    const bool written = browser->SavePresetWithIdentity(identity, static_cast<unsigned>(std::max(0, request.part)));
    return SaveAnswer(*manager, identity, written);
}

std::string ConsolePresetFileCommands::SaveAs(const ConsoleTokens& tokens)
{
    if (tokens.Size() < 3)
        return "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank instrument";
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    PresetData copy = manager->GetCurrentPreset();
    copy.id.bank = tokens.Get(1);
    copy.id.name = tokens.Get(2);
    // A factory preset in sound-design mode, a user preset otherwise, whatever the current one is.
    copy.id.isFactory = manager->IsSoundDesignMode();
    // Names the save dialog refuses are refused here too, in its words, and so are names that would
    // not stay one folder or file name below the preset folders.
    std::string why = ValidatePresetSaveNames(*manager, copy.id).message;
    for (const auto& [kind, text] : {std::pair{"bank", &copy.id.bank}, std::pair{"preset", &copy.id.name}})
        if (why.empty())
            why = PathComponentRefusal(kind, *text, kMaxNameLength);
    if (!why.empty())
        return kNotSaved + (": " + why);
    const bool written = manager->SavePreset(copy, 0, false);
    return SaveAnswer(*manager, copy.id, written);
}

std::string ConsolePresetFileCommands::SaveTo(const ConsoleTokens& tokens)
{
    const std::string& path = tokens.Get(1);
    if (path.empty())
        return "Error: missing argument for command 'saveto'.\nusage: saveto filepath";
    const std::string failed = "Error: could not write " + path;
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return failed;
    if (!IsAbsolute(path))
        return failed + kNotAbsolute;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::exists(status)) {
        // Only a preset file is replaced: a client must not turn the command into a way to
        // overwrite any file of the user.
        if (fs::is_directory(status))
            return failed + ": it is a directory";
        if (!fs::is_regular_file(status))
            return failed + ": it is not a regular file";
        PresetData existing;
        if (!IsBoundedRegularFile(path, kMaxReplacedPresetBytes) || !PresetData::ReadPresetFile(path, existing, kReadPlain))
            return failed + ": it is no preset file, and only a preset file is replaced";
    }
    PresetData current = manager->GetCurrentPreset();
    if (PresetData::WritePresetFile(path, current))
        return {};
    const std::string& why = PresetData::LastWriteFailure();
    return why.empty() ? failed : failed + ": " + why;
}

std::string ConsolePresetFileCommands::RemoveBank(const ConsoleTokens& tokens)
{
    if (tokens.Size() != 2)
        return "Error: incorrect number of arguments in command 'deletebank'.\n";
    JuceOndrelLib::PresetBrowserController& browser = BrowserOf(mAccess.PresetManager());
    const std::string& bank = tokens.Get(1);
    const std::string failed = "Error: could not delete bank " + StringUtils::ValidUtf8(bank, kMaxNameLength);
    // What the browser refuses as a bank name is refused here too, and said so.
    if (!IsOnePathComponent(bank, kMaxNameLength))
        return failed + ": not a bank name";
    if (browser.DeleteBank(bank))
        return "Deleted bank " + bank + (browser.GetLastBankNote().empty() ? "" : ", but " + browser.GetLastBankNote());
    if (const std::string& why = browser.GetLastBankFailure(); !why.empty())
        return failed + ": " + why;
    // A bank that is not there is gone as asked; one that stays (the factory bank) is not.
    const std::vector<std::string> banks = browser.GetBankNames(kBothBankKinds);
    if (std::find(banks.begin(), banks.end(), bank) != banks.end())
        return failed;
    return "Deleted bank " + bank;
}

} // namespace Ondrel::WrapperLib
