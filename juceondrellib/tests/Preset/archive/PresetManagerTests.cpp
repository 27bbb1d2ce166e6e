// The preset manager interface with the stub manager and stub wrapper: the
// current preset, part selection, conversions, temporary copies, tool modes,
// version support, the missing wrapper or browser, and saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "log/CException.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/manager/PresetSaveAsHelper.h"
#include "Preset/manager/PresetSaveValidation.h"
#include "Preset/manager/StubPresetManager.h"
#include "UndoTestSupport.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "Preset/data/ToolModeFlags.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetTestSupport.h"
#include "files/Resources.h"
#include "Undo/IUndoSystem.h"

using namespace Ondrel;
namespace fs = std::filesystem;

namespace {

// Counts the notifications and keeps the arguments of each part selection. The name is copied out
// of the identity, because the reference may not outlive the call.
class RecordingListener : public IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override { ++managerChanged; }
    void OnCurrentPresetChanged() override { ++presetChanged; }
    void OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart) override
    {
        selections.push_back({identity.name, part, subPart});
    }
    struct Selection {
        std::string name;
        int part;
        int subPart;
    };
    int managerChanged = 0;
    int presetChanged = 0;
    std::vector<Selection> selections;
};

// Records the undo calls the conversion makes.
class UndoRecorder : public OrvexTest::NullUndoSystem {
public:
    // Names and order are recorded and the flag is ignored. An empty list therefore proves that no
    // transaction was opened, and "begin" followed by "end" that it was closed.
    void BeginTransaction(const std::string& name, bool) override { calls.push_back("begin " + name); }
    void EndTransaction(bool) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

// Author and type are filled in because the save rules demand them, so a test that wants a refusal
// has to spoil one value on purpose. Instrument 5 gives a plain single preset, while the tests
// pass 60 for a host with two slots and 13 for one with twelve voices.
PresetData Named(const std::string& name, const std::string& bank, int32_t instrument = 5)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = bank;
    record.id.instrumentId = instrument;
    record.id.soundDesigner = "Me";
    record.id.type = "Pad";
    return record;
}

// Gives each test a manager with a parameter wrapper, a listener and a sandboxed presets folder.
// The sandbox is declared first, so it exists before the manager and is destroyed after it.
class PresetManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        mManager.AddListener(&mListener);
        auto wrapper = std::make_unique<StubPresetParamWrapper>();
        // The manager takes ownership of the wrapper below, so this plain pointer is kept for
        // changing parameters and versions later. It is valid as long as the manager holds that
        // wrapper.
        mWrapper = wrapper.get();
        // The middle value is the child index counted from 0, so Voice2 belongs to child 1.
        mWrapper->Parameters() = {{"CUTOFF", 0, 0.25F}, {"Voice2_LEVEL", 1, 0.5F}};
        mWrapper->SetInstrumentVersion(5, "3.0.0.1");
        mManager.SetPresetParamWrapper(std::move(wrapper));
        mManager.SetPresetRoot(PresetFolders::GetPresetsFolder());
    }
    // The listener is declared after the manager and so is destroyed before it. Removing it here
    // keeps the manager from holding a pointer to a dead object.
    void TearDown() override { mManager.RemoveListener(&mListener); }

    PresetFolderSandbox mSandbox;
    PresetLogRecorder mLog;
    StubPresetManager mManager;
    RecordingListener mListener;
    StubPresetParamWrapper* mWrapper = nullptr;
};

} // namespace

TEST_F(PresetManagerTest, SetCurrentPreset)
{
    PresetData user = Named("Lead", "Mine");
    user.slots.resize(2);
    mManager.SetCurrentPreset(user, "", 0);
    const std::string expected = PresetFolders::GetPresetsFolder() + "/Orvex V3/User/Mine/Lead";
    EXPECT_EQ(expected, mManager.GetCurrentPresetPath());
    EXPECT_TRUE(mLog.Has("SetCurrentPreset -> Got an empty path, set path to \"" + expected + "\""));
    // Two slots arrive without groups, and making the preset current brings the number of groups
    // up to the number of slots.
    EXPECT_EQ(2U, mManager.GetCurrentPreset().slotGroups.size());
    EXPECT_EQ(1, mListener.presetChanged); // delivered before returning on the message thread
    // The version comes from the wrapper, since the record passed in had none.
    EXPECT_EQ("3.0.0.1", mManager.GetCurrentPreset().id.instrumentVersion);

    PresetData factory = Named("Keys", "Factory");
    factory.id.isFactory = true;
    mManager.SetCurrentPreset(factory, "", 0);
    EXPECT_EQ(PresetFolders::GetPresetsFolder() + "/Orvex V3/Factory/Factory/Keys", mManager.GetCurrentPresetPath());

    // A multi record for part 2 whose slot 2 is empty.
    PresetData current = Named("Host", "B", 60);
    current.id.mode = 0;
    current.slots.resize(2);
    current.slots[0].instrumentId = 5;
    // KEEP belongs to no slot and has to survive the part load, while _Slot2_OLD belongs to the
    // part being replaced and has to go.
    current.parameters = {{"KEEP", 0.5F}, {"_Slot2_OLD", 0.1F}};
    mManager.SetCurrentPreset(current, "/x", 0);
    PresetData part = Named("Part", "B", 60);
    part.id.mode = 1;
    part.slots.resize(2);
    part.parameters = {{"_Slot2_NEW", 0.7F}};
    // With part 2 given, the record is merged into the current preset instead of replacing it. The
    // _Slot2_ parameters are exchanged as a group, so _Slot2_OLD disappears although the new
    // record does not mention it, and the mode changes from 0 to 1.
    mManager.SetCurrentPreset(part, "/y", 2);
    const PresetData& merged = mManager.GetCurrentPreset();
    EXPECT_EQ(1, merged.id.mode);
    EXPECT_EQ(0.5F, merged.parameters.at("KEEP"));
    EXPECT_EQ(0.7F, merged.parameters.at("_Slot2_NEW"));
    EXPECT_EQ(0U, merged.parameters.count("_Slot2_OLD"));
    EXPECT_EQ(2, mManager.GetLoadedPart());
}

TEST_F(PresetManagerTest, SelectPart)
{
    PresetData two = Named("Two", "B", 60);
    two.id.mode = 1;
    two.slots.resize(2);
    two.slots[1].name = "Second";
    mManager.SetCurrentPreset(two, "/p", 0);
    // Cleared by hand, so that the next check shows the flag being raised by SelectPart and not by
    // loading the preset.
    mManager.GetCurrentPreset().modified = false;
    // The preset has two slots, so part 3 does not exist. The preset is still marked as modified,
    // but the listener is not told.
    mManager.SelectPart(3, 0);
    EXPECT_TRUE(mManager.GetCurrentPreset().modified);
    EXPECT_TRUE(mListener.selections.empty());
    // Part 2 reports the identity of slots[1]. The sub-part 4 does not apply to this slot and
    // arrives as -1.
    mManager.SelectPart(2, 4);
    ASSERT_EQ(1U, mListener.selections.size());
    EXPECT_EQ("Second", mListener.selections[0].name);
    EXPECT_EQ(-1, mListener.selections[0].subPart);

    mManager.SetCurrentPreset(Named("Single", "B"), "/s", 0);
    // Part 0 stands for the whole preset, so the listener gets the preset's own identity, and the
    // sub-part is again reported as -1.
    mManager.SelectPart(0, 5);
    EXPECT_EQ("Single", mListener.selections.back().name);
    EXPECT_EQ(0, mListener.selections.back().part);
    EXPECT_EQ(-1, mListener.selections.back().subPart);
}

TEST_F(PresetManagerTest, ConversionsToSingleAndMulti)
{
    PresetData two = Named("Host", "B", 60);
    two.slots.resize(2);
    two.slots[0].name = "First";
    two.slots[1].name = "Second";
    // The argument is the slot that does not remain: ConvertToSingle(2) leaves First, and
    // ConvertToSingle(1) leaves Second. The host is made current again on each pass, because the
    // conversion changes it.
    for (const auto& [slot, name] : {std::pair{2, "First"}, std::pair{1, "Second"}}) {
        mManager.SetCurrentPreset(two, "/p", 0);
        EXPECT_TRUE(mManager.ConvertToSingle(slot));
        EXPECT_EQ(name, mManager.GetCurrentPreset().id.name);
        EXPECT_EQ(0, mManager.GetCurrentPreset().id.mode);
    }
    PresetData one = two;
    one.slots.resize(1);
    mManager.SetCurrentPreset(one, "/p", 0);
    mManager.ConvertToSingle(2);
    // With a single slot there is no second identity to choose from, and the preset keeps its own
    // name.
    EXPECT_EQ("Host", mManager.GetCurrentPreset().id.name);

    UndoRecorder undo;
    mManager.SetUndoSystem(&undo);
    mManager.SetCurrentPreset(Named("Voices", "B", 13), "/v", 0);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    // Instrument 13 becomes a multi of twelve voices, each slot taking the preset's identity;
    // index 11 is the last of them.
    EXPECT_EQ(12U, mManager.GetCurrentPreset().slots.size());
    EXPECT_EQ("Voices", mManager.GetCurrentPreset().slots[11].name);
    EXPECT_EQ(1, mManager.GetCurrentPreset().id.mode);
    EXPECT_EQ((std::vector<std::string>{"begin Convert to Multi", "end"}), undo.calls);
    undo.calls.clear();
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(false);
    EXPECT_TRUE(undo.calls.empty()); // already multi: only logged
    EXPECT_TRUE(mLog.Has("[ConvertCurrentEditedPresetFromSingleToMulti] Convert Single To Multi p : Voices"));

    mManager.SetCurrentPreset(Named("Own", "B"), "/o", 0);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    // A preset of instrument 5 has no multi form, so the same call leaves it without slots.
    EXPECT_TRUE(mManager.GetCurrentPreset().slots.empty());
    // The recorder is local to this test while the manager belongs to the fixture, so it is
    // detached before it goes out of scope.
    mManager.SetUndoSystem(nullptr);
}

// A part load or a conversion makes the current identity differ from its file; a whole preset made
// current is a file again. Part selection, the conversions and every load raise the changed flag.
TEST_F(PresetManagerTest, PartChangesMarkTheCurrentIdentityAndRaiseTheChangedFlag)
{
    PresetData host = Named("Host", "B", 60);
    host.slots.resize(2);
    // Returns the mark together with the changed flag and clears the flag. Each call therefore
    // tells whether it was raised since the previous call.
    const auto state = [&] {
        const bool changed = mManager.IsCurrentPresetChanged();
        mManager.SetCurrentPresetChanged(false);
        return std::pair{static_cast<int>(mManager.GetCurrentPreset().id.partChangeMark), changed};
    };
    mManager.SetCurrentPreset(host, "/h", 0);
    EXPECT_EQ(state(), (std::pair{0, true}));
    PresetData part = Named("Part", "B", 60);
    part.id.mode = 1;
    part.slots.resize(2);
    mManager.SetCurrentPreset(part, "/p", 2);
    // Loading part 2 alone sets the mark, because the mixture of host and part no longer equals
    // any one file.
    EXPECT_EQ(state(), (std::pair{1, true}));
    // Saved or loaded whole (even from a marked record): no mark.
    PresetData marked = host;
    marked.id.partChangeMark = 1;
    mManager.SetCurrentPreset(marked, "/h", 0);
    EXPECT_EQ(state(), (std::pair{0, true}));
    mManager.SelectPart(1, 0);
    // Selecting a part raises the changed flag but not the mark, since the content still belongs
    // to the loaded file.
    EXPECT_EQ(state(), (std::pair{0, true}));
    for (const bool toMulti : {true, false}) {
        mManager.SetCurrentPreset(host, "/h", 0);
        // Discards the flag raised by SetCurrentPreset, so that the check after the conversion
        // sees the conversion's own effect.
        state();
        EXPECT_TRUE(toMulti ? mManager.ConvertToMulti() : mManager.ConvertToSingle(1));
        EXPECT_EQ(state(), (std::pair{1, true})) << toMulti;
    }
}

TEST_F(PresetManagerTest, TemporaryCopies)
{
    mManager.SetCurrentPreset(Named("Lead", "B"), "/l", 0);
    std::string out;
    ASSERT_TRUE(mManager.SaveCurrentPresetToTmp(out));
    // The current preset is stored directly in tmp, whereas SavePresetDataToTmp adds the bank as a
    // folder, as in tmp/B/Lead.
    EXPECT_EQ(PresetFolders::GetPresetsFolder() + "/tmp/Lead", out);
    // The preset was made without parameters, so the 0.25 shows that the values are collected from
    // the wrapper at the time of saving.
    EXPECT_EQ(0.25F, PresetArchive::Read(PresetFolderSandbox::Read(out)).parameters.at("CUTOFF"));
    ASSERT_TRUE(mManager.SavePresetDataToTmp(out, Named("Lead", "B")));
    EXPECT_EQ(PresetFolders::GetPresetsFolder() + "/tmp/B/Lead", out);
    // On failure the output path must keep its previous value, so callers have to look at the
    // result before using it.
    std::string untouched = "before";
    EXPECT_FALSE(mManager.SavePresetFilePartToTmp(untouched, 1, mSandbox.Root() + "/missing", false));
    EXPECT_EQ("before", untouched);
}

TEST_F(PresetManagerTest, ToolModesFromMarkerFiles)
{
    // A private program-data folder: the real one is shared with other runs.
    const std::string programData = mSandbox.Root() + "/programdata";
    const std::string soundDesign = programData + "/Ondrel/sounddesignmode.txt";
    const std::string validator = programData + "/Ondrel/validatormode.txt";
    // Reads the marker files anew on every call, so each check sees the files as they are at that
    // moment.
    const auto flags = [&] { return ReadToolModeFlags(programData); };
    EXPECT_FALSE(flags().soundDesignToolAvailable);
    // An empty marker file is enough to turn the mode on. With the content "0" the mode is off,
    // but the tool remains available because the file exists.
    PresetFolderSandbox::Write(soundDesign, "");
    EXPECT_TRUE(flags().soundDesignMode);
    EXPECT_TRUE(flags().soundDesignToolAvailable);
    PresetFolderSandbox::Write(soundDesign, "0");
    EXPECT_FALSE(flags().soundDesignMode);
    EXPECT_TRUE(flags().soundDesignToolAvailable);
    // The validator is tested on its own; with the sound-design file still there, the tool would
    // be reported as available.
    fs::remove(soundDesign);
    PresetFolderSandbox::Write(validator, "");
    EXPECT_TRUE(flags().validatorMode);
    EXPECT_FALSE(flags().soundDesignToolAvailable);
}

TEST_F(PresetManagerTest, PresetVersionSupport)
{
    PresetData preset = Named("V", "B");
    // Each case holds the plug-in's version, the preset's version and the expected answer. Parts
    // are compared as numbers: 1.2 is older than 1.10, because 2 is less than 10, and 1.10 is
    // newer than 1.9.5. An empty plug-in version accepts the preset.
    const std::tuple<const char*, const char*, bool> cases[] = {{"1.2", "1.10", false},
                                                                {"1.10", "1.9.5", true},
                                                                {"3.0", "3.0.0", true},
                                                                {"", "9.9", true}};
    for (const auto& [plugin, stored, supported] : cases) {
        mWrapper->SetInstrumentVersion(5, plugin);
        preset.id.instrumentVersion = stored;
        EXPECT_EQ(supported, mManager.IsPresetVersionSupported(preset, 5)) << plugin << " " << stored;
    }
    // Instrument 0 is refused even though the last case, with the same versions, was accepted for
    // instrument 5.
    EXPECT_FALSE(mManager.IsPresetVersionSupported(preset, 0));
}

TEST(PresetManagerWithout, WrapperOrBrowserController)
{
    PresetFolderSandbox sandbox;
    StubPresetManager manager;
    PresetData single = Named("S", "B");
    manager.SetCurrentPreset(single, "/s", 0);
    // A copy taken before the failing calls, against which the current preset is compared
    // afterwards.
    const PresetData before = manager.GetCurrentPreset();
    UndoRecorder undo;
    manager.SetUndoSystem(&undo);
    // Each call has to throw; returning normally is reported as a failure. The message is compared
    // by its beginning alone, because the throw site that follows changes with the code.
    const auto expectMessage = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const CException& error) {
            // The text, then the throw site.
            EXPECT_EQ(
                0U,
                std::string(error.what()).rfind("You need to define a mPresetParamWrapper to use this function (", 0));
        }
    };
    expectMessage([&] { manager.Load(single, {}); });
    expectMessage([&] { manager.SavePreset(single, 0, true); });
    expectMessage([&] { manager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    expectMessage([&] { manager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    // All four calls have to throw before they touch anything: the preset and its mode are
    // unchanged and no undo transaction was begun, so none can be left open.
    EXPECT_TRUE(manager.GetCurrentPreset().IsSameAs(before));
    EXPECT_EQ(before.id.mode, manager.GetCurrentPreset().id.mode);
    EXPECT_TRUE(undo.calls.empty());
    // The name lookup answers with an empty text instead of throwing, unlike the calls above.
    EXPECT_EQ("", manager.GetParamNameFromId(0));

    try {
        manager.GetPresetBrowserController();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("The preset Browser Controller hasn't been created yet", error.what());
    }
    // Without a browser controller the manager falls back to the general presets folder. Once one
    // is set, the folder is the one that holds its database file, here /browser for
    // /browser/db.db3.
    EXPECT_EQ(PresetFolders::GetPresetsFolder(), manager.GetPresetsFolder());
    PresetData found;
    EXPECT_FALSE(manager.LoadPresetData(single.id, found));
    manager.SetPresetBrowserController(
        std::make_unique<PresetBrowserController>(sandbox.Root() + "/browser/db.db3", std::vector<std::string>{}));
    EXPECT_EQ(sandbox.Root() + "/browser", manager.GetPresetsFolder());
}

TEST(PresetSaveValidation, RulesInOrder)
{
    StubPresetManager manager;
    // This identity passes all the rules. Each case changes one field of a copy, so the message
    // must come from the rule that field breaks.
    PresetDataId valid;
    valid.name = "Warm";
    valid.soundDesigner = "Me";
    valid.bank = "Pads";
    valid.type = "Pad";
    struct Case {
        std::function<void(PresetDataId&)> change;
        const char* title;
        const char* message;
    };
    // The title depends on the kind of problem: an empty field, a reserved bank name, or a space
    // or dot at the edge of a name.
    const Case cases[] = {
        {[](PresetDataId& id) { id.name.clear(); }, "Missing information", "Preset's name is mandatory"},
        {[](PresetDataId& id) { id.soundDesigner.clear(); }, "Missing information", "Author's name is mandatory"},
        {[](PresetDataId& id) { id.bank.clear(); }, "Missing information", "Bank's name is mandatory"},
        {[](PresetDataId& id) { id.type.clear(); }, "Missing information", "Type's name is mandatory"},
        {[](PresetDataId& id) { id.bank = "FACTORY"; }, "Reserved bank name", "FACTORY is a reserved bank name"},
        {[](PresetDataId& id) { id.bank = " Pads"; }, "Action canceled",
         "This bank name cannot start or end with a space."},
        {[](PresetDataId& id) { id.name = "Warm."; }, "Action canceled",
         "This preset name cannot start or end with a dot."},
    };
    for (const Case& c : cases) {
        PresetDataId id = valid;
        c.change(id);
        const SaveValidationResult result = ValidatePresetSave(manager, id);
        EXPECT_FALSE(result.ok) << c.message;
        EXPECT_EQ(c.title, result.title);
        EXPECT_EQ(c.message, result.message);
    }
    EXPECT_TRUE(ValidatePresetSave(manager, valid).ok);
    PresetDataId factory = valid;
    // The same bank name was refused above; sound-design mode lifts the reservation.
    factory.bank = "FACTORY";
    manager.SetSoundDesignMode(true);
    EXPECT_TRUE(ValidatePresetSave(manager, factory).ok);
}

namespace {

// Replaces the four questions of the save with recorded answers, so the order in which they are
// asked can be checked without a real conflict.
class FakeSaveAs : public PresetSaveAsHelper {
public:
    using PresetSaveAsHelper::PresetSaveAsHelper;
    bool CheckPresetData(const PresetDataId&) override { return Stop("data"); }
    bool CheckCaseConflict(const PresetDataId&) override { return Stop("case"); }
    bool CheckFactoryConflict(const PresetDataId&) override { return Stop("factory"); }
    bool CheckOverwrite(const PresetDataId&) override { return Stop("overwrite"); }
    // True means that the save must stop. An empty stopAt matches none of the checks, so all of
    // them let the save continue.
    bool Stop(const std::string& check)
    {
        asked.push_back(check);
        return check == stopAt;
    }
    std::string stopAt;
    std::vector<std::string> asked;
};

} // namespace

TEST(PresetSaveAs, IdentityAndChecks)
{
    PresetLogRecorder log;
    StubPresetManager manager;
    FakeSaveAs helper(manager);
    helper.SavedAs().name = "Bass 1";
    helper.SavedAs().bank = "Keys";
    helper.SavedAs().isFactory = true;
    // Saving a factory preset gives a user identity that remembers its origin: the bank becomes
    // originalPackName and the name originalPresetName. The timestamp is set anew.
    const PresetDataId user = helper.MakeSaveAsPresetId();
    EXPECT_FALSE(user.isFactory);
    EXPECT_TRUE(user.originalFactory);
    EXPECT_EQ("Keys", user.originalPackName);
    EXPECT_EQ("Bass 1", user.originalPresetName);
    EXPECT_GT(user.timestamp, 1600000000U);

    helper.SavedAs().isFactory = false;
    // An original pack name that is already present is not overwritten by the bank, so a copy of a
    // copy still names the first source.
    helper.SavedAs().originalPackName = "Kept";
    EXPECT_EQ("Kept", helper.MakeSaveAsPresetId().originalPackName);

    manager.SetSoundDesignMode(true);
    EXPECT_TRUE(helper.MakeSaveAsPresetId().isFactory);
    EXPECT_TRUE(log.Has("Sound Design Mode : save into Factory"));

    helper.stopAt = "factory";
    EXPECT_FALSE(helper.PrepareSaveAs().second);
    // The checks stop at the first one that answers true, so "overwrite" is never asked here.
    EXPECT_EQ((std::vector<std::string>{"data", "case", "factory"}), helper.asked);
    helper.stopAt.clear();
    // The list keeps growing between calls, so it is emptied to make the final count of four
    // belong to the second run.
    helper.asked.clear();
    EXPECT_TRUE(helper.PrepareSaveAs().second);
    EXPECT_EQ(4U, helper.asked.size());
}

namespace {

// Stands in for the browser's database: it notes which paths a save reports and how often the list
// is refreshed, and stores nothing.
class CountingBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    bool UpdatePresetInDatabase(const PresetDataId&, const std::string& path, int64_t, bool) override
    {
        updated.push_back(path);
        return true;
    }
    void UpdateSmartFilledControllers(int) override { ++refreshed; }
    std::vector<std::string> updated;
    int refreshed = 0;
};

} // namespace

TEST_F(PresetManagerTest, Saving)
{
    auto browser =
        std::make_unique<CountingBrowser>(PresetFolders::GetPresetsFolder() + "/db.db3", std::vector<std::string>{});
    // The manager becomes the owner below, so this reference is how the test reaches the counters
    // afterwards. It is valid while that controller stays set.
    CountingBrowser& counting = *browser;
    mManager.SetPresetBrowserController(std::move(browser));

    // Variation from the catalogue's variation parameter.
    InstrumentCatalogueFixture catalogue;
    catalogue.SetVariation(5, {"VARIATION", {"A", "B", "C", "D"}});
    // Added at the end, so that back() and pop_back() below reach this parameter.
    mWrapper->Parameters().push_back({"VARIATION", 0, 1.0F});
    mManager.SetCurrentPreset(Named("Old", "Mine"), "/o", 0);
    ASSERT_TRUE(mManager.SavePreset(Named("Warm", "Mine"), 0, true));
    const std::string written = PresetFolders::GetPresetsFolder() + "/Orvex V3/User/Mine/Warm";
    PresetData read = PresetArchive::Read(PresetFolderSandbox::Read(written));
    // The value 1.0 selects the last of the four choices, index 3. Later 0.5 gives index 2, and a
    // wrapper without the parameter gives 0.
    EXPECT_EQ(3, read.id.variation);
    EXPECT_EQ(0.25F, read.parameters.at("CUTOFF"));
    EXPECT_EQ(written, mManager.GetCurrentPresetPath());
    // One save reports its path to the database once and refreshes the browser once.
    EXPECT_EQ((std::vector<std::string>{written}), counting.updated);
    EXPECT_EQ(1, counting.refreshed);
    mWrapper->Parameters().back().value = 0.5F;
    ASSERT_TRUE(mManager.SavePreset(Named("Warm", "Mine"), 0, true));
    EXPECT_EQ(2, PresetArchive::Read(PresetFolderSandbox::Read(written)).id.variation);
    mWrapper->Parameters().pop_back();
    mManager.SetCurrentPreset(Named("Fresh", "Mine"), "/f", 0);
    ASSERT_TRUE(mManager.SavePreset(Named("Warm", "Mine"), 0, true));
    EXPECT_EQ(0, PresetArchive::Read(PresetFolderSandbox::Read(written)).id.variation);

    // The deferred refresh is skipped once.
    mManager.SetBrowserRefreshDeferred(true);
    const int refreshed = counting.refreshed;
    ASSERT_TRUE(mManager.SavePreset(Named("Warm", "Mine"), 0, true));
    EXPECT_EQ(refreshed, counting.refreshed);
    ASSERT_TRUE(mManager.SavePreset(Named("Warm", "Mine"), 0, true));
    EXPECT_EQ(refreshed + 1, counting.refreshed);

    // makeCurrent false leaves the current preset and its path.
    const PresetData current = mManager.GetCurrentPreset();
    ASSERT_TRUE(mManager.SavePreset(Named("Other", "Mine"), 0, false));
    EXPECT_TRUE(mManager.GetCurrentPreset().IsSameAs(current));
    EXPECT_EQ(written, mManager.GetCurrentPresetPath());

    // Part 2 of a host preset is saved as a single of part 2's instrument.
    catalogue.SetEntry(7, {"Twin", 2, "twin", 1, " V", "twin"});
    PresetData host = Named("Host", "Mine", 60);
    host.id.mode = 1;
    host.slots.resize(2);
    host.slots[1] = Named("Second", "Parts", 7).id;
    host.slotGroups.resize(2);
    // The prefix ties the value to part 2. It is dropped when the part becomes a single, so the
    // file holds LEVEL.
    host.parameters = {{"_Slot2_LEVEL", 0.5F}};
    const auto [partPath, partSaved] = mManager.SavePresetFileAndUpdatePresetList(host, 2, false, false);
    ASSERT_TRUE(partSaved);
    // Name, bank and instrument come from slots[1], not from the host, hence Parts/Second below
    // the Twin folder.
    EXPECT_EQ(mManager.GetPresetRoot() + "/Twin V2/User/Parts/Second", partPath);
    EXPECT_EQ(0.5F, PresetArchive::Read(PresetFolderSandbox::Read(partPath)).parameters.at("LEVEL"));

    // A failed write answers false and calls no database hook.
    const size_t updates = counting.updated.size();
    // The empty name makes the save fail before the database is told, so the browser does not
    // learn of a file that was never written.
    EXPECT_FALSE(mManager.SavePreset(Named("", "Mine"), 0, true));
    EXPECT_EQ(updates, counting.updated.size());
    EXPECT_TRUE(mLog.Has("[SavePresetFile] could not save to file p :  sd : Me pk : Mine"));

    // A user identity saved in sound-design mode reports where it was written.
    mManager.SetSoundDesignMode(true);
    const auto [userPath, userSaved] =
        mManager.SavePresetFileAndUpdatePresetList(Named("Plain", "Mine"), 0, true, false);
    ASSERT_TRUE(userSaved);
    // The mode does not turn a user identity into a factory one on this path, and the returned
    // path has to be the one where the file really lies.
    EXPECT_EQ(PresetFolders::GetPresetsFolder() + "/Orvex V3/User/Mine/Plain", userPath);
    EXPECT_TRUE(fs::exists(userPath));
}

namespace {

class EntryBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // An empty path is the answer for an entry that is not known, which the loader has to treat as
    // nothing to load.
    std::string GetEntryFilePath(const PresetDataId& entry) override { return entry.name == "Entry" ? path : ""; }
    std::string path;
};

} // namespace

TEST_F(PresetManagerTest, LoadSingleIntoPartChild)
{
    PresetData entry = Named("Entry", "B", 13);
    // The two voices have different levels, so the value found later shows which child of the file
    // was used.
    entry.parameters = {{"Voice1_LEVEL", 0.9F}, {"Voice2_LEVEL", 0.1F}};
    const std::string path = mSandbox.Root() + "/Entry";
    ASSERT_TRUE(PresetData::WritePresetFile(path, entry));
    auto browser = std::make_unique<EntryBrowser>(mSandbox.Root() + "/db.db3", std::vector<std::string>{});
    browser->path = path;
    mManager.SetPresetBrowserController(std::move(browser));
    // Names count voices from 1 and the second value counts children from 0, so Voice3 is child 2,
    // the target of the load.
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.0F}, {"Voice3_LEVEL", 2, 0.0F}};

    PresetData voices = Named("Voices", "B", 13);
    voices.id.mode = 1;
    voices.slots.assign(12, voices.id);
    mManager.SetCurrentPreset(voices, "/v", 0);
    UndoRecorder undo;
    mManager.SetUndoSystem(&undo);
    // Child 2 receives the sound, with its parameters renamed: 0.9 from Voice1_LEVEL arrives in
    // Voice3_LEVEL. The source index -1 selects child 0, and the wrapper's own Voice1_LEVEL stays
    // at 0.
    mManager.LoadSingleIntoPartChild(entry.id, -1, 2);
    EXPECT_EQ(0.9F, mWrapper->Parameters()[1].value); // child 0's sound in child 2
    EXPECT_EQ(0.0F, mWrapper->Parameters()[0].value);
    EXPECT_EQ("Entry", mManager.GetCurrentPreset().slots[2].name);
    // The undo text counts from 1, so child 2 appears as "Single 3".
    EXPECT_EQ((std::vector<std::string>{"begin Single 3 Load : Entry", "end"}), undo.calls);

    // An entry the browser does not know changes nothing.
    PresetDataId unknown = entry.id;
    unknown.name = "Unknown";
    mManager.LoadSingleIntoPartChild(unknown, 0, 3);
    // The slots were all filled with the identity of Voices, so this name proves that slot 3 was
    // not written.
    EXPECT_EQ("Voices", mManager.GetCurrentPreset().slots[3].name);
    mManager.SetUndoSystem(nullptr);
}

TEST_F(PresetManagerTest, NamesThatLeaveTheirFolderAreNotSaved)
{
    const std::string outside = mSandbox.Root() + "/escaped";
    // The last pair stays below its bank folder, but a name containing a separator would become a
    // folder and a file, so it is refused like those that climb upwards. Saving and the temporary
    // copy must apply the same rule.
    for (const auto& [name, bank] : {std::pair{"../../../escaped", "Mine"}, std::pair{"Lead", "../.."},
                                     std::pair{"..", "Mine"}, std::pair{"a/b", "Mine"}}) {
        EXPECT_FALSE(mManager.SavePresetFileAndUpdatePresetList(Named(name, bank), 0, true, false).second) << name;
        std::string out;
        EXPECT_FALSE(mManager.SavePresetDataToTmp(out, Named(name, bank))) << name << " " << bank;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(mLog.Has("can not save a preset whose name or bank is not a file name : "));
    std::string out;
    // Spaces inside a name and a bank are allowed, so the check does not refuse ordinary names.
    EXPECT_TRUE(mManager.SavePresetDataToTmp(out, Named("Fine name", "Fine bank")));
}
