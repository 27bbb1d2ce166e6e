/*
 * Converts the project archives of the older format into playlists with their own copies of the
 * presets. Each archive is unpacked beside itself, its playlist XML is parsed, a free project name
 * is chosen, and the readable presets are planned as moves and then copied. A project that fails
 * at one of these steps is logged and skipped, so the others still come through. Once all projects
 * have been tried, the legacy folder is zipped as a backup and deleted, in that order. The steps
 * pass their results on through the playlists and the list of moves.
 */
#include "UserPresets/PlaylistLegacyImporter.h"

#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/StoredPath.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "text/StringUtils.h"
#include "UserPresets/LegacyArchiveExtractor.h"
#include "UserPresets/ZipDirectoryReader.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"
#include "files/BoundedFileStream.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

namespace Names = Ondrel::JuceOndrelLib::LegacyPlaylist;
const std::string kProjects(Names::kProjects);
const std::string kPlaylistFile(Names::kConcertFile);

// 16 * 1024 * 1024 is 16777216 bytes; a file of exactly that size is still accepted.
constexpr uintmax_t kMaxPlaylistFileBytes = 16U * 1024U * 1024U;
// Inclusive: MakeProjectNameUnique visits ids 0 to 104, which is 105 folders.
constexpr uint32_t kLastCatalogueId = 104;
// Folder below the presets folder that receives the copies of every imported project.
constexpr const char* kOwnInstrumentFolder = "Orvex V3";

// Gives the category and number, such as "system:2", which does not depend on the system's
// language as a message text may.
std::string ErrorCodeText(const std::error_code& error)
{
    return std::string(error.category().name()) + ":" + std::to_string(error.value());
}

// The archive's entries are counted and their declared sizes summed before
// anything is written: a project archive is small, a bomb is refused.
void CheckArchiveBounds(const std::string& archivePath)
{
    BoundedFileStream stream(archivePath, PlaylistLegacyImporter::kMaxArchiveBytes);
    if (stream.GetStatus() != BoundedFile::Status::kRead)
        throw Poco::RuntimeException("archive not read: " + stream.Refusal());
    const ZipDirectoryReader archive(stream, PlaylistLegacyImporter::kMaxArchiveEntries);
    uintmax_t total = 0;
    for (const ZipDirectoryReader::Entry& entry : archive.Entries()) {
        // The sum is compared after each entry, so the loop ends at the first one that passes the
        // limit.
        total += entry.uncompressedSize;
        if (total > PlaylistLegacyImporter::kMaxExtractedBytes)
            throw Poco::RuntimeException("archive holds too many or too large entries");
    }
}

} // namespace

PlaylistLegacyImporter::PlaylistLegacyImporter(std::string resourcesFolder, std::string presetsFolder)
    : mResourcesFolder(std::move(resourcesFolder)), mPresetsFolder(std::move(presetsFolder))
{
}

// True means that there was nothing to import or that backup and cleanup went through; it does not
// say that each project was imported, since a skipped project leaves no entry in result. False
// means that no archive was found, or that the backup or the final deletion failed.
bool PlaylistLegacyImporter::ImportLegacyPXN(LegacyProjects& result)
{
    // Without a resources folder there is no legacy folder either.
    if (mResourcesFolder.empty())
        return true;
    const std::string projects = (fs::path(mResourcesFolder) / kProjects).string();
    // The project info file is what marks the folder as a legacy one; without it the folder is
    // left untouched.
    if (!fs::exists(fs::path(projects) / Names::kProjectInfo))
        return true;
    std::vector<std::string> names = GetAvailableProjectsPXN(projects);
    if (names.empty()) {
        OLOG("init", CLog::kError, " [ImportLegacyPXN::GetAvailableProjectsPXN] No project detected " + projects);
        return false;
    }
    // Taken by reference because MakeProjectNameUnique may change the name further down.
    for (std::string& name : names) {
        if (name == kDemoProject)
            continue;
        const std::string archive = (fs::path(projects) / (name + ".pvplst")).string();
        if (!fs::exists(archive)) {
            OLOG("init", CLog::kError,
                 "[ImportLegacyPXN] Can't load project " + name + ". File not found: " + archive);
            continue;
        }
        // The name becomes a folder name below projects and later below the presets folder, so it
        // has to pass before the first path is unpacked or cleared with it.
        if (!PresetFolders::IsSafePathComponent(name)) {
            OLOG("init", CLog::kError, "[ImportLegacyPXN] Refused project name: " + name);
            continue;
        }
        if (!UnzipAndRenameProject(projects, name))
            continue;
        const std::string extraction = projects + "/" + name;
        // For a project "Foo" this is projects/Foo/Foo.pvplst/ followed by the playlist folder;
        // the inner "Foo.pvplst" is the name UnzipAndRenameProject gives the unpacked project.
        const std::string playlistFolder = extraction + "/" + name + ".pvplst" + "/" + std::string(Names::kPlaylist);
        const std::string file = playlistFolder + "/" + kPlaylistFile;
        if (!fs::exists(file)) {
            OLOG("init", CLog::kError,
                 std::string("[ImportLegacyPXN] Can't find ") + kPlaylistFile + " For project: " + archive);
            continue;
        }
        std::vector<LegacyPlaylist> playlists;
        if (!ParseFromFile(file, playlists))
            continue;
        // Has to come after the paths above, which point at the folder unpacked under the old
        // name, and before the moves are planned, whose destinations contain the new one.
        MakeProjectNameUnique(name);
        std::vector<PresetToMove> moves;
        if (!UpdatePathPresetToMove(playlistFolder, name, playlists, moves))
            continue;
        // The result is filled in after the copies exist, because the playlists already refer to
        // the new files by full path.
        if (!CopyPlaylists(moves))
            continue;
        // Removes the unpacked working folder, so the backup below holds this project's archive
        // without a second, unpacked copy.
        ClearPath(extraction);
        result[name] = std::move(playlists);
    }
    // A failed backup returns before the deletion, so the legacy folder stays on disk.
    if (!BackupFolder(projects, (fs::path(mResourcesFolder) / Names::kProjectsBackup).string(), kProjects))
        return false;
    return ClearPath(projects);
}

// Lists the archives by name without extension: "Live.Set.pvplst" gives "Live.Set". The comparison
// is case-sensitive. A file system error is logged and the names found so far are returned, so the
// caller sees an empty list when nothing could be read.
std::vector<std::string> PlaylistLegacyImporter::GetAvailableProjectsPXN(const std::string& projectsFolder) const
{
    std::vector<std::string> names;
    try {
        if (!fs::exists(projectsFolder)) {
            OLOG("init", CLog::kError,
                 " [ImportLegacyPXN::GetAvailableProjectsPXN] Project folder does not exist." + projectsFolder);
            return names;
        }
        for (const auto& entry : fs::directory_iterator(projectsFolder)) {
            if (entry.path().extension() == ".pvplst")
                names.push_back(entry.path().stem().string());
        }
    } catch (const fs::filesystem_error& error) {
        OLOG("init", CLog::kError,
             std::string(" [ImportLegacyPXN::GetAvailableProjectsPXN] Failed to find/create project directory: ") +
                 error.what());
    }
    return names;
}

// Unpacks projects/name.pvplst into projects/name and gives the project inside a predictable name,
// from which ImportLegacyPXN builds its paths. A failed extraction removes the folder again.
bool PlaylistLegacyImporter::UnzipAndRenameProject(const std::string& projectsFolder, const std::string& name) const
{
    const std::string extraction = projectsFolder + "/" + name;
    // Leftovers of an earlier run would otherwise mix with the new files. A folder that does not
    // exist is fine for ClearPath.
    ClearPath(extraction);
    const std::string archive = (fs::path(projectsFolder) / (name + ".pvplst")).string();
    try {
        // Runs before the folder is created, so an archive refused here leaves nothing behind.
        CheckArchiveBounds(archive);
        fs::create_directories(extraction);
        // An entry whose name leaves the folder is left out and logged; the
        // rest is extracted, counting the bytes really inflated.
        LegacyArchiveExtractor(kMaxExtractedBytes, kMaxArchiveEntries).Extract(archive, extraction);
    } catch (const Poco::Exception& error) {
        OLOG("init", CLog::kError,
             " [ImportLegacyPXN::UnzipAndRenameProject] Failed to unzip " + archive + " ERROR CODE : " +
                 error.displayText());
        ClearPath(extraction);
        return false;
    } catch (const std::exception& error) {
        OLOG("init", CLog::kError,
             " [ImportLegacyPXN::UnzipAndRenameProject] Failed to unzip " + archive + " ERROR CODE : " + error.what());
        ClearPath(extraction);
        return false;
    }
    // Looks at the top level of the unpacked folder only. When nothing there matches, the method
    // still returns true, and the caller's check for the playlist file reports the project.
    for (const auto& entry : fs::directory_iterator(extraction)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".pvplst" && extension != Names::kConcertExtension)
            continue;
        // The inner folder may carry another name than the archive, for example when the user
        // renamed the file, hence the fixed target. Renaming an entry that already has this name
        // does nothing.
        const std::string target = extraction + "/" + name + ".pvplst";
        OLOG("init", CLog::kNotice,
             " [ImportLegacyPXN::UnzipAndRenameProject] Renaming " + entry.path().string() + " To " + StringUtils::AmpersandQuoted(target));
        std::error_code error;
        fs::rename(entry.path(), target, error);
        if (error) {
            OLOG("init", CLog::kNotice,
                 " [ImportLegacyPXN::UnzipAndRenameProject] Cannot rename imported project folder from " +
                     entry.path().string() + " to " + target + error.message());
            return false;
        }
    }
    return true;
}

// Reads the playlists with their presets in document order. Errors are turned into a logged false,
// so no exception reaches the import loop; outInfo may then hold the playlists read before the
// error, and the caller drops it.
bool PlaylistLegacyImporter::ParseFromFile(const std::string& file, std::vector<LegacyPlaylist>& outInfo)
{
    OLOG("init", CLog::kInfo, " [ImportLegacyPXN::ParseFromFile] Opening playlist XML file : " + file);
    try {
        if (!fs::exists(file)) {
            OLOG("init", CLog::kInfo, " [ImportLegacyPXN::ParseFromFile] File not found : " + file);
            return false;
        }
        // Checked before parsing, so that an oversized file is not loaded into memory.
        if (fs::file_size(file) > kMaxPlaylistFileBytes)
            throw std::runtime_error("playlist file too large");
        // root and the nodes below it belong to this document, so it has to live until the loops
        // are done.
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = nullptr;
        if (xml_tools::ParseFile(file, document, buffer, false))
            root = document->first_node("rootnode");
        // Covers both a file that does not parse and one without a "rootnode" element.
        if (root == nullptr) {
            OLOG("init", CLog::kError, " [ImportLegacyPXN::ParseFromFile] Error on opening playlist XML file : " + file);
            return false;
        }
        int32_t i = 0;
        for (const auto* node = root->first_node(Names::kPlaylistElement.data()); node != nullptr;
             node = node->next_sibling(Names::kPlaylistElement.data()), ++i) {
            // Tested before the append, so exactly kMaxPlaylists are allowed. One more throws and
            // loses the whole project instead of cutting the list short.
            if (outInfo.size() >= kMaxPlaylists)
                throw std::runtime_error("too many playlists");
            const auto* name = node->first_attribute("name");
            XMLUtils::ThrowIfAttributeMissing(name, __FILE__, __LINE__, "name", "");
            const auto* notes = node->first_attribute("notes");
            // The index is the position among the playlist elements, starting at 0. The name is
            // required, the notes may be missing and become empty.
            Legacy::LegacyPlaylist playlist{i, name->value(), notes != nullptr ? notes->value() : "", {}};
            int32_t j = 0;
            for (const auto* preset = node->first_node("preset"); preset != nullptr;
                 preset = preset->next_sibling("preset"), ++j) {
                if (playlist.presets.size() >= kMaxPresetsPerPlaylist)
                    throw std::runtime_error("too many presets in playlist " + playlist.name);
                const auto* path = preset->first_attribute("path");
                XMLUtils::ThrowIfAttributeMissing(path, __FILE__, __LINE__, "path", "");
                const auto* presetName = preset->first_attribute("name");
                const std::string pathText = path->value();
                const size_t slash = pathText.rfind('/');
                // Without a "name" attribute the last part of the path serves as file name:
                // "Keys/Lead" gives "Lead", and a path without a slash is used whole. The random
                // id gives each preset its own destination folder, so two presets of the same name
                // in one playlist do not overwrite each other.
                playlist.presets.push_back(
                    {j, pathText,
                     presetName != nullptr ? presetName->value()
                                           : (slash == std::string::npos ? pathText : pathText.substr(slash + 1)),
                     StringUtils::RandomHexString("%%%%-%%%%-%%%%-%%%%")});
            }
            outInfo.push_back(std::move(playlist));
        }
    } catch (const std::exception& error) {
        OLOG("init", CLog::kError,
             "[ImportLegacyPXN::ParseFromFile][XML] Error on parse playlist file " + file + " : " + error.what());
        return false;
    } catch (...) {
        OLOG("init", CLog::kError, "[ImportLegacyPXN::ParseFromFile][XML] Error on parse playlist file " + file);
        return false;
    }
    // A file without playlists counts as a failure; a playlist without presets is kept and does
    // not.
    if (outInfo.empty()) {
        OLOG("init", CLog::kError,
             "[ImportLegacyPXN::ParseFromFile] Failed to parse playlist file, outInfo is empty" + file);
        return false;
    }
    return true;
}

// Appends a number until no instrument's playlists folder has an entry of that name. A change made
// for one id may clash with an id already checked, so passes repeat until one goes through without
// a change.
void PlaylistLegacyImporter::MakeProjectNameUnique(std::string& name) const
{
    int n = 0;
    const auto taken = [this](uint32_t id, const std::string& candidate) {
        return fs::exists(mPresetsFolder + "/" + InstrumentCatalogue::GetFullName(id, true) + "/" + std::string(kPlaylists) + "/" +
                          candidate);
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (uint32_t id = 0; id <= kLastCatalogueId; ++id) {
            if (!taken(id, name))
                continue;
            std::string candidate;
            // The counter runs on across ids, and the suffix is added to the current name. If
            // "Foo" is taken for id 0, the name becomes "Foo (1)"; if that is taken for id 1, it
            // becomes "Foo (1) (2)".
            do {
                ++n;
                candidate = name + " (" + std::to_string(n) + ")";
            } while (taken(id, candidate));
            name = candidate;
            changed = true;
        }
    }
}

// Plans the copies without touching the disk and points each planned entry at its future file.
// CopyPlaylists must succeed before the playlists are used.
bool PlaylistLegacyImporter::UpdatePathPresetToMove(const std::string& playlistFolder, const std::string& projectName,
                                                    std::vector<LegacyPlaylist>& playlists,
                                                    std::vector<PresetToMove>& moves) const
{
    // Names become folder and file names: one that is not a single path
    // component, or an entry path leaving its playlist's folder, is dropped.
    std::erase_if(playlists, [](const LegacyPlaylist& playlist) {
        if (PresetFolders::IsSafePathComponent(playlist.name))
            return false;
        OLOG("init", CLog::kError, "[ImportLegacyPXN::UpdatePathPresetToMove] Refused playlist name: " + playlist.name);
        return true;
    });
    // Runs after the refused playlists are gone, since the playlist name goes straight into the
    // folder path.
    for (LegacyPlaylist& playlist : playlists) {
        const std::string folder = playlistFolder + "/" + playlist.name;
        std::erase_if(playlist.presets, [&folder](const Legacy::LegacyPlaylistPreset& entry) {
            // Both halves matter: the name is used below the destination and the path below the
            // source folder. An entry path may contain subfolders as long as the result stays
            // below the playlist's folder.
            if (PresetFolders::IsSafePathComponent(entry.name) && entry.path.find('\0') == std::string::npos &&
                !fs::path(entry.path).is_absolute() && IsPathBelow(folder + "/" + entry.path, folder))
                return false;
            OLOG("init", CLog::kError,
                 "[ImportLegacyPXN::UpdatePathPresetToMove] Refused preset entry: " + entry.path + " (" + entry.name +
                     ")");
            return true;
        });
        for (Legacy::LegacyPlaylistPreset& entry : playlist.presets) {
            const std::string source = folder + "/" + entry.path;
            PresetData record;
            // The record is read to find out whether the preset loads and is then dropped; what
            // gets copied is the source file itself.
            if (!PresetData::ReadPresetFile(source, record, kCheckFileSystem | kUpgrade)) {
                OLOG("init", CLog::kWarning,
                     "[ImportLegacyPXN::UpdatePathPresetToMove] Preset " + source + " could not be read");
                continue;
            }
            // For project "Foo", playlist "Set" and preset "Lead" the copy ends up in Foo/Set/,
            // then the entry's id, then Lead, below the playlists folder of the instrument folder.
            const std::string destination = mPresetsFolder + "/" + kOwnInstrumentFolder + "/" + std::string(kPlaylists) + "/" +
                                            projectName + "/" + playlist.name + "/" + entry.id;
            const std::string copy = destination + "/" + entry.name;
            moves.push_back({source, destination, copy});
            entry.path = copy;
        }
    }
    // With nothing to copy the project is given up, so no empty project reaches the result.
    if (moves.empty()) {
        OLOG("init", CLog::kWarning, "[ImportLegacyPXN::UpdatePathPresetToMove] No preset to move from playlists ");
        return false;
    }
    return true;
}

// Copies in the planned order and stops at the first failure; files copied before it stay where
// they are.
bool PlaylistLegacyImporter::CopyPlaylists(const std::vector<PresetToMove>& moves)
{
    for (const PresetToMove& move : moves) {
        // With an error code passed in, creating the folder and copying report failure through it
        // instead of throwing, which allows a log line naming both paths.
        std::error_code error;
        if (!fs::exists(move.destinationFolder)) {
            fs::create_directories(move.destinationFolder, error);
            if (error) {
                OLOG("init", CLog::kError,
                     "[ImportLegacyPXN::CopyPlaylists] Couldn't create directory : " + move.destinationFolder + " " +
                         ErrorCodeText(error));
                return false;
            }
        }
        fs::copy_file(move.source, move.destinationFile, fs::copy_options::overwrite_existing, error);
        if (error) {
            OLOG("init", CLog::kError,
                 "[ImportLegacyPXN::CopyPlaylists] Couldn't copy file : \n" + move.source + " to \n" +
                     move.destinationFile + " " + ErrorCodeText(error));
            return false;
        }
    }
    // A second pass confirms that each copy is really there before the caller drops the unpacked
    // originals.
    for (const PresetToMove& move : moves) {
        if (!fs::exists(move.destinationFile)) {
            OLOG("init", CLog::kError, "[ImportLegacyPXN::CopyPlaylists] File doesn't exist : \n" + move.destinationFile);
            return false;
        }
    }
    return true;
}

// Builds the zip in memory and writes it out in one step, so a failure while compressing does not
// touch an existing backup. The entries are placed below innerName inside the archive.
bool PlaylistLegacyImporter::BackupFolder(const std::string& folder, const std::string& archivePath,
                                          const std::string& innerName)
{
    std::ostringstream stream;
    Poco::Zip::Compress compress(stream, true);
    compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                          Poco::Zip::ZipCommon::CL_MAXIMUM, false, Poco::Path(innerName).makeDirectory());
    // Closing writes the zip's central directory, so it must happen before the stream's contents
    // are taken.
    compress.close();
    if (!stream || !ReplaceFileContents(archivePath, stream.str())) {
        OLOG("init", CLog::kError, "[ImportLegacyPXN::BackupFolder] Couldn't archive : \n" + archivePath);
        return false;
    }
    return true;
}

// Deletes the folder with everything in it. True means that it is gone afterwards, including when
// it did not exist; this lets UnzipAndRenameProject call it before the first extraction.
bool PlaylistLegacyImporter::ClearPath(const std::string& folder)
{
    if (!fs::exists(folder)) {
        OLOG("init", CLog::kNotice, "[ImportLegacyPXN::ClearPath] The directory doesn't exist : " + StringUtils::AmpersandQuoted(folder));
        return true;
    }
    try {
        fs::remove_all(folder);
    } catch (const fs::filesystem_error& error) {
        OLOG("init", CLog::kError,
             "[ImportLegacyPXN::ClearPath] Failed to delete old playlist directory : " + folder + ": " + error.what());
        return false;
    } catch (...) {
        OLOG("init", CLog::kError,
             "[ImportLegacyPXN::ClearPath] Failed to delete old playlist directory (Unknown Error) : " + StringUtils::AmpersandQuoted(folder));
        return false;
    }
    // Success is judged by the folder's absence and not just by the lack of an exception.
    if (fs::exists(folder)) {
        OLOG("init", CLog::kError,
             "[ImportLegacyPXN::ClearPath] Failed to delete old playlist directory : " + StringUtils::AmpersandQuoted(folder));
        return false;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
