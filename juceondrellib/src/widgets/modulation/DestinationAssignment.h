#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// One destination a source modulates, as a destination editor's storage
// reports it; parameter ids of -1 stand for none.
struct DestinationAssignment {
    int32_t amountParamId = -1;
    int32_t onOffParamId = -1;
    int32_t destinationIndex = 0;
    std::string destinationName;
    int32_t sidechainSourceParamId = -1;
    int32_t sidechainAmountParamId = -1;
};

} // namespace Ondrel::JuceOndrelLib
