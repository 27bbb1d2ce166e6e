#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::Debug {

// The name of the plug-in's main GUI: its own library file's name without
// the extension ("Orvex V3"); the main GUI description is this name + "_gui.xml".
std::string MainGuiName();
// The main GUI description's file name.
std::string MainGuiFileName();

} // namespace Ondrel::JuceOndrelLib::Debug
