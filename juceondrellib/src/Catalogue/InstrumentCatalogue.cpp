#include "Catalogue/InstrumentCatalogue.h"

#include "Catalogue/InstrumentCatalogueTables.h"

namespace Ondrel {

InstrumentCatalogue::Tables::Tables()
    // Ids whose full name never carries a number.
    : unversioned{15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101}
{
    // TEMPORARY: the rows that behaviour depends on; the rest of the range
    // (names, versions, categories) ships with the catalogue itself.
    entries[kOwnInstrumentId] = Entry{"Orvex", 3, "orvex", 1, " V", "orvex"};
    entries[1] = Entry{"Polyvane", 4, "", 8, " ", ""};
    entries[kPolyvaneId] = Entry{"Polyvane", 5, "", 8, " V", ""};
}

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
    return id < rows.size() ? &rows[id] : nullptr;
}

} // namespace

std::string InstrumentCatalogue::GetName(uint32_t id)
{
    const Entry* entry = Row(Get().entries, id);
    return entry == nullptr ? std::string() : entry->name;
}

std::string InstrumentCatalogue::GetFullName(uint32_t id, bool withVersion)
{
    const Entry* entry = Row(Get().entries, id);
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
    const Entry* entry = Row(Get().entries, id);
    return entry == nullptr ? 0 : entry->version;
}

int32_t InstrumentCatalogue::GetCategory(uint32_t id)
{
    const Entry* entry = Row(Get().entries, id);
    return entry == nullptr ? 0 : entry->category;
}

uint32_t InstrumentCatalogue::GetIdFromFullName(const std::string& fullName)
{
    for (uint32_t id = 0; id < kEntryCount; ++id)
        if (GetFullName(id, true) == fullName)
            return id;
    return 0;
}

uint32_t InstrumentCatalogue::GetIdFromName(const std::string& name)
{
    const auto& rows = Get().entries;
    for (uint32_t id = 0; id < kEntryCount; ++id)
        if (rows[id].name == name)
            return id;
    return 0;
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
    const std::string next = std::to_string(static_cast<uint64_t>(part) + 1);
    switch (id) {
    case 1:
    case 50:
    case kPolyvaneId:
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
    default: return {5, 7};
    }
}

bool InstrumentCatalogue::IsMultiPart(int32_t id)
{
    return id == 1 || id == 50 || id == static_cast<int32_t>(kPolyvaneId);
}

const std::map<int32_t, int32_t>& InstrumentCatalogue::ReplacedIds()
{
    static const std::map<int32_t, int32_t> pairs{{1, 60}, {3, 94},  {4, 72},  {6, 68},  {7, 58}, {8, 103},
                                                  {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73}};
    return pairs;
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
    if (found != tables.factoryBanks.end())
        return found->second;
    return IsEffect(id) ? tables.effectFactoryBanks : tables.instrumentFactoryBanks;
}

const InstrumentCatalogue::VariationInfo* InstrumentCatalogue::FindVariation(int32_t id)
{
    const auto& variations = Get().variations;
    const auto found = variations.find(id);
    return found == variations.end() ? nullptr : &found->second;
}

} // namespace Ondrel
