#pragma once

// What a shell command prints on its standard output, read to its end.
#include <cstdio>
#include <string>

namespace OrvexTest {

inline std::string OutputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    ::pclose(pipe);
    return output;
}

} // namespace OrvexTest
