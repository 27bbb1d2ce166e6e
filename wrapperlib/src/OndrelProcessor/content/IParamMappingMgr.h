#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace Ondrel::WrapperLib {

// What the processor host needs of the controller's parameter-mapping object
// (macros). Called on the audio side: implementations allocate nothing.
class IParamMappingMgr {
public:
    virtual ~IParamMappingMgr() = default;

    // Takes the reset flag (atomic exchange to false); true when it was raised.
    virtual bool TakeResetFlag() = 0;
    virtual bool IsMappingSource(uint32_t id) const = 0;
    // A source's value coming from the host, as (id, value) of another
    // parameter, or nothing.
    virtual std::optional<std::pair<uint32_t, float>> TranslateParam(uint32_t slot, uint32_t id, float value) = 0;
    // The n-th destination of a mapping source; false when there is none.
    virtual bool GetMappedDestinationParamIdAt(uint32_t source, uint32_t& destination, uint32_t n) const = 0;
    // A destination's value: its sources' contributions plus its own value, in [0, 1].
    virtual float GetDestinationValue(uint32_t destination) const = 0;
};

} // namespace Ondrel::WrapperLib
