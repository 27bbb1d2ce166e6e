// A part switching to another instrument: the instrument's parameter file, its
// parameters, actions, mappings and engine, the part's MIDI controller table
// and preference folder, and the release of what the part held before.
#include "BaseController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/MidiConfigManager.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/ScopedTimer.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"
#include "ControllerAudioPath.h"
#include "VST3/editor/ControllerEditorState.h"
#include "ControllerLog.h"
#include "Remote/RemoteController.h"
#include "VST3/host/WorkingFolder.h"
#include "files/BoundedFile.h"
#include "xml/XmlForward.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

constexpr uint32_t kPartOffset = 1000000;
constexpr uint32_t kMultiInstrumentId = 60;
constexpr uint32_t kLegacyMultiInstrumentId = 1;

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

// A multi preset whose two parts both hold an instrument.
bool IsCompleteMultiPreset(const PresetData& preset)
{
    const auto id = static_cast<uint32_t>(preset.id.instrumentId);
    return (id == kMultiInstrumentId || id == kLegacyMultiInstrumentId) && preset.slots.size() >= 2 &&
           preset.slots[0].instrumentId != 0 && preset.slots[1].instrumentId != 0;
}

} // namespace

bool BaseController::ReloadParameters(uint32_t part, uint32_t instrumentId, int table)
{
    if (part >= static_cast<uint32_t>(kSlotCount) || (table != 0 && table != 1))
        return false;
    const bool preview = IsPreviewActive();
    SlotRecord& record = mSlotTables[static_cast<size_t>(table)][part];
    // Compared with the live part: the load-target table of an asynchronous load follows it.
    const bool changed = mSlotTables[0][part].mInstrumentId != instrumentId;
    const bool cacheMode = IsEngineCacheMode();
    record.mInstrumentChanged = changed || cacheMode;
    if (part == 0) {
        if (cacheMode)
            ReloadSlot0Engine(table, instrumentId);
        return true;
    }
    record.mViewChanged = changed;
    const std::string name = InstrumentCatalogue::GetFullName(instrumentId, true);
    const int32_t processorIndex =
        instrumentId == 0 ? -1 : CSingleton<ProcessorDescriptors>::GetInstance()->FindByFullName(name).mId;
    int32_t entryIndex = -1;
    const bool needsProcessor =
        GetSlotEngineEntry(part, entryIndex) && (changed || cacheMode) && entryIndex != processorIndex;
    // An emptied part's parameters go with the reload below, once its previous content is released.
    if (name.empty()) {
        record.ReleaseActions();
        record.mSamplesManager.reset();
    }
    if (needsProcessor)
        PutSlotProcessor(part, -1, 0);
    const bool reload = changed || (!name.empty() && preview);
    {
        const ResourcesFolderGuard restore;
        if (reload)
            ReloadSlotParameters(part, instrumentId, table, name);
        if (changed)
            RebuildSlotMappings(part, record.mInstrumentId);
    }
    if (needsProcessor) {
        const JuceOndrelLib::Performance::ScopedTimer timer(("Preload engine " + name).c_str(),
                                                            GetPerformanceManager(), CLog::kInfo);
        PutSlotProcessor(part, processorIndex, record.mInstrumentId);
    }
    if (changed)
        SetEngineChangePending(table, part, true);
    // The preference folder is the live part's: a load-target table takes its values with the preset.
    if (reload && table == 0) {
        record.mPreferences.Load();
        ApplyPreferenceValues(part);
    }
    return true;
}

void BaseController::RebuildSlotMappings(uint32_t part, uint32_t instrumentId)
{
    try {
        mParamMappingMgr.InitializeSlot(part, static_cast<int32_t>(instrumentId));
    } catch (const std::exception& error) {
        // The part keeps its instrument without macro mappings; the host goes on.
        ControllerLog().LogArgs("parameters", CLog::kError, "Macro mappings of part ", part, " failed: ", error.what());
        return;
    }
    // Committed here, where the reload of the part ends: no later slot switch applies the
    // part's content change.
    mParamMappingMgr.ClearSlotMappings(part, false);
    mParamMappingMgr.ExchangeSlot(part);
}

void BaseController::ReloadSlotParameters(uint32_t part, uint32_t instrumentId, int table, const std::string& name)
{
    const bool preview = IsPreviewActive();
    SlotRecord& record = mSlotTables[static_cast<size_t>(table)][part];
    const JuceOndrelLib::Performance::ScopedTimer timer(("Reload params " + name).c_str(), GetPerformanceManager(),
                                                        CLog::kInfo);
    if (!preview)
        mParamMappingMgr.ClearSlotMappings(part, instrumentId == 0);
    // The own instrument's file was read at the start-up: its descriptors (and their bypass mark) stay.
    ParamFileResult file;
    if (instrumentId == mSlotTables[0][0].mInstrumentId)
        file = {true, mParamXML};
    else if (instrumentId != 0)
        file = ReloadParamFile(instrumentId);
    uint32_t loadedId = file.ok ? instrumentId : 0;
    if (loadedId != 0 && CSingleton<InstrumentParamDescArray>::GetInstance()->Find(loadedId) == nullptr) {
        ControllerLog().LogArgs("preset", CLog::kError, "[ReloadParameters] unknown instrument ", loadedId,
                                " for part ", part);
        loadedId = 0;
    }
    // The live part's content goes when it had another instrument; a load-target table has none of its own.
    if (!preview && table == 0 && record.mInstrumentId != loadedId) {
        ReleaseSlotContent(part);
        if (mPresetManager)
            mPresetManager->SetPartInstrumentMark(loadedId != 0 &&
                                                  !IsCompleteMultiPreset(mPresetManager->GetCurrentPreset()));
    }
    AddSlotParameters(table, static_cast<int>(part), loadedId);
    record.mInstrumentId = loadedId;
    if (!name.empty()) {
        RebuildSlotMidiControllerTable(table, part, loadedId, name);
        if (!file.path.empty())
            SetSlotPreferencesFolder(table, part, name, file.path);
    } else {
        // An emptied part answers no MIDI controller: its old cells would name parameters that went.
        StoreSlotMidiControllerTable(table, part, {});
    }
    if (RemoteController* console = Editor().remoteConsole.get())
        console->ClearParamNames(part);
    if (name.empty() || loadedId == 0)
        return;
    // A broken actions file leaves the part without actions; the reload goes on (the error is logged).
    try {
        SlotData slotData = MakeSlotData(table, static_cast<int>(part));
        CreateAndAddAllParamActions(slotData, name);
    } catch (const std::exception&) {
    }
}

bool BaseController::IsEngineCacheMode() const
{
    return mAudio && mAudio->Manager() != nullptr && mAudio->Manager()->GetCacheCapacity() != 0;
}

bool BaseController::GetSlotEngineEntry(uint32_t slot, int32_t& processorIndex) const
{
    if (!mAudio || mAudio->Manager() == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    const PlugInsManager::SlotList& entries = mAudio->Manager()->GetPendingSlots();
    processorIndex = slot < entries.size() && entries[slot].mHandler ? entries[slot].mProcessorId : -1;
    return slot < entries.size();
}

void BaseController::PutSlotProcessor(uint32_t slot, int32_t processorIndex, uint32_t instrumentId)
{
    if (!mAudio || mAudio->Manager() == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    PlugInsManager& manager = *mAudio->Manager();
    if (slot < manager.GetPendingSlots().size())
        manager.PutProcessorInstanceInSlot(manager.GetPendingSlots()[slot], processorIndex, instrumentId);
}

void BaseController::ReloadSlot0Engine(int table, uint32_t instrumentId)
{
    AddSlotParameters(table, 0, mSlotTables[static_cast<size_t>(table)][0].mInstrumentId);
    const ProcessorDescriptor& main = CSingleton<ProcessorDescriptors>::GetInstance()->FindMainOrFallback();
    PutSlotProcessor(0, main.mId, instrumentId);
    if (mAudio && mAudio->Manager() != nullptr) {
        std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
        PlugInsManager& manager = *mAudio->Manager();
        std::vector<BaseParameter*> visible;
        if (const std::optional<SlotBindingContext> context = MakeBindingContext(0, visible);
            context && !manager.GetPendingSlots().empty())
            manager.InitSlotBindings(manager.GetPendingSlots()[0], *context);
    }
    // The swap of the load's step 2 brings the processor in.
    SetEngineChangePending(table, 0, true);
}

bool BaseController::ReloadPartParamFile(int part)
{
    if (part <= 0 || part >= kSlotCount)
        return false;
    const uint32_t instrumentId = mSlotTables[0][static_cast<size_t>(part)].mInstrumentId;
    return instrumentId != 0 && ReloadParamFile(instrumentId).ok;
}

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
        RunOnMessageThreadAndWait([this, slot] { CloseSlotView(slot, false); });
    record.ReleaseActions();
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

std::string BaseController::GetProgramDataFolder() const
{
    return CSingleton<Resources>::GetInstance()->GetProgramDataFolder();
}

void BaseController::RebuildSlotMidiControllerTable(int table, unsigned slot, uint32_t instrumentId,
                                                    const std::string& name)
{
    // The part's MIDI configuration: the first of its files that opens, read into a store of its own.
    const std::string maker = GetProgramDataFolder() + "/Ondrel/";
    const std::array<std::string, 3> candidates = {
        maker + InstrumentCatalogue::GetFullName(kMultiInstrumentId, true) + "/resources/" + name +
            "/resources/plugin.prefmidi.xml",
        maker + name + "/resources/plugin.prefmidi.xml", maker + name + "/tmp/plugin.prefmidi.xml"};
    JuceOndrelLib::MidiConfigManager partStore;
    for (size_t candidate = 0; candidate < candidates.size(); ++candidate) {
        if (BoundedFile::Check(candidates[candidate], xml_tools::kMaxXmlFileBytes) != BoundedFile::Status::kRead)
            continue;
        partStore.LoadMIDIConfigs(candidates[candidate], candidate != 0);
        break;
    }
    // A user file names its default configuration; otherwise the generic layout (else the first one).
    if (partStore.GetCurrentMidiConfigName().empty())
        partStore.SelectConfigForController("");

    const InstrumentParamDescArray& descriptors = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const auto offset = static_cast<int32_t>(slot * kPartOffset);
    const auto& controllers = ReservedParamIds::MidiControllerNames();
    MidiControllerTable cells{};
    for (int row = 0; row < kMidiControllerRows; ++row) {
        const std::string controller = controllers[static_cast<size_t>(row)];
        auto& cellRow = cells[static_cast<size_t>(row)];
        cellRow[0] = {};
        if (const auto id = descriptors.FindParamIdByName(instrumentId, controller))
            cellRow[0] = {static_cast<int32_t>(*id) + offset, true};
        else if (const auto index = FindFallbackControllerParam(instrumentId, controller, partStore))
            cellRow[0] = {*index + offset, true};
        for (int channel = 1; channel < kMidiControllerCells; ++channel) {
            cellRow[static_cast<size_t>(channel)] = {};
            if (const auto id = descriptors.FindParamIdByName(instrumentId,
                                                              "Channel" + std::to_string(channel) + "_" + controller))
                cellRow[static_cast<size_t>(channel)] = {static_cast<int32_t>(*id) + offset, true};
        }
    }
    StoreSlotMidiControllerTable(table, slot, cells);
}

std::optional<int32_t> BaseController::FindFallbackControllerParam(uint32_t instrumentId, const std::string& controller,
                                                                   const JuceOndrelLib::MidiConfigManager& partStore) const
{
    const InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const uint32_t ownId = mSlotTables[0][0].mInstrumentId;
    const auto ownParam = table.FindParamIdByName(ownId, controller);
    const ParameterDescriptors* own = table.Find(ownId);
    const ParameterDescriptors* part = table.Find(instrumentId);
    if (!ownParam || own == nullptr || part == nullptr)
        return std::nullopt;
    // The helper table in controller-number order: the first valid entry holding the parameter.
    for (const auto& [number, entries] : own->GetMidiControllerParams()) {
        if (entries.empty() || entries.front() != ownParam)
            continue;
        const JuceOndrelLib::CCAssignment* assigned = partStore.GetWorkingConfig(false).FindCC(number, 0);
        if (assigned == nullptr)
            return std::nullopt;
        const int32_t index = assigned->paramId;
        if (index < 0 || static_cast<size_t>(index) >= part->GetVstDescriptors().size())
            return std::nullopt;
        return index;
    }
    return std::nullopt;
}

void BaseController::SetSlotPreferencesFolder(int table, unsigned slot, const std::string& name,
                                              const std::string& paramFile)
{
    // The store keeps its file in the "tmp" folder beside the folder it is given.
    std::error_code error;
    const std::string own = GetProgramDataFolder() + "/Ondrel/" + name;
    std::string folder;
    if (std::filesystem::exists(own, error)) {
        folder = own + "/tmp";
    } else {
        // Beside the part's resources, or the per-user folder when an installation there is read only.
        folder = PathUtils::GetParentFolder(paramFile);
        try {
            const std::string working = WorkingFolder::Prepare(folder, name);
            if (working != PathUtils::GetParentFolder(folder) + "/tmp")
                folder = working;
        } catch (const std::runtime_error& failure) {
            ControllerLog().LogArgs("gui", CLog::kError, "No preferences folder for ", name, ": ", failure.what());
        }
    }
    SlotRecord& record = mSlotTables[table == 0 ? 0 : 1][slot];
    record.mPreferencesFolder = folder;
    record.mPreferences.SetPreferencesFolder(folder);
}

void BaseController::TakeLoadedSlotSettings(unsigned slot)
{
    if (slot == 0 || slot >= static_cast<unsigned>(kSlotCount))
        return;
    SlotRecord& live = mSlotTables[0][slot];
    live.mPreferencesFolder = mSlotTables[1][slot].mPreferencesFolder;
    live.mPreferences.SetPreferencesFolder(live.mPreferencesFolder);
    const std::lock_guard<std::mutex> lock(mSlotMidiControllersLock);
    mSlotMidiControllers[slot] = mLoadedSlotMidiControllers[slot];
}

} // namespace Ondrel::WrapperLib
