#pragma once

#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseParameter;
class InternalParam;

// What the controller passes to the binding operations for one part.
struct SlotBindingContext {
    uint32_t mInstrumentId = 0;
    // The part's internal parameter objects by internal index.
    std::vector<InternalParam>* mInternalParams = nullptr;
    // The part's host-visible parameter objects by index (the controller's own list for part 0).
    std::vector<BaseParameter*>* mVstParams = nullptr;
    uint32_t mPart = 0;
    bool mPreview = false;
};

} // namespace Ondrel::WrapperLib
