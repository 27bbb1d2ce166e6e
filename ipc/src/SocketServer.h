#pragma once

#include "IMessageServer.h"
#include "ServerLock.h"
#include "SocketSession.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::IPC {

class SocketSession;

// The message server on a Unix-domain stream socket "Ondrel." + name in the user's private socket
// folder (SocketFolder), with a lock file beside it so that one server of a name listens at a time. One worker
// thread accepts clients, reads and writes every session without blocking and calls the handler.
class SocketServer final : public IMessageServer {
public:
    // At this many open sessions a new client takes the place of the one silent the longest
    // (never one whose reply is under way; with none, the new connection is closed).
    static constexpr std::size_t kMaxSessions = 16;
    // Queued notifications and posted messages beyond these are dropped.
    static constexpr std::size_t kMaxQueuedMessages = 1024;

    explicit SocketServer(std::string name);
    ~SocketServer() override;

    // The socket's path for a server name (the lock file is this + ".lock"); empty while there is
    // no private socket folder.
    static std::string SocketPathFor(const std::string& name);

    void SetThreadName(std::string name) override;
    // The clock the stall time-out is read from (before RunServer; the steady clock by default).
    using TimeSource = std::function<SocketSession::Clock::time_point()>;
    void SetTimeSource(TimeSource source);
    void RunServer(const MessageHandler& handler) override;
    bool IsRunning() const override;
    void Stop() override;
    void SendMessage(std::weak_ptr<Session> session, std::string text) override;
    bool HasPendingMessages() const override;
    bool IsListening() const override;
    std::uint32_t GetConnectedClientCount() const override;
    void PostMessage(std::string source, std::string text) override;

private:
    void Work();
    void SetUpListener();
    void CloseListener();
    void DeliverNotifications(bool blocking);
    void HandlePostedMessages();
    void ServeSockets();
    void CloseStalledSessions();
    void Accept();
    std::vector<std::shared_ptr<SocketSession>> SessionsSnapshot() const;

    // Set by the worker when it sets the listener up.
    std::string mSocketPath;
    std::string mThreadName;
    TimeSource mTimeSource = [] { return SocketSession::Clock::now(); };
    std::atomic<int> mListeningSocket{-1};
    ServerLock mLock;
    MessageHandler mHandler;

    mutable std::mutex mSessionsMutex;
    std::vector<std::shared_ptr<SocketSession>> mSessions;
    mutable std::mutex mNotificationsMutex;
    std::list<std::pair<std::weak_ptr<Session>, std::string>> mNotifications;
    std::mutex mPostedMutex;
    std::deque<std::pair<std::string, std::string>> mPosted;

    std::uint64_t mSessionCounter = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mStarted{false};
    std::mutex mStartedMutex;
    std::condition_variable mStartedChanged;
    std::future<void> mWorker;
};

} // namespace Ondrel::IPC
