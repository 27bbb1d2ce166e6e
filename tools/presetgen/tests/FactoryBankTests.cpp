// The bank the build generated: every file reads back through the project's
// reader as written, the featured list starts with Default, and the bank holds
// the designed mix of distinct sounds.
#include "BankFixture.h"
#include "FactoryPresetRules.h"

#include "Params/ParameterDescriptors.h"
#include "Preset/archive/PresetArchive.h"
#include "xml/XMLReader.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include "BuildTreePath.h"

namespace {

using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::PresetGen::FactoryBank;
using Ondrel::PresetGen::FactoryPreset;
using Ondrel::PresetGen::FactoryPresetRules;

// Binary mode keeps line ends as they are on disk, which the byte comparisons below need. A file
// that cannot be opened gives an empty string, so a missing preset shows up as a failed comparison
// and not as an exception.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The stored class version of a preset file's record, as the sound-design tools
// read it: the 32nd character of a first line that begins with the archive
// signature; -1 when the signature is not there.
int ReadArchiveVersion(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    // Cut to 32 characters, so a record that continues on the same line does not matter; an empty
    // or short line stays short and fails the size test below.
    line = line.substr(0, 32);
    const std::string signature = "22 serialization::archive 10 0 5";
    // Only the first 31 characters are compared: the signature's own last digit, the 5, takes no
    // part, because that place holds the version being read. A line starting "22
    // serialization::archive 10 0 7" passes and gives 7. The cast keeps a negative char out of
    // isdigit.
    if (line.size() < 32 || line.compare(0, 31, signature, 0, 31) != 0 || !std::isdigit(static_cast<unsigned char>(line[31])))
        return -1;
    return line[31] - '0';
}

// A parameter counts as a cable when its item list has exactly 65 entries. The name must be one
// the descriptors know, since the found id is dereferenced unchecked.
bool IsCable(const std::string& name)
{
    const auto& descriptors = BankFixture::Contents().Descriptors();
    const auto& descriptor = descriptors.GetDescriptor(*descriptors.FindParamId(name));
    return descriptor.mItemList != nullptr && descriptor.mItemList->mItemNames.size() == 65;
}

TEST(FactoryBankFiles, ReadBackAsWritten)
{
    const auto& bank = BankFixture::Bank();
    std::set<std::string> expectedKeys;
    // The converter's defaults supply the full set of parameter names that every stored preset has
    // to carry.
    for (const auto& [name, value] : BankFixture::Converter().Defaults())
        expectedKeys.insert(name);
    // With no expected names, a file that read back without parameters would pass the key
    // comparison at the end of the loop.
    ASSERT_FALSE(expectedKeys.empty());
    for (const FactoryPreset& preset : bank.Presets()) {
        const std::string path = BankFixture::GeneratedPath(preset.patch.name);
        SCOPED_TRACE(path);
        const std::string bytes = ReadBytes(path);
        // An rfind from position 0 is a "starts with" test. It is an ASSERT because the checks
        // after it make sense only for an archive.
        ASSERT_EQ(bytes.rfind("22 serialization::archive 10", 0), 0u);
        EXPECT_EQ(ReadArchiveVersion(path), 7);

        // Byte for byte what the project's writer gives for the record.
        PresetData written = preset.record;
        EXPECT_EQ(bytes, Ondrel::PresetArchive::Write(written));

        PresetData read;
        // The file goes back through the project's reader here, so the checks that follow test
        // what a reader gets, not what the generator holds in memory.
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, Ondrel::kReadPlain));
        const PresetDataId& id = read.id;
        EXPECT_EQ(id.name, preset.patch.name);
        EXPECT_EQ(id.bank, "Factory");
        EXPECT_EQ(id.instrumentId, 5);
        EXPECT_TRUE(id.isFactory);
        EXPECT_FALSE(id.favorite);
        EXPECT_EQ(id.soundDesigner, "Ondrel");
        // Only the major version is pinned; a new minor version leaves the test passing.
        EXPECT_EQ(id.instrumentVersion.rfind("3.", 0), 0u);
        EXPECT_EQ(id.timestamp, preset.patch.timestamp);
        EXPECT_EQ(id.comment, preset.patch.comment);
        EXPECT_EQ(id.type, preset.patch.type);
        EXPECT_EQ(id.subtype, preset.patch.subtype);
        EXPECT_EQ(id.characteristics, preset.patch.characteristics);
        EXPECT_TRUE(FactoryPresetRules::Check(id).empty());

        std::set<std::string> keys;
        for (const auto& [name, value] : read.parameters) {
            keys.insert(name);
            // Stored values are knob positions from 0 to 1, not values in the parameter's unit.
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << name << " = " << value;
            if (IsCable(name)) {
                // The 65 items lie 1/64 apart, so a stored position times 64 must be a whole
                // number. Item 2 is 0.03125 and gives 2; a position of 0.03 would give 1.92,
                // between two items, and fail.
                EXPECT_FLOAT_EQ(value * 64.0f, std::round(value * 64.0f)) << name;
            }
        }
        // Comparing whole sets catches a parameter missing from the file as well as one that does
        // not belong there.
        EXPECT_EQ(keys, expectedKeys);
        EXPECT_TRUE(read.IsSameAsStored(preset.record));
    }
}

TEST(FactoryBankFiles, CheckingAgainstTheFileSystemOrUpgradingChangesNothing)
{
    for (const FactoryPreset& preset : BankFixture::Bank().Presets()) {
        const std::string path = BankFixture::GeneratedPath(preset.patch.name);
        SCOPED_TRACE(path);
        // Taken before either read, so both later comparisons are against the untouched file.
        const std::string before = ReadBytes(path);
        PresetData checked;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, checked, Ondrel::kCheckFileSystem));
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(checked.id.name, preset.patch.name);
        EXPECT_EQ(checked.id.bank, "Factory");

        PresetData upgraded;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, upgraded, Ondrel::kUpgrade));
        EXPECT_EQ(upgraded.id.type, preset.patch.type);
        EXPECT_EQ(upgraded.id.subtype, preset.patch.subtype);
        EXPECT_EQ(upgraded.id.characteristics, preset.patch.characteristics);
        // This compares with the first snapshot again, so a rewrite during the upgrading read
        // fails here even if the checking read left the file alone.
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST(FactoryBankFiles, TheFeaturedListStartsWithDefaultAndNamesExistingFiles)
{
    const std::string featured = std::string(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER)) + "/" +
                                 FactoryBank::InstrumentFolder() + "/presets.featured.xml";
    EXPECT_EQ(ReadBytes(featured), BankFixture::Bank().FeaturedText());
    const Ondrel::XMLReader reader(featured);
    // Root is dereferenced next, so a list that did not parse has to end the test here.
    ASSERT_TRUE(reader.IsOk());
    ASSERT_STREQ(reader.Root()->name(), "rootnode");
    std::vector<std::string> paths;
    for (auto* item = reader.Root()->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        paths.emplace_back(item->first_attribute("path")->value());
    // Two entries at least: Default and one more. This also makes the call to front below valid.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths.front(), "Orvex V3/Factory/Factory/Default");
    // The listed paths are relative to the preset folder and carry no file extension. A path that
    // leads nowhere or to a folder fails.
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::string(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER)) + "/" + path))
            << path;
}

TEST(FactoryBankFiles, OnlyTheBanksFilesAreInItsFolder)
{
    std::set<std::string> names;
    for (const FactoryPreset& preset : BankFixture::Bank().Presets())
        names.insert(preset.patch.name);
    std::set<std::string> files;
    const auto folder = std::filesystem::path(BankFixture::GeneratedPath("Default")).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    // Equality works both ways: a preset that was not written fails, and so does a file left
    // behind by a preset since renamed or removed.
    EXPECT_EQ(files, names);
}

TEST(FactoryBankDesign, HoldsTheDesignedMixOfDistinctSounds)
{
    std::map<std::string, int> perType;
    std::set<std::map<std::string, float>> maps;
    for (const FactoryPreset& preset : BankFixture::Bank().Presets()) {
        ++perType[preset.patch.type];
        // The insertion fails when an equal parameter map is already in the set, so two presets
        // that differ only in name, type or comment count as one sound.
        EXPECT_TRUE(maps.insert(preset.record.parameters).second) << preset.patch.name;
    }
    // The counts add up to 33 presets. Adding, removing or retyping one means changing this table
    // with it; a type not listed here fails the comparison too.
    const std::map<std::string, int> expected{{"Template", 1}, {"Bass", 6},  {"Lead", 6},          {"Pad", 5},
                                              {"Keys", 3},     {"Drums", 5}, {"Sound Effects", 4}, {"Sequence", 3}};
    EXPECT_EQ(perType, expected);
}

// Default differs from the contents file's defaults only where its patch file
// says so, each change under a comment line that gives the reason.
TEST(FactoryBankDesign, DefaultChangesOnlyWhatAPlayableStartNeeds)
{
    // Relies on the bank putting Default first, which the next line confirms before anything else
    // is read from it.
    const FactoryPreset& preset = BankFixture::Bank().Presets().front();
    ASSERT_EQ(preset.patch.name, "Default");
    EXPECT_EQ(preset.patch.type, "Template");
    std::set<std::string> named;
    for (const auto& setting : preset.patch.settings)
        named.insert(setting.name);
    for (const char* needed : {"CHOIX_TRIGG_ENVELOPPES", "VOLUME_GENERAL", "AMOUNT_FM1_OSC2", "AMOUNT_FM1_OSC3"})
        EXPECT_EQ(named.count(needed), 1u) << needed;
    std::set<std::string> changed;
    for (const auto& [name, value] : preset.record.parameters)
        if (value != BankFixture::Converter().Defaults().at(name))
            changed.insert(name);
    // Needs both directions: a changed value the patch does not name fails, and so does a setting
    // that merely repeats the contents file's default, since it is named but changes nothing.
    EXPECT_EQ(changed, named);

    std::istringstream lines(ReadBytes(preset.patch.path));
    std::string line;
    std::string previous;
    while (std::getline(lines, line)) {
        // A capital first letter marks a parameter line; header lines such as "name = Default"
        // start in lower case and are passed over.
        if (!line.empty() && std::isupper(static_cast<unsigned char>(line[0]))) {
            // The line above may be a comment or another parameter line, so one comment covers an
            // unbroken block of settings.
            EXPECT_TRUE(previous.rfind("# ", 0) == 0 || std::isupper(static_cast<unsigned char>(previous[0])))
                << "no reason given above: " << line;
        }
        // Blank lines are not remembered, so a comment still counts when an empty line separates
        // it from its setting.
        if (!line.empty())
            previous = line;
    }
}

} // namespace
