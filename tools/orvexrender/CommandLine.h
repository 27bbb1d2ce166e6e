#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Ondrel::Tools {

// The options of orvexrender.
struct CommandLine {
    std::string enginePath;
    std::string outputPath;
    bool floatSamples = false;

    // Null (with a message in `error`) when the arguments are incomplete or unknown.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* Usage();
};

} // namespace Ondrel::Tools
