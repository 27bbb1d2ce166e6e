/*
 * Sends pre-signals from an engine to a recording receiver and checks the arguments that arrive,
 * the return value and the logged errors. The receiver is entered in the shared action map as
 * "Panel", the destination name the signals use. The engine creates one signal per argument
 * signature on demand, and a send must leave no connection behind, whether it succeeds or fails.
 */
#include "Tutorials/TutorialPreSignals.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Tutorials/TutorialTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using Tutorials::PreSignal;
using Tutorials::TutorialPreSignals;

using namespace TutorialTesting;

// Members are destroyed in reverse order, so the engine goes before the receiver whose slots it
// connects to, and the shared map, which holds only a pointer to the receiver, goes last.
class TutorialPreSignalsTest : public ::testing::Test {
protected:
    TutorialPreSignalsTest() { mShared.mActions["Panel"] = &mReceiver; }

    LogLines mLog{{"gui"}};
    SShared mShared;
    Receiver mReceiver;
    Engine mEngine;
};

struct SendCase {
    const char* slot;
    const char* value;
    bool sent;
    std::string received; // the call recorded; empty: none
    std::string error;    // the error logged, its start; empty: none
};

TEST_F(TutorialPreSignalsTest, ConvertsTheValueTextToTheSlotsArguments)
{
    // Too few pieces give the first message. Text that can't be converted gives the second, and so
    // does an exception from the slot itself, whose text is appended.
    const std::string sendFailure = "Tutorials - [SendPreSignal] Couldn't send signal toPanel";
    const std::string conversion = "Tutorials - [SendPreSignal] Slot destination doesn't exist ";
    // The text is cut at '|' and empty pieces are dropped, so "|a|b|" still gives two texts.
    // Surplus pieces are ignored: "5|6" sends 5. A slot with a single text gets the whole string,
    // bars included. Spaces are kept in texts but may precede a number. For ThreeInts and
    // TextDouble the send reports success although the slot records no call.
    const std::vector<SendCase> cases = {
        {"Int", "5", true, "Int([5])", ""},
        {"Int", "5|6", true, "Int([5])", ""},
        {"Int", " 7", true, "Int([7])", ""},
        {"Int", "", false, "", sendFailure},
        {"Int", "abc", false, "", conversion},
        {"Int", "99999999999", false, "", conversion},
        {"DoubleInt", "0.5|3", true, "DoubleInt([0.5],[3])", ""},
        {"DoubleInt", "0.5", false, "", sendFailure},
        {"IntFloat", "2|0.25", true, "IntFloat([2],[0.25])", ""},
        {"Text", "a|b|c", true, "Text([a|b|c])", ""},
        {"TwoTexts", "a||b", true, "TwoTexts([a],[b])", ""},
        {"TwoTexts", "|a|b|", true, "TwoTexts([a],[b])", ""},
        {"TwoTexts", "a | b", true, "TwoTexts([a ],[ b])", ""},
        {"Void", "ignored|text", true, "Void()", ""},
        {"ThreeInts", "1|2|3", true, "", ""},
        {"TextDouble", "a|1", true, "", ""},
        {"Missing", "1", false, "", "Tutorials - [SendPreSignal] slot doesn't exist : Missing"},
        {"Throws", "1", false, "", conversion + "slot failed"},
    };
    for (const SendCase& sendCase : cases) {
        SCOPED_TRACE(std::string(sendCase.slot) + " <- '" + sendCase.value + "'");
        // All rows share one fixture, so calls and log lines of the previous row have to be
        // cleared first.
        mReceiver.calls.clear();
        mLog.Clear();
        EXPECT_EQ(mEngine.preSignals.Send(PreSignal{"Panel", sendCase.slot, sendCase.value}, mShared), sendCase.sent);
        EXPECT_EQ(mReceiver.calls,
                  sendCase.received.empty() ? std::vector<std::string>{} : std::vector<std::string>{sendCase.received});
        const std::vector<std::string> errors = GuiErrors(mLog);
        if (sendCase.error.empty()) {
            EXPECT_TRUE(errors.empty()) << mLog.Dump();
        } else {
            ASSERT_FALSE(errors.empty());
            // Only the start of the last error is compared, because the text after it can vary
            // with the failure.
            EXPECT_EQ(errors.back().substr(0, sendCase.error.size()), sendCase.error);
        }
        EXPECT_EQ(mEngine.ConnectionRecordCount(), 0u); // nothing stays connected, not even after a throwing slot
    }
}

TEST_F(TutorialPreSignalsTest, EachKindIsCreatedOncePerEngineUnderItsName)
{
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(mEngine.preSignals.Send(PreSignal{"Panel", "IntFloat", "1|0.5"}, mShared));
        EXPECT_TRUE(mEngine.preSignals.Send(PreSignal{"Panel", "Int", "4"}, mShared));
    }
    EXPECT_EQ(mReceiver.calls.size(), 6u); // two sends to one slot both arrive
    // The first round creates both signals and the later two rounds reuse them, so six sends need
    // two creations.
    EXPECT_EQ(mEngine.created, 2);
    EXPECT_EQ(mEngine.GetSignalSignature("__Internal_PreActionint_float"), e_void_int_float);
    EXPECT_EQ(mEngine.GetSignalSignature("__Internal_PreActionint"), e_void_int);
    // The lookup of signatures is case-sensitive, and a pair of ints is not among those it can
    // create.
    EXPECT_FALSE(mEngine.preSignals.CreateSignal("__Internal_PreActionInt"));
    EXPECT_FALSE(mEngine.preSignals.CreateSignal("__Internal_PreActionint_int_int"));
}

TEST_F(TutorialPreSignalsTest, UnknownDestinationIsLoggedAndFails)
{
    EXPECT_FALSE(mEngine.preSignals.Send(PreSignal{"Nobody", "Int", "1"}, mShared));
    const std::vector<std::string> errors = GuiErrors(mLog);
    ASSERT_EQ(errors.size(), 1u) << mLog.Dump();
    EXPECT_EQ(errors.front().rfind("Tutorials - [SendPreSignal] Slot destination doesn't exist 'Nobody' not found in "
                                   "components and actions.",
                                   0),
              0u)
        << errors.front();
}

} // namespace
