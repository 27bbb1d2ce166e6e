// The host's handler as the plug-in calls it: what arises off the host's thread waits and goes out on
// that thread only, with the value the host should hold then; gestures reach the host whole, also past
// the queue's bound; taking the handler back never waits for a hand-over under way.
#include "VST3/host/HostComponentHandler.h"
#include "VST3/host/MessageLoopTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using Ondrel::WrapperLib::HostComponentHandler;
using Ondrel::WrapperLib::MessageLoopTurn;
using namespace Steinberg;

namespace {

// However loaded the machine, a call that does not wait returns well within this.
constexpr std::chrono::seconds kBound{120};

// The host's side: every call in order, with the thread it came on; performEdit may be held at a gate.
class HostHandler : public Vst::IComponentHandler {
public:
    struct Call {
        std::string kind;
        Vst::ParamID id;
        Vst::ParamValue value;
        std::thread::id thread;
    };

    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return Record("begin", id, 0.0); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mGateClosed) {
            mHeld = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return !mGateClosed; });
        }
        mCalls.push_back({"perform", id, value, std::this_thread::get_id()});
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return Record("end", id, 0.0); }
    tresult PLUGIN_API restartComponent(int32 flags) override { return Record("restart", static_cast<Vst::ParamID>(flags), 0.0); }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid)) {
            *obj = static_cast<Vst::IComponentHandler*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Call> Calls() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
    void CloseGate()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mGateClosed = true;
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kBound, [this] { return mHeld; });
    }
    void OpenGate()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mGateClosed = false;
        }
        mChanged.notify_all();
    }

private:
    tresult Record(const char* kind, Vst::ParamID id, Vst::ParamValue value)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back({kind, id, value, std::this_thread::get_id()});
        return kResultOk;
    }

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Call> mCalls;
    bool mGateClosed = false;
    bool mHeld = false;
};

// On another thread, as the plug-in's message thread or a worker calls its handler.
void OffTheHostsThread(const std::function<void()>& work)
{
    std::thread(work).join();
}

// The host's calls, each end without its begin named; empty when every gesture is whole.
std::string BrokenGestures(const std::vector<HostHandler::Call>& calls)
{
    std::map<Vst::ParamID, int> open;
    std::string broken;
    for (const HostHandler::Call& call : calls) {
        if (call.kind == "begin")
            ++open[call.id];
        else if (call.kind == "end" && open[call.id]-- <= 0)
            broken += " end " + std::to_string(call.id) + " without its begin;";
    }
    for (const auto& [id, count] : open)
        if (count > 0)
            broken += " begin " + std::to_string(id) + " never ended;";
    return broken;
}

class HostComponentHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mHandler->SetHostValueSource([this](Vst::ParamID id) {
            const std::lock_guard<std::mutex> lock(mValuesMutex);
            return mHostValues[id];
        });
        mHandler->SetHost(&mHost); // this thread is the host's
    }
    void TearDown() override { mHandler->SetHost(nullptr); }

    void HostShouldHold(Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock(mValuesMutex);
        mHostValues[id] = value;
    }
    // A light call of the host's ends on its thread: what waited goes out.
    void HostSetEnds(bool ownChange = true, bool loadsPreset = false) { mHandler->HostCallEnded(ownChange, loadsPreset); }
    // A turn of a loop on the calling thread (the plug-in's message loop, or the host's run loop lent).
    void Turn()
    {
        const MessageLoopTurn turn;
        mHandler->TakeTurn();
    }

    std::shared_ptr<HostComponentHandler> mHandler = std::make_shared<HostComponentHandler>();
    HostHandler mHost;
    std::mutex mValuesMutex;
    std::map<Vst::ParamID, double> mHostValues;
};

} // namespace

// An edit made off the host's thread reaches the host only on its thread, and with the value the host
// should hold as it goes out, not the one it was made with: the host takes an edit's value as the
// plug-in's, and an older one would undo what came since.
TEST_F(HostComponentHandlerTest, AQueuedEditGoesOutOnTheHostsThreadWithTheValueOfThatMoment)
{
    struct Case {
        const char* name;
        std::vector<double> made; // the edits' own values, in order
        double heldAtDelivery;
    };
    const std::vector<Case> cases = {
        {"one edit, the value moved on since", {0.2}, 0.7},
        {"a run of edits", {0.1, 0.3, 0.5}, 0.9},
        {"moved back to its start", {0.6}, 0.25},
    };
    const Vst::ParamID id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHandler->SetHost(nullptr);
        mHandler->SetHost(&mHost);
        const size_t before = mHost.Calls().size();
        HostShouldHold(id, c.made.front());
        OffTheHostsThread([&] {
            mHandler->beginEdit(id);
            for (const double value : c.made)
                mHandler->performEdit(id, value);
            mHandler->endEdit(id);
        });
        EXPECT_EQ(mHost.Calls().size(), before) << "the host heard from another thread";
        HostShouldHold(id, c.heldAtDelivery);
        HostSetEnds();
        const std::vector<HostHandler::Call> calls = mHost.Calls();
        ASSERT_EQ(calls.size(), before + 3);
        EXPECT_EQ(calls[before].kind, "begin");
        EXPECT_EQ(calls[before + 1].kind, "perform");
        EXPECT_DOUBLE_EQ(calls[before + 1].value, c.heldAtDelivery);
        EXPECT_EQ(calls[before + 2].kind, "end");
        for (size_t index = before; index < calls.size(); ++index)
            EXPECT_EQ(calls[index].thread, std::this_thread::get_id()) << calls[index].kind;
    }
}

// Past the queue's bound edits are dropped for a values-changed restart, and a gesture whose begin
// was dropped loses its edits and its end with it, however the hand-overs fall between them: the host
// never hears an end without its begin, nor a begin without its end.
TEST_F(HostComponentHandlerTest, TheQueuesBoundNeverBreaksAGesture)
{
    const Vst::ParamID kept = 9;
    struct Case {
        const char* name;
        std::function<void(HostComponentHandler&, const std::function<void()>&)> run; // given a hand-over
    };
    const auto fill = [](HostComponentHandler& handler) {
        for (std::size_t index = 0; index < HostComponentHandler::kMaxWaitingEdits; ++index)
            handler.performEdit(static_cast<Vst::ParamID>(index % 2), 0.5);
    };
    const std::vector<Case> cases = {
        {"begin dropped, the rest after a hand-over",
         [&](HostComponentHandler& handler, const std::function<void()>& handOver) {
             OffTheHostsThread([&] {
                 fill(handler);
                 handler.beginEdit(kept);
             });
             handOver();
             OffTheHostsThread([&] {
                 handler.performEdit(kept, 0.3);
                 handler.endEdit(kept);
             });
         }},
        {"begin dropped, the end in the same wait",
         [&](HostComponentHandler& handler, const std::function<void()>&) {
             OffTheHostsThread([&] {
                 fill(handler);
                 handler.beginEdit(kept);
                 handler.performEdit(kept, 0.3);
                 handler.endEdit(kept);
             });
         }},
        {"a nested gesture begun past the bound",
         [&](HostComponentHandler& handler, const std::function<void()>& handOver) {
             OffTheHostsThread([&] {
                 fill(handler);
                 handler.beginEdit(kept);
                 handler.beginEdit(kept);
             });
             handOver();
             OffTheHostsThread([&] {
                 handler.endEdit(kept);
                 handler.endEdit(kept);
             });
         }},
        {"begun before the bound, ended past it",
         [&](HostComponentHandler& handler, const std::function<void()>& handOver) {
             OffTheHostsThread([&] {
                 handler.beginEdit(kept);
                 fill(handler);
                 handler.performEdit(kept, 0.3);
                 handler.endEdit(kept);
             });
             handOver();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHandler->SetHost(nullptr);
        mHandler->SetHost(&mHost);
        const size_t before = mHost.Calls().size();
        c.run(*mHandler, [this] { HostSetEnds(); });
        HostSetEnds();
        std::vector<HostHandler::Call> calls = mHost.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(BrokenGestures(calls), "");
        const bool restarted = std::any_of(calls.begin(), calls.end(), [](const HostHandler::Call& call) {
            return call.kind == "restart" && (call.id & Vst::kParamValuesChanged) != 0;
        });
        EXPECT_TRUE(restarted) << "the dropped edits' values are told by a values-changed restart";
    }
}

// The host takes its handler back, from any thread, while a hand-over to it is under way on its own
// thread and held inside the host: the call returns at once, and the hand-over stops at its next call.
TEST_F(HostComponentHandlerTest, TakingTheHandlerBackNeverWaitsForAHandOverUnderWay)
{
    mHandler->SetHost(nullptr);
    mHost.CloseGate();
    std::thread host([this] {
        mHandler->SetHost(&mHost); // this thread is the host's now
        OffTheHostsThread([this] {
            mHandler->performEdit(3, 0.3);
            mHandler->performEdit(4, 0.4);
        });
        mHandler->HostCallEnded(true); // the hand-over, held inside the host's first performEdit
    });
    ASSERT_TRUE(mHost.WaitUntilHeld()) << "no hand-over reached the host";
    auto taken = std::async(std::launch::async, [this] { mHandler->SetHost(nullptr); });
    const bool returned = taken.wait_for(kBound) == std::future_status::ready;
    mHost.OpenGate();
    host.join();
    taken.wait();
    EXPECT_TRUE(returned) << "taking the handler back waited for the hand-over under way";
    const std::vector<HostHandler::Call> calls = mHost.Calls();
    ASSERT_EQ(calls.size(), 1u) << "the hand-over went on after the handler was taken back";
    EXPECT_EQ(calls[0].id, 3u);
    mHandler->SetHost(&mHost); // the fixture's thread is the host's again
}

// Right after a state the host handed over, a set that only hands back the plug-in's own value is the
// host re-reading the state, maybe under its own lock (Ardour's preset load re-reads so, and its
// restartComponent takes that lock); a set that selects a program may come inside the host's preset
// load under that lock (Ardour's preset menu): the edits and marks waiting go as it ends, a restart
// waits for a set of the host's own.
TEST_F(HostComponentHandlerTest, ARestartWaitsOutTheHostsReReadOfAState)
{
    struct Case {
        const char* name;
        bool stateHandedOver;
        bool ownChange;
        bool restartGoes;
        bool loadsPreset = false;
    };
    const std::vector<Case> cases = {
        {"re-read after a state", true, false, false},
        {"own change after a state", true, true, true},
        {"value handed back, no state", false, false, true},
        {"a program selected", false, true, false, true},
        {"a program selected after a state", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHandler->SetHost(nullptr);
        mHandler->SetHost(&mHost);
        const size_t before = mHost.Calls().size();
        if (c.stateHandedOver)
            mHandler->StateHandedOver();
        OffTheHostsThread([this] {
            mHandler->restartComponent(Vst::kParamValuesChanged);
            mHandler->beginEdit(7);
            mHandler->performEdit(7, 0.5);
            mHandler->endEdit(7);
        });
        HostSetEnds(c.ownChange, c.loadsPreset);
        std::vector<HostHandler::Call> calls = mHost.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        const auto restarts = std::count_if(calls.begin(), calls.end(),
                                            [](const HostHandler::Call& call) { return call.kind == "restart"; });
        EXPECT_EQ(calls.size() - static_cast<size_t>(restarts), 3u) << "the edits go in any case";
        EXPECT_EQ(restarts, c.restartGoes ? 1 : 0);
        if (!c.restartGoes) {
            HostSetEnds(true);
            EXPECT_EQ(mHost.Calls().back().kind, "restart") << "the next own set brings it";
        }
    }
}

// Which turns may call the host: on the host's thread, a turn of its loop; on the plug-in's own thread,
// a turn of the message loop only for a host whose handler takes calls from any thread (Qtractor's, which
// queues them for its own thread and lends its loop only to an open editor); outside a turn, none.
TEST_F(HostComponentHandlerTest, AHostTakingCallsFromAnyThreadHearsFromThePluginsOwnTurns)
{
    struct Case {
        const char* name;
        bool anyThread;
        bool onHostsThread;
        bool inTurn;
        bool heard;
    };
    const std::vector<Case> cases = {
        {"host's thread, a turn", false, true, true, true},
        {"plug-in's thread, a turn", false, false, true, false},
        {"plug-in's thread, a turn, a host taking any thread", true, false, true, true},
        {"plug-in's thread, no turn, a host taking any thread", true, false, false, false},
        {"host's thread, no turn, a host taking any thread", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHandler->SetHost(nullptr);
        mHandler->AcceptCallsFromAnyThread(c.anyThread);
        mHandler->SetHost(&mHost);
        const size_t before = mHost.Calls().size();
        OffTheHostsThread([this] {
            mHandler->beginEdit(2);
            mHandler->performEdit(2, 0.5);
            mHandler->endEdit(2);
        });
        const auto turn = [&] {
            std::optional<MessageLoopTurn> own;
            if (c.inTurn)
                own.emplace();
            mHandler->TakeTurn();
        };
        if (c.onHostsThread)
            turn();
        else
            OffTheHostsThread(turn);
        EXPECT_EQ(mHost.Calls().size() - before, c.heard ? 3u : 0u);
        mHandler->SetHost(nullptr);
        mHandler->AcceptCallsFromAnyThread(false);
        mHandler->SetHost(&mHost);
    }
}

// A controller's move as a hand makes it: however its values fall between the plug-in's turns, the host
// hears one gesture, begun at the first value and ended once the controller rests, each value inside it
// (a host recording in Touch holds the move and returns only after it; a gesture per value made Ardour
// write old, new, old at one instant). Two controllers moved together are two such gestures, and a
// handler taken back at terminate hears every gesture end.
TEST_F(HostComponentHandlerTest, AControllersMoveIsOneGestureEndedOnceItRests)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Vst::ParamID>> moves; // the parameters moved, turn by turn
        bool told;                                    // the host handed the values back (ToldValueEdit)
        bool terminate;                               // the host lets the plug-in go right after the move
    };
    const std::vector<Case> cases = {
        {"one value", {{4}}, false, false},
        {"values in one turn", {{4, 4, 4}}, false, false},
        {"values across turns", {{4}, {4}, {4}, {4}}, false, false},
        {"two controllers", {{4, 6}, {6}, {4, 6}}, false, false},
        {"values handed back by the host", {{4}, {4, 4}, {4}}, true, false},
        {"the host lets go during the move", {{4}, {4}}, false, true},
    };
    mHandler->SetCurrentValueSource([](Vst::ParamID id) { return 0.1 * id; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHandler->SetHost(nullptr);
        mHandler->SetHost(&mHost);
        const size_t before = mHost.Calls().size();
        std::set<Vst::ParamID> moved;
        for (const auto& turn : c.moves) {
            if (c.told) {
                for (const Vst::ParamID id : turn)
                    mHandler->ToldValueEdit(id, 0.2, true);
                HostSetEnds();
            } else {
                OffTheHostsThread([&] {
                    for (const Vst::ParamID id : turn)
                        mHandler->CurrentValueEdit(id, true);
                });
                Turn();
            }
            moved.insert(turn.begin(), turn.end());
        }
        if (c.terminate) {
            mHandler->HandOverEditsAtTerminate();
        } else {
            // Turns go on until every gesture ended (bounded).
            const auto deadline = std::chrono::steady_clock::now() + kBound;
            while (mHandler->HasRestingGestures() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Turn();
            }
        }
        std::vector<HostHandler::Call> calls = mHost.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(BrokenGestures(calls), "");
        for (const Vst::ParamID id : moved) {
            SCOPED_TRACE(id);
            std::vector<std::string> kinds;
            for (const HostHandler::Call& call : calls)
                if (call.id == id)
                    kinds.push_back(call.kind);
            ASSERT_GE(kinds.size(), 3u);
            EXPECT_EQ(kinds.front(), "begin");
            EXPECT_EQ(kinds.back(), "end");
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), 1) << "one gesture for the whole move";
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "end"), 1);
        }
    }
}
