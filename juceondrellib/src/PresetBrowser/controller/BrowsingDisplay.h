#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// What a hardware screen shows while browsing: the selected item, the
// category it belongs to, a marker beside liked presets, and whether the item
// is the loaded preset.
struct BrowsingDisplay {
    std::string label;
    std::string category;
    std::string extra;
    bool isCurrent = false;

    bool operator==(const BrowsingDisplay& other) const
    {
        return label == other.label && category == other.category && extra == other.extra &&
               isCurrent == other.isCurrent;
    }
};

} // namespace Ondrel::JuceOndrelLib
