#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

struct ParameterDescriptor;
class ParamValue;

// What the console's parameter commands need of the plug-in: the instruments of the parts, the
// descriptors and values of parameter ids, and the console's shared name look-ups. The plug-in
// controller answers it (ControllerParamAccess); tests answer it over fixture descriptors.
class ConsoleParamAccess {
public:
    virtual ~ConsoleParamAccess() = default;

    // The instrument of part 0, 1 or 2 (0: none) and the plug-in's own instrument.
    virtual std::uint32_t SlotInstrument(std::uint32_t part) const = 0;
    virtual std::uint32_t OwnInstrument() const = 0;
    // The descriptor of an id in its part's instrument (a default one for a part out of range).
    virtual const ParameterDescriptor& Descriptor(std::uint32_t id) const = 0;
    virtual float NormalizedValue(std::uint32_t id) = 0;
    // The current value of a data parameter (a float value reads as its four bytes).
    virtual ParamValue CurrentValue(std::uint32_t id) = 0;
    // Sets and applies the value as any edit of the controller would.
    virtual void SetValue(std::uint32_t id, ParamValue& value) = 0;

    // The parameter names of the part beginning with the prefix whatever the case, joined by LF.
    virtual std::string ParamNamesFor(std::uint32_t part, std::string_view prefix) = 0;
    // The console names of every source of the macro mappings (any order).
    virtual std::vector<std::string> MappedParamNames() = 0;
    // Appends the mapping tree of a parameter down to depth levels.
    virtual void AppendMappingTree(std::string& text, std::uint32_t id, int depth) = 0;
};

} // namespace Ondrel::WrapperLib
