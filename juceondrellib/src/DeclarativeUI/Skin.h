#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// One skin of the GUI.
// TEMPORARY: only its name, until the skins reader lands.
struct Skin {
    std::string mName;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
