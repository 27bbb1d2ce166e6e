#pragma once

#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// What the start-up takes from the GUI description file for the preset browser. Read and parsed
// once per process while the file keeps its size and write time: further instances take the kept
// copy instead of reading the same file again. Safe to use from any thread.
struct GuiBrowserSettings {
    bool hasRootNode = false; // the text holds the top-level node
    bool parsed = false;      // the file parses as XML
    bool hasDatabaseNode = false;
    std::optional<std::string> instruments; // the database node's instrument list
    std::string refusal;                    // why it was not parsed, naming the file; empty when it was

    static GuiBrowserSettings Of(const std::string& path);
};

} // namespace Ondrel::WrapperLib
