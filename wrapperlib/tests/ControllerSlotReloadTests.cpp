// A part switching to a second instrument: its parameter file read with the
// resources folder left as it was, its MIDI controller table and preference
// folder, and a part emptied by instrument 0.
#include "ControllerSetterTestSupport.h"

#include "Catalogue/InstrumentCatalogueFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Ondrel::WrapperLib::BaseController;

// Both ids get a catalogue entry in SetUp, but just kPart gets a parameter file that parses. The
// ids also serve as keys when parameters are looked up by name.
constexpr uint32_t kPart = 42;
constexpr uint32_t kBroken = 43;

// The row for channel 16 stands before that for channel 1, and "Channel1" is a prefix of both
// names, so a match on that prefix alone would meet the wrong row first. Channels 2 to 15 have no
// row.
const char* const kPartContents = R"(<?xml version="1.0"?>
<rootnode version="1.0.0">
  <vst>
    <param name="Cutoff" defaultvalnorm="0.5"/>
    <param name="Channel16_VST3_PitchBend" defaultvalnorm="0.5"/>
    <param name="Channel1_VST3_PitchBend" defaultvalnorm="0.5"/>
  </vst>
  <internal>
    <param name="Drive" defaultvalnorm="0"/>
  </internal>
</rootnode>
)";

class ControllerSlotReload : public StartedController {
protected:
    // The catalogue entries are made before the controller starts. The own folder is added after
    // the part's, and mResources is read last, so it is the baseline for the later folder checks.
    void SetUp() override
    {
        // The file name is put together from the entry: "Kestrel", " V" and 2 give "Kestrel
        // V2.xml". Marten's entry has an empty string in place of " V", and its file is plain
        // "Marten.xml" without the 1.
        mCatalogue.SetEntry(kPart, {"Kestrel", 2, "kestrel", 1, " V", ""});
        mCatalogue.SetEntry(kBroken, {"Marten", 1, "marten", 1, "", ""});
        StartedController::SetUp();
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("param", CLog::kDebug);
        // The part's files in a folder of their own beside the own instrument's.
        mPartFolder = std::filesystem::path(mContents.Folder()).parent_path() / "Parts" / "Resources";
        std::filesystem::create_directories(mPartFolder);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the controller reads it.
        std::ofstream(mPartFolder / "Kestrel V2.xml") << kPartContents;
        // The text breaks off inside a tag, so it is not well-formed XML: the reader has to report
        // a failure, not an instrument without parameters.
        std::ofstream(mPartFolder / "Marten.xml") << "<rootnode version=\"1.0.0\"><vst><param name=";
        // Found through the search list, behind the own resources folder.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mPartFolder.string());
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mContents.Folder());
        mResources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    }
    std::string ResourcesFolder() const { return CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder(); }

    Ondrel::InstrumentCatalogueFixture mCatalogue;
    std::filesystem::path mPartFolder;
    std::string mResources;
};

TEST_F(ControllerSlotReload, TheParameterFileIsReadAndTheResourcesFolderStaysOnEveryPath)
{
    const auto read = mController->ReloadParamFile(kPart);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.path, (mPartFolder / "Kestrel V2.xml").string());
    EXPECT_EQ(ResourcesFolder(), mResources);
    EXPECT_TRUE(CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                    ->FindParamIdByName(kPart, "Cutoff")
                    .has_value());
    // Read once per process: asked again, it answers at once.
    EXPECT_TRUE(mController->ReloadParamFile(kPart).ok);

    const auto broken = mController->ReloadParamFile(kBroken);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(mLog.Contains("The parameter file '" + (mPartFolder / "Marten.xml").string() +
                              "' has not been parsed correctly"));
    EXPECT_EQ(ResourcesFolder(), mResources) << "later look-ups of the own instrument must not search the part first";

    // Instrument 77 got no entry in SetUp, so the answer carries neither success nor a path.
    const auto unknown = mController->ReloadParamFile(77);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.path, "");
}

TEST_F(ControllerSlotReload, APartTakesTheInstrumentsParametersMidiRowsAndPreferenceFolder)
{
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);
    EXPECT_EQ(ResourcesFolder(), mResources);
    const auto descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const uint32_t channel16 = *descriptors->FindParamIdByName(kPart, "Channel16_VST3_PitchBend");
    const uint32_t channel1 = *descriptors->FindParamIdByName(kPart, "Channel1_VST3_PitchBend");
    // Row 0 is pitch bend, and the cell number is the channel number: Channel16 fills cell 16 and
    // Channel1 fills cell 1.
    const auto& pitchBend = mController->GetSlotMidiControllerTable(1)[0];
    EXPECT_TRUE(pitchBend[16].valid);
    // In part 1 the table holds the descriptor's id plus 1000000, so an id of 2 would be stored as
    // 1000002.
    EXPECT_EQ(pitchBend[16].id, static_cast<int32_t>(channel16 + 1000000));
    EXPECT_TRUE(pitchBend[1].valid);
    EXPECT_EQ(pitchBend[1].id, static_cast<int32_t>(channel1 + 1000000));
    for (int cell = 2; cell < 16; ++cell)
        EXPECT_FALSE(pitchBend[static_cast<size_t>(cell)].valid) << cell;
    EXPECT_FALSE(mController->GetSlotMidiControllerTable(1)[6][0].valid) << "no modulation wheel in the part";
    // No folder of its own under the program data: the preferences beside the parameter file.
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), mPartFolder.string());
    // SetUp makes just Parts/Resources, so Parts/tmp comes from the reload.
    EXPECT_TRUE(std::filesystem::is_directory(mPartFolder.parent_path() / "tmp"));

    // The same instrument again changes nothing.
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);

    // Instrument 0 empties the part.
    ASSERT_TRUE(mController->ReloadParameters(1, 0, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), 0u);
    EXPECT_TRUE(mController->GetSlot(0, 1).mInternalParameters.empty());
    EXPECT_TRUE(mController->GetSlot(0, 1).mActions.empty());
    // This cell was valid before, so the emptied part has lost its old MIDI rows too.
    EXPECT_FALSE(mController->GetSlotMidiControllerTable(1)[0][16].valid);
}

TEST_F(ControllerSlotReload, AnInstrumentWhoseFileDoesNotParseLeavesThePartEmpty)
{
    // The call answers true although ReloadParamFile answers false for the same instrument: the
    // failure shows in the part's engine id, which is 0 as after emptying it.
    ASSERT_TRUE(mController->ReloadParameters(2, kBroken, 0));
    EXPECT_EQ(mController->GetSlotEngineId(2), 0u);
    EXPECT_TRUE(mController->GetSlot(0, 2).mInternalParameters.empty());
    EXPECT_EQ(ResourcesFolder(), mResources);
}

} // namespace
