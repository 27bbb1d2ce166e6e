#pragma once

#include <cstdint>
#include <optional>

namespace Ondrel::JuceOndrelLib {

// One source assigned to the destination a source editor is open for, as the
// editor's storage (slots or matrix) reports it. Parameter ids of -1 stand
// for no parameter.
struct ModulationAssignment {
    uint8_t sourceIndex = 0;
    int32_t amountParamId = -1;
    // Shown with the amount on the destination's modulation display.
    std::optional<int32_t> secondParamId;
    uint8_t sidechainSourceIndex = 0;
    int32_t sidechainAmountParamId = -1;
    std::optional<int32_t> sidechainSecondParamId;
    bool hasSidechain = false;
    // Handed to the amount's sidechain drop zone, which passes it back.
    std::optional<int32_t> sidechainDropParameter;
};

// An amount of exactly 0.5 is no modulation; so is a NaN (it is not unequal to 0.5 either way).
inline bool IsNeutralAmount(float amount)
{
    return !(amount < 0.5f || amount > 0.5f);
}

} // namespace Ondrel::JuceOndrelLib
