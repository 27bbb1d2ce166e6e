// Which defaults a preset's part needs, the macro questions and the hardware's part
// selection, over tables built from a fixture instrument.
#include "HardwareSlotBrowser.h"
#include "MappingTablesFixture.h"

#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace MappingTablesTesting;

// A manager whose writes land in its own values, recorded with their tags.
class WritingMappingMgr : public StoredMappingMgr {
public:
    // Writes in call order; a value that is not a float is recorded as -1, so one of the wrong
    // kind still shows in a comparison.
    std::vector<std::pair<int32_t, float>> mWrites;
    std::vector<int32_t> mTags;

protected:
    // Logs the tag and the write in two parallel lists, then stores the value so that the
    // manager's later reads see it. SetFloat bypasses this, which keeps mWrites to what the
    // manager wrote itself.
    void WriteParamValue(int32_t tag, int32_t id, const ParamValue& value) override
    {
        mTags.push_back(tag);
        mWrites.emplace_back(id, value.IsFloat() ? value.GetFloat() : -1.0f);
        mValues[static_cast<uint32_t>(id)] = value;
    }
};

// The integer's four bytes as they lie in memory, the form in which the cases below store a
// destination in a text parameter. The length is passed explicitly because a value such as 12
// contains zero bytes, at which a C string would end.
std::string IntBytes(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Four macros of two indices each (models "Macro<n>_Mapped"), a "Macro Edited" of four items,
// the tab and hardware-changed reserved parameters, and destinations Cutoff and Level.
class MappingMacroUsage : public MappingSlotTables {
protected:
    // The parameters have to exist before Build, which makes the manager's tables from them. The
    // nested loops fix the layout of mModelParams: index j of macro n sits at 2 * (n - 1) + (j -
    // 1), so Macro2_Mapped1 is entry 2 and Macro4_Mapped1 is entry 6.
    void SetUp() override
    {
        AddMacros(4, false);
        for (int n = 1; n <= 4; ++n)
            for (int j = 1; j <= 2; ++j)
                mModelParams.push_back(static_cast<int32_t>(
                    Add("Macro" + std::to_string(n) + "_Mapped" + std::to_string(j), MappingFlags::kIsMappingParam)));
        mEdited = static_cast<int32_t>(*Descriptors().FindParamId("Macro Edited"));
        mTab = static_cast<int32_t>(Add("MapControllerTab", 0));
        mChanged = static_cast<int32_t>(Add("HardwareMappingChanged", 0));
        mCutoff = static_cast<int32_t>(Add("Cutoff", 0));
    }
    // Checks at the end that all four macros and both indices of the last model were recognised,
    // so that a broken fixture fails here and not in a later expectation.
    void Build(Ondrel::IPresetManager* presets = nullptr)
    {
        ASSERT_TRUE(mManager.Init(presets, static_cast<int32_t>(kFixtureInstrument)));
        ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
        mManager.ExchangeSlot(0);
        ASSERT_EQ(mManager.GetSlot(0).mMacroParamIds.size(), 4u);
        ASSERT_EQ(mManager.GetSlot(0).mModels.at("Macro4_Mapped").mModelParamIds.size(), 2u);
    }
    void SetFloat(int32_t id, float value) { mManager.mValues[static_cast<uint32_t>(id)] = ParamValue::FromFloat(value); }

    WritingMappingMgr mManager;
    std::vector<int32_t> mModelParams;
    int32_t mEdited = -1, mTab = -1, mChanged = -1, mCutoff = -1;
};

TEST_F(MappingMacroUsage, APresetsMacroUsageDecidesWhichDefaultsItsPartLoads)
{
    Build();
    // Slot 1 holds the fixture instrument too, so that it has a hardware-changed parameter.
    mManager.GetSlot(1).mInstrumentId = static_cast<int32_t>(kFixtureInstrument);
    // The same parameter for slot 1: its id is that of slot 0 plus 1000000.
    const int32_t changedOfSlot1 = mChanged + 1000000;

    struct Case {
        const char* what;
        int32_t mode;
        uint32_t slot;
        int32_t part;
        std::map<std::string, float> floats;
        std::map<std::string, std::string> texts;
        bool factory;
        bool restored;
        float hwChanged;
        std::string versionFirst;
        uint8_t converted;
        bool modifiedBefore;
        // loadMappings, loadMacros, modified, loadSecondaryMappings
        std::vector<bool> expected;
    };
    // Every macro at zero and every index storing -1: a preset that merely contains macro
    // parameters must not count as using them.
    std::map<std::string, float> unused;
    std::map<std::string, std::string> unmapped;
    for (int m = 1; m <= 4; ++m) {
        unused["__Macro" + std::to_string(m)] = 0.0f;
        for (int j = 1; j <= 32; ++j)
            unmapped["Macro" + std::to_string(m) + "_Mapped" + std::to_string(j)] = IntBytes(-1);
    }
    // One hardware mapping stored for slot 1. The two host state cases differ only in this entry:
    // with it loadMappings is false, without it true.
    const std::map<std::string, std::string> hwMapped = {{"_Slot1___HW_Mapped__4", IntBytes(12)}};
    const Case cases[] = {
        {"a macro in use", 0, 0, 0, {{"__Macro3", 0.25f}}, {}, false, false, 0.0f, "", 0, false, {true, false, true, true}},
        {"a mapped macro", 0, 0, 0, {}, {{"Macro2_Mapped7", IntBytes(40)}}, false, false, 0.0f, "", 0, false,
         {true, false, true, true}},
        {"no macro in use", 0, 0, 0, unused, unmapped, false, false, 0.0f, "", 0, false, {true, true, false, true}},
        {"modified is never cleared", 0, 0, 0, {}, {}, false, false, 0.0f, "", 0, true, {true, true, true, true}},
        {"a factory part of its own part", 1, 1, 1, {}, hwMapped, true, false, 0.0f, "", 0, false,
         {true, true, false, false}},
        {"a hardware-changed factory part", 1, 1, 1, {}, hwMapped, true, false, 1.0f, "", 0, false,
         {false, true, false, false}},
        {"a factory part of another part", 1, 1, 2, {}, hwMapped, true, false, 0.0f, "", 0, false,
         {false, false, false, false}},
        {"the whole preset asked for", 1, 1, 0, {}, hwMapped, true, false, 0.0f, "", 0, false,
         {true, true, false, false}},
        {"a host state with hardware mappings", 1, 1, 1, {}, hwMapped, false, true, 0.0f, "", 0, false,
         {false, true, false, false}},
        {"a host state without them", 1, 1, 1, {}, {}, false, true, 0.0f, "", 0, false, {true, true, false, false}},
        {"slot 0 of a converted multi", 1, 0, 1, {}, {}, false, false, 0.0f, "", 1, false, {true, true, false, true}},
        {"slot 0 of a multi", 1, 0, 1, {}, {}, false, false, 0.0f, "", 0, false, {false, false, false, true}},
        {"a single whose part is hardware mapped", 0, 1, 0, {}, hwMapped, false, false, 0.0f, "", 0, false,
         {true, false, false, true}},
        {"a single of a multi host version", 0, 1, 0, {}, hwMapped, false, false, 0.0f, "5.0.0", 0, false,
         {true, true, false, true}},
        {"a factory single whose part is hardware mapped", 0, 1, 0, {}, hwMapped, true, false, 0.0f, "", 0, false,
         {true, true, false, false}},
    };
    for (const Case& c : cases) {
        Ondrel::PresetData preset;
        preset.id.mode = c.mode;
        preset.id.isFactory = c.factory;
        preset.id.restoredFromHostState = c.restored;
        preset.id.polyvaneVersionFirst = c.versionFirst;
        preset.id.convertedFromSingle = c.converted;
        preset.parameters = c.floats;
        preset.textParameters = c.texts;
        SetFloat(changedOfSlot1, c.hwChanged);
        bool loadMappings = false, loadMacros = false, secondary = false;
        // Goes in as well as out: the call can raise it but leaves a true value alone, which the
        // case with modifiedBefore set checks.
        bool modified = c.modifiedBefore;
        mManager.GetPresetPartMacroUsage(preset, c.part, c.slot, loadMappings, loadMacros, modified, secondary);
        EXPECT_EQ((std::vector<bool>{loadMappings, loadMacros, modified, secondary}), c.expected) << c.what;
    }
}

// The parameter's value picks one of four macros: 1.0 gives the last, whose ids are entries 6 and
// 7 of mModelParams, and 0.3 gives the second, whose first id is entry 2.
TEST_F(MappingMacroUsage, TheEditedMacroAndTheMacrosDestinationsAreFound)
{
    Build();
    SetFloat(mEdited, 1.0f);
    MappedParameterModel model;
    ASSERT_TRUE(mManager.GetEditedMacroModel(model));
    EXPECT_EQ(model.mModelParamIds, (std::vector<int32_t>{mModelParams[6], mModelParams[7]})) << "Macro4_Mapped";
    SetFloat(mEdited, 0.3f);
    ASSERT_TRUE(mManager.GetEditedMacroModelOfCurrentSlot(model));
    EXPECT_EQ(model.mModelParamIds.front(), mModelParams[2]) << "Macro2_Mapped";
    // Macro indices start at 0, so 4 is one past the last macro and the lookup answers null.
    EXPECT_EQ(ParamMappingMgr::FindMacroModel(mManager.GetSlot(0), 4), nullptr);
    EXPECT_EQ(ParamMappingMgr::FindMacroModel(mManager.GetSlot(1), 0), nullptr) << "slot 1 has no models";

    // Entry 5 is Macro3_Mapped2, so the search has to go past the first macro and the first index.
    // In the last case the special destination, a value with its top bit set, sits on the very
    // last index behind an ordinary one, so the search must not stop at the first destination it
    // finds.
    const struct {
        std::map<int32_t, int32_t> stored;
        bool any;
        bool special;
    } cases[] = {
        {{}, false, false},
        {{{mModelParams[5], mCutoff}}, true, false},
        {{{mModelParams[0], mCutoff}, {mModelParams[7], static_cast<int32_t>(0x80000000u | 12u)}}, true, true},
    };
    for (const auto& c : cases) {
        mManager.mStored = c.stored;
        EXPECT_EQ(mManager.AnyMacroHasDestination(), c.any);
        EXPECT_EQ(mManager.AnyMacroHasSpecialDestination(), c.special);
    }
}

// The result says whether the id was already listed, the reverse of what a set's insert reports:
// the first 7 gives false, the second gives true and adds nothing. After clearing, 7 counts as new
// again.
TEST_F(MappingMacroUsage, SlotTransferIdsAreListedOnce)
{
    EXPECT_FALSE(mManager.AddUniqueId(7));
    EXPECT_TRUE(mManager.AddUniqueId(7));
    EXPECT_FALSE(mManager.AddUniqueId(8));
    EXPECT_EQ(mManager.GetSlotTransferIds(), (std::vector<int32_t>{7, 8}));
    mManager.ClearSlotTransferIds();
    EXPECT_FALSE(mManager.AddUniqueId(7));
}

TEST_F(MappingMacroUsage, TheHardwareSelectsAPartOnlyWhenTheBrowserTakesIt)
{
    Ondrel::IPresetManager presets(std::make_unique<Ondrel::PresetLoader>());
    Build(&presets);
    // Without a browser controller the caller learns it, and later selections are not held up.
    EXPECT_THROW(mManager.ProcessHwSelectSlotEvent(0, 1), std::runtime_error);
    // The pending flag must be down after the exception too; left up, it would hold up the
    // hardware's next selection.
    EXPECT_FALSE(mManager.IsHwSlotSelectPending());

    auto owned = std::make_unique<HardwareSlotBrowser>(&presets);
    HardwareSlotBrowser& browser = *owned;
    presets.SetPresetBrowserController(std::move(owned));
    mManager.ProcessHwSelectSlotEvent(0, 2);
    EXPECT_EQ(browser.mAsked, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_TRUE(mManager.mWrites.empty()) << "declined: nothing written";
    EXPECT_FALSE(mManager.IsHwSlotSelectPending());

    browser.mAccept = true;
    ParamsLogRecorder log({"gui"});
    mManager.ProcessHwSelectSlotEvent(2, 1);
    // Slot index 1 is written to the tab parameter as 0.5, under the tag passed to the call.
    EXPECT_EQ(mManager.mWrites, (std::vector<std::pair<int32_t, float>>{{mTab, 0.5f}}));
    EXPECT_EQ(mManager.mTags, (std::vector<int32_t>{2}));
    EXPECT_EQ(log.CountContaining("Process hw event to select slot - idx = 1"), 1u);
    // The browser was built with a pointer to presets, so it is taken out while presets still
    // exists.
    presets.SetPresetBrowserController(nullptr);
}

// Without a preset manager the event is dropped quietly, unlike a preset manager without a browser
// controller, which makes the call throw.
TEST_F(MappingMacroUsage, WithoutPresetManagerOrTabTheHardwareSelectsNothing)
{
    Build();
    mManager.ProcessHwSelectSlotEvent(0, 1);
    EXPECT_TRUE(mManager.mWrites.empty());
    EXPECT_FALSE(mManager.IsHwSlotSelectPending());
}

} // namespace
