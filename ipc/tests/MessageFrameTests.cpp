/*
 * Checks the frame format without a socket: which client bodies parse and into what, which are
 * refused, and how a server frame is laid out. The first two tests are tables, so a new rule of
 * the format needs just another row.
 */
#include "MessageFrame.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::IPC::MessageFrame::ComposeServerFrame;
using Ondrel::IPC::MessageFrame::ParseClientBody;

struct GoodBody {
    std::string body;
    std::string source;
    bool expectsReply;
    std::string text;
};

TEST(MessageFrame, ParsesWellFormedBodies)
{
    // The rows show that "=" may follow source, that notif may stand for message, and that line
    // feeds around the text go while those inside stay: "a\n\nb\n" gives "a\n\nb".
    const GoodBody cases[] = {
        {"source:cli\nreply:1\nmessage:help", "cli", true, "help"},
        {"source:cli\nreply:0\nmessage:help", "cli", false, "help"},
        {"source:cli\nmessage:help", "cli", false, "help"},
        {"source:cli\nnotif:help", "cli", false, "help"},
        {"source=x\nmessage:a\n\nb\n", "x", false, "a\n\nb"},
        {"source:\nmessage:\n\n\n", "", false, ""},
        {"source:c\nmessage:\n\nfirst\r\nsecond", "c", false, "first\r\nsecond"},
        {"source:c\nmessage:", "c", false, ""},
    };
    for (const GoodBody& good : cases) {
        SCOPED_TRACE(good.body);
        const auto message = ParseClientBody(good.body);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->source, good.source);
        EXPECT_EQ(message->expectsReply, good.expectsReply);
        EXPECT_EQ(message->text, good.text);
    }
}

TEST(MessageFrame, RefusesMalformedBodies)
{
    // Among these, reply takes a single 0 or 1, so "11" fails although it begins like a valid
    // value.
    for (const char* body : {"", "source", "sourc:x\nmessage:a", "origin:cli\nmessage:a", "source:cli\nanswer:a",
             "source:cli\nreply:2\nmessage:a", "source:cli\nreply:11\nmessage:a", "source:cli\nreply:1\nanswer:a",
             "source:cli\nreply:1\n", "source:cli\nmessage", "source:cli\nreply:1"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ParseClientBody(body));
    }
}

TEST(MessageFrame, ServerFrameCarriesItsLengthAndSource)
{
    const std::string frame = ComposeServerFrame("Orvex V3.control", "message", "hi");
    const std::string body = "source:Orvex V3.control\nmessage:hi";
    // Four length bytes precede the body: 34 bytes here, so the frame has 38.
    ASSERT_EQ(frame.size(), 4 + body.size());
    EXPECT_EQ(Ondrel::IPC::MessageFrame::ReadLength(frame.data()), body.size());
    EXPECT_EQ(frame.substr(4), body);
}

} // namespace
