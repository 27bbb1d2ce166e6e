#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleMidi.h"
#include "Remote/ConsoleMidiCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using namespace Ondrel::WrapperLib;
using Bytes = std::vector<std::uint8_t>;

// Records each message handed to the standalone host.
struct SentMessages {
    std::vector<Bytes> messages;
    ConsoleMidi::Sender Sender()
    {
        return [this](const std::uint8_t* bytes, std::size_t size) { messages.emplace_back(bytes, bytes + size); };
    }
};

TEST(ConsoleMidi, SendMidiBytesSplitsAndChecksMessages)
{
    const struct {
        Bytes bytes;
        std::string reply;
        std::vector<Bytes> sent;
    } cases[] = {
        {{0x90, 0x3C, 0x40}, "", {{0x90, 0x3C, 0x40}}},
        {{0x90, 0x3C}, "Error: bad midi message: length does not match status byte.", {}},
        {{0x3C}, "Error: bad midi message : should start with a status byte", {}},
        {{0xF0, 0x01, 0x02}, "Error: Unfinished SysEx: missing F7.", {}},
        {{0xF8, 0xFA}, "", {{0xF8}, {0xFA}}},
        {{0xF0, 0x01, 0xF7, 0xC1, 0x05, 0xE0, 0x00}, "Error: bad midi message: length does not match status byte.", {{0xF0, 0x01, 0xF7}, {0xC1, 0x05}}},
        {{0xF1, 0x01, 0xF2, 0x01, 0x02, 0xF3, 0x04}, "", {{0xF1, 0x01}, {0xF2, 0x01, 0x02}, {0xF3, 0x04}}},
        {{}, "", {}},
    };
    for (const auto& [bytes, reply, sent] : cases) {
        SentMessages recorder;
        EXPECT_EQ(ConsoleMidi::SendMidiBytes(bytes, recorder.Sender()), reply);
        EXPECT_EQ(recorder.messages, sent);
    }
    EXPECT_EQ(ConsoleMidi::SendMidiBytes({0x90, 0x3C, 0x40}, {}), "");
}

TEST(ConsoleMidi, ParseMidiByteBoundsTheValue)
{
    EXPECT_EQ(ConsoleMidi::ParseMidiByte("15", 15), 15);
    EXPECT_EQ(ConsoleMidi::ParseMidiByte(" 7x", 127), 7);
    // The texts reach the console's user: none is std::stoi's own.
    const struct {
        std::string text;
        std::uint8_t max;
        std::string error;
        bool outOfRange;
    } failures[] = {{"16", 15, "must be between 0 and 15.", true},
                    {"-1", 15, "must be between 0 and 15.", true},
                    {"200", 255, "must be between 0 and 127.", true},
                    {"99999999999", 127, "must be between 0 and 127.", true},
                    {"x", 127, "must be a number between 0 and 127.", false},
                    {"", 15, "must be a number between 0 and 15.", false}};
    for (const auto& [text, max, error, outOfRange] : failures) {
        SCOPED_TRACE(text);
        try {
            ConsoleMidi::ParseMidiByte(text, max);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& thrown) {
            EXPECT_EQ(thrown.what(), error);
            EXPECT_EQ(dynamic_cast<const std::out_of_range*>(&thrown) != nullptr, outOfRange);
        }
    }
}

class ConsoleMidiCommandsTest : public ::testing::Test {
protected:
    ConsoleMidiCommandsTest()
    {
        for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
            mTable.Add(help.name, {help.usage, help.summary, help.details, {}, {}});
    }
    std::string Run(ConsoleMidiCommands& commands, const std::string& line)
    {
        const ConsoleTokens tokens = ConsoleTokens::Parse(line);
        if (tokens.Get(0) == "cc")
            return commands.SendCC(tokens);
        if (tokens.Get(0) == "note")
            return commands.SendNotes(tokens);
        if (tokens.Get(0) == "midi")
            return commands.SendMidi(tokens);
        return commands.GetNotesPlayed(tokens);
    }

    ConsoleCommandTable mTable;
    std::bitset<128> mNotesPlayed;
    SentMessages mSent;
    ConsoleMidiCommands mCommands{mTable, mSent.Sender(), mNotesPlayed};
};

TEST_F(ConsoleMidiCommandsTest, CommandsCheckAllArgumentsBeforeSending)
{
    const std::string ccUsage = "Error: incorrect number of arguments in command 'cc'.\nusage:\n" + mTable.Get("cc").usage;
    const std::string noteUsage = "Error: incorrect number of arguments in command 'note'.\nusage:\n" + mTable.Get("note").usage;
    const std::string noNote = "Error: bad note/velo : a note must be a name from C-2 to G8 (C3 is 60) or a number between 0 and 127.";
    const struct {
        std::string line;
        std::string reply;
        Bytes buffer; // every message sent, one after the other
    } cases[] = {
        {"cc 0 74", ccUsage, {}},
        {"cc 0 74 64 71", ccUsage, {}},
        {"cc 16 74 64", "Error: bad channel: must be between 0 and 15.", {}},
        {"cc -1 74 64", "Error: bad channel: must be between 0 and 15.", {}},
        {"cc 0 74 64 71 200", "Error: bad cc/value: must be between 0 and 127.", {}},
        {"cc 0 64 127", "", {0xB0, 64, 127}},
        {"cc 1 74 64 71 0", "", {0xB1, 74, 64, 0xB1, 71, 0}},
        {"cc 0 7x 64", "", {0xB0, 7, 64}},
        {"note on 0 C3 100", "", {0x90, 60, 100}},
        {"note on 0 60 100", "", {0x90, 60, 100}},
        {"note on 0 c3 100", noNote, {}},
        {"note on 0 B-2 1", "", {0x90, 11, 1}},
        {"note off 0 G8 0 A3 5", "", {0x80, 127, 0, 0x80, 69, 5}},
        {"note on 0 G#8 1", noNote, {}},
        {"note on 0 C3 loud", "Error: bad note/velo : must be a number between 0 and 127.", {}},
        {"note on 0 C3 99999999999", "Error: bad note/velo : must be between 0 and 127.", {}},
        {"cc x 74 64", "Error: bad channel: must be a number between 0 and 15.", {}},
        {"note off 0 all", "", {0xB0, 0x7B, 0}},
        {"note on 0 all", "Error: can't use 'all' for note on. Only note off.", {}},
        {"note off 0 all 5", noteUsage, {}},
        {"note on 0 C3", noteUsage, {}},
        {"note on 0 C3 1 E3", noteUsage, {}},
        {"note x 0 C3 1", "Error: expected 'on' or 'off' after 'note'", {}},
        {"note on 16 C3 1", "Error: bad channel: must be between 0 and 15.", {}},
        {"midi 90 3c 40", "", {0x90, 0x3C, 0x40}},
        {"midi 903C40", "", {0x90, 0x3C, 0x40}},
        {"midi 90 3", "Error: bad midi message size (should be even): 903", {}},
        {"midi 9g", "Error: bad midi message: 9g", {}},
        {"midi \"90 3c 40\"", "Error: bad midi message: 90 3c 40", {}},
        {"midi", "Error: empty midi message.", {}},
        {"midi 90 3c", "Error: bad midi message: length does not match status byte.", {}},
    };
    for (const auto& [line, reply, buffer] : cases) {
        SCOPED_TRACE(line);
        mSent.messages.clear();
        EXPECT_EQ(Run(mCommands, line), reply);
        Bytes sent;
        for (const Bytes& message : mSent.messages)
            sent.insert(sent.end(), message.begin(), message.end());
        EXPECT_EQ(sent, buffer);
    }
}

TEST_F(ConsoleMidiCommandsTest, WithoutStandaloneLinkOnlyNotesPlayedAnswers)
{
    ConsoleMidiCommands unlinked(mTable, {}, mNotesPlayed);
    for (const char* line : {"cc 0 64 127", "cc 0", "note on 0 C3 1", "midi 903c40", "midi"})
        EXPECT_EQ(Run(unlinked, line), "Error: midi commands only available in standalone.") << line;
    EXPECT_EQ(Run(unlinked, "noteplayed"), "[]");
    mNotesPlayed.set(60);
    mNotesPlayed.set(64);
    EXPECT_EQ(Run(unlinked, "noteplayed"), "[60,64]");
    EXPECT_EQ(Run(unlinked, "noteplayed x"), "Error: incorrect number of arguments in command 'note played'\n");
}

TEST_F(ConsoleMidiCommandsTest, ChannelsAndNoteKindsComplete)
{
    EXPECT_EQ(mCommands.CompleteCC(ConsoleTokens({"cc", "1"}), 1), "1\n10\n11\n12\n13\n14\n15");
    EXPECT_EQ(mCommands.CompleteCC(ConsoleTokens({"cc", "x"}), 1), "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15");
    EXPECT_EQ(mCommands.CompleteCC(ConsoleTokens({"cc", "1"}), 2), "");
    EXPECT_EQ(mCommands.CompleteNote(ConsoleTokens({"note", "o"}), 1), "on\noff");
    EXPECT_EQ(mCommands.CompleteNote(ConsoleTokens({"note", "of"}), 1), "off");
    EXPECT_EQ(mCommands.CompleteNote(ConsoleTokens({"note", "on", "9"}), 2), "9");
    EXPECT_EQ(mCommands.CompleteNote(ConsoleTokens({"note", "on", "0", "C"}), 3), "");
}

} // namespace
