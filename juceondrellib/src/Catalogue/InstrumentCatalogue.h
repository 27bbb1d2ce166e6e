#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {

// The instrument catalogue: one row per instrument or effect of the range,
// indexed by the id presets store (0 to 104; 0 is no instrument), with the
// companion tables built beside it (aliases, renames, replaced editions,
// variations, factory banks). Built once on first use (thread-safe
// function-local static) and read-only afterwards, except through
// InstrumentCatalogueFixture in tests. Look-ups by id never fail: an id of
// 105 or more gives an empty answer.
class InstrumentCatalogue {
public:
    static constexpr uint32_t kEntryCount = 105;
    static constexpr uint32_t kOwnInstrumentId = 5;
    static constexpr uint32_t kPolyvaneId = 60;
    // The preset-library host's name (entry 60's name): its factory presets
    // sort as one bank named after it.
    static constexpr const char* PresetLibraryHostName = "Polyvane";
    static constexpr int32_t kEffectCategory = 9;

    struct Entry {
        std::string name;
        uint32_t version = 0;
        // Lower case without blanks: the instrument's sample folder key.
        std::string slug;
        int32_t category = 0;
        std::string suffix;
        // Lower case with hyphens: the instrument's export folder key; empty
        // on a few entries.
        std::string urlSlug;
    };

    struct VariationInfo {
        std::string parameterName;
        std::vector<std::string> variationNames;
        bool listVariations = false;
    };

    // The whole row; null for ids of 105 and above.
    static const Entry* GetEntry(uint32_t id);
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
    // The name of the first entry (ascending ids) whose display-name override
    // equals the text; the text itself when none does.
    static std::string GetNameFromAlias(const std::string& alias);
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
    // Instruments the browser's instrument filter leaves out (only the keys
    // are read); none ship.
    static const std::map<uint32_t, std::string>& ExcludedInstruments();

    // The name the browser shows: the display-name override when there is one,
    // else the entry's name.
    static std::string GetDisplayName(uint32_t id);
    static const std::map<uint32_t, std::string>& DisplayNameOverrides();

    // Folder name used by older preset paths -> current full name.
    static const std::map<std::string, std::string>& RenameMap();
    // The factory bank names of an instrument: its own list, else the
    // effects' or the instruments' list.
    static const std::vector<std::string>& GetFactoryBankNames(uint32_t id);
    // The factory bank names of any instrument, and of any effect, without a
    // list of its own.
    static const std::vector<std::string>& InstrumentFactoryBankNames();
    static const std::vector<std::string>& EffectFactoryBankNames();

    // The variation entry of an instrument, or null when it has none.
    static const VariationInfo* FindVariation(int32_t id);
    // The flat list of a set of ids (decimal texts; duplicates fold, id 0
    // always first, ascending), where the variations of an id whose entry
    // lists them count as entries of their own. A text that is no number
    // throws as std::stoi does.
    static int32_t CountVariationEntries(const std::vector<std::string>& ids);
    // (flat index, name) of variation `variation` of `id` in that list:
    // (0, "") when the id is not in the set; the catalogue name and the id's
    // own position when the index is not one of its listed variations.
    static std::pair<int32_t, std::string> GetFlatVariation(const std::vector<std::string>& ids, uint32_t id,
                                                           int32_t variation);

private:
    friend class InstrumentCatalogueFixture;
    struct Tables;
    static Tables& Mutable();
    static const Tables& Get();
};

} // namespace Ondrel
