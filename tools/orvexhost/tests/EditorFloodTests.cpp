// A validator's editor test and the test after it, as JUCE's hosting runs them: with the editor open
// a worker thread sets every parameter the host lists (the program-change and hidden ones, the MIDI
// controller helpers, too) many times while the plug-in plays, the editor closes and the next
// sequence begins: random values, a state saved and restored. Once the message loop has run, after
// the flood and after the sequence, the host's copy of every listed parameter is the plug-in's,
// whether the host answers a values-changed restart at once (JUCE 7) or later (JUCE 8), also with
// busy threads in the host (one on each core the test may use).
#include "HostRun.h"
#include "UsableCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(EditorFlood, NoHostCopyGoesStaleThroughAnEditorFloodAndTheSequenceAfterIt)
{
    const unsigned cores = std::clamp(OrvexTest::UsableCores(), 2u, 8u);
    for (const char* refresh : {"later", "now"})
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::string("refresh ") + refresh + ", run " + std::to_string(run));
            const BundleCopy copy("orvex-editor-flood", "");
            const CommandRun result =
                copy.Host("agree " + ShellWord(copy.bundle.string()) + " --editor-flood 300 --flood-pause 10 --audio" +
                          " --rounds 2 --values 2 --load " + std::to_string(cores) + " --refresh " + refresh);
            EXPECT_EQ(result.status, 0) << result.output;
            EXPECT_NE(result.output.find("rounds: 2\n"), std::string::npos) << result.output;
            EXPECT_NE(result.output.find("host and plug-in differ after getState: 0\n"), std::string::npos)
                << result.output;
            EXPECT_NE(result.output.find("not restored after the message loop ran: 0\n"), std::string::npos)
                << result.output;
            EXPECT_NE(result.output.find("host and plug-in differ after the editor's flood: 0\n"), std::string::npos)
                << result.output;
            EXPECT_NE(result.output.find("host and plug-in differ after the message loop ran: 0\n"), std::string::npos)
                << result.output;
        }
}

} // namespace
