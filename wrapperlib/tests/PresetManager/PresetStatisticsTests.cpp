// The preset manager's statistics document: preset usage events, events and
// merge patches from elsewhere, and the session summary at terminate.
#include "ControllerStateTestSupport.h"

#include "PresetManager/PresetManager.h"
#include "PresetManager/UsageStatistics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Ondrel::PresetData;
using Ondrel::WrapperLib::PresetManager;

namespace {

// Starts a controller for each test and reads its statistics back as JSON copies, so a result
// taken earlier does not change when later events are added.
class PresetStatistics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the start, so the level already holds for what the controller logs while
        // starting.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("stats", CLog::kDebug);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // controller that did not start.
        ASSERT_TRUE(mController.Start());
    }
    PresetManager& Manager() const { return *mController.Get().GetPresetManager(); }
    static PresetData Preset(const char* name, int32_t instrument)
    {
        PresetData preset;
        preset.id.name = name;
        preset.id.bank = "Bank";
        preset.id.type = "Pad";
        preset.id.instrumentId = instrument;
        return preset;
    }
    nlohmann::json Events() const
    {
        // The lookup needs the contains() check: on a const document, operator[] with a missing
        // key is undefined. A session without events therefore reads as an empty array.
        const nlohmann::json document = Manager().GetSessionStatistics();
        return document.contains("Events") ? document["Events"] : nlohmann::json::array();
    }

    // Declared before the controller and so destroyed after it: the recorder is still alive while
    // the controller is torn down.
    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
};

TEST_F(PresetStatistics, EachPresetThatStopsBeingCurrentAddsItsUsage)
{
    Manager().SetCurrentPreset(Preset("First", 5), "", 0);
    EXPECT_EQ(Events().size(), 0u);
    Manager().SetCurrentPreset(Preset("Second", 5), "", 0);
    ASSERT_EQ(Events().size(), 1u);
    // A copy, because Events() returns a temporary and a reference into it would dangle after this
    // statement.
    const nlohmann::json event = Events()[0];
    EXPECT_EQ(event["Category"], "Preset");
    EXPECT_EQ(event["Event"], "Loaded");
    EXPECT_EQ(event["rev"], 2);
    EXPECT_EQ(event["preset_name"], "First");
    EXPECT_EQ(event["type_name"], "Pad");
    // A string, unlike rev and ts. The next preset follows at once, so the expected period is zero
    // seconds.
    EXPECT_EQ(event["time_used_s"], "0");
    EXPECT_TRUE(event["ts"].is_number_integer());

    // A preset of no instrument adds nothing, but its successor's period starts.
    Manager().SetCurrentPreset(Preset("Nothing", 0), "", 0);
    // The second entry is the usage of "Second", added when the preset with instrument 0 replaced
    // it.
    EXPECT_EQ(Events().size(), 2u);
    Manager().SetCurrentPreset(Preset("Third", 5), "", 0);
    EXPECT_EQ(Events().size(), 2u);
    Manager().SetCurrentPreset(Preset("Fourth", 5), "", 0);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[2]["preset_name"], "Third");
}

TEST_F(PresetStatistics, EventsAndMergePatches)
{
    // The contents clash with the event's own fields: "Event" must end up as "Convert" and ts as a
    // positive time, while the unrelated "kept" passes through.
    Manager().AddStatisticsEvent("Multi", "Convert", {{"Event", "mine"}, {"ts", -1}, {"kept", 7}}, 3);
    Manager().AddStatisticsEvent("Gui", "Open", 1);
    Manager().AddStatisticsEvent("Gui", "Text", "hello", 1);
    const nlohmann::json events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["Event"], "Convert");
    EXPECT_EQ(events[0]["kept"], 7);
    EXPECT_GT(events[0]["ts"].get<int64_t>(), 0);
    EXPECT_EQ(events[1].size(), 4u);
    EXPECT_EQ(events[2]["content"], "hello");

    Manager().MergeStatistics({{"extra", 1}, {"gone", 2}});
    // In a JSON merge patch a null value removes the member instead of storing null.
    Manager().MergeStatistics({{"gone", nullptr}});
    EXPECT_FALSE(Manager().GetSessionStatistics().contains("gone"));
    EXPECT_EQ(Manager().GetSessionStatistics()["extra"], 1);

    // A merge patch replaces anything that is not an object as a whole, so the list of three
    // events becomes a string and the next event has nothing to be appended to.
    Manager().MergeStatistics({{"Events", "not a list"}});
    const nlohmann::json before = Manager().GetSessionStatistics();
    Manager().AddStatisticsEvent("Gui", "Lost", 1);
    EXPECT_EQ(Manager().GetSessionStatistics(), before);
    EXPECT_TRUE(mLog.Contains("Error while adding stats null : "));
}

TEST_F(PresetStatistics, TerminateAddsTheSessionSummary)
{
    mController.Get().terminate();
    const nlohmann::json summary = Manager().GetSessionStatistics()["session_data"];
    EXPECT_TRUE(summary["duration_s"].is_number_integer());
    EXPECT_EQ(summary["rev"], 2);
    // rfind with position 0 tests for a prefix: it can match only at the start of the text.
    EXPECT_EQ(summary["os"].get<std::string>().rfind("Linux ", 0), 0u);
    EXPECT_EQ(summary["is_64"], true);
    EXPECT_TRUE(summary["Date"].is_string());
    EXPECT_EQ(summary["Date"].get<std::string>().find('\n'), std::string::npos);
    EXPECT_GE(summary["cpu_logical_nb"].get<int64_t>(), 1);
    EXPECT_GE(summary["cpu_physical_nb"].get<int64_t>(), 1);
    EXPECT_GT(summary["ram_mb"].get<int64_t>(), 0);
    // Only the presence of these two is checked, since their values depend on the machine.
    EXPECT_TRUE(summary.contains("cpu_name") && summary.contains("cpu_speed_mhz"));
}

} // namespace

// Nothing sends the document: a long session keeps only the newest events.
TEST(UsageStatisticsEvents, OnlyTheNewestEventsAreKept)
{
    Ondrel::WrapperLib::UsageStatistics statistics;
    const size_t limit = Ondrel::WrapperLib::UsageStatistics::kMaxEvents;
    // Numbers the events 0 to limit + 4. Five more than fit means that 0 to 4 are dropped, leaving
    // 5 at the front and limit + 4 at the back.
    for (size_t n = 0; n < limit + 5; ++n)
        statistics.AddEvent("Preset", "Loaded", {{"n", n}}, 2);
    const nlohmann::json& events = statistics.Document()["Events"];
    ASSERT_EQ(events.size(), limit);
    EXPECT_EQ(events.front()["n"], 5);
    EXPECT_EQ(events.back()["n"], limit + 4);
}
