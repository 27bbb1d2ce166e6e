#pragma once

#include <stdexcept>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A database file that cannot be opened; `code` is the SQLite result code.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, int resultCode) : std::runtime_error(message), code(resultCode) {}
    ~DatabaseError() override;

    int code;
};

} // namespace Ondrel::JuceOndrelLib
