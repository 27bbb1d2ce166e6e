// Preset-manager callbacks for sample files: the export rules of an
// instrument, sample export and import with a preset, and a preset prepared
// for the hardware.
#include "VST3/controller/BaseController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Params/InstrumentParamDescArray.h"
#include "Preset/data/PresetData.h"
#include "Preset/VersionnedPresetConverter.h"
#include "files/Resources.h"
#include "VST3/controller/ControllerLog.h"
#include "xml/xml_tools.h"

#include <exception>

namespace Ondrel::WrapperLib {
namespace {

// Rules of a samples manager; false without one.
bool RulesOf(SamplesManager* manager, SampleExportHelper& rules)
{
    if (manager == nullptr)
        return false;
    rules = manager->GetSampleExportHelper();
    return true;
}

} // namespace

bool BaseController::GetSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules)
{
    SamplesManager* provider = nullptr;
    return FindSampleExportRules(instrumentId, rules, provider);
}

// Looks in three places, in order: part 0 for the plug-in's own id, the live parts, then the
// instrument's XML file. The first part that matches decides, even when it has no samples manager:
// the result is then false and the file is not tried. The provider is a borrowed pointer, owned by
// the slot record; the file route leaves it as the caller passed it.
bool BaseController::FindSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules,
                                           SamplesManager*& provider)
{
    const auto& slots = mSlotTables[0];
    // The own id goes straight to part 0, whatever instrument id that record holds.
    if (instrumentId == kOwnInstrumentId) {
        provider = slots[0].mSamplesManager.get();
        return RulesOf(provider, rules);
    }
    for (const SlotRecord& slot : slots)
        if (slot.mInstrumentId == instrumentId) {
            provider = slot.mSamplesManager.get();
            return RulesOf(provider, rules);
        }

    std::string path;
    const std::string name = Ondrel::InstrumentCatalogue::GetFullName(instrumentId, true);
    // An instrument the catalogue does not know has no file (not "_actions.xml").
    if (name.empty() || !CSingleton<Ondrel::Resources>::GetInstance()->FindFile(name + "_actions.xml", path, false, false))
        return false;
    try {
        // The document and the buffer stay in scope until the rules are built, because root is a
        // plain pointer into what was parsed.
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        if (root == nullptr)
            return false;
        JuceOndrelLib::DeclarativeUI::SShared shared;
        const auto found = SampleExportHelper::GetSampleExportHelperFromXML(path, root, shared, instrumentId);
        if (!found)
            return false;
        // Written last, so a missing root or an empty result leaves the caller's rules untouched.
        rules = *found;
        return true;
    } catch (const std::exception& error) {
        // A parse error ends as a log line and false, so the caller goes on as for an instrument
        // without rules.
        const std::string message = error.what();
        ControllerLog().LogArgs("description", CLog::kError, "[XML] Error on parse file ", path,
                                message.empty() ? "" : " : ", message);
        return false;
    }
}

// Without rules, preset and files stay as they are. The WrapperLib:: prefix is needed because the
// bare name would find this member, not the free function.
void BaseController::ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, bool inApp)
{
    SampleExportHelper rules;
    if (GetSampleExportRules(static_cast<uint32_t>(preset.id.instrumentId), rules))
        WrapperLib::ExportPresetSamples(preset, files, rules, "", inApp);
}

void BaseController::ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, bool /*flag*/)
{
    SampleExportHelper rules;
    if (GetSampleExportRules(static_cast<uint32_t>(preset.id.instrumentId), rules))
        WrapperLib::ImportPresetSamples(preset, files, rules, "");
}

void BaseController::ReloadSamples(uint32_t part)
{
    // A call with 0 goes through all slots, one with 1 stops after slot 1, and a part at or above
    // kSlotCount does nothing.
    for (uint32_t each = part; each < static_cast<uint32_t>(kSlotCount); ++each) {
        if (SamplesManager* manager = mSlotTables[0][each].mSamplesManager.get())
            manager->ReloadAllSamples();
        // Part 0 stands for every part.
        if (part != 0)
            break;
    }
}

void BaseController::PrepareToSendToHardware(PresetData& preset, std::vector<FileToExport>& files, bool convert)
{
    if (convert) {
        ControllerLog().LogArgs("pc_comm", CLog::kDebug,
                                "[PrepareToSendToHardware] Need to convert preset before sending -> ",
                                preset.id.name);
        PresetConversionContext context;
        context.descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
            static_cast<uint32_t>(preset.id.instrumentId));
        // The context holds pointers to the caller's preset and its id, not copies, so it must not
        // outlive this call.
        context.preset = &preset;
        context.identity = &preset.id;
        VersionnedPresetConverter::ProcessInstance().Convert(context);
    }
    // Looked up after the conversion, so the sample step works with the preset and instrument id
    // as the conversion left them.
    SampleExportHelper rules;
    if (GetSampleExportRules(static_cast<uint32_t>(preset.id.instrumentId), rules))
        WrapperLib::ConvertPresetSamplesForHardware(preset, files, rules, "");
}

} // namespace Ondrel::WrapperLib
