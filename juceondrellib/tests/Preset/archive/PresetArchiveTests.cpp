/*
 * Pins down the text form of preset archives and how PresetArchive reads it back. Two helper
 * records, a small one and one with nearly every field set, go through Write and Read; other tests
 * compare exact text, or build archives token by token to place one chosen value. Write takes a
 * record it may change, which is why records here are mostly not const. Failures in the archive
 * text surface as PresetArchiveError, while a bad number inside a metadata entry surfaces as a
 * standard library exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "Preset/archive/PresetArchive.h"
#include "Preset/archive/PresetArchiveError.h"
#include "Preset/archive/PresetTextOArchive.h"
#include "Preset/PresetFixtureText.h"

using namespace Ondrel;

namespace {

PresetData SmallRecord()
{
    PresetData record;
    record.id.name = "Init";
    record.id.bank = "User";
    record.id.instrumentId = 5;
    record.id.soundDesigner = "Orvex";
    record.id.tags = {"warm"};
    record.id.favorite = true;
    record.id.timestamp = 1700000000;
    record.id.instrumentVersion = "3.0.0";
    record.id.flagA = 1;
    record.id.flagB = 2;
    record.id.flagC = 3;
    record.id.storeProductIds = {4, 9};
    record.id.type = "Pad";
    record.slots.resize(1);
    // NAN is there for the write to replace: Broken is stored as 0, and the record's own value
    // becomes 0 too.
    record.parameters = {{"Cutoff", 0.5F}, {"Res", 0.1F}, {"Tiny", 1e-40F}, {"Broken", NAN}};
    record.textParameters = {{"Macro1_Name", "Wobble"}};
    return record;
}

// Every field that is stored, with values that differ from the defaults.
PresetData RichRecord()
{
    PresetData record = SmallRecord();
    PresetDataId& id = record.id;
    id.category = "Keys";
    id.isFactory = true;
    id.comment = "two words";
    id.mode = 1;
    id.variation = 2;
    id.extraInfo = "x y";
    id.metadata = {{"Custom", "kept"}};
    // The fields from here to characteristics have no place of their own in the identity's
    // sequence. They travel as text entries of metadata, next to free entries such as Custom.
    id.playlistPreset = 4;
    id.hardwareVersion = 2;
    id.isInitPreset = 1;
    id.originalPackName = "Pack";
    id.originalPresetName = "First";
    id.originalFactory = true;
    id.instrumentPart1 = 5;
    id.instrumentPart2 = 7;
    id.part1VariationIdx = 1;
    id.part2VariationIdx = 0;
    id.polyvaneVersionFirst = "1.0.0";
    id.polyvaneVersionLast = "1.2.0";
    id.instVersionPart1 = "3.0.0";
    id.instVersionPart2 = "";
    id.artist = "Bob";
    id.subtype = "Evolving Pad";
    id.characteristics = {{"Genres", {"Ambient", "Techno"}}, {"Styles", {"Dark"}}};
    PresetDataId slot;
    slot.name = "Part A";
    slot.variation = 5;
    record.slots = {slot, PresetDataId{}};
    record.slotGroups = {{slot}, {}};
    // Replaces the NAN taken over from SmallRecord, so that what is written equals what was set.
    record.parameters["Broken"] = 0.25F;
    // Length 5 covers a, the zero byte, the blank, b and the newline. Texts are stored with their
    // length, so none of these bytes needs escaping.
    record.textParameters["Binary"] = std::string("a\0 b\n", 5);
    record.textParameters["Empty"] = "";
    return record;
}

} // namespace

TEST(PresetArchiveWrite, WritesTheLibraryVersion10TextFormByteForByte)
{
    PresetData record = SmallRecord();
    // 22 is the length of the signature and 10 the library version. The pairs "0 7" are tracking
    // flag and class version, first for the record, then for the identity. Such class information
    // appears only where a type first occurs: the slot further down starts straight with its empty
    // name, and the final text map starts with its count 1, since metadata has the same type. An
    // empty text is a 0 and its separating blank, hence the double blanks.
    const std::string expected =
        "22 serialization::archive 10 0 7 0 7"
        " 4 Init 4 User 5 5 Orvex 7 Unknown 0 0 1 0 4 warm 0 1 0  1700000000 5 3.0.0 1 2 3 0 -1 2 0 4 9 0 "
        " 0 0 1 0 0 0 4 Type 3 Pad"
        " 0 0 1 7"
        " 0  0  0 0  7 Unknown 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0  0 0"
        " 0 0 0 0"
        " 0 0 4 0 0 0 6 Broken 0 6 Cutoff 0.5 3 Res 0.1 4 Tiny 9.9999461e-41"
        " 1 0 11 Macro1_Name 6 Wobble\n";
    EXPECT_EQ(expected, PresetArchive::Write(record));
    EXPECT_EQ(0.0F, record.parameters.at("Broken")) << "the record itself holds 0 after the write";
}

TEST(PresetArchiveWrite, FloatsUseEightSignificantDigitsInTheShortestGeneralForm)
{
    // Trailing zeros are dropped, and the exponent form starts below 0.0001 or from 1e+08. 0.0001F
    // is really a little less than 0.0001, so it lands in the exponent form as 9.9999997e-05,
    // while 0.001F stays plain. Negative zero keeps its sign.
    const std::pair<float, const char*> cases[] = {
        {0.5F, "0.5"},        {1.0F / 3.0F, "0.33333334"}, {1.0F, "1"},          {-2.5F, "-2.5"},
        {100000000.0F, "1e+08"}, {123456789.0F, "1.2345679e+08"}, {1e-5F, "9.9999997e-06"}, {0.0001F, "9.9999997e-05"}, {0.001F, "0.001"},
        {0.0F, "0"},          {-0.0F, "-0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text, PresetTextOArchive::FormatFloat(value)) << value;
}

TEST(PresetArchiveWrite, NonFiniteValuesBecomeZero)
{
    PresetData record;
    // The subnormal d is finite and must come through unchanged beside the three values that are
    // replaced.
    record.parameters = {{"a", NAN}, {"b", INFINITY}, {"c", -INFINITY}, {"d", 1e-40F}};
    const PresetData read = PresetArchive::Read(PresetArchive::Write(record));
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_EQ(0.0F, record.parameters.at(key)) << key;
        EXPECT_EQ(0.0F, read.parameters.at(key)) << key;
    }
    EXPECT_EQ(1e-40F, read.parameters.at("d"));
}

TEST(PresetArchiveWrite, FactoryModifiedIsOneBool)
{
    PresetDataFactoryModified favorite;
    favorite.favorite = true;
    EXPECT_EQ("22 serialization::archive 10 0 7 1\n", PresetArchive::Write(favorite));
    // Class versions 3 and 12 are read like the written 7, and the closing newline may be absent.
    EXPECT_TRUE(PresetArchive::ReadFactoryModified("22 serialization::archive 10 0 3 1\n").favorite);
    EXPECT_FALSE(PresetArchive::ReadFactoryModified("22 serialization::archive 10 0 12 0").favorite);
}

TEST(PresetArchiveWrite, StreamFailureIsReported)
{
    PresetData record = SmallRecord();
    std::ostringstream out;
    // The stream has failed before the first byte, so Write has to look at the stream's state to
    // notice it.
    out.setstate(std::ios::badbit);
    EXPECT_THROW(PresetArchive::Write(record, out), PresetArchiveError);
}

TEST(PresetArchiveRoundTrip, EveryStoredFieldSurvives)
{
    PresetData record = RichRecord();
    const std::string text = PresetArchive::Write(record);
    const PresetData read = PresetArchive::Read(text);
    EXPECT_TRUE(read.IsSameAs(record));
    EXPECT_TRUE(record.IsSameAs(read));
    // Fields outside identity equality are stored too.
    const PresetDataId& id = read.id;
    EXPECT_EQ("Keys", id.category);
    EXPECT_EQ(std::vector<std::string>{"warm"}, id.tags);
    EXPECT_EQ(2, id.variation);
    EXPECT_EQ((std::vector<int32_t>{4, 9}), id.storeProductIds);
    EXPECT_EQ("x y", id.extraInfo);
    EXPECT_EQ(4, id.playlistPreset);
    EXPECT_EQ(2, id.hardwareVersion);
    EXPECT_EQ(1, id.isInitPreset);
    EXPECT_EQ("Pack", id.originalPackName);
    EXPECT_EQ("First", id.originalPresetName);
    EXPECT_TRUE(id.originalFactory);
    EXPECT_EQ(5, id.instrumentPart1);
    EXPECT_EQ(7, id.instrumentPart2);
    EXPECT_EQ(1, id.part1VariationIdx);
    EXPECT_EQ(0, id.part2VariationIdx);
    EXPECT_EQ("1.0.0", id.polyvaneVersionFirst);
    EXPECT_EQ("1.2.0", id.polyvaneVersionLast);
    EXPECT_EQ("3.0.0", id.instVersionPart1);
    EXPECT_EQ("kept", id.metadata.at("Custom"));
    EXPECT_EQ(5, read.slots.at(0).variation);
    EXPECT_EQ(record.textParameters, read.textParameters);
    EXPECT_EQ(2U, read.slotGroups.size());
    // The cast is needed because Write takes a modifiable record. Equal text also covers fields
    // that the checks above do not name.
    EXPECT_EQ(text, PresetArchive::Write(const_cast<PresetData&>(read))) << "a second write gives the same text";
}

TEST(PresetArchiveRoundTrip, ManagedMetadataKeys)
{
    PresetData record;
    // instrumentPart1 is left at its default here, and then the version of part 1 is not stored.
    // RichRecord sets the part to 5, and there the version survives.
    record.id.instVersionPart1 = "2.0.0";
    // Tags and InstrumentPart1 are keys that belong to fields. The write goes by the fields, so
    // the old entries vanish and the 9 never reaches instrumentPart1; Other is a free key and is
    // kept.
    record.id.metadata = {{"Tags", "old"}, {"Other", "v"}, {"InstrumentPart1", "9"}};
    const PresetData read = PresetArchive::Read(PresetArchive::Write(record));
    EXPECT_EQ((std::map<std::string, std::string>{{"Other", "v"}}), read.id.metadata);
    EXPECT_EQ("", read.id.instVersionPart1);
    EXPECT_EQ(0, read.id.instrumentPart1);
}

TEST(PresetArchiveRoundTrip, CharacteristicsTextHasNoEscaping)
{
    PresetData record;
    record.id.metadata["Characteristics"] = ";;Mood,Dark||Soft,Extra;Color;,,;";
    PresetData read = PresetArchive::Read(PresetArchive::Write(record));
    // Written from the (empty) field, the entry goes; read it from a stored text instead.
    EXPECT_TRUE(read.id.characteristics.empty());

    PresetDataId id;
    // Semicolons split the entries, and empty ones are skipped. In "Mood,Dark||Soft,Extra" the
    // part after the second comma is ignored and the empty value between the bars is dropped,
    // leaving Dark and Soft. Color has no values and gets an empty list; ",," has no name and
    // gives nothing.
    id.metadata["Characteristics"] = ";;Mood,Dark||Soft,Extra;Color;,,;";
    // Reading merges by name: Kept is not in the text and stays, Mood is replaced rather than
    // extended.
    id.characteristics = {{"Kept", {"x"}}, {"Mood", {"old"}}};
    id.UpdateFieldsFromMetadata();
    EXPECT_EQ((std::map<std::string, std::vector<std::string>>{
                  {"Color", {}}, {"Kept", {"x"}}, {"Mood", {"Dark", "Soft"}}}),
              id.characteristics);
    id.characteristics.erase("Kept");
    id.UpdateMetadataFromFields();
    // Names come in map order, and the comma is written even when the list is empty.
    EXPECT_EQ("Color,;Mood,Dark|Soft;", id.metadata.at("Characteristics"));

    // Written as "A;B,x|y;", which reads back as A without values and B with x and y. Names and
    // values must therefore avoid the separators to survive.
    id.characteristics = {{"A;B", {"x|y"}}};
    id.UpdateMetadataFromFields();
    // A new identity is used because reading merges, and the old "A;B" name would otherwise
    // remain.
    PresetDataId fresh;
    fresh.metadata = id.metadata;
    fresh.UpdateFieldsFromMetadata();
    EXPECT_EQ((std::map<std::string, std::vector<std::string>>{{"A", {}}, {"B", {"x", "y"}}}), fresh.characteristics);
}

namespace {

// A version-7 record whose identity's metadata holds one entry, with empty
// slots, groups and maps after it.
std::string RecordWithMetadata(const std::string& key, const std::string& value)
{
    // Line by line: class information and the first five identity members; the rest of the
    // identity up to extraInfo; the metadata map with its one entry; then the empty containers.
    // The 7 in the last line is the slots' item version, which is written even for an empty list.
    // The text map at the end has only count and item version, because metadata already gave the
    // class information for that type.
    PresetFixtureText text;
    text.N(0).N(7).N(0).N(7).EmptyIdentityUpToMetadata();
    text.N(0).N(0).N(0).N(0).N(0).N(0).T("").N(0).T("").N(0).N(0).N(0).N(0).N(-1).N(0).N(0).T("");
    text.N(0).N(0).N(1).N(0).N(0).N(0).T(key).T(value);
    text.N(0).N(0).N(0).N(7).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0);
    return text;
}

// Same layout with empty metadata and one parameter named "a". The value goes in as a raw token,
// so a test can place text there that no float would produce.
std::string RecordWithParameter(const char* valueToken)
{
    PresetFixtureText text;
    text.N(0).N(7).N(0).N(7).EmptyIdentityUpToMetadata();
    text.N(0).N(0).N(0).N(0).N(0).N(0).T("").N(0).T("").N(0).N(0).N(0).N(0).N(-1).N(0).N(0).T("");
    text.N(0).N(0).N(0).N(0);
    text.N(0).N(0).N(0).N(7).N(0).N(0).N(0).N(0);
    text.N(0).N(0).N(1).N(0).N(0).N(0).T("a").Raw(valueToken);
    text.N(0).N(0);
    return text;
}

} // namespace

TEST(PresetArchiveRoundTrip, ManagedIntegerThatIsNotANumberFailsTheRead)
{
    // Metadata integers follow the rules of std::stoi: leading blanks are skipped and reading
    // stops at the first character that is not a digit, so " 12xy" gives 12.
    EXPECT_EQ(12, PresetArchive::Read(RecordWithMetadata("HardwareVersion", " 12xy")).id.hardwareVersion);
    EXPECT_THROW(PresetArchive::Read(RecordWithMetadata("HardwareVersion", "abc")), std::invalid_argument);
    // 99999999999 is beyond a 32-bit int. This and the case above leave Read as standard
    // exceptions, so a caller has to expect more than PresetArchiveError.
    EXPECT_THROW(PresetArchive::Read(RecordWithMetadata("IsInitPreset", "99999999999")), std::out_of_range);
    EXPECT_TRUE(PresetArchive::Read(RecordWithMetadata("OriginalFactory", "2")).id.originalFactory);
    EXPECT_FALSE(PresetArchive::Read(RecordWithMetadata("OriginalFactory", "0")).id.originalFactory);
}

TEST(PresetArchiveRead, ParameterTokens)
{
    EXPECT_EQ(0.25F, PresetArchive::Read(RecordWithParameter("0.25")).parameters.at("a"));
    EXPECT_EQ(-3e-3F, PresetArchive::Read(RecordWithParameter("-3e-3")).parameters.at("a"));
    EXPECT_EQ(1e-40F, PresetArchive::Read(RecordWithParameter("9.9999461e-41")).parameters.at("a"));
    // Unlike the metadata integers, a parameter token must be a plain decimal number as a whole:
    // 1.5.2 is not cut to 1.5. 1e50 has the right form but exceeds the float range of about
    // 3.4e38.
    for (const char* refused : {"inf", "nan", "0x10", "1e50", "1.5.2", "-"})
        EXPECT_THROW(PresetArchive::Read(RecordWithParameter(refused)), PresetArchiveError) << refused;
}

TEST(PresetArchiveRead, AnArchiveAtTheStartIsReadAndTheRestIgnored)
{
    PresetData first = SmallRecord();
    PresetData second = RichRecord();
    const std::string a = PresetArchive::Write(first);
    const std::string b = PresetArchive::Write(second);
    size_t consumed = 0;
    const PresetData read = PresetArchive::Read(a + b, &consumed);
    EXPECT_TRUE(read.IsSameAs(first));
    // A second archive placed behind the first thus starts at consumed + 1.
    EXPECT_EQ(a.size() - 1, consumed) << "the closing newline is not part of the object";
    std::istringstream stream(a + "trailing junk");
    EXPECT_TRUE(PresetArchive::Read(stream).IsSameAs(first));
}

TEST(PresetArchiveRead, IdentityAloneLeavesTheRestUnread)
{
    PresetData record = RichRecord();
    std::string text = PresetArchive::Write(record);
    text.resize(text.find(" 6 Part A")); // cut inside the slots: only the identity is read
    const PresetDataId id = PresetArchive::ReadIdentity(text);
    EXPECT_TRUE(id == record.id);
    // The same cut text fails a full read, which shows that ReadIdentity stops before the slots.
    EXPECT_THROW(PresetArchive::Read(text), PresetArchiveError);
}

TEST(PresetArchiveRead, DamagedArchivesAreRefused)
{
    const std::string good = [] {
        PresetData record = SmallRecord();
        return PresetArchive::Write(record);
    }();
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each text goes wrong at one point. In "huge count" the 4000000000 is the number of tags,
    // with only the item version after it; in "text longer than the input" a name of 99 bytes has
    // 3 left; in "not a number" x1 stands at the instrument id.
    const Case cases[] = {
        {"empty", "", "input stream error"},
        {"other signature", "22 serialization::archivX 10 0 7", "invalid signature"},
        {"newer library", "22 serialization::archive 11 0 7", "unsupported version"},
        {"header only", "22 serialization::archive 10", "input stream error"},
        {"truncated", good.substr(0, good.size() / 2), "input stream error"},
        {"text longer than the input", "22 serialization::archive 10 0 7 0 7 99 abc", "input stream error"},
        {"huge count", "22 serialization::archive 10 0 7 0 7 0  0  0 0  7 Unknown 0 0 4000000000 0", "input stream error"},
        {"tracked class", "22 serialization::archive 10 1 7", "invalid tracking"},
        {"bool out of range", "22 serialization::archive 10 0 7 0 0 0  0  7 Unknown 2", "input stream error"},
        {"byte out of range", "22 serialization::archive 10 0 0 256 0 0 0 0", "input stream error"},
        {"not a number", "22 serialization::archive 10 0 7 0 7 0  0  x1", "input stream error"},
    };
    for (const Case& c : cases) {
        // A plain try block, because the message is compared as well as the type. Another
        // exception type is not caught here and fails the test.
        try {
            PresetArchive::Read(c.text);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const PresetArchiveError& error) {
            EXPECT_STREQ(c.message, error.what()) << c.name;
        }
    }
}

TEST(PresetArchiveRead, TryReadKeepsTheRecordOnFailure)
{
    PresetData live = RichRecord();
    const std::string before = PresetArchive::Write(live);
    PresetData other = SmallRecord();
    std::string text = PresetArchive::Write(other);
    // Removes " Wobble" and the newline, leaving the length 6 with no bytes behind it. The read
    // fails only at the very last value, when all the rest has been parsed, and live must still be
    // untouched.
    text.resize(text.size() - 8);
    std::string error;
    EXPECT_FALSE(PresetArchive::TryRead(text, live, error));
    EXPECT_EQ("input stream error", error);
    EXPECT_EQ(before, PresetArchive::Write(live));
    EXPECT_TRUE(PresetArchive::TryRead(PresetArchive::Write(other), live, error));
    EXPECT_TRUE(live.IsSameAs(other));
}
