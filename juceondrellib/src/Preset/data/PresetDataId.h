#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// A preset's identity and metadata. The newer fields travel in `metadata`
// when stored (class version 7 and above).
class PresetDataId {
public:
    static constexpr unsigned kClassVersion = 7;
    static constexpr unsigned kHighestReadableVersion = 9;

    std::string name;
    std::string bank;
    int32_t instrumentId = 0;
    std::string soundDesigner;
    std::string category = "Unknown";
    std::string defaultType = "Custom";
    std::vector<std::string> tags;
    bool isFactory = false;
    bool favorite = false;
    std::string comment;
    uint64_t timestamp = 0;
    std::string instrumentVersion;
    int32_t variation = -1;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint8_t flagC = 0;
    int32_t mode = 0;
    std::vector<int32_t> storeProductIds;
    std::string extraInfo;
    std::map<std::string, std::string> metadata;

    // Stored in `metadata`.
    int32_t playlistPreset = 0;
    int32_t hardwareVersion = -1;
    int32_t isInitPreset = -1;
    std::string originalPackName;
    std::string originalPresetName;
    bool originalFactory = false;
    int32_t instrumentPart1 = 0;
    int32_t instrumentPart2 = 0;
    int32_t part1VariationIdx = -1;
    int32_t part2VariationIdx = -1;
    std::string polyvaneVersionFirst;
    std::string polyvaneVersionLast;
    std::string instVersionPart1;
    std::string instVersionPart2;
    std::string artist;
    std::string subtype;
    std::string type;
    std::map<std::string, std::vector<std::string>> characteristics;

    // Set by the single/multi conversion; never stored, never compared.
    uint8_t convertedFromSingle = 0;
    uint8_t convertedFromMulti = 0;
    // Set on the current identity when a conversion or a part load made it differ from its file; never
    // stored, never compared, cleared when a whole preset becomes current.
    uint8_t partChangeMark = 0;
    // Set on the record read from the host's saved state; never stored, never compared.
    bool restoredFromHostState = false;

    // Identity equality: the preset-defining fields only (no category, tags,
    // variation, store ids, extra info or bookkeeping metadata).
    bool operator==(const PresetDataId& other) const;
    bool operator!=(const PresetDataId& other) const { return !(*this == other); }

    std::string ToLogString() const;

    // Derives Type, Subtype and characteristics from the older category and
    // tags, and applies renames. Throws std::out_of_range("vector") for a
    // variation index the catalogue does not know.
    void UpgradeClassification();

    // Brings `metadata` up to date from the fields it carries.
    void UpdateMetadataFromFields();
    // Takes the fields from `metadata`; throws std::invalid_argument or
    // std::out_of_range for a managed integer entry that is not a number.
    void UpdateFieldsFromMetadata();

    // Stored layout of class version `version` (read) or kClassVersion (write).
    template <typename Archive>
    void Serialize(Archive& archive, unsigned version);
};

} // namespace Ondrel
