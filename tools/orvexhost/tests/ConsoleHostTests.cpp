// The plug-in as the standalone application runs it: the test host asks for the remote console,
// and orvexconsole drives the plug-in through the console's socket. Each test has a private
// temporary folder (0700) for the socket.
#include "ConsoleHostProcess.h"
#include "HostRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace std::chrono_literals;
using namespace ConsoleTesting;
namespace fs = std::filesystem;

class ConsoleHost : public ::testing::Test {
protected:
    CommandRun Console(const std::string& arguments) const { return ConsoleCommand(mFolder.Path(), arguments); }
    // A private copy of the bundle: one inside the build folder takes the build's resources, whose
    // data folder has neither the factory bank nor a database of the test's own.
    std::string CopyBundle() const
    {
        const fs::path bundle =
            fs::path(mFolder.Path()) / "plugins" / fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).filename();
        fs::create_directories(bundle.parent_path());
        fs::copy(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), bundle, fs::copy_options::recursive);
        return bundle.string();
    }
    // The console answers once the plug-in is loaded.
    bool WaitForConsole() const
    {
        return WaitUntil([&] { return Console("help").status == 0; });
    }

    PrivateFolder mFolder;
};

TEST_F(ConsoleHost, AClientDrivesThePlugInThroughItsConsole)
{
    ConsoleHostProcess host(mFolder.Path(), "host.txt");
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitForConsole()) << host.Output();
    EXPECT_EQ(fs::status(fs::path(mFolder.Path()) / "Ondrel.Orvex V3.control").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const CommandRun help = Console("help");
    EXPECT_EQ(help.output.rfind("Available commands: (type 'help <command>' for more info)\n    cc channel number value", 0), 0u)
        << help.output;
    EXPECT_EQ(Console("'help next'").output, "next :\n    load the next preset in the main slot.\n");
    EXPECT_EQ(Console("he --complete 0").output, "help\n");
    EXPECT_EQ(Console("'cc 1' --complete 1").output, "1\n10\n11\n12\n13\n14\n15\n");
    EXPECT_EQ(Console("nosuch").output, "Error: command 'nosuch' not found. Type 'help' for a list of commands.\n");

    // A note through the standalone link: the engine reports it playing, and it sounds.
    const CommandRun note = Console("'note on 0 C3 100'");
    EXPECT_EQ(note.status, 0);
    EXPECT_EQ(note.output, "");
    EXPECT_TRUE(WaitUntil([&] { return Console("noteplayed").output == "[60]\n"; })) << Console("noteplayed").output;
    EXPECT_TRUE(WaitUntil([&] { return host.Output().find("sound: audible\n") != std::string::npos; })) << host.Output();
    EXPECT_EQ(Console("'cc 0 64 127'").output, "");
    // Without a reply request the command runs and nothing is printed.
    const CommandRun release = Console("'note off 0 C3 0' --no-reply");
    EXPECT_EQ(release.status, 0);
    EXPECT_EQ(release.output, "");
    EXPECT_TRUE(WaitUntil([&] { return Console("noteplayed").output == "[]\n"; })) << Console("noteplayed").output;

    ASSERT_TRUE(host.Stop()) << host.Output();
    const std::string output = host.Output();
    EXPECT_NE(output.find("midi: 90 3c 64\n"), std::string::npos) << output;
    EXPECT_NE(output.find("midi: b0 40 7f\n"), std::string::npos) << output;
    EXPECT_NE(output.find("midi: 80 3c 00\n"), std::string::npos) << output;
    EXPECT_NE(output.find("midi messages played: 3\n"), std::string::npos) << output;
    const std::size_t peak = output.find("peak: ");
    ASSERT_NE(peak, std::string::npos) << output;
    EXPECT_GT(std::stod(output.substr(peak + 6)), 1e-4) << output;
    // The socket goes with the console; its lock file stays.
    EXPECT_FALSE(fs::exists(fs::path(mFolder.Path()) / "Ondrel.Orvex V3.control"));
    EXPECT_TRUE(fs::exists(fs::path(mFolder.Path()) / "Ondrel.Orvex V3.control.lock"));
}

// A command line the client cannot use is refused before it looks for the console, with what is wrong.
TEST_F(ConsoleHost, AnUnusableCommandLineSaysWhatIsWrong)
{
    const std::string usage =
        "usage: orvexconsole \"<line>\" [--complete N] [--no-reply] [--server NAME] [--timeout SECONDS]\n";
    const std::string seconds = "orvexconsole: --timeout needs a number of seconds above 0 and at most 86400, got ";
    const struct {
        std::string arguments;
        std::string output;
    } cases[] = {
        {"", "orvexconsole: no command line given\n"},
        {"help next", "orvexconsole: one command line only, got also next\n"},
        {"help --server", "orvexconsole: --server needs a value\n"},
        {"help --timeout soon", seconds + "\"soon\"\n"},
        {"help --timeout 5s", seconds + "\"5s\"\n"},
        {"help --timeout 0", seconds + "\"0\"\n"},
        {"help --timeout 1e300", seconds + "\"1e300\"\n"},
        {"help --timeout nan", seconds + "\"nan\"\n"},
    };
    for (const auto& [arguments, output] : cases) {
        SCOPED_TRACE(arguments);
        const CommandRun run = Console(arguments);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.output, output + usage);
    }
}

// A connection to the console's socket that never sends a frame.
class SilentClient {
public:
    explicit SilentClient(const std::string& path) : mSocket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        mConnected = mSocket >= 0 && ::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~SilentClient()
    {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;
    bool Connected() const { return mConnected; }

private:
    int mSocket;
    bool mConnected = false;
};

// Sixteen connections that say nothing lock no one out, and the file commands refuse a path
// relative to wherever the host runs and a bank name the browser refuses.
TEST_F(ConsoleHost, SilentClientsLockNoOneOutAndFileCommandsRefuseWhatTheyMustNotTouch)
{
    ConsoleHostProcess host(mFolder.Path(), "host.txt", CopyBundle());
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitForConsole()) << host.Output();

    std::vector<std::unique_ptr<SilentClient>> silent;
    for (int i = 0; i < 16; ++i) {
        silent.push_back(std::make_unique<SilentClient>(mFolder.Path() + "/Ondrel.Orvex V3.control"));
        ASSERT_TRUE(silent.back()->Connected());
    }
    const auto start = std::chrono::steady_clock::now();
    const CommandRun help = Console("help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "a hang bound only";
    EXPECT_EQ(help.output.rfind("Available commands:", 0), 0u) << help.output;

    EXPECT_EQ(Console("'saveto relative/path'").output, "Error: could not write relative/path: the path must be absolute\n");
    EXPECT_EQ(Console("'deletebank ..'").output, "Error: could not delete bank ..: not a bank name\n");
    EXPECT_EQ(Console("'deletebank /'").output, "Error: could not delete bank /: not a bank name\n");
    ASSERT_TRUE(host.Stop()) << host.Output();
}

TEST_F(ConsoleHost, ASecondHostAnswersOnlyOnceTheFirstHasGone)
{
    EXPECT_EQ(Console("help").status, 2) << "no console yet";
    auto first = std::make_unique<ConsoleHostProcess>(mFolder.Path(), "first.txt");
    ASSERT_TRUE(WaitForConsole()) << first->Output();
    ConsoleHostProcess second(mFolder.Path(), "second.txt");
    ASSERT_TRUE(WaitUntil([&] { return second.Output().find("console: running") != std::string::npos; }))
        << second.Output();
    // The first one answers while it runs; its note reaches only its own output.
    EXPECT_EQ(Console("'note on 0 60 1'").output, "");
    ASSERT_TRUE(first->Stop()) << first->Output();
    EXPECT_NE(first->Output().find("midi: 90 3c 01\n"), std::string::npos) << first->Output();
    // The second one takes the name over.
    ASSERT_TRUE(WaitForConsole()) << second.Output();
    EXPECT_EQ(Console("'note on 0 62 1'").output, "");
    ASSERT_TRUE(second.Stop()) << second.Output();
    EXPECT_EQ(second.Output().find("midi: 90 3c 01\n"), std::string::npos) << second.Output();
    EXPECT_NE(second.Output().find("midi: 90 3e 01\n"), std::string::npos) << second.Output();
}

// The parameter and preset commands on the instrument itself, on a private copy of the bundle.
TEST_F(ConsoleHost, ParametersAndFactoryPresetsAnswerThroughTheSocket)
{
    ConsoleHostProcess host(mFolder.Path(), "host.txt", CopyBundle());
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitForConsole()) << host.Output();

    // A knob of the panel (Master Volume, -200..20 dB, default 0.5).
    EXPECT_EQ(Console("'set VOLUME_GENERAL 0.25n'").output, "\"VOLUME_GENERAL\" -> 0.250000n\n");
    const std::string value = Console("'get VOLUME_GENERAL'").output;
    EXPECT_EQ(value.rfind("VOLUME_GENERAL: ", 0), 0u) << value;
    EXPECT_NE(value.find("(0.250000)\n"), std::string::npos) << value;
    EXPECT_EQ(Console("'set VOLUME_GENERAL --complete 2'").output.rfind("Range:-200.000000...20.000000\nCurrent:", 0), 0u);
    EXPECT_EQ(Console("'set VOLUME_GENERAL 1.5n'").output.rfind("Error: bad normalized value for param VOLUME_GENERAL: ", 0), 0u);
    EXPECT_EQ(Console("'get VOLUME_GENERAL Nope'").output.find("Error: invalid parameter name: Nope\n"),
              value.size()) << "the valid name answers first";
    EXPECT_EQ(Console("'get VOLU --complete 1'").output, "VOLUME_GENERAL\n");

    // The factory bank of the bundle, once the database has been filled from it.
    EXPECT_TRUE(WaitUntil([&] { return Console("'list factory_only'").output.find("\"Bell Ring\" \"Factory\" \"Orvex V3\"\n") != std::string::npos; }))
        << Console("'list factory_only'").output;
    EXPECT_EQ(Console("'load \"Bell Ring\"'").output, "");
    EXPECT_TRUE(WaitUntil([&] { return Console("get_preset").output == "Bell Ring\nFactory\n"; })) << Console("get_preset").output;
    EXPECT_EQ(Console("'load \"Acid Step\" Factory'").output, "");
    EXPECT_TRUE(WaitUntil([&] { return Console("get_preset").output == "Acid Step\nFactory\n"; })) << Console("get_preset").output;
    // Browsing the result list without an editor: the first next fills it from the database.
    const auto loaded = [&](const std::string& line) {
        const std::string reply = Console("'" + line + "'").output;
        return reply.rfind("Loaded preset: ", 0) == 0 ? reply.substr(15) : std::string();
    };
    std::string next;
    EXPECT_TRUE(WaitUntil([&] { return !(next = loaded("next")).empty(); })) << Console("next").output;
    EXPECT_TRUE(WaitUntil([&] { return Console("get_preset").output == next + "Factory\n"; }))
        << next << Console("get_preset").output;
    const std::string after = loaded("next");
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, next);
    EXPECT_EQ(loaded("prev"), next) << "back to the one before";
    EXPECT_TRUE(WaitUntil([&] { return Console("get_preset").output == next + "Factory\n"; }))
        << Console("get_preset").output;
    EXPECT_EQ(Console("'load Nowhere'").output, "Error: preset not found.\n");
    EXPECT_EQ(Console("'load \"Bell Ring\" NoSuchBank'").output, "Error: unknown bank NoSuchBank\n");
    EXPECT_EQ(Console("'get_preset x'").output, "Error: You don't need to provide arguments to this command.\n");
    // The last load's end may still be on its way on a loaded machine.
    EXPECT_TRUE(WaitUntil([&] { return Console("is_loading_preset").output == "false\n"; }))
        << Console("is_loading_preset").output;
    ASSERT_TRUE(host.Stop()) << host.Output();
}

} // namespace
