#pragma once

#include "Remote/ConsoleTokens.h"

#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {
class PresetBrowserController;
}

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;
class ConsolePresetAccess;

// The console's preset selection commands: next and prev through the browser's result list,
// load, load1 and load2 by name (bank and instrument optional), list and list_presets,
// get_preset (main slot, Part 1, Part 2), is_loading_preset and smooth_preset_transition.
class ConsolePresetCommands {
public:
    ConsolePresetCommands(const ConsoleCommandTable& commands, ConsolePresetAccess& access);

    void Register(ConsoleCommandTable& table);

    std::string LoadNeighbourPreset(const ConsoleTokens& tokens);
    std::string LoadPresetByName(const ConsoleTokens& tokens);
    std::string CompleteLoad(const ConsoleTokens& tokens, unsigned long index);
    std::string ListAllPresets(const ConsoleTokens& tokens);
    std::string ListPresetsFiltered(const ConsoleTokens& tokens);
    std::string GetPreset(const ConsoleTokens& tokens);
    std::string IsLoadingPreset(const ConsoleTokens& tokens);
    std::string SetSmoothPresetTransition(const ConsoleTokens& tokens);

    // Preset, bank and instrument names longer than this are refused before any database query.
    static constexpr std::size_t kMaxNameLength = 256;
    // The transition when smooth transitions are on and the settings name none.
    static constexpr std::uint32_t kDefaultTransitionKind = 3;

private:
    // Throws std::runtime_error when the preset manager has no browser controller (or there is no
    // preset manager yet).
    JuceOndrelLib::PresetBrowserController& Browser();
    // The catalogue id of an instrument name (0 for an empty token, nothing when unknown); with
    // fullNames, a full name with version is also accepted.
    static std::optional<int> InstrumentId(const std::string& token, bool fullNames);

    const ConsoleCommandTable& mCommands;
    ConsolePresetAccess& mAccess;
};

} // namespace Ondrel::WrapperLib
