#pragma once

#include <cstdint>

// Parameter ids: bit 31 marks an internal parameter (not visible to the host);
// the low 31 bits are part * 1000000 + index. Part 0 is the main part, parts 1
// and 2 the instrument slots.
namespace Ondrel::WrapperLib::ParamIds {

inline constexpr uint32_t kInternalFlag = 0x80000000u;
inline constexpr uint32_t kPartStride = 1000000u;
inline constexpr uint32_t kInvalid = 0xFFFFFFFFu;

constexpr bool IsInternal(uint32_t id)
{
    return (id & kInternalFlag) != 0;
}

constexpr uint32_t WithoutInternalFlag(uint32_t id)
{
    return id & ~kInternalFlag;
}

constexpr uint32_t GetPart(uint32_t id)
{
    return WithoutInternalFlag(id) / kPartStride;
}

constexpr uint32_t GetIndex(uint32_t id)
{
    return WithoutInternalFlag(id) % kPartStride;
}

// The id of the same parameter in another part (bit 31 kept).
constexpr uint32_t AddPart(uint32_t id, uint32_t part)
{
    return id + part * kPartStride;
}

constexpr uint32_t Make(uint32_t part, uint32_t index, bool internal)
{
    return (internal ? kInternalFlag : 0u) | (part * kPartStride + index);
}

} // namespace Ondrel::WrapperLib::ParamIds
