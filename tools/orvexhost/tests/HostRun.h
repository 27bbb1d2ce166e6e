#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs the test host (and other commands) as a host process would be run, with
// its exit status and everything it printed.
struct CommandRun {
    int status = -1;
    std::string output;
};

inline std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

inline CommandRun Execute(const std::string& command)
{
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline CommandRun Host(const std::string& arguments)
{
    return Execute(Quoted(ORVEX_HOST_PATH) + " " + arguments);
}

inline const std::string kBundle = Quoted(ORVEX_BUNDLE_PATH);
