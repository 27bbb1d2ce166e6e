#include "Remote/ConsoleMidiCommands.h"

#include "Remote/ConsoleCommandTable.h"

#include <array>
#include <cctype>
#include <exception>
#include <functional>

namespace Ondrel::WrapperLib {

namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllNotesOff = 123;
constexpr std::uint8_t kLargestChannel = 15;
constexpr std::uint8_t kLargestValue = 127;
const std::string kUnavailable = "Error: midi commands only available in standalone.";

std::vector<std::string> Channels()
{
    std::vector<std::string> channels;
    for (int channel = 0; channel <= kLargestChannel; ++channel)
        channels.push_back(std::to_string(channel));
    return channels;
}

} // namespace

ConsoleMidiCommands::ConsoleMidiCommands(const ConsoleCommandTable& commands, ConsoleMidi::Sender sender, const std::bitset<128>& notesPlayed)
    : ConsoleMidiCommands(commands, notesPlayed, SenderSource([sender = std::move(sender)] { return sender; }))
{
}

ConsoleMidiCommands::ConsoleMidiCommands(const ConsoleCommandTable& commands, const std::bitset<128>& notesPlayed, SenderSource senders)
    : mCommands(commands)
    , mSenders(std::move(senders))
    , mNotesPlayed(notesPlayed)
{
}

void ConsoleMidiCommands::Register(ConsoleCommandTable& commands)
{
    using namespace std::placeholders;
    commands.Bind("cc", std::bind(&ConsoleMidiCommands::SendCC, this, _1), std::bind(&ConsoleMidiCommands::CompleteCC, this, _1, _2));
    commands.Bind("note", std::bind(&ConsoleMidiCommands::SendNotes, this, _1), std::bind(&ConsoleMidiCommands::CompleteNote, this, _1, _2));
    commands.Bind("midi", std::bind(&ConsoleMidiCommands::SendMidi, this, _1));
    commands.Bind("noteplayed", std::bind(&ConsoleMidiCommands::GetNotesPlayed, this, _1));
}

std::string ConsoleMidiCommands::UsageError(const std::string& name) const
{
    return "Error: incorrect number of arguments in command '" + name + "'.\nusage:\n" + mCommands.Get(name).usage;
}

std::string ConsoleMidiCommands::SendCC(const ConsoleTokens& tokens)
{
    const ConsoleMidi::Sender sender = mSenders();
    if (!sender)
        return kUnavailable;
    if (tokens.Size() < 4 || tokens.Size() % 2 != 0)
        return UsageError(tokens.Get(0));
    std::uint8_t channel = 0;
    try {
        channel = ConsoleMidi::ParseMidiByte(tokens.Get(1), kLargestChannel);
    } catch (const std::exception& error) {
        return std::string("Error: bad channel: ") + error.what();
    }
    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 2; i + 1 < tokens.Size(); i += 2) {
        try {
            const std::uint8_t number = ConsoleMidi::ParseMidiByte(tokens.Get(i), kLargestValue);
            const std::uint8_t value = ConsoleMidi::ParseMidiByte(tokens.Get(i + 1), kLargestValue);
            buffer.insert(buffer.end(), {static_cast<std::uint8_t>(kControlChange + channel), number, value});
        } catch (const std::exception& error) {
            return std::string("Error: bad cc/value: ") + error.what();
        }
    }
    return ConsoleMidi::SendMidiBytes(buffer, sender);
}

std::uint8_t ConsoleMidiCommands::NoteNumber(const std::string& token)
{
    if (mNoteNumbers.empty()) {
        static const std::array<const char*, 12> kPitches = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        for (int note = 0; note <= kLargestValue; ++note)
            mNoteNumbers.emplace(std::string(kPitches[static_cast<std::size_t>(note % 12)]) + std::to_string(note / 12 - 2), note);
    }
    const auto found = mNoteNumbers.find(token);
    if (found != mNoteNumbers.end())
        return static_cast<std::uint8_t>(found->second);
    try {
        return ConsoleMidi::ParseMidiByte(token, kLargestValue);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("a note must be a name from C-2 to G8 (C3 is 60) or a number between 0 and 127.");
    }
}

std::string ConsoleMidiCommands::SendNotes(const ConsoleTokens& tokens)
{
    const ConsoleMidi::Sender sender = mSenders();
    if (!sender)
        return kUnavailable;
    if (tokens.Size() < 4)
        return UsageError(tokens.Get(0));
    const std::string& kind = tokens.Get(1);
    if (kind != "on" && kind != "off")
        return "Error: expected 'on' or 'off' after 'note'";
    std::uint8_t channel = 0;
    try {
        channel = ConsoleMidi::ParseMidiByte(tokens.Get(2), kLargestChannel);
    } catch (const std::exception& error) {
        return std::string("Error: bad channel: ") + error.what();
    }
    std::vector<std::uint8_t> buffer;
    if (tokens.Get(3) == "all") {
        if (kind == "on")
            return "Error: can't use 'all' for note on. Only note off.";
        if (tokens.Size() != 4)
            return UsageError(tokens.Get(0));
        buffer = {static_cast<std::uint8_t>(kControlChange + channel), kAllNotesOff, 0};
        return ConsoleMidi::SendMidiBytes(buffer, sender);
    }
    if (tokens.Size() < 5 || tokens.Size() % 2 == 0)
        return UsageError(tokens.Get(0));
    const auto status = static_cast<std::uint8_t>((kind == "on" ? kNoteOn : kNoteOff) + channel);
    for (std::size_t i = 3; i + 1 < tokens.Size(); i += 2) {
        try {
            const std::uint8_t note = NoteNumber(tokens.Get(i));
            const std::uint8_t velocity = ConsoleMidi::ParseMidiByte(tokens.Get(i + 1), kLargestValue);
            buffer.insert(buffer.end(), {status, note, velocity});
        } catch (const std::exception& error) {
            return std::string("Error: bad note/velo : ") + error.what();
        }
    }
    return ConsoleMidi::SendMidiBytes(buffer, sender);
}

std::string ConsoleMidiCommands::SendMidi(const ConsoleTokens& tokens)
{
    std::string message;
    for (std::size_t i = 1; i < tokens.Size(); ++i)
        message += tokens.Get(i);
    const ConsoleMidi::Sender sender = mSenders();
    if (!sender)
        return kUnavailable;
    for (char& character : message)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    if (message.empty())
        return "Error: empty midi message.";
    if (message.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "Error: bad midi message: " + message;
    if (message.size() % 2 != 0)
        return "Error: bad midi message size (should be even): " + message;
    std::vector<std::uint8_t> buffer;
    buffer.reserve(message.size() / 2);
    for (std::size_t i = 0; i < message.size(); i += 2)
        buffer.push_back(static_cast<std::uint8_t>(std::stoi(message.substr(i, 2), nullptr, 16)));
    return ConsoleMidi::SendMidiBytes(buffer, sender);
}

std::string ConsoleMidiCommands::GetNotesPlayed(const ConsoleTokens& tokens) const
{
    if (tokens.Size() >= 2)
        return "Error: incorrect number of arguments in command 'note played'\n";
    std::string reply = "[";
    for (std::size_t note = 0; note < mNotesPlayed.size(); ++note) {
        if (!mNotesPlayed.test(note))
            continue;
        if (reply.size() > 1)
            reply += ',';
        reply += std::to_string(note);
    }
    return reply + "]";
}

std::string ConsoleMidiCommands::CompleteCC(const ConsoleTokens& tokens, unsigned long index) const
{
    return index == 1 ? ConsoleCommandTable::FilterCompletions(tokens.Get(1), Channels(), true) : std::string();
}

std::string ConsoleMidiCommands::CompleteNote(const ConsoleTokens& tokens, unsigned long index) const
{
    if (index == 1)
        return ConsoleCommandTable::FilterCompletions(tokens.Get(1), {"on", "off"}, true);
    if (index == 2)
        return ConsoleCommandTable::FilterCompletions(tokens.Get(2), Channels(), true);
    return {};
}

} // namespace Ondrel::WrapperLib
