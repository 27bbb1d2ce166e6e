#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The controller's MIDI assignment configuration as the GUI library can ask
// it: its shape and a parameter's assignments (the assignment manager itself
// belongs to the plug-in's controller, which this library does not see).
class IMidiConfigDimensions {
public:
    virtual ~IMidiConfigDimensions() = default;

    // True when the assignment configuration has exactly these dimensions.
    virtual bool HasConfigDimensions(int channelCount, int controllersPerChannel) const = 0;
    // The (controller, channel) pairs of the current configuration that drive
    // the parameter, in key order; with onlyNonExclusive, only those that
    // leave the parameter's other assignments in place.
    // None by default.
    virtual std::vector<std::pair<int, int>> CollectCurrentParamAssignments(uint32_t /*paramId*/,
                                                                            bool /*onlyNonExclusive*/) const
    {
        return {};
    }
};

} // namespace Ondrel::JuceOndrelLib
