#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/ClassificationUpgradeTables.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Catalogue/PresetValidation.h"
#include "Catalogue/ProtectedBanks.h"
#include "Catalogue/TypeSubtypeTable.h"

using namespace Ondrel;

namespace {

using Names = std::vector<std::string>;
using Flat = std::pair<int32_t, std::string>;

// The effect rows of the shipped table, ascending.
const std::vector<uint32_t> kEffectIds{20, 29, 30, 33, 40, 41, 42, 44, 45, 46, 54,
                                       55, 56, 61, 63, 64, 79, 90, 95, 99, 100, 104};

bool IsKey(const std::string& text, bool hyphens)
{
    for (const char c : text)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              (hyphens && c == '-')))
            return false;
    return true;
}

bool Holds(const Names& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The first type in key order whose list holds the subtype.
std::string TypeOfSubtype(const TypeSubtypeTable::Table& table, const std::string& subtype)
{
    for (const auto& [type, subtypes] : table)
        if (Holds(subtypes, subtype))
            return type;
    return {};
}

} // namespace

TEST(InstrumentCatalogue, FullNames)
{
    struct Case {
        uint32_t id;
        bool withVersion;
        const char* expected;
    };
    const Case cases[] = {
        {5, true, "Orvex V3"},
        {5, false, "Orvex V"},
        {60, true, "Polyvane V"},
        {60, false, "Polyvane V"},
        {1, true, "Polyvane 4"},
        {1, false, "Polyvane "},
        {0, true, ""},
        {105, true, ""},
        {200, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, InstrumentCatalogue::GetFullName(c.id, c.withVersion)) << c.id << " " << c.withVersion;
    EXPECT_EQ("", InstrumentCatalogue::GetName(200));
    EXPECT_EQ("Polyvane", InstrumentCatalogue::GetName(60));
    EXPECT_EQ(5U, InstrumentCatalogue::GetVersion(60));
    // An effect of version 1 has no suffix and no number: its full name is its name either way.
    ASSERT_EQ(1U, InstrumentCatalogue::GetVersion(42));
    EXPECT_EQ(InstrumentCatalogue::GetName(42), InstrumentCatalogue::GetFullName(42, true));
    EXPECT_EQ(InstrumentCatalogue::GetName(42), InstrumentCatalogue::GetFullName(42, false));
}

TEST(InstrumentCatalogue, IdLookUps)
{
    EXPECT_EQ(5U, InstrumentCatalogue::GetIdFromFullName("Orvex V3"));
    for (const char* miss : {"Orvex V", "orvex v3", "Orvex V3 ", ""})
        EXPECT_EQ(0U, InstrumentCatalogue::GetIdFromFullName(miss)) << miss;
    EXPECT_EQ(60U, InstrumentCatalogue::GetIdFromFullName("Polyvane V"));
    EXPECT_EQ(1U, InstrumentCatalogue::GetIdFromFullName("Polyvane 4"));
    EXPECT_EQ(5U, InstrumentCatalogue::GetIdFromName("Orvex"));
    EXPECT_EQ(0U, InstrumentCatalogue::GetIdFromName(""));
    EXPECT_EQ(1U, InstrumentCatalogue::GetIdFromName("Polyvane"));
    // Every shipped full name leads back to its own row.
    for (uint32_t id = 1; id < InstrumentCatalogue::kEntryCount; ++id)
        EXPECT_EQ(id, InstrumentCatalogue::GetIdFromFullName(InstrumentCatalogue::GetFullName(id, true))) << id;

    ASSERT_NE(nullptr, InstrumentCatalogue::GetEntry(5));
    EXPECT_EQ("orvex", InstrumentCatalogue::GetEntry(5)->slug);
    EXPECT_EQ("orvex", InstrumentCatalogue::GetEntry(5)->urlSlug);
    EXPECT_EQ(nullptr, InstrumentCatalogue::GetEntry(105));
}

TEST(InstrumentCatalogue, AliasesAndDisplayNames)
{
    EXPECT_EQ("Polyvane", InstrumentCatalogue::GetNameFromAlias("Multi"));
    EXPECT_EQ("Orvex", InstrumentCatalogue::GetNameFromAlias("Orvex"));
    EXPECT_EQ("No such alias", InstrumentCatalogue::GetNameFromAlias("No such alias"));
    EXPECT_EQ("Multi", InstrumentCatalogue::GetDisplayName(60));
    EXPECT_EQ("Sampler", InstrumentCatalogue::GetDisplayName(69));
    EXPECT_EQ("Orvex", InstrumentCatalogue::GetDisplayName(5));
    EXPECT_EQ("", InstrumentCatalogue::GetDisplayName(200));
    {
        InstrumentCatalogueFixture fixture;
        fixture.SetDisplayName(150, "Far");
        EXPECT_EQ("", InstrumentCatalogue::GetNameFromAlias("Far")) << "an alias of an id beyond the table";
    }
}

TEST(InstrumentCatalogue, PartsEffectsAndReplacedIds)
{
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(Pair(), InstrumentCatalogue::GetPartPrefixAndName(0, 60));
    EXPECT_EQ(Pair("_Slot2_", "Part 2"), InstrumentCatalogue::GetPartPrefixAndName(2, 60));
    EXPECT_EQ(Pair("_Slot1_", "Part 1"), InstrumentCatalogue::GetPartPrefixAndName(1, 50));
    EXPECT_EQ(Pair("PROG0_", "Upper"), InstrumentCatalogue::GetPartPrefixAndName(0, 7));
    EXPECT_EQ(Pair("PROG5_", "Lower"), InstrumentCatalogue::GetPartPrefixAndName(5, 7));
    EXPECT_EQ(Pair("Voice0_", "Voice 1"), InstrumentCatalogue::GetPartPrefixAndName(0, 13));
    EXPECT_EQ(Pair("Patch2_", "Patch 3"), InstrumentCatalogue::GetPartPrefixAndName(2, 4));
    EXPECT_EQ(Pair(), InstrumentCatalogue::GetPartPrefixAndName(3, 5));

    using Fx = std::pair<int, int>;
    EXPECT_EQ(Fx(5, 7), InstrumentCatalogue::GetDefaultEffectPair(5));
    EXPECT_EQ(Fx(0, 0), InstrumentCatalogue::GetDefaultEffectPair(0));
    EXPECT_EQ(Fx(5, 7), InstrumentCatalogue::GetDefaultEffectPair(200));
    EXPECT_EQ(Fx(6, 4), InstrumentCatalogue::GetDefaultEffectPair(88));
    EXPECT_EQ(Fx(4, 7), InstrumentCatalogue::GetDefaultEffectPair(103));
    EXPECT_EQ(Fx(5, 4), InstrumentCatalogue::GetDefaultEffectPair(36));
    EXPECT_EQ(Fx(5, 6), InstrumentCatalogue::GetDefaultEffectPair(59));

    std::vector<std::string> effects;
    for (const uint32_t id : kEffectIds)
        effects.push_back(std::to_string(id));
    EXPECT_EQ(effects, InstrumentCatalogue::GetEffectIds());
    EXPECT_EQ(11U, InstrumentCatalogue::ReplacedIds().size());
    EXPECT_EQ(60, InstrumentCatalogue::ReplacedIds().at(1));
    for (int id : {1, 50, 60})
        EXPECT_TRUE(InstrumentCatalogue::IsMultiPart(id)) << id;
    EXPECT_FALSE(InstrumentCatalogue::IsMultiPart(5));
    EXPECT_TRUE(InstrumentCatalogue::ExcludedInstruments().empty());
}

TEST(InstrumentCatalogue, FixtureRowsAreUndone)
{
    const std::string shippedName = InstrumentCatalogue::GetName(42);
    const std::vector<std::string> shippedEffects = InstrumentCatalogue::GetEffectIds();
    {
        InstrumentCatalogueFixture fixture;
        fixture.SetEntry(42, {"Fuzzbox", 2, "fuzzbox", 9, "", ""});
        fixture.SetVariation(42, {"Variations", {"Stereo", "Mono", "Wide"}});
        EXPECT_EQ("Fuzzbox2", InstrumentCatalogue::GetFullName(42, true));
        ASSERT_NE(nullptr, InstrumentCatalogue::FindVariation(42));
        EXPECT_EQ(3U, InstrumentCatalogue::FindVariation(42)->variationNames.size());
        // A table without effects has no effect ids.
        for (uint32_t id = 0; id < InstrumentCatalogue::kEntryCount; ++id)
            if (InstrumentCatalogue::IsEffect(id))
                fixture.SetCategory(id, 1);
        EXPECT_TRUE(InstrumentCatalogue::GetEffectIds().empty());
    }
    EXPECT_EQ(shippedName, InstrumentCatalogue::GetName(42));
    ASSERT_NE(nullptr, InstrumentCatalogue::FindVariation(42));
    EXPECT_EQ(2U, InstrumentCatalogue::FindVariation(42)->variationNames.size());
    EXPECT_EQ(shippedEffects, InstrumentCatalogue::GetEffectIds());
}

// The rows the rest of the program depends on, and the shape every shipped row keeps.
TEST(InstrumentCatalogue, ShippedRowsKeepTheirFixedFacts)
{
    const InstrumentCatalogue::Entry* empty = InstrumentCatalogue::GetEntry(0);
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->name.empty() && empty->slug.empty() && empty->suffix.empty() && empty->urlSlug.empty());
    EXPECT_EQ(0U, empty->version);
    EXPECT_EQ(0, empty->category);

    struct Fixed {
        uint32_t id;
        const char* name;
        uint32_t version;
        int32_t category;
        const char* suffix;
    };
    for (const Fixed& f : {Fixed{5, "Orvex", 3, 1, " V"}, Fixed{1, "Polyvane", 4, 8, " "},
                           Fixed{60, "Polyvane", 5, 8, " V"}}) {
        const InstrumentCatalogue::Entry& row = *InstrumentCatalogue::GetEntry(f.id);
        EXPECT_EQ(f.name, row.name) << f.id;
        EXPECT_EQ(f.version, row.version) << f.id;
        EXPECT_EQ(f.category, row.category) << f.id;
        EXPECT_EQ(f.suffix, row.suffix) << f.id;
    }
    EXPECT_EQ(InstrumentCatalogue::GetName(InstrumentCatalogue::kPolyvaneId),
              InstrumentCatalogue::PresetLibraryHostName);

    std::set<std::string> fullNames;
    int withoutUrlSlug = 0;
    for (uint32_t id = 1; id < InstrumentCatalogue::kEntryCount; ++id) {
        const InstrumentCatalogue::Entry& row = *InstrumentCatalogue::GetEntry(id);
        EXPECT_FALSE(row.name.empty()) << id;
        EXPECT_TRUE(fullNames.insert(InstrumentCatalogue::GetFullName(id, true)).second) << "twice: " << id;
        EXPECT_TRUE(!row.slug.empty() && IsKey(row.slug, false)) << id << " " << row.slug;
        EXPECT_TRUE(IsKey(row.urlSlug, true)) << id << " " << row.urlSlug;
        withoutUrlSlug += row.urlSlug.empty() ? 1 : 0;
        const bool effect = std::find(kEffectIds.begin(), kEffectIds.end(), id) != kEffectIds.end();
        EXPECT_EQ(effect, row.category == InstrumentCatalogue::kEffectCategory) << id;
        if (effect) {
            EXPECT_EQ("", row.suffix) << id;
        }
        EXPECT_TRUE(row.suffix.empty() || row.suffix == " V" || id == 1) << id << " '" << row.suffix << "'";
    }
    EXPECT_GT(withoutUrlSlug, 0);
    EXPECT_LT(withoutUrlSlug, 10);

    // The roles other parts of the program give ids.
    struct Role {
        uint32_t id;
        int32_t category;
    };
    for (const Role& r : {Role{12, 6}, Role{14, 4}, Role{28, 3}, Role{69, 7}, Role{22, 2}})
        EXPECT_EQ(r.category, InstrumentCatalogue::GetCategory(r.id)) << r.id;
    EXPECT_EQ("Tinctor", InstrumentCatalogue::GetName(22));
    for (const uint32_t id : {13U, 26U})
        EXPECT_NE(InstrumentCatalogue::kEffectCategory, InstrumentCatalogue::GetCategory(id)) << id;
    // Each replaced id's successor is the same instrument, a newer edition.
    for (const auto& [older, newer] : InstrumentCatalogue::ReplacedIds()) {
        const auto olderId = static_cast<uint32_t>(older);
        const auto newerId = static_cast<uint32_t>(newer);
        EXPECT_EQ(InstrumentCatalogue::GetName(olderId), InstrumentCatalogue::GetName(newerId)) << older;
        EXPECT_LT(InstrumentCatalogue::GetVersion(olderId), InstrumentCatalogue::GetVersion(newerId)) << older;
    }
}

TEST(InstrumentCatalogue, ShippedCompanionTables)
{
    const std::set<uint32_t> unversioned{15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101};
    for (uint32_t id = 0; id < InstrumentCatalogue::kEntryCount + 2; ++id)
        EXPECT_EQ(unversioned.count(id) != 0, InstrumentCatalogue::IsUnversioned(id)) << id;
    const std::map<int32_t, int32_t> replaced{{1, 60}, {3, 94},  {4, 72},  {6, 68},  {7, 58}, {8, 103},
                                              {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73}};
    EXPECT_EQ(replaced, InstrumentCatalogue::ReplacedIds());

    const auto& aliases = InstrumentCatalogue::DisplayNameOverrides();
    EXPECT_EQ(10U, aliases.size());
    for (const auto& [id, alias] : aliases) {
        EXPECT_LT(id, InstrumentCatalogue::kEntryCount);
        EXPECT_EQ(0U, InstrumentCatalogue::GetIdFromName(alias)) << "an alias that is a name: " << alias;
        EXPECT_EQ(InstrumentCatalogue::GetName(id), InstrumentCatalogue::GetNameFromAlias(alias)) << alias;
    }

    const auto& renames = InstrumentCatalogue::RenameMap();
    EXPECT_EQ(3U, renames.size());
    EXPECT_EQ("Polyvane V", renames.at("Polyvane 4"));
    for (const auto& [older, current] : renames) {
        EXPECT_NE(0U, InstrumentCatalogue::GetIdFromFullName(current)) << current;
        EXPECT_NE(older, current);
    }
}

TEST(InstrumentCatalogue, TaxonomyTables)
{
    EXPECT_EQ(15U, TypeSubtypeTable::Instruments().size());
    EXPECT_EQ(18U, TypeSubtypeTable::Effects().size());
    EXPECT_EQ("Plucked Bass", TypeSubtypeTable::Instruments().at("Bass").at(2));
    EXPECT_TRUE(TypeSubtypeTable::Instruments().at("Custom").empty());
    EXPECT_EQ(&TypeSubtypeTable::Instruments(), &TypeSubtypeTable::ForOwnKind());
    EXPECT_EQ(" Ad Libs", CharacteristicsTable::Instruments().at("Characteristics").at(2));
    EXPECT_EQ(51U, CharacteristicsTable::Effects().at("Genres").size());
    {
        InstrumentCatalogueFixture fixture;
        fixture.SetCategory(5, 9);
        EXPECT_EQ(&TypeSubtypeTable::Effects(), &TypeSubtypeTable::ForOwnKind());
    }
}

// The variation table and the flat instrument lists built from it.
TEST(InstrumentVariations, ShippedTable)
{
    struct Group {
        std::vector<int32_t> ids;
        Names names;
    };
    const Group groups[] = {
        {{20, 29, 30, 33, 40, 41, 42, 44, 45, 46, 54, 55, 56, 61, 63, 64}, {"Stereo", "Mono"}},
        {{79, 90, 99}, {"Stereo", "MonoToStereo", "Mono"}},
        {{95, 100, 104}, {"Stereo", "MonoToStereo"}},
    };
    size_t expected = 2; // ids 0 and 26
    for (const Group& group : groups) {
        expected += group.ids.size();
        for (const int32_t id : group.ids) {
            const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(id);
            ASSERT_NE(nullptr, info) << id;
            EXPECT_EQ("Variations", info->parameterName) << id;
            EXPECT_EQ(group.names, info->variationNames) << id;
            EXPECT_TRUE(InstrumentCatalogue::IsEffect(static_cast<uint32_t>(id))) << id;
        }
    }
    size_t found = 0;
    for (int32_t id = -1; id <= static_cast<int32_t>(InstrumentCatalogue::kEntryCount); ++id) {
        const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(id);
        found += info != nullptr ? 1 : 0;
        if (info != nullptr) {
            EXPECT_FALSE(info->listVariations) << id;
        }
    }
    EXPECT_EQ(24U, expected);
    EXPECT_EQ(expected, found);

    const InstrumentCatalogue::VariationInfo* none = InstrumentCatalogue::FindVariation(0);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ("", none->parameterName);
    EXPECT_EQ(Names{"Undefined"}, none->variationNames);
    const InstrumentCatalogue::VariationInfo* modes = InstrumentCatalogue::FindVariation(26);
    ASSERT_NE(nullptr, modes);
    EXPECT_EQ("Voice1_Sunvale_Voice_EditMode", modes->parameterName);
    const std::string name = InstrumentCatalogue::GetName(26);
    EXPECT_EQ((Names{name, name, name}), modes->variationNames);
    EXPECT_EQ(nullptr, InstrumentCatalogue::FindVariation(5));
}

TEST(InstrumentVariations, CountVariationEntries)
{
    EXPECT_EQ(3, InstrumentCatalogue::CountVariationEntries({"30", "30", "5"}));
    EXPECT_EQ(1, InstrumentCatalogue::CountVariationEntries({}));
    EXPECT_THROW(InstrumentCatalogue::CountVariationEntries({"5", "abc"}), std::invalid_argument);
    InstrumentCatalogueFixture fixture;
    fixture.SetVariation(30, {"Variations", {"Stereo", "Mono"}, true});
    EXPECT_EQ(4, InstrumentCatalogue::CountVariationEntries({"30", "30", "5"}));
}

TEST(InstrumentVariations, GetFlatVariation)
{
    const std::string name30 = InstrumentCatalogue::GetName(30);
    ASSERT_FALSE(name30.empty());
    struct Case {
        Names ids;
        uint32_t id;
        int32_t variation;
        Flat expected;
    };
    const Case shipped[] = {
        {{"5", "30"}, 30, 1, {2, name30}},
        {{"5"}, 30, 0, {0, ""}},
        {{"5", "30"}, 0, 0, {0, ""}},
        {{"30", "5"}, 5, 0, {1, "Orvex"}},
        {{"5", "30"}, 30, -1, {2, name30}},
    };
    for (const Case& c : shipped)
        EXPECT_EQ(c.expected, InstrumentCatalogue::GetFlatVariation(c.ids, c.id, c.variation)) << c.id << " " << c.variation;
    EXPECT_THROW(InstrumentCatalogue::GetFlatVariation({"x"}, 5, 0), std::invalid_argument);

    InstrumentCatalogueFixture fixture;
    fixture.SetVariation(30, {"Variations", {"Stereo", "Mono"}, true});
    const Case listed[] = {
        {{"5", "30"}, 30, 1, {3, "Mono"}},
        {{"5", "30"}, 30, 0, {2, "Stereo"}},
        {{"5", "30"}, 30, -1, {2, name30}},
        {{"5", "30"}, 30, 2, {2, name30}},
        {{"5", "30", "60"}, 60, 0, {4, "Polyvane"}},
    };
    for (const Case& c : listed)
        EXPECT_EQ(c.expected, InstrumentCatalogue::GetFlatVariation(c.ids, c.id, c.variation)) << c.id << " " << c.variation;
}

// The preset vocabulary: types, characteristics, factory banks and the upgrade renames.

TEST(PresetTaxonomy, TypesAndTheirDisplayOrder)
{
    const Names order{"Bass",          "Keys",  "Lead",     "Pad",   "Piano",         "Electric Piano",
                      "Organ",         "Strings", "Brass & Winds", "Drums", "Sequence",      "Vocal",
                      "Sound Effects", "Custom", "Template"};
    EXPECT_EQ(order, PresetTaxonomy::InstrumentTypeOrder());
    // The order names each instrument type once.
    Names keys;
    for (const auto& [type, subtypes] : TypeSubtypeTable::Instruments())
        keys.push_back(type);
    Names sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);

    EXPECT_EQ("Delay", TypeOfSubtype(TypeSubtypeTable::Effects(), "Doubler"));
    EXPECT_EQ("Other", TypeOfSubtype(TypeSubtypeTable::Effects(), "Enhancer"));
    for (const auto* table : {&TypeSubtypeTable::Instruments(), &TypeSubtypeTable::Effects()}) {
        EXPECT_TRUE(table->at("Template").empty());
        EXPECT_TRUE(table->at("Custom").empty());
    }
}

TEST(PresetTaxonomy, CharacteristicsStylesAndGenres)
{
    struct Size {
        const CharacteristicsTable::Table* table;
        const char* kind;
        size_t count;
    };
    const Size sizes[] = {
        {&CharacteristicsTable::Instruments(), "Characteristics", 46},
        {&CharacteristicsTable::Instruments(), "Styles", 25},
        {&CharacteristicsTable::Instruments(), "Genres", 51},
        {&CharacteristicsTable::Effects(), "Characteristics", 39},
        {&CharacteristicsTable::Effects(), "Styles", 27},
        {&CharacteristicsTable::Effects(), "Genres", 51},
    };
    for (const Size& s : sizes) {
        const Names& values = s.table->at(s.kind);
        EXPECT_EQ(s.count, values.size()) << s.kind;
        EXPECT_EQ(values.size(), std::set<std::string>(values.begin(), values.end()).size()) << s.kind;
    }
    const Names& characteristics = CharacteristicsTable::Instruments().at("Characteristics");
    EXPECT_TRUE(Holds(characteristics, " Ad Libs"));
    EXPECT_FALSE(Holds(characteristics, "Ad Libs"));

    EXPECT_TRUE(Holds(CharacteristicsTable::Effects().at("Genres"), "Hip Hop / Trap"));
    EXPECT_TRUE(Holds(CharacteristicsTable::Instruments().at("Genres"), "Hip Hop/Trap"));
    EXPECT_EQ("Hip Hop/Trap", ClassificationUpgradeTables::TagRenames().at("Hip Hop / Trap"));
    EXPECT_EQ(1U, ClassificationUpgradeTables::DroppedTags().count("Aggressive"));
}

TEST(PresetTaxonomy, FactoryBanks)
{
    EXPECT_STREQ("Factory", PresetTaxonomy::FactoryBank);
    EXPECT_STREQ("Vintage Factory", PresetTaxonomy::VintageFactoryBank);
    const Names instrument{"Factory", "Vintage Factory"};
    const Names effect{"Factory", "Mono", "Stereo", "MonoToStereo"};
    EXPECT_EQ(instrument, InstrumentCatalogue::GetFactoryBankNames(5));
    EXPECT_EQ(instrument, InstrumentCatalogue::GetFactoryBankNames(200));
    EXPECT_EQ(instrument, InstrumentCatalogue::InstrumentFactoryBankNames());
    EXPECT_EQ(effect, InstrumentCatalogue::EffectFactoryBankNames());
    ASSERT_TRUE(InstrumentCatalogue::IsEffect(42));
    EXPECT_EQ(effect, InstrumentCatalogue::GetFactoryBankNames(42));
    EXPECT_EQ((Names{"Factory", "Factory 2.0", "Factory 3.0", "Varlock 12 Factory"}),
              InstrumentCatalogue::GetFactoryBankNames(48));
    EXPECT_EQ((Names{"Factory", "Quillon 2.0", "Quillon 3.0", "Quillon 4.0"}), InstrumentCatalogue::GetFactoryBankNames(66));
    EXPECT_EQ((Names{"Factory", "Vintage Factory", "Tinctor 2.0", "Tinctor 3.0", "Tinctor 3.5", "Tinctor 4.0",
                     "Tinctor 5.0", "Tinctor 6.0"}),
              InstrumentCatalogue::GetFactoryBankNames(22));

    // The host holds the series' bank that its two instruments ship.
    const Names& host = InstrumentCatalogue::GetFactoryBankNames(60);
    ASSERT_EQ(11U, host.size());
    EXPECT_EQ((Names{"Factory", "Vintage Factory", "Tinctor 2.0", "Tinctor 3.0", "Tinctor 3.5", "Tinctor 4.0",
                     "Quillon 2.0", "Quillon 3.0", "Tinctor 5.0", "Tinctor 6.0"}),
              Names(host.begin(), host.end() - 1));
    const Names series{"Factory", host.back()};
    EXPECT_EQ(series, InstrumentCatalogue::GetFactoryBankNames(77));
    EXPECT_EQ(series, InstrumentCatalogue::GetFactoryBankNames(78));
    EXPECT_FALSE(Holds(instrument, host.back()) || Holds(effect, host.back()));
}

// The texts of the preset validator's result codes.

TEST(PresetValidation, Messages)
{
    const PresetValidation::Texts& messages = PresetValidation::Messages();
    EXPECT_EQ(47U, messages.size());
    for (int32_t code = 0; code <= 47; ++code)
        EXPECT_EQ(code != 41, messages.count(code) == 1) << code;
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Comment shoud start with a capital letter "},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {27, "Invalid PresetName for file (does not match the filesystem)"},
        {47, "Preset contains negative parameter values"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(text, messages.at(code)) << code;

    const std::string& word = PresetValidation::ForbiddenWord();
    ASSERT_FALSE(word.empty());
    for (const char c : word)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << "compared with lower-cased names: " << word;
    EXPECT_EQ("The preset name shouldn't contain the word \"" + word + "\"", messages.at(29));
}

TEST(PresetValidation, Fixes)
{
    const PresetValidation::Texts& fixes = PresetValidation::Fixes();
    EXPECT_EQ(5U, fixes.size());
    for (int32_t code = 10; code <= 14; ++code)
        EXPECT_EQ(1U, fixes.count(code)) << code;
    EXPECT_EQ("Force the type according to the subtype.", fixes.at(11));
    EXPECT_EQ("Set Parts to Active.", fixes.at(14));
}

// Which banks the user may not delete, rename or re-image.

TEST(ProtectedBanks, TheKindsFactoryBanksAndTheHostsBank)
{
    const int own = InstrumentCatalogue::OwnCatalogueType();
    const int effect = InstrumentCatalogue::kEffectCategory;
    ASSERT_EQ(1, own);
    struct Case {
        const char* bank;
        int kind;
        bool expected;
    };
    const Case cases[] = {
        {"Factory", own, true},          {"Vintage Factory", own, true}, {"Polyvane Factory", own, true},
        {"Mono", own, false},            {"Mine", own, false},           {"factory", own, false},
        {"Factory", effect, true},       {"Mono", effect, true},         {"Stereo", effect, true},
        {"MonoToStereo", effect, true},  {"Polyvane Factory", effect, true}, {"Vintage Factory", effect, false},
        {"", own, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, JuceOndrelLib::ProtectedBanks::IsProtected(c.bank, c.kind)) << c.bank << ", kind " << c.kind;
}
