#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Ondrel::WrapperLib {

// The ids of the well-known parameters of each part, found by name once when
// a part is built, so the rest of the controller reads them by index.
// An entry of -1 means the part's instrument has no parameter of that name.
struct ReservedParamIds {
    static constexpr int kPartCount = 3;
    static constexpr int kCommonCount = 69;
    static constexpr int kVstCount = 34;
    static constexpr int kInternalCount = 25;
    static constexpr int kMidiControllerCount = 14;
    static constexpr int kChannelCount = 16;

    struct FoundId {
        int32_t mId = 0;
        bool mFound = false;
    };
    // A host MIDI-controller parameter and its per-channel variants.
    struct MidiControllerRecord {
        FoundId mController;
        std::array<FoundId, kChannelCount> mChannels;
    };

    template <int Count>
    using PerPart = std::array<std::array<int32_t, Count>, kPartCount>;

    ReservedParamIds();

    // Sets the part's entries of the three id tables to -1.
    void ClearPart(int part);
    void ClearMidiControllers();

    static const std::array<const char*, kCommonCount>& CommonNames();
    static const std::array<const char*, kVstCount>& VstNames();
    static const std::array<const char*, kInternalCount>& InternalNames();
    static const std::array<const char*, kMidiControllerCount>& MidiControllerNames();
    // The index of a name in the common, VST or internal table; -1 when the table has none.
    static int CommonIndex(std::string_view name);
    static int VstIndex(std::string_view name);
    static int InternalIndex(std::string_view name);

    PerPart<kCommonCount> commonIds;
    PerPart<kVstCount> vstIds;
    PerPart<kInternalCount> internalIds;
    std::array<MidiControllerRecord, kMidiControllerCount> midiControllerIds;
};

// A reserved id as one 64-bit word: the id in the low 32 bits, bit 32 set when found.
namespace OptionalParamId {
inline constexpr uint64_t kFoundBit = 1ull << 32;
constexpr uint64_t Make(std::optional<int32_t> id)
{
    return id ? (kFoundBit | static_cast<uint32_t>(*id)) : 0;
}
constexpr bool IsFound(uint64_t word)
{
    return (word & kFoundBit) != 0;
}
constexpr int32_t IdOf(uint64_t word)
{
    return static_cast<int32_t>(static_cast<uint32_t>(word));
}
} // namespace OptionalParamId

} // namespace Ondrel::WrapperLib
