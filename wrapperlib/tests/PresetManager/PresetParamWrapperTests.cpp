// The preset parameter wrapper against the real controller: context selectors,
// which parameters a load writes and how, version conversion of saved values,
// data sizes and the load/save round trip of a preset file.
#include "ControllerStateTestSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "Params/IParamListener.h"
#include "Params/ParamInterface.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetManager/PresetParamWrapper.h"
#include "VST3/state/SlotData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Ondrel::WrapperLib;
using Ondrel::PresetData;

namespace {

// HostPreset names this id for its part and SetUp attaches the same id to part 1, so a record and
// the live parameters describe the same instrument.
constexpr uint32_t kFixtureInstrument = 77;
// Host parameters of the fixture instrument, in index order.
enum FixtureParam : uint32_t { kWave, kShape, kCutoff, kLate, kTable, kReset, kSticky, kStateOnly, kFixtureCount };
// The default data of Table has this many bytes, and the size messages checked further down spell
// it out as "expected:12", so the two change together.
constexpr size_t kTableSize = 12;

// The internal name and the shown name differ on purpose, so a test can tell which of the two a
// getter returned. The group number 3 is read back through GetParamGroup.
ParameterDescriptor Described(const char* name, uint64_t flags, ParamValue defaultValue)
{
    ParameterDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = std::string(name) + " Shown";
    descriptor.mFlags = flags;
    descriptor.mDefaultValue = std::move(defaultValue);
    descriptor.mSingleId = 3;
    return descriptor;
}

// The list is created by the descriptors and handed out as a raw pointer that the entries keep, so
// pass the same descriptors the parameter is later added to.
ItemList* Items(ParameterDescriptors& descriptors, std::vector<std::string> names)
{
    ItemList* list = descriptors.NewItemList();
    list->mItemNames = std::move(names);
    return list;
}

VersionedDefinition ListEntry(const char* version, ItemList* items)
{
    VersionedDefinition entry(version);
    entry.mItemList = items;
    return entry;
}

// Maps the normalised 0..1 value onto 0..maximum, so with a maximum of 100 a stored 0.5 stands for
// 50.
VersionedDefinition RangeEntry(const char* version, float maximum)
{
    VersionedDefinition entry(version);
    entry.mMapping.SetRange(0.0f, maximum);
    return entry;
}

// A small instrument whose parameters have versioned entries, flags and data.
void AddFixtureInstrument()
{
    // The table is a process-wide singleton, and the instrument has to be added before At can hand
    // out its descriptors.
    auto& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    table.AddInstrument(kFixtureInstrument);
    ParameterDescriptors& descriptors = table.At(kFixtureInstrument);
    // Saved values are converted to this version, so the last entry of each versioned parameter
    // below carries the same number.
    descriptors.SetInstrumentVersionGenerated("2.0.0");
    const uint64_t saved = ParamFlags::kDefault;

    ParameterDescriptor wave = Described("Wave", saved, ParamValue::FromFloat(0.0f));
    wave.mHasItemList = true;
    // The second list has one item more and another order. An item sits at index / (count - 1), so
    // "Sine" keeps index 3 but moves from 3/3 = 1.0 to 3/4 = 0.75, and a value copied without
    // conversion would select "Tri".
    wave.mVersionedDefinitions = {ListEntry("1.0.0", Items(descriptors, {"Saw", "Square", "Tri", "Sine"})),
                                  ListEntry("2.0.0", Items(descriptors, {"Noise", "Saw", "Square", "Sine", "Tri"}))};
    // The live list has to be that of the newest entry, otherwise converted values would be
    // measured against the wrong item count.
    wave.mItemList = wave.mVersionedDefinitions.back().mItemList;
    ParameterDescriptor shape = Described("Shape", saved, ParamValue::FromFloat(0.25f));
    shape.mHasItemList = true;
    // "Gone" has no counterpart in the newer list, which forces the fallback to the default of
    // 0.25.
    shape.mVersionedDefinitions = {ListEntry("1.0.0", Items(descriptors, {"A", "B", "Gone"})),
                                   ListEntry("2.0.0", Items(descriptors, {"A", "B"}))};
    shape.mItemList = shape.mVersionedDefinitions.back().mItemList;
    ParameterDescriptor cutoff = Described("Cutoff", saved, ParamValue::FromFloat(0.5f));
    // Doubling the maximum halves the normalised value of the same plain amount: 50 is 0.5 of 100
    // but 0.25 of 200.
    cutoff.mVersionedDefinitions = {RangeEntry("1.0.0", 100.0f), RangeEntry("2.0.0", 200.0f)};
    ParameterDescriptor late = Described("Late", saved, ParamValue::FromFloat(0.5f));
    // With 2.0.0 as the sole entry, a preset saved with an earlier version finds no definition to
    // convert from.
    late.mVersionedDefinitions = {RangeEntry("2.0.0", 10.0f)};
    const std::string zeros(kTableSize, '\0');
    // The size is passed explicitly because the bytes are all zero and would read as an empty C
    // string.
    ParameterDescriptor data = Described("Table", saved, ParamValue::FromData(zeros.data(), zeros.size()));
    // The default of 0.1, the reset value of 0.75 and the 0.0 a test puts into the preset all
    // differ, so the live value shows which source was used.
    ParameterDescriptor reset = Described("Reset", ParamFlags::kResetOnLoad, ParamValue::FromFloat(0.1f));
    reset.mResetValueNorm = 0.75f;
    // Carries the saved flags as well, so it loads like the others except that an equal value is
    // not written again.
    ParameterDescriptor sticky = Described("Sticky", saved | ParamFlags::kOptimizedLoad, ParamValue::FromFloat(0.2f));
    ParameterDescriptor stateOnly = Described("StateOnly", ParamFlags::kSavedInState, ParamValue::FromFloat(0.3f));

    uint32_t index = 0;
    // The order must match FixtureParam: the position becomes the index, and FixtureId builds ids
    // from the enumerators. Pointers spare a copy of each descriptor in the list.
    for (ParameterDescriptor* each : {&wave, &shape, &cutoff, &late, &data, &reset, &sticky, &stateOnly}) {
        descriptors.AddParameter(*each, index);
        ++index;
    }
}

// Counts change notifications to show whether a load really wrote a parameter, since an unchanged
// value alone can't tell a skipped write from a repeated one.
class CountingListener : public IParamListener {
public:
    void ParamChangedNotification(uint32_t, const ParamValue&, uint32_t source) override
    {
        ++count;
        lastSource = source;
    }
    int count = 0;
    uint32_t lastSource = 0;
};

class PresetParamWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests search the recorded log, so the level is lowered before anything is
        // loaded.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("preset", CLog::kDebug);
        ASSERT_TRUE(mController.Start());
        // The descriptors must be in the table before the next call attaches that instrument to
        // part 1.
        AddFixtureInstrument();
        ASSERT_TRUE(Controller().AddSlotParameters(0, 1, kFixtureInstrument));
        mWrapper = std::make_unique<PresetParamWrapper>(nullptr, &Controller());
    }

    BaseController& Controller() const { return mController.Get(); }
    // The part is the millions of the id and the index the rest: part 7 with index 1 gives
    // 7000001, so kCutoff on part 1 is 1000002.
    static uint32_t FixtureId(FixtureParam param) { return ParamIds::Make(1, param, false); }
    const ParamValue& Live(uint32_t id) const
    {
        // The part comes out of the id itself, so ids of the fixture and of the host's own
        // parameters can both be passed.
        SlotData slot = Controller().MakeSlotData(0, static_cast<int>(ParamIds::GetPart(id)));
        return Controller().GetParamFromId(slot, id)->GetValue();
    }
    float LiveFloat(uint32_t id) const { return Live(id).GetFloat(); }

    // A multi-part host preset whose part 1 was saved with the fixture instrument at version.
    static PresetData HostPreset(const char* version)
    {
        PresetData preset;
        preset.id.name = "Host";
        preset.id.bank = "Bank";
        preset.id.instrumentId = 60;
        // Mode 1 makes this a multi-part preset; the single in a later test uses 0. Slot records
        // start at index 0 while parts with a record start at 1, so slots[0] describes part 1.
        preset.id.mode = 1;
        preset.slots.resize(1);
        preset.slots[0].name = "Child";
        preset.slots[0].bank = "Bank";
        preset.slots[0].instrumentId = static_cast<int32_t>(kFixtureInstrument);
        preset.slots[0].instrumentVersion = version;
        return preset;
    }
    // Parameters of a part are stored under a prefixed name, "Table" of part 1 as "_Slot1_Table".
    // A bare name would address the host's own parameter.
    static std::string Key(const char* name) { return PresetParamWrapper::KeyOf(name, 1); }

    // Members are destroyed in reverse order, so the wrapper, which holds a raw pointer to the
    // controller, goes before it. Keep mWrapper after mController.
    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
    std::unique_ptr<PresetParamWrapper> mWrapper;
};

TEST_F(PresetParamWrapperTest, SelectorsSetTheirMaskAndWriteMode)
{
    struct Case {
        const char* what;
        void (PresetParamWrapper::*select)();
        uint32_t mask;
        int mode;
    };
    const Case cases[] = {
        {"state restore", &PresetParamWrapper::SelectContextStateRestore, 0x1, 1},
        {"preset load", &PresetParamWrapper::SelectContextPresetLoad, 0x2, 4},
        {"preset save", &PresetParamWrapper::SelectContextPresetSave, 0x2, 4},
        {"part copy", &PresetParamWrapper::SelectContextPartCopy, 0x2, 2},
        {"parameter list", &PresetParamWrapper::SelectContextParameterList, 0x10000, 2},
    };
    EXPECT_EQ(mWrapper->GetCategoryMask(), 0u);
    EXPECT_EQ(mWrapper->GetWriteMode(), 4);
    // All cases run on one wrapper, so the exact masks also show that a selection replaces the
    // previous one: after 0x1 the next reads 0x2, not 0x3.
    for (const Case& c : cases) {
        (mWrapper.get()->*c.select)();
        EXPECT_EQ(mWrapper->GetCategoryMask(), c.mask) << c.what;
        EXPECT_EQ(mWrapper->GetWriteMode(), c.mode) << c.what;
    }
    mWrapper->ClearContext();
    EXPECT_EQ(mWrapper->GetCategoryMask(), 0u);
}

// Conversion and writing are separate steps of ApplyPreset: the record is converted in place
// whatever the mask, and the mask decides which parameters reach the controller.
TEST_F(PresetParamWrapperTest, AMaskOfZeroConvertsButWritesNothing)
{
    PresetData preset = HostPreset("1.0.0");
    preset.parameters[Key("Wave")] = 1.0f;
    preset.parameters[Key("Sticky")] = 0.9f;
    mWrapper->ClearContext();
    ASSERT_TRUE(mWrapper->ApplyPreset(preset, 1, 0));
    EXPECT_FLOAT_EQ(preset.parameters[Key("Wave")], 0.75f); // converted in the record
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kWave)), 0.0f);     // and nothing written
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kSticky)), 0.2f);
    // The new version keeps a second load from converting again. Read as 1.0.0 once more, 0.75
    // would be taken for item 2 of the old list, "Tri", and end up as 1.0.
    EXPECT_EQ(preset.slots[0].instrumentVersion, "2.0.0"); // the record now names the current version
}

TEST_F(PresetParamWrapperTest, ALoadWritesSelectedAndResetParametersOnly)
{
    // Saved with the current version, so no conversion blurs the expected values.
    PresetData preset = HostPreset("2.0.0");
    preset.parameters[Key("Sticky")] = 0.6f;
    preset.parameters[Key("Reset")] = 0.0f;     // ignored: reset parameters take their fixed value
    preset.parameters[Key("StateOnly")] = 0.9f; // not a preset parameter
    mWrapper->SelectContextPresetLoad();
    ASSERT_TRUE(mWrapper->ApplyPreset(preset, 1, 0));
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kSticky)), 0.6f);
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kReset)), 0.75f);
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kStateOnly)), 0.3f);
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kCutoff)), 0.5f); // absent: the default

    const std::vector<unsigned> ids = mWrapper->GetParamIds(1, 0);
    // Reset is still among the ids although its stored value is ignored, because a load has to
    // write it; StateOnly is the one left out.
    EXPECT_EQ(ids.size(), kFixtureCount - 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), FixtureId(kStateOnly)), 0);
}

TEST_F(PresetParamWrapperTest, ASingleOfAMultiPartInstrumentGoesToPartZero)
{
    const uint32_t id = StateTestController::SavedHostParams(1).at(0);
    const std::string name = CSingleton<InstrumentParamDescArray>::GetInstance()
                                 ->At(BaseController::kOwnInstrumentId)
                                 .GetDescriptor(id)
                                 .mName;
    PresetData preset;
    preset.id.name = "Single";
    preset.id.bank = "Bank";
    preset.id.instrumentId = 60;
    preset.id.mode = 0;
    // Picks a value at least 0.375 away from the current one, so the check can't pass without a
    // write. For example, 0.5 gives 0.875 and 0.6 gives 0.125.
    const float wanted = LiveFloat(id) > 0.5f ? 0.125f : 0.875f;
    preset.parameters[name] = wanted;
    mWrapper->SelectContextPresetLoad();
    // Part 2 is asked for, but a single (mode 0) stores its parameters under bare names and is
    // written to the host's own part.
    ASSERT_TRUE(mWrapper->ApplyPreset(preset, 2, 0));
    EXPECT_FLOAT_EQ(LiveFloat(id), wanted);
}

TEST_F(PresetParamWrapperTest, AWriteOnlyWhenDifferentParameterHoldingThePresetValueIsNotWritten)
{
    CountingListener listener;
    // Registers the listener before the first load, so that each write of Sticky is counted.
    Controller().GetParamInterface(FixtureId(kSticky), &listener);
    PresetData preset = HostPreset("2.0.0");
    mWrapper->SelectContextPresetLoad();

    preset.parameters[Key("Sticky")] = 0.2f; // what it holds
    mWrapper->ApplyPreset(preset, 1, 0);
    EXPECT_EQ(listener.count, 0);

    preset.parameters[Key("Sticky")] = 0.4f;
    mWrapper->ApplyPreset(preset, 1, 0);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(listener.lastSource, 4u); // the write mode is the change kind

    // The running count is 1 here. The missing value stands for the default of 0.2, which differs
    // from the held 0.4 and is written once; the repeated load then finds 0.2 in place and leaves
    // the count at 2.
    preset.parameters.erase(Key("Sticky")); // absent: the default, unless it holds it
    mWrapper->ApplyPreset(preset, 1, 0);
    EXPECT_EQ(listener.count, 2);
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kSticky)), 0.2f);
    mWrapper->ApplyPreset(preset, 1, 0);
    EXPECT_EQ(listener.count, 2);
}

TEST_F(PresetParamWrapperTest, SavedValuesOfOlderVersionsAreConverted)
{
    // 1.5.0 has no entry of its own, so the newest one not above it applies, here 1.0.0. Its list
    // of four and its range of 100 give the old meaning of each value.
    PresetData preset = HostPreset("1.5.0");
    preset.parameters[Key("Wave")] = 1.0f;   // "Sine", item 3 of 4
    // With three items, 0.9 * 2 = 1.8 is rounded to index 2, "Gone".
    preset.parameters[Key("Shape")] = 0.9f;  // "Gone", no longer offered
    preset.parameters[Key("Cutoff")] = 0.5f; // 50 of 100
    preset.parameters[Key("Late")] = 0.4f;   // no entry covers 1.5.0
    mWrapper->SelectContextPresetLoad();
    ASSERT_TRUE(mWrapper->ApplyPreset(preset, 1, 0));

    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kWave)), 0.75f); // "Sine" is item 3 of 5 now
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kShape)), 0.25f);
    EXPECT_TRUE(mLog.Contains("This preset [Host] Had value [Gone] for parameter [Shape] which does not exist anymore."));
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kCutoff)), 0.25f); // 50 of 200
    // Without a matching entry the value is taken over unconverted, and the log says so.
    EXPECT_FLOAT_EQ(LiveFloat(FixtureId(kLate)), 0.4f);
    EXPECT_TRUE(mLog.Contains("Preset [Host] was saved with version '1.5.0', which is not found in versionned "
                              "descriptor for param Late"));

    // One parameter at a time converts the same way.
    PresetData single = HostPreset("1.0.0");
    // 100 of 100 becomes 100 of 200, so the record itself changes to 0.5.
    single.parameters[Key("Cutoff")] = 1.0f;
    mWrapper->ApplyParameterFromPreset(single, FixtureId(kCutoff), 0);
    EXPECT_FLOAT_EQ(single.parameters[Key("Cutoff")], 0.5f);
}

TEST_F(PresetParamWrapperTest, DataOfTheWrongSizeIsPaddedOrCut)
{
    struct Case {
        std::string stored;
        std::string written;
        const char* log;
    };
    // In order: two bytes short, two too long, empty and exact. The short one is filled up with
    // zeros, and the empty one becomes twelve zeros.
    const Case cases[] = {
        {"0123456789", std::string("0123456789") + std::string(2, '\0'), "Unexpected data size for parameter _Slot1_Table"},
        {"0123456789ABCD", "0123456789AB", "Data size too big for parameter _Slot1_Table in preset: Host, in bank: "
                                           "Bank, expected:12, received: 14"},
        {"", std::string(kTableSize, '\0'), nullptr},
        {"abcdefghijkl", "abcdefghijkl", nullptr},
    };
    mWrapper->SelectContextPresetLoad();
    for (const Case& c : cases) {
        // Each case starts from a fresh record, since loading may alter the one it is given.
        PresetData preset = HostPreset("2.0.0");
        preset.textParameters[Key("Table")] = c.stored;
        ASSERT_TRUE(mWrapper->ApplyPreset(preset, 1, 0));
        const ParamValue& live = Live(FixtureId(kTable));
        ASSERT_EQ(live.GetSize(), kTableSize) << c.stored;
        // The string is built with the size because padded data contains zero bytes, at which a
        // plain C string would end.
        EXPECT_EQ(std::string(static_cast<const char*>(live.GetData()), live.GetSize()), c.written);
        if (c.log != nullptr) {
            EXPECT_TRUE(mLog.Contains(c.log)) << c.log;
        }
    }
}

TEST_F(PresetParamWrapperTest, StoringSkipsResetParametersAndKeepsData)
{
    PresetData loaded = HostPreset("2.0.0");
    loaded.textParameters[Key("Table")] = "abcdefghijkl";
    mWrapper->SelectContextPresetLoad();
    ASSERT_TRUE(mWrapper->ApplyPreset(loaded, 1, 0));

    mWrapper->SelectContextPresetSave();
    PresetData preset;
    // StateOnly is missing from these ids, whereas Reset is among them and is skipped by
    // StoreParameterInPreset itself.
    for (const unsigned id : mWrapper->GetParamIds(1, 0))
        mWrapper->StoreParameterInPreset(preset, id, 0);
    EXPECT_EQ(preset.parameters.count(Key("Reset")), 0u);
    EXPECT_EQ(preset.parameters.count(Key("StateOnly")), 0u);
    EXPECT_EQ(preset.parameters.count(Key("Wave")), 1u);
    EXPECT_EQ(preset.textParameters.at(Key("Table")), "abcdefghijkl");
    // The name is the display name, while the label is the internal name that preset keys are
    // built from.
    EXPECT_EQ(mWrapper->GetParamName(FixtureId(kWave)), "Wave Shown");
    EXPECT_EQ(mWrapper->GetParamLabel(FixtureId(kWave)), "Wave");
    EXPECT_EQ(mWrapper->GetParamGroup(FixtureId(kWave)), 3);
}

// An id without descriptors in the table, such as 99, gives an empty string instead of failing,
// and so does 0.
TEST_F(PresetParamWrapperTest, InstrumentVersions)
{
    EXPECT_EQ(mWrapper->GetInstrumentVersion(5), "3.0.0.1");
    EXPECT_EQ(mWrapper->GetInstrumentVersion(static_cast<int>(kFixtureInstrument)), "2.0.0");
    EXPECT_EQ(mWrapper->GetInstrumentVersion(99), "");
    EXPECT_EQ(mWrapper->GetInstrumentVersion(0), "");
}

// The fixture has no part 7, so the lookup falls back to a descriptor with an empty name and logs
// the id along with the part deduced from it.
TEST_F(PresetParamWrapperTest, AnIdBeyondThePartsUsesTheDefaultDescriptor)
{
    EXPECT_EQ(mWrapper->GetParamLabel(ParamIds::Make(7, 1, false)), "");
    EXPECT_TRUE(mLog.Contains("out of range param id 7000001. Deduced slot id :7"));
}

// Every preset parameter of part 0 set away from its default, as this plug-in saves them.
PresetData PresetOfThisPlugIn()
{
    PresetData preset;
    preset.id.name = "Round";
    preset.id.bank = "Trip";
    preset.id.instrumentId = 5;
    preset.id.instrumentVersion = "3.0.0.1";
    preset.id.type = "Lead";
    preset.id.subtype = "Solo Lead";
    preset.id.defaultType = "Lead";
    const ParameterDescriptors& descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->At(BaseController::kOwnInstrumentId);
    const auto add = [&](const ParameterDescriptor& descriptor) {
        // Reset parameters are left out because saving skips them, and the parameter counts would
        // then differ after the round trip.
        if (!descriptor.HasFlag(ParamFlags::kSavedInPreset) || descriptor.HasFlag(ParamFlags::kResetOnLoad))
            return;
        if (descriptor.mDefaultValue.IsFloat()) {
            const float value = descriptor.mDefaultValue.GetFloat();
            // Moving by 0.375 towards the other half stays within 0..1 for any default in that
            // range: 0.25 becomes 0.625 and 0.75 becomes 0.375.
            preset.parameters[descriptor.mName] = value < 0.5f ? value + 0.375f : value - 0.375f;
        } else {
            // The data keeps the default's size, so loading neither pads nor cuts it, and the
            // non-zero fill differs from zeroed data.
            std::string bytes(descriptor.mDefaultValue.GetSize(), '\x5a');
            preset.textParameters[descriptor.mName] = bytes;
        }
    };
    for (const ParameterDescriptor& descriptor : descriptors.GetInternalDescriptors())
        add(descriptor);
    for (const ParameterDescriptor& descriptor : descriptors.GetVstDescriptors())
        add(descriptor);
    return preset;
}

TEST_F(PresetParamWrapperTest, APresetFileLoadedAndSavedBackIsTheSame)
{
    // Instrument 0 takes the place of the fixture that SetUp attached to part 1.
    ASSERT_TRUE(Controller().AddSlotParameters(0, 1, 0)); // this plug-in alone, as a host loads it
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/Round";
    PresetData written = PresetOfThisPlugIn();
    ASSERT_TRUE(PresetData::WritePresetFile(path, written));
    PresetData file;
    // The record as read from disk is the reference for the comparison, so whatever reading itself
    // sets, such as the bank taken from the folder, is treated alike on both sides.
    ASSERT_TRUE(PresetData::ReadPresetFile(path, file, 1));

    Ondrel::StubPresetManager manager;
    manager.SetPresetRoot(folder.Path());
    // The manager owns a wrapper of its own that points back to it; mWrapper was built without a
    // manager and is not used here.
    manager.SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(&manager, &Controller()));
    // Loads a copy, because a load may change the record and the reference must stay as read.
    PresetData loaded = file;
    ASSERT_TRUE(Ondrel::PresetLoader::LoadPreset(loaded, 0, *manager.GetPresetParamWrapper(), false, false));
    manager.SetCurrentPreset(loaded, path, 0);

    std::string saved;
    ASSERT_TRUE(manager.SaveCurrentPresetToTmp(saved));
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(saved, back, 1));
    // The copy lies in the temporary folder, which its bank reads as.
    EXPECT_EQ(back.id.bank, "tmp");
    // The bank follows from where the file lies, so it is evened out before the records are
    // compared.
    back.id.bank = file.id.bank;
    EXPECT_TRUE(back.IsSameAs(file));
    EXPECT_EQ(back.parameters.size(), file.parameters.size());
    EXPECT_EQ(back.textParameters.size(), file.textParameters.size());
}

} // namespace
