// Macro usage of a preset's parts, the hardware's part selection and the macro
// questions of the controller, the macro panel and the selectors.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptors.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

constexpr int32_t kTagReevaluation = 2;
constexpr int kMacroCount = 4;
constexpr int kMacroMappingCount = 32;
constexpr int kHardwareMappingCount = 20;

// The int a data parameter of a preset record starts with; -1 when it holds none.
int32_t StoredIntOf(const std::map<std::string, std::string>& texts, const std::string& key)
{
    const auto found = texts.find(key);
    int32_t stored = -1;
    if (found != texts.end() && found->second.size() >= sizeof(stored))
        std::memcpy(&stored, found->second.data(), sizeof(stored));
    return stored;
}

bool FloatAbove(const std::map<std::string, float>& values, const std::string& key, float limit)
{
    const auto found = values.find(key);
    return found != values.end() && found->second > limit;
}

} // namespace

std::optional<int32_t> ParamMappingMgr::SlotParamId(const std::string& name, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return std::nullopt;
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[slot].mInstrumentId);
    const auto index = descriptors ? descriptors->FindParamId(name) : std::nullopt;
    if (!index)
        return std::nullopt;
    return static_cast<int32_t>(ParamIds::AddPart(*index, slot));
}

void ParamMappingMgr::GetPresetPartMacroUsage(const PresetData& preset, int32_t part, uint32_t slot,
                                              bool& loadMappings, bool& loadMacros, bool& modified,
                                              bool& loadSecondaryMappings) const
{
    const std::string prefix =
        slot == 0 ? std::string() : InstrumentCatalogue::GetPartPrefixAndName(slot, InstrumentCatalogue::kPolyvaneId).first;
    bool usesMacros = false;
    for (int m = 1; m <= kMacroCount && !usesMacros; ++m) {
        const std::string macro = std::to_string(m);
        usesMacros = FloatAbove(preset.parameters, prefix + "__Macro" + macro, 0.0f);
        for (int j = 1; j <= kMacroMappingCount && !usesMacros; ++j)
            usesMacros = StoredIntOf(preset.textParameters, prefix + "Macro" + macro + "_Mapped" + std::to_string(j)) != -1;
    }
    modified = modified || usesMacros;
    loadMacros = !usesMacros;

    const std::optional<int32_t> changedId = SlotParamId("HardwareMappingChanged", slot);
    const bool hwChanged = changedId && ReadFloat(*changedId) > 0.0f;
    bool hwMapped = false;
    for (int i = 0; (slot == 1 || slot == 2) && i < kHardwareMappingCount && !hwMapped; ++i)
        hwMapped = StoredIntOf(preset.textParameters, prefix + MappedParameterModel::kHardwareMappedName + std::to_string(i)) != -1;

    loadMappings = !hwMapped && !hwChanged;
    loadSecondaryMappings = false;
    const PresetDataId& id = preset.id;
    const bool plainUser = !id.isFactory && id.playlistPreset == 0 && id.polyvaneVersionFirst.empty();
    if (!id.restoredFromHostState && (!hwChanged || plainUser))
        loadMappings = true;
    if (!id.isFactory && !id.restoredFromHostState)
        loadSecondaryMappings = true;

    if (id.mode == 0) {
        if (usesMacros || !hwMapped || (id.isFactory && !id.restoredFromHostState && id.playlistPreset == 0)
            || !id.polyvaneVersionFirst.empty())
            return;
        loadMacros = false;
        return;
    }
    if (part == 0)
        return;
    if (slot == 0 ? (id.convertedFromSingle != 0 || id.convertedFromMulti != 0) : static_cast<int32_t>(slot) == part)
        return;
    loadMappings = false;
    loadMacros = false;
}

void ParamMappingMgr::ProcessHwSelectSlotEvent(int32_t current, int32_t next)
{
    const std::optional<int32_t> tab = SlotParamId("MapControllerTab", 0);
    if (!tab)
        return;
    mHwSlotSelectPending = true;
    if (!mPresetManager) {
        mHwSlotSelectPending = false;
        return;
    }
    JuceOndrelLib::PresetBrowserController* browser = mPresetManager->FindPresetBrowserController();
    if (!browser) {
        // Not left set: the current part could never be published again.
        mHwSlotSelectPending = false;
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    }
    bool accepted = false;
    try {
        accepted = browser->SelectHardwareSlot(current, next);
    } catch (...) {
        mHwSlotSelectPending = false;
        throw;
    }
    mHwSlotSelectPending = false;
    if (!accepted)
        return;
    OLOG("gui", CLog::kInfo, "Process hw event to select slot - idx = ", next);
    WriteFloat(kTagReevaluation, *tab, static_cast<float>(next) * 0.5f);
}

const MappedParameterModel* ParamMappingMgr::FindMacroModel(const MappingSlotData& record, uint64_t macroIndex)
{
    const auto found = record.mModels.find("Macro" + std::to_string(macroIndex + 1) + "_Mapped");
    return found == record.mModels.end() ? nullptr : &found->second;
}

MappedParameterModel* ParamMappingMgr::FindMacroModel(MappingSlotData& record, uint64_t macroIndex)
{
    return const_cast<MappedParameterModel*>(FindMacroModel(static_cast<const MappingSlotData&>(record), macroIndex));
}

std::optional<uint64_t> ParamMappingMgr::EditedMacroIndex() const
{
    const std::optional<int32_t> edited = SlotParamId("Macro Edited", 0);
    if (!edited)
        return std::nullopt;
    const std::size_t items = MacroEditedItemCount(mSlots[0].mInstrumentId);
    if (items == 0)
        return 0;
    const auto position = static_cast<int64_t>(ReadFloat(*edited) * static_cast<float>(items));
    return static_cast<uint64_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(items) - 1));
}

bool ParamMappingMgr::GetEditedMacroModel(MappedParameterModel& out) const
{
    const std::optional<uint64_t> macro = EditedMacroIndex();
    const MappedParameterModel* model = macro ? FindMacroModel(mSlots[0], *macro) : nullptr;
    if (!model)
        return false;
    out = *model;
    return true;
}

bool ParamMappingMgr::GetEditedMacroModelOfCurrentSlot(MappedParameterModel& out) const
{
    if (mCurrentSlot >= kSlotCount)
        return false;
    const std::optional<uint64_t> macro = EditedMacroIndex();
    const MappedParameterModel* model = macro ? FindMacroModel(mSlots[mCurrentSlot], *macro) : nullptr;
    if (!model)
        return false;
    out = *model;
    return true;
}

template <typename Found>
bool ParamMappingMgr::AnyMacroDestination(Found found) const
{
    if (mCurrentSlot >= kSlotCount || !SlotParamId("Macro Edited", 0))
        return false;
    const MappingSlotData& record = mSlots[mCurrentSlot];
    const std::size_t count = MacroEditedItemCount(mSlots[0].mInstrumentId);
    for (std::size_t i = 0; i < count && i < record.mMacroParamIds.size(); ++i) {
        const MappedParameterModel* model = FindMacroModel(record, i);
        if (!model)
            continue;
        for (const int32_t modelParam : model->mModelParamIds)
            if (found(ReadStoredDestination(modelParam)))
                return true;
    }
    return false;
}

bool ParamMappingMgr::AnyMacroHasDestination() const
{
    return AnyMacroDestination([](int32_t destination) { return destination != -1; });
}

bool ParamMappingMgr::AnyMacroHasSpecialDestination() const
{
    // Internal ids have bit 31 set: they read as negative numbers.
    return AnyMacroDestination([](int32_t destination) { return destination < -1; });
}

bool ParamMappingMgr::AddUniqueId(int32_t id)
{
    if (std::find(mSlotTransferIds.begin(), mSlotTransferIds.end(), id) != mSlotTransferIds.end())
        return true;
    mSlotTransferIds.push_back(id);
    return false;
}

} // namespace Ondrel::WrapperLib
