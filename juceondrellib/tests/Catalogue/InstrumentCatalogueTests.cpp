#include <gtest/gtest.h>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Catalogue/TypeSubtypeTable.h"

using namespace Ondrel;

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
        {42, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, InstrumentCatalogue::GetFullName(c.id, c.withVersion)) << c.id << " " << c.withVersion;
    EXPECT_EQ("", InstrumentCatalogue::GetName(200));
    EXPECT_EQ("Polyvane", InstrumentCatalogue::GetName(60));
    EXPECT_EQ(5U, InstrumentCatalogue::GetVersion(60));
}

TEST(InstrumentCatalogue, IdLookUps)
{
    EXPECT_EQ(5U, InstrumentCatalogue::GetIdFromFullName("Orvex V3"));
    for (const char* miss : {"Orvex V", "orvex v3", "Orvex V3 ", ""})
        EXPECT_EQ(0U, InstrumentCatalogue::GetIdFromFullName(miss)) << miss;
    EXPECT_EQ(60U, InstrumentCatalogue::GetIdFromFullName("Polyvane V"));
    EXPECT_EQ(5U, InstrumentCatalogue::GetIdFromName("Orvex"));
    EXPECT_EQ(0U, InstrumentCatalogue::GetIdFromName(""));
    EXPECT_EQ(1U, InstrumentCatalogue::GetIdFromName("Polyvane"));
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

    EXPECT_TRUE(InstrumentCatalogue::GetEffectIds().empty());
    EXPECT_EQ(11U, InstrumentCatalogue::ReplacedIds().size());
    EXPECT_EQ(60, InstrumentCatalogue::ReplacedIds().at(1));
    for (int id : {1, 50, 60})
        EXPECT_TRUE(InstrumentCatalogue::IsMultiPart(id)) << id;
    EXPECT_FALSE(InstrumentCatalogue::IsMultiPart(5));
}

TEST(InstrumentCatalogue, FixtureRowsAreUndone)
{
    {
        InstrumentCatalogueFixture fixture;
        fixture.SetEntry(42, {"Fuzzbox", 2, "fuzzbox", 9, "", ""});
        fixture.SetVariation(42, {"Variations", {"Stereo", "Mono"}});
        EXPECT_EQ("Fuzzbox2", InstrumentCatalogue::GetFullName(42, true));
        EXPECT_EQ(std::vector<std::string>{"42"}, InstrumentCatalogue::GetEffectIds());
        ASSERT_NE(nullptr, InstrumentCatalogue::FindVariation(42));
        EXPECT_EQ(2U, InstrumentCatalogue::FindVariation(42)->variationNames.size());
    }
    EXPECT_EQ("", InstrumentCatalogue::GetName(42));
    EXPECT_EQ(nullptr, InstrumentCatalogue::FindVariation(42));
    EXPECT_TRUE(InstrumentCatalogue::GetEffectIds().empty());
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
