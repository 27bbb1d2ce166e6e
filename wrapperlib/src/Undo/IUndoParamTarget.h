#pragma once

#include "Params/ParamValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// What a parameter change of the undo history needs of the controller: a way
// to apply a value back, and the texts that name the change.
class IUndoParamTarget {
public:
    struct ParamView {
        std::string name;
        // The item names when the parameter is a list of named items; null otherwise.
        const std::vector<std::string>* itemNames = nullptr;
        std::string units;
    };

    virtual ~IUndoParamTarget() = default;

    // Applies value as a controller-internal change inside an edit gesture and
    // marks the current preset modified.
    virtual void ApplyValueFromUndo(uint32_t id, const ParamValue& value) = 0;
    virtual ParamView ViewParam(uint32_t id) const = 0;
    // The host's display text of a host parameter for a normalised value.
    virtual std::string HostDisplayText(uint32_t id, float normalized) const = 0;
};

} // namespace Ondrel::WrapperLib
