#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the preset toolbar's bank export, until the browser page and its
// toolbar exist. The stand-in exports nothing.
class BrowserToolbarPreset {
public:
    virtual ~BrowserToolbarPreset() = default;
    virtual void onExportPack(const std::string& /*bank*/) {}
};

} // namespace Ondrel::JuceOndrelLib
