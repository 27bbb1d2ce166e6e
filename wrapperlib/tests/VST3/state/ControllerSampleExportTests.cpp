// Preset-manager callbacks for sample files: whose export rules apply, and
// what an export, an import and a hardware transfer do with a preset.
#include "ControllerSetterTestSupport.h"

#include "Actions/SamplesManager.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetData.h"
#include "Samples/ISamplesManager.h"
#include "VST3/controller/BaseController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Ondrel::FileToExport;
using Ondrel::FileToImport;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::SampleExportHelper;
using Ondrel::WrapperLib::SamplesManager;
using Ondrel::WrapperLib::SlotData;

namespace {

// Checks which samples manager answers for a preset, and what export, import and hardware transfer
// then do to the preset and its file lists. The fixture writes a small actions file into a
// temporary folder and has the controller build a slot's manager from it. The tests then name an
// instrument by id only: the id leads to slot 0, to another slot, or to the actions file of an
// instrument that sits in no slot. The shared log also serves as evidence, so tests note its
// length before the calls they judge.
class ControllerSampleExport : public StartedController {
protected:
    void SetUp() override
    {
        // Raised before the base class starts the controller, so what the start logs in these two
        // categories already falls under the debug level.
        for (const char* category : {"description", "pc_comm"})
            CSingleton<CLog>::GetInstance()->SetCategoryLevel(category, CLog::kDebug);
        StartedController::SetUp();
        GiveBareBrowserController();
        // The process id keeps test processes running side by side apart; tests within one process
        // reuse the same path, which TearDown removes between them.
        mFolder = std::filesystem::temp_directory_path() / ("orvex-samples-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        StartedController::TearDown();
    }
    // Gives a part an instrument and a samples manager whose node carries the attributes.
    SamplesManager& GiveSamplesManager(int slot, uint32_t instrumentId, const std::string& attributes)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the controller is given its path. A second call in the same test overwrites the file.
        // The attributes go in verbatim and must be well-formed XML.
        std::ofstream(mFolder / "Part_actions.xml") << "<rootnode><samplesmanager " << attributes << "/></rootnode>";
        SlotData part = mController->MakeSlotData(0, slot);
        part.mSlot.mInstrumentId = instrumentId;
        // The own instrument declares no samples: its manager is built as for an unset part.
        const uint32_t buildAs = instrumentId == BaseController::kOwnInstrumentId ? 0 : instrumentId;
        if (slot == 0) {
            // Part 0 reads the file found at load: the part's record is filled the same way from part 1's path.
            SlotData other = mController->MakeSlotData(0, 1);
            other.mSlot.mInstrumentId = buildAs;
            mController->CreateAndAddAllParamActions(other, (mFolder / "Part").string());
            // Part 1 only served to build the manager: with id 0 again it can't be found as a
            // holder of the instrument once its manager has moved to part 0.
            other.mSlot.mInstrumentId = 0;
            part.mSlot.mSamplesManager = std::move(other.mSlot.mSamplesManager);
        } else {
            part.mSlot.mInstrumentId = buildAs;
            mController->CreateAndAddAllParamActions(part, (mFolder / "Part").string());
            // Puts back the id that lookups match. It matters for the own instrument, built as 0;
            // for one such as 77 it writes the same value again.
            part.mSlot.mInstrumentId = instrumentId;
        }
        return *part.mSlot.mSamplesManager;
    }
    static PresetData PresetOf(uint32_t instrumentId, const std::string& name = "P")
    {
        PresetData preset;
        preset.id.instrumentId = static_cast<int32_t>(instrumentId);
        preset.id.name = name;
        return preset;
    }
    // Error lines logged from line first on.
    size_t ErrorLines(size_t first) const
    {
        // Counts lines, not occurrences, and relies on the log's "| error" column. A first at or
        // past the end gives 0.
        size_t count = 0;
        const auto lines = mLog.Lines();
        for (size_t i = first; i < lines.size(); ++i)
            count += lines[i].find("| error") != std::string::npos ? 1 : 0;
        return count;
    }

    std::filesystem::path mFolder;
};

TEST_F(ControllerSampleExport, OwnInstrumentUsesSlotZerosManagerOrNothing)
{
    PresetData own = PresetOf(5);
    const size_t lines = mLog.Lines().size();
    std::vector<FileToExport> files;
    mController->ExportPresetSamples(own, files, false);
    mController->PrepareToSendToHardware(own, files, false);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(mLog.Lines().size(), lines); // no manager: nothing happens, nothing is logged
    SampleExportHelper rules;
    EXPECT_FALSE(mController->GetSampleExportRules(5, rules));

    SamplesManager& manager = GiveSamplesManager(0, 5, "ignore-export-ext='.sfz;.aif'");
    ASSERT_TRUE(mController->GetSampleExportRules(5, rules));
    // The attribute is split at the semicolon; order and leading dots are kept.
    EXPECT_EQ(rules.mIgnoreExportExt, (std::vector<std::string>{".sfz", ".aif"}));
    EXPECT_EQ(rules.mRootFolder, manager.GetSamplesRootFolder());
    EXPECT_TRUE(rules.mSampleParamNames.empty()); // this instrument has no sample slots
}

TEST_F(ControllerSampleExport, AnInstrumentInAnotherSlotUsesThatSlotsManager)
{
    GiveSamplesManager(0, 5, "ignore-export-ext='.own'");
    GiveSamplesManager(2, 77, "ignore-export-ext='.slot2' full-inapp-export='1'");
    SampleExportHelper rules;
    ASSERT_TRUE(mController->GetSampleExportRules(77, rules));
    // Had slot 0 answered for 77, the list would hold ".own" instead.
    EXPECT_EQ(rules.mIgnoreExportExt, std::vector<std::string>{".slot2"});
    EXPECT_TRUE(rules.mFullInAppExport);
}

TEST_F(ControllerSampleExport, InstrumentsInNoSlotReadTheirActionsFile)
{
    GiveSamplesManager(0, 5, "");
    SampleExportHelper rules;
    // Unknown to the catalogue, or without a file: nothing, nothing logged.
    const size_t lines = mLog.Lines().size();
    // Slot 0 does hold a manager here, so a refusal shows that it is no fallback for unknown ids.
    EXPECT_FALSE(mController->GetSampleExportRules(4000, rules));
    PresetData stranger = PresetOf(4000);
    std::vector<FileToExport> files;
    mController->ExportPresetSamples(stranger, files, false);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(ErrorLines(lines), 0u);
}

TEST_F(ControllerSampleExport, AnotherInstrumentsFileCarriesItsSampleFilesBothWays)
{
    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetEntry(15, Ondrel::InstrumentCatalogue::Entry{"Fixture Sampler", 0, "fixture", 0, "", ""});
    // The file name must be the catalogue entry's name plus "_actions.xml", in the contents
    // folder: that is how id 15 leads to these rules.
    std::ofstream(mContents.Folder() + "/Fixture Sampler_actions.xml")
        << "<rootnode><samplesmanager><sample param='Osc Sample' processor_param='Osc Path' "
           "export-subfolder='Perc'/></samplesmanager></rootnode>";
    PresetData preset = PresetOf(15);
    preset.id.bank = "B";
    preset.textParameters["Osc Sample"] =
        ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample("/x/y/Snare.wav", 0, -1));

    std::vector<FileToExport> files;
    mController->ExportPresetSamples(preset, files, false);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].sourcePath, "/x/y/Snare.wav");
    // Built from "User", the export-subfolder "Perc", the bank "B" and the file's own name; the
    // source folder /x/y is dropped.
    EXPECT_EQ(files[0].archivePath, "User/Perc/B/Snare.wav");
    EXPECT_EQ(files[0].label, "");
    // The export also rewrites the preset in place, so its parameter now holds the archive path.
    // This is why the original sample is set again before the hardware transfer below.
    const auto stored = ISamplesManager::DeserializeAudioSample(preset.textParameters["Osc Sample"]);
    EXPECT_EQ(std::string(stored.mPath), "User/Perc/B/Snare.wav");
    EXPECT_EQ(stored.mFolderIndex, 0);

    // Importing it back: the file goes below the instrument's samples root.
    SampleExportHelper rules;
    ASSERT_TRUE(mController->GetSampleExportRules(15, rules));
    std::vector<FileToImport> carried = {{"User/Perc/B/Snare.wav", "bytes"}};
    mController->ImportPresetSamples(preset, carried, false);
    ASSERT_EQ(carried.size(), 1u);
    // The import changes the entry's path in place, putting the root folder in front of the
    // archive path.
    EXPECT_EQ(carried[0].path, rules.mRootFolder + "/User/Perc/B/Snare.wav");

    // The hardware gets plain paths, one entry per file.
    preset.textParameters["Osc Sample"] =
        ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample("/x/y/Snare.wav", 0, -1));
    std::vector<FileToExport> hardware;
    mController->PrepareToSendToHardware(preset, hardware, false);
    ASSERT_EQ(hardware.size(), 1u);
    // The export-subfolder is left out here: "User/B/Snare.wav", against "User/Perc/B/Snare.wav"
    // in the export.
    EXPECT_EQ(hardware[0].archivePath, "User/B/Snare.wav");
}

TEST_F(ControllerSampleExport, PreparingForTheHardwareConvertsWhenAsked)
{
    GiveSamplesManager(0, 5, "");
    PresetData preset = PresetOf(5, "Bright Lead");
    const PresetData before = preset;
    std::vector<FileToExport> files;
    mController->PrepareToSendToHardware(preset, files, false);
    // Has to come before the converting call, because the log accumulates and would contain the
    // message afterwards.
    EXPECT_FALSE(mLog.Contains("Need to convert preset"));
    mController->PrepareToSendToHardware(preset, files, true);
    EXPECT_TRUE(mLog.Contains("[PrepareToSendToHardware] Need to convert preset before sending -> Bright Lead"));
    EXPECT_TRUE(preset.IsSameAs(before)); // this product's converter changes nothing
    EXPECT_TRUE(files.empty());
}

} // namespace
