/*
 * Turns message bodies into length-prefixed frames and parses a client's body back into its
 * fields. Parsing works by cutting pieces off the front of one string_view, so the order of the
 * cuts is the grammar. The views point into the caller's buffer, and the returned message holds
 * its own copies.
 */
#include "MessageFrame.h"

#include "IMessageServer.h"

#include <cstring>
#include <vector>

namespace Ondrel::IPC::MessageFrame {

namespace {

// The part of rest up to the delimiter (which is consumed), or all of it when there is none.
std::string_view TakeUntil(std::string_view& rest, char delimiter)
{
    const std::size_t at = rest.find(delimiter);
    const std::string_view taken = rest.substr(0, at);
    // Emptying rest when the delimiter is missing is what ends the loop in JoinTextLines.
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return taken;
}

// The text read line by line and joined again: leading empty lines and one final LF go.
std::string JoinTextLines(std::string_view rest)
{
    // For example, "\n\na\n\nb\n" splits into "", "", "a", "", "b" and comes back as "a\n\nb":
    // inner empty lines stay.
    std::vector<std::string_view> lines;
    while (!rest.empty())
        lines.push_back(TakeUntil(rest, '\n'));
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i != first)
            text += '\n';
        text += lines[i];
    }
    return text;
}

} // namespace

std::optional<ClientMessage> ParseClientBody(std::string_view body)
{
    ClientMessage message;
    const std::string_view sourceLine = TakeUntil(body, '\n');
    // "source", one separator byte (not checked), then the name.
    if (sourceLine.size() < kSourceKey.size() + 1 || sourceLine.substr(0, kSourceKey.size()) != kSourceKey)
        return std::nullopt;
    // An empty name is accepted: "source:" alone just meets the length check.
    message.source = std::string(sourceLine.substr(kSourceKey.size() + 1));

    // TakeUntil gives the same result for a missing colon as for one at the very end, so the colon
    // is looked for first.
    if (body.find(':') == std::string_view::npos)
        return std::nullopt;
    std::string_view key = TakeUntil(body, ':');
    // The reply line is optional and leaves expectsReply false when absent. With
    // "reply:1\nmessage:hi", the value is "1", the next key is "message" and the text is "hi".
    if (key == kReplyKey) {
        const std::string_view value = TakeUntil(body, '\n');
        if (value != "1" && value != "0")
            return std::nullopt;
        message.expectsReply = value == "1";
        if (body.find(':') == std::string_view::npos)
            return std::nullopt;
        key = TakeUntil(body, ':');
    }
    if (key != kMessageKey && key != kNotificationKey)
        return std::nullopt;
    message.text = JoinTextLines(body);
    return message;
}

std::string FrameBody(std::string_view body)
{
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame(kLengthFieldSize, '\0');
    std::memcpy(frame.data(), &length, kLengthFieldSize);
    frame += body;
    return frame;
}

std::string ComposeServerFrame(std::string_view serverName, std::string_view key, std::string_view text)
{
    std::string body;
    // The extra 3 bytes are the two colons and the line feed.
    body.reserve(kSourceKey.size() + serverName.size() + key.size() + text.size() + 3);
    body.append(kSourceKey).append(":").append(serverName).append("\n").append(key).append(":").append(text);
    return FrameBody(body);
}

std::uint32_t ReadLength(const char* bytes)
{
    std::uint32_t length = 0;
    // memcpy because the bytes may not be aligned for a 32-bit read.
    std::memcpy(&length, bytes, kLengthFieldSize);
    return length;
}

} // namespace Ondrel::IPC::MessageFrame
