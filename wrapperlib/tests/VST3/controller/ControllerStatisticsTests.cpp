// The usage record the start-up merges into the preset manager's session statistics.
#include "ControllerStateTestSupport.h"

#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/SessionStatistics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using Ondrel::WrapperLib::SessionStatistics;

namespace {

std::string ExecutableName()
{
    const std::string path = GetHostFullPath();
    return path.substr(path.rfind('/') + 1);
}

TEST(SessionStatisticsRecord, HostIsTheKindsNameOrTheExecutablesFileName)
{
    struct Case {
        int32_t kind;
        const char* path;
        const char* host;
    };
    const Case cases[] = {
        {21, "/usr/bin/reaper", "Reaper"},
        {4, "/opt/Live/Live", "Ableton Live"},
        {0, "/opt/tools/SomeHost", "SomeHost"},
        {0, "NoFolder", "NoFolder"},
        {0, "", ""},
        {47, "/x/Waveform", "Waveform"},
        {48, "/x/Future", "Future"}, // beyond the names: the file name
    };
    for (const Case& c : cases) {
        SessionStatistics statistics{"3.0.0.1", "VST2 Wrapper", c.kind, c.path, "Petrel mkII"};
        const nlohmann::json expected = {{"session_data",
                                          {{"AppName", "Orvex V3"},
                                           {"Version_Id", "3.0.0.1"},
                                           {"wrapper", "VST2 Wrapper"},
                                           {"host", c.host},
                                           {"controller", "Petrel mkII"},
                                           {"rev", 2}}}};
        EXPECT_EQ(statistics.ToJson(), expected) << c.path;
        EXPECT_TRUE(statistics.ToJson()["session_data"]["rev"].is_number_integer());
    }
}

TEST(ControllerStatistics, StartUpMergesTheSessionRecordIntoThePresetManager)
{
    ControllerLogRecorder log;
    InstrumentContentsCopy contents;
    StateTestController controller;
    ASSERT_TRUE(controller.Start());
    Ondrel::WrapperLib::PresetManager* manager = controller.Get().GetPresetManager();
    ASSERT_NE(manager, nullptr);
    const nlohmann::json expected = {{"session_data",
                                      {{"AppName", "Orvex V3"},
                                       {"Version_Id", "3.0.0.1"},
                                       {"wrapper", "Orvex State Host"},
                                       {"host", ExecutableName()}, // an unknown host: the test binary
                                       {"controller", controller.Get().GetChosenMidiControllerName()},
                                       {"rev", 2}}}};
    EXPECT_EQ(manager->GetSessionStatistics(), expected);
    // Without a controllers MIDI file no controller was chosen.
    if (controller.Get().GetControllersPrefMidiXML().empty()) {
        EXPECT_EQ(expected["session_data"]["controller"], "");
    }

    // A later merge patches the record rather than replacing it.
    manager->MergeStatistics({{"session_data", {{"controller", "X"}}}, {"other", 1}});
    const nlohmann::json merged = manager->GetSessionStatistics();
    EXPECT_EQ(merged["session_data"]["controller"], "X");
    EXPECT_EQ(merged["session_data"]["AppName"], "Orvex V3");
    EXPECT_EQ(merged["other"], 1);
}

} // namespace
