#pragma once

#include <string>

namespace Ondrel {

// The tool modes the marker files of the program-data folder switch on.
struct ToolModeFlags {
    bool soundDesignToolAvailable = false;
    bool soundDesignMode = false;
    bool validatorMode = false;
};

// "Ondrel/sounddesignmode.txt" in the program-data folder makes the tool
// available, and turns the mode on unless its first character is "0"; else
// "Ondrel/validatormode.txt" turns the validator mode on.
ToolModeFlags GetSoundDesignMode();
// The same from the marker files of `folder` (its "Ondrel" sub-folder).
ToolModeFlags ReadToolModeFlags(const std::string& folder);

} // namespace Ondrel
