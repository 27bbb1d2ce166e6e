#pragma once

#include "Remote/ConsoleTokens.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

// One console command: its help texts, what it does and how its arguments complete.
struct ConsoleCommand {
    std::string usage;
    std::string summary;
    std::string details;
    std::function<std::string(const ConsoleTokens&)> handler;
    // May be empty: the candidates for the token at the index, joined by LF.
    std::function<std::string(const ConsoleTokens&, unsigned long)> completer;
};

// The console's commands by name (byte order), with the line dispatch, help and completion they
// share. Replies are plain text; failures are replies beginning with "Error".
class ConsoleCommandTable {
public:
    // False, and nothing changes, when the name is taken.
    bool Add(std::string name, ConsoleCommand command);
    std::size_t Size() const { return mCommands.size(); }
    // Gives a command of the table its handler and completer (either may be empty); false, and
    // nothing changes, when there is no command of that name.
    bool Bind(std::string_view name, std::function<std::string(const ConsoleTokens&)> handler,
              std::function<std::string(const ConsoleTokens&, unsigned long)> completer = {});

    // Throws std::out_of_range "Command <name> not found." when there is none.
    const ConsoleCommand& Get(std::string_view name) const;

    // Runs one line (a command or a completion request). Without a controller, commands answer
    // an error and completions nothing. Exceptions of a handler pass through.
    std::string Execute(std::string_view line, bool hasController) const;

    // The names starting with the prefix, whatever the case, joined by LF.
    std::string CompleteCommandName(std::string_view prefix) const;
    // The listing of every command (empty argument) or one command's help.
    std::string Help(std::string_view argument) const;
    std::string CompleteHelp(const ConsoleTokens& tokens, unsigned long index) const;
    // "Error: incorrect number of arguments in command '<name>'." LF "usage: " + its usage.
    std::string ArgumentCountError(const std::string& name) const;

    // The candidates that start with the prefix, whatever the case, in order; when none does,
    // all of them if allIfNone, else nothing.
    static std::string FilterCompletions(std::string_view prefix, const std::vector<std::string>& candidates, bool allIfNone);

private:
    const ConsoleCommand* Find(std::string_view name) const;

    std::map<std::string, ConsoleCommand, std::less<>> mCommands;
};

} // namespace Ondrel::WrapperLib
