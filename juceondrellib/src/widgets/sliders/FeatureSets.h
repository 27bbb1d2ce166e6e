#pragma once

#include <string>

// The feature sets of slider compositions: tag types that name a composition
// (the XML "type") and, through the factory, its ordered mix-ins.
namespace Ondrel::JuceOndrelLib {

struct NoFeature {
    static inline const std::string kTypeName{};
};

} // namespace Ondrel::JuceOndrelLib
