/*
 * Calls the browser controller's status timer by hand and checks what a tick does before, during
 * and after a fill of the database. A test starts a fill or writes the status rows of another
 * instance, attaches a page, ticks, and then reads the traces: the list refreshes noted by the
 * browser subclass, the counts of the manager and the page, and the tag view once posted work has
 * run. The fill runs in a task of its own, so a test either waits for its end or holds it at a
 * gate. Its result stays untaken until a tick or the loaded view collects it.
 */
#include "BrowserControllerFixture.h"
#include "PostedWork.h"

#include "PresetBrowser/database/recovery/FillOwnership.h"
#include "PresetBrowser/filters/ITagsListView.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <chrono>
#include <future>
#include <thread>

#include <unistd.h>

namespace {

using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::RecordingPresetManager;
using Ondrel::JuceOndrelLib::ITagsListView;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

// A browser whose population runs a step of the test's before the real one,
// and which records its filter-list refreshes.
class StatusTimerBrowser : public PresetBrowserController {
public:
    StatusTimerBrowser(const std::string& path, Ondrel::IPresetManager* manager)
        : PresetBrowserController(path, manager, std::vector<std::string>{"Orvex V3"})
    {
    }
    // The fill's task calls the populateDatabase override and beforeFill, so it has to be stopped
    // while this class's part of the object still exists; in the base destructor that would be too
    // late.
    ~StatusTimerBrowser() override { StopPopulation(); }
    void UpdateSmartFilledControllers(int refilter) override
    {
        listRefreshes.push_back(refilter);
        PresetBrowserController::UpdateSmartFilledControllers(refilter);
    }
    using PresetBrowserController::RequestRefresh;

    // Runs inside the fill's task, so it has to be set before Initialize. If it throws, the real
    // population is skipped and the exception becomes the outcome of the fill.
    std::function<void()> beforeFill;
    // Holds the arguments in call order: 1 after a finished fill or when browsing all, 0 for a
    // requested refresh or a changed counter.
    std::vector<int> listRefreshes;

protected:
    void populateDatabase() override
    {
        if (beforeFill)
            beforeFill();
        PresetBrowserController::populateDatabase();
    }
};

class CountingTagsView : public ITagsListView {
public:
    void RefreshTags(bool rebuild) override { (rebuild ? rebuilds : refreshes) += 1; }
    void SetHighlightedItem(int index, bool on) override { highlight = {index, on}; }
    int rebuilds = 0;
    int refreshes = 0;
    std::pair<int, bool> highlight{-1, false};
};

class PresetBrowserStatusTimerTest : public ::testing::Test {
protected:
    PresetBrowserStatusTimerTest() : mLog({"database"})
    {
        mBrowser = std::make_unique<StatusTimerBrowser>(DatabasePath(), &mManager);
        mManager.browser = mBrowser.get();
        // Posted work is kept in mPosted until a test calls RunPosted, so the tag view changes at
        // a known moment.
        mBrowser->GetTagsController().SetPoster(mPosted.Poster());
        mBrowser->GetTagsController().SetView(&mView);
    }
    std::string DatabasePath() const { return mFolder.Path() + "/db.db3"; }

    // Starts the population and waits until its task has ended, its result
    // not yet taken by a tick.
    void StartAndAwaitFill()
    {
        mBrowser->Initialize(true, true, false);
        ASSERT_TRUE(mBrowser->IsPopulating());
        // Polling with a deadline turns a fill that hangs into a failed assertion instead of an
        // endless wait here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!mBrowser->HasPopulationEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(mBrowser->HasPopulationEnded()) << "the population's task did not end within a minute";
    }
    void AttachPage()
    {
        // The view is not loaded: that would take a finished fill's result
        // before the first tick.
        mBrowser->setBrowserComponent(&mPage);
        mBrowser->listRefreshes.clear();
        mPage.refreshes = 0;
    }
    int RunPosted() { return mPosted.Run(); }
    // Another instance's write of a status row; nullptr removes it.
    void WriteOtherStatus(const std::string& name, const char* value)
    {
        PresetBrowserModel other(DatabasePath());
        if (value == nullptr)
            other.GetDatabase().execute("DELETE FROM Status WHERE name = ?", {name});
        else
            ASSERT_EQ(other.SetStatus(name, value), 0);
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& message : mLog.Messages())
            if (message.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the folder, the recorder and the manager,
    // declared ahead of mBrowser, outlive its destructor, which stops the fill.
    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
    RecordingPresetManager mManager;
    std::unique_ptr<StatusTimerBrowser> mBrowser;
    FakePage mPage;
    CountingTagsView mView;
    PostedWork mPosted;
};

TEST_F(PresetBrowserStatusTimerTest, OnlyTimerZeroTicks)
{
    mBrowser->Initialize(false, false, false);
    AttachPage();
    // The pending request makes a wrong tick visible: had timer 1 been served, the request would
    // be gone and the interval no longer 0.
    mBrowser->RequestRefresh();
    mBrowser->timerCallback(1);
    EXPECT_EQ(mBrowser->GetTimerInterval(), 0);
    EXPECT_TRUE(mBrowser->IsRefreshPending());
    EXPECT_TRUE(mBrowser->listRefreshes.empty());
    mBrowser->timerCallback(0);
    EXPECT_EQ(mBrowser->GetTimerInterval(), PresetBrowserController::kIdleTimerMs);
}

// The first tick after the fill refreshes through the preset manager and the
// tags; the fill's own request waits for a later tick's refresh and query.
TEST_F(PresetBrowserStatusTimerTest, FirstTickAfterTheFill)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Destroys the old browser before the new one is built; plain assignment would build the
        // new one first and have both alive at once.
        mBrowser.reset();
        mBrowser = std::make_unique<StatusTimerBrowser>(DatabasePath() + std::to_string(mode), &mManager);
        mManager.browser = mBrowser.get();
        mManager.filterRefreshes = 0;
        mBrowser->GetTagsController().SetPoster(mPosted.Poster());
        mBrowser->GetTagsController().SetView(&mView);
        mView.rebuilds = 0;
        mBrowser->beforeFill = [this] { mBrowser->RequestRefresh(); };
        StartAndAwaitFill();
        AttachPage();
        mBrowser->GetModel().Settings().scope = mode;

        mBrowser->timerCallback(0);
        EXPECT_FALSE(mBrowser->IsPopulating());
        EXPECT_EQ(mManager.filterRefreshes, 1);
        EXPECT_EQ(mBrowser->listRefreshes, mode == 0 ? std::vector<int>{1} : std::vector<int>{});
        // No request is left pending after this tick although the fill raised one, and the page
        // was not refreshed; that takes the new request and the second tick further down.
        EXPECT_FALSE(mBrowser->IsRefreshPending());
        EXPECT_EQ(mPage.refreshes, 0);
        EXPECT_FALSE(mBrowser->GetTagsController().GetTags().empty());
        EXPECT_EQ(RunPosted(), 1);
        EXPECT_EQ(mView.rebuilds, 1);

        mBrowser->listRefreshes.clear();
        mBrowser->RequestRefresh();
        mBrowser->timerCallback(0);
        EXPECT_EQ(mBrowser->listRefreshes, std::vector<int>{0});
        EXPECT_EQ(mPage.refreshes, 1);
        EXPECT_FALSE(mBrowser->IsRefreshPending());
    }
}

TEST_F(PresetBrowserStatusTimerTest, ARunningFillsRequestIsServed)
{
    std::promise<void> gate;
    // std::function needs a copyable callable, which a shared_future captured by value allows and
    // a plain future would not.
    std::shared_future<void> opened = gate.get_future().share();
    mBrowser->beforeFill = [opened] { opened.wait(); };
    mBrowser->Initialize(true, true, false);
    AttachPage();
    mBrowser->RequestRefresh();
    mBrowser->timerCallback(0);
    EXPECT_TRUE(mBrowser->IsPopulating());
    EXPECT_EQ(mBrowser->listRefreshes, std::vector<int>{0});
    EXPECT_EQ(mPage.refreshes, 1);
    // Without a request a running fill's tick ends at once.
    mBrowser->timerCallback(0);
    EXPECT_EQ(mBrowser->listRefreshes.size(), 1U);
    // Opened only after the checks, so both ticks surely met a running fill.
    gate.set_value();
}

TEST_F(PresetBrowserStatusTimerTest, AFillsExceptionIsLoggedAndTheTicksGoOn)
{
    mBrowser->beforeFill = [] { throw std::runtime_error("the fill broke"); };
    StartAndAwaitFill();
    AttachPage();
    mBrowser->RequestRefresh();
    mBrowser->timerCallback(0);
    EXPECT_TRUE(Logged("Exception caught in PresetBrowserController::timerCallback: the fill broke"));
    EXPECT_FALSE(mBrowser->IsPopulating());
    // A failed fill refreshes neither the manager nor the tags and leaves the request pending, so
    // the next tick serves it as usual with a 0.
    EXPECT_EQ(mManager.filterRefreshes, 0);
    EXPECT_EQ(RunPosted(), 0);
    EXPECT_TRUE(mBrowser->IsRefreshPending());
    mBrowser->timerCallback(0);
    EXPECT_EQ(mBrowser->listRefreshes, std::vector<int>{0});
    EXPECT_EQ(mPage.refreshes, 1);
}

// The view loaded after the fill ended takes the result as the timer would.
TEST_F(PresetBrowserStatusTimerTest, TheLoadedViewTakesTheFillsResult)
{
    // The successful round has to come first: the recorder is not cleared between rounds, so a
    // failure logged earlier would break the check that a good fill logs no such exception.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        mBrowser.reset();
        mBrowser = std::make_unique<StatusTimerBrowser>(DatabasePath() + (fails ? "f" : ""), &mManager);
        mManager.browser = mBrowser.get();
        mManager.filterRefreshes = 0;
        if (fails)
            mBrowser->beforeFill = [] { throw std::runtime_error("no fill"); };
        StartAndAwaitFill();
        EXPECT_NO_THROW(mBrowser->SetViewLoaded(true));
        EXPECT_FALSE(mBrowser->IsPopulating());
        EXPECT_EQ(mManager.filterRefreshes, fails ? 0 : 1);
        EXPECT_EQ(Logged("Exception caught in PresetBrowserController::FinishInitialization: no fill"), fails);
    }
}

// Each step: the counter another instance leaves (nullptr: no row), and
// whether this instance's next tick refreshes its lists.
TEST_F(PresetBrowserStatusTimerTest, AnotherInstancesCounterRefreshesOnce)
{
    mBrowser->Initialize(false, false, false);
    AttachPage();
    struct Step {
        const char* counter;
        bool refreshes;
    };
    // The steps build on each other, as a value is compared with the one seen on the tick before.
    // A removed row counts as a change once, and the second 7 changes nothing, so reordering the
    // steps would alter the expected results.
    const Step steps[] = {
        {"0", false}, {nullptr, true}, {nullptr, false}, {"7", true}, {"7", false}, {"8", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.counter == nullptr ? "no row" : step.counter);
        WriteOtherStatus("UpdateCounter", step.counter);
        mBrowser->listRefreshes.clear();
        mBrowser->timerCallback(0);
        EXPECT_EQ(mBrowser->listRefreshes, step.refreshes ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(mPage.refreshes, 0);
    }
    EXPECT_EQ(mManager.filterRefreshes, 0);
}

// Waiting for another instance that fills: "1" keeps waiting, "0" ends it;
// a counter changed on that tick is stored without a refresh of its own.
TEST_F(PresetBrowserStatusTimerTest, WaitingForAnotherInstancesFill)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        WriteOtherStatus("DBUpdate", "1");
        // The owner row carries this process's own id, which belongs to a running process, with a
        // suffix added. Together with DBUpdate at 1 it keeps Initialize from starting a fill, so
        // both rows must be there before that call.
        WriteOtherStatus(Ondrel::JuceOndrelLib::FillOwnership::kOwnerRow,
                         (std::to_string(::getpid()) + ":other").c_str());
        mBrowser.reset();
        mBrowser = std::make_unique<StatusTimerBrowser>(DatabasePath(), &mManager);
        mManager.browser = mBrowser.get();
        mManager.filterRefreshes = 0;
        mBrowser->Initialize(true, true, false);
        ASSERT_FALSE(mBrowser->IsPopulating());
        AttachPage();
        mBrowser->GetModel().Settings().scope = mode;
        // Gives the first tick a known value to store, so that the 3 written later counts as a
        // change.
        WriteOtherStatus("UpdateCounter", "0");

        mBrowser->timerCallback(0);
        EXPECT_TRUE(mBrowser->IsAwaitingPopulation());
        EXPECT_TRUE(mBrowser->IsDatabaseUpdating());
        EXPECT_EQ(mBrowser->GetTimerInterval(), PresetBrowserController::kOwnerWatchTimerMs);

        WriteOtherStatus("DBUpdate", "0");
        WriteOtherStatus("UpdateCounter", "3");
        mBrowser->timerCallback(0);
        EXPECT_FALSE(mBrowser->IsAwaitingPopulation());
        EXPECT_FALSE(mBrowser->IsDatabaseUpdating());
        EXPECT_EQ(mManager.filterRefreshes, 1);
        EXPECT_EQ(mBrowser->listRefreshes, mode == 0 ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(mBrowser->GetTimerInterval(), PresetBrowserController::kIdleTimerMs);
        // The counter was stored: the next tick sees no change.
        mBrowser->timerCallback(0);
        // Had the 3 not been stored, this tick would add a 0 to the list, giving two entries in
        // mode 0 and one in mode 1.
        EXPECT_EQ(mBrowser->listRefreshes.size(), mode == 0 ? 1U : 0U);
    }
}

TEST_F(PresetBrowserStatusTimerTest, RefreshWhenBrowsingAllOnlyInModeZero)
{
    mBrowser->Initialize(false, false, false);
    AttachPage();
    for (const int mode : {0, 1, 2}) {
        mBrowser->GetModel().Settings().scope = mode;
        mBrowser->listRefreshes.clear();
        // Acts at once, without a tick, and passes 1 as after a fill; scopes 1 and 2 leave the
        // list empty.
        mBrowser->RefreshFiltersWhenBrowsingAll();
        EXPECT_EQ(mBrowser->listRefreshes, mode == 0 ? std::vector<int>{1} : std::vector<int>{}) << mode;
    }
}

} // namespace
