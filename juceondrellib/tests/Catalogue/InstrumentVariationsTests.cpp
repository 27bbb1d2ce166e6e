// The variation table and the flat instrument lists built from it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"

using namespace Ondrel;

namespace {

using Names = std::vector<std::string>;
using Flat = std::pair<int32_t, std::string>;

} // namespace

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
