#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>

namespace Ondrel::JuceOndrelLib {

// A source editor's own copy of one assignment, with the colours it is shown
// in and whether it is the assignment a drag is previewing.
struct DisplayedAssignment {
    int32_t amountParamId = -1;
    std::optional<int32_t> secondParamId;
    uint8_t sidechainSourceIndex = 0;
    int32_t sidechainAmountParamId = -1;
    std::optional<int32_t> sidechainSecondParamId;
    bool hasSidechain = false;
    uint8_t sourceIndex = 0;
    juce::Colour sourceColour;
    juce::Colour sidechainColour;
    bool pending = false;
    std::optional<int32_t> sidechainDropParameter;
};

} // namespace Ondrel::JuceOndrelLib
