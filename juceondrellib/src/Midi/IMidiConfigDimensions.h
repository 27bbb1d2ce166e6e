#pragma once

namespace Ondrel::JuceOndrelLib {

// The shape of the controller's MIDI assignment configuration, as the GUI
// library can ask it (the assignment manager itself belongs to the plug-in's
// controller, which this library does not see).
class IMidiConfigDimensions {
public:
    virtual ~IMidiConfigDimensions() = default;

    // True when the assignment configuration has exactly these dimensions.
    virtual bool HasConfigDimensions(int channelCount, int controllersPerChannel) const = 0;
};

} // namespace Ondrel::JuceOndrelLib
