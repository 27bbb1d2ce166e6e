#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// One skin of the GUI: a file of the skins folder.
struct Skin {
    // The file name without ".xml"; the skin's identity.
    std::string mName;
    // The "display-name" of the file's "skin" element; the name without one.
    std::string mDisplayName;
    // The "filename" of the last "subskin"; empty without one.
    std::string mSubskinFile;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
