#pragma once

#include "Params/HashMap.h"
#include "OndrelProcessor/content/ParameterInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// What a processor tells of its parameters: the description by key (engine index plus the handler's
// offset) and the key by name. Read-only once read; every handler whose processor told the same
// (the instances of one engine) shares one table per process.
struct ProcessorParameterTable {
    HashMap<uint32_t, ParameterInfo> infos;
    HashMap<std::string, uint32_t> ids;
    bool noValueCounts = true; // no parameter has a value count

    bool operator==(const ProcessorParameterTable& other) const;

    // The process's table equal to `table`.
    static std::shared_ptr<const ProcessorParameterTable> Shared(std::unique_ptr<ProcessorParameterTable> table);
    // The table of a handler that has read none.
    static const std::shared_ptr<const ProcessorParameterTable>& Empty();
};

} // namespace Ondrel::WrapperLib
