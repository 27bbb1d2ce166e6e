// The parameter CSV over preset files: the all-parameters and difference
// tables, the texts of data parameters, multi presets and read failures.
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "Samples/ISamplesManager.h"
#include "SoundDesignManager/exports/ParameterCsvExport.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::ISamplesManager;

// Id 7 is the one with a name. Any other id gives an empty string, which lets DataParameterTexts
// see both the name and what is written in its place.
class MappingPresetManager : public Ondrel::StubPresetManager {
public:
    std::string GetMappedIdName(int32_t id) override { return id == 7 ? "Mod Wheel" : std::string(); }
};

// Bank, instrument and timestamp are the same in every record, so in difference mode they add no
// rows of their own. A test that needs other values changes the record before it is written.
PresetData Preset(const std::string& name, std::map<std::string, float> parameters,
                  std::map<std::string, std::string> texts = {})
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Bank";
    record.id.instrumentId = 5;
    record.id.timestamp = 1700000000;
    record.parameters = std::move(parameters);
    record.textParameters = std::move(texts);
    return record;
}

// The controller takes the manager by reference to start with, so mManager has to stay declared
// above mController.
class ParameterCsvExportTest : public ::testing::Test {
protected:
    ParameterCsvExportTest() : mController(mManager, 5) {}

    // The file is named after the preset, so two records with the same name end up in one file and
    // the later write wins. Presets that are meant to differ need different names.
    std::string Write(PresetData record)
    {
        const std::string path = mFolder.Path() + "/presets/" + record.id.name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return path;
    }
    // Writes each preset, exports the paths in the order given, which is the order of the columns,
    // and returns the CSV text.
    std::string Export(const std::vector<PresetData>& presets, bool difference)
    {
        std::vector<std::string> paths;
        for (const PresetData& preset : presets)
            paths.push_back(Write(preset));
        const std::string out = mFolder.Path() + "/out.csv";
        // Removes the result of an earlier export, so that its text cannot pass for the result of
        // this one.
        fs::remove(out);
        ParameterCsvExport(mController, difference).Export(paths, out);
        return TemporaryFolder::ReadFile(out);
    }
    std::string Status() const { return mController.GetStatus().first; }

    TemporaryFolder mFolder;
    MappingPresetManager mManager;
    SoundDesignerModeController mController;
};

// Both records are named "A", so the export gets the same path twice. Every row is equal and drops
// out, yet each section title stays with its blank line. The whole text is compared, so a stray
// row anywhere fails the test.
TEST_F(ParameterCsvExportTest, EqualPresetsInDifferenceModeLeaveOnlyTheTitles)
{
    const std::string text = Export({Preset("A", {{"CUTOFF", 0.5F}}), Preset("A", {{"CUTOFF", 0.5F}})}, true);
    EXPECT_EQ(text, "Preset,\"A\",\"A\"\n\nInfo\n\nMetadata\n\nModified Parameters\n\nAdded Parameters\n\n"
                    "Modified Data Parameters\n\nAdded Data Parameters\n");
    EXPECT_EQ(Status(), "Export done");
}

// CUTOFF goes from 0.5 to 0.75 and is listed as modified. LEVEL exists in the second preset alone
// and is listed as added, with an empty, unquoted cell for the first.
TEST_F(ParameterCsvExportTest, TwoPresetsListModifiedAndAddedRows)
{
    PresetData first = Preset("One", {{"CUTOFF", 0.5F}, {"DRIVE", 0.25F}});
    PresetData second = Preset("Two", {{"CUTOFF", 0.75F}, {"DRIVE", 0.25F}, {"LEVEL", 1.0F}});
    const std::string text = Export({first, second}, true);
    EXPECT_NE(text.find("\nModified Parameters\nCUTOFF,\"0.500000\",\"0.750000\"\n\nAdded Parameters\n"
                        "LEVEL,,\"1.000000\"\n"),
              std::string::npos)
        << text;
    // DRIVE is 0.25 in both presets, so it must not appear in any section.
    EXPECT_EQ(text.find("DRIVE"), std::string::npos) << text;
}

// With three presets there is a single Parameters block in place of the modified and added ones.
// One differing value is enough to keep a row, and the row then shows every column: DRIVE stays as
// 0.25, 0.5, 0.25 although the first and third agree. CUTOFF is 0.5 throughout and goes.
TEST_F(ParameterCsvExportTest, ThreePresetsKeepDifferingRowsWithoutAddedBlocks)
{
    const std::string text = Export({Preset("One", {{"CUTOFF", 0.5F}, {"DRIVE", 0.25F}}, {{"Label", "x"}}),
                                     Preset("Two", {{"CUTOFF", 0.5F}, {"DRIVE", 0.5F}}, {{"Label", "x"}}),
                                     Preset("Six", {{"CUTOFF", 0.5F}, {"DRIVE", 0.25F}}, {{"Label", "y"}})},
                                    true);
    EXPECT_NE(text.find("\nParameters\nDRIVE,\"0.250000\",\"0.500000\",\"0.250000\"\n\nData Parameters\n"
                        "Label,\"x\",\"x\",\"y\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Added"), std::string::npos);
    EXPECT_EQ(text.find("CUTOFF"), std::string::npos);
}

TEST_F(ParameterCsvExportTest, AllParametersWithIdentityAndCharacteristics)
{
    // A quote inside a cell is doubled and the cell is quoted as a whole, so the name Lead "One"
    // is expected as "Lead ""One""". The comma in the comment needs no more than the surrounding
    // quotes.
    PresetData record = Preset("Lead \"One\"", {{"CUTOFF", 0.5F}});
    record.id.comment = "a, \"quoted\" comment";
    record.id.storeProductIds = {12, -3};
    record.id.characteristics = {{"Genre", {"Pop", "Rock"}}, {"Mood", {"Dark"}}};
    const std::string text = Export({record}, false);
    // Searching backwards from position 0 can match at the start alone, so this checks how the
    // text begins. Store product ids are joined with a comma and a space, the values of a
    // characteristic with a bar.
    EXPECT_EQ(text.rfind("Preset,\"Lead \"\"One\"\"\"\n\nInfo\nBank,\"Bank\"\n", 0), 0U) << text;
    EXPECT_NE(text.find("\nComment,\"a, \"\"quoted\"\" comment\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nStore Product Id,\"12, -3\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTimestamp,\"1700000000\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMode,\"Single\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nGenre,\"Pop|Rock\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMood,\"Dark\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nParameters\nCUTOFF,\"0.500000\"\n"), std::string::npos) << text;
}

// The key picks how the bytes are read. Under a Mapped key four bytes form an id, low byte first:
// 07 00 00 00 is 7 and gives "Mod Wheel", while 9 has no name and is written as the number. A
// value of one byte is too short for an id and gives "None".
TEST_F(ParameterCsvExportTest, DataParameterTexts)
{
    const ISamplesManager::AudioSample sample("Factory/kick.wav", 0, 2);
    struct Case {
        std::string key;
        std::string value;
        std::string text;
    };
    // Values with zero bytes are built with an explicit length, because a plain literal would end
    // at the first zero. In "Text" the two zeros in the middle become one space and the last zero
    // disappears. The sample objects go through SerializeAudioSample, so the cases do not depend
    // on its byte format.
    const Case cases[] = {
        {"__Mapped_X", std::string("\xFF\xFF\xFF\xFF", 4), "None"},
        {"__HW_Mapped_Y", std::string("\x07\x00\x00\x00", 4), "Mod Wheel"},
        {"Macro1_Mapped", std::string("\x09\x00\x00\x00", 4), "9"},
        {"__Mapped_Short", std::string("\x07", 1), "None"},
        {"Text", std::string("abc\0\0def\0", 9), "abc def"},
        {"Bytes", std::string("\x01\x41", 2), "(hexdump) 0141"},
        {"Osc1SampleObject", ISamplesManager::SerializeAudioSample(sample), "AudioSample(\"Factory/kick.wav\", 0, 2)"},
        {"Osc2SampleObject", ISamplesManager::SerializeAudioSample({}), "AudioSample()"},
        {"Plain", "warm pad", "warm pad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParameterCsvExport::DataParameterToText(mManager, c.key, c.value), c.text) << c.key;
}

TEST_F(ParameterCsvExportTest, AMultiAndASingleShareTheColumnsOfTheirSections)
{
    PresetData host = Preset("Host", {{"VOLUME", 1.0F}, {"_Slot1_CUTOFF", 0.25F}});
    host.id.instrumentId = 60;
    host.id.mode = 1;
    Ondrel::PresetDataId part;
    part.name = "Inner";
    part.bank = "Bank";
    part.instrumentId = 5;
    host.slots = {part};
    host.slotGroups = {{}};
    const std::string text = Export({host, Preset("Single", {{"CUTOFF", 0.5F}})}, false);
    EXPECT_EQ(text.rfind("Preset,\"Host\",\"Single\"\n\n----------------\nPolyvane Preset,\"Host\"\n", 0), 0U) << text;
    const size_t part1 = text.find("\n----------------\nPart 1 Preset,\"Inner\",\"Single\"\n");
    ASSERT_NE(part1, std::string::npos) << text;
    // The search starts at the Part 1 title, so a matching row in the host's section above would
    // not count.
    EXPECT_NE(text.find("\nCUTOFF,\"0.250000\",\"0.500000\"\n", part1), std::string::npos) << text;
    EXPECT_EQ(text.find("Part 2 Preset"), std::string::npos);
}

// One unreadable path stops the whole export, even with a readable preset beside it, and the
// status names the last part of the path. The least number of presets is 1 for the full table and
// 2 for the difference.
TEST_F(ParameterCsvExportTest, FailuresWriteNothing)
{
    const std::string out = mFolder.Path() + "/out.csv";
    ParameterCsvExport(mController, false).Export({"/a/b/Lead.preset", Write(Preset("Ok", {}))}, out);
    EXPECT_EQ(Status(), "Failed to read Lead.preset");
    EXPECT_FALSE(fs::exists(out));
    ParameterCsvExport(mController, false).Export({}, out);
    EXPECT_EQ(Status(), "Need to select at least 1 preset in the result list.");
    ParameterCsvExport(mController, true).Export({Write(Preset("Ok", {}))}, out);
    EXPECT_EQ(Status(), "Need to select at least 2 presets in the result list.");
    // The folder "missing" is never created, so the presets are read but the output file cannot be
    // opened.
    ParameterCsvExport(mController, false).Export({Write(Preset("Ok", {}))}, mFolder.Path() + "/missing/out.csv");
    EXPECT_EQ(Status(), "Error when trying to open file");
}

} // namespace
