// The parameter and designer filters over a real database: matches, the
// CSV file, and the browser's rows they replace.
#include "SoundDesignToolFixture.h"

#include "SoundDesignManager/window/DesignerFilter.h"
#include "SoundDesignManager/window/ParameterFilter.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace {

using namespace SoundDesignTesting;
using Ondrel::JuceOndrelLib::SoundDesignManager::DesignerFilter;
using Ondrel::JuceOndrelLib::SoundDesignManager::ParameterFilter;
using Ondrel::JuceOndrelLib::SoundDesignManager::Success;
using Ondrel::JuceOndrelLib::SoundDesignManager::Warning;

// Keeps mPage attached to the browser for the whole of each test, so that refreshes and selections
// caused by a filter are recorded there, and gives the manager an export folder of its own under
// Root().
class ResultListFiltersTest : public SoundDesignToolFixture {
protected:
    ResultListFiltersTest()
    {
        // An exception leaving the fixture's constructor would fail the test before its body runs,
        // so it is swallowed here.
        try {
            mBrowser->setBrowserComponent(&mPage);
        } catch (const std::exception&) {
            // A page without filter lists is still attached.
        }
        mManager.exportFolder = Root() + "/export";
        fs::create_directories(mManager.exportFolder);
    }
    // mPage belongs to this class and is destroyed right after this body, before the base class,
    // so the browser has to let go of it here.
    ~ResultListFiltersTest() override { mBrowser->ClearBrowserComponent(); }

    // Returns the path of the stored file. With another key the preset lacks CUTOFF, and then
    // neither == nor != on CUTOFF matches it.
    std::string WithCutoff(const std::string& name, float value, const std::string& key = "CUTOFF")
    {
        PresetData record = Record(name);
        record.parameters = {{key, value}};
        return Add(record);
    }
    // The comparison is a code as ComparisonOfOperator returns it: 0 asks for equal values, 5 for
    // unequal ones.
    void Filter(const std::string& name, int comparison, float value)
    {
        RunHere([=](SoundDesignerModeController& c) { ParameterFilter::FilterPresetsByParameter(c, name, comparison, value); });
    }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const auto& row : mBrowser->GetModel().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }
    // A file that cannot be opened gives no lines, so callers assert the count before they index.
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    RecordingPage mPage;
};

TEST(ParameterComparisons, CodesAndExactComparisons)
{
    // Text that is no known operator gives -1, even "=", which is only a part of valid ones.
    const std::vector<std::pair<std::string, int>> codes = {{"==", 0}, {"<=", 1}, {">=", 2}, {"<", 3},
                                                            {">", 4},  {"!=", 5}, {"=", -1}, {"New", -1}};
    for (const auto& [op, code] : codes)
        EXPECT_EQ(ParameterFilter::ComparisonOfOperator(op), code) << op;
    // This literal lands two float steps above 0.5, so any tolerance in Compare would make the
    // equality checks below fail.
    const float above = 0.5000001F;
    EXPECT_TRUE(ParameterFilter::Compare(0.5F, 0, 0.5F));
    EXPECT_FALSE(ParameterFilter::Compare(above, 0, 0.5F));
    EXPECT_FALSE(ParameterFilter::Compare(0.5F, 5, 0.5F));
    EXPECT_TRUE(ParameterFilter::Compare(above, 5, 0.5F));
    EXPECT_TRUE(ParameterFilter::Compare(0.5F, 1, 0.5F));
    EXPECT_TRUE(ParameterFilter::Compare(0.5F, 2, 0.5F));
    EXPECT_FALSE(ParameterFilter::Compare(0.5F, 3, 0.5F));
    EXPECT_TRUE(ParameterFilter::Compare(above, 4, 0.5F));
    // A code past the last one matches nothing, even for equal values.
    EXPECT_FALSE(ParameterFilter::Compare(0.5F, 6, 0.5F));
}

TEST_F(ResultListFiltersTest, AnEmptySelectionMatchesNothing)
{
    Filter("CUTOFF", 0, 0.5F);
    EXPECT_EQ(mTexts.front(), "Filtering all the presets for the parameter CUTOFF");
    EXPECT_EQ(StatusText(), "No preset match");
    EXPECT_EQ(StatusKind(), Warning);
    // Without a match the page is left alone; a refresh happens only when rows are replaced.
    EXPECT_EQ(mPage.refreshes, 0);
}

TEST_F(ResultListFiltersTest, MatchesReplaceTheRowsAndGoToTheCsvFile)
{
    // A, C and F hold exactly 0.5 and should match. B is slightly above, D has another parameter,
    // and E becomes unreadable. F comes after E to show that a bad file is skipped and does not
    // end the filter.
    WithCutoff("A", 0.5F);
    WithCutoff("B", 0.5000001F);
    WithCutoff("C", 0.5F);
    WithCutoff("D", 0.5F, "RESONANCE");
    const std::string e = WithCutoff("E", 0.5F);
    WithCutoff("F", 0.5F);
    Spoil(e);
    // Two rows are selected but three presets match, so the selection does not narrow the filter.
    // It must be empty afterwards, because its indices referred to the rows that were replaced.
    mBrowser->GetModel().SelectedRows() = {0, 1};
    Filter("CUTOFF", 0, 0.5F);
    EXPECT_EQ(StatusText(), "3 presets match. See the result list");
    EXPECT_EQ(StatusKind(), Success);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "C", "F"}));
    EXPECT_TRUE(mBrowser->GetModel().SelectedRows().empty());
    EXPECT_EQ(mPage.selectedRow, -1);
    EXPECT_GE(mPage.refreshes, 1);
    EXPECT_FALSE(mPage.lastReselect);
    const std::vector<std::string> lines = Lines(mManager.exportFolder + "/CUTOFF.csv");
    // One header and one line for each of the three matches.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "Preset,Value");
    EXPECT_EQ(lines[1], fs::canonical(PathOf("A")).string() + ",0.5");
    EXPECT_EQ(mController->mExportFolder, mManager.exportFolder);

    // B is not among the rows A, C and F, yet it is found, so a filter starts again from all
    // listed presets and not from the previous result. D stays out because it has no CUTOFF to
    // compare.
    Filter("CUTOFF", 5, 0.5F);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"B"}));
    const std::vector<std::string> again = Lines(mManager.exportFolder + "/CUTOFF.csv");
    // Two lines, not more, show that the second run overwrote the file of the same name.
    ASSERT_EQ(again.size(), 2U);
    // The value is written rounded: B holds 0.5000001 and is listed as 0.5, although it matched as
    // unequal to 0.5.
    EXPECT_EQ(again[1], fs::canonical(PathOf("B")).string() + ",0.5");
}

TEST_F(ResultListFiltersTest, APresetWithoutADatabaseRowIsLeftOut)
{
    const std::string a = WithCutoff("A", 0.5F);
    const std::string b = WithCutoff("B", 0.5F);
    UseResultList({a, b});
    // Only the row goes; the file of B stays on disk and still holds a matching value.
    mBrowser->GetModel().GetDatabase().execute("DELETE FROM Preset_Id WHERE file_path = ?", {b});
    Filter("CUTOFF", 0, 0.5F);
    EXPECT_EQ(StatusText(), "1 presets match. See the result list");
}

TEST_F(ResultListFiltersTest, HostPresetsAreComparedInTheFirstSlotHoldingTheParameter)
{
    PresetData first = Record("First");
    // The first slot decides. For 0.25, First matches in slot 1, and Second in slot 2 because its
    // slot 1 lacks the parameter. For 0.75, First fails although slot 2 holds that value, since
    // slot 1 was found first.
    first.parameters = {{"_Slot1_CUTOFF", 0.25F}, {"_Slot2_CUTOFF", 0.75F}};
    PresetData second = Record("Second");
    second.parameters = {{"_Slot2_CUTOFF", 0.25F}};
    PresetData plain = Record("Plain");
    // A key without a slot prefix is not considered while host presets are selected.
    plain.parameters = {{"CUTOFF", 0.25F}};
    Add(first);
    Add(second);
    Add(plain);
    mController->mHostInstrumentSelection = true;
    Filter("CUTOFF", 0, 0.25F);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"First", "Second"}));
    Filter("CUTOFF", 0, 0.75F);
    EXPECT_EQ(StatusText(), "No preset match");
}

class DesignerFilterTest : public ResultListFiltersTest {
protected:
    void AddFactory(const std::string& name, const std::string& designer, const std::string& bank = kBank)
    {
        PresetData record = Record(name, bank);
        record.id.isFactory = true;
        record.id.soundDesigner = designer;
        Add(record);
    }
    void FilterBy(const std::string& designer)
    {
        RunHere([designer](SoundDesignerModeController& c) { DesignerFilter::FilterPresetsByDesigner(c, designer); });
    }
};

TEST_F(DesignerFilterTest, AllListsEveryPresetAndNamesMatchExactly)
{
    AddFactory("A", "Anna");
    AddFactory("B", "bob");
    AddFactory("C", "Anna", "Other Pack");
    // The expected order is taken from the controller, so the test does not assume how presets are
    // sorted.
    std::vector<std::string> all;
    for (const PresetDataId& identity : mController->GetAllPresets())
        all.push_back(identity.name);
    ASSERT_EQ(all.size(), 3U);
    mTexts.clear();
    FilterBy("ALL");
    EXPECT_EQ(mTexts.front(), "Filtering all the presets with sound designer ALL");
    EXPECT_EQ(RowNames(), all);
    EXPECT_EQ(StatusText(), "3 presets match. See the result list");
    EXPECT_EQ(mPage.selectedRow, -1);

    FilterBy("Anna");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "C"}));
    // Names are case-sensitive, and a filter without a match keeps the rows of the one before.
    FilterBy("anna");
    EXPECT_EQ(StatusText(), "No preset match");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "C"}));
    FilterBy("bob");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"B"}));
}

// Run on the worker while the message thread dispatches: the rows and the
// page are replaced while the worker holds the message-manager lock.
class LockedFiltersTest : public DesignerFilterTest {
protected:
    // Runs the task on the worker and dispatches messages here until it has finished. The worker
    // gets the message-manager lock only if this thread keeps dispatching, so a plain wait would
    // deadlock. Returns false after 30 seconds.
    bool RunOnWorker(const SoundDesignerModeController::Task& task)
    {
        mController->RunTask(task, true);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mController->GetTaskState() != Ondrel::JuceOndrelLib::SoundDesignManager::Finished) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // With true the call returns at once when the queue is empty; the short sleep then
            // avoids a busy loop.
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mController->WindUpFinishedTask();
        return true;
    }
    // Makes the test's thread the JUCE message thread while the fixture lives.
    juce::ScopedJuceInitialiser_GUI mGui;
};

TEST_F(LockedFiltersTest, BothFiltersReplaceTheRowsUnderTheLock)
{
    AddFactory("A", "Anna");
    AddFactory("B", "bob");
    SoundDesignerModeController& controller = *mController;
    ASSERT_TRUE(RunOnWorker([&controller] { DesignerFilter::FilterPresetsByDesigner(controller, "bob"); }));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(mPage.refreshedUnderLock);
    EXPECT_FALSE(mPage.refreshedOnMessageThread);

    // The first filter left the flag set, so it is cleared to prove that the second one refreshes
    // under the lock too.
    mPage.refreshedUnderLock = false;
    ASSERT_TRUE(RunOnWorker([&controller] { ParameterFilter::FilterPresetsByParameter(controller, "CUTOFF", 0, 0.5F); }));
    // AddFactory sets no parameters, so both matches rest on the CUTOFF of 0.5 that comes with
    // Record.
    EXPECT_EQ(StatusText(), "2 presets match. See the result list");
    EXPECT_TRUE(mPage.refreshedUnderLock);
}

} // namespace
