#pragma once

#include <cstdint>
#include <string>

// TEMPORARY: the two answers the parameter tables need from the instrument
// catalogue, until the catalogue itself exists. Replace the calls with the
// catalogue's own look-ups then.
namespace Ondrel::WrapperLib::CatalogueStandIn {

inline constexpr uint32_t kOwnInstrumentId = 5;

// The catalogue's display name of an instrument (only this plug-in's own is known here).
inline std::string InstrumentDisplayName(uint32_t instrumentId)
{
    return instrumentId == kOwnInstrumentId ? "Orvex V3" : std::string();
}

// Parameter-key prefix of part n of a multi-part instrument: "_Slot<n>_", none for part 0.
inline std::string PartPrefix(uint32_t part)
{
    return part == 0 ? std::string() : "_Slot" + std::to_string(part) + "_";
}

} // namespace Ondrel::WrapperLib::CatalogueStandIn
