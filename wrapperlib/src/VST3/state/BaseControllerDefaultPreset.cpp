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
std::string FirstFactoryPreset(const std::string& root, const std::string& bank)
{
    const std::string bankName = bank.empty() ? "Factory" : bank;
    const std::string folder = root + "/" + ProductFolder() + "/Factory/" + bankName + "/";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(error) && name.rfind('.', 0) != 0)
            return ProductFolder() + "/Factory/" + bankName + "/" + name;
    }
    return {};
}

// The places a default preset may come from, in order: the stored default, the featured choice
// and the first factory preset, each in the preset folder and then in the bundle's.
std::vector<std::string> DefaultPresetCandidates(const std::string& presets, const std::string& bank)
{
    std::vector<std::string> roots{presets};
    if (const std::string factory = PresetFolders::GetFactoryFolder(); !factory.empty() && factory != presets)
        roots.push_back(factory);
    std::vector<std::string> candidates{PresetFolders::GetDefaultPresetPath()};
    const auto addBelowRoots = [&](const std::string& relative) {
        for (const std::string& root : roots)
            candidates.push_back(root + "/" + relative);
    };
    // The first featured list that reads decides (one that does not is passed over); when none
    // of its items matches, the factory folder does.
    for (const std::string& root : roots) {
        std::string relative;
        if (!FindFeaturedPreset(root + "/" + ProductFolder() + "/presets.featured.xml", bank, relative))
            continue;
        if (!relative.empty()) {
            addBelowRoots(relative);
        } else {
            for (const std::string& factoryRoot : roots)
                if (const std::string first = FirstFactoryPreset(factoryRoot, bank); !first.empty())
                    addBelowRoots(first);
        }
        break;
    }
    return candidates;
}

} // namespace

bool BaseController::InitDefaultPreset(const std::string& bank)
{
    const std::string presets = mPresetManager ? mPresetManager->GetPresetsFolder() : PresetFolders::GetPresetsFolder();
    // Whatever stands at a place and is no readable preset (a FIFO, a folder, a huge or damaged
    // file) is passed over with one line, and the next place serves.
    const std::vector<std::string> candidates = DefaultPresetCandidates(presets, bank);
    bool anyFound = false;
    for (const std::string& path : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            continue;
        anyFound = true;
        if (const BoundedFile::Status status = BoundedFile::Check(path, kMaxPresetFileBytes);
            status != BoundedFile::Status::kRead) {
            ControllerLog().LogArgs("init", CLog::kWarning, "Default preset passed over: ",
                                    BoundedFile::Refusal(path, status, kMaxPresetFileBytes));
            continue;
        }
        try {
            std::istringstream file(ReadPresetFileBytes(path));
            // Read aside: a damaged file leaves the previous default preset as it was.
            PresetData read;
            PresetData::ReadFromStream(read, file);
            PresetData::TryPostLoadUpgrade(read);
            ControllerLog().LogArgs("state", CLog::kInfo, "[InitDefaultPreset] Bank:", bank, " Preset:", path);
            HostStateData().defaultPreset = std::move(read);
            return true;
        } catch (const std::exception& failure) {
            ControllerLog().LogArgs("init", CLog::kError, "Read preset failed : ", failure.what(), " ", path);
        }
    }
    if (candidates.size() <= 1)
        ControllerLog().LogArgs("init", CLog::kError, "Load default preset failed - init preset path empty");
    else if (!anyFound)
        ControllerLog().LogArgs("init", CLog::kError, "Load preset failed [File not found] ", candidates[1]);
    return false;
}

} // namespace Ondrel::WrapperLib
