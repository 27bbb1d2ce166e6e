/*
 * Builds stored preset records token by token, in the layout of each class version, and checks
 * what PresetArchive::Read makes of them. StoredRecord covers versions 1 to 9 with one set of
 * values, and a parameterised test reads each of them back, expecting defaults where a version
 * stores no such field. Version 0 and the older library version have streams of their own, since
 * their order of tokens differs. Version 10 has to be refused, both for the record and for the
 * identity inside it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Preset/archive/PresetArchive.h"
#include "Preset/PresetFixtureText.h"

using namespace Ondrel;

namespace {

// A record of class version `version` whose identity is stored with the same
// version, written as that version's layout puts it.
std::string StoredRecord(unsigned version, unsigned long long sampleDuration = 42)
{
    PresetFixtureText text;
    // The first pair is the record's class information and the second the identity's. The fields
    // that follow carry no names, so each must stand exactly where its version expects it.
    text.N(0).N(version).N(0).N(version);
    text.T("Lead").T("Synth").N(12).T("Alice").T("Classic");
    text.N(0).N(0).N(1).N(0).T("warm"); // tags, with class information
    text.N(1).N(0).T("note").N(1600000000).T("2.1.0");
    if (version >= 2)
        text.N(7).N(8).N(9).N(0);
    if (version >= 4)
        text.N(3);
    if (version >= 5)
        text.N(2).N(0).N(11).N(12).T("xyz");
    // This number exists in version 6 alone; from version 7 on, the metadata map written below
    // takes its place in the stream.
    if (version == 6)
        text.N(static_cast<long long>(sampleDuration));
    if (version >= 7)
        text.N(0).N(0).N(2).N(0).N(0).N(0).T("Artist").T("Bob").T("PlaylistPreset").T("3");
    if (version >= 8)
        text.N(1).N(0).T("dropped");
    if (version == 9)
        text.N(5);
    text.N(0).N(0).N(0).N(7); // no slots
    if (version >= 3)
        text.N(0).N(0).N(0).N(0); // no slot groups
    text.N(0).N(0).N(1).N(0).N(0).N(0).T("Vol").Raw("0.75");
    if (version < 7)
        text.N(0).N(0); // the text map's class appears here first
    text.N(1).N(0);
    // Class information is stored once, where a class first appears. From version 7 the metadata
    // map has already introduced the map's item class, so repeating it here would shift the texts
    // that follow.
    if (version < 7)
        text.N(0).N(0);
    text.T("t").T("hi");
    return text;
}

} // namespace

class PresetDataStoredVersion : public testing::TestWithParam<unsigned> {};

TEST_P(PresetDataStoredVersion, ReadsItsLayout)
{
    const unsigned version = GetParam();
    const PresetData record = PresetArchive::Read(StoredRecord(version));
    const PresetDataId& id = record.id;
    EXPECT_EQ("Lead", id.name);
    EXPECT_EQ("Synth", id.bank);
    EXPECT_EQ(12, id.instrumentId);
    EXPECT_EQ("Alice", id.soundDesigner);
    EXPECT_EQ("Classic", id.category);
    EXPECT_EQ(std::vector<std::string>{"warm"}, id.tags);
    EXPECT_TRUE(id.isFactory);
    EXPECT_FALSE(id.favorite);
    EXPECT_EQ("note", id.comment);
    EXPECT_EQ(1600000000U, id.timestamp);
    EXPECT_EQ("2.1.0", id.instrumentVersion);
    EXPECT_EQ(version >= 2 ? 7 : 0, id.flagA);
    EXPECT_EQ(version >= 2 ? 8 : 0, id.flagB);
    EXPECT_EQ(version >= 2 ? 9 : 0, id.flagC);
    // A missing variation reads as -1, not 0, because 0 is a valid variation index.
    EXPECT_EQ(version >= 4 ? 3 : -1, id.variation);
    EXPECT_EQ(version >= 5 ? std::vector<int32_t>({11, 12}) : std::vector<int32_t>(), id.storeProductIds);
    EXPECT_EQ(version >= 5 ? "xyz" : "", id.extraInfo);
    EXPECT_EQ(version == 6 ? 1U : 0U, id.metadata.count("SampleDuration"));
    EXPECT_EQ(version >= 7 ? "Bob" : "", id.artist);
    // Version 9 stores the number 5 itself, which wins over the metadata text "3". Versions 7 and
    // 8 have just that text, and older ones give 0.
    EXPECT_EQ(version == 9 ? 5 : (version >= 7 ? 3 : 0), id.playlistPreset);
    EXPECT_EQ(0.75F, record.parameters.at("Vol"));
    EXPECT_EQ("hi", record.textParameters.at("t"));
    EXPECT_EQ("Lead", PresetArchive::ReadIdentity(StoredRecord(version)).name);
}

// The end of Range is exclusive, so 10U makes 9 the last version run.
INSTANTIATE_TEST_SUITE_P(Versions1To9, PresetDataStoredVersion, testing::Range(1U, 10U));

TEST(PresetDataVersions, Version0)
{
    const auto stored = [](int mode, bool isFactory) {
        PresetFixtureText text;
        text.N(0).N(0).N(1).N(2).N(3).N(mode).N(1);
        text.N(0).N(0).T("Old").T("Maker").T("Bass").N(isFactory ? 1 : 0);
        text.N(0).N(0).N(0).N(7);
        text.N(0).N(0).N(2).N(0).N(0).N(0).T("Vol").Raw("0.5").T("b").Raw("0.125");
        text.N(0).N(0).N(5).N(0).N(0).N(0).T("a").T("0.25").T("b").T(" 7").T("c").T("3dB").T("d").T("abc")
            .T("e").T("1e50");
        return PresetArchive::Read(text);
    };
    const PresetData record = stored(5, false);
    // The stored order is 1, 2, 3, yet the first two numbers arrive swapped: 2 in flagA and 1 in
    // flagB. Mode 5 becomes 1, while -2 and 0 below are kept.
    EXPECT_EQ(2, record.id.flagA);
    EXPECT_EQ(1, record.id.flagB);
    EXPECT_EQ(3, record.id.flagC);
    EXPECT_EQ(1, record.id.mode);
    EXPECT_EQ("User", record.id.bank);
    EXPECT_EQ("Maker", record.id.soundDesigner);
    EXPECT_EQ("Bass", record.id.category);
    // Texts that begin with a number become float parameters: " 7" replaces the stored 0.125 of
    // "b", and "3dB" gives 3. "abc" has no number and "1e50" exceeds a float, so both stay texts.
    EXPECT_EQ((std::map<std::string, float>{{"Vol", 0.5F}, {"a", 0.25F}, {"b", 7.0F}, {"c", 3.0F}}),
              record.parameters);
    EXPECT_EQ((std::map<std::string, std::string>{{"d", "abc"}, {"e", "1e50"}}), record.textParameters);

    EXPECT_EQ(-2, stored(-2, false).id.mode);
    EXPECT_EQ(0, stored(0, false).id.mode);
    EXPECT_EQ("Factory", stored(0, true).id.bank);
}

TEST(PresetDataVersions, Version6SampleDuration)
{
    EXPECT_EQ(0U, PresetArchive::Read(StoredRecord(6, 0)).id.metadata.count("SampleDuration"));
    EXPECT_EQ("42", PresetArchive::Read(StoredRecord(6, 42)).id.metadata.at("SampleDuration"));
}

TEST(PresetDataVersions, Version10IsRefused)
{
    PresetFixtureText record;
    // The stream ends after the class information, so the refusal has to come before any field is
    // read.
    record.N(0).N(10).N(0).N(7);
    try {
        PresetArchive::Read(record);
        ADD_FAILURE() << "version 10 accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("PresetData version 10 is too high. Can't read preset.", error.what());
    }
    PresetFixtureText identity;
    identity.N(0).N(7).N(0).N(10).T("x");
    try {
        PresetArchive::Read(identity);
        ADD_FAILURE() << "identity version 10 accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("PresetDataId version 10 is too high. Can't read preset.", error.what());
    }
    EXPECT_THROW(PresetArchive::ReadIdentity(record), std::runtime_error);
}

TEST(PresetDataVersions, OlderLibraryVersionsHaveNoItemVersion)
{
    PresetFixtureText text(3);
    text.N(0).N(1).N(0).N(1).T("Lead").T("Synth").N(12).T("").T("").N(0).N(0).N(0).N(1).N(0).T("").N(0).T("");
    text.N(0).N(0).N(0); // slots: class information and count
    // The count 1 is followed directly by the item's class information, without the item version
    // that StoredRecord writes between them.
    text.N(0).N(0).N(1).N(0).N(0).T("Vol").Raw("0.5");
    text.N(0).N(0).N(0);
    const PresetData record = PresetArchive::Read(text);
    EXPECT_EQ("Synth", record.id.bank);
    EXPECT_EQ(0.5F, record.parameters.at("Vol"));
}
