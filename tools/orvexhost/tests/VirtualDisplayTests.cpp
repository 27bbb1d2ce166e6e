// The tests' own X server ends with its object even when it takes no notice of SIGTERM (an X
// server may lose one that comes outside its wait): the object's end returns and the server is
// gone, reaped. A stand-in server on PATH announces its display as Xvfb does and ignores SIGTERM.
// A key held on the tests' own server is one press: a journey's key pressed once through xdotool
// never repeats, however late its release comes.
#include "HostRun.h"
#include "VirtualDisplay.h"

#include "../../../basictools/tests/ScopedEnvironment.h"
#include "../../../basictools/tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes its process id, then the display number into the -displayfd descriptor (its third
// argument), then sleeps as a server waits for clients; SIGTERM ignored, across the exec too.
const char* const kDeafServer = R"(#!/bin/sh
trap '' TERM
echo $$ > "$(dirname "$0")/pid"
eval "echo 77 >&$3"
exec sleep 600
)";

TEST(VirtualDisplay, AServerThatIgnoresSigtermIsEndedAndReapedWithItsObject)
{
    TemporaryFolder folder;
    const std::string server = folder.WriteFile("Xvfb", kDeafServer);
    std::filesystem::permissions(server, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ScopedEnvironment searched("PATH", folder.Path() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));

    pid_t pid = -1;
    {
        VirtualDisplay display;
        ASSERT_TRUE(display.Started()) << display.Error();
        EXPECT_EQ(display.Name(), ":77");
        std::ifstream(folder.Path() + "/pid") >> pid;
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, 0), 0) << "the server runs while its object lives";
    }
    // A zombie would still answer a signal of 0: gone means killed and reaped.
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(VirtualDisplay, AKeyHeldPastTheRepeatDelayIsOnePress)
{
    VirtualDisplay display;
    if (!display.Started() && display.Error().find("cannot be started") != std::string::npos)
        GTEST_SKIP() << display.Error();
    ASSERT_TRUE(display.Started()) << display.Error();
    const std::string held = "python3 " + ShellWord(OrvexTest::BuildTreePath(ORVEX_X_HELD_KEY_PATH));
    const CommandRun run = Execute("DISPLAY=" + display.Name() + " " + held + " && DISPLAY=" + display.Name() + " " +
                                   held + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
