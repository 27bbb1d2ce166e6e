#include "HostRun.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A bounded run gives what both of the command's streams printed and its exit status.
TEST(HostRun, ARunThatEndsGivesItsOutputAndStatus)
{
    const CommandRun run = Execute("echo out; echo err >&2; exit 3", 60);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("out\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("err\n"), std::string::npos) << run.output;
}

// A run that does not end within its bound (a host in a deadlock) ends with 124, its output names the
// hang and holds the stacks of its processes' threads, and none of its processes is left: the one it
// started in the background neither.
TEST(HostRun, ARunThatHangsEndsWithTheStacksOfItsThreadsAndLeavesNoProcess)
{
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() / ("orvex-hostrun-" + std::to_string(::getpid()));
    const CommandRun run =
        Execute("sleep 600 & echo $! > " + ShellWord(pidFile.string()) + "; echo started; sleep 600", 1);
    pid_t background = 0;
    std::ifstream(pidFile) >> background;
    std::filesystem::remove(pidFile);

    EXPECT_EQ(run.status, 124);
    EXPECT_NE(run.output.find("started\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orvex-hang: the run did not end within 1 s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(sleep)"), std::string::npos) << run.output;
    if (std::system("command -v gdb >/dev/null") == 0) {
        EXPECT_NE(run.output.find("Thread 1"), std::string::npos) << run.output;
    }
    ASSERT_GT(background, 0);
    EXPECT_FALSE(HostRunDetail::IsRunning(background)) << "the background sleep " << background << " outlived the run";
}

// A command that closes its streams and goes on is bounded all the same.
TEST(HostRun, ARunThatClosesItsOutputAndHangsEndsAtItsBound)
{
    const CommandRun run = Execute("echo before; exec >/dev/null 2>&1; sleep 600", 1);
    EXPECT_EQ(run.status, 124);
    EXPECT_NE(run.output.find("before\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orvex-hang: the run did not end within 1 s"), std::string::npos) << run.output;
}
