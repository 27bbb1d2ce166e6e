// Preset-manager callbacks for sample files: the export rules of an
// instrument, sample export and import with a preset, and a preset prepared
// for the hardware.
#include "VST3/BaseController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/SShared.h"
#include "Params/InstrumentParamDescArray.h"
#include "Preset/PresetData.h"
#include "Preset/VersionnedPresetConverter.h"
#include "Resources.h"
#include "VST3/ControllerLog.h"
#include "xml_tools.h"

#include <exception>

namespace Ondrel::WrapperLib {
namespace {

// Rules of a samples manager; false without one.
bool RulesOf(const SamplesManager* manager, SampleExportHelper& rules)
{
    // The caller's rules are left untouched when there is no manager to ask.
    if (manager == nullptr)
        return false;
    rules = SamplesManager::GetSampleParamNames(*manager);
    return true;
}

} // namespace

bool BaseController::GetSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules)
{
    // Needed for the call but dropped afterwards: this caller wants the rules, not the manager
    // they came from.
    SamplesManager* provider = nullptr;
    return FindSampleExportRules(instrumentId, rules, provider);
}

// Looks for the rules in three places: slot 0 for the own instrument, then a slot holding the
// instrument, then the instrument's actions file. The first two set provider to the slot's
// manager. The file route leaves provider as the caller set it, so callers start it at null to
// tell the routes apart.
bool BaseController::FindSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules,
                                           SamplesManager*& provider)
{
    const auto& slots = mSlotTables[0];
    // The own instrument goes straight to slot 0, without comparing the id stored in the slot.
    if (instrumentId == kOwnInstrumentId) {
        provider = slots[0].mSamplesManager.get();
        return RulesOf(provider, rules);
    }
    for (const SlotRecord& slot : slots)
        if (slot.mInstrumentId == instrumentId) {
            // The first slot with this id decides. If it has no samples manager the answer is
            // false, and the actions file is not tried.
            provider = slot.mSamplesManager.get();
            return RulesOf(provider, rules);
        }

    std::string path;
    const std::string name = Ondrel::InstrumentCatalogue::GetFullName(instrumentId, true);
    // An instrument the catalogue does not know has no file (not "_actions.xml").
    if (name.empty() || !CSingleton<Ondrel::Resources>::GetInstance()->FindFile(name + "_actions.xml", path, false, false))
        return false;
    // Reached when no slot holds the instrument. Every failure in here, thrown or returned, ends
    // as false, so callers treat an unreadable file like an instrument without rules.
    try {
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        if (root == nullptr)
            return false;
        JuceOndrelLib::DeclarativeUI::SShared shared;
        const auto found = SampleExportHelper::GetSampleExportHelperFromXML(path, root, shared, instrumentId);
        if (!found)
            return false;
        // Copied once the whole read has succeeded, so a failed read leaves the caller's rules as
        // they were.
        rules = *found;
        return true;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        ControllerLog().LogArgs("description", CLog::kError, "[XML] Error on parse file ", path,
                                message.empty() ? "" : " : ", message);
        return false;
    }
}

// Fills rules and returns the manager that has to apply them. Null means that no rules were found
// or that slot 0 has no manager to stand in; callers test just the pointer and then skip the
// sample step.
SamplesManager* BaseController::SamplesManagerForPreset(const PresetData& preset, SampleExportHelper& rules)
{
    SamplesManager* provider = nullptr;
    if (!FindSampleExportRules(static_cast<uint32_t>(preset.id.instrumentId), rules, provider))
        return nullptr;
    // Rules read from another instrument's file are applied by slot 0's manager.
    return provider != nullptr ? provider : mSlotTables[0][0].mSamplesManager.get();
}

void BaseController::ExportPresetSamples(PresetData& preset, const std::string& destination, bool flag)
{
    SampleExportHelper rules;
    // Without a manager the export is silently skipped and the preset is not touched.
    if (SamplesManager* manager = SamplesManagerForPreset(preset, rules)) {
        std::string error; // the samples manager's report is not passed on
        manager->ExportPresetSamples(preset, destination, rules, error, flag);
    }
}

void BaseController::ImportPresetSamples(PresetData& preset, const std::string& source, bool flag)
{
    SampleExportHelper rules;
    // Same selection as for the export, so both directions follow the same rules for a given
    // instrument.
    if (SamplesManager* manager = SamplesManagerForPreset(preset, rules)) {
        std::string error;
        manager->ImportPresetSamples(preset, source, rules, error, flag);
    }
}

// Converts the preset first if asked, then its samples. The order matters: the conversion is
// handed the caller's own preset, and the sample step must look up its rules and work on what the
// conversion leaves there.
void BaseController::PrepareToSendToHardware(PresetData& preset, const std::string& destination, bool convert)
{
    if (convert) {
        ControllerLog().LogArgs("pc_comm", CLog::kDebug,
                                "[PrepareToSendToHardware] Need to convert preset before sending -> ",
                                preset.id.name);
        // Holds pointers to the caller's preset and its id, not copies, so it must not outlive
        // this call.
        PresetConversionContext context;
        context.descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
            static_cast<uint32_t>(preset.id.instrumentId));
        context.preset = &preset;
        context.identity = &preset.id;
        VersionnedPresetConverter::ProcessInstance().Convert(context);
    }
    // Runs with or without the conversion above; convert governs the preset data, not the samples.
    SampleExportHelper rules;
    if (SamplesManager* manager = SamplesManagerForPreset(preset, rules)) {
        std::string error;
        manager->ConvertPresetSamplesForHardware(preset, destination, rules, error);
    }
}

} // namespace Ondrel::WrapperLib
