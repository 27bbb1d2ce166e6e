#pragma once

#include <cstddef>
#include <cstdint>

namespace Ondrel::Processor {

// Byte layout of the processor's 5288-byte state block, a stored format: the
// format value, the legacy engine name, one float slot per stored parameter,
// the four tracking curves and the patch name.
class StateBlockLayout {
public:
    static constexpr size_t kSize = 5288;
    static constexpr size_t kFormatOffset = 0;
    static constexpr size_t kEngineNameOffset = 4;
    static constexpr size_t kEngineNameSize = 32;
    static constexpr size_t kFirstSlotOffset = 36;
    static constexpr size_t kCurvesOffset = 1088;
    static constexpr size_t kCurveSize = 1020;
    static constexpr size_t kCurveCount = 4;
    static constexpr size_t kPatchNameOffset = 5232;
    static constexpr size_t kLastWordOffset = 5284;
    static constexpr int32_t kParameterCount = 298;

    // Byte offset of a parameter's slot, or -1 when it has none.
    static int32_t SlotOffset(int32_t parameter);
    // The default patch's value of a parameter that has a slot.
    static float DefaultValue(int32_t parameter);

    static float ReadSlot(const uint8_t* block, int32_t parameter);
    static void WriteSlot(uint8_t* block, int32_t parameter, float value);

    // Writes the default patch; the unused slots and bytes 5168..5231 keep
    // what they held.
    static void WriteDefaultPatch(uint8_t* block);
};

} // namespace Ondrel::Processor
