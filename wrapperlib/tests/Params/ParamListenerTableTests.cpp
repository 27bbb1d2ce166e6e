#include "Params/ParamListenerTable.h"

#include "Params/GuiParamController.h"
#include "Params/IParamManager.h"
#include "Params/InternalParam.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

class RecordingListener : public IParamListener {
public:
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override
    {
        mCalls.push_back({id, value.GetFloat(), source});
    }
    struct Call {
        uint32_t id;
        float value;
        uint32_t source;
    };
    std::vector<Call> mCalls;
};

// The controller's registration, as far as the table goes.
class TableManager : public IParamManager {
public:
    explicit TableManager(ParamListenerTable& table) : mTable(table) {}
    uint32_t RegisterController(uint32_t id, IParamListener* listener) override
    {
        mTable.AddListener(id, listener);
        return mNextTag++;
    }
    void UnregisterController(uint32_t id, IParamListener* listener) override { mTable.RemoveListener(id, listener); }
    const ParameterDescriptor& GetParamDescriptor(uint32_t) const override { return mDescriptor; }

    ParamListenerTable& mTable;
    ParameterDescriptor mDescriptor;
    uint32_t mNextTag = 100;
};

class ShownValue : public GuiParamController {
public:
    using GuiParamController::GuiParamController;
    void NotifyParamChanged(const ParamValue& value) override { mChanged.push_back(value.GetFloat()); }
    void SetDisplayedValue(const ParamValue& value) override { mDisplayed.push_back(value.GetFloat()); }
    std::vector<float> mChanged;
    std::vector<float> mDisplayed;
};

TEST(BaseParameter, NotifiesAsTheModeSays)
{
    ParamListenerTable table;
    RecordingListener listener;
    table.AddListener(12, &listener);
    InternalParam param(12, "Level", 0, nullptr, "", 0.0f, &table);

    param.SetValue(ParamValue::FromFloat(0.0f), 3, BaseParameter::kNotifyWhenChanged); // equal: nobody told
    EXPECT_TRUE(listener.mCalls.empty());
    param.SetValue(ParamValue::FromFloat(0.5f), 3, BaseParameter::kNotifyWhenChanged);
    ASSERT_EQ(listener.mCalls.size(), 1u);
    EXPECT_EQ(listener.mCalls[0].value, 0.5f);

    param.SetValue(ParamValue::FromFloat(0.7f), 3, BaseParameter::kNotifyNever);
    EXPECT_TRUE(param.HasChanged());
    param.SetValue(ParamValue::FromFloat(0.7f), 3, BaseParameter::kNotifyWhenChanged); // still changed
    EXPECT_EQ(listener.mCalls.size(), 2u);
    EXPECT_FALSE(param.HasChanged());

    const uint8_t bytes[20] = {};
    ParamValue data = ParamValue::FromData(bytes, sizeof bytes);
    param.SetValue(std::move(data), 3, BaseParameter::kNotifyWhenChanged); // data always counts as changed
    EXPECT_EQ(listener.mCalls.size(), 3u);
    EXPECT_EQ(data, 0.0f); // the argument is left as Float 0
}

TEST(ParamListenerTable, SecondRemovalLogsOnce)
{
    ParamsLogRecorder log({"internal"});
    ParamListenerTable table;
    auto listener = std::make_unique<RecordingListener>();
    table.AddListener(5, listener.get());
    table.RemoveListener(5, listener.get());
    table.RemoveListener(5, listener.get());
    EXPECT_EQ(log.CountContaining("Param 5:could not find listener to remove BaseParameter.cpp:"), 1u);
    EXPECT_TRUE(listener->GetRegistrations().empty());
}

TEST(ParamListenerTable, PendingListenersAreNotifiedOnlyAfterMerge)
{
    ParamListenerTable table;
    RecordingListener listener;
    const uint32_t id = ParamIds::Make(1, 4, true);
    table.AddListener(id, &listener, true);
    table.Notify(id, ParamValue::FromFloat(0.2f), 3);
    EXPECT_TRUE(listener.mCalls.empty());
    table.MergePending(1);
    table.Notify(id, ParamValue::FromFloat(0.3f), 3);
    ASSERT_EQ(listener.mCalls.size(), 1u);
    EXPECT_TRUE(table.GetPendingMap(1).empty());
}

// Dropping part 1 leaves the listener's part-2 registration: its destruction
// still takes it out of part 2's map.
TEST(ParamListenerTable, DroppingAPartKeepsOtherPartsRegistrations)
{
    ParamsLogRecorder log({"internal"});
    ParamListenerTable table;
    auto listener = std::make_unique<RecordingListener>();
    const uint32_t inPart1 = ParamIds::Make(1, 3, false);
    const uint32_t inPart2 = ParamIds::Make(2, 3, false);
    table.AddListener(inPart1, listener.get());
    table.AddListener(inPart2, listener.get());
    table.DropPart(1, false);
    EXPECT_TRUE(table.GetActiveMap(1).empty());
    EXPECT_EQ(listener->GetRegistrations().count(inPart2), 1u);
    listener.reset();
    EXPECT_TRUE(table.GetActiveMap(2).empty());
    EXPECT_EQ(log.CountContaining("could not find listener to remove"), 0u);
}

TEST(ParamListenerTable, ListenerMayLeaveDuringNotification)
{
    ParamListenerTable table;
    class SelfRemoving : public IParamListener {
    public:
        explicit SelfRemoving(ParamListenerTable& table) : mTable(table) {}
        void ParamChangedNotification(uint32_t id, const ParamValue&, uint32_t) override
        {
            mTable.RemoveListener(id, this);
            ++mCalls;
        }
        ParamListenerTable& mTable;
        int mCalls = 0;
    } leaving(table);
    RecordingListener staying;
    table.AddListener(9, &leaving);
    table.AddListener(9, &staying);
    table.Notify(9, ParamValue::FromFloat(1.0f), 3);
    table.Notify(9, ParamValue::FromFloat(1.0f), 3);
    EXPECT_EQ(leaving.mCalls, 1);
    EXPECT_EQ(staying.mCalls.size(), 2u);
}

TEST(GuiParamController, IgnoresItsOwnChangesAndShowsDisplayOnlyOnes)
{
    ParamListenerTable table;
    TableManager manager(table);
    {
        ShownValue control(&manager, 21);
        control.Register();
        table.Notify(21, ParamValue::FromFloat(0.1f), control.GetSourceTag());
        table.Notify(21, ParamValue::FromFloat(0.2f), 3);
        table.Notify(21, ParamValue::FromFloat(0.3f), GuiParamController::kDisplayOnlySource);
        EXPECT_EQ(control.mChanged, std::vector<float>{0.2f});
        EXPECT_EQ(control.mDisplayed, std::vector<float>{0.3f});
    }
    EXPECT_TRUE(table.GetActiveMap(0).empty());
}

} // namespace
