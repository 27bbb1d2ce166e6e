#include "BatchPresetEdits.h"

#include <vector>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "text/StringUtils.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

std::string LoadFailure(const PresetDataId&, const std::string&, const std::vector<PresetDataId>&) { return "Error when loading preset"; }

PresetBatchEdit::Options NameEditOptions(std::string start, bool startBeforeListing, std::string closing)
{
    PresetBatchEdit::Options options;
    options.startStatus = std::move(start);
    options.startBeforeListing = startBeforeListing;
    options.cancellable = true;
    options.progress = PresetBatchEdit::Progress::EveryPreset;
    options.loadFailureText = LoadFailure;
    options.closingStatus = [closing](const std::vector<PresetDataId>&) { return closing; };
    return options;
}

} // namespace

std::string BatchPresetEdits::ApplyAffix(const std::string& name, const std::string& affix, bool prefix, bool add)
{
    if (add)
        return prefix ? affix + name : name + affix;
    std::string result = name;
    const std::size_t at = affix.empty() ? std::string::npos : result.find(affix);
    if (at != std::string::npos)
        result.erase(at, affix.size());
    return result;
}

std::string BatchPresetEdits::FormatName(const std::string& name)
{
    std::string result = name;
    bool wordStarted = false;
    for (char& byte : result) {
        if (byte == ' ' || byte == '_') {
            wordStarted = false;
        } else if (byte >= 'A' && byte <= 'Z') {
            if (wordStarted)
                byte = static_cast<char>(byte + ('a' - 'A'));
            wordStarted = true;
        }
    }
    return result;
}

int BatchPresetEdits::InstrumentIdOfName(const std::string& name)
{
    for (uint32_t id = 0; id < InstrumentCatalogue::kEntryCount; ++id) {
        const InstrumentCatalogue::Entry* entry = InstrumentCatalogue::GetEntry(id);
        if (entry != nullptr && entry->name == name)
            return static_cast<int>(id);
    }
    return 0;
}

void BatchPresetEdits::ChangeNameAffix(SoundDesignerModeController& controller, const std::string& affix,
                                       bool prefix, bool add)
{
    PresetBatchEdit::Run(controller, NameEditOptions("Setting Affix", false, "Affix Changed"),
                         [&](PresetData& working, const PresetDataId&) {
                             working.id.name = ApplyAffix(working.id.name, affix, prefix, add);
                             return true;
                         });
}

void BatchPresetEdits::FormatPresetNames(SoundDesignerModeController& controller)
{
    PresetBatchEdit::Run(controller, NameEditOptions("Setting AAA -> Aaa", true, "Conversion Done"),
                         [](PresetData& working, const PresetDataId&) {
                             working.id.name = FormatName(working.id.name);
                             return true;
                         });
}

void BatchPresetEdits::SetParameterForAllPresets(SoundDesignerModeController& controller, const std::string& name,
                                                 const std::string& value, bool addMissing)
{
    PresetBatchEdit::Options options;
    options.startStatus = "Setting all the presets for the parameter " + name;
    options.startBeforeListing = true;
    options.loadFailureText = LoadFailure;
    const std::string refusal = "Can't set the value : " + value + " to parameter: " + name;
    const bool numeric = StringUtils::IsFloat(value);
    options.closingStatus = [&](const std::vector<PresetDataId>& presets) {
        return name + "  changed to " + value + " for " + std::to_string(presets.size()) + " presets";
    };
    PresetBatchEdit::Run(controller, options, [&](PresetData& working, const PresetDataId&) {
        if (!numeric) {
            const auto text = working.textParameters.find(name);
            if (text == working.textParameters.end()) {
                controller.SetStatus(refusal, Error);
                return false;
            }
            text->second = value;
            return true;
        }
        const float number = std::stof(value);
        if (!(number >= 0.0F) || number > 1.0F) {
            controller.SetStatus("The value must be between 0 and 1", Error);
            return false;
        }
        const auto parameter = working.parameters.find(name);
        if (parameter != working.parameters.end()) {
            parameter->second = number;
            return true;
        }
        if (!addMissing) {
            controller.SetStatus(refusal, Error);
            return false;
        }
        working.parameters.emplace(name, number);
        return true;
    });
}

void BatchPresetEdits::SetPresetsInstrumentId(SoundDesignerModeController& controller,
                                              const std::string& instrumentName)
{
    const int id = InstrumentIdOfName(instrumentName);
    const InstrumentCatalogue::Entry* entry = InstrumentCatalogue::GetEntry(static_cast<uint32_t>(id));
    const std::string message =
        "Instrument ID changed to " + (entry != nullptr ? entry->name : std::string()) + " - Please reload the bank";
    PresetBatchEdit::Options options;
    options.loadFailureText = LoadFailure;
    options.afterSave = [&](const PresetData&) { controller.SetStatus(message, Success); };
    PresetBatchEdit::Run(controller, options, [id](PresetData& working, const PresetDataId&) {
        working.id.instrumentId = id;
        return true;
    });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
