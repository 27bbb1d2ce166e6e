#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
class PresetData;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class PresetCsvTable;
class SoundDesignerModeController;

// The parameter CSV of the presets selected in the browser's result list: a
// column per preset, rows of identity, metadata, parameters and data
// parameters, or only the rows where they differ.
class ParameterCsvExport {
public:
    ParameterCsvExport(SoundDesignerModeController& controller, bool difference);

    // The task: the selection of the result list into the file at path.
    void Run(const std::string& path);
    // The same over preset files already chosen, in column order.
    void Export(const std::vector<std::string>& presetPaths, const std::string& path);

    // The text a data parameter is shown as: a mapped controller's name, a
    // sample reference, a hex dump of binary bytes, or the text itself.
    static std::string DataParameterToText(IPresetManager& manager, const std::string& key, const std::string& value);

private:
    void AddPresetRows(PresetCsvTable& table, const PresetData& preset, const PresetData& part, int partIndex,
                       size_t column) const;

    SoundDesignerModeController& mController;
    const bool mDifference;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
