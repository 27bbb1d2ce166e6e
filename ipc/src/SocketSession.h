#pragma once

#include "IMessageServer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::IPC {

// One accepted client connection of a SocketServer. Only the server's worker reads and writes it;
// other threads only look at its state.
class SocketSession final : public IMessageServer::Session, public std::enable_shared_from_this<SocketSession> {
public:
    enum class State { Idle, ReadingLength, ReadingBody, Writing, Closed };
    enum class Sending { NonBlocking, Blocking };
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxMessagesPerTurn = 64;
    // How long a client may keep its session waiting: for its first frame, for the rest of a
    // frame it began, or to take a frame sent to it.
    static constexpr std::chrono::seconds kStallTimeout{3};

    // Accepts a pending connection on listeningSocket; the session is Closed when that fails or
    // when the peer runs as another user.
    SocketSession(std::uint64_t id, int listeningSocket, std::string serverName, IMessageServer::MessageHandler handler);
    ~SocketSession() override;
    SocketSession(const SocketSession&) = delete;
    SocketSession& operator=(const SocketSession&) = delete;

    bool Reply(const std::string& text) override;
    bool IsRemote() const override { return true; }
    std::string GetSource() const override { return mSource; }
    std::uint64_t GetId() const override { return mId; }

    State GetState() const { return mState.load(); }
    int GetSocket() const { return mSocket; }
    // Whether the client has kept the session waiting longer than kStallTimeout (worker only). Bytes
    // it sent that wait to be read are the server's delay (a long handler of another session), not
    // the client's.
    bool IsStalled(Clock::time_point now) const;
    // When the session was accepted or last heard a whole frame (worker only).
    Clock::time_point GetLastFrameTime() const { return mLastFrameTime; }
    // Reads what has arrived and handles every complete message; malformed input closes the session.
    void Read();
    // Goes on sending the frame under way.
    void ContinueSending(Sending mode = Sending::NonBlocking);
    // Starts sending a notification; only while Idle.
    void SendNotification(const std::string& text, Sending mode);
    void Close();

private:
    // Whether the client sent bytes the worker has not read yet.
    bool HasUnreadBytes() const;
    // False when the session must wait for more bytes (or closed).
    bool ReadLengthField();
    bool ReadBody();
    void HandleBody();
    void SendFrame(const std::string& key, const std::string& text, Sending mode);

    const std::uint64_t mId;
    const std::string mServerName;
    const IMessageServer::MessageHandler mHandler;
    int mSocket = -1;
    std::atomic<State> mState{State::Closed};
    std::string mSource;
    bool mReplyDue = false;
    std::uint32_t mRemaining = 0;
    bool mHadFrame = false;
    Clock::time_point mLastFrameTime = Clock::now();
    // The first byte of the frame being read, or the start of the frame being sent.
    Clock::time_point mFrameStartTime = mLastFrameTime;
    std::string mInbound;
    std::string mOutbound;
    std::array<char, 1024> mBuffer{};
};

} // namespace Ondrel::IPC
