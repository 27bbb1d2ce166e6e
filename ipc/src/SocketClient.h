#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Ondrel::IPC {

// A client of a socket server: connects to its path, sends framed bodies and reads the frames
// that come back. Every read is bounded.
class SocketClient {
public:
    explicit SocketClient(const std::string& socketPath);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    bool IsConnected() const { return mSocket >= 0; }
    // All bytes as they are (no frame added); false when they could not all be written.
    bool SendRaw(const std::string& bytes) const;
    // One body behind its length field.
    bool Send(const std::string& body) const;
    // The body of the next frame; nothing at end of stream, on a broken frame, or when none comes
    // in time.
    std::optional<std::string> ReadFrame(std::chrono::milliseconds timeout) const;
    // True when the server closes the connection within the time without sending anything first.
    bool IsClosedByServer(std::chrono::milliseconds timeout) const;

    // A client's request body: "source:" source LF ["reply:1" LF] "message:" text.
    static std::string RequestBody(const std::string& source, const std::string& text, bool expectsReply);

private:
    bool ReadExactly(std::string& into, std::size_t size, std::chrono::steady_clock::time_point end) const;

    int mSocket = -1;
};

} // namespace Ondrel::IPC
