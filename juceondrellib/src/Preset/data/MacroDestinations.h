#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel {

class PresetData;

// Macro mapping entries of a preset: the text parameters prefix + macro +
// "_Mapped" + k (k = 1 to 36), each four bytes holding a little-endian
// destination id (bit 31: an internal parameter; all bits set: none).
namespace MacroDestinations {

constexpr uint32_t kInternalBit = 0x80000000U;
constexpr uint32_t kNoDestination = 0xFFFFFFFFU;
constexpr int kMappingsPerMacro = 36;

std::string MappingKey(const std::string& prefix, const std::string& macro, int k);

// The id held by the first four bytes of a mapping value (native
// little-endian order); none when the value is shorter.
std::optional<uint32_t> ReadId(const std::string& bytes);
// The four bytes of an id.
std::string IdBytes(uint32_t id);

// An entry holding one of `oldIds` (with bit 31 set) becomes newBase plus
// its distance from the first listed id, with bit 31 set.
void Remap(PresetData& record, const std::string& prefix, const std::string& macro, const std::vector<uint32_t>& oldIds,
           uint32_t newBase);
// Walks the thresholds in order on the running id: passing one adds its
// offset. Nothing happens unless both lists have the same length.
void Shift(PresetData& record, const std::string& prefix, const std::string& macro,
           const std::vector<uint32_t>& thresholds, const std::vector<int32_t>& offsets);

} // namespace MacroDestinations
} // namespace Ondrel
