// The plug-in as the standalone application runs it: the test host asks for the remote console,
// and orvexconsole drives the plug-in through the console's socket. Each test has a private
// temporary folder (0700) for the socket.
#include "ConsoleHostProcess.h"
#include "HostRun.h"
#include "../../../ziptool/tests/LittleEndianBytes.h"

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
#include <cstdint>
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

// Without a runtime folder the console's socket lives in a 0700 folder of its own in the temporary
// folder, never in the shared folder itself; a link planted at that folder's place keeps the console
// from listening, and nothing is made where the link points.
TEST_F(ConsoleHost, WithoutARuntimeFolderTheSocketLivesInAFolderOnlyTheUserCanEnter)
{
    const fs::path own = fs::path(mFolder.Path()) / ("Ondrel-" + std::to_string(::geteuid()));
    const fs::path elsewhere = fs::path(mFolder.Path()) / "elsewhere";
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "a link at the folder's place" : "nothing at the folder's place");
        fs::remove_all(own);
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        if (planted)
            fs::create_directory_symlink(elsewhere, own);
        ConsoleHostProcess host(mFolder.Path(), "host.txt", OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), {}, "");
        ASSERT_TRUE(host.Started());
        ASSERT_TRUE(WaitUntil([&] { return host.Output().find("console: running") != std::string::npos; }))
            << host.Output();
        if (planted) {
            const CommandRun refused = ConsoleCommand(mFolder.Path(), "help", "");
            EXPECT_EQ(refused.status, 2);
            // The console says why no socket could be had.
            EXPECT_NE(refused.output.find("no private folder for its socket: " + own.string() + " is a link"),
                      std::string::npos)
                << refused.output;
            EXPECT_TRUE(fs::is_symlink(own));
        } else {
            ASSERT_TRUE(WaitUntil([&] { return ConsoleCommand(mFolder.Path(), "help", "").status == 0; }))
                << host.Output();
            EXPECT_EQ(fs::symlink_status(own).type(), fs::file_type::directory);
            EXPECT_EQ(fs::symlink_status(own).permissions() & fs::perms::all, fs::perms::owner_all);
            const fs::path socket = own / "Ondrel.Orvex V3.control";
            EXPECT_EQ(fs::symlink_status(socket).type(), fs::file_type::socket);
            EXPECT_EQ(fs::symlink_status(socket).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_FALSE(fs::exists(fs::path(mFolder.Path()) / "Ondrel.Orvex V3.control"));
        }
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_TRUE(host.Stop()) << host.Output();
    }
}

namespace {

using ZipTesting::Put16;
using ZipTesting::Put32;

// A playlist archive that holds only a zip64 end record declaring `declared` bytes (56 bytes in all).
std::string Zip64EndRecordOnly(std::uint64_t declared)
{
    std::string bytes = "PK\x06\x06";
    Put32(bytes, static_cast<std::uint32_t>(declared & 0xffffffffu));
    Put32(bytes, static_cast<std::uint32_t>(declared >> 32));
    return bytes + std::string(44, '\0');
}

// A stored archive of one entry with an empty name.
std::string EmptyNameArchive()
{
    std::string bytes;
    Put32(bytes, 0x04034b50);
    bytes += std::string(22, '\0');
    Put32(bytes, 0); // name and extra lengths
    const auto central = static_cast<std::uint32_t>(bytes.size());
    Put32(bytes, 0x02014b50);
    bytes += std::string(42, '\0');
    Put32(bytes, 0x06054b50);
    Put32(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, 1);
    Put32(bytes, 46);
    Put32(bytes, central);
    Put16(bytes, 0);
    return bytes;
}

} // namespace

// A playlist archive is read only as far as its file backs what it declares: a 56-byte archive whose
// zip64 end record declares gigabytes took that much memory before it was refused, an entry without a
// name reached the zip library, and a huge or sparse file held the import for half a minute. Each is
// refused at once with its reason, a file over the bound with its size.
TEST_F(ConsoleHost, PlaylistArchivesDeclaringWhatTheirFileDoesNotHoldAreRefusedAtOnce)
{
    ConsoleHostProcess host(mFolder.Path(), "host.txt", CopyBundle());
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitForConsole()) << host.Output();
    const std::uint64_t before = host.PeakResidentBytes();
    ASSERT_GT(before, 0u);
    const std::string folder = mFolder.Path() + "/picked";
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::string bytes;
        std::uintmax_t sparseSize; // a sparse file of this size instead of the bytes
        std::string answer;        // what follows "Error: Couldn't import playlist"
    };
    const std::string bound = " bytes, more than the 67108864 bytes a playlist archive may hold";
    const std::vector<Case> cases{
        {"Gibibyte", Zip64EndRecordOnly(std::uint64_t{1} << 30), 0,
         ": " + folder + "/Gibibyte.oplst: incorrect file format, a zip64 end record declares 1073741824 bytes "
                         "where the file holds 44 after it"},
        {"TwoGibibytes", Zip64EndRecordOnly(std::uint64_t{2} << 30), 0,
         ": " + folder + "/TwoGibibytes.oplst: incorrect file format, a zip64 end record declares 2147483648 bytes "
                         "where the file holds 44 after it"},
        {"NoName", EmptyNameArchive(), 0,
         ": " + folder + "/NoName.oplst: incorrect file format, an entry has an empty name or one with control characters"},
        {"Sparse", "", (std::uintmax_t{1} << 30) - 1, ": " + folder + "/Sparse.oplst is 1073741823" + bound},
        {"JustOver", "", (std::uintmax_t{64} << 20) + 1, ": " + folder + "/JustOver.oplst is 67108865" + bound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name + ".oplst";
        {
            std::ofstream file(path, std::ios::binary);
            file << c.bytes;
        }
        if (c.sparseSize > 0)
            fs::resize_file(path, c.sparseSize);
        EXPECT_EQ(Console("'import " + path + "'").output, "Error: Couldn't import playlist" + c.answer + "\n");
    }
    // What the declared records would have cost stays off the host's memory.
    EXPECT_LT(host.PeakResidentBytes(), before + (std::uint64_t{256} << 20));
    ASSERT_TRUE(host.Stop()) << host.Output();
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
