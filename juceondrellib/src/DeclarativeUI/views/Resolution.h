#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// One size of a GUI: its name (a percentage such as "90%"), the image folder
// drawn at that size and the root component's size in pixels.
struct Resolution {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
