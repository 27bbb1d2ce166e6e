// The preset vocabulary: types, characteristics, factory banks and the upgrade renames.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/ClassificationUpgradeTables.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Catalogue/TypeSubtypeTable.h"

using namespace Ondrel;

namespace {

using Names = std::vector<std::string>;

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
