#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The choices of a discrete parameter. Made only by
// ParameterDescriptors::NewItemList, which owns it; everything else holds a
// plain pointer, so one list may serve any number of parameters.
struct ItemList {
    std::vector<std::string> mItemNames; // in item order; its size is the item count
    std::vector<int32_t> mItemValues;    // processor value of each item (may be empty for code-built lists)
    // While true the engine value of an item is its position and mItemValues is not consulted.
    bool mAutoValues = true;
};

} // namespace Ondrel::WrapperLib
