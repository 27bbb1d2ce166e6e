#pragma once

// Host state streams made by tests: the VST 2 wrapper's chunk form.
#include <cstdint>
#include <string>

inline std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A VST 2 wrapper's state: "VstW" header, then an fxb bank of the given kind.
// dataSizeDelta falsifies the data block's declared size.
inline std::string WrapperChunk(const std::string& data, const char* kind = "FBCh", int64_t dataSizeDelta = 0)
{
    std::string bank = kind + BigEndian(1) + BigEndian(0x4F727658) + BigEndian(1) + BigEndian(1)
                       + std::string(128, '\0');
    if (std::string(kind) == "FBCh")
        bank += BigEndian(static_cast<uint32_t>(static_cast<int64_t>(data.size()) + dataSizeDelta)) + data;
    return "VstW" + BigEndian(8) + BigEndian(1) + BigEndian(0) + "CcnK" + BigEndian(static_cast<uint32_t>(bank.size()))
           + bank;
}

