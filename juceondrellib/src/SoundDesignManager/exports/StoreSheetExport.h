#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The store sheet of a pack ("_info.yml"): its in-app product description
// with placeholders to complete by hand, and what the presets tell (names,
// designers, types, instruments, the hosts that play them).
class StoreSheetExport {
public:
    explicit StoreSheetExport(SoundDesignerModeController& controller) : mController(controller) {}

    // The task over the controller's scope.
    void Run();
    // The sheet of a scope; adds 1 / N of progress over the four passes.
    void Write(std::ostream& out, const std::vector<PresetDataId>& presets) const;

private:
    SoundDesignerModeController& mController;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
