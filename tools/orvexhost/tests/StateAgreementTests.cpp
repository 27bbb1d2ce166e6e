// A validator's sequence through JUCE's hosting: parameters set from a worker thread, the state
// saved, the parameters moved, the state restored. The host must show the saved values after
// every save and restore, whatever the timing of the plug-in's refreshes, also under load.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

TEST(StateAgreement, HostShowsTheSavedValuesThroughManySavesAndRestores)
{
    // Busy threads in the host process make the plug-in's own thread and the host's timers late;
    // the plug-in plays meanwhile, and restarts are answered at once (JUCE 7) or later (JUCE 8).
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (const std::string& load : {std::string("0"), std::to_string(cores)})
        for (const char* refresh : {"now", "later"}) {
            SCOPED_TRACE("load " + load + ", refresh " + refresh);
            const CommandRun run =
                Host("agree " + kBundle + " --rounds 12 --values 5 --audio --load " + load + " --refresh " + refresh);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("rounds: 12\n"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("host and plug-in differ after getState: 0\n"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("not restored at once: 0\n"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("not restored after the message loop ran: 0\n"), std::string::npos)
                << run.output;
            // Only the momentary triggers are left out of the comparison.
            EXPECT_NE(run.output.find("not kept in a state: \"Envelopes Manual Gate\" \"Seq Step\" \"Seq Reset\" "
                                      "\"Seq Run\"\n"),
                      std::string::npos)
                << run.output;
        }
}

} // namespace
