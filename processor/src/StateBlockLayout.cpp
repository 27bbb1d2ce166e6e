/*
 * Maps parameter numbers to byte positions and default values in the state block. kRuns describes
 * the slots as runs of neighbouring parameters, and BuildSlotTable unfolds it at compile time into
 * two arrays indexed by parameter number. Lookups, reads and writes pass through HasSlot, so a
 * number out of range or without a slot leaves the block alone and reads as 0. The methods take no
 * size, so the caller must pass a block of the full length.
 */
#include "StateBlockLayout.h"

#include <array>
#include <cstring>

namespace Ondrel::Processor {

namespace {

// A run of parameters stored in consecutive slots.
struct SlotRun {
    int32_t firstByte;
    int32_t firstParameter;
    int32_t lastParameter;
    bool uniform; // one default for the whole run
    // A uniform run uses only the first entry; any other run needs one entry per parameter, at
    // most 16, and entries left out count as 0.
    float defaults[16];
};

constexpr float kCable = -1.0f; // stored form of the normalled connection

// Sorted by byte position, four bytes per parameter, and ending at 1088 where the curves begin;
// bytes 1044..1055 belong to no run. The positions are part of the stored format, so changing one
// would make existing blocks read wrongly.
constexpr SlotRun kRuns[] = {
    {36, 0, 7, false, {0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0}},
    {68, 118, 119, false, {0.5f, 0}},
    {76, 178, 182, true, {kCable}},
    {96, 8, 15, false, {0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0}},
    {128, 120, 121, false, {0.5f, 0}},
    {136, 183, 187, true, {kCable}},
    {156, 16, 23, false, {0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0}},
    {188, 122, 123, false, {0.5f, 0}},
    {196, 188, 192, true, {kCable}},
    {216, 24, 35, false, {0.5f, 0.5f, 0.5f, 0.5f, 0, 1, 0, 0, 0, 0, 0, 0}},
    {264, 124, 124, true, {0}},
    {268, 193, 200, true, {kCable}},
    {300, 36, 41, false, {0, 0, 1, 0, 0, 0}},
    {324, 125, 126, true, {0}},
    {332, 201, 202, true, {kCable}},
    {340, 42, 45, false, {1, 0, 0, 1}},
    {356, 203, 208, false, {kCable, kCable, kCable, kCable, 0, 1}},
    {380, 46, 48, false, {0, 1, 0.5f}},
    {392, 209, 213, true, {kCable}},
    {412, 49, 50, true, {0}},
    {420, 214, 214, true, {kCable}},
    {424, 51, 51, true, {0}},
    {428, 215, 215, true, {kCable}},
    {432, 52, 53, true, {0}},
    {440, 127, 128, true, {0}},
    {448, 216, 217, true, {kCable}},
    {456, 54, 57, false, {0, 0, 0, 0.5f}},
    {472, 142, 142, true, {0}},
    {476, 218, 222, true, {kCable}},
    {496, 58, 65, false, {0, 0.5f, 0.5f, 0, 0, 0, 0, 0}},
    {528, 129, 135, true, {0}},
    {556, 223, 234, true, {kCable}},
    {604, 66, 81, true, {0.5f}},
    {668, 143, 146, true, {0}},
    {684, 235, 238, true, {kCable}},
    {700, 82, 84, true, {0.5f}},
    {712, 141, 141, true, {0}},
    {716, 85, 85, true, {0.5f}},
    {720, 239, 240, true, {kCable}},
    {728, 86, 88, false, {0.5f, 0.5f, 0}},
    {740, 140, 140, true, {0}},
    {744, 89, 90, true, {0.5f}},
    {752, 136, 138, false, {0.5f, 0.5f, 0}},
    {764, 91, 91, true, {0}},
    {768, 139, 139, true, {0}},
    {772, 92, 107, true, {0.5f}},
    {836, 163, 164, true, {0}},
    {844, 147, 162, true, {0}},
    {908, 165, 165, true, {0}},
    {912, 108, 111, false, {0.5f, 0, 1, 0.5f}},
    {928, 166, 170, false, {0, 0, 0, 0, 1}},
    {948, 241, 250, true, {kCable}},
    {988, 171, 171, true, {0}},
    {992, 253, 254, false, {1, 0.09375f}},
    {1000, 172, 172, true, {0}},
    {1004, 112, 112, true, {0.5f}},
    {1008, 173, 175, true, {0}},
    {1020, 113, 113, true, {0}},
    {1024, 280, 282, true, {0}},
    {1036, 251, 252, true, {kCable}},
    {1056, 114, 115, false, {0.5f, 0}},
    {1064, 177, 177, true, {0}},
    {1068, 176, 176, true, {0}},
    {1072, 116, 117, true, {0.5f}},
    {1080, 255, 255, true, {0.5f}},
    {1084, 260, 260, true, {0}},
};

struct SlotTable {
    std::array<int32_t, StateBlockLayout::kParameterCount> offset{};
    std::array<float, StateBlockLayout::kParameterCount> value{};
};

constexpr SlotTable BuildSlotTable()
{
    SlotTable table;
    // Marks every parameter as having no slot first; those in no run, such as 256, keep the -1
    // that HasSlot tests.
    for (auto& entry : table.offset)
        entry = -1;
    for (const SlotRun& run : kRuns) {
        for (int32_t p = run.firstParameter; p <= run.lastParameter; ++p) {
            const int32_t k = p - run.firstParameter;
            // Parameter 10 lies in the run that starts at byte 96 with parameter 8, so k is 2, its
            // offset is 104 and its default is 0.5.
            table.offset[p] = run.firstByte + 4 * k;
            table.value[p] = run.uniform ? run.defaults[0] : run.defaults[k];
        }
    }
    return table;
}

// Evaluated by the compiler, so a run with a parameter number beyond the arrays fails to build
// instead of corrupting memory at run time.
constexpr SlotTable kSlots = BuildSlotTable();

bool HasSlot(int32_t parameter)
{
    // The range checks come first because the last test indexes the array.
    return parameter >= 0 && parameter < StateBlockLayout::kParameterCount && kSlots.offset[parameter] >= 0;
}

} // namespace

int32_t StateBlockLayout::SlotOffset(int32_t parameter)
{
    return HasSlot(parameter) ? kSlots.offset[parameter] : -1;
}

float StateBlockLayout::DefaultValue(int32_t parameter)
{
    return HasSlot(parameter) ? kSlots.value[parameter] : 0.0f;
}

float StateBlockLayout::ReadSlot(const uint8_t* block, int32_t parameter)
{
    // Stays 0 for a parameter without a slot, so callers cannot tell that case from a stored 0.
    // memcpy avoids any demand on the block's alignment.
    float value = 0.0f;
    if (HasSlot(parameter))
        std::memcpy(&value, block + kSlots.offset[parameter], sizeof value);
    return value;
}

void StateBlockLayout::WriteSlot(uint8_t* block, int32_t parameter, float value)
{
    if (HasSlot(parameter))
        std::memcpy(block + kSlots.offset[parameter], &value, sizeof value);
}

void StateBlockLayout::WriteDefaultPatch(uint8_t* block)
{
    const float format = 1.0f;
    std::memcpy(block + kFormatOffset, &format, sizeof format);
    // Clears the whole field first, so that the bytes behind the shorter name are zero.
    std::memset(block + kEngineNameOffset, 0, kEngineNameSize);
    static constexpr char kEngineName[] = "Orvex2 V2.0";
    std::memcpy(block + kEngineNameOffset, kEngineName, sizeof kEngineName);
    // Runs over all parameter numbers; WriteSlot skips those without a slot.
    for (int32_t p = 0; p < kParameterCount; ++p)
        WriteSlot(block, p, kSlots.value[p]);
    // Four curves of 1020 bytes, from 1088 up to 5168.
    std::memset(block + kCurvesOffset, 0, kCurveSize * kCurveCount);
    static constexpr char kPatchName[] = "defaut";
    std::memcpy(block + kPatchNameOffset, kPatchName, sizeof kPatchName);
}

} // namespace Ondrel::Processor
