// A validator's sequence through JUCE's hosting: parameters flooded from the message thread and set
// from a worker thread, the state saved, the parameters moved, the state restored. The host must show
// the saved values after every save and restore, whatever the timing of the plug-in's refreshes, also
// under load. And whatever the plug-in's own thread still has to do, the host reads back the newest
// value it set.
#include "HostRun.h"
#include "UsableCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(StateAgreement, HostShowsTheSavedValuesThroughManySavesAndRestores)
{
    // Busy threads in the host process make the plug-in's own thread and the host's timers late;
    // the plug-in plays meanwhile, and restarts are answered at once (JUCE 7) or later (JUCE 8).
    const unsigned cores = std::clamp(OrvexTest::UsableCores(), 2u, 8u);
    for (const std::string& load : {std::string("0"), std::to_string(cores)})
        for (const char* refresh : {"now", "later"}) {
            SCOPED_TRACE("load " + load + ", refresh " + refresh);
            const CommandRun run =
                Host("agree " + kBundle + " --rounds 12 --values 5 --flood 10 --audio --load " + load + " --refresh " +
                     refresh);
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

// The plug-in's thread held inside setState while the host's thread sets every parameter 20 times;
// the last values come from a worker (queued behind the others) or from inside the held call (taken
// at once, before the queued ones run). Every read until the plug-in's thread has caught up, and
// after, is the last value.
TEST(StateAgreement, TheHostReadsBackTheNewestValueWhileThePluginsThreadCatchesUp)
{
    for (const char* last : {"worker", "held"}) {
        SCOPED_TRACE(last);
        const CommandRun run = Host("newest " + kBundle + " --rounds 20 --last " + last);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("plug-in's thread caught up: yes\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("wrong at once: 0\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("wrong while the plug-in's thread catches up: 0\n"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("wrong after: 0\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("parameters: 0\n"), std::string::npos) << run.output;
    }
}

} // namespace
