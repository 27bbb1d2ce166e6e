/*
 * Runs a message server on one worker thread that loops in short turns: deliver queued
 * notifications, hand posted messages to the handler, close stalled sessions, then poll the
 * sockets and let the ready sessions read or write. Other threads reach the worker through two
 * queues and a stop flag, each queue and the session list having its own mutex. A server that
 * cannot listen goes on running and tries again each turn. Handlers run on the worker, so a slow
 * one delays every client.
 */
#include "SocketServer.h"

#include "SocketFolder.h"
#include "SocketSession.h"
#include "threads/ThreadName.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Ondrel::IPC {

namespace {

// The longest wait of a turn. Nothing wakes the poll for a Stop or a queued message, so an idle
// worker notices them within about 50 ms.
constexpr auto kTurn = std::chrono::milliseconds(50);
constexpr int kBacklog = 3;
const std::string kDefaultThreadName = "SocketServer";

std::string SocketPathIn(const std::string& folder, const std::string& name)
{
    // An empty folder gives an empty path, which the callers take as "no place to listen"; joining
    // it anyway would give a path relative to the working directory.
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / (kSocketNamePrefix + name)).string();
}

} // namespace

SocketServer::SocketServer(std::string name)
    : IMessageServer(std::move(name))
{
    mSessions.reserve(5);
}

SocketServer::~SocketServer() { Stop(); }

std::string SocketServer::SocketPathFor(const std::string& name)
{
    return SocketPathIn(SocketFolder::Locate(), name);
}

void SocketServer::SetThreadName(std::string name)
{
    if (!IsRunning())
        mThreadName = std::move(name);
}

void SocketServer::SetTimeSource(TimeSource source)
{
    if (!IsRunning() && source)
        mTimeSource = std::move(source);
}

void SocketServer::RunServer(const MessageHandler& handler)
{
    if (IsRunning())
        return;
    if (mWorker.valid())
        mWorker.wait();
    {
        std::lock_guard lock(mSessionsMutex);
        mSessions.clear();
    }
    mSessionCounter = 0;
    mStop = false;
    mStarted = false;
    // Written only while no worker runs, as the worker reads the handler without a lock.
    mHandler = handler;
    mWorker = std::async(std::launch::async, [this] { Work(); });
    std::unique_lock lock(mStartedMutex);
    // The worker sets the flag after its first SetUpListener, successful or not, so IsListening
    // already tells the outcome when RunServer returns.
    mStartedChanged.wait(lock, [this] { return mStarted.load(); });
}

bool SocketServer::IsRunning() const { return mWorker.valid() && !mStop.load(); }

void SocketServer::Stop()
{
    mStop = true;
    // get waits for the worker to leave its loop and empties the future, so a second Stop, such as
    // the destructor's, finds nothing to wait for.
    if (mWorker.valid()) {
        try {
            mWorker.get();
        } catch (...) {
        }
    }
    mStarted = false;
}

void SocketServer::SendMessage(std::weak_ptr<Session> session, std::string text)
{
    if (!IsRunning() || session.expired())
        return;
    std::lock_guard lock(mNotificationsMutex);
    if (mNotifications.size() < kMaxQueuedMessages)
        mNotifications.emplace_back(std::move(session), std::move(text));
}

bool SocketServer::HasPendingMessages() const
{
    std::lock_guard lock(mNotificationsMutex);
    return !mNotifications.empty();
}

bool SocketServer::IsListening() const { return mListeningSocket.load() >= 0; }

std::uint32_t SocketServer::GetConnectedClientCount() const
{
    std::lock_guard lock(mSessionsMutex);
    // Closed sessions stay in the list until Accept reuses their slot or the run ends, so the
    // list's size would count too many.
    return static_cast<std::uint32_t>(std::count_if(mSessions.begin(), mSessions.end(),
        [](const auto& session) { return session->GetState() != SocketSession::State::Closed; }));
}

void SocketServer::PostMessage(std::string source, std::string text)
{
    if (!IsRunning())
        return;
    std::lock_guard lock(mPostedMutex);
    if (mPosted.size() < kMaxQueuedMessages)
        mPosted.emplace_back(std::move(source), std::move(text));
}

void SocketServer::Work()
{
    const std::string& threadName = mThreadName.empty() ? kDefaultThreadName : mThreadName;
    SetCurrentThreadName(threadName.data(), threadName.size());
    SetUpListener();
    {
        // Set under the mutex: otherwise the change could fall between the waiter's check and its
        // sleep, and the notification would be lost.
        std::lock_guard lock(mStartedMutex);
        mStarted = true;
    }
    mStartedChanged.notify_all();

    while (!mStop.load()) {
        if (!IsListening()) {
            SetUpListener();
            if (!IsListening())
                std::this_thread::sleep_for(kTurn);
        }
        // Done without a listener as well: posted messages need no socket.
        DeliverNotifications(false);
        HandlePostedMessages();
        if (!IsListening()) {
            std::this_thread::sleep_for(kTurn);
            continue;
        }
        CloseStalledSessions();
        ServeSockets();
    }

    // The last chance for queued notifications, as the sessions close right after it; hence the
    // blocking mode.
    DeliverNotifications(true);
    {
        // A handler may have kept a session: its connection ends with the run all the same.
        std::lock_guard lock(mSessionsMutex);
        for (const auto& session : mSessions)
            session->Close();
        mSessions.clear();
    }
    CloseListener();
}

void SocketServer::SetUpListener()
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    // Made anew at each set-up: the private folder may have been removed meanwhile.
    if (!mLock.IsHeld())
        mSocketPath = SocketPathIn(SocketFolder::Prepare(), GetName());
    // sun_path has to hold the closing zero too: with the 108 bytes it has on Linux, 107
    // characters are the most that fit.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Without a private folder nothing listens; a path that does not fit the address cannot be bound
    // under its own name.
    if (mSocketPath.empty() || mSocketPath.size() >= sizeof(address.sun_path)
        || !mLock.TryAcquire(mSocketPath + ".lock")) {
        ::close(listener);
        return;
    }
    // With the lock held no other server of this name uses the path, so a socket file left there
    // can go; bind would fail with EADDRINUSE on it. Before the lock is taken, the unlink could
    // remove a running server's socket.
    std::memcpy(address.sun_path, mSocketPath.c_str(), mSocketPath.size() + 1);
    ::unlink(mSocketPath.c_str());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + mSocketPath.size() + 1);
    // Only this user may connect: the socket's own mode, set on the descriptor, is what bind gives
    // the file it makes, so no path is followed to set it.
    if (::fchmod(listener, 0600) != 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0
        || ::listen(listener, kBacklog) != 0) {
        ::close(listener);
        ::unlink(mSocketPath.c_str());
        // Given back so that the next turn, or another server of the name, can start from nothing.
        mLock.Release();
        return;
    }
    // Published last: IsListening turns true only once clients can connect.
    mListeningSocket = listener;
}

void SocketServer::CloseListener()
{
    const int listener = mListeningSocket.exchange(-1);
    if (listener >= 0)
        ::close(listener);
    // The socket file goes before the lock does. The other way round, a waiting server could bind
    // its own socket in between and lose it to this unlink.
    if (mLock.IsHeld()) {
        ::unlink(mSocketPath.c_str());
        mLock.Release();
    }
}

std::vector<std::shared_ptr<SocketSession>> SocketServer::SessionsSnapshot() const
{
    std::lock_guard lock(mSessionsMutex);
    return mSessions;
}

void SocketServer::DeliverNotifications(bool blocking)
{
    const auto mode = blocking ? SocketSession::Sending::Blocking : SocketSession::Sending::NonBlocking;
    // mSessionsMutex is taken inside this lock; code that needs both must keep that order.
    std::lock_guard lock(mNotificationsMutex);
    for (auto entry = mNotifications.begin(); entry != mNotifications.end();) {
        const std::shared_ptr<Session> session = entry->first.lock();
        auto socketSession = std::dynamic_pointer_cast<SocketSession>(session);
        bool known = false;
        if (socketSession) {
            std::lock_guard sessionsLock(mSessionsMutex);
            known = std::find(mSessions.begin(), mSessions.end(), socketSession) != mSessions.end();
        }
        // Drops entries whose session is gone, closed, of another kind or not in this run's list,
        // such as one a handler kept from an earlier run.
        if (!known || socketSession->GetState() == SocketSession::State::Closed) {
            entry = mNotifications.erase(entry);
        } else if (socketSession->GetState() == SocketSession::State::Idle) {
            socketSession->SendNotification(entry->second, mode);
            entry = mNotifications.erase(entry);
        } else {
            // The session is in the middle of a frame, so the entry waits for a later turn. A
            // notification sent only in part leaves its session Writing, so later ones for it wait
            // here too and keep their order.
            ++entry;
        }
    }
}

void SocketServer::HandlePostedMessages()
{
    std::deque<std::pair<std::string, std::string>> posted;
    {
        std::lock_guard lock(mPostedMutex);
        // Taken out in one go so that no lock is held while the handler runs: it may call
        // PostMessage itself, and what it posts is handled next turn.
        posted.swap(mPosted);
    }
    for (auto& [source, text] : posted) {
        if (!mHandler)
            continue;
        try {
            mHandler(std::make_shared<DummySession>(source), text, false);
        } catch (...) {
        }
    }
}

void SocketServer::ServeSockets()
{
    // poll, not select: a plug-in's descriptors may lie beyond FD_SETSIZE.
    const std::vector<std::shared_ptr<SocketSession>> sessions = SessionsSnapshot();
    // Entry 0 is the listener, the sessions follow. The snapshot keeps them alive, and leaves the
    // mutex free, while handlers run.
    std::vector<pollfd> watched;
    watched.reserve(sessions.size() + 1);
    watched.push_back({mListeningSocket.load(), POLLIN, 0});
    for (const auto& session : sessions) {
        const SocketSession::State state = session->GetState();
        if (state == SocketSession::State::Closed)
            continue;
        watched.push_back({session->GetSocket(), static_cast<short>(state == SocketSession::State::Writing ? POLLOUT : POLLIN), 0});
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(kTurn.count()));
    // Zero is a quiet turn, a negative value a failed or interrupted poll; either way the loop
    // comes round again.
    if (ready <= 0)
        return;
    if ((watched[0].revents & POLLIN) != 0)
        Accept();
    for (std::size_t i = 1; i < watched.size(); ++i) {
        // Hang-ups and errors are reported unasked and pass on too: the read or send below then
        // meets them and closes the session.
        if (watched[i].revents == 0)
            continue;
        // A session closed since the poll, perhaps by Accept just above, has the socket -1 and is
        // not found.
        const auto session = std::find_if(sessions.begin(), sessions.end(),
            [&](const auto& candidate) { return candidate->GetSocket() == watched[i].fd; });
        if (session == sessions.end())
            continue;
        if ((*session)->GetState() == SocketSession::State::Writing)
            (*session)->ContinueSending();
        else
            (*session)->Read();
    }
}

void SocketServer::CloseStalledSessions()
{
    const SocketSession::Clock::time_point now = mTimeSource();
    std::lock_guard lock(mSessionsMutex);
    for (const auto& session : mSessions)
        if (session->IsStalled(now))
            session->Close();
}

void SocketServer::Accept()
{
    // The constructor does the accepting. The number is used up even when it fails, so ids rise
    // but may have gaps.
    auto session = std::make_shared<SocketSession>(++mSessionCounter, mListeningSocket.load(), GetName(), mHandler);
    if (session->GetState() == SocketSession::State::Closed)
        return;
    std::lock_guard lock(mSessionsMutex);
    const auto open = std::count_if(mSessions.begin(), mSessions.end(),
        [](const auto& candidate) { return candidate->GetState() != SocketSession::State::Closed; });
    if (static_cast<std::size_t>(open) >= kMaxSessions) {
        // Silent clients must not lock the others out: the one silent the longest yields.
        std::shared_ptr<SocketSession>* yielding = nullptr;
        for (auto& candidate : mSessions) {
            const SocketSession::State state = candidate->GetState();
            if (state == SocketSession::State::Closed || state == SocketSession::State::Writing)
                continue;
            // For a client that has sent no whole frame this is the time it was accepted.
            if (yielding == nullptr || candidate->GetLastFrameTime() < (*yielding)->GetLastFrameTime())
                yielding = &candidate;
        }
        if (yielding == nullptr)
            return; // the new session closes its connection as it goes
        (*yielding)->Close();
        *yielding = std::move(session);
        return;
    }
    // Closed slots are filled first, so the list does not grow past kMaxSessions.
    const auto slot = std::find_if(mSessions.begin(), mSessions.end(),
        [](const auto& candidate) { return candidate->GetState() == SocketSession::State::Closed; });
    if (slot != mSessions.end())
        *slot = std::move(session);
    else
        mSessions.push_back(std::move(session));
}

} // namespace Ondrel::IPC
