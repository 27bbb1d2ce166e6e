#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {

// TEMPORARY: the instrument catalogue as far as the preset system needs it,
// until the catalogue with the maker's whole range ships. Only the rows that
// behaviour depends on are filled (the empty entry 0, this plug-in at 5, the
// preset-library host at 1 and 60); every other id has an empty row. Filled
// once when first used and read-only afterwards, except through
// InstrumentCatalogueFixture in tests.
class InstrumentCatalogue {
public:
    static constexpr uint32_t kEntryCount = 105;
    static constexpr uint32_t kOwnInstrumentId = 5;
    static constexpr uint32_t kPolyvaneId = 60;
    // The preset-library host's display name: its factory presets sort as one
    // bank named after it.
    static constexpr const char* PresetLibraryHostName = "Polyvane";
    static constexpr int32_t kEffectCategory = 9;

    struct Entry {
        std::string name;
        uint32_t version = 0;
        std::string slug;
        int32_t category = 0;
        std::string suffix;
        std::string urlSlug;
    };

    struct VariationInfo {
        std::string parameterName;
        std::vector<std::string> variationNames;
        bool listVariations = false;
    };

    // Plain name; empty for id 0 and ids of 105 and above.
    static std::string GetName(uint32_t id);
    // Name and suffix, plus the version number when asked for and the entry
    // is versioned with a version of 2 or more ("Orvex V3").
    static std::string GetFullName(uint32_t id, bool withVersion);
    static bool IsUnversioned(uint32_t id);
    static uint32_t GetVersion(uint32_t id);
    // The category code, also called the type code (9: an effect).
    static int32_t GetCategory(uint32_t id);
    static bool IsEffect(uint32_t id) { return GetCategory(id) == kEffectCategory; }
    // The type code of this plug-in's own entry.
    static int32_t OwnCatalogueType() { return GetCategory(kOwnInstrumentId); }
    static bool OwnIsEffect() { return OwnCatalogueType() == kEffectCategory; }

    // First id (scanning 0 to 104) whose full name with version, or plain
    // name, equals the text exactly; 0 when none.
    static uint32_t GetIdFromFullName(const std::string& fullName);
    static uint32_t GetIdFromName(const std::string& name);
    // Decimal texts of the effect ids, ascending.
    static std::vector<std::string> GetEffectIds();

    // (parameter-key prefix, display name) of part n of an instrument.
    static std::pair<std::string, std::string> GetPartPrefixAndName(uint32_t part, uint32_t id);
    // Default pair of the host's two insert effects for an instrument.
    static std::pair<int, int> GetDefaultEffectPair(uint32_t id);

    // Instruments whose presets hold parts as slots: 1, 50 and 60.
    static bool IsMultiPart(int32_t id);
    // Old id -> id of the newer edition (11 pairs).
    static const std::map<int32_t, int32_t>& ReplacedIds();

    // The name the browser shows: the display-name override when there is one,
    // else the entry's name.
    static std::string GetDisplayName(uint32_t id);
    static const std::map<uint32_t, std::string>& DisplayNameOverrides();

    // Folder name used by older preset paths -> current full name.
    static const std::map<std::string, std::string>& RenameMap();
    // The factory bank names of an instrument: its own list, else the
    // effects' or the instruments' list.
    static const std::vector<std::string>& GetFactoryBankNames(uint32_t id);

    // The variation entry of an instrument, or null when it has none.
    static const VariationInfo* FindVariation(int32_t id);

private:
    friend class InstrumentCatalogueFixture;
    struct Tables;
    static Tables& Mutable();
    static const Tables& Get();
};

} // namespace Ondrel
