// Binding of host parameters to engine parameters, and the engine output tables.
#include "PlugInsManagerFixture.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "Params/InternalParam.h"
#include "Params/ParamIds.h"
#include "ParamsTestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

// Sets up one stub engine plus matching host parameters, and leaves each test to bind them and
// read the engine's calls. Describe has to run before Bind, because binding works from the table
// and context it fills.
class ParameterBinding : public PlugInsManagerFixture {
protected:
    ParameterBinding()
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("parameters", CLog::kDebug);
        AddEngine("main", true);
        // The position in this list is the engine index seen in the recorded calls: Cutoff 0,
        // Resonance 1, Mode 2, PresetLoading 3.
        mControl->processor.parameterNames = {"Cutoff", "Resonance", "Mode", "PresetLoading"};
    }

    // VST parameters named after engine parameters (one name may be unknown to the engine).
    // The names in held are held requests: saved nowhere, released (0) by every load.
    void Describe(const std::vector<std::string>& engineNames, bool withPresetLoading,
                  const std::vector<std::string>& held = {})
    {
        // The table comes from a singleton and is chosen by number; the context must carry the
        // same 5 for the binding to find these records.
        ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
        for (const std::string& name : engineNames) {
            const bool isHeld = std::find(held.begin(), held.end(), name) != held.end();
            ParameterDescriptor record =
                ParamsTestRecords::Named("vst_" + name, isHeld ? ParamFlags::kResetOnLoad : ParamFlags::kDefault);
            record.mProcessorParamName = name;
            record.mProcessorInstance = 0;
            ParamsTestRecords::Append(table, std::move(record), false);
            // The id is the vector's size before the push, so ids run 0, 1, 2 and match the order
            // in which the records were appended to the table.
            mVstObjects.push_back(std::make_unique<InternalParam>(mVstObjects.size(), "vst_" + name, 0, nullptr, "",
                                                                   0.5f, nullptr));
            // Ordinary parameters rest at 0.25 and held ones at 0, the values the tests later look
            // for in the engine calls.
            mVstObjects.back()->SetValue(ParamValue::FromFloat(isHeld ? 0.0f : 0.25f), 2, BaseParameter::kNotifyNever);
            mVstPointers.push_back(mVstObjects.back().get());
        }
        if (withPresetLoading) {
            ParameterDescriptor loading = ParamsTestRecords::Named("PresetLoading", 0);
            loading.mProcessorParamName = "PresetLoading";
            loading.mProcessorInstance = 0;
            // The internal record's index is used twice, as the controller's reserved entry and as
            // the parameter object's id, so both lead back to the same record.
            const uint32_t index = ParamsTestRecords::Append(table, std::move(loading), true);
            mController->mReserved[{4, 0}] = index;
            mInternalObjects.emplace_back(index, "PresetLoading", 0, nullptr, "", 0.0f, nullptr);
        }
        mContext.mInstrumentId = 5;
        mContext.mPart = 0;
        // The context points at the vectors themselves, so parameters added after Describe are
        // still seen when Bind runs.
        mContext.mVstParams = &mVstPointers;
        mContext.mInternalParams = &mInternalObjects;
    }

    // Reuses the manager if the test has already loaded one; otherwise loading it here creates the
    // slot that is bound.
    bool Bind()
    {
        PlugInsManager& manager = mManager ? *mManager : LoadedManager();
        return manager.BindParameters(manager.GetActiveSlots()[0], true, mContext);
    }

    long CallIndex(const std::string& call) const
    {
        const auto found = std::find(mControl->calls.begin(), mControl->calls.end(), call);
        return found == mControl->calls.end() ? -1 : static_cast<long>(found - mControl->calls.begin());
    }
    // Binding sends values more than once, so order checks often need the last occurrence. With
    // five calls and the match at index 3, the reverse iterator is 4 away from rend, and 4 - 1
    // gives 3. A missing call gives -1, which would pass as earlier than anything, hence the
    // ASSERT_NE checks before comparisons.
    long LastCallIndex(const std::string& call) const
    {
        const auto found = std::find(mControl->calls.rbegin(), mControl->calls.rend(), call);
        return found == mControl->calls.rend() ? -1 : static_cast<long>(mControl->calls.rend() - found - 1);
    }

    // The objects are held through pointers because mVstPointers keeps their addresses, which must
    // stay valid while this vector grows.
    std::vector<std::unique_ptr<InternalParam>> mVstObjects;
    std::vector<BaseParameter*> mVstPointers;
    std::vector<InternalParam> mInternalObjects;
    SlotBindingContext mContext;
};

TEST_F(ParameterBinding, KnownNamesBindAndSendTheCurrentValues)
{
    Describe({"Cutoff", "Mode"}, false);
    // Host index and engine index differ here: vst_Mode is host parameter 1 but engine parameter
    // 2, so its value is expected in a call for index 2.
    mController->mValues[1] = 0.75f; // the controller's value of vst_Mode
    EXPECT_TRUE(Bind());
    EXPECT_EQ(mLog.CountContaining("[XML] Binding between vst3 and engine parameters OK"), 1u);
    const ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
    EXPECT_EQ(uint32_t(table.GetDescriptor(1).mEngineParamIndex), 2u);
    EXPECT_NE(CallIndex("SetParameterValue 2 0.75"), -1);  // sent at binding
    EXPECT_NE(CallIndex("SetParameterValue 0 0.25"), -1);  // the saved value of vst_Cutoff
    EXPECT_NE(CallIndex("Process 44"), -1); // one offline block after the binding
}

TEST_F(ParameterBinding, AFreshEngineTakesTheVoiceLimitersValuesLast)
{
    // The limiter's poly, unison and unison switch replace what the user chose, in that order.
    Describe({"Cutoff", "Resonance", "Mode"}, false);
    // The pairs are engine index and value. Their order 2, 0, 1 is not the index order, so sending
    // them sorted would fail the checks below.
    mController->mVoiceLimits = {{2, 0.125f}, {0, 0.5f}, {1, 0.0f}};
    EXPECT_TRUE(Bind());
    const long poly = LastCallIndex("SetParameterValue 2 0.125");
    const long unison = LastCallIndex("SetParameterValue 0 0.5");
    const long unisonSwitch = LastCallIndex("SetParameterValue 1 0");
    ASSERT_NE(poly, -1);
    EXPECT_LT(LastCallIndex("SetParameterValue 2 0.25"), poly) << "the user's value first";
    EXPECT_LT(poly, unison);
    EXPECT_LT(unison, unisonSwitch);
}

// One unknown name makes the whole binding fail, even though Cutoff is known. The log names both
// the parameter and the slot.
TEST_F(ParameterBinding, UnknownEngineNameFailsTheBinding)
{
    Describe({"Cutoff", "X"}, false);
    EXPECT_FALSE(Bind());
    EXPECT_EQ(mLog.CountContaining("param `X` not found in the engine `Stub Engine`. Meaning VST not recognized"), 1u);
    EXPECT_EQ(mLog.CountContaining("[XML] Binding between vst3 and engine parameters FAILED for slot 0"), 1u);
}

TEST_F(ParameterBinding, PresetLoadingPulsesAroundTheValuePush)
{
    Describe({"Cutoff"}, true);
    EXPECT_TRUE(Bind());
    const long on = CallIndex("SetParameterValue 3 1");
    // The binding itself already sends first values, so the last send of 0.25 is the one that has
    // to lie between the 1 and the 0 of PresetLoading.
    const long pushed = LastCallIndex("SetParameterValue 0 0.25");
    const long off = CallIndex("SetParameterValue 3 0");
    ASSERT_NE(on, -1);
    ASSERT_NE(off, -1);
    EXPECT_LT(on, pushed);
    EXPECT_LT(pushed, off);
    const ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
    // After binding, the internal record is marked as not sent, although the engine did receive
    // its two pulse values.
    EXPECT_EQ(int32_t(table.GetInternalDescriptors()[0].mProcessorTarget), ProcessorTarget::kNotSent);
}

TEST_F(ParameterBinding, HeldRequestsAreReleasedFirstTheLastDeclaredFirst)
{
    // The engine repeats the requests of a group still held when one of them changes:
    // released last first, a toggle declared last is never pressed again.
    Describe({"Cutoff", "Resonance", "Mode"}, false, {"Resonance", "Mode"});
    EXPECT_TRUE(Bind());
    // The push after the binding's own first values.
    const long mode = LastCallIndex("SetParameterValue 2 0");
    const long resonance = LastCallIndex("SetParameterValue 1 0");
    const long cutoff = LastCallIndex("SetParameterValue 0 0.25");
    ASSERT_NE(mode, -1);
    ASSERT_NE(resonance, -1);
    EXPECT_LT(mode, resonance);
    EXPECT_LT(resonance, cutoff);
    const ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
    EXPECT_EQ(table.GetVstSaveLists().mReset.size(), 2u);
    EXPECT_EQ(table.GetVstSaveLists().mState.size(), 1u); // held requests are saved nowhere
}

TEST_F(ParameterBinding, ProcessorBoundOnceIsNotBoundAgain)
{
    Describe({"Cutoff"}, false);
    PlugInsManager& manager = LoadedManager();
    // Taken by reference, because the binding flag is cleared on the manager's own slot and the
    // second call depends on finding it cleared.
    PluginSlot& slot = manager.GetActiveSlots()[0];
    EXPECT_TRUE(manager.InitSlotBindings(slot, mContext));
    EXPECT_EQ(slot.mNeedsBinding, 0);
    mControl->calls.clear();
    EXPECT_TRUE(manager.InitSlotBindings(slot, mContext));
    // The second call reports success without a single engine call, so repeating the
    // initialisation does not send the values again.
    EXPECT_TRUE(mControl->calls.empty());
}

TEST_F(ParameterBinding, PartOutOfRangeIsRefused)
{
    Describe({"Cutoff"}, false);
    PlugInsManager& manager = LoadedManager();
    ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
    // The third argument, 3, is the one refused and is the number printed in the message; the
    // record itself is a valid one.
    EXPECT_FALSE(manager.InitBindingParamId(manager.GetActiveSlots()[0], 3000000, 3, 0, table.GetDescriptor(0), table,
                                            mContext));
    EXPECT_EQ(mLog.CountContaining("InitBindingParamId: slot id out of range: 3"), 1u);
}

TEST_F(ParameterBinding, OutputTablesFollowTheEngineAndSwapWhenUpdated)
{
    Describe({"Cutoff", "Mode"}, false);
    ParameterDescriptor listener = ParamsTestRecords::Named("Shown");
    listener.mProcessorParamName = "Mode";
    listener.mProcessorInstance = 0;
    // This record shares the engine parameter Mode with vst_Mode, but only the listener flag earns
    // it a place in the output table, hence one entry below.
    listener.mEngineListener = true;
    ParamsTestRecords::Append(CSingleton<InstrumentParamDescArray>::GetInstance()->At(5), std::move(listener), false);
    // Id 2 follows Cutoff and Mode, keeping objects and table records in step. The pair must be
    // added before Bind, which builds the output tables.
    mVstObjects.push_back(std::make_unique<InternalParam>(2, "Shown", 0, nullptr, "", 0.0f, nullptr));
    mVstPointers.push_back(mVstObjects.back().get());
    EXPECT_TRUE(Bind());
    PlugInsManager& manager = *mManager;
    ASSERT_EQ(manager.GetWriteTables()[0].mSavedEntries.size(), 1u);
    EXPECT_EQ(manager.GetWriteTables()[0].mSavedEntries[0].mEngineIndex, 2u);
    mControl->parameterValues[2] = 0.5f;
    // Refreshing copies the engine's current value into the write table. The swap then makes that
    // table the one to read, so 0.5 appears only after both steps.
    EXPECT_TRUE(manager.RefreshOutputTable(0));
    std::vector<EngineOutputTable>& read = manager.SwapOutputTables();
    ASSERT_EQ(read[0].mSavedEntries.size(), 1u);
    EXPECT_EQ(read[0].mSavedEntries[0].mValue, 0.5f);
    EXPECT_EQ(read[0].mProcessorId, 0);
}

} // namespace
