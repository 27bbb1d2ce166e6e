#pragma once

namespace Ondrel::JuceOndrelLib {

// What a save request carries from the toolbar's save slots to the
// controller and back; the controller's save preparation may change both.
struct SaveRequest {
    // Save under a new name, bank and type.
    bool saveAs = false;
    // The part index; 0 for the whole preset.
    int part = 0;
};

} // namespace Ondrel::JuceOndrelLib
