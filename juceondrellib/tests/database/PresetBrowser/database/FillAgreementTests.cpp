// Several plug-in instances in processes of their own on one new database:
// exactly one fills it, the others wait; a filler that is killed or stopped
// is replaced within seconds, and two instances never fill at once.
#include "ChildProcess.h"
#include "PresetFolderFill.h"
#include "TemporaryFolder.h"

#include "PresetBrowser/database/recovery/FillOwnership.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::FillOwnership;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One line of the shared fill log: "start|end|lost|wait <pid> <ms>".
struct FillEvent {
    std::string kind;
    long pid = 0;
    long long ms = 0;
};

class FillAgreementTest : public ::testing::Test {
protected:
    // The folder of the database and its presets: a row of a table takes a folder of its own.
    std::string Root() const { return mFolder.Path() + mRow; }
    std::string Database() const { return Root() + "/db.db3"; }
    std::string FillLog() const { return Root() + "/fill.log"; }
    std::string LogOf(int instance) const { return Root() + "/instance" + std::to_string(instance) + ".log"; }
    // The gate the filler's population is held at (see StartFillerWithTwoWaiting).
    std::string FillGate() const { return Root() + "/fill.gate"; }

    // The gate an instance started by StartHeldBeforeDecision waits at, after its set-up.
    std::string DecideGate(int instance) const { return Root() + "/decide" + std::to_string(instance) + ".gate"; }
    // Starts an instance that makes or checks the tables and is then held before its decision
    // whether to fill; returns once it is held (0 on failure, with the reason).
    pid_t StartHeldBeforeDecision(int instance, const std::vector<std::string>& hold = {})
    {
        ::setenv("ORVEX_DECIDE_GATE", DecideGate(instance).c_str(), 1);
        const pid_t pid = StartInstance(instance, hold);
        ::unsetenv("ORVEX_DECIDE_GATE");
        if (pid <= 0 || !WaitFor([&] { return std::filesystem::exists(DecideGate(instance) + ".held"); }, 60)) {
            ADD_FAILURE() << "instance " << instance << " was not held before its decision";
            return 0;
        }
        return pid;
    }
    void OpenDecideGate(int instance) const { std::ofstream(DecideGate(instance)) << "open\n"; }

    pid_t StartInstance(int instance, const std::vector<std::string>& hold = {})
    {
        std::vector<std::string> arguments{OrvexTest::BuildTreePath(ORVEX_BROWSER_INSTANCE), Database(),
                                           LogOf(instance), FillLog(), "60"};
        arguments.insert(arguments.end(), hold.begin(), hold.end());
        const pid_t pid = ChildProcess::Start(arguments);
        mStarted.push_back(pid);
        return pid;
    }
    void OpenFillGate() const { std::ofstream(FillGate()) << "open\n"; }
    // A test that failed half-way may leave an instance running or stopped, which would hold the test
    // runner's output open: every child not yet waited for is killed and reaped.
    void TearDown() override
    {
        for (const pid_t pid : mStarted) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }
    std::vector<FillEvent> Events() const
    {
        std::vector<FillEvent> events;
        for (const std::string& line : ChildProcess::Lines(FillLog())) {
            std::istringstream fields(line);
            FillEvent event;
            fields >> event.kind >> event.pid >> event.ms;
            events.push_back(event);
        }
        return events;
    }
    std::vector<FillEvent> EventsOf(const std::string& kind) const
    {
        std::vector<FillEvent> found;
        for (const FillEvent& event : Events())
            if (event.kind == kind)
                found.push_back(event);
        return found;
    }
    // Read by a connection of the test's own, as a further instance would.
    std::string Text(const std::string& sql)
    {
        PresetBrowserModel model(Database());
        std::string text;
        model.GetDatabase().execute(sql, Database::RowToText, &text);
        return text;
    }
    int PresetCount()
    {
        const std::string count = Text("SELECT COUNT(*) FROM Preset_Id");
        return count.empty() ? 0 : std::stoi(count);
    }
    template <typename Condition>
    static bool WaitFor(Condition condition, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void ExpectCleanLogs(int instances) const
    {
        for (int instance = 0; instance < instances; ++instance) {
            const std::string text = ChildProcess::Text(LogOf(instance));
            EXPECT_EQ(text.find("database is locked"), std::string::npos) << text.substr(0, 4000);
            EXPECT_EQ(text.find("error code 5 "), std::string::npos) << instance;
            EXPECT_EQ(text.find("error code 6 "), std::string::npos) << instance;
        }
    }
    // Stops the process outside a write transaction: a process stopped while
    // it holds the writer lock would keep every other writer out. The held
    // filler's heartbeat still writes every second, so the filler is stopped
    // first and then probed: stopped inside a write, it is resumed for a moment
    // and stopped again, however slowly or quickly the machine runs it.
    // stoppedAt: the time taken just before the stop that held.
    void StopOutsideATransaction(pid_t pid, long long& stoppedAt)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            stoppedAt = NowMs();
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the filler ended before it could be stopped";
            PresetBrowserModel probe(Database(), 0);
            if (probe.GetDatabase().execute("BEGIN IMMEDIATE") == 0) {
                probe.GetDatabase().execute("ROLLBACK");
                return;
            }
            ::kill(pid, SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "the filler kept the writer lock";
    }
    // The time of the owner row, written by the owner's heartbeat.
    long long HeartbeatSeconds()
    {
        const std::string time = Text(std::string("SELECT timestamp FROM Status WHERE name = '") +
                                      FillOwnership::kOwnerRow + "'");
        return time.empty() ? 0 : std::stoll(time);
    }

    // 10,000 presets, one instance filling them and two waiting on it;
    // returns once the filler is held in its folder loop, after kHeldAt files,
    // and both others wait on it (0 on failure, with the reason). The
    // filler goes on once the gate is opened: however slowly a busy machine
    // runs the test, the filler is met part-way.
    pid_t StartFillerWithTwoWaiting()
    {
        PresetFolderFill::WriteBanks(Root(), 40, 250);
        const pid_t filler = StartInstance(0, {std::to_string(kHeldAt + 1), FillGate()});
        if (filler <= 0 || !WaitFor([&] { return std::filesystem::exists(FillGate() + ".held"); }, 60)) {
            ADD_FAILURE() << "the filler was not held in its folder loop";
            return 0;
        }
        mWaiting[0] = StartInstance(1);
        mWaiting[1] = StartInstance(2);
        if (!WaitFor([&] { return EventsOf("wait").size() == 2; }, 60)) {
            ADD_FAILURE() << "the two other instances did not wait on the filler";
            return 0;
        }
        return filler;
    }

    static constexpr int kPresets = 40 * 250;
    // The files the filler reads before it is held: a tenth of them.
    static constexpr int kHeldAt = 1000;
    TemporaryFolder mFolder;
    std::string mRow;
    pid_t mWaiting[2] = {-1, -1};
    std::vector<pid_t> mStarted;
};

TEST_F(FillAgreementTest, TwoInstancesStartedTogetherFillOnce)
{
    PresetFolderFill::WriteBanks(Root(), 4, 50);
    const pid_t first = StartInstance(0);
    const pid_t second = StartInstance(1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(ChildProcess::Wait(first), 0);
    EXPECT_EQ(ChildProcess::Wait(second), 0);

    EXPECT_EQ(EventsOf("start").size(), 1U);
    EXPECT_EQ(EventsOf("end").size(), 1U);
    for (int instance = 0; instance < 2; ++instance)
        EXPECT_EQ(ChildProcess::Lines(LogOf(instance) + ".result"), std::vector<std::string>{"presets 200"});
    ExpectCleanLogs(2);
}

// One step of an instance's start, in the order a row takes them.
enum class StartStep {
    kSetUp,        // started: it makes or checks the tables, then is held before its decision
    kSetUpHeld,    // the same, and a filling it begins is held at its 51st file
    kDecide,       // let go: it decides, fills or waits on another's filling
    kDecideToEnd,  // let go, and waited for until it ends
    kDecideToWait, // let go, and waited for until it waits on another's filling
    kKillHeldFill, // the instance held at its 51st file is killed there
};
struct StartOrder {
    const char* name;
    std::vector<std::pair<StartStep, int>> steps;
    int instances;
    int fillsBegun; // a killed filling is begun again by another instance
};

// Instances started on one new database, their set-ups and decisions met in
// each order: whichever made the tables, the files are read in exactly once
// (once more only after a filling that was killed), and every instance ends
// with every preset listed.
TEST_F(FillAgreementTest, InstancesStartedInEachOrderOfTheirStepsFillOnce)
{
    using S = StartStep;
    const std::vector<StartOrder> orders = {
        {"the maker of the tables decides first", {{S::kSetUp, 0}, {S::kSetUp, 1}, {S::kDecideToEnd, 0}, {S::kDecideToEnd, 1}}, 2, 1},
        {"the maker decides after the other's filling ended", {{S::kSetUp, 0}, {S::kSetUp, 1}, {S::kDecideToEnd, 1}, {S::kDecideToEnd, 0}}, 2, 1},
        {"both decide together", {{S::kSetUp, 0}, {S::kSetUp, 1}, {S::kDecide, 1}, {S::kDecide, 0}}, 2, 1},
        {"the maker decides while the other fills", {{S::kSetUp, 0}, {S::kSetUpHeld, 1}, {S::kDecide, 1}, {S::kDecideToWait, 0}}, 2, 1},
        {"the second set up after the first's filling ended", {{S::kSetUp, 0}, {S::kDecideToEnd, 0}, {S::kSetUp, 1}, {S::kDecideToEnd, 1}}, 2, 1},
        {"three, the maker last", {{S::kSetUp, 0}, {S::kSetUp, 1}, {S::kSetUp, 2}, {S::kDecideToEnd, 2}, {S::kDecideToEnd, 1}, {S::kDecideToEnd, 0}}, 3, 1},
        {"three, two deciding together after the first's filling", {{S::kSetUp, 0}, {S::kSetUp, 1}, {S::kSetUp, 2}, {S::kDecideToEnd, 1}, {S::kDecide, 0}, {S::kDecide, 2}}, 3, 1},
        {"the other's filling killed part-way, the maker takes it over", {{S::kSetUp, 0}, {S::kSetUpHeld, 1}, {S::kDecide, 1}, {S::kKillHeldFill, 1}, {S::kDecideToEnd, 0}}, 2, 2},
        {"the maker's filling killed part-way, the other takes it over", {{S::kSetUpHeld, 0}, {S::kSetUp, 1}, {S::kDecide, 0}, {S::kKillHeldFill, 0}, {S::kDecideToEnd, 1}}, 2, 2},
        {"three, the first filling killed, two deciding after", {{S::kSetUpHeld, 0}, {S::kSetUp, 1}, {S::kSetUp, 2}, {S::kDecide, 0}, {S::kKillHeldFill, 0}, {S::kDecide, 2}, {S::kDecide, 1}}, 3, 2},
    };
    for (const StartOrder& order : orders) {
        SCOPED_TRACE(order.name);
        mRow = "/" + std::to_string(&order - orders.data());
        std::filesystem::create_directory(Root());
        mStarted.clear();
        PresetFolderFill::WriteBanks(Root(), 4, 50);
        std::vector<pid_t> pids(static_cast<size_t>(order.instances), 0);
        std::vector<bool> reaped(static_cast<size_t>(order.instances), false);
        int killed = -1;
        for (const auto& [step, instance] : order.steps) {
            pid_t& pid = pids[static_cast<size_t>(instance)];
            if (step == S::kSetUp || step == S::kSetUpHeld) {
                pid = step == S::kSetUp ? StartHeldBeforeDecision(instance)
                                        : StartHeldBeforeDecision(instance, {"51", FillGate()});
            } else if (step == S::kKillHeldFill) {
                ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(FillGate() + ".held"); }, 60));
                ::kill(pid, SIGKILL);
                EXPECT_EQ(ChildProcess::Wait(pid), -1);
                reaped[static_cast<size_t>(instance)] = true;
                killed = instance;
                // The others' fillings go on past the file.
                OpenFillGate();
            } else {
                OpenDecideGate(instance);
                if (step == S::kDecideToEnd) {
                    EXPECT_EQ(ChildProcess::Wait(pid), 0) << "instance " << instance;
                    reaped[static_cast<size_t>(instance)] = true;
                }
                if (step == S::kDecideToWait) {
                    EXPECT_TRUE(WaitFor([&] { return !EventsOf("wait").empty(); }, 60)) << "instance " << instance;
                }
            }
            ASSERT_GT(pid, 0);
        }
        OpenFillGate();
        for (int instance = 0; instance < order.instances; ++instance) {
            if (instance == killed)
                continue;
            if (!reaped[static_cast<size_t>(instance)]) {
                EXPECT_EQ(ChildProcess::Wait(pids[static_cast<size_t>(instance)]), 0) << "instance " << instance;
            }
            EXPECT_EQ(ChildProcess::Lines(LogOf(instance) + ".result"), std::vector<std::string>{"presets 200"})
                << "instance " << instance;
        }
        EXPECT_EQ(EventsOf("start").size(), static_cast<size_t>(order.fillsBegun));
        EXPECT_EQ(EventsOf("end").size(), 1U);
        EXPECT_EQ(PresetCount(), 200);
        EXPECT_EQ(Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
        ExpectCleanLogs(order.instances);
        TearDown();
        mStarted.clear();
    }
}

// A filler of 10,000 presets dies in its folder loop: of the two instances
// waiting on it exactly one takes over, because its process is gone (its
// heartbeat is made to look fresh for an hour), and finishes the filling.
TEST_F(FillAgreementTest, AKilledFillerIsReplacedByOneWaitingInstance)
{
    const pid_t filler = StartFillerWithTwoWaiting();
    ASSERT_GT(filler, 0);
    const pid_t* waiting = mWaiting;
    ASSERT_LE(PresetCount(), kHeldAt) << "the held filler went on";
    // Taken before the kill: a test stalled after it still measures from the death.
    const long long killedAt = NowMs();
    ::kill(filler, SIGKILL);
    {
        PresetBrowserModel model(Database());
        EXPECT_EQ(model.GetDatabase().execute("UPDATE Status SET timestamp = timestamp + 3600 WHERE name = ? AND "
                                              "value LIKE ?",
                                              {std::string(FillOwnership::kOwnerRow), std::to_string(filler) + ":%"}),
                  0);
    }
    EXPECT_EQ(ChildProcess::Wait(filler), -1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ChildProcess::Wait(waiting[i]), 0);

    const std::vector<FillEvent> starts = EventsOf("start");
    ASSERT_EQ(starts.size(), 2U);
    EXPECT_EQ(starts[0].pid, filler);
    EXPECT_NE(starts[1].pid, filler);
    // Never two at once: the taker starts after the filler's death.
    EXPECT_GE(starts[1].ms, killedAt - 50);
    const std::vector<FillEvent> ends = EventsOf("end");
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(ends[0].pid, starts[1].pid);

    EXPECT_EQ(PresetCount(), kPresets);
    EXPECT_EQ(Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_EQ(FillOwnership::ProcessIdOf(Text("SELECT value FROM Status WHERE name = 'DBUpdateOwner'")),
              starts[1].pid);
    ExpectCleanLogs(3);
}

// A stopped filler's heartbeat ages: one waiting instance takes over; the
// stopped one, resumed, finds it is no longer the owner and writes nothing.
TEST_F(FillAgreementTest, AStoppedFillerIsReplacedAndStopsWhenResumed)
{
    const pid_t filler = StartFillerWithTwoWaiting();
    ASSERT_GT(filler, 0);
    const pid_t* waiting = mWaiting;
    long long stoppedAt = 0;
    StopOutsideATransaction(filler, stoppedAt);
    ASSERT_FALSE(HasFatalFailure());
    // The stopped filler beats no more: this is its last heartbeat.
    const long long lastBeat = HeartbeatSeconds();
    ASSERT_LE(PresetCount(), kHeldAt) << "the held filler went on";
    EXPECT_EQ(EventsOf("start").size(), 1U) << "a live filler was replaced";
    EXPECT_LE(stoppedAt / 1000 - lastBeat, static_cast<long long>(FillOwnership::kStaleSeconds))
        << "a live filler's heartbeat was stale";
    ASSERT_TRUE(WaitFor([&] { return EventsOf("start").size() == 2; }, 30))
        << "no waiting instance took the stopped filler's place";
    const FillEvent taker = EventsOf("start")[1];
    EXPECT_NE(taker.pid, filler);
    // The heartbeat had to age first: a busy machine may have let it age a
    // little before the stop already, so the rule is measured from the beat.
    EXPECT_GT(taker.ms, (lastBeat + static_cast<long long>(FillOwnership::kStaleSeconds)) * 1000);
    EXPECT_GE(taker.ms, stoppedAt);
    // Resumed and let go on, the filler finds it lost the filling by itself.
    OpenFillGate();
    ::kill(filler, SIGCONT);

    EXPECT_EQ(ChildProcess::Wait(filler), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ChildProcess::Wait(waiting[i]), 0);
    EXPECT_EQ(EventsOf("start").size(), 2U);
    const std::vector<FillEvent> lost = EventsOf("lost");
    ASSERT_EQ(lost.size(), 1U);
    EXPECT_EQ(lost[0].pid, filler);
    const std::vector<FillEvent> ends = EventsOf("end");
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(ends[0].pid, taker.pid);
    EXPECT_NE(ChildProcess::Text(LogOf(0)).find("writes nothing more"), std::string::npos);

    EXPECT_EQ(PresetCount(), kPresets);
    EXPECT_EQ(Text("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_EQ(FillOwnership::ProcessIdOf(Text("SELECT value FROM Status WHERE name = 'DBUpdateOwner'")), taker.pid);
    ExpectCleanLogs(3);
}

} // namespace
