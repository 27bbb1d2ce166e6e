// The default preset a new instance starts with: chosen from the stored
// default, the featured presets and the factory folder, then read.
#include "VST3/controller/BaseController.h"

#include "files/BoundedFile.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFileBytes.h"
#include "Preset/data/PresetFolders.h"
#include "PresetManager/PresetManager.h"
#include "text/StringUtils.h"
#include "ControllerHostState.h"
#include "VST3/controller/ControllerLog.h"
#include "xml/XMLReader.h"

#include <rapidxml/rapidxml.hpp>

#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

// The instrument folder of this plug-in's presets.
std::string ProductFolder()
{
    return PresetFolders::InstrumentFolder(BaseController::kOwnInstrumentId);
}

// The first featured item for the bank: its path relative to the presets
// folder; nothing when the file is missing, unreadable or has no "rootnode".
bool FindFeaturedPreset(const std::string& featuredFile, const std::string& bank, std::string& presetPath)
{
    std::error_code error;
    if (!std::filesystem::exists(featuredFile, error))
        return false;
    try {
        const XMLReader reader(featuredFile);
        if (!reader.IsOk())
            return false;
        for (auto* item = reader.Root()->first_node("item"); item != nullptr; item = item->next_sibling("item")) {
            const auto* attribute = item->first_attribute("path");
            const std::string path = attribute != nullptr ? attribute->value() : "";
            std::vector<std::string> pieces;
            StringUtils::Split(path, pieces, "/", true);
            if (pieces.size() < 2 || pieces[0] != ProductFolder())
                continue;
            if (bank.empty() || (pieces.size() >= 3 && pieces[2] == bank)) {
                presetPath = path;
                return true;
            }
        }
    } catch (const std::exception&) {
        return false; // a malformed file counts as a reader failure
    }
    // The file was read and nothing matched: the factory folder decides.
    presetPath.clear();
    return true;
}

// The first regular, not hidden file of the bank's factory folder, in the
// order the file system lists them.
std::string FirstFactoryPreset(const std::string& presets, const std::string& bank)
{
    const std::string bankName = bank.empty() ? "Factory" : bank;
    const std::string folder =
        PresetFolders::ResolveReadPath(presets + "/" + ProductFolder() + "/Factory/" + bankName) + "/";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(error) && name.rfind('.', 0) != 0)
            return ProductFolder() + "/Factory/" + bankName + "/" + name;
    }
    return {};
}

bool CanOpen(const std::string& path)
{
    return BoundedFile::Check(path, kMaxPresetFileBytes) == BoundedFile::Status::kRead;
}

} // namespace

bool BaseController::InitDefaultPreset(const std::string& bank)
{
    const std::string presets = mPresetManager ? mPresetManager->GetPresetsFolder() : PresetFolders::GetPresetsFolder();
    // The factory bank and its featured list may lie in the read-only bundle
    // while the preset folder is a per-user one.
    const auto inPresets = [&](const std::string& relative) {
        return PresetFolders::ResolveReadPath(presets + "/" + relative);
    };
    std::string presetPath;
    // Anything but a readable preset file where the stored default belongs is passed over.
    if (const std::string stored = PresetFolders::GetDefaultPresetPath(); CanOpen(stored)) {
        presetPath = stored;
    } else if (FindFeaturedPreset(inPresets(ProductFolder() + "/presets.featured.xml"), bank, presetPath)
               && presetPath.empty()) {
        presetPath = FirstFactoryPreset(presets, bank);
    }

    ControllerLog().LogArgs("state", CLog::kInfo, "[InitDefaultPreset] Bank:", bank, " Preset:", presetPath);
    if (presetPath.empty()) {
        ControllerLog().LogArgs("init", CLog::kError, "Load default preset failed - init preset path empty");
        return false;
    }
    std::string path = presetPath;
    if (!CanOpen(path) && !presets.empty())
        path = inPresets(presetPath);
    if (!CanOpen(path)) {
        ControllerLog().LogArgs("init", CLog::kError, "Load preset failed [File not found] ", "\n", "[LOG] ## ",
                                "initPresetPath", " = ", presetPath, "\n", "[LOG] ## ", "path", " = ", path, "\n",
                                "[LOG] ## ", "presetDBFolder", " = ", presets);
        return false;
    }
    try {
        std::istringstream file(ReadPresetFileBytes(path));
        // Read aside: a damaged file leaves the previous default preset as it was.
        PresetData read;
        PresetData::ReadFromStream(read, file);
        PresetData::TryPostLoadUpgrade(read);
        HostStateData().defaultPreset = std::move(read);
    } catch (const std::exception& failure) {
        ControllerLog().LogArgs("init", CLog::kError, "Read preset failed : ", failure.what(), " ", "\n", "[LOG] ## ",
                                "initPresetPath", " = ", presetPath, "\n", "[LOG] ## ", "path", " = ", path);
        return false;
    }
    return true;
}

} // namespace Ondrel::WrapperLib
