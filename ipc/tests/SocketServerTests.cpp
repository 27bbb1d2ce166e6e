/*
 * Runs real servers and clients over Unix-domain sockets and checks what the handler receives and
 * what comes back. The fixture points the folder variables at a fresh private folder, so server
 * and client find the same path and leave the user's own folders alone. Handlers run on the
 * server's worker thread; Recorder carries their messages to the test thread under a mutex. The
 * waits end as soon as their condition holds, so the long bound costs time only in a failing test.
 * The last test sets up the folders and variables itself, since the choice of folder is what it
 * checks.
 */
#include "IPCServer.h"
#include "MessageFrame.h"
#include "SocketClient.h"
#include "SocketServer.h"
#include "SocketSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Ondrel::IPC;
using namespace std::chrono_literals;

// Hang bound of the waits below: each ends as soon as what it waits for holds.
constexpr auto kBound = 30s;
const std::string kName = "Orvex V3.control";

// An environment variable set (or unset, without a value) for a scope, restored after it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value)
        : mName(name)
    {
        // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
        if (const char* previous = std::getenv(name); previous != nullptr)
            mPrevious = previous;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was unset before is unset again, not left behind as an empty one.
        if (mPrevious)
            setenv(mName.c_str(), mPrevious->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

std::string MakePrivateFolder()
{
    // mkdtemp replaces the X's in the string itself, hence a changeable copy, and makes the folder
    // with mode 0700, which is what IsPrivate asks for.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-ipc-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// The system's temporary folder and the user's runtime folder point at a fresh private folder for
// each test.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder()
        : mPath(MakePrivateFolder())
        , mTemporary("TMPDIR", mPath)
        , mRuntime("XDG_RUNTIME_DIR", mPath)
    {
    }
    ~PrivateTemporaryFolder()
    {
        // Taking an error code keeps remove_all from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

private:
    // The order of these members matters: the folder is made while TMPDIR still has its old value,
    // and its path then goes into both variables. At the end the folder is removed first and the
    // variables are restored after it.
    std::string mPath;
    ScopedVariable mTemporary;
    ScopedVariable mRuntime;
};

struct Received {
    // Shared ownership keeps the session object alive after the server has let go of it, so tests
    // can still ask for its id or try a late reply.
    std::shared_ptr<IMessageServer::Session> session;
    std::string text;
    bool expectsReply;
    std::string threadName;
};

// Records every message; answers "re:" + text when a reply is due and answering is on.
class Recorder {
public:
    IMessageServer::MessageHandler Handler(bool answer = true)
    {
        // The handler holds a plain pointer to the recorder, so the recorder must outlive the
        // server's run. In the fixture it does: servers are locals of the test body, the recorder
        // is a member.
        return [this, answer](std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool expectsReply) {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            // The reply goes out before the message is recorded. A client may therefore have its
            // answer a moment before the message shows up, so tests use WaitFor even after reading
            // a reply.
            if (answer && expectsReply)
                session->Reply("re:" + text);
            std::lock_guard lock(mMutex);
            mReceived.push_back({std::move(session), text, expectsReply, name});
            mChanged.notify_all();
        };
    }
    // The first count messages, or fewer when they do not arrive in time.
    std::vector<Received> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mMutex);
        // A count of 0 holds at once, which makes WaitFor(0) a plain look at what has been
        // recorded so far.
        mChanged.wait_for(lock, kBound, [&] { return mReceived.size() >= count; });
        return mReceived;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Received> mReceived;
};

// Polls for conditions that have nothing to signal them, such as the server's client count. The
// result is false only when the bound has passed.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A raw client of the socket, failing the test when it cannot write.
class Client : public SocketClient {
public:
    using SocketClient::SocketClient;
    // These hide the base class's functions of the same names. A failed ASSERT leaves only the
    // helper: the test is marked as failed but goes on with its next line.
    void SendRaw(const std::string& bytes) const { ASSERT_TRUE(SocketClient::SendRaw(bytes)); }
    void Send(const std::string& body) const { ASSERT_TRUE(SocketClient::Send(body)); }
    std::optional<std::string> ReadFrame() const { return SocketClient::ReadFrame(kBound); }
    bool IsClosedByServer() const { return SocketClient::IsClosedByServer(kBound); }
};

class SocketServerTest : public ::testing::Test {
protected:
    // Works before the server has started too, because the fixture's folder is private already and
    // Locate finds it.
    std::string SocketPath() const { return SocketServer::SocketPathFor(kName); }

    PrivateTemporaryFolder mFolder;
    Recorder mRecorder;
};

TEST_F(SocketServerTest, AnswersAFramedRequestInItsOwnFrame)
{
    IPCServer server(kName, IPCServer::kSocketTransport);
    server.RunServer(mRecorder.Handler());
    ASSERT_TRUE(server.IsListening());
    EXPECT_EQ(SocketPath(), mFolder.Path() + "/Ondrel.Orvex V3.control");

    Client client(SocketPath());
    ASSERT_TRUE(client.IsConnected());
    const std::string body = "source:cli\nreply:1\nmessage:help";
    // Counted by hand: 10 for "source:cli", 7 for "reply:1", 8 for "message:", 4 for "help" and 2
    // line feeds.
    ASSERT_EQ(body.size(), 31u);
    client.Send(body);
    EXPECT_EQ(client.ReadFrame(), "source:Orvex V3.control\nmessage:re:help");

    const auto received = mRecorder.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].expectsReply);
    EXPECT_EQ(received[0].session->GetSource(), "cli");
    // The session counter starts at 0 and is raised before use, so the first client is number 1.
    EXPECT_EQ(received[0].session->GetId(), 1u);
    EXPECT_TRUE(received[0].session->IsRemote());
    // SetThreadName was not called, so the worker carries the default name.
    EXPECT_EQ(received[0].threadName, "SocketServer");
    EXPECT_EQ(server.GetConnectedClientCount(), 1u);
}

TEST_F(SocketServerTest, WithoutReplyLineNothingComesBack)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    Client client(SocketPath());
    client.Send("source:cli\nmessage:quiet");
    client.Send("source:cli\nreply:1\nmessage:loud");
    // The first frame to come back answers the second message.
    EXPECT_EQ(client.ReadFrame(), "source:Orvex V3.control\nmessage:re:loud");
    const auto received = mRecorder.WaitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[0].expectsReply);
    // Both messages came over one connection and so share one session object. The reply due for
    // the second has been used, and nothing is owed any more.
    EXPECT_FALSE(received[0].session->Reply("late"));
}

TEST_F(SocketServerTest, AMalformedBodyClosesThatConnectionOnly)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    // Connected before the bad clients, so its session has to survive each of their closings.
    Client good(SocketPath());
    for (const char* body : {"source:cli\nanswer:x", "source:cli\nreply:2\nmessage:x", "source:cli\nreply:11\nmessage:x"}) {
        SCOPED_TRACE(body);
        Client bad(SocketPath());
        bad.Send(body);
        EXPECT_TRUE(bad.IsClosedByServer());
    }
    good.Send("source:cli\nreply:1\nmessage:still here");
    EXPECT_EQ(good.ReadFrame(), "source:Orvex V3.control\nmessage:re:still here");
}

TEST_F(SocketServerTest, AnOversizedLengthClosesTheConnection)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    Client client(SocketPath());
    // One byte over the limit. No body follows, so the closing must come from the length alone; a
    // server that waited for the body would close only at the stall time-out.
    const std::uint32_t length = MessageFrame::kMaxBodyBytes + 1;
    client.SendRaw(std::string(reinterpret_cast<const char*>(&length), 4));
    EXPECT_TRUE(client.IsClosedByServer());
}

TEST_F(SocketServerTest, PiecesAreJoinedAndBackToBackFramesAreBothHandled)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler(false));
    Client client(SocketPath());
    const std::string frame = MessageFrame::FrameBody("source:cli\nmessage:a\n\nb\n");
    // The length field arrives in two halves and the body byte by byte, so both reading steps have
    // to keep their progress between turns.
    client.SendRaw(frame.substr(0, 2));
    client.SendRaw(frame.substr(2, 2));
    for (std::size_t i = 4; i < frame.size(); ++i)
        client.SendRaw(frame.substr(i, 1));
    // Two frames in one write: the second must be taken from bytes that are already waiting. The
    // first has only line feeds as its text, which leaves an empty string.
    client.SendRaw(MessageFrame::FrameBody("source:cli\nmessage:\n\n") + MessageFrame::FrameBody("source:cli\nnotif:third"));
    const auto received = mRecorder.WaitFor(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].text, "a\n\nb");
    EXPECT_EQ(received[1].text, "");
    EXPECT_EQ(received[2].text, "third");
}

TEST_F(SocketServerTest, AFloodOfFramesIsHandledOverSeveralTurnsWithoutLoss)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    Client flooder(SocketPath());
    std::string frames;
    // With at most 64 messages a turn, 200 frames take at least four turns: 64 + 64 + 64 + 8.
    for (int i = 0; i < 200; ++i)
        frames += MessageFrame::FrameBody("source:cli\nmessage:" + std::to_string(i));
    // All frames go out before the second client connects, whose request must still be answered
    // among them.
    flooder.SendRaw(frames);
    Client other(SocketPath());
    other.Send("source:other\nreply:1\nmessage:x");
    EXPECT_EQ(other.ReadFrame(), "source:Orvex V3.control\nmessage:re:x");
    const auto received = mRecorder.WaitFor(201);
    ASSERT_EQ(received.size(), 201u);
    std::vector<std::string> flood;
    for (const Received& message : received) {
        // How the two clients' messages interleave is not fixed, so the flood is picked out by its
        // source and checked on its own for number and order.
        if (message.session->GetSource() == "cli")
            flood.push_back(message.text);
    }
    ASSERT_EQ(flood.size(), 200u);
    EXPECT_EQ(flood.front(), "0");
    EXPECT_EQ(flood.back(), "199");
}

// A full house of clients that connect and send nothing (or half a frame) locks nobody out:
// the client silent the longest yields its place to a new one at once.
TEST_F(SocketServerTest, SilentClientsAtTheSessionCapLeaveRoomForANewOne)
{
    SocketServer server(kName);
    // The stall time-out never comes: a place made only by it would never be made.
    server.SetTimeSource([frozen = SocketSession::Clock::now()] { return frozen; });
    server.RunServer(mRecorder.Handler());
    std::vector<std::unique_ptr<Client>> silent;
    for (std::size_t i = 0; i < SocketServer::kMaxSessions; ++i) {
        silent.push_back(std::make_unique<Client>(SocketPath()));
        // Odd clients stop in ReadingLength with two bytes missing, even ones stay Idle, so the
        // choice of the one that yields covers both states. The explicit size is needed because
        // the literal contains a zero byte.
        if (i % 2 == 1)
            silent.back()->SendRaw(std::string("\x10\x00", 2)); // half a length field
        // Waiting for each client to be accepted makes the order of acceptance the order in this
        // list, so the front one is the oldest for certain.
        ASSERT_TRUE(WaitUntil([&] { return server.GetConnectedClientCount() == i + 1; }));
    }
    Client late(SocketPath());
    late.Send("source:cli\nreply:1\nmessage:help");
    EXPECT_EQ(late.ReadFrame(), "source:Orvex V3.control\nmessage:re:help") << "it waited for a time-out";
    EXPECT_TRUE(silent.front()->IsClosedByServer()) << "the oldest silent client yields";
    // The newcomer replaced a session and was not added as a seventeenth.
    EXPECT_LE(server.GetConnectedClientCount(), SocketServer::kMaxSessions);
}

// Sessions that keep the server waiting are closed after a few seconds; one that sent a whole
// frame may stay and wait for notifications.
TEST_F(SocketServerTest, ASessionThatSendsNoWholeFrameIsClosedAfterAFewSeconds)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    const std::string frame = MessageFrame::FrameBody("source:cli\nreply:1\nmessage:x");
    struct Case {
        const char* what;
        std::string sent;
    };
    // One row for each state a silent client can be stuck in: Idle without a frame, ReadingLength,
    // and ReadingBody. Eight bytes of the frame are its length field and the first four of its
    // body.
    const std::vector<Case> stalling = {
        {"nothing", ""}, {"half a length field", frame.substr(0, 2)}, {"half a body", frame.substr(0, 8)}};
    // It has sent a whole frame, so the stall rule no longer applies to it while it is Idle.
    Client waiting(SocketPath());
    waiting.Send("source:cli\nmessage:hello");
    std::vector<std::unique_ptr<Client>> clients;
    for (const Case& stall : stalling) {
        clients.push_back(std::make_unique<Client>(SocketPath()));
        if (!stall.sent.empty())
            clients.back()->SendRaw(stall.sent);
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < stalling.size(); ++i) {
        SCOPED_TRACE(stalling[i].what);
        EXPECT_TRUE(clients[i]->IsClosedByServer());
    }
    // The sessions were accepted before start was taken, so the time measured can be a little
    // under the time-out. The second of slack allows for that and still tells a time-out from an
    // immediate closing: 3 s - 1 s = 2 s.
    EXPECT_GE(std::chrono::steady_clock::now() - start, SocketSession::kStallTimeout - 1s);
    ASSERT_TRUE(WaitUntil([&] { return server.GetConnectedClientCount() == 1; }));
    waiting.Send("source:cli\nreply:1\nmessage:still here");
    EXPECT_EQ(waiting.ReadFrame(), "source:Orvex V3.control\nmessage:re:still here");
}

// A client whose frame came while the worker was busy with another client's message, longer than the
// stall time-out, kept nobody waiting: it is served, not closed.
TEST_F(SocketServerTest, AFrameThatCameWhileTheServerWasBusyIsServed)
{
    // Atomic because the handler on the worker thread and the test thread both use them.
    std::atomic<bool> busy{false};
    std::atomic<bool> sent{false};
    SocketServer server(kName);
    server.RunServer([&](std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool expectsReply) {
        if (text == "slow") {
            busy = true;
            // Half a second past the 3 s time-out, so that when the handler returns the waiting
            // session has been silent for longer than is allowed.
            const auto past = std::chrono::steady_clock::now() + SocketSession::kStallTimeout + 500ms;
            WaitUntil([&] { return sent.load() && std::chrono::steady_clock::now() > past; });
        }
        if (expectsReply)
            session->Reply("re:" + text);
    });
    Client waiting(SocketPath());
    // Must be accepted before the slow message comes: its clock then starts early enough for the
    // time-out to have passed.
    ASSERT_TRUE(WaitUntil([&] { return server.GetConnectedClientCount() == 1; }));
    Client slow(SocketPath());
    ASSERT_TRUE(WaitUntil([&] { return server.GetConnectedClientCount() == 2; }));
    slow.Send("source:cli\nreply:1\nmessage:slow");
    ASSERT_TRUE(WaitUntil([&] { return busy.load(); }));
    // The worker is inside the slow handler, so these bytes stay in the kernel's buffer. They are
    // what HasUnreadBytes finds when CloseStalledSessions runs before the next read.
    waiting.Send("source:cli\nreply:1\nmessage:fast");
    // Set after the send, so the handler cannot return before the frame is on its way.
    sent = true;
    EXPECT_EQ(slow.ReadFrame(), "source:Orvex V3.control\nmessage:re:slow");
    EXPECT_EQ(waiting.ReadFrame(), "source:Orvex V3.control\nmessage:re:fast");
}

TEST_F(SocketServerTest, OneServerOfANameListensAtATime)
{
    auto first = std::make_unique<SocketServer>(kName);
    first->RunServer(mRecorder.Handler());
    SocketServer second(kName);
    // Returns although the lock is taken: the first set-up has failed by then, and the worker
    // tries again in each turn.
    second.RunServer(mRecorder.Handler());
    EXPECT_TRUE(first->IsListening());
    EXPECT_FALSE(second.IsListening());

    first->Stop();
    EXPECT_FALSE(first->IsListening());
    // The first server's Stop has released the lock, and one of the second's next tries succeeds
    // without a call from outside.
    ASSERT_TRUE(WaitUntil([&] { return second.IsListening(); }));
    Client client(SocketPath());
    client.Send("source:cli\nreply:1\nmessage:x");
    EXPECT_EQ(client.ReadFrame(), "source:Orvex V3.control\nmessage:re:x");

    second.Stop();
    // The recorder still holds the session: stopping closes its connection anyway.
    EXPECT_TRUE(client.IsClosedByServer());
    // The socket file goes with its server while the lock file stays behind; the next server locks
    // it again.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(SocketPath() + ".lock"));
}

TEST_F(SocketServerTest, TheSocketAndItsLockBelongToThisUserOnly)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    struct stat status {};
    ASSERT_EQ(stat(SocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // The mode comes from the fchmod on the descriptor before bind.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((SocketPath() + ".lock").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SocketServerTest, APlantedLockFileIsRefused)
{
    const std::string target = mFolder.Path() + "/target";
    std::ofstream(target) << "";
    // The link leads to an ordinary file that exists, so opening it would work if the link were
    // followed.
    std::filesystem::create_symlink(target, SocketPath() + ".lock");
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    // The first set-up ran before RunServer returned.
    EXPECT_TRUE(server.IsRunning());
    EXPECT_FALSE(server.IsListening());
    // The lock comes before bind, so a refused lock leaves no socket file.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

TEST_F(SocketServerTest, APeerOfAnotherUserIsDisconnectedWithoutReply)
{
    // Only root can take on another user's identity, so the test is skipped for everyone else.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        GTEST_SKIP() << "no user nobody";
    const uid_t nobodyId = nobody->pw_uid;
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    // The path and the frame are made before the fork. The child has only the forking thread, and
    // a lock that another thread held at that moment, in the allocator for instance, would stay
    // locked in it.
    const std::string path = SocketPath();
    const std::string frame = MessageFrame::FrameBody("source:intruder\nreply:1\nmessage:help");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The peer's credentials are the effective user's; the file system still sees root, so
        // only the server's own check stands between this client and the handler.
        if (setresuid(nobodyId, nobodyId, 0) != 0)
            _exit(10);
        // setresuid changed the file-system user as well. The saved user id was left at 0, and
        // that permits switching this one back, so the child can enter the 0700 folder and reach
        // the socket.
        setfsuid(0);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            _exit(11);
        send(socket, frame.data(), frame.size(), MSG_NOSIGNAL);
        pollfd watched{socket, POLLIN, 0};
        // Waits up to 5 s for the server to do something. A closed connection counts as readable,
        // so poll returns for it too.
        if (poll(&watched, 1, 5000) != 1)
            _exit(12);
        char byte = 0;
        // End of stream or a reset is the expected result; a byte received gives 13. The other
        // codes tell which step failed: 10 the change of user, 11 connect, 12 poll. _exit skips
        // the exit handlers and destructors, which belong to the parent.
        _exit(recv(socket, &byte, 1, 0) <= 0 ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Neither message nor session reached the handler, although the child had sent a complete
    // request.
    EXPECT_TRUE(mRecorder.WaitFor(0).empty());
}

TEST_F(SocketServerTest, RunTwiceKeepsTheFirstHandlerAndARestartCountsFromOne)
{
    SocketServer never(kName + ".never");
    // A Stop without a run has no worker to wait for and must simply return.
    never.Stop();
    EXPECT_FALSE(never.IsRunning());

    Recorder other;
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    // Returns at once because the server is running; the handler given here is not kept.
    server.RunServer(other.Handler());
    {
        Client client(SocketPath());
        client.Send("source:a\nreply:1\nmessage:x");
        EXPECT_TRUE(client.ReadFrame());
        Client second(SocketPath());
        second.Send("source:b\nreply:1\nmessage:y");
        EXPECT_TRUE(second.ReadFrame());
    }
    EXPECT_TRUE(other.WaitFor(0).empty());
    ASSERT_EQ(mRecorder.WaitFor(2).size(), 2u);
    // The second connection of the run has the second number.
    EXPECT_EQ(mRecorder.WaitFor(2)[1].session->GetId(), 2u);

    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    // The sessions have been cleared by the worker, which Stop waited for.
    EXPECT_EQ(server.GetConnectedClientCount(), 0u);
    server.RunServer(other.Handler());
    EXPECT_TRUE(server.IsRunning());
    Client client(SocketPath());
    client.Send("source:c\nreply:1\nmessage:z");
    EXPECT_TRUE(client.ReadFrame());
    const auto received = other.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    // RunServer sets the counter back to 0, so numbers are unique within one run only.
    EXPECT_EQ(received[0].session->GetId(), 1u);
}

TEST_F(SocketServerTest, PostedMessagesComeFromADummySession)
{
    SocketServer server(kName);
    // Dropped, not kept for later: had it been queued, it would be the first message recorded
    // below.
    server.PostMessage("ignored", "before run");
    server.RunServer(mRecorder.Handler());
    server.PostMessage("poster", "hello");
    const auto received = mRecorder.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].text, "hello");
    EXPECT_FALSE(received[0].expectsReply);
    EXPECT_EQ(received[0].session->GetSource(), "poster");
    // A number that connection ids, counted up from 1, do not reach in practice, so a posted
    // message is not mistaken for a client's.
    EXPECT_EQ(received[0].session->GetId(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(received[0].session->IsRemote());
    EXPECT_FALSE(received[0].session->Reply("x"));
}

TEST_F(SocketServerTest, NotificationsReachOpenSessionsAndAreDroppedOtherwise)
{
    SocketServer server(kName);
    server.RunServer(mRecorder.Handler());
    auto client = std::make_unique<Client>(SocketPath());
    client->Send("source:cli\nreply:1\nmessage:x");
    ASSERT_TRUE(client->ReadFrame());
    // Weak here, but the recorder still holds the session, so it does not expire when the client
    // goes.
    std::weak_ptr<IMessageServer::Session> session = mRecorder.WaitFor(1).at(0).session;

    server.SendMessage(session, "news");
    EXPECT_EQ(client->ReadFrame(), "source:Orvex V3.control\nnotif:news");

    server.SendMessage(std::weak_ptr<IMessageServer::Session>(), "to nobody");
    // No wait is needed: an expired session is turned away in SendMessage and never enters the
    // queue.
    EXPECT_FALSE(server.HasPendingMessages());
    // The temporary session lives until the call is over, so the message is queued. The worker
    // then finds it expired or not a socket session, and drops the entry in both cases.
    server.SendMessage(std::make_shared<IMessageServer::DummySession>("d"), "not a client");
    EXPECT_TRUE(WaitUntil([&] { return !server.HasPendingMessages(); }));

    client.reset();
    // The count falls to 0 once the worker has read the end of the stream and closed the session.
    ASSERT_TRUE(WaitUntil([&] { return server.GetConnectedClientCount() == 0; }));
    // The session object still exists, so the entry is queued; it is the Closed state that makes
    // the worker drop it.
    server.SendMessage(session, "to a closed session");
    EXPECT_TRUE(WaitUntil([&] { return !server.HasPendingMessages(); }));
}

TEST_F(SocketServerTest, ASecondReplyIsRefused)
{
    // Written by the worker and read by the test without a lock. That holds because Stop waits for
    // the worker before the comparison.
    std::vector<bool> results;
    SocketServer server(kName);
    server.RunServer([&](std::shared_ptr<IMessageServer::Session> session, const std::string&, bool) {
        results.push_back(session->Reply("one"));
        results.push_back(session->Reply("two"));
    });
    Client client(SocketPath());
    client.Send("source:cli\nreply:1\nmessage:x");
    client.Send("source:cli\nreply:1\nmessage:y");
    EXPECT_EQ(client.ReadFrame(), "source:Orvex V3.control\nmessage:one");
    EXPECT_EQ(client.ReadFrame(), "source:Orvex V3.control\nmessage:one");
    server.Stop();
    // Each request earns one reply: the second call fails both times, and the next message makes a
    // reply due again.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SocketServerTest, TheMachServiceTransportIsInertHere)
{
    IPCServer server(kName, IPCServer::kMachServiceTransport);
    server.RunServer(mRecorder.Handler());
    server.PostMessage("a", "b");
    // RunServer and PostMessage did nothing, and no socket appears beside them either.
    EXPECT_FALSE(server.IsRunning());
    EXPECT_FALSE(server.IsListening());
    EXPECT_EQ(server.GetConnectedClientCount(), 0u);
    EXPECT_FALSE(server.HasPendingMessages());
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

} // namespace

namespace {

enum class SocketPlace { kRuntime, kOwn, kNowhere };

// What stands at the runtime folder's or the server's own folder's place before the server starts.
struct FolderCase {
    const char* name;
    bool runtimeSet;
    SocketPlace expected;
    // Prepares one case before the environment is changed. It gets the runtime folder's path, the
    // own folder's path and that of a private folder for links to lead to.
    std::function<void(const std::string& runtime, const std::string& own, const std::string& elsewhere)> plant;
    // Giving a folder to another user takes root; without it the row is passed over.
    bool needsRoot;
};

void MakeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    // mkdir's mode is cut by the creation mask: with a mask of 022, 0777 would become 0755. chmod
    // sets the exact bits.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

} // namespace

// The socket lives in a folder only this user can enter: the runtime folder when it is one, else a
// 0700 folder of the server's own in the temporary folder. Whatever else stands at the own folder's
// place (a link, a file, a folder open to others or of another user) keeps the server from listening,
// and nothing is made through it.
TEST(SocketFolder, TheSocketGoesOnlyIntoAFolderNobodyElseCanEnter)
{
    const std::vector<FolderCase> cases{
        {"a private runtime folder", true, SocketPlace::kRuntime, [](auto& runtime, auto&, auto&) { MakeFolder(runtime, 0700); }, false},
        {"no runtime folder", false, SocketPlace::kOwn, [](auto&, auto&, auto&) {}, false},
        {"a runtime folder open to others", true, SocketPlace::kOwn, [](auto& runtime, auto&, auto&) { MakeFolder(runtime, 0755); }, false},
        {"a runtime folder that is a link", true, SocketPlace::kOwn,
         [](auto& runtime, auto&, auto& elsewhere) { std::filesystem::create_symlink(elsewhere, runtime); }, false},
        {"a missing runtime folder", true, SocketPlace::kOwn, [](auto&, auto&, auto&) {}, false},
        {"a link at the own folder's place", false, SocketPlace::kNowhere,
         [](auto&, auto& own, auto& elsewhere) { std::filesystem::create_symlink(elsewhere, own); }, false},
        {"a file at the own folder's place", false, SocketPlace::kNowhere,
         [](auto&, auto& own, auto&) { std::ofstream(own) << "planted"; }, false},
        {"an own folder open to others", false, SocketPlace::kNowhere, [](auto&, auto& own, auto&) { MakeFolder(own, 0777); }, false},
        {"an own folder of another user", false, SocketPlace::kNowhere,
         [](auto&, auto& own, auto&) {
             MakeFolder(own, 0700);
             // The mode stays at 0700, so the owner is the only thing wrong with this folder.
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const FolderCase& folderCase : cases) {
        SCOPED_TRACE(folderCase.name);
        if (folderCase.needsRoot && ::geteuid() != 0)
            continue;
        const std::string base = MakePrivateFolder();
        ASSERT_FALSE(base.empty());
        const std::string runtime = base + "/runtime";
        // Has to match the name that SocketFolder::Find builds from TMPDIR and the effective user
        // id, or the planted things would stand where nobody looks.
        const std::string own = base + "/Ondrel-" + std::to_string(::geteuid());
        // A private folder of this user elsewhere, the target of planted links.
        const std::string elsewhere = base + "/elsewhere";
        // It would pass IsPrivate under its own path, so a link to it is refused for being a link
        // and for nothing else.
        MakeFolder(elsewhere, 0700);
        folderCase.plant(runtime, own, elsewhere);
        {
            const ScopedVariable temporary("TMPDIR", base);
            const ScopedVariable runtimeVariable(
                "XDG_RUNTIME_DIR", folderCase.runtimeSet ? std::optional<std::string>(runtime) : std::nullopt);
            // Whatever the creation mask, the socket is for this user alone.
            const mode_t mask = ::umask(0);
            Recorder recorder;
            {
                SocketServer server(kName);
                server.RunServer(recorder.Handler());
                const std::string path = SocketServer::SocketPathFor(kName);
                if (folderCase.expected == SocketPlace::kNowhere) {
                    EXPECT_FALSE(server.IsListening());
                    // The client's side agrees: Locate finds no private folder either and gives no
                    // path to connect to.
                    EXPECT_EQ(path, "");
                } else {
                    const std::string folder = folderCase.expected == SocketPlace::kRuntime ? runtime : own;
                    EXPECT_TRUE(server.IsListening());
                    EXPECT_EQ(path, folder + "/Ondrel." + kName);
                    struct stat status {};
                    // lstat, so that a link standing in the folder's place would show up as one.
                    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
                    EXPECT_TRUE(S_ISDIR(status.st_mode));
                    EXPECT_EQ(status.st_mode & 0777, 0700u);
                    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
                    EXPECT_TRUE(S_ISSOCK(status.st_mode));
                    EXPECT_EQ(status.st_mode & 0777, 0600u);
                    Client client(path);
                    client.Send("source:test\nreply:1\nmessage:ping");
                    const std::optional<std::string> frame = client.ReadFrame();
                    ASSERT_TRUE(frame.has_value());
                    // A full exchange shows that the chosen folder serves a client as well, not
                    // just that the files look right.
                    EXPECT_NE(frame->find("re:ping"), std::string::npos) << *frame;
                }
            }
            ::umask(mask);
        }
        // Nothing was made through a planted link.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
}
