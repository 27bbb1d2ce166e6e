#pragma once

#include "Remote/ConsoleParamAccess.h"
#include "Remote/ConsoleParamNames.h"

#include <array>

namespace Ondrel::WrapperLib {

class BaseController;

// The console's parameter access over the plug-in controller. The name sets belong to the console
// (the controller empties a part's set when it reloads that part's parameters).
class ControllerParamAccess : public ConsoleParamAccess {
public:
    ControllerParamAccess(BaseController& controller, std::array<ConsoleParamNames, 3>& names);

    std::uint32_t SlotInstrument(std::uint32_t part) const override;
    std::uint32_t OwnInstrument() const override;
    const ParameterDescriptor& Descriptor(std::uint32_t id) const override;
    float NormalizedValue(std::uint32_t id) override;
    ParamValue CurrentValue(std::uint32_t id) override;
    void SetValue(std::uint32_t id, ParamValue& value) override;

    // MINIMAL forms of the console's shared look-ups, to give way to the console's own when it
    // has them: the names of the part's current instrument, "_Slot<n>_" + name for a part's
    // parameter, the sources of the mapping manager and its tree.
    std::string ParamNamesFor(std::uint32_t part, std::string_view prefix) override;
    std::vector<std::string> MappedParamNames() override;
    void AppendMappingTree(std::string& text, std::uint32_t id, int depth) override;
    std::string ParamDisplayName(std::uint32_t id) const;

private:
    BaseController& mController;
    std::array<ConsoleParamNames, 3>& mNames;
};

} // namespace Ondrel::WrapperLib
