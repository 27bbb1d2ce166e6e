#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::IPC {

// One message as a client frames it: a 4-byte length in the machine's byte order, then a body
// "source:<name>" LF ["reply:0|1" LF] "message:|notif:" <text>.
struct ClientMessage {
    std::string source;
    bool expectsReply = false;
    std::string text;
};

namespace MessageFrame {

constexpr std::size_t kLengthFieldSize = 4;
// A client can announce any length: bodies beyond this close their connection.
constexpr std::uint32_t kMaxBodyBytes = 1u << 20;

// The message of a client's body, or nothing when the body is malformed.
std::optional<ClientMessage> ParseClientBody(std::string_view body);

// The server's framed body: "source:" + serverName + LF + key + ":" + text, behind its length.
std::string ComposeServerFrame(std::string_view serverName, std::string_view key, std::string_view text);

// Any body (a client's request, for instance) behind its length field.
std::string FrameBody(std::string_view body);

// The length field at the start of bytes (at least kLengthFieldSize of them).
std::uint32_t ReadLength(const char* bytes);

} // namespace MessageFrame
} // namespace Ondrel::IPC
