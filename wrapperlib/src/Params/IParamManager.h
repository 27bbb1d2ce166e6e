#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::MappingTools {
class PotardMappingVariant;
}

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
    // The knob mapping and the units text of id as this instance shows them;
    // by default the descriptor's.
    virtual const MappingTools::PotardMappingVariant& GetParamMapping(uint32_t id) const;
    virtual std::string GetParamUnit(uint32_t id) const;

    // A widget was clicked with MIDI learn or macro mapping in mind: selects
    // it for learning, or with remove drops its assignments; toggleLearn
    // switches learn mode along. Nothing where there is no MIDI learn.
    virtual void SetLastSelectedParameterId(uint32_t /*paramId*/, bool /*remove*/, bool /*toggleLearn*/) {}
    virtual void ClearLastSelectedParameterId() {}
    // The parameter selected for learning, -1 for none.
    virtual uint32_t MIDICCAssignmentParamChanged() { return 0xFFFFFFFFu; }
};

} // namespace Ondrel::WrapperLib
