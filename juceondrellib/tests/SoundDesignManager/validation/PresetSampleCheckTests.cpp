// The sample check of a preset about to become a factory preset, over a
// fixture binary folder with its development sample folder and an installed
// sample folder.
#include "../../../../basictools/tests/ParamsLogRecorder.h"
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Samples/ISamplesManager.h"
#include "SoundDesignManager/validation/PresetSampleCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::GetAudioSamplePath;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::JuceOndrelLib::SoundDesignManager::PresetSampleCheck;

// Describes two sample parameters: Preview, marked as the preview slot, and Osc1, an ordinary one.
// The tests choose between the two rules by the parameter they fill.
constexpr const char* kDescription = "<rootnode>"
                                     "<samplesmanager value=\"Orvex\" export-all=\"1\">"
                                     "<sample param=\"Preview\" preview=\"1\"/>"
                                     "<sample param=\"Osc1\" export-subfolder=\"osc\"/>"
                                     "</samplesmanager>"
                                     "</rootnode>";

// Builds a temporary tree with a development sample folder under bin and an installed one under
// res, and a checker that points at both. Members are initialised in the order they are declared,
// so the temporary folder has to stay ahead of the checker and the two paths made from it.
class PresetSampleCheckTest : public ::testing::Test {
protected:
    PresetSampleCheckTest()
        : mCheck(mFolder.Path() + "/bin", mFolder.Path() + "/res"),
          mFactory(mFolder.Path() + "/bin/orvex/data/sample/Orvex V3/"),
          mInstalled(mFolder.Path() + "/res/sample/Orvex V3/")
    {
        mFolder.WriteFile("bin/juceondrellib/data/resources/samples/SamplesParameters.xml", kDescription);
        fs::create_directories(mFactory);
    }

    // Makes a record with a single sample reference in serialized form. Folder index 1 is the
    // starting value; the tests expect 0 after a relink to the factory copy and -1 for an emptied
    // slot.
    static PresetData Preset(const std::string& param, const std::string& path, int32_t folder = 1)
    {
        PresetData record;
        record.id.name = "Lead";
        record.id.instrumentId = 5;
        record.textParameters[param] = ISamplesManager::SerializeAudioSample({path, 0, folder});
        return record;
    }
    // Decodes the reference again, so tests compare path and folder index and not the serialized
    // text.
    static ISamplesManager::AudioSample SampleOf(const PresetData& record, const std::string& param)
    {
        return ISamplesManager::DeserializeAudioSample(record.textParameters.at(param));
    }
    void File(const std::string& path, const std::string& bytes) const
    {
        // An output stream does not create folders, so the parents must exist before the file is
        // opened.
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode keeps the byte count exact, which the size comparison relies on. The
        // temporary stream closes at the end of the statement, so the file is complete for the
        // next step.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Looks for the text anywhere in a line, so whatever else the line holds does not matter.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : mLog.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    TemporaryFolder mFolder;
    ParamsLogRecorder mLog{{"sample"}};
    PresetSampleCheck mCheck;
    std::string mFactory;
    std::string mInstalled;
};

TEST_F(PresetSampleCheckTest, ThePreviewSlotIsEmptied)
{
    PresetData record = Preset("Preview", "User/kick.wav");
    bool modified = false;
    EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "");
    EXPECT_TRUE(modified);
    EXPECT_EQ(GetAudioSamplePath(SampleOf(record, "Preview")), "");
    EXPECT_EQ(SampleOf(record, "Preview").mFolderIndex, -1);
    EXPECT_TRUE(Logged("Preview slot not empty for preset Lead : removing User/kick.wav from slot."));
}

TEST_F(PresetSampleCheckTest, AMissingFactorySampleIsCopiedFromTheInstalledFolder)
{
    File(mInstalled + "Factory/Bass/Sub.wav", "sub");
    PresetData record = Preset("Osc1", "Factory/Bass/Sub.wav");
    const PresetData before = record;
    // Starts at true to show that the check resets the flag itself: copying a file does not modify
    // the record.
    bool modified = true;
    EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "");
    EXPECT_FALSE(modified);
    EXPECT_EQ(record.textParameters, before.textParameters);
    EXPECT_EQ(TemporaryFolder::ReadFile(mFactory + "Factory/Bass/Sub.wav"), "sub");
    EXPECT_TRUE(Logged("Copy Factory Sample : Factory/Bass/Sub.wav from preset Lead in component orvex"));

    // Present now: nothing more to say.
    mLog.Clear();
    // The first call left the sample in the development folder, so the second has nothing to copy
    // and must log nothing.
    EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "");
    EXPECT_TRUE(mLog.Lines().empty());

    // When neither folder has the file, the problem comes back as report text ending in a newline.
    PresetData missing = Preset("Osc1", "Factory/Bass/None.wav");
    EXPECT_EQ(mCheck.CheckPresetSamples(missing, modified),
              "Missing Factory Sample : " + mInstalled + "Factory/Bass/None.wav not existing for preset Lead\n");
}

TEST_F(PresetSampleCheckTest, AUserSampleIsRelinkedToTheFactoryCopyOfTheSameSize)
{
    // One state of the installed copy, with the report it gives and whether the reference is moved
    // to the factory sample.
    struct Case {
        const char* what;
        const char* installedBytes; // null: no installed copy
        std::string report;
        bool relinked;
    };
    // Only sizes are compared: "abcd" and the factory file's "wxyz" differ in content but both
    // have four bytes, so the reference is relinked. Six bytes give a report and no relink. With
    // no installed copy there is nothing to compare, and the reference is relinked although a
    // failure is reported.
    const Case cases[] = {
        {"same size", "abcd", "", true},
        {"other size", "abcdef",
         "Sample MySamples/Sub.wav found but file not corresponding to the one in Factory for preset Lead\n", false},
        {"not installed", nullptr, "Fail to find non Factory sample : " + mInstalled + "MySamples/Sub.wav for preset Lead\n",
         true},
    };
    File(mFactory + "Factory/Bass/Sub.wav", "wxyz");
    for (const Case& c : cases) {
        // Clears the copy left by the previous row, which would otherwise hide the case without
        // one.
        fs::remove_all(mInstalled);
        if (c.installedBytes != nullptr)
            File(mInstalled + "MySamples/Sub.wav", c.installedBytes);
        PresetData record = Preset("Osc1", "MySamples/Sub.wav");
        bool modified = false;
        EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), c.report) << c.what;
        EXPECT_EQ(modified, c.relinked) << c.what;
        const ISamplesManager::AudioSample sample = SampleOf(record, "Osc1");
        EXPECT_EQ(GetAudioSamplePath(sample), c.relinked ? "Factory/Bass/Sub.wav" : "MySamples/Sub.wav") << c.what;
        EXPECT_EQ(sample.mFolderIndex, c.relinked ? 0 : 1) << c.what;
    }
    // No factory file has this name, so the reference cannot be relinked and the sample is
    // reported by its path.
    PresetData unknown = Preset("Osc1", "MySamples/Other.wav");
    bool modified = false;
    EXPECT_EQ(mCheck.CheckPresetSamples(unknown, modified),
              "User Sample in preset : Lead not found in Factory : MySamples/Other.wav\n");
}

// A description that is missing, malformed or without samples must not throw, report or alter the
// record; the cause shows only in the log.
TEST_F(PresetSampleCheckTest, DescriptionsThatServeNothingOrFailLeaveThePresetAlone)
{
    struct Case {
        const char* what;
        const char* description; // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {"no file", nullptr, "SamplesParameters.xml file not existing."},
        {"no sample children", "<rootnode><samplesmanager value=\"Orvex\"/></rootnode>", nullptr},
        {"no rootnode", "<other/>", "Node (rootnode) required not defined"},
        {"not XML", "<rootnode><samplesmanager", "Sample check failed for preset Lead"},
        {"no param", "<rootnode><samplesmanager value=\"Orvex\"><sample/></samplesmanager></rootnode>",
         "Sample check failed for preset Lead"},
    };
    const std::string path = mCheck.DescriptionPath();
    for (const Case& c : cases) {
        // Removing a file that does not exist is no error, so this also works after the row that
        // writes none.
        fs::remove(path);
        if (c.description != nullptr)
            File(path, c.description);
        mLog.Clear();
        PresetData record = Preset("Preview", "User/kick.wav");
        const PresetData before = record;
        // Set to true so that the check has to clear it on every early way out.
        bool modified = true;
        EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "") << c.what;
        EXPECT_FALSE(modified) << c.what;
        EXPECT_EQ(record.textParameters, before.textParameters) << c.what;
        // The row without sample children names no log line, so nothing is asserted about the log
        // there.
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged)) << c.what;
        }
    }
}

TEST_F(PresetSampleCheckTest, WithoutTheDevelopmentFolderThereIsNothingToCheck)
{
    // The description file lies in another folder and remains, so the Preview slot would be
    // emptied if the check went on. It has to stop at the absent component folder.
    fs::remove_all(mFolder.Path() + "/bin/orvex");
    PresetData record = Preset("Preview", "User/kick.wav");
    bool modified = true;
    EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "");
    EXPECT_FALSE(modified);
}

TEST_F(PresetSampleCheckTest, AReferenceLeavingTheSampleFoldersIsNotCopied)
{
    // The file really exists one level above the installed folder, exactly where the reference
    // below leads. A plain copy would therefore succeed and create the file whose absence is
    // checked at the end.
    File(mInstalled + "../escape.wav", "x");
    PresetData record = Preset("Osc1", "Factory/../../escape.wav");
    bool modified = false;
    EXPECT_EQ(mCheck.CheckPresetSamples(record, modified), "");
    EXPECT_FALSE(fs::exists(mFactory + "../escape.wav"));
}

} // namespace
