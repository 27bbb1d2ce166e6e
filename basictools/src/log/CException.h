#pragma once

#include <exception>
#include <string>

namespace Ondrel {

// The exception thrown for errors in the program's own input (XML, formulas,
// mapping names...). Its text ends with the throw site: "message(file:line)".
class CException : public std::exception {
public:
    CException(const std::string& message, const char* sourceFile, int line);
    ~CException() override = default;

    const char* what() const noexcept override;
    // The message alone, without the throw site: what a user is told.
    const std::string& Message() const { return mMessage; }

private:
    std::string mMessage;
    std::string mText;
};

} // namespace Ondrel
