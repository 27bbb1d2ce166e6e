// The controller with mapping tables written into its manager: what its
// parameters are called, and where a part's mapping sources send their values.
#include "ControllerSetterTestSupport.h"
#include "MappingControllerTables.h"

#include "Mapping/ParamMappingMgr.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::MappingFamily;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ParameterDescriptor;
namespace MappingFlags = Ondrel::WrapperLib::MappingFlags;

// Fixture for tests that write mapping tables straight into the controller's manager. They also
// switch on a flag in a descriptor reached through Descriptors(), which does not belong to the
// test, so the fixture keeps that descriptor and its old flags and puts them back at the end.
class ControllerMappingTables : public StartedController {
protected:
    void TearDown() override
    {
        // The flags go back only after the base teardown, which therefore still sees the ones the
        // test ran with. This relies on the descriptor outliving that call. The pointer stays null
        // in a test that changed no descriptor.
        StartedController::TearDown();
        if (mSourceDescriptor)
            mSourceDescriptor->mMappingFlags = mSourceFlags;
    }
    // The first host parameter with (or without) several items.
    static uint32_t FindHostParam(bool withItems)
    {
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = 0; id < records.size(); ++id) {
            // A list holding a single name counts as no items, the same as a null list.
            const bool items = records[id].mItemList != nullptr && records[id].mItemList->mItemNames.size() > 1;
            // Parameters with more than one mapping are passed over for both kinds. The index in
            // the VST descriptors doubles as the parameter id.
            if (items == withItems && records[id].mNbMapping <= 1)
                return id;
        }
        // This marks the test as failed but does not stop it, so the caller carries on with
        // parameter 0.
        ADD_FAILURE() << "no such host parameter";
        return 0;
    }
    // Makes source a mappable host parameter that drives destination directly, through the model
    // parameter "__Mapped__0"; false when the destination is refused.
    bool MapDirectly(uint32_t source, uint32_t destination)
    {
        auto& mapping = mController->GetParamMappingMgr();
        mSourceDescriptor = &Descriptors().GetDescriptorForOndrelMandatoryParameter(source);
        // The flags have to be saved before the next statement changes them. There is room for one
        // descriptor only, so a test may call this once: a second call would overwrite what
        // TearDown needs to restore the first.
        mSourceFlags = mSourceDescriptor->mMappingFlags;
        mSourceDescriptor->mMappingFlags |= MappingFlags::kMappable;
        mModelParam = static_cast<int32_t>(IdOf("__Mapped__0"));
        // Index 0 here goes with the "__Mapped__0" parameter, as index 1 goes with "__Mapped__1"
        // in the part 1 test. The model is kept so that a test can later change the destination of
        // the same mapping.
        mModel = &MappingControllerTesting::MapAsDirectSource(mapping, mFamily, 0, static_cast<int32_t>(source),
                                                              mModelParam);
        // The caller learns only whether a destination was accepted, not what the result holds.
        return mapping
            .SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, static_cast<int32_t>(destination), *mModel,
                                   0)
            .has_value();
    }
    // The id must be one the controller has an interface for, as the result is dereferenced
    // unchecked.
    std::string ShownName(uint32_t id) const { return mController->FindParamInterface(id)->GetName(); }
    size_t TitleRestarts() const
    {
        // The recorded host calls are compared as whole texts. With kParamTitlesChanged being 16,
        // only "restart 16" counts; a restart that combined this flag with others would not.
        const auto calls = mHandler.Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(),
                                              "restart " + std::to_string(Steinberg::Vst::kParamTitlesChanged)));
    }

    // A member rather than a local of MapDirectly, so it is still there when a test goes on using
    // mModel.
    MappingFamily mFamily;
    // This and mModel are set by MapDirectly only; the part 1 test keeps its own locals instead.
    int32_t mModelParam = -1;
    Ondrel::WrapperLib::MappedParameterModel* mModel = nullptr;
    // Null means that TearDown has nothing to restore. The macro name test fills this and
    // mSourceFlags itself, without MapDirectly.
    ParameterDescriptor* mSourceDescriptor = nullptr;
    uint64_t mSourceFlags = 0;
};

TEST_F(ControllerMappingTables, ADirectSourceIsRenamedAfterItsDestinationAndBack)
{
    auto& mapping = mController->GetParamMappingMgr();
    // Asking once without and once with several items gives two different parameters, so the
    // source can't end up mapped to itself.
    const uint32_t source = FindHostParam(false);
    const uint32_t destination = FindHostParam(true);
    ASSERT_TRUE(MapDirectly(source, destination));
    // Forgets the calls made while starting and mapping, so that the restarts counted below come
    // from the refresh alone.
    mHandler.Clear();

    // Refreshing the destination renames the source driving it directly; the host hears of it.
    mapping.RefreshSourceNames(destination);
    EXPECT_EQ(ShownName(source), Descriptors().GetDescriptor(destination).mName);
    // At least one, because the number of notifications per refresh is not part of what is tested.
    EXPECT_GE(TitleRestarts(), 1u);
    // Names that stay tell the host nothing; nor does no parameter.
    mHandler.Clear();
    mapping.RefreshSourceNames(destination);
    mapping.RefreshSourceNames(0xFFFFFFFFu);
    EXPECT_EQ(TitleRestarts(), 0u);

    // Unmapped, a direct source has no mapped name: it shows its descriptor's display name.
    ASSERT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, -1, *mModel, 0));
    // The refresh names the source itself this time, since the destination of -1 set just before
    // leaves it without one to be reached through.
    mapping.RefreshSourceNames(source);
    EXPECT_EQ(ShownName(source), Descriptors().GetDescriptor(source).mDisplayName);
}

TEST_F(ControllerMappingTables, APartsMappedSourceReachesTheEngineOnlyThroughItsDestinations)
{
    auto& mapping = mController->GetParamMappingMgr();
    // Part 1 plays this instrument too.
    ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    // Part 1's ids are those of part 0 plus 1000000, so these are the same two parameters one part
    // further on.
    const uint32_t source = IdOf("WIDTH_OSC1") + 1000000u;
    const uint32_t destination = IdOf("FINE_TUNE_OSC1") + 1000000u;
    // Shows that the reload gave part 1 its parameters, without which the rest would test nothing.
    ASSERT_NE(mController->FindParamInterface(source), nullptr);
    const auto modelParam = static_cast<int32_t>(IdOf("__Mapped__1"));
    // The mapping is set up without MapDirectly, so no descriptor flag is changed and TearDown has
    // nothing to put back. The source has no destination yet, which the first count below depends
    // on.
    auto& model = MappingControllerTesting::MapAsDirectSource(mapping, mFamily, 1, static_cast<int32_t>(source),
                                                              modelParam);
    // The engine transfer is observed through the log line it leaves. The text stops right after
    // the id, so whatever the line says next does not matter.
    const std::string transfer = "could not process internal paramdata (id:" + std::to_string(source);
    const auto count = [&] {
        const auto lines = mLog.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(transfer) != std::string::npos;
        }));
    };
    // Returns the lines added by one edit, because the log is never emptied and still holds the
    // earlier ones. Both calls send 0.25, so only the mapping differs between them.
    const auto transfers = [&] {
        ParamValue value = ParamValue::FromFloat(0.25f);
        const size_t before = count();
        mController->SetParamValue(BaseController::kFirstGuiSource, source, value);
        return count() - before;
    };
    // This must come before the mapping: it proves that the log line does appear, without which
    // the zero below would also hold for a wrong search text.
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
    // The list is exact, so a gesture on the source's own id, or a second one on the destination,
    // fails the test.
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + d, "perform " + d, "end " + d}));
    // The value crosses unscaled: 0.6 on the source reads 0.6 on the destination, although the
    // destination has several items.
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(destination), 0.6f);

    // Inside the user's gesture on the source: that gesture is the destination's, and the only one.
    mHandler.Clear();
    // The edit sits between BeginEdit and EndEdit, so the setter must not open a gesture of its
    // own; otherwise the destination would show two begins and two ends.
    mController->BeginEdit(BaseController::kFirstGuiSource, source);
    value = ParamValue::FromFloat(0.3f);
    mController->SetParamValue(BaseController::kFirstGuiSource, source, value);
    mController->EndEdit(BaseController::kFirstGuiSource, source);
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + d, "perform " + d, "end " + d}));
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(destination), 0.3f);
    // A mapped source resolves to its destination, and a parameter that is not a source resolves
    // to itself.
    EXPECT_EQ(mController->ResolveGestureParamId(source), destination);
    EXPECT_EQ(mController->ResolveGestureParamId(destination), destination);
}

TEST_F(ControllerMappingTables, TheSetterHandsMacroNamesToTheManagerOnlyForEdits)
{
    auto& mapping = mController->GetParamMappingMgr();
    const uint32_t name = IdOf("__Mapped__0");
    mSourceDescriptor = &Descriptors().GetDescriptorForOndrelMandatoryParameter(name);
    // Borrows the fixture's saved descriptor so that TearDown removes the macro name flag again.
    mSourceFlags = mSourceDescriptor->mMappingFlags;
    mSourceDescriptor->mMappingFlags |= MappingFlags::kMacroNameParam;
    Ondrel::WrapperLib::MappingSlotData& slot0 = mapping.GetSlot(0);
    // The three lists get one entry each, at the same index: the macro's parameter, the parameter
    // that carries its name, and the name itself. slot0 is a reference, so this writes into the
    // manager directly.
    slot0.mMacroParamIds = {static_cast<int32_t>(FindHostParam(false))};
    slot0.mMacroNameParamIds = {static_cast<int32_t>(name)};
    slot0.mMacroNames = {""};

    // Names of at most four bytes: the size this parameter takes.
    const struct {
        // The source tag decides the outcome. Tags 1, 4, 6, 8 and 9 leave the stored name empty,
        // while 0, 2 and the first GUI source store the text.
        int32_t tag;
        const char* text;
        const char* expected;
    } cases[] = {{1, "Stor", ""}, {4, "Rest", ""},    {6, "Disp", ""},
                 {8, "Map", ""},  {9, "Dest", ""},    {2, "Hot", "Hot"},
                 {0, "Host", "Host"}, {BaseController::kFirstGuiSource, "Wide", "Wide"}};
    for (const auto& c : cases) {
        // The size leaves out the terminating null, so "Hot" is sent as three bytes and "Wide" as
        // four.
        ParamValue value = ParamValue::FromData(c.text, std::string(c.text).size());
        mController->SetParamValue(c.tag, name, value);
        EXPECT_EQ(slot0.mMacroNames.front(), c.expected) << c.tag;
        // Each case starts from an empty name; otherwise a tag that stores nothing would be judged
        // by the name the case before it left behind.
        slot0.mMacroNames = {""};
    }
}

} // namespace
