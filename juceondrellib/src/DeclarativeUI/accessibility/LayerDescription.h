#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// What the GUI XML declares of one accessibility layer; the layer copies it.
struct LayerDescription {
    std::string name;
    // The components' titles, in declaration order.
    std::vector<std::string> componentTitles;
    // Empty for a top-level declaration.
    std::string parentName;
    // Order among the parent's nested layers.
    int position = 0;
    bool keepFocus = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
