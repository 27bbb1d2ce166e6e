#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The test host's arguments: a command, positional arguments, "--name value"
// options (an option may repeat) and a few "--name" flags.
class HostCommandLine {
public:
    HostCommandLine(int argc, const char* const* argv);

    const std::string& Command() const { return mCommand; }
    const std::vector<std::string>& Positional() const { return mPositional; }
    std::optional<std::string> Option(const std::string& name) const;
    std::vector<std::string> Options(const std::string& name) const;
    double NumberOption(const std::string& name, double fallback) const;
    // Options without a value ("--reopen"): whether it was given.
    bool Flag(const std::string& name) const;
    static bool IsFlag(const std::string& name);

private:
    std::string mCommand;
    std::vector<std::string> mPositional;
    std::multimap<std::string, std::string> mOptions;
};
