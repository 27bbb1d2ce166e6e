#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

// The tokens of one console line, token 0 being the command name. A missing token reads as empty.
class ConsoleTokens {
public:
    ConsoleTokens() = default;
    explicit ConsoleTokens(std::vector<std::string> tokens) : mTokens(std::move(tokens)) {}

    // Splits a line: blanks separate tokens (two in a row give an empty one), double quotes keep
    // blanks, a backslash escapes n, a quote, a blank or itself. Throws std::exception with
    // "cannot end with escape" or "unknown escape sequence".
    static ConsoleTokens Parse(std::string_view line);
    // The line without its leading and trailing blanks (spaces only); a line of blanks stays.
    static std::string_view TrimBlanks(std::string_view line);

    const std::string& Get(std::size_t index) const;
    std::size_t Size() const { return mTokens.size(); }
    bool Empty() const { return mTokens.empty(); }
    const std::vector<std::string>& All() const { return mTokens; }

    // Takes out the first "--complete" and the index after it. Nothing when the line asks for no
    // completion; false as the status when the index is missing, not a number or out of range.
    struct CompletionRequest {
        bool valid = false;
        unsigned long index = 0;
    };
    std::optional<CompletionRequest> TakeCompletionRequest();

private:
    std::vector<std::string> mTokens;
};

} // namespace Ondrel::WrapperLib
