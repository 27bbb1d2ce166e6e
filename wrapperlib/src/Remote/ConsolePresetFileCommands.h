#pragma once

#include "Remote/ConsoleTokens.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;
class ConsolePresetAccess;

// The console's preset file commands: import (preset or bank archive, playlist archive, SysEx
// file), export of a bank, save, saveas, saveto and deletebank. Paths and names come from
// another process: imports read only regular files of bounded size, saveas takes only names that
// stay inside the preset folders, and saveto never replaces a file that is not a preset file.
class ConsolePresetFileCommands {
public:
    // playlistImportLimit: how long an import of a playlist archive may take before the command
    // gives up waiting for it (the import goes on).
    ConsolePresetFileCommands(const ConsoleCommandTable& commands, ConsolePresetAccess& access,
                              std::chrono::seconds playlistImportLimit = std::chrono::seconds(kPlaylistImportSeconds));

    void Register(ConsoleCommandTable& table);

    std::string ImportFile(const ConsoleTokens& tokens);
    std::string ExportBank(const ConsoleTokens& tokens);
    std::string SaveInPlace(const ConsoleTokens& tokens);
    std::string SaveAs(const ConsoleTokens& tokens);
    std::string SaveTo(const ConsoleTokens& tokens);
    std::string RemoveBank(const ConsoleTokens& tokens);

    // An existing file saveto would replace is read first to see that it is a preset file.
    static constexpr std::uintmax_t kMaxReplacedPresetBytes = 64U * 1024U * 1024U;
    static constexpr std::size_t kMaxNameLength = 256;
    // The console's own limit for a playlist import.
    static constexpr int kPlaylistImportSeconds = 120;

private:
    // "usage:" is followed by a line feed for import and export.
    std::string UsageError(const std::string& name) const;
    std::string ImportPlaylist(IPresetManager& manager, const std::string& path);

    const ConsoleCommandTable& mCommands;
    ConsolePresetAccess& mAccess;
    std::chrono::seconds mPlaylistImportLimit;
};

} // namespace Ondrel::WrapperLib
