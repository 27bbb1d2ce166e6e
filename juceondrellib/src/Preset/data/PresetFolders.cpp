/*
 * Works out where presets are read and written, and translates paths between the read-only factory
 * folder and the preset folder. Both roots derive from the data folder, and they are the same
 * folder when user files may be held there. The path translations ask for the location without
 * creating it, while GetPresetsFolder also creates and logs it. Nothing is cached, so each call
 * works the location out again.
 */
#include "PresetFolders.h"

#include <filesystem>
#include <system_error>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "files/PathUtils.h"
#include "PresetDataId.h"
#include "files/Resources.h"
#include "files/UserDataFolder.h"
#include "DeclarativeUI/builder/SharedConstants.h"

namespace Ondrel {
namespace {

std::string ProductName()
{
    return InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
}

// The error_code overload does not throw for a path that cannot be examined; such a path counts as
// missing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}


} // namespace

std::string PresetFolders::GetDataFolder()
{
    const std::string resources =
        PathUtils::RemoveTrailingSeparators(CSingleton<Resources>::GetInstance()->GetResourcesFolder());
    return PathUtils::GetParentFolder(resources);
}

std::string PresetFolders::GetFactoryFolder()
{
    return GetDataFolder() + "/preset";
}

std::string PresetFolders::LocatePresetsFolder()
{
    const std::string data = GetDataFolder();
    if (UserDataFolder::MayHoldUserFiles(data))
        return data + "/preset";
    return UserDataFolder::PerUserFolder(ProductName()) + "/preset";
}

std::string PresetFolders::GetPresetsFolder()
{
    const std::string folder = LocatePresetsFolder();
    // A folder that cannot be made (a read-only home) leaves the browser without a database; the
    // instrument loads all the same.
    std::error_code error;
    // create_directories also returns false when the folder already exists, so the error code
    // decides whether there is something to report.
    if (!Exists(folder) && !std::filesystem::create_directories(folder, error) && error)
        CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kWarning, "[CONF] The preset folder ", folder,
                                                 " cannot be made: ", error.message());
    CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kInfo, "[CONF] Presets located on ", folder);
    return folder;
}

std::string PresetFolders::GetDefaultPresetPath(const std::string& suffix)
{
    const std::string data = GetDataFolder();
    const std::string beside = data + "/tmp";
    // The tmp folder is tested before its parent, since it may accept files where the data folder
    // does not.
    const std::string folder = UserDataFolder::MayHoldUserFiles(beside) || UserDataFolder::MayHoldUserFiles(data)
                                   ? beside
                                   : UserDataFolder::PerUserFolder(ProductName()) + "/tmp";
    return folder + "/defaultpreset" + (InstrumentCatalogue::OwnIsEffect() ? suffix : std::string()) + ".pref";
}

bool PresetFolders::ClearTmpPresetsFolder()
{
    // remove_all returns the number of entries deleted, which is 0 when there was no tmp folder,
    // and throws if a deletion fails.
    return std::filesystem::remove_all(GetPresetsFolder() + "/tmp") > 0;
}

bool PresetFolders::IsSafePathComponent(const std::string& name)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would stop before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string PresetFolders::BuildPresetFilePath(const PresetDataId& identity, const std::string& root, bool factory)
{
    return (std::filesystem::path(root) / (factory ? std::string_view("Factory") : Ondrel::JuceOndrelLib::kUserBank) / identity.bank / identity.name).string();
}

std::string PresetFolders::InstrumentFolder(int instrumentId)
{
    // Negative ids are caught before the cast, which would turn -1 into a huge unsigned id.
    return instrumentId < 0 ? std::string()
                            : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(instrumentId), true);
}

std::string PresetFolders::ResolveReadPath(const std::string& path)
{
    const std::string factory = GetFactoryFolder();
    const std::string presets = LocatePresetsFolder();
    // With one shared folder there is no second place to look, and an existing user copy takes
    // precedence over the factory one.
    if (presets == factory || Exists(path))
        return path;
    const std::string relative = PathUtils::PartBelow(path, presets);
    if (relative.empty() || !Exists(factory + relative))
        return path;
    return factory + relative;
}

std::string PresetFolders::ToWritablePath(const std::string& path)
{
    const std::string factory = GetFactoryFolder();
    const std::string presets = LocatePresetsFolder();
    // An empty relative part means nothing to translate: either both folders are the same or the
    // path lies outside the factory folder.
    const std::string relative = presets == factory ? std::string() : PathUtils::PartBelow(path, factory);
    return relative.empty() ? path : presets + relative;
}

std::string PresetFolders::ToStoredPath(const std::string& path)
{
    const std::string relative = PathUtils::PartBelow(path, LocatePresetsFolder());
    // The factory folder is tried only when the path is not below the preset folder, so a preset's
    // stored path is the same from either root.
    return relative.empty() ? PathUtils::PartBelow(path, GetFactoryFolder()) : relative;
}

} // namespace Ondrel
