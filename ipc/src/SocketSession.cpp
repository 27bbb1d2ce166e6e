/*
 * Turns one accepted connection's byte stream into messages for the handler and sends frames back,
 * as a state machine that can stop at any byte and go on in a later turn. Read moves it from Idle
 * through ReadingLength and ReadingBody to HandleBody, which returns it to Idle before calling the
 * handler; SendFrame moves it to Writing until the last byte is out. mRemaining counts the bytes
 * still missing in whichever of these steps is under way, so a session reads or writes at a time,
 * not both.
 */
#include "SocketSession.h"

#include "MessageFrame.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Ondrel::IPC {

namespace {

bool PeerIsThisUser(int socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    // The kernel fills in the peer's identity, so the client has no say in it. A failed or short
    // answer counts as another user.
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof(credentials)
        && credentials.uid == ::geteuid();
}

} // namespace

SocketSession::SocketSession(std::uint64_t id, int listeningSocket, std::string serverName, IMessageServer::MessageHandler handler)
    : mId(id)
    , mServerName(std::move(serverName))
    , mHandler(std::move(handler))
{
    mSocket = ::accept4(listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (mSocket < 0)
        return;
    // Any local process may reach the socket's folder: only the same user drives the plug-in.
    if (!PeerIsThisUser(mSocket)) {
        ::close(mSocket);
        mSocket = -1;
        return;
    }
    // Until here the state is Closed, which is how Accept learns that there is no usable
    // connection.
    mState = State::Idle;
}

SocketSession::~SocketSession() { Close(); }

bool SocketSession::IsStalled(Clock::time_point now) const
{
    switch (GetState()) {
    case State::Idle:
        // A client that has sent one whole frame may stay silent for good, for example to wait for
        // notifications.
        return !mHadFrame && now - mLastFrameTime > kStallTimeout && !HasUnreadBytes();
    case State::ReadingLength:
        // Back in Idle until a byte of the length arrives: then the frame has begun.
        return mRemaining < MessageFrame::kLengthFieldSize && now - mFrameStartTime > kStallTimeout
            && !HasUnreadBytes();
    case State::ReadingBody:
        return now - mFrameStartTime > kStallTimeout && !HasUnreadBytes();
    case State::Writing:
        return now - mFrameStartTime > kStallTimeout;
    case State::Closed:
        break;
    }
    return false;
}

bool SocketSession::HasUnreadBytes() const
{
    int unread = 0;
    return ::ioctl(mSocket, FIONREAD, &unread) == 0 && unread > 0;
}

void SocketSession::Close()
{
    if (mSocket >= 0) {
        ::close(mSocket);
        // With -1 in place a second Close, such as the destructor's, cannot close a descriptor
        // that has since been given to something else.
        mSocket = -1;
    }
    mState = State::Closed;
}

bool SocketSession::Reply(const std::string& text)
{
    if (!mReplyDue)
        return false;
    // One request allows one reply. True means that the reply was taken up, not that the client
    // received it.
    mReplyDue = false;
    SendFrame(kMessageKey, text, Sending::NonBlocking);
    return true;
}

void SocketSession::SendNotification(const std::string& text, Sending mode)
{
    if (GetState() == State::Idle)
        SendFrame(kNotificationKey, text, mode);
}

void SocketSession::SendFrame(const std::string& key, const std::string& text, Sending mode)
{
    if (GetState() == State::Closed)
        return;
    mOutbound = MessageFrame::ComposeServerFrame(mServerName, key, text);
    // The unsent part is the tail of mOutbound: with 20 of 60 bytes sent, mRemaining is 40 and
    // sending resumes at offset 60 - 40 = 20.
    mRemaining = static_cast<std::uint32_t>(mOutbound.size());
    mFrameStartTime = Clock::now();
    mState = State::Writing;
    ContinueSending(mode);
}

void SocketSession::ContinueSending(Sending mode)
{
    while (GetState() == State::Writing && mRemaining > 0) {
        // MSG_NOSIGNAL turns a write to a vanished client into an error; the default SIGPIPE would
        // end the whole process.
        const ssize_t sent = ::send(mSocket, mOutbound.data() + (mOutbound.size() - mRemaining), mRemaining, MSG_NOSIGNAL);
        if (sent > 0) {
            mRemaining -= static_cast<std::uint32_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (mode == Sending::NonBlocking)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else {
            Close();
            return;
        }
    }
    if (GetState() == State::Writing) {
        mOutbound.clear();
        mState = State::Idle;
    }
}

void SocketSession::Read()
{
    // Messages that have already arrived are read in the same turn, up to a bound, so that one
    // client sending without pause cannot hold the worker (and the other clients, and Stop).
    for (std::size_t handled = 0; handled < kMaxMessagesPerTurn; ++handled) {
        if (GetState() == State::Idle) {
            mInbound.clear();
            mRemaining = MessageFrame::kLengthFieldSize;
            mState = State::ReadingLength;
        }
        if (GetState() == State::ReadingLength && !ReadLengthField())
            return;
        if (GetState() == State::ReadingBody && !ReadBody())
            return;
        HandleBody();
        // A reply that did not go out whole leaves the session Writing; reading resumes when it is
        // done.
        if (GetState() != State::Idle)
            return;
    }
}

bool SocketSession::ReadLengthField()
{
    while (mRemaining > 0) {
        // The bytes that came earlier stay in mBuffer: after 2 of 4, mRemaining is 2 and the rest
        // is written behind them.
        const std::size_t have = MessageFrame::kLengthFieldSize - mRemaining;
        const ssize_t got = ::recv(mSocket, mBuffer.data() + have, mRemaining, 0);
        if (got > 0) {
            if (have == 0)
                mFrameStartTime = Clock::now();
            mRemaining -= static_cast<std::uint32_t>(got);
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // No byte of a new frame is there, so the session is Idle again and notifications may
            // be sent to it.
            if (have == 0)
                mState = State::Idle;
            return false;
        } else {
            Close();
            return false;
        }
    }
    const std::uint32_t length = MessageFrame::ReadLength(mBuffer.data());
    // Checked before reserve, so that a client's number alone cannot make the server allocate more
    // than the limit.
    if (length > MessageFrame::kMaxBodyBytes) {
        Close();
        return false;
    }
    mRemaining = length;
    mInbound.reserve(length);
    mState = State::ReadingBody;
    return true;
}

bool SocketSession::ReadBody()
{
    while (mRemaining > 0) {
        // A body of 2500 bytes arrives in pieces of at most 1024, such as 1024, 1024 and 452. A
        // length of 0 skips the loop and gives an empty body.
        const std::size_t wanted = std::min<std::size_t>(mRemaining, mBuffer.size());
        const ssize_t got = ::recv(mSocket, mBuffer.data(), wanted, 0);
        if (got > 0) {
            mInbound.append(mBuffer.data(), static_cast<std::size_t>(got));
            mRemaining -= static_cast<std::uint32_t>(got);
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // mInbound and mRemaining keep the progress, and the next Read goes on from there.
            return false;
        } else {
            Close();
            return false;
        }
    }
    return true;
}

void SocketSession::HandleBody()
{
    std::optional<ClientMessage> message = MessageFrame::ParseClientBody(mInbound);
    mInbound.clear();
    if (!message) {
        Close();
        return;
    }
    mSource = std::move(message->source);
    mReplyDue = message->expectsReply;
    mHadFrame = true;
    mLastFrameTime = Clock::now();
    // Set before the handler runs: its Reply may leave the state at Writing, which a later
    // assignment would overwrite.
    mState = State::Idle;
    if (!mHandler)
        return;
    // A handler's failure concerns its message only: the server goes on serving.
    try {
        // shared_from_this needs a shared_ptr owner, which Accept provides with make_shared.
        mHandler(shared_from_this(), message->text, message->expectsReply);
    } catch (...) {
    }
}

} // namespace Ondrel::IPC
