#pragma once

#include "Remote/ConsoleParamAccess.h"

namespace Ondrel::WrapperLib {

class BaseController;
class RemoteController;

// The console's parameter access over the plug-in controller. The look-ups several commands
// share (name completion, console names, mapping trees) are the console's own.
class ControllerParamAccess : public ConsoleParamAccess {
public:
    ControllerParamAccess(BaseController& controller, RemoteController& console);

    std::uint32_t SlotInstrument(std::uint32_t part) const override;
    std::uint32_t OwnInstrument() const override;
    const ParameterDescriptor& Descriptor(std::uint32_t id) const override;
    float NormalizedValue(std::uint32_t id) override;
    ParamValue CurrentValue(std::uint32_t id) override;
    void SetValue(std::uint32_t id, ParamValue& value) override;

    std::string ParamNamesFor(std::uint32_t part, std::string_view prefix) override;
    std::vector<std::string> MappedParamNames() override;
    void AppendMappingTree(std::string& text, std::uint32_t id, int depth) override;

private:
    BaseController& mController;
    RemoteController& mConsole;
};

} // namespace Ondrel::WrapperLib
