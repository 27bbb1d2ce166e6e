// A part switching to another instrument: the instrument's parameter file, the
// part's MIDI controller table and preference folder, and the release of what
// the part held before.
#include "VST3/BaseController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "GUI/GuiThreadCall.h"
#include "OndrelProcessor/ContentLoader.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "Resources.h"
#include "VST3/ControllerLog.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

constexpr uint32_t kPartOffset = 1000000;

// Registers the folder that was the resources folder again when it goes out of scope.
class ResourcesFolderGuard {
public:
    ResourcesFolderGuard() : mFolder(CSingleton<Resources>::GetInstance()->GetResourcesFolder()) {}
    ~ResourcesFolderGuard() { CSingleton<Resources>::GetInstance()->AddNewResourcesPath(mFolder); }
    ResourcesFolderGuard(const ResourcesFolderGuard&) = delete;
    ResourcesFolderGuard& operator=(const ResourcesFolderGuard&) = delete;

private:
    std::string mFolder;
};

// The host's bypass mark goes: only the plug-in's own instrument speaks for the host's bypass.
void ClearBypassFlags(ParameterDescriptors& descriptors)
{
    const auto clear = [&descriptors](uint32_t id) {
        descriptors.GetDescriptorForOndrelMandatoryParameter(id).mVstFlags &= ~VstFlags::kBypass;
    };
    for (uint32_t index = 0; index < descriptors.GetVstDescriptors().size(); ++index)
        clear(ParamIds::Make(0, index, false));
    for (uint32_t index = 0; index < descriptors.GetInternalDescriptors().size(); ++index)
        clear(ParamIds::Make(0, index, true));
}

} // namespace

BaseController::ParamFileResult BaseController::ReloadParamFile(uint32_t instrumentId)
{
    ParamFileResult result;
    const std::string name = InstrumentCatalogue::GetFullName(instrumentId, true);
    if (name.empty() || !CSingleton<Resources>::GetInstance()->FindFile(name + ".xml", result.path, false, true))
        return result;
    // Later look-ups of the own instrument must not search the part's folder first, whatever the read gives.
    const ResourcesFolderGuard restore;
    CSingleton<Resources>::GetInstance()->AddNewResourcesPath(PathUtils::GetParentFolder(result.path));
    // A file read before (by this instance or another) is not read again: the loader answers its stored status.
    const auto loader = std::make_unique<ContentLoader>(instrumentId, false, std::vector<std::string>{});
    if (loader->LoadSharedXml(result.path, mHostName) == MultiThreadLoader::kStatusFailed) {
        ControllerLog().LogArgs("param", CLog::kError, "The parameter file '", result.path,
                                "' has not been parsed correctly");
        return result;
    }
    if (ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrumentId))
        ClearBypassFlags(*descriptors);
    result.ok = true;
    return result;
}

void BaseController::ReleaseSlotContent(unsigned slot)
{
    if (slot >= static_cast<unsigned>(kSlotCount))
        return;
    SlotRecord& record = mSlotTables[0][slot];
    if (record.mInstrumentId != 0)
        record.mPreferences.Save();
    // Only a multi preset holding the part has it to lose (a single preset has no parts).
    if (mPresetManager) {
        PresetData& current = mPresetManager->GetCurrentPreset();
        if (slot != 0 && InstrumentCatalogue::IsMultiPart(current.id.instrumentId) && current.slots.size() >= slot)
            current.RemoveSlot(slot);
    }
    // Components and image caches belong to the message thread; the preset loader waits for it.
    if (GetViewComponent() != nullptr)
        RunOnGuiThread([this, slot] { CloseSlotView(slot, false); });
    for (auto* list : {&record.mActions, &record.mPresetLocks, &record.mLinkedParams})
        while (!list->empty())
            list->pop_back();
}

const std::string& BaseController::GetSlotPreferencesFolder(unsigned slot) const
{
    static const std::string kNone;
    return slot < static_cast<unsigned>(kSlotCount) ? mSlotTables[0][slot].mPreferencesFolder : kNone;
}

const BaseController::MidiControllerTable& BaseController::GetSlotMidiControllerTable(unsigned slot) const
{
    return mSlotMidiControllers.at(slot);
}

void BaseController::RebuildSlotMidiControllerTable(unsigned slot, uint32_t instrumentId, const std::string& name)
{
    const InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const auto offset = static_cast<int32_t>(slot * kPartOffset);
    const auto& controllers = ReservedParamIds::MidiControllerNames();
    MidiControllerTable cells{};
    for (int row = 0; row < kMidiControllerRows; ++row) {
        const std::string controller = controllers[static_cast<size_t>(row)];
        auto& cellRow = cells[static_cast<size_t>(row)];
        cellRow[0] = {};
        if (const auto id = table.FindParamIdByName(instrumentId, controller))
            cellRow[0] = {static_cast<int32_t>(*id) + offset, true};
        // TEMPORARY: the fallback through slot 0's MIDI CC helpers and the part's "plugin.prefmidi.xml"
        // arrives with the MIDI configuration store's per-file loading.
        for (int channel = 1; channel < kMidiControllerCells; ++channel) {
            cellRow[static_cast<size_t>(channel)] = {};
            if (const auto id =
                    table.FindParamIdByName(instrumentId, "Channel" + std::to_string(channel) + "_" + controller))
                cellRow[static_cast<size_t>(channel)] = {static_cast<int32_t>(*id) + offset, true};
        }
    }
    (void)name;
    StoreSlotMidiControllerTable(slot, cells);
}

void BaseController::SetSlotPreferencesFolder(unsigned slot, const std::string& name, const std::string& paramFile)
{
    std::error_code error;
    const std::string own = CSingleton<Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel/" + name;
    std::string folder;
    if (std::filesystem::exists(own, error)) {
        folder = own + "/tmp";
    } else {
        folder = PathUtils::GetParentFolder(paramFile);
        std::filesystem::create_directories(PathUtils::GetParentFolder(folder) + "/tmp", error);
    }
    SlotRecord& record = mSlotTables[0][slot];
    record.mPreferencesFolder = folder;
    record.mPreferences.SetPreferencesFolder(folder);
}

} // namespace Ondrel::WrapperLib
