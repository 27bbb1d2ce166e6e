// The controller with mapping tables written into its manager: what its
// parameters are called, and where a part's mapping sources send their values.
#include "ControllerSetterTestSupport.h"
#include "MappingControllerTables.h"

#include "Mapping/ParamMappingMgr.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::MappingFamily;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ParameterDescriptor;
namespace MappingFlags = Ondrel::WrapperLib::MappingFlags;

class ControllerMappingTables : public StartedController {
protected:
    void TearDown() override
    {
        StartedController::TearDown();
        if (mSourceDescriptor)
            mSourceDescriptor->mMappingFlags = mSourceFlags;
        // Newest first: a descriptor changed twice gets its first state back.
        for (auto saved = mSaved.rbegin(); saved != mSaved.rend(); ++saved) {
            saved->descriptor->mMappingFlags = saved->flags;
            saved->descriptor->mNbMapping = saved->nbMapping;
        }
    }
    // The first count host parameters without items and without mappings.
    static std::vector<uint32_t> PlainHostParams(size_t count)
    {
        std::vector<uint32_t> ids;
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = 0; id < records.size() && ids.size() < count; ++id)
            if ((records[id].mItemList == nullptr || records[id].mItemList->mItemNames.size() <= 1)
                && records[id].mNbMapping <= 1 && records[id].mMappingFlags == 0 && !records[id].mName.empty())
                ids.push_back(id);
        EXPECT_EQ(ids.size(), count) << "not enough host parameters";
        return ids;
    }
    // Makes id a mapping source of nbMapping indices for this test.
    void MakeMappable(uint32_t id, uint64_t nbMapping)
    {
        ParameterDescriptor& descriptor = Descriptors().GetDescriptorForOndrelMandatoryParameter(id);
        mSaved.push_back({&descriptor, descriptor.mMappingFlags, descriptor.mNbMapping});
        descriptor.mMappingFlags |= MappingFlags::kMappable;
        descriptor.mNbMapping = nbMapping;
    }
    // Makes macro a two-index macro of slot 0 whose first index drives destination
    // through amount (model parameters "__Mapped__0" and "__Mapped__1"), as loading the
    // slot would: the manager follows the destination.
    void MapMacro(uint32_t macro, uint32_t amount, uint32_t destination)
    {
        auto& mapping = mController->GetParamMappingMgr();
        MakeMappable(macro, 2);
        mFamily.mName = "Macro";
        mFamily.mDestSlot = -2;
        Ondrel::WrapperLib::MappingSlotData& record = mapping.GetSlot(0);
        record.mMappables[static_cast<int32_t>(macro)] = {&mFamily, "Macro1", "__Mapped__0", 2, 0};
        Ondrel::WrapperLib::MappedParameterModel& model = record.mModels[mFamily.mName];
        const auto first = static_cast<int32_t>(IdOf("__Mapped__0"));
        model.mModelParamIds = {first, static_cast<int32_t>(IdOf("__Mapped__1"))};
        model.mSourceIds = {static_cast<int32_t>(macro), static_cast<int32_t>(macro)};
        model.mDestinationIds = {-1, -1};
        model.mAmountParamIds = {static_cast<int32_t>(amount), -1};
        ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(first), -2, static_cast<int32_t>(destination),
                                                  model, 0));
        record.mListenedDestinationIds.insert(static_cast<int32_t>(destination));
    }
    void Set(int32_t tag, uint32_t id, float value)
    {
        ParamValue moved = ParamValue::FromFloat(value);
        mController->SetParamValue(tag, id, moved);
    }
    float FloatOf(uint32_t id) { return ValueOf(id).GetFloat(); }
    static constexpr int32_t kGui = BaseController::kFirstGuiSource;
    static constexpr int32_t kHost = BaseController::kSourceHost;
    // The first host parameter with (or without) several items.
    static uint32_t FindHostParam(bool withItems)
    {
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = 0; id < records.size(); ++id) {
            const bool items = records[id].mItemList != nullptr && records[id].mItemList->mItemNames.size() > 1;
            if (items == withItems && records[id].mNbMapping <= 1)
                return id;
        }
        ADD_FAILURE() << "no such host parameter";
        return 0;
    }
    // Makes source a mappable host parameter that drives destination directly, through the model
    // parameter "__Mapped__0"; false when the destination is refused.
    bool MapDirectly(uint32_t source, uint32_t destination)
    {
        auto& mapping = mController->GetParamMappingMgr();
        mSourceDescriptor = &Descriptors().GetDescriptorForOndrelMandatoryParameter(source);
        mSourceFlags = mSourceDescriptor->mMappingFlags;
        mSourceDescriptor->mMappingFlags |= MappingFlags::kMappable;
        mModelParam = static_cast<int32_t>(IdOf("__Mapped__0"));
        mModel = &MappingControllerTesting::MapAsDirectSource(mapping, mFamily, 0, static_cast<int32_t>(source),
                                                              mModelParam);
        return mapping
            .SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, static_cast<int32_t>(destination), *mModel,
                                   0)
            .has_value();
    }
    std::string ShownName(uint32_t id) const { return mController->FindParamInterface(id)->GetName(); }
    size_t TitleRestarts() const
    {
        const auto calls = mHandler.Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(),
                                              "restart " + std::to_string(Steinberg::Vst::kParamTitlesChanged)));
    }

    MappingFamily mFamily;
    int32_t mModelParam = -1;
    Ondrel::WrapperLib::MappedParameterModel* mModel = nullptr;
    ParameterDescriptor* mSourceDescriptor = nullptr;
    uint64_t mSourceFlags = 0;
    struct SavedDescriptor {
        ParameterDescriptor* descriptor;
        uint64_t flags;
        uint64_t nbMapping;
    };
    std::vector<SavedDescriptor> mSaved;
};

TEST_F(ControllerMappingTables, ADirectSourceIsRenamedAfterItsDestinationAndBack)
{
    auto& mapping = mController->GetParamMappingMgr();
    const uint32_t source = FindHostParam(false);
    const uint32_t destination = FindHostParam(true);
    ASSERT_TRUE(MapDirectly(source, destination));
    mHandler.Clear();

    // Refreshing the destination renames the source driving it directly; the host hears of it.
    mapping.RefreshSourceNames(destination);
    EXPECT_EQ(ShownName(source), Descriptors().GetDescriptor(destination).mName);
    EXPECT_GE(TitleRestarts(), 1u);
    // Names that stay tell the host nothing; nor does no parameter.
    mHandler.Clear();
    mapping.RefreshSourceNames(destination);
    mapping.RefreshSourceNames(0xFFFFFFFFu);
    EXPECT_EQ(TitleRestarts(), 0u);

    // Unmapped, a direct source has no mapped name: it shows its descriptor's display name.
    ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, -1, *mModel, 0));
    mapping.RefreshSourceNames(source);
    EXPECT_EQ(ShownName(source), Descriptors().GetDescriptor(source).mDisplayName);
}

TEST_F(ControllerMappingTables, APartsMappedSourceReachesTheEngineOnlyThroughItsDestinations)
{
    auto& mapping = mController->GetParamMappingMgr();
    // Part 1 plays this instrument too.
    ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    const uint32_t source = IdOf("WIDTH_OSC1") + 1000000u;
    const uint32_t destination = IdOf("FINE_TUNE_OSC1") + 1000000u;
    ASSERT_NE(mController->FindParamInterface(source), nullptr);
    const auto modelParam = static_cast<int32_t>(IdOf("__Mapped__1"));
    auto& model = MappingControllerTesting::MapAsDirectSource(mapping, mFamily, 1, static_cast<int32_t>(source),
                                                              modelParam);
    const std::string transfer = "could not process internal paramdata (id:" + std::to_string(source);
    const auto count = [&] {
        const auto lines = mLog.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(transfer) != std::string::npos;
        }));
    };
    const auto transfers = [&] {
        ParamValue value = ParamValue::FromFloat(0.25f);
        const size_t before = count();
        mController->SetParamValue(BaseController::kFirstGuiSource, source, value);
        return count() - before;
    };
    EXPECT_EQ(transfers(), 1u) << "unmapped, the source's value goes to the engine";
    ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(modelParam), -2,
                                              static_cast<int32_t>(destination), model, 0));
    EXPECT_EQ(transfers(), 0u) << "mapped, its destination carries it";
}

} // namespace

namespace {

TEST_F(ControllerMappingTables, ADirectSourcesEditsReachTheHostAsItsDestinations)
{
    const uint32_t source = FindHostParam(false);
    const uint32_t destination = FindHostParam(true);
    ASSERT_TRUE(MapDirectly(source, destination));
    const std::string d = std::to_string(destination);
    mHandler.Clear();

    // Moved on its own: one gesture on the destination, which takes the value.
    ParamValue value = ParamValue::FromFloat(0.6f);
    mController->SetParamValue(BaseController::kFirstGuiSource, source, value);
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + d, "perform " + d, "end " + d}));
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(destination), 0.6f);

    // Inside the user's gesture on the source: that gesture is the destination's, and the only one.
    mHandler.Clear();
    mController->BeginEdit(BaseController::kFirstGuiSource, source);
    value = ParamValue::FromFloat(0.3f);
    mController->SetParamValue(BaseController::kFirstGuiSource, source, value);
    mController->EndEdit(BaseController::kFirstGuiSource, source);
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + d, "perform " + d, "end " + d}));
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(destination), 0.3f);
    EXPECT_EQ(mController->ResolveGestureParamId(source), destination);
    EXPECT_EQ(mController->ResolveGestureParamId(destination), destination);
}

TEST_F(ControllerMappingTables, TheSetterHandsMacroNamesToTheManagerOnlyForEdits)
{
    auto& mapping = mController->GetParamMappingMgr();
    const uint32_t name = IdOf("__Mapped__0");
    mSourceDescriptor = &Descriptors().GetDescriptorForOndrelMandatoryParameter(name);
    mSourceFlags = mSourceDescriptor->mMappingFlags;
    mSourceDescriptor->mMappingFlags |= MappingFlags::kMacroNameParam;
    Ondrel::WrapperLib::MappingSlotData& slot0 = mapping.GetSlot(0);
    slot0.mMacroParamIds = {static_cast<int32_t>(FindHostParam(false))};
    slot0.mMacroNameParamIds = {static_cast<int32_t>(name)};
    slot0.mMacroNames = {""};

    // Names of at most four bytes: the size this parameter takes.
    const struct {
        int32_t tag;
        const char* text;
        const char* expected;
    } cases[] = {{1, "Stor", ""}, {4, "Rest", ""},    {6, "Disp", ""},
                 {8, "Map", ""},  {9, "Dest", ""},    {2, "Hot", "Hot"},
                 {0, "Host", "Host"}, {BaseController::kFirstGuiSource, "Wide", "Wide"}};
    for (const auto& c : cases) {
        ParamValue value = ParamValue::FromData(c.text, std::string(c.text).size());
        mController->SetParamValue(c.tag, name, value);
        EXPECT_EQ(slot0.mMacroNames.front(), c.expected) << c.tag;
        slot0.mMacroNames = {""};
    }
}

} // namespace

namespace {

TEST_F(ControllerMappingTables, AHostChangeOfADirectSourceMovesItsDestinationWithoutEditsToTheHost)
{
    auto& mapping = mController->GetParamMappingMgr();
    const uint32_t source = FindHostParam(false);
    const uint32_t destination = FindHostParam(true);
    ASSERT_TRUE(MapDirectly(source, destination));
    // Made through the manager's edit, as the user makes it: the manager follows the destination.
    ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, -1, *mModel, 0));
    mapping.SetMappedParameterModel(source, destination, -1);
    ASSERT_EQ(mapping.GetSlot(0).mListenedDestinationIds.count(static_cast<int32_t>(destination)), 1u);
    mHandler.Clear();

    // The host's own value, as automation or a host-side edit sends it.
    ASSERT_EQ(mController->setParamNormalized(source, 0.4), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(FloatOf(source), 0.4f);
    EXPECT_FLOAT_EQ(FloatOf(destination), 0.4f) << "the destination follows a host change as it follows the GUI";
    EXPECT_TRUE(mHandler.Calls().empty()) << "the host moved the source: it is sent no edit back";

    // Through the setter with the host's tag, the same.
    Set(kHost, source, 0.7f);
    EXPECT_FLOAT_EQ(FloatOf(destination), 0.7f);
    EXPECT_TRUE(mHandler.Calls().empty());
    // The GUI's change is the user's edit: it reaches the host as the destination's.
    Set(kGui, source, 0.2f);
    EXPECT_FLOAT_EQ(FloatOf(destination), 0.2f);
    const std::string d = std::to_string(destination);
    std::vector<std::string> edits = mHandler.Calls();
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [](const std::string& call) { return call.rfind("restart ", 0) == 0; }),
                edits.end());
    EXPECT_EQ(edits, (std::vector<std::string>{"begin " + d, "perform " + d, "end " + d}));
}

TEST_F(ControllerMappingTables, TheEngineEchoOfAHostMovedSourcesDestinationIsNoUndoStep)
{
    auto& history = mController->GetUndoSystem();
    const uint32_t source = FindHostParam(false);
    const uint32_t destination = FindHostParam(true);
    ASSERT_TRUE(MapDirectly(source, destination));
    ASSERT_TRUE(mController->GetParamMappingMgr().MappedDestinationIsEditable(source));

    Set(BaseController::kSourceController, destination, 0.1f); // no undo step
    Set(kHost, source, 0.4f); // host automation: no step, and its destination's echo is expected
    Set(BaseController::kSourceEngine, destination, 0.45f);
    EXPECT_EQ(history.GetTransactionCount(), 0) << "the echo is dropped once";
    Set(kGui, destination, 0.6f);
    ASSERT_EQ(history.GetTransactionCount(), 1) << "the user's next change of the destination is recorded";
    // Undone, the destination goes back to the echo's value: only the user's change was recorded.
    history.Undo();
    EXPECT_FLOAT_EQ(FloatOf(destination), 0.45f);
}

TEST_F(ControllerMappingTables, ClearingASlotsMappingsWithItsMacrosLeavesEveryDestinationItsValue)
{
    auto& mapping = mController->GetParamMappingMgr();
    ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    const std::vector<uint32_t> ids = PlainHostParams(3);
    ASSERT_EQ(ids.size(), 3u);
    const uint32_t macro = ids[0];
    const uint32_t amount = ids[1];
    // Slot 0's macro on a destination of slot 0, then on one of part 1 (cleared with part 1).
    const struct {
        uint32_t clearedSlot;
        uint32_t destination;
    } cases[] = {{0, ids[2]}, {1, IdOf("FINE_TUNE_OSC1") + 1000000u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearedSlot);
        MapMacro(macro, amount, c.destination);
        Set(BaseController::kSourceController, amount, 1.0f); // bipolar +1
        Set(BaseController::kSourceController, c.destination, 0.2f);
        Set(BaseController::kSourceController, macro, 0.0f);
        Set(kGui, macro, 0.5f);
        ASSERT_NEAR(FloatOf(c.destination), 0.7f, 1e-6f) << "the macro drives its destination";

        ASSERT_TRUE(mapping.ClearSlotMappings(c.clearedSlot, true));
        EXPECT_NEAR(FloatOf(c.destination), 0.7f, 1e-6f) << "the destination keeps its value";
        int32_t left = -1;
        EXPECT_FALSE(mapping.GetMappedDestinationParamIdAt(macro, left, 0)) << left;
        const auto& bases = mapping.GetBaseValues();
        EXPECT_TRUE(std::none_of(bases.begin(), bases.end(), [&](const auto& pair) {
            return pair.first == static_cast<int32_t>(c.destination);
        })) << "no base value of the destination is kept";
        Set(kGui, macro, 1.0f);
        EXPECT_NEAR(FloatOf(c.destination), 0.7f, 1e-6f) << "the macro drives it no more";
        mapping.GetSlot(0).mModels.erase(mFamily.mName);
        mapping.GetSlot(0).mMappables.erase(static_cast<int32_t>(macro));
    }
}

} // namespace
