#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

class IParamListener;
struct ParameterDescriptor;

// The controller's registration of listeners and its descriptor look-up.
class IParamManager {
public:
    virtual ~IParamManager() = default;

    // Registers listener for id; answers a fresh source tag.
    virtual uint32_t RegisterController(uint32_t id, IParamListener* listener) = 0;
    virtual void UnregisterController(uint32_t id, IParamListener* listener) = 0;
    // A record with an empty name when id is unknown.
    virtual const ParameterDescriptor& GetParamDescriptor(uint32_t id) const = 0;
};

} // namespace Ondrel::WrapperLib
