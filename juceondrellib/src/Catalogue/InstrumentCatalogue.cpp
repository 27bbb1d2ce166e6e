/*
 * Answers questions about catalogue entries from one shared Tables object, which Mutable builds on
 * first use and Get exposes as const. Most look-ups go through GetEntry or a map find and turn a
 * miss into an empty string, zero or null. Names are put together on request from a row's parts,
 * and the reverse look-ups scan the ids and compare the results. The flat-list functions at the
 * end turn id texts into a sorted set and add up how many positions each id takes.
 */
#include "Catalogue/InstrumentCatalogue.h"

#include "Catalogue/InstrumentCatalogueTables.h"

#include <limits>
#include <set>

namespace Ondrel {

// The constructor of Tables runs inside this static's initialisation, so it must not call Get or
// Mutable: re-entering the initialisation is undefined behaviour.
InstrumentCatalogue::Tables& InstrumentCatalogue::Mutable()
{
    static Tables tables;
    return tables;
}

const InstrumentCatalogue::Tables& InstrumentCatalogue::Get()
{
    return Mutable();
}

namespace {

const InstrumentCatalogue::Entry*
Row(const std::array<InstrumentCatalogue::Entry, InstrumentCatalogue::kEntryCount>& rows, uint32_t id)
{
    // operator[] of std::array does not check its index, so the bound has to be tested first.
    return id < rows.size() ? &rows[id] : nullptr;
}

// The ids of a flat list: id 0 first, then the texts' ids ascending, each once.
std::set<int64_t> FlatIds(const std::vector<std::string>& ids)
{
    std::set<int64_t> set{0};
    for (const std::string& id : ids)
        set.insert(std::stoll(id));
    return set;
}

// The entry of an id whose variations count one by one in flat lists.
const InstrumentCatalogue::VariationInfo* ListedVariations(int64_t id)
{
    // The test comes before the cast because narrowing could turn a foreign id into a real one:
    // 4294967322 would become 26.
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
        return nullptr;
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(static_cast<int32_t>(id));
    return info != nullptr && info->listVariations ? info : nullptr;
}

int32_t FlatWeight(int64_t id)
{
    const InstrumentCatalogue::VariationInfo* info = ListedVariations(id);
    // A listed entry with no names weighs 0 and takes no position in the flat list.
    return info == nullptr ? 1 : static_cast<int32_t>(info->variationNames.size());
}

} // namespace

const InstrumentCatalogue::Entry* InstrumentCatalogue::GetEntry(uint32_t id)
{
    return Row(Get().entries, id);
}

std::string InstrumentCatalogue::GetName(uint32_t id)
{
    const Entry* entry = GetEntry(id);
    return entry == nullptr ? std::string() : entry->name;
}

// Entry 5 gives "Orvex" + " V" + "3" = "Orvex V3". Entry 2 has version 1 and stays "Amberlin V",
// and entry 60 has version 5 but is unversioned, so it stays "Polyvane V".
std::string InstrumentCatalogue::GetFullName(uint32_t id, bool withVersion)
{
    const Entry* entry = GetEntry(id);
    if (id == 0 || entry == nullptr)
        return {};
    std::string full = entry->name + entry->suffix;
    if (withVersion && !IsUnversioned(id) && entry->version >= 2)
        full += std::to_string(entry->version);
    return full;
}

bool InstrumentCatalogue::IsUnversioned(uint32_t id)
{
    return Get().unversioned.count(id) != 0;
}

uint32_t InstrumentCatalogue::GetVersion(uint32_t id)
{
    const Entry* entry = GetEntry(id);
    return entry == nullptr ? 0 : entry->version;
}

int32_t InstrumentCatalogue::GetCategory(uint32_t id)
{
    const Entry* entry = GetEntry(id);
    return entry == nullptr ? 0 : entry->category;
}

// Editions that share a plain name are told apart here: "Grandwyn V2" finds 28 and "Grandwyn V3"
// finds 73. An empty text matches id 0 at once, the same answer as for no match.
uint32_t InstrumentCatalogue::GetIdFromFullName(const std::string& fullName)
{
    for (uint32_t id = 0; id < kEntryCount; ++id)
        if (GetFullName(id, true) == fullName)
            return id;
    return 0;
}

// Editions share their plain name, so the lowest id wins: "Grandwyn" gives 16, not 28 or 73, and
// "Polyvane" gives 1, not 60.
uint32_t InstrumentCatalogue::GetIdFromName(const std::string& name)
{
    const auto& rows = Get().entries;
    for (uint32_t id = 0; id < kEntryCount; ++id)
        if (rows[id].name == name)
            return id;
    return 0;
}

// "CF Keys" is the override of entry 77 and gives "Cinderfall Keys".
std::string InstrumentCatalogue::GetNameFromAlias(const std::string& alias)
{
    for (const auto& [id, displayName] : DisplayNameOverrides())
        if (displayName == alias)
            return GetName(id);
    return alias;
}

std::vector<std::string> InstrumentCatalogue::GetEffectIds()
{
    std::vector<std::string> ids;
    for (uint32_t id = 0; id < kEntryCount; ++id)
        if (IsEffect(id))
            ids.push_back(std::to_string(id));
    return ids;
}

std::pair<std::string, std::string> InstrumentCatalogue::GetPartPrefixAndName(uint32_t part, uint32_t id)
{
    const std::string n = std::to_string(part);
    // Widened to 64 bits before adding, so the largest part number does not wrap to 0.
    const std::string next = std::to_string(static_cast<uint64_t>(part) + 1);
    switch (id) {
    case 1:
    case 50:
    case kPolyvaneId:
        // Part 0 of these instruments has neither prefix nor name, so numbering begins with
        // "_Slot1_" and "Part 1". The other cases keep the zero-based number in the key and, where
        // they show a number, show it one higher: part 0 of entry 4 is "Patch0_" and "Patch 1".
        if (part == 0)
            return {};
        return {"_Slot" + n + "_", "Part " + n};
    case 4: return {"Patch" + n + "_", "Patch " + next};
    case 7: return {"PROG" + n + "_", part == 0 ? "Upper" : "Lower"};
    case 13:
    case 26: return {"Voice" + n + "_", "Voice " + next};
    default: return {};
    }
}

std::pair<int, int> InstrumentCatalogue::GetDefaultEffectPair(uint32_t id)
{
    switch (id) {
    case 0: return {0, 0};
    case 9:
    case 12:
    case 23:
    case 88: return {6, 4};
    case 11:
    case 14:
    case 18:
    case 38:
    case 57:
    case 87:
    case 98:
    case 103: return {4, 7};
    case 13:
    case 27:
    case 36: return {5, 4};
    case 17:
    case 59: return {5, 6};
    // Ids outside the catalogue end here too, so this pair does not prove that an entry exists.
    default: return {5, 7};
    }
}

bool InstrumentCatalogue::IsMultiPart(int32_t id)
{
    return id == 1 || id == 50 || id == static_cast<int32_t>(kPolyvaneId);
}

// One look-up goes one edition forward: 16 gives 28, and 28 gives 73. Reaching the newest edition
// means repeating it until no key is found, which ends because each new id is higher than its old
// one.
const std::map<int32_t, int32_t>& InstrumentCatalogue::ReplacedIds()
{
    static const std::map<int32_t, int32_t> pairs{{1, 60}, {3, 94},  {4, 72},  {6, 68},  {7, 58}, {8, 103},
                                                  {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73}};
    return pairs;
}

const std::map<uint32_t, std::string>& InstrumentCatalogue::ExcludedInstruments()
{
    return Get().excluded;
}

std::string InstrumentCatalogue::GetDisplayName(uint32_t id)
{
    const auto& overrides = DisplayNameOverrides();
    const auto found = overrides.find(id);
    return found == overrides.end() ? GetName(id) : found->second;
}

const std::map<uint32_t, std::string>& InstrumentCatalogue::DisplayNameOverrides()
{
    return Get().displayNames;
}

const std::map<std::string, std::string>& InstrumentCatalogue::RenameMap()
{
    return Get().renames;
}

const std::vector<std::string>& InstrumentCatalogue::GetFactoryBankNames(uint32_t id)
{
    const Tables& tables = Get();
    const auto found = tables.factoryBanks.find(id);
    // A list of its own replaces the general one and is not merged with it, even when it is empty.
    if (found != tables.factoryBanks.end())
        return found->second;
    // An unknown id has category 0 and so gets the instruments' list.
    return IsEffect(id) ? tables.effectFactoryBanks : tables.instrumentFactoryBanks;
}

const std::vector<std::string>& InstrumentCatalogue::InstrumentFactoryBankNames()
{
    return Get().instrumentFactoryBanks;
}

const std::vector<std::string>& InstrumentCatalogue::EffectFactoryBankNames()
{
    return Get().effectFactoryBanks;
}

const InstrumentCatalogue::VariationInfo* InstrumentCatalogue::FindVariation(int32_t id)
{
    const auto& variations = Get().variations;
    const auto found = variations.find(id);
    return found == variations.end() ? nullptr : &found->second;
}

int32_t InstrumentCatalogue::CountVariationEntries(const std::vector<std::string>& ids)
{
    int32_t count = 0;
    for (const int64_t id : FlatIds(ids))
        count += FlatWeight(id);
    return count;
}

// If 20 and 29 both listed their two variations, the ids {"20", "29"} would weigh 1 + 2 + 2, and
// variation 1 of 29 would be at 1 + 2 + 1 = 4. Unlisted, 29 is at index 2 under its catalogue
// name.
std::pair<int32_t, std::string> InstrumentCatalogue::GetFlatVariation(const std::vector<std::string>& ids, uint32_t id,
                                                                      int32_t variation)
{
    int32_t index = 0;
    for (const int64_t listed : FlatIds(ids)) {
        if (listed == static_cast<int64_t>(id)) {
            const VariationInfo* info = ListedVariations(listed);
            if (info != nullptr && variation >= 0 && static_cast<size_t>(variation) < info->variationNames.size())
                return {index + variation, info->variationNames[static_cast<size_t>(variation)]};
            return {index, GetName(id)};
        }
        // The set is ascending, so the id cannot follow once a larger one is seen.
        if (listed > static_cast<int64_t>(id))
            break;
        index += FlatWeight(listed);
    }
    // Asking for id 0 gives this same pair with the shipped tables, so the pair alone does not
    // tell an absent id from id 0.
    return {0, {}};
}

} // namespace Ondrel
