// The macro edits and the host-preset edits of the sound-design tool over a
// real database and real preset files.
#include "SoundDesignToolFixture.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "SoundDesignManager/exports/HostPresetEdits.h"
#include "SoundDesignManager/exports/MacroEdits.h"

namespace {

using namespace SoundDesignTesting;
using Ondrel::JuceOndrelLib::SoundDesignManager::Error;
using Ondrel::JuceOndrelLib::SoundDesignManager::HostPresetEdits;
using Ondrel::JuceOndrelLib::SoundDesignManager::MacroEdits;
using Ondrel::JuceOndrelLib::SoundDesignManager::Success;

// The instrument id that marks a preset as a host record; single presets carry kOwnId.
constexpr int kHost = 60;

class MacroEditsTest : public SoundDesignToolFixture {
protected:
    // Gives all four macros a value and a name. Keys count from one, so the third macro is
    // __Macro3 with the name M3, while the edits below take an index that counts from zero.
    static PresetData WithMacros(const std::string& name)
    {
        PresetData record = Record(name);
        for (int macro = 1; macro <= 4; ++macro) {
            const std::string k = std::to_string(macro);
            record.parameters["__Macro" + k] = 0.25F;
            record.textParameters["__Macro" + k + "_Name"] = "M" + k;
        }
        return record;
    }
};

TEST_F(MacroEditsTest, RenamingGivesTheDefaultNamesAndSaysWhich)
{
    Add("Lead");
    // Index 2 means __Macro3. The last argument limits the edit to that macro; with false all four
    // are edited, whatever the index.
    RunHere([](SoundDesignerModeController& c) { MacroEdits::RenamePresetMacros(c, 2, true); });
    EXPECT_EQ(mTexts.front(), "Renaming Macros 3");
    EXPECT_EQ(StatusText(), "Rename Macros Done");
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.at("__Macro3_Name"), "Time");
    // The preset had no macro names before, and a single rename must not add the others.
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.count("__Macro2_Name"), 0U);

    mTexts.clear();
    RunHere([](SoundDesignerModeController& c) { MacroEdits::RenamePresetMacros(c, 1, true); });
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.at("__Macro2_Name"), "Timbre");
    RunHere([](SoundDesignerModeController& c) { MacroEdits::RenamePresetMacros(c, 0, false); });
    EXPECT_TRUE(Shown("Renaming Macros All"));
    const PresetData renamed = Read(PathOf("Lead"));
    EXPECT_EQ(renamed.textParameters.at("__Macro1_Name"), "Brightness");
    EXPECT_EQ(renamed.textParameters.at("__Macro4_Name"), "Movement");
}

// A name that consists only of FX, in either case tried here, becomes FX. Other names get a
// capital first letter and lower case for the rest, so the FX inside "My FX" is lowered too.
TEST_F(MacroEditsTest, ReformattingCapitalisesStoredNamesOnly)
{
    PresetData lead = Record("Lead");
    lead.textParameters = {{"__Macro1_Name", "FX"}, {"__Macro2_Name", "fX"}, {"__Macro3_Name", "BRIGHT TONE"},
                           {"__Macro4_Name", "My FX"}};
    Add(lead);
    PresetData pad = Record("Pad");
    // An empty name must stay empty, and names that are not stored must not be created.
    pad.textParameters = {{"__Macro1_Name", ""}};
    Add(pad);
    RunHere([](SoundDesignerModeController& c) { MacroEdits::ReformatPresetMacroNames(c); });
    EXPECT_EQ(mTexts.front(), "Reformat Macros Name");
    EXPECT_EQ(StatusText(), "Reformat Macros Done");
    const PresetData reformatted = Read(PathOf("Lead"));
    EXPECT_EQ(reformatted.textParameters.at("__Macro1_Name"), "FX");
    EXPECT_EQ(reformatted.textParameters.at("__Macro2_Name"), "FX");
    EXPECT_EQ(reformatted.textParameters.at("__Macro3_Name"), "Bright tone");
    EXPECT_EQ(reformatted.textParameters.at("__Macro4_Name"), "My fx");
    const PresetData empty = Read(PathOf("Pad"));
    EXPECT_EQ(empty.textParameters.at("__Macro1_Name"), "");
    EXPECT_EQ(empty.textParameters.count("__Macro2_Name"), 0U);
}

// Resetting all macros only erases their values and names from the record, so the plug-in has no
// part in it and the manager records no call.
TEST_F(MacroEditsTest, ResettingAllOnASinglePresetNeverLoadsIt)
{
    Add(WithMacros("Lead"));
    RunHere([](SoundDesignerModeController& c) { MacroEdits::ResetPresetMacros(c, 0, false); });
    EXPECT_TRUE(mManager.calls.empty());
    const PresetData reset = Read(PathOf("Lead"));
    for (int macro = 1; macro <= 4; ++macro) {
        EXPECT_EQ(reset.parameters.count("__Macro" + std::to_string(macro)), 0U);
        EXPECT_EQ(reset.textParameters.count("__Macro" + std::to_string(macro) + "_Name"), 0U);
    }
    EXPECT_EQ(mTexts.front(), "Reseting Macros");
    EXPECT_EQ(StatusText(), "Reset Macros Done");
}

TEST_F(MacroEditsTest, ResettingOneMacroRegeneratesThroughThePlugIn)
{
    Add(WithMacros("Lead"));
    RunHere([](SoundDesignerModeController& c) { MacroEdits::ResetPresetMacros(c, 1, true); });
    // Comparing the whole list checks the order as well: the state is loaded first, the three
    // reloads follow, and nothing else may be called in between or after.
    const std::vector<std::string> expected = {"state Lead", "reload 0 1 1", "reload 1 1 1", "reload 2 1 1",
                                               "current"};
    EXPECT_EQ(mManager.calls, expected);
    EXPECT_EQ(mManager.state.id.instrumentId, kHost); // loaded as a host record
    const PresetData reset = Read(PathOf("Lead"));
    EXPECT_EQ(reset.id.instrumentId, kOwnId); // and saved as a single preset again
    // Index 1 removed __Macro2_Name, while the neighbouring __Macro1_Name survives the trip
    // through the plug-in.
    EXPECT_EQ(reset.textParameters.count("__Macro2_Name"), 0U);
    EXPECT_EQ(reset.textParameters.at("__Macro1_Name"), "M1");
    EXPECT_EQ(StatusText(), "Reset Macros Done");
}

TEST_F(MacroEditsTest, APresetThePlugInRefusesIsSavedWithItsRemovals)
{
    Add(WithMacros("Lead"));
    mManager.refuseState = true;
    RunHere([](SoundDesignerModeController& c) { MacroEdits::ResetPresetMacros(c, 1, true); });
    // The task goes on after this error and ends with its usual closing text, so the error has to
    // be looked up among all texts shown and not in the last status.
    EXPECT_TRUE(Shown("Error when loading preset Lead"));
    // Saved as the host record it was converted to, with the removals.
    const PresetData reset = Read(PathOf("Lead", kBank, kHost));
    // The conversion back to a single preset does not take place after a refusal, which is why the
    // file is read under the host id.
    EXPECT_EQ(reset.id.instrumentId, kHost);
    EXPECT_EQ(StatusText(), "Reset Macros Done");
}

TEST_F(MacroEditsTest, AnUnreadablePresetStopsEachTaskThere)
{
    Add(WithMacros("A"));
    const std::string b = Add(WithMacros("B"));
    Add(WithMacros("C"));
    // The test depends on B lying between the other two: A shows what is done before the stop, C
    // what is left undone.
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"A", "B", "C"}));
    Spoil(b);
    using Run = void (*)(SoundDesignerModeController&);
    // The lambdas capture nothing and so convert to plain function pointers, which lets one list
    // hold all three tasks.
    const std::vector<std::pair<Run, std::string>> tasks = {
        {[](SoundDesignerModeController& c) { MacroEdits::ResetPresetMacros(c, 0, false); }, "Reset Macros Done"},
        {[](SoundDesignerModeController& c) { MacroEdits::RenamePresetMacros(c, 0, false); }, "Rename Macros Done"},
        {[](SoundDesignerModeController& c) { MacroEdits::ReformatPresetMacroNames(c); }, "Reformat Macros Done"}};
    // The tasks run one after another on the same files, so their effects on A add up.
    for (const auto& [task, closing] : tasks) {
        // Texts of the previous task would otherwise remain and blur the check on this one.
        mTexts.clear();
        RunHere(task);
        EXPECT_EQ(StatusText(), "Error when loading preset B") << closing;
        EXPECT_EQ(StatusKind(), Error);
        EXPECT_FALSE(Shown(closing));
    }
    // The first was reset, then renamed; the third kept its macros.
    EXPECT_EQ(Read(PathOf("A")).parameters.count("__Macro1"), 0U);
    // Reset removed M1, rename then stored Brightness, and reformatting left that as it was
    // because it is already capitalised.
    EXPECT_EQ(Read(PathOf("A")).textParameters.at("__Macro1_Name"), "Brightness");
    EXPECT_EQ(Read(PathOf("C")).textParameters.at("__Macro1_Name"), "M1");
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class HostPresetEditsTest : public SoundDesignToolFixture {};

TEST(HostPresetEditKeys, OnlyKeysStartingWithFXBusAreEffectBusKeys)
{
    // The bare prefix counts as a key. Below, one letter too few, another case, a prefix that is
    // not at the start and an empty key are all refused.
    EXPECT_TRUE(HostPresetEdits::IsEffectBusKey("FXBus"));
    EXPECT_TRUE(HostPresetEdits::IsEffectBusKey("FXBus_A"));
    for (const char* key : {"FXBu", "fxbus_A", "_Slot1_FXBus_A", ""})
        EXPECT_FALSE(HostPresetEdits::IsEffectBusKey(key)) << key;
}

TEST_F(HostPresetEditsTest, SinglePresetsBecomeHostMultisAndHostPresetsStay)
{
    const std::string a = Add("A");
    const std::string b = Add(Record("B", kBank, kHost));
    const std::string c = Add("C");
    // Taken before the run, so that an unchanged time at the end shows that the host preset was
    // not written again.
    const auto hostBefore = fs::last_write_time(b);
    UseResultList({a, b, c});
    RunHere([](SoundDesignerModeController& tool) { HostPresetEdits::ConvertPresetsToMulti(tool); });
    EXPECT_EQ(mTexts.front(), "Converting to Multi");
    EXPECT_EQ(StatusText(), "Conversion Done");
    // Each converted preset adds a third. A and C were converted and B was passed over, which
    // leaves the progress at two thirds.
    EXPECT_NEAR(mController->GetProgress(), 2.0 / 3.0, 1e-9);
    for (const auto& [name, old] : {std::pair<std::string, std::string>{"A", a}, {"C", c}}) {
        // A conversion moves the preset: the old file and its row go, and a new file and row
        // appear under the host id.
        EXPECT_FALSE(fs::exists(old)) << name;
        EXPECT_FALSE(HasRow(old)) << name;
        const std::string converted = PathOf(name, kBank, kHost);
        ASSERT_TRUE(fs::exists(converted)) << converted;
        const PresetData multi = Read(converted);
        EXPECT_EQ(multi.id.instrumentId, kHost);
        EXPECT_EQ(multi.id.mode, 1);
        // The multi keeps the id of the instrument it came from in its first part.
        EXPECT_EQ(multi.id.instrumentPart1, kOwnId);
        // Rows are looked up by canonical path, so the path built by the test is resolved first.
        EXPECT_TRUE(HasRow(fs::canonical(converted).string()));
    }
    EXPECT_EQ(fs::last_write_time(b), hostBefore);
}

TEST_F(HostPresetEditsTest, AnUnreadablePresetStopsTheConversion)
{
    const std::string a = Add("A");
    const std::string b = Add("B");
    const std::string c = Add("C");
    UseResultList({a, b, c});
    // Listed from its identity, then spoilt before it is read.
    mBrowser->afterSave = [&] { Spoil(b); };
    // The hook was set after the three presets were added, so the first save that triggers it is
    // the one for the converted A. B is therefore spoilt while the task is already under way.
    RunHere([](SoundDesignerModeController& tool) { HostPresetEdits::ConvertPresetsToMulti(tool); });
    EXPECT_TRUE(fs::exists(PathOf("A", kBank, kHost)));
    EXPECT_EQ(StatusText(), "Error when loading preset B");
    EXPECT_FALSE(Shown("Conversion Done"));
    // The task ends at B, so C keeps its file and its own instrument id, while the finished
    // conversion of A is not undone.
    EXPECT_TRUE(fs::exists(c));
    EXPECT_EQ(Read(c).id.instrumentId, kOwnId);
}

TEST_F(HostPresetEditsTest, AMissingBaseIsNotInitialised)
{
    Add("A");
    RunHere([](SoundDesignerModeController& tool) { HostPresetEdits::DuplicateFxFromBasePreset(tool, ""); });
    // The name is inserted between two spaces, so an empty one leaves both in the text.
    EXPECT_EQ(StatusText(), "Base Preset  not initialized");
    EXPECT_EQ(StatusKind(), Error);
    EXPECT_EQ(mBrowser->saves, 1); // only the fixture's own save
}

TEST_F(HostPresetEditsTest, EffectBusParametersOfTheBaseAreCopiedIntoHostPresets)
{
    PresetData base = Record("Base");
    // Only FXBus and FXBus_A start with the prefix; the other four keys must not reach the host
    // preset.
    base.parameters = {{"FXBus", 0.1F},    {"FXBus_A", 0.2F},       {"FXBu", 0.3F},
                       {"fxbus_A", 0.4F}, {"_Slot1_FXBus_A", 0.5F}, {"CUTOFF", 0.6F}};
    PresetData host = Record("Host", kBank, kHost);
    // FXBus_A exists on both sides and is overwritten, 0.9 becoming 0.2. FXBus_B is missing from
    // the base and keeps its 0.3, so the copy merges and does not clear the host's own keys first.
    host.parameters = {{"FXBus_A", 0.9F}, {"FXBus_B", 0.3F}};
    const std::string basePath = Add(base);
    const std::string hostPath = Add(host);
    const std::string solo = Add("Solo");
    UseResultList({basePath, hostPath, solo});
    RunHere([](SoundDesignerModeController& tool) { HostPresetEdits::DuplicateFxFromBasePreset(tool, "Base"); });
    const PresetData copied = Read(hostPath);
    EXPECT_FLOAT_EQ(copied.parameters.at("FXBus"), 0.1F);
    EXPECT_FLOAT_EQ(copied.parameters.at("FXBus_A"), 0.2F);
    EXPECT_FLOAT_EQ(copied.parameters.at("FXBus_B"), 0.3F);
    for (const char* key : {"FXBu", "fxbus_A", "_Slot1_FXBus_A", "CUTOFF"})
        EXPECT_EQ(copied.parameters.count(key), 0U) << key;
    EXPECT_TRUE(Shown("Duplicate FX from Base"));
    // A single preset is refused with a message, but that does not stop the run, which still ends
    // with OK.
    EXPECT_TRUE(Shown("Preset Solo must be an Polyvane preset"));
    EXPECT_EQ(StatusText(), "Duplicate FX from Base: OK");
    EXPECT_EQ(StatusKind(), Success);
    EXPECT_NEAR(mController->GetProgress(), 1.0 / 3.0, 1e-9); // the base and the refused one count nothing
}

} // namespace
