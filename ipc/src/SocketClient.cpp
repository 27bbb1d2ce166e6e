/*
 * Connects to a server's Unix-domain socket in the constructor and exchanges length-prefixed
 * frames over it, blocking the caller. A failed connection leaves mSocket at -1, which the public
 * calls report as false or nothing, so a client can be built before checking that a server exists.
 * Reads share a deadline per frame; sends have no timeout.
 */
#include "SocketClient.h"

#include "IMessageServer.h"
#include "MessageFrame.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Ondrel::IPC {
namespace {

// A reply (a long preset list) may exceed what a server accepts, but not without bound.
constexpr std::uint32_t kMaxReplyBytes = 64u << 20;

int RemainingMilliseconds(std::chrono::steady_clock::time_point end)
{
    // Rounds down to whole milliseconds and stops at zero, since a negative timeout would make
    // poll wait forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

SocketClient::SocketClient(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path is refused too, because one byte must remain for the terminating
    // zero.
    if (socketPath.size() >= sizeof(address.sun_path))
        return;
    // copy writes no terminator; the zero-initialised address supplies it.
    socketPath.copy(address.sun_path, socketPath.size());
    mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket >= 0 && ::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(mSocket);
        mSocket = -1;
    }
}

SocketClient::~SocketClient()
{
    if (mSocket >= 0)
        ::close(mSocket);
}

bool SocketClient::SendRaw(const std::string& bytes) const
{
    std::size_t sent = 0;
    while (mSocket >= 0 && sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t wrote = ::send(mSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return false;
        sent += static_cast<std::size_t>(wrote);
    }
    // Without a socket the loop is skipped, and this makes the result false; with one, empty input
    // succeeds.
    return mSocket >= 0;
}

bool SocketClient::Send(const std::string& body) const
{
    return SendRaw(MessageFrame::FrameBody(body));
}

bool SocketClient::ReadExactly(std::string& into, std::size_t size, std::chrono::steady_clock::time_point end) const
{
    into.resize(size);
    std::size_t have = 0;
    while (have < size) {
        pollfd watched{mSocket, POLLIN, 0};
        // Poll returns 0 on timeout and -1 on error. Once the deadline has passed the timeout is
        // 0, so bytes that have already arrived are still read.
        if (::poll(&watched, 1, RemainingMilliseconds(end)) != 1)
            return false;
        const ssize_t got = ::recv(mSocket, into.data() + have, size - have, 0);
        if (got <= 0)
            return false;
        have += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::string> SocketClient::ReadFrame(std::chrono::milliseconds timeout) const
{
    if (mSocket < 0)
        return std::nullopt;
    // One deadline covers header and body: if the header takes 300 ms of a 1000 ms timeout, about
    // 700 ms remain for the body.
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::string header;
    if (!ReadExactly(header, MessageFrame::kLengthFieldSize, end))
        return std::nullopt;
    const std::uint32_t length = MessageFrame::ReadLength(header.data());
    std::string body;
    // The length is checked before ReadExactly, which allocates the full announced size up front.
    if (length > kMaxReplyBytes || !ReadExactly(body, length, end))
        return std::nullopt;
    return body;
}

bool SocketClient::IsClosedByServer(std::chrono::milliseconds timeout) const
{
    char byte = 0;
    pollfd watched{mSocket, POLLIN, 0};
    // A closed peer makes the socket readable with zero bytes to receive. Waiting data makes it
    // readable too, so poll alone cannot decide.
    return mSocket >= 0 && ::poll(&watched, 1, static_cast<int>(timeout.count())) == 1 && ::recv(mSocket, &byte, 1, 0) == 0;
}

std::string SocketClient::RequestBody(const std::string& source, const std::string& text, bool expectsReply)
{
    // For source "ui" and text "hi" with a reply due, this gives "source:ui\nreply:1\nmessage:hi";
    // otherwise the reply line is left out, which the parser reads as no reply.
    return kSourceKey + ":" + source + "\n" + (expectsReply ? kReplyKey + ":1\n" : std::string()) + kMessageKey + ":" + text;
}

} // namespace Ondrel::IPC
