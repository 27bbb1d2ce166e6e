#include "ParameterFilter.h"

#include <array>
#include <utility>
#include <vector>

#include "Preset/manager/IPresetManager.h"
#include "files/ReplacedFileStream.h"
#include "Preset/data/PresetData.h"
#include "SoundDesignManager/exports/PresetBatchEdit.h"
#include "ResultListFill.h"
#include "SoundDesignManager/exports/ExportFiles.h"
#include "SoundDesignerModeController.h"
#include "TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

struct Match {
    PresetResultRow row;
    float value = 0.0F;
};

// Host presets keep each part's parameters under its slot prefix: the first
// part holding the parameter is the one compared.
const float* FindValue(const PresetData& preset, const std::string& name, bool host)
{
    const std::array<std::string, 2> hostKeys = {"_Slot1_" + name, "_Slot2_" + name};
    const std::array<std::string, 1> plainKeys = {name};
    const auto find = [&preset](const std::string& key) -> const float* {
        const auto entry = preset.parameters.find(key);
        return entry == preset.parameters.end() ? nullptr : &entry->second;
    };
    if (!host)
        return find(plainKeys[0]);
    for (const std::string& key : hostKeys)
        if (const float* value = find(key))
            return value;
    return nullptr;
}

void WriteCsv(const std::string& path, const std::vector<Match>& matches)
{
    ReplacedFileStream file(path);
    file << "Preset" << "," << "Value" << '\n';
    for (const Match& match : matches)
        file << match.row.filePath << "," << match.value << '\n';
    file.Commit();
}

} // namespace

bool ParameterFilter::Compare(float stored, int comparison, float value)
{
    switch (comparison) {
    case Equal:
        return stored == value;
    case LessOrEqual:
        return stored <= value;
    case GreaterOrEqual:
        return stored >= value;
    case Less:
        return stored < value;
    case Greater:
        return stored > value;
    case NotEqual:
        return stored != value;
    default:
        return false;
    }
}

int ParameterFilter::ComparisonOfOperator(const std::string& text)
{
    static const std::array<std::pair<const char*, int>, 6> kOperators = {
        {{"==", Equal}, {">=", GreaterOrEqual}, {"<=", LessOrEqual}, {">", Greater}, {"<", Less}, {"!=", NotEqual}}};
    for (const auto& [op, code] : kOperators)
        if (text == op)
            return code;
    return -1;
}

void ParameterFilter::FilterPresetsByParameter(SoundDesignerModeController& controller, const std::string& name,
                                               const int& comparison, float value)
{
    controller.SetStatus("Filtering all the presets for the parameter " + name, Warning);
    controller.RequireBrowserController();
    const TaskInputs inputs = controller.Inputs();
    const bool host = inputs.hostInstrumentSelection;
    std::vector<Match> matches;
    for (const PresetDataId& listed : controller.GetSelectedPresets()) {
        const std::string path = PresetBatchEdit::ListedPresetPath(controller, listed);
        PresetData preset;
        if (!path.empty())
            PresetData::ReadPresetFile(path, preset, kUpgrade);
        const float* stored = FindValue(preset, name, host);
        if (stored == nullptr || !Compare(*stored, comparison, value))
            continue;
        Match match;
        match.value = *stored;
        if (ResultListFill::MakeRow(controller, listed, path, match.row))
            matches.push_back(std::move(match));
    }
    // Look-ups given up for a cancel found nothing: no result to show.
    if (controller.IsCancelRequested())
        return;
    if (matches.empty()) {
        controller.SetStatus("No preset match", Warning);
        return;
    }
    // The typed name stays a file name inside the export folder.
    WriteCsv(ExportFiles::PathInFolder(inputs.exportFolder, name, ".csv"), matches);
    const TaskMessageLock lock(controller);
    if (!lock.IsHeld())
        return;
    std::vector<PresetResultRow> rows;
    rows.reserve(matches.size());
    for (Match& match : matches)
        rows.push_back(std::move(match.row));
    ResultListFill::ReplaceRows(controller, std::move(rows));
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
