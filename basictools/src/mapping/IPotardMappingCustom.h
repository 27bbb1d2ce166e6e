#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// A curve owned outside the mapping variant (a table from the description
// files), which the variant holds by pointer.
class IPotardMappingCustom : public IPotardMapping {
public:
    virtual float GetFirstValue() const = 0; // Map(0)
    virtual float GetLastValue() const = 0;  // Map(1)
};

} // namespace Ondrel::MappingTools
