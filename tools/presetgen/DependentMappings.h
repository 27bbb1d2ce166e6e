#pragma once

#include "mapping/PotardMappingVariant.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {
class ParameterDescriptors;
}

namespace Ondrel::PresetGen {

// The knobs whose curve and unit follow the item chosen in another parameter,
// as the plug-in's actions file declares them ("param_info_modifier"): the
// 24 dB low pass reads the resonance on the steep curve, the low range reads
// an oscillator's coarse tune in hertz.
class DependentMappings {
public:
    struct Choice {
        std::optional<MappingTools::PotardMappingVariant> mapping; // none: the knob's own
        std::optional<std::string> unit;                           // none: the knob's own
    };
    struct Dependency {
        std::string source;          // the item parameter that chooses
        std::vector<Choice> choices; // one per item of the source
    };

    DependentMappings() = default;

    // Reads the actions file; a missing file declares no dependency. Throws
    // std::runtime_error for a file that cannot be parsed or names an unknown
    // parameter or curve.
    static DependentMappings Read(const std::string& actionsFile, WrapperLib::ParameterDescriptors& descriptors);

    // The dependency of a knob, or null when its curve is its own.
    const Dependency* Find(const std::string& knob) const;

    // The choice the source's normalised value selects (as the controller
    // selects it: truncated item index), or null past the choices.
    static const Choice* Select(const Dependency& dependency, float sourceValue, size_t sourceItems);

private:
    std::map<std::string, Dependency> mDependencies; // by knob name
};

} // namespace Ondrel::PresetGen
