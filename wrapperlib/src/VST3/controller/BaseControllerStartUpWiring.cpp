// The preset side of the start-up: preset manager, preset browser
// configuration, and the default preset or the binding of the parts.
#include "BaseController.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "files/FileReplacement.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Preset/data/PresetFolders.h"
#include "PresetManager/PresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "text/StringUtils.h"
#include "VST3/state/ControllerHostState.h"
#include "VST3/state/ControllerPresetListener.h"
#include "ControllerLog.h"
#include "GuiBrowserSettings.h"
#include "Params/BaseParameter.h"
#include "Params/ParamIds.h"

#include <atomic>
#include <fstream>


#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

// Shared by every instance of the process: the last accessibility state read or written.
std::atomic<bool>& AccessibilityFlag()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

bool IsKnownInstrument(const std::string& fullName)
{
    return !fullName.empty() && InstrumentCatalogue::GetIdFromFullName(fullName) != 0;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

void BaseController::CreatePresetManager()
{
    // Made here, before any other thread can ask for it.
    HostStateData();
    mPresetManager.reset(new PresetManager(this));
    if (!mPresetListener)
        mPresetListener.reset(new ControllerPresetListener(*this));
    mPresetManager->AddListener(mPresetListener.get());
    mPresetManager->SetPresetsFolder(PresetFolders::GetPresetsFolder());
}

void BaseController::ConfigurePresetBrowser(const GuiBrowserSettings& settings)
{
    if (!settings.parsed)
        return;
    std::string databasePath = JoinPath(mPresetManager->GetPresetsFolder(), "db.db3");
    std::vector<std::string> names;
    const bool storeFlag = false; // this plug-in has no sound store
    if (!settings.hasDatabaseNode) {
        const std::string full = InstrumentCatalogue::GetFullName(kOwnInstrumentId, true);
        if (full.empty())
            databasePath.clear();
        else
            names.push_back(full);
    } else if (settings.instruments) {
        std::vector<std::string> pieces;
        StringUtils::Split(*settings.instruments, pieces, ",", true);
        for (const std::string& piece : pieces) {
            const std::string name = StringUtils::Trim(piece, " \t\r\n");
            if (!IsKnownInstrument(name))
                throw CException("Error: Unknown instrument name '" + name + "' in gui xml. ", __FILE__, __LINE__);
            names.push_back(name);
        }
    } else if (const std::string name = InstrumentCatalogue::GetFullName(kOwnInstrumentId, true); !name.empty()) {
        if (!IsKnownInstrument(name))
            throw CException("Error: Unknown default instrument name '" + name + "' for browser config. ", __FILE__,
                             __LINE__);
        names.push_back(name);
    }
    std::error_code error;
    const bool existedBefore = !databasePath.empty() && std::filesystem::exists(databasePath, error);
    CreatePresetBrowserController(databasePath, names, storeFlag);
    mPresetManager->GetPresetBrowserController()->SetDatabaseExisted(existedBefore);
}

void BaseController::CreatePresetBrowserController(const std::string& databasePath,
                                                   const std::vector<std::string>& names, bool storeFlag)
{
    if (!mPresetManager)
        return;
    std::unique_ptr<PresetBrowserController> browser;
    if (storeFlag)
        browser = std::make_unique<JuceOndrelLib::SoundStoreController>(databasePath, mPresetManager.get(), names);
    else
        browser = std::make_unique<PresetBrowserController>(databasePath, mPresetManager.get(), names);
    PresetBrowserController& created = *browser;
    // The browser's texts for screen readers, posted while announcements are on.
    created.SetAnnouncer([this](const std::string& text) { AnnounceForAccessibility(text); });
    mPresetManager->SetPresetBrowserController(std::move(browser));
    // Checked before the population takes the database; the toolbar tells
    // the user to reinstall once the GUI stands.
    created.CheckCriticalFiles();
    created.Initialize(true, true, false);
}

void BaseController::ApplyDefaultPresetOrBindParts()
{
    ControllerHostState& state = HostStateData();
    const PresetDataId& identity = state.defaultPreset.id;
    if (!identity.name.empty() && !identity.bank.empty()) {
        // Applied from a copy: the record keeps its reserved entries for a later request.
        // Applied before initialize returns, like a host state: values posted to the
        // message thread from here could land after the host's own state and undo it.
        auto apply = [this, &state] {
            PresetData record = state.defaultPreset;
            state.defaultPresetResult = setStateFromPresetData(record, true);
        };
        if (!RunAsMessageThreadNow(apply))
            apply();
        return;
    }
    // No default preset: every part's engine is bound here with its voice limits.
    ApplyPolyLimits(MakeSlotData(0, 0));
}

void BaseController::SetSlotActive(unsigned part, int32_t active)
{
    const int index = ReservedParamIds::CommonIndex("SlotActive1");
    const int32_t first = index < 0 ? -1 : mReservedIds[0].commonIds[0][static_cast<size_t>(index)];
    if (first == -1 || part < 1)
        return;
    ControllerLog().LogArgs("audio_engine", CLog::kNotice, "[Controller] set param SlotActive to ", active,
                            " on slot ", part);
    ParamValue value = ParamValue::FromFloat(active != 0 ? 1.0f : 0.0f);
    SetParamValue(kSourceController, static_cast<uint32_t>(first) + part - 1, value);
}

void BaseController::SubscribeToReservedParams()
{
    mReservedSubscriber.SetHandler(
        [this](uint32_t id, const ParamValue& value, uint32_t source) { ParamChangedNotification(id, value, source); });
    SlotData slot = MakeSlotData(0, 0);
    for (const uint32_t id : ReservedParamSubscriber::SubscribedIds(mReservedIds[0])) {
        if (GetParamFromId(slot, id) != nullptr && !mReservedSubscriber.GetRegistrations().contains(id))
            mListenerRegistry.AddListener(id, &mReservedSubscriber);
    }
}

BaseParameter* BaseController::GetParameter(uint32_t id)
{
    if (id == ParamIds::kInvalid)
        return nullptr;
    SlotData slot = MakeSlotData(LookupSlotTable(), static_cast<int>(ParamIds::GetPart(id)));
    return dynamic_cast<BaseParameter*>(GetParamFromId(slot, id));
}

SlotData BaseController::GetSlotRecord(uint32_t slot)
{
    return MakeSlotData(LookupSlotTable(), static_cast<int>(slot));
}

bool BaseController::IsAccessibilityEnabled()
{
    return AccessibilityFlag().load();
}

void BaseController::WriteStateFlagFile(bool state)
{
    // On a fresh machine the maker's data folder does not exist yet: without it the switch would be lost.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(mAccessibilityStatePath).parent_path(), ignored);
    ReplaceFileContents(mAccessibilityStatePath, state ? "1" : "0");
    AccessibilityFlag().store(state);
}

void BaseController::RestoreAccessibilityState()
{
    static const int kIndex = ReservedParamIds::InternalIndex("EnableAccessibility");
    const uint64_t id = kIndex < 0 ? 0 : GetReservedInternalParamId(kIndex, 0);
    if (!OptionalParamId::IsFound(id))
        return;
    const auto parameterId = static_cast<uint32_t>(OptionalParamId::IdOf(id));
    // The switch is one digit on a line.
    constexpr std::uintmax_t kMaxStateBytes = 4096;
    std::string text;
    const BoundedFile::Status status = BoundedFile::Read(mAccessibilityStatePath, kMaxStateBytes, text);
    if (status == BoundedFile::Status::kRead) {
        const bool enabled = text.substr(0, text.find('\n')) == "1";
        AccessibilityFlag().store(enabled);
        ParamValue value = ParamValue::FromFloat(enabled ? 1.0f : 0.0f);
        SetParamValue(kSourceController, parameterId, value);
        return;
    }
    const BaseParameter* parameter = GetParameter(parameterId);
    const bool enabled = parameter != nullptr && parameter->GetValue().IsFloat() && parameter->GetValue().GetFloat() > 0.5f;
    WriteStateFlagFile(enabled);
}

} // namespace Ondrel::WrapperLib
