#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// The usage record of one session: which product, version, host and hardware
// controller it runs in, handed to the preset manager at start-up.
struct SessionStatistics {
    std::string mVersion;       // the factory class's version text
    std::string mWrapper;       // the host name the host or a wrapper gave ("" for none)
    int32_t mHostKind = 0;      // host detection's kind, 0 for an unknown host
    std::string mHostPath;      // the running executable's full path
    std::string mController;    // the chosen hardware controller ("" for none)

    // {"session_data":{"AppName","Version_Id","wrapper","host","controller","rev":2}}:
    // "host" is the kind's name, or for kind 0 the executable's file name.
    nlohmann::json ToJson() const;
};

} // namespace Ondrel::WrapperLib
