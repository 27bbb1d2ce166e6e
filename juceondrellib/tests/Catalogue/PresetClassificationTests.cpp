// The upgrade of an identity's classification from its older category and tags.
#include <gtest/gtest.h>

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetDataId.h"

using namespace Ondrel;

namespace {

struct ClassificationCase {
    const char* what;
    int32_t instrument;
    const char* name;
    const char* category;
    const char* type;
    const char* subtype;
    std::vector<std::string> tags;
    bool factory;
    const char* expectedType;
    const char* expectedSubtype;
    std::vector<std::string> expectedTags;
};

} // namespace

TEST(PresetClassification, TableOfCases)
{
    InstrumentCatalogueFixture catalogue;
    catalogue.SetCategory(45, 9);
    catalogue.SetVariation(28, {"Model", {"Piano Grand", "Piano Upright", "Piano Other"}});
    const ClassificationCase cases[] = {
        {"Default derives nothing", 5, "Default", "Lead", "", "", {"Dark"}, false, "Lead", "", {"Dark"}},
        {"a Type that is a Subtype",
         5,
         "X",
         "Keys",
         "Grand Piano",
         "",
         {"Warm"},
         false,
         "Custom",
         "Grand Piano",
         {"Warm"}},
        {"Keys with Funky", 5, "X", "Keys", "", "", {"Funky"}, false, "Keys", "Plucked Keys", {"Funky"}},
        {"first Bass tag in stored order",
         5,
         "X",
         "Bass",
         "",
         "",
         {"Warm", "Short", "Dark"},
         false,
         "Bass",
         "Plucked Bass",
         {"Warm", "Short", "Dark"}},
        {"Brass", 5, "X", "Brass", "", "", {"Warm"}, false, "Brass & Winds", "Synth Brass", {"Warm"}},
        {"factory Brass, synth rule",
         5,
         "X",
         "Brass",
         "",
         "",
         {"Warm"},
         true,
         "Brass & Winds",
         "Brass Synth",
         {"Warm"}},
        {"factory Brass, acoustic id",
         22,
         "X",
         "Brass",
         "",
         "",
         {"Warm"},
         true,
         "Brass & Winds",
         "Brass Synth",
         {"Warm"}},
        {"factory Woodwind of 5",
         5,
         "X",
         "",
         "Brass & Winds",
         "Woodwind",
         {},
         true,
         "Brass & Winds",
         "Winds Synth",
         {}},
        {"factory Woodwind of 71",
         71,
         "X",
         "",
         "Brass & Winds",
         "Woodwind",
         {},
         true,
         "Brass & Winds",
         "Winds Acoustic",
         {}},
        {"factory Grand Piano", 5, "X", "", "Piano", "Grand Piano", {}, true, "Piano", "Acoustic Grand", {}},
        {"Sequence named ARP",
         5,
         "Big ARP Line",
         "Sequence",
         "",
         "",
         {"Noise"},
         false,
         "Sequence",
         "Arpeggio",
         {"Noise"}},
        {"Sequence with noise",
         5,
         "Line",
         "Sequence",
         "",
         "",
         {"Noise"},
         false,
         "Sequence",
         "Noise Sequence",
         {"Noise"}},
        {"SFX", 5, "X", "SFX", "", "", {"Soundtrack"}, false, "Sound Effects", "Soundtrack", {"Soundtrack"}},
        {"no tags, not an effect", 5, "X", "Lead", "", "", {}, false, "Lead", "", {}},
        {"effect without tags", 45, "X", "Delay", "", "", {}, false, "Delay", "Digital Delay", {}},
        {"organ by instrument", 38, "X", "Keys", "", "", {}, false, "Organ", "Tonewheel Organ", {}},
        {"piano by variation", 28, "X", "", "", "", {}, false, "Piano", "Acoustic Upright", {}},
        {"type rename", 5, "X", "Percussion", "", "Kick", {}, false, "Drums", "Kick", {}},
        {"factory tags",
         5,
         "X",
         "Pad",
         "Pad",
         "Soft Pad",
         {"Quiet", "Pop/Rock", "Ambient", "Pop"},
         true,
         "Pad",
         "Soft Pad",
         {"Ambient", "Pop"}},
        {"factory Ambient Pad with Soundtrack",
         5,
         "X",
         "Pad",
         "Pad",
         "Ambient Pad",
         {"Soundtrack"},
         true,
         "Pad",
         "Atmosphere",
         {"Soundtrack"}},
        {"factory Ambient Pad",
         5,
         "X",
         "Pad",
         "Pad",
         "Ambient Pad",
         {"Warm"},
         true,
         "Pad",
         "Classic Synth Pad",
         {"Warm"}},
        {"user tags keep their order",
         5,
         "X",
         "Pad",
         "Pad",
         "Soft Pad",
         {"Quiet", "Ambient", "Pop/Rock"},
         false,
         "Pad",
         "Soft Pad",
         {"Quiet", "Ambient", "Pop/Rock"}},
    };
    for (const ClassificationCase& c : cases) {
        PresetDataId id;
        id.instrumentId = c.instrument;
        id.name = c.name;
        id.category = c.category;
        id.type = c.type;
        id.subtype = c.subtype;
        id.tags = c.tags;
        id.isFactory = c.factory;
        id.variation = c.instrument == 28 ? 1 : -1;
        id.UpgradeClassification();
        EXPECT_EQ(c.expectedType, id.type) << c.what;
        EXPECT_EQ(c.expectedSubtype, id.subtype) << c.what;
        EXPECT_EQ(c.expectedTags, id.tags) << c.what;
    }
}

TEST(PresetClassification, CharacteristicsFromTags)
{
    PresetDataId id;
    id.tags = {"Warm", "Pop", "Analog", "Unknown Tag", "Long Release", "Vintage Factory"};
    id.isFactory = false;
    id.UpgradeClassification();
    const std::map<std::string, std::vector<std::string>> expected{
        {"Characteristics", {"Analog", "Unknown Tag", "Long Release", "Vintage Factory"}},
        {"Genres", {"Pop"}},
        {"Styles", {"Warm"}}};
    EXPECT_EQ(expected, id.characteristics);

    // A factory preset drops "Vintage Factory" and renames "Long Release".
    PresetDataId factory = PresetDataId{};
    factory.isFactory = true;
    factory.characteristics = {{"Characteristics", {"Vintage Factory", "Long Release", "Dry"}}};
    factory.tags = {"Warm"};
    factory.UpgradeClassification();
    EXPECT_EQ((std::map<std::string, std::vector<std::string>>{{"Characteristics", {"Long", "Dry"}}}),
              factory.characteristics);

    // An invalid variation index is an out-of-range error; Type "Piano" stays.
    InstrumentCatalogueFixture catalogue;
    catalogue.SetVariation(16, {"Model", {"Piano Grand"}});
    PresetDataId piano;
    piano.instrumentId = 16;
    piano.variation = 4;
    EXPECT_THROW(piano.UpgradeClassification(), std::out_of_range);
    EXPECT_EQ("Piano", piano.type);
}
