#pragma once

#include "Remote/ConsoleMidi.h"
#include "Remote/ConsoleTokens.h"

#include <bitset>
#include <functional>
#include <string>
#include <unordered_map>

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;

// The console's MIDI commands: cc, note and midi play through the standalone host's link (an
// empty sender means the plug-in runs elsewhere), noteplayed reads the notes the engine reports.
// A command sends nothing until all its arguments have been found valid.
class ConsoleMidiCommands {
public:
    ConsoleMidiCommands(const ConsoleCommandTable& commands, ConsoleMidi::Sender sender, const std::bitset<128>& notesPlayed);
    // The link may come and go: its sender is asked for at each command (empty: no link now).
    using SenderSource = std::function<ConsoleMidi::Sender()>;
    ConsoleMidiCommands(const ConsoleCommandTable& commands, const std::bitset<128>& notesPlayed, SenderSource senders);
    // Gives cc, note, midi and noteplayed their handlers and completers in the table.
    void Register(ConsoleCommandTable& commands);

    std::string SendCC(const ConsoleTokens& tokens);
    std::string SendNotes(const ConsoleTokens& tokens);
    std::string SendMidi(const ConsoleTokens& tokens);
    std::string GetNotesPlayed(const ConsoleTokens& tokens) const;
    std::string CompleteCC(const ConsoleTokens& tokens, unsigned long index) const;
    std::string CompleteNote(const ConsoleTokens& tokens, unsigned long index) const;

private:
    // "usage:" is followed by a line feed for these commands.
    std::string UsageError(const std::string& name) const;
    std::uint8_t NoteNumber(const std::string& token);

    const ConsoleCommandTable& mCommands;
    const SenderSource mSenders;
    const std::bitset<128>& mNotesPlayed;
    std::unordered_map<std::string, int> mNoteNumbers;
};

} // namespace Ondrel::WrapperLib
