// Preset-manager callbacks for sample files: whose export rules apply, which
// samples manager acts, and what is logged.
#include "ControllerSetterTestSupport.h"

#include "Preset/PresetData.h"
#include "Samples/SamplesManager.h"
#include "VST3/BaseController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Ondrel::PresetData;
using Ondrel::WrapperLib::SampleExportHelper;
using Ondrel::WrapperLib::SamplesManager;
using Ondrel::WrapperLib::SlotData;

namespace {

// Fixture that gives parts a samples manager built from an actions file in a temporary folder. The
// manager's recorded calls then show which part's manager acted.
class ControllerSampleExport : public StartedController {
protected:
    void SetUp() override
    {
        // Set before the base fixture starts the controller, so that start-up is already logged at
        // this level.
        for (const char* category : {"description", "pc_comm"})
            CSingleton<CLog>::GetInstance()->SetCategoryLevel(category, CLog::kDebug);
        StartedController::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, which is why TearDown removes the folder.
        mFolder = std::filesystem::temp_directory_path() / ("orvex-samples-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        StartedController::TearDown();
    }
    // Gives a part an instrument and a samples manager declaring sample_params.
    SamplesManager& GiveSamplesManager(int slot, uint32_t instrumentId, const std::string& params)
    {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before anything reads it. A later call in the same test replaces the file.
        std::ofstream(mFolder / "Part_actions.xml")
            << "<rootnode><samplesmanager title='s" << slot << "' sample_params='" << params << "'/></rootnode>";
        // The returned reference outlives this local, so it counts on mSlot leading to the
        // controller's own slot record.
        SlotData part = mController->MakeSlotData(0, slot);
        part.mSlot.mInstrumentId = instrumentId;
        if (slot == 0) {
            // Part 0 reads the file found at load: the part's record is filled the same way from part 1's path.
            SlotData other = mController->MakeSlotData(0, 1);
            other.mSlot.mInstrumentId = instrumentId;
            // The path is given without the "_actions.xml" ending that the file was written with.
            mController->CreateAndAddAllParamActions(other, (mFolder / "Part").string());
            // Part 1 was only borrowed. Its instrument id is cleared and its manager moved away,
            // so a search for the instrument finds part 0 and not part 1.
            other.mSlot.mInstrumentId = 0;
            part.mSlot.mSamplesManager = std::move(other.mSlot.mSamplesManager);
        } else {
            mController->CreateAndAddAllParamActions(part, (mFolder / "Part").string());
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
        // Callers pass the number of lines logged so far, so only later lines count. If nothing
        // was added, the loop does not run and the answer is 0.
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
    // Counts all lines and not just errors, because without a manager even a debug line would be
    // too much.
    const size_t lines = mLog.Lines().size();
    mController->ExportPresetSamples(own, "/export", false);
    mController->PrepareToSendToHardware(own, "/hw", false);
    EXPECT_EQ(mLog.Lines().size(), lines); // no manager: nothing happens, nothing is logged
    SampleExportHelper rules;
    EXPECT_FALSE(mController->GetSampleExportRules(5, rules));

    SamplesManager& manager = GiveSamplesManager(0, 5, "Sample A,Sample B");
    // Taken after the manager is in place, so lines logged while reading the actions file are left
    // out.
    const size_t before = mLog.Lines().size();
    ASSERT_TRUE(mController->GetSampleExportRules(5, rules));
    // The sample_params text is split at the comma into two names, in the order of the file.
    EXPECT_EQ(rules.mSampleParamNames, (std::vector<std::string>{"Sample A", "Sample B"}));
    mController->ExportPresetSamples(own, "/export", false);
    mController->ImportPresetSamples(own, "/import", true);
    // A recorded call holds the action, the instrument id and the folder. The flag, false for the
    // export and true for the import, does not appear in it.
    EXPECT_EQ(manager.GetRecordedCalls(), (std::vector<std::string>{"export 5 /export", "import 5 /import"}));
    EXPECT_EQ(ErrorLines(before), 0u); // the manager's error text is not passed on
}

TEST_F(ControllerSampleExport, AnInstrumentInAnotherSlotUsesThatSlotsManager)
{
    // Slot 0 has a manager of its own, so the answers below show that the instrument id picks the
    // slot and that slot 0 is not simply the default.
    GiveSamplesManager(0, 5, "Own");
    SamplesManager& slot2 = GiveSamplesManager(2, 77, "Slot Two");
    PresetData preset = PresetOf(77);
    mController->ExportPresetSamples(preset, "/export", false);
    EXPECT_EQ(slot2.GetRecordedCalls(), std::vector<std::string>{"export 77 /export"});
    SampleExportHelper rules;
    ASSERT_TRUE(mController->GetSampleExportRules(77, rules));
    EXPECT_EQ(rules.mSampleParamNames, std::vector<std::string>{"Slot Two"});
}

TEST_F(ControllerSampleExport, InstrumentsInNoSlotReadTheirActionsFile)
{
    // Slot 0's manager is there to catch a wrong fallback: its list of calls must stay empty when
    // an instrument held by no slot is exported.
    SamplesManager& own = GiveSamplesManager(0, 5, "Own");
    SampleExportHelper rules;
    // Unknown to the catalogue, or without a file: nothing, nothing logged.
    const size_t lines = mLog.Lines().size();
    EXPECT_FALSE(mController->GetSampleExportRules(4000, rules));
    PresetData stranger = PresetOf(4000);
    mController->ExportPresetSamples(stranger, "/export", false);
    EXPECT_TRUE(own.GetRecordedCalls().empty());
    EXPECT_EQ(ErrorLines(lines), 0u);
}

TEST_F(ControllerSampleExport, PreparingForTheHardwareConvertsWhenAsked)
{
    SamplesManager& manager = GiveSamplesManager(0, 5, "Own");
    PresetData preset = PresetOf(5, "Bright Lead");
    // Copied before both calls, so that the comparison at the end covers them together.
    const PresetData before = preset;
    mController->PrepareToSendToHardware(preset, "/hw", false);
    // Has to be checked before the second call, since the log keeps growing and would then contain
    // the text.
    EXPECT_FALSE(mLog.Contains("Need to convert preset"));
    mController->PrepareToSendToHardware(preset, "/hw", true);
    EXPECT_TRUE(mLog.Contains("[PrepareToSendToHardware] Need to convert preset before sending -> Bright Lead"));
    EXPECT_TRUE(preset.IsSameAs(before)); // this product's converter changes nothing
    // The manager is asked to convert both times. The flag decides on the log line about the
    // preset, not on whether the manager is called.
    EXPECT_EQ(manager.GetRecordedCalls(), (std::vector<std::string>{"convert 5 /hw", "convert 5 /hw"}));
}

} // namespace
