/*
 * Sorts argv in a single pass into a command, positional arguments and a multimap of options,
 * which the lookups then only read.
 */
#include "HostCommandLine.h"

#include <stdexcept>

HostCommandLine::HostCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0) {
            // A flag is stored with the value "1" and leaves the next argument to be parsed on its
            // own.
            if (IsFlag(argument.substr(2))) {
                mOptions.emplace(argument.substr(2), "1");
                continue;
            }
            if (i + 1 >= argc)
                throw std::invalid_argument("option " + argument + " needs a value");
            // The next argument is taken whatever it looks like, so "--x -3" stores -3 under x,
            // and the increment keeps it from being parsed again.
            mOptions.emplace(argument.substr(2), argv[++i]);
        } else if (mCommand.empty()) {
            mCommand = argument;
        } else {
            mPositional.push_back(argument);
        }
    }
}

bool HostCommandLine::IsFlag(const std::string& name)
{
    return name == "reopen" || name == "notes-out" || name == "help" || name == "editor" || name == "watch-edits" ||
           name == "audio" || name == "report-threads" || name == "run-loop" || name == "held";
}

bool HostCommandLine::Flag(const std::string& name) const
{
    return mOptions.count(name) != 0;
}

std::optional<std::string> HostCommandLine::Option(const std::string& name) const
{
    const auto found = mOptions.find(name);
    if (found == mOptions.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> HostCommandLine::Options(const std::string& name) const
{
    std::vector<std::string> values;
    // A multimap keeps equal keys in insertion order, so repeated options come back as they were
    // given.
    const auto [first, last] = mOptions.equal_range(name);
    for (auto it = first; it != last; ++it)
        values.push_back(it->second);
    return values;
}

double HostCommandLine::NumberOption(const std::string& name, double fallback) const
{
    const auto value = Option(name);
    if (!value)
        return fallback;
    size_t used = 0;
    const double number = std::stod(*value, &used);
    // stod stops at the first character it can't use: "12ms" yields 12 with used 2 of 4, and is
    // refused here.
    if (used != value->size())
        throw std::invalid_argument("option --" + name + " needs a number, got " + *value);
    return number;
}
