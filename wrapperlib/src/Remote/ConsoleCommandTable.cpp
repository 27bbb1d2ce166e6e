#include "Remote/ConsoleCommandTable.h"

#include "PresetBrowser/database/connection/JoinStrings.h"

#include <cctype>
#include <exception>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string NotFound(std::string_view name)
{
    return "Error: command '" + std::string(name) + "' not found. Type 'help' for a list of commands.";
}

} // namespace

bool ConsoleCommandTable::Add(std::string name, ConsoleCommand command)
{
    return mCommands.emplace(std::move(name), std::move(command)).second;
}

bool ConsoleCommandTable::Bind(std::string_view name, std::function<std::string(const ConsoleTokens&)> handler,
                               std::function<std::string(const ConsoleTokens&, unsigned long)> completer)
{
    const auto found = mCommands.find(name);
    if (found == mCommands.end())
        return false;
    found->second.handler = std::move(handler);
    found->second.completer = std::move(completer);
    return true;
}

const ConsoleCommand* ConsoleCommandTable::Find(std::string_view name) const
{
    const auto found = mCommands.find(name);
    return found == mCommands.end() ? nullptr : &found->second;
}

const ConsoleCommand& ConsoleCommandTable::Get(std::string_view name) const
{
    if (const ConsoleCommand* command = Find(name))
        return *command;
    throw std::out_of_range("Command " + std::string(name) + " not found.");
}

std::string ConsoleCommandTable::Execute(std::string_view line, bool hasController) const
{
    ConsoleTokens tokens;
    try {
        tokens = ConsoleTokens::Parse(ConsoleTokens::TrimBlanks(line));
    } catch (const std::exception& error) {
        return std::string("Error: can't parse command: ") + error.what();
    }
    if (tokens.Empty())
        return "Error: empty command";

    const auto completion = tokens.TakeCompletionRequest();
    if (completion && !completion->valid)
        return "Error: internal autocompletion error.";
    if (completion && completion->index == 0)
        return CompleteCommandName(tokens.Get(0));
    if (!hasController)
        return completion ? std::string() : std::string("Error: no access to controller.");

    const std::string& name = tokens.Get(0);
    const ConsoleCommand* command = Find(name);
    if (completion)
        return command != nullptr && command->completer ? command->completer(tokens, completion->index) : std::string();
    if (command == nullptr)
        return NotFound(name);
    if (!command->handler)
        return "Error: Command '" + name + "' not implemented.";
    return command->handler(tokens);
}

std::string ConsoleCommandTable::CompleteCommandName(std::string_view prefix) const
{
    std::vector<std::string> names;
    for (const auto& [name, command] : mCommands)
        names.push_back(name);
    return FilterCompletions(prefix, names, false);
}

std::string ConsoleCommandTable::Help(std::string_view argument) const
{
    if (argument.empty()) {
        std::vector<std::string> entries;
        for (const auto& [name, command] : mCommands)
            entries.push_back(command.usage + "\n        " + command.summary);
        return "Available commands: (type 'help <command>' for more info)\n    " + JuceOndrelLib::JoinStrings("\n    ", entries);
    }
    if (const ConsoleCommand* command = Find(argument))
        return command->usage + "\n    " + command->summary + "\n" + command->details;
    return NotFound(argument);
}

std::string ConsoleCommandTable::CompleteHelp(const ConsoleTokens& tokens, unsigned long index) const
{
    if (index == 0)
        return CompleteCommandName(tokens.Get(0));
    if (index == 1 && !tokens.Get(0).empty())
        return CompleteCommandName(tokens.Get(1));
    return {};
}

std::string ConsoleCommandTable::ArgumentCountError(const std::string& name) const
{
    return "Error: incorrect number of arguments in command '" + name + "'.\nusage: " + Get(name).usage;
}

std::string ConsoleCommandTable::FilterCompletions(std::string_view prefix, const std::vector<std::string>& candidates, bool allIfNone)
{
    std::vector<std::string> kept;
    for (const std::string& candidate : candidates) {
        if (StartsWithIgnoringCase(candidate, prefix))
            kept.push_back(candidate);
    }
    if (kept.empty() && allIfNone)
        return JuceOndrelLib::JoinStrings("\n", candidates);
    return JuceOndrelLib::JoinStrings("\n", kept);
}

} // namespace Ondrel::WrapperLib
