// The controller's parameter setter: what each source tag stores, notifies and
// forwards, the value checks, the equal-value variant and the changes posted
// from other threads.
#include "ControllerSetterTestSupport.h"

#include "Params/ParamIds.h"

#include <cstring>
#include <thread>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerSetter = StartedController;

// The stored and notified answers are kept apart because they don't follow each other: source 6
// notifies without storing, sources 1 and 4 store without notifying.
struct SourceCase {
    int32_t source;
    bool answer;
    bool stored;
    bool notified;
    std::vector<std::string> hostCalls; // for the id under test, "%" stands for it
};

// Replaces the first "%" of each entry with the id, so "perform %" for id 12 becomes "perform 12".
// An entry without "%" would make replace throw std::out_of_range, because find returns npos.
std::vector<std::string> Expand(const std::vector<std::string>& calls, uint32_t id)
{
    std::vector<std::string> expanded;
    for (std::string call : calls)
        expanded.push_back(call.replace(call.find('%'), 1, std::to_string(id)));
    return expanded;
}

TEST_F(ControllerSetter, EachSourceTagStoresNotifiesAndForwardsAsItsRoleSays)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    const std::vector<SourceCase> cases = {
        {0, true, true, true, {}},
        {1, true, true, false, {}},
        {2, true, true, true, {"perform %"}},
        {3, true, true, true, {}},
        {4, true, true, false, {}},
        {5, true, true, true, {}},
        {6, false, false, true, {}},
        {8, true, true, true, {}},
        {9, true, true, true, {"perform %"}},
        {10, true, true, true, {"begin %", "perform %", "end %"}},
        {13, true, true, true, {"perform %"}},
    };
    // Raised by 0.05 before each write, so the eleven rows offer 0.15 up to 0.65. No row repeats
    // an earlier value, which makes a write that was not stored visible, and all stay inside the
    // normalized range.
    float next = 0.1f;
    for (const SourceCase& c : cases) {
        // A new listener per row starts its count at zero. It is a local registered by address, so
        // the row has to unregister it before the scope ends.
        CountingListener listener;
        mController->RegisterController(id, &listener);
        mHandler.Clear();
        // Needed for the row that stores nothing: source 6 is offered 0.45 and the parameter must
        // still hold the 0.4 left by source 5.
        const float before = ValueOf(id).GetFloat();
        next += 0.05f;
        ParamValue value = ParamValue::FromFloat(next);
        EXPECT_EQ(mController->SetParamValue(c.source, id, value), c.answer) << c.source;
        EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), c.stored ? next : before) << c.source;
        if (c.stored) {
            EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(id)), next) << c.source;
        }
        EXPECT_EQ(listener.mCount, c.notified ? 1 : 0) << c.source;
        if (c.notified) {
            EXPECT_EQ(listener.mLastSource, static_cast<uint32_t>(c.source));
            EXPECT_FLOAT_EQ(listener.mLastValue.GetFloat(), next) << c.source; // source 6 shows the new value
        }
        EXPECT_EQ(mHandler.Calls(), Expand(c.hostCalls, id)) << c.source;
        // The last performed value is compared only in rows that expect host calls, and each of
        // those rows includes a perform.
        if (!c.hostCalls.empty()) {
            EXPECT_FLOAT_EQ(static_cast<float>(mHandler.mLastPerformed), next) << c.source;
        }
        mController->UnregisterController(id, &listener);
    }
    EXPECT_EQ(mController->GetEditedParamId(), 0xFFFFFFFFu); // the single-shot gesture was closed
}

// Follows one host write of 0.75 through the setter. The log lines show that the id is remembered
// and then dropped again, and the empty call list shows that the host gets no echo.
TEST_F(ControllerSetter, HostAutomationIsRecordedForTheCallAndNeverSentBack)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    ParamValue value = ParamValue::FromFloat(0.75f);
    EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceHost, id, value));
    EXPECT_TRUE(mLog.Contains("Set mParamIdAutomation to " + std::to_string(id)));
    EXPECT_TRUE(mLog.Contains("Reset mParamIdAutomation to -1"));
    EXPECT_TRUE(mHandler.Calls().empty());
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(id), 0.75);
    // The value was moved into the parameter.
    EXPECT_TRUE(value == 0.0f);
    // A moved-from value is left as a four-byte float zero, not as an empty value, so the caller
    // can still read it.
    EXPECT_EQ(value.GetSize(), sizeof(float));
}

// Separates three outcomes of a host write: taken, ignored with kResultOk, and rejected with
// kResultFalse. An ignored write looks like a success to the host, so only the log and the
// unchanged value reveal it.
TEST_F(ControllerSetter, HostAutomationReachesTheValueUnlessRepeatedOrUnderAGesture)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    const std::string tag = std::to_string(id);
    EXPECT_EQ(mController->setParamNormalized(id, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(id)), 0.3f);
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.3f);
    // The stored value is the float nearest to 0.3, so the same rounding is applied here to offer
    // exactly what the parameter holds and reach the equal-value branch.
    EXPECT_EQ(mController->setParamNormalized(id, static_cast<float>(0.3)), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized " + tag + "] IGNORED (equal value) "));

    // The user's gesture wins over the host.
    mController->BeginEdit(id);
    EXPECT_EQ(mController->setParamNormalized(id, 0.6), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized " + tag + "] IGNORED (param under edition) "));
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.3f);
    mController->EndEdit(id);

    // 1.5 lies outside the normalized range. The gesture has already ended, so this refusal comes
    // from the value and not from the edit.
    EXPECT_EQ(mController->setParamNormalized(id, 1.5), kResultFalse);
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.3f);
    // Host automation is never sent back as an edit.
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + tag, "end " + tag}));
}

TEST_F(ControllerSetter, ARefusedHostEditIsLoggedAndTheValueStands)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    // The handler now refuses what it is sent. The setter still answers true and keeps 0.3,
    // because a failed forward is only logged.
    mHandler.mAnswer = kResultFalse;
    ParamValue value = ParamValue::FromFloat(0.3f);
    EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceController, id, value));
    EXPECT_TRUE(mLog.Contains("could not send vst param perform edit : id " + std::to_string(id) + " name Osc 1 Pulse Width"));
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.3f);
}

TEST_F(ControllerSetter, ValuesOfTheWrongKindOrTooLargeAreRefusedWithTheirReason)
{
    const uint32_t text = IdOf("TOOLTIP_TEXT"); // internal data parameter of 256 bytes
    const uint32_t knob = IdOf("WIDTH_OSC1");
    const std::vector<char> large(300, 'x');
    const std::vector<char> fits(20, 'y');
    // The expected lines are the refusal messages in the order they are logged; an accepted value
    // expects none.
    struct Case {
        const char* name;
        uint32_t id;
        ParamValue value;
        bool accepted;
        std::vector<std::string> lines;
    };
    // Size and type are checked separately, size first. Four data bytes for a float pass the size
    // check and give only the type message, while eight bytes fail both and give two. The joined
    // literals match log lines where the parameter name follows the reason without a space.
    const std::vector<Case> cases = {
        {"too large", text, ParamValue::FromData(large.data(), large.size()), false,
         {"parameter value size set (300) is bigger than the param data descriptor size (256)TOOLTIP_TEXT"}},
        {"fits", text, ParamValue::FromData(fits.data(), fits.size()), true, {}},
        {"float for data", text, ParamValue::FromFloat(0.5f), false, {"Invalid parameter type" "TOOLTIP_TEXT"}},
        {"data for float", knob, ParamValue::FromData(fits.data(), 4), false, {"Invalid parameter type" "WIDTH_OSC1"}},
        {"large data for float", knob, ParamValue::FromData(large.data(), 8), false,
         {"parameter value size set (8) is bigger than the param data descriptor size (4)WIDTH_OSC1",
          "Invalid parameter type" "WIDTH_OSC1"}},
    };
    for (const Case& c : cases) {
        const ParamValue before = ValueOf(c.id);
        // The log keeps growing over the cases, so the scan for refusals starts at the lines added
        // by this call.
        const size_t linesBefore = mLog.Lines().size();
        // The setter may move the value out, so it gets a copy and the table entry stays intact
        // for the comparison after the call.
        ParamValue value = c.value;
        EXPECT_EQ(mController->SetParamValue(BaseController::kSourceController, c.id, value), c.accepted) << c.name;
        EXPECT_TRUE(ValueOf(c.id) == (c.accepted ? c.value : before)) << c.name;
        std::vector<std::string> refusals;
        const auto lines = mLog.Lines();
        for (size_t i = linesBefore; i < lines.size(); ++i)
            for (const char* reason : {"parameter value size set", "Invalid parameter type"})
                if (lines[i].find(reason) != std::string::npos)
                    refusals.push_back(lines[i]);
        // Stops the test on a different count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(refusals.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < refusals.size(); ++i)
            EXPECT_NE(refusals[i].find(c.lines[i]), std::string::npos) << c.name << ": " << refusals[i];
    }
}

TEST_F(ControllerSetter, AnEightByteWriteIntoAFourByteDataParameterIsRefused)
{
    // A stream address (8 bytes) sent to a data parameter declared with 4 bytes
    // must not write past its storage.
    const uint32_t id = IdOf("TOOLTIP_TEXT");
    auto& descriptors =
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->At(BaseController::kOwnInstrumentId);
    // Replacing the default value with four bytes of data lowers the limit that the setter
    // enforces, which is why the refusal below reports a descriptor size of 4 and not 256.
    const uint32_t fourBytes = 0x01020304;
    descriptors.GetDescriptorForOndrelMandatoryParameter(id).mDefaultValue =
        ParamValue::FromData(&fourBytes, sizeof fourBytes);
    const uint64_t address = 0x1122334455667788ull;
    ParamValue eight = ParamValue::FromData(&address, sizeof address);
    EXPECT_FALSE(mController->SetParamValue(BaseController::kSourceEngine, id, eight));
    EXPECT_TRUE(mLog.Contains("parameter value size set (8) is bigger than the param data descriptor size (4)"));
    EXPECT_NE(ValueOf(id).GetSize(), sizeof address);

    // With the no-size-limit flag the same write is taken.
    descriptors.GetDescriptorForOndrelMandatoryParameter(id).mFlags |= Ondrel::WrapperLib::ParamFlags::kVariableSizeData;
    ParamValue again = ParamValue::FromData(&address, sizeof address);
    EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceEngine, id, again));
    // The size has to be confirmed before memcmp reads eight bytes from the stored data.
    ASSERT_EQ(ValueOf(id).GetSize(), sizeof address);
    EXPECT_EQ(std::memcmp(ValueOf(id).GetData(), &address, sizeof address), 0);
}

TEST_F(ControllerSetter, IdsOfMissingSlotsAndParametersAreRefused)
{
    ParamValue value = ParamValue::FromFloat(0.5f);
    // The log reports slot 3 against a slot count of 3, so this id falls just past the last slot,
    // whose index is 2.
    EXPECT_FALSE(mController->SetParamValue(BaseController::kSourceController, 3000000, value));
    EXPECT_TRUE(mLog.Contains("out of range slot id "));
    EXPECT_TRUE(mLog.Contains("[LOG] ## outSlotId = 3"));
    EXPECT_TRUE(mLog.Contains("[LOG] ## mSlotNb = 3"));
    EXPECT_TRUE(mLog.Contains("GetSlotIdFromParamId"));
    // These ids name no parameter, one of them with its top bit set. Both setter variants must
    // refuse them, and none may reach the host.
    for (const uint32_t id : {999999u, 0x80000000u | 999999u, 1000000u}) {
        ParamValue missing = ParamValue::FromFloat(0.5f);
        EXPECT_FALSE(mController->SetParamValue(BaseController::kSourceController, id, missing)) << id;
        EXPECT_FALSE(mController->SetParamValueIfChanged(BaseController::kSourceController, id, missing)) << id;
    }
    EXPECT_TRUE(mHandler.Calls().empty());
}

// A true answer from this variant does not mean that something changed: the repeated 0.4 is also
// answered true, yet the listener and host counts stay at one.
TEST_F(ControllerSetter, TheEqualValueVariantActsOnlyOnARealChange)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    CountingListener listener;
    mController->RegisterController(id, &listener);
    ParamValue first = ParamValue::FromFloat(0.4f);
    EXPECT_TRUE(mController->SetParamValueIfChanged(BaseController::kSourceController, id, first));
    EXPECT_EQ(listener.mCount, 1);
    EXPECT_EQ(mHandler.Calls().size(), 1u);

    ParamValue same = ParamValue::FromFloat(0.4f);
    EXPECT_TRUE(mController->SetParamValueIfChanged(BaseController::kSourceController, id, same));
    EXPECT_EQ(listener.mCount, 1);
    EXPECT_EQ(mHandler.Calls().size(), 1u);

    // A data value for a float parameter: answered false, without a log line.
    const size_t lines = mLog.Lines().size();
    // Four bytes is also the size of a float, so size alone could not tell this value from a valid
    // one; its kind has to be checked.
    ParamValue data = ParamValue::FromData("abcd", 4);
    EXPECT_FALSE(mController->SetParamValueIfChanged(BaseController::kSourceController, id, data));
    EXPECT_EQ(mLog.Lines().size(), lines);
    EXPECT_EQ(listener.mCount, 1);
    mController->UnregisterController(id, &listener);
}

// The test thread plays the message thread: the worker only queues changes, and they take effect
// when the test drains its messages. The listener count shows which of them were really applied.
TEST_F(ControllerSetter, ChangesFromOtherThreadsArePostedAndRunInOrderOnTheMessageThread)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    const uint32_t text = IdOf("TOOLTIP_TEXT");
    CountingListener listener;
    mController->RegisterController(id, &listener);
    ParamValue direct = ParamValue::FromFloat(0.2f);
    ASSERT_TRUE(mController->SetParamValue(BaseController::kSourceController, id, direct));

    std::thread worker([&] {
        for (const float v : {0.6f, 0.7f}) {
            ParamValue posted = ParamValue::FromFloat(v);
            EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceController, id, posted));
            EXPECT_TRUE(posted == 0.0f); // moved into the message
        }
        // Equality is judged when the message runs, not when it is posted. At posting time the
        // parameter still holds 0.2, but by its turn the queued 0.7 has been applied, so it
        // notifies nobody.
        ParamValue same = ParamValue::FromFloat(0.7f);
        EXPECT_TRUE(mController->SetParamValueIfChanged(BaseController::kSourceController, id, same));
        // The 37 bytes are 36 characters and the terminating null, which lets the stored data be
        // read back as a C string below.
        ParamValue words = ParamValue::FromData("a posted text that lives on the heap", 37);
        EXPECT_TRUE(mController->SetParamValue(BaseController::kSourceController, text, words));
        EXPECT_EQ(words.GetSize(), sizeof(float));
    });
    // The worker must be finished before the parameter and the listener are read here, otherwise
    // those reads could run alongside it.
    worker.join();
    // Nothing was touched from the other thread.
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.2f);
    EXPECT_EQ(listener.mCount, 1);

    // A direct change made now is overwritten by the queued ones.
    ParamValue later = ParamValue::FromFloat(0.1f);
    mController->SetParamValue(BaseController::kSourceController, id, later);
    DrainMessages();
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.7f);
    EXPECT_EQ(listener.mCount, 4); // direct, later, 0.6, 0.7; the equal value did nothing
    EXPECT_EQ(ValueOf(text).GetSize(), 37u);
    EXPECT_EQ(std::string(static_cast<const char*>(ValueOf(text).GetData())), "a posted text that lives on the heap");
    mController->UnregisterController(id, &listener);
}

} // namespace
