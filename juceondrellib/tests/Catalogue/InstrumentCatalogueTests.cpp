#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Catalogue/TypeSubtypeTable.h"

using namespace Ondrel;

namespace {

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
