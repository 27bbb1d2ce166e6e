#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Preset/PresetDataId.h"

namespace Ondrel {

// The one record that holds a preset: parameter values, identity and, for
// multi presets, the identities of the parts.
class PresetData {
public:
    static constexpr unsigned kClassVersion = 7;
    static constexpr unsigned kHighestReadableVersion = 9;
    // The preset-library host, whose records carry their parts as slots.
    static constexpr int kPolyvaneInstrumentId = 60;

    std::map<std::string, float> parameters;
    std::map<std::string, std::string> textParameters;
    PresetDataId id;
    std::vector<PresetDataId> slots;
    std::vector<std::vector<PresetDataId>> slotGroups;
    bool modified = false;

    PresetData() = default;
    // The record to save under a new identity: as the whole preset (part 0,
    // for instrument `instrumentId`) or as part `part` of a multi. Throws
    // std::out_of_range("vector") for a part beyond the source's slots.
    PresetData(const PresetDataId& identity, const PresetData& source, unsigned part, int instrumentId);

    // Same preset: equal identities, parameters within 0.00001, equal texts,
    // slots and slot groups. Logs the first differing float parameter.
    bool IsSameAs(const PresetData& other) const;

    std::string ToLogString() const;

    // Variation index of the preset's own instrument (which = 0) or of part
    // 1 or 2, from the instrument's variation parameter.
    bool UpdateVariationFromParameter(int which);
    bool IsVariationConsistent(int which) const;
    static bool IsValidVariationIndex(int instrumentId, int index);

    // Stamps the preset-library host's first/last version on a record of it.
    static void SetPolyvaneVersion(int instrumentId, PresetDataId& identity, bool setLast,
                                   std::string_view productVersion);

    // Stored layout of class version `version` (read) or kClassVersion
    // (write). Writing replaces non-finite parameter values by 0 in the record.
    template <typename Archive>
    void Serialize(Archive& archive, unsigned version);

protected:
    // The version check and everything up to and including the identity.
    template <typename Archive>
    void SerializeHeader(Archive& archive, unsigned version);
};

} // namespace Ondrel
