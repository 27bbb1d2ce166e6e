// The batch edits of the sound-design tool over a real database and real
// preset files: the edit loop's texts, names, parameters, instrument ids,
// cancellation, and the save-first replace that never loses a preset.
#include "SoundDesignToolFixture.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "SoundDesignManager/exports/BatchPresetEdits.h"

#include <algorithm>

namespace {

using namespace SoundDesignTesting;
using Ondrel::JuceOndrelLib::SoundDesignManager::BatchPresetEdits;
using Ondrel::JuceOndrelLib::SoundDesignManager::Error;
using Ondrel::JuceOndrelLib::SoundDesignManager::Success;
using Ondrel::JuceOndrelLib::SoundDesignManager::Warning;

class BatchPresetEditsTest : public SoundDesignToolFixture {};

// These rules work on plain strings, so the test needs neither the fixture nor a database.
TEST(BatchPresetEditNames, AffixAndFormatRules)
{
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead", "_V2", false, true), "Lead_V2");
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead", "New ", true, true), "New Lead");
    // The third argument picks the front, the fourth adds instead of removing. A removal takes one
    // occurrence: "Lead_V2_V2" keeps one "_V2", even with the front chosen although the name does
    // not begin with it.
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead_V2_V2", "_V2", false, false), "Lead_V2");
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead_V2_V2", "_V2", true, false), "Lead_V2");
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead", "_V3", false, false), "Lead");
    EXPECT_EQ(BatchPresetEdits::ApplyAffix("Lead", "", false, false), "Lead");
    // A space or underscore starts a new word, a hyphen does not: "ABC-DEF" gives "Abc-def". The
    // first letter of a word keeps its case, so "my" stays small. In the last pair the two bytes
    // of the accented letter stay as they are and the T after them keeps its capital, as a first
    // letter would.
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"DEEP BASS", "Deep Bass"}, {"FAT_LEAD 2", "Fat_Lead 2"}, {"ABC-DEF", "Abc-def"},
        {"my LEAD", "my Lead"},     {"", ""},                     {"\xC3\x89TE BIG", "\xC3\x89Te Big"}};
    for (const auto& [name, formatted] : formats)
        EXPECT_EQ(BatchPresetEdits::FormatName(name), formatted) << name;
}

TEST_F(BatchPresetEditsTest, AnEmptySelectionShowsStartThenClosingTexts)
{
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "_V2", false, true); });
    EXPECT_EQ(StatusText(), "Affix Changed");
    EXPECT_EQ(StatusKind(), Success);
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::FormatPresetNames(c); });
    EXPECT_EQ(StatusText(), "Conversion Done");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "CUTOFF", "0.2", false); });
    EXPECT_EQ(StatusText(), "CUTOFF  changed to 0.2 for 0 presets");
    // A marker status: this edit has no closing text of its own, so with nothing selected the
    // marker must still be there afterwards.
    mController->SetStatus("before", Warning);
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetPresetsInstrumentId(c, "Orvex"); });
    EXPECT_EQ(StatusText(), "before");
}

TEST_F(BatchPresetEditsTest, ARenamedPresetMovesAndItsOldFileAndRowGo)
{
    const std::string lead = Add("Lead");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "_V2", false, true); });
    EXPECT_EQ(StatusText(), "Affix Changed");
    EXPECT_FALSE(fs::exists(lead));
    EXPECT_FALSE(HasRow(lead));
    const std::string moved = PathOf("Lead_V2");
    ASSERT_TRUE(fs::exists(moved));
    // The row is looked up by the canonical path. fs::canonical throws for a missing file, which
    // is why the existence check above is a fatal one.
    EXPECT_TRUE(HasRow(fs::canonical(moved).string()));
    EXPECT_EQ(Read(moved).id.name, "Lead_V2");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
}

TEST_F(BatchPresetEditsTest, RemovingAnAbsentAffixStillSavesEveryPreset)
{
    Add("Lead");
    Add("Pad");
    // Reset after the two Add calls, so that the count covers the edit alone.
    mBrowser->saves = 0;
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "_V9", false, false); });
    EXPECT_EQ(mBrowser->saves, 2);
    // The name does not change, so old and new path are the same. Removing the old file after the
    // save would delete the preset just written, and these two checks would fail.
    EXPECT_TRUE(fs::exists(PathOf("Lead")));
    EXPECT_TRUE(HasRow(fs::canonical(PathOf("Lead")).string()));
    EXPECT_EQ(StatusText(), "Affix Changed");
}

TEST_F(BatchPresetEditsTest, AFailedSaveKeepsTheOldPresetAndTheLoopGoesOn)
{
    const std::string lead = Add("Lead");
    const std::string pad = Add("Pad");
    // "/" makes the new name no file name: the save is refused.
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "/x", false, true); });
    EXPECT_TRUE(fs::exists(lead));
    EXPECT_TRUE(fs::exists(pad));
    EXPECT_TRUE(HasRow(lead));
    EXPECT_TRUE(HasRow(pad));
    // The name inside the file is checked too: a refused save must not leave a half-applied rename
    // behind.
    EXPECT_EQ(Read(lead).id.name, "Lead");
    EXPECT_EQ(StatusText(), "Affix Changed"); // the loop went on to its end
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
}

TEST_F(BatchPresetEditsTest, AFailedSaveIsReportedWithThePresetsName)
{
    Add("Lead");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "/x", false, true); });
    // The message carries the new name, "Lead/x", not the one the preset still has on disk. It is
    // searched among the texts shown, because the closing text has replaced it as the status.
    EXPECT_TRUE(Shown("Error when saving preset Lead/x"));
}

TEST_F(BatchPresetEditsTest, CancellingAfterTwoOfFiveLeavesThreeUnchanged)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        Add(name);
    mBrowser->saves = 0;
    // The hook asks for the cancellation on the second save, so the request arrives in the middle
    // of the loop and the third preset must not be started.
    mBrowser->afterSave = [&] {
        if (mBrowser->saves == 2)
            mController->RequestCancel();
    };
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "_V2", false, true); });
    int renamed = 0;
    int unchanged = 0;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        renamed += fs::exists(PathOf(std::string(name) + "_V2")) ? 1 : 0;
        unchanged += fs::exists(PathOf(name)) ? 1 : 0;
    }
    // Two and three add up to the five presets, so each is found under one name only. Had the
    // second preset kept its old file beside the new one, unchanged would be 4.
    EXPECT_EQ(renamed, 2);
    EXPECT_EQ(unchanged, 3);
    EXPECT_NE(StatusText(), "Affix Changed");
}

TEST_F(BatchPresetEditsTest, FormattingRenamesThePresets)
{
    Add("DEEP BASS");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::FormatPresetNames(c); });
    EXPECT_TRUE(fs::exists(PathOf("Deep Bass")));
    EXPECT_FALSE(fs::exists(PathOf("DEEP BASS")));
    EXPECT_EQ(StatusText(), "Conversion Done");
}

// The last argument decides about a missing parameter: true adds it, false leaves the preset
// alone.
TEST_F(BatchPresetEditsTest, NewAddsAMissingFloatParameterAndEqualsRefusesIt)
{
    Add("Lead");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "DRIVE", "0.25", true); });
    EXPECT_FLOAT_EQ(Read(PathOf("Lead")).parameters.at("DRIVE"), 0.25F);
    EXPECT_EQ(StatusText(), "DRIVE  changed to 0.25 for 1 presets");

    Add("Pad");
    // Taken before the edit: together with the save count it shows that the refused preset's file
    // was not rewritten, not even with equal content.
    const auto before = fs::last_write_time(PathOf("Pad"));
    mBrowser->saves = 0;
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "GLIDE", "0.5", false); });
    EXPECT_EQ(mBrowser->saves, 0);
    EXPECT_EQ(Read(PathOf("Pad")).parameters.count("GLIDE"), 0U);
    EXPECT_EQ(fs::last_write_time(PathOf("Pad")), before);
    // The count is the size of the selection, 2 here, although no preset was saved.
    EXPECT_EQ(StatusText(), "GLIDE  changed to 0.5 for 2 presets");
}

TEST_F(BatchPresetEditsTest, RefusalsSayWhyAndTheClosingTextStillFollows)
{
    Add("Lead");
    Add("Pad");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "CUTOFF", "1.5", false); });
    // A refusal is shown once per preset and then replaced by the closing text, so it is counted
    // in the recorded texts and not read from the status.
    EXPECT_EQ(CountShown("The value must be between 0 and 1"), 2);
    EXPECT_EQ(StatusText(), "CUTOFF  changed to 1.5 for 2 presets");
    EXPECT_EQ(StatusKind(), Success);
    EXPECT_FLOAT_EQ(Read(PathOf("Lead")).parameters.at("CUTOFF"), 0.5F);

    // The texts pile up over the runs; clearing them keeps the next counts from including earlier
    // refusals.
    mTexts.clear();
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "GLIDE", "0.5", false); });
    EXPECT_EQ(CountShown("Can't set the value : 0.5 to parameter: GLIDE"), 2);
    mTexts.clear();
    // Even with adding allowed, a value that is not a number cannot create a parameter: "saw" is
    // refused where "0.25" was accepted for DRIVE.
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "WAVE", "saw", true); });
    EXPECT_EQ(CountShown("Can't set the value : saw to parameter: WAVE"), 2);
    EXPECT_EQ(mTexts.front(), "Setting all the presets for the parameter WAVE");
}

TEST_F(BatchPresetEditsTest, ATextValueSetsATextParameterWhereItExists)
{
    PresetData lead = Record("Lead");
    // Only Lead gets the text parameter, so one run covers both cases: Lead changes from "saw" to
    // "square" and Pad stays without WAVE.
    lead.textParameters["WAVE"] = "saw";
    Add(lead);
    Add("Pad");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetParameterForAllPresets(c, "WAVE", "square", false); });
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.at("WAVE"), "square");
    EXPECT_EQ(Read(PathOf("Pad")).textParameters.count("WAVE"), 0U);
}

TEST_F(BatchPresetEditsTest, AnUnknownInstrumentNameSetsIdZeroAndEachSaveSaysSo)
{
    // Name and id must convert both ways: the catalogue's name of 5 leads back to 5, while a name
    // without an entry gives 0.
    EXPECT_EQ(BatchPresetEdits::InstrumentIdOfName("No Such Instrument"), 0);
    EXPECT_EQ(BatchPresetEdits::InstrumentIdOfName(Ondrel::InstrumentCatalogue::GetName(5)), 5);
    Add("Lead");
    Add("Pad");
    const std::string name = Ondrel::InstrumentCatalogue::GetName(5);
    RunHere([name](SoundDesignerModeController& c) { BatchPresetEdits::SetPresetsInstrumentId(c, name); });
    // The edit's text comes with every save, hence twice for two presets.
    EXPECT_EQ(CountShown("Instrument ID changed to " + name + " - Please reload the bank"), 2);
    EXPECT_EQ(StatusKind(), Success);
    EXPECT_EQ(Read(PathOf("Lead")).id.instrumentId, 5);
}

TEST_F(BatchPresetEditsTest, ANameOfNoEntrySetsIdZeroAndMovesThePreset)
{
    const std::string lead = Add("Lead");
    RunHere([](SoundDesignerModeController& c) { BatchPresetEdits::SetPresetsInstrumentId(c, "No Such Instrument"); });
    // The id takes part in the path, so changing it to 0 moves the file to another folder. The old
    // file and its row then go, as in a rename.
    const std::string moved = PathOf("Lead", kBank, 0);
    ASSERT_TRUE(fs::exists(moved)) << moved;
    EXPECT_EQ(Read(moved).id.instrumentId, 0);
    EXPECT_FALSE(fs::exists(lead));
    EXPECT_FALSE(HasRow(lead));
    // Two spaces, because the text takes the catalogue's name for the id, and that is empty for 0.
    EXPECT_EQ(StatusText(), "Instrument ID changed to  - Please reload the bank");
}

TEST_F(BatchPresetEditsTest, AnUnreadablePresetIsReportedAndTheOthersAreEdited)
{
    const std::string lead = Add("Lead");
    Add("Pad");
    // Spoiled after Add, so the preset still has its row and is part of the selection when its
    // file can no longer be read.
    Spoil(lead);
    RunHere([&](SoundDesignerModeController& c) { BatchPresetEdits::ChangeNameAffix(c, "_V2", false, true); });
    EXPECT_TRUE(fs::exists(PathOf("Pad_V2")));
    EXPECT_TRUE(fs::exists(lead));
    EXPECT_EQ(StatusText(), "Affix Changed");
    // The unreadable preset counts as handled as well; otherwise the progress would stop short of
    // 1.
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
}

} // namespace
