#pragma once

#include <source_location>
#include <string>

// Logs the message as an error in "common", then throws it as Ondrel::CException
// naming the caller's source line.
[[noreturn]] void ThrowZipError(const std::string& message,
                                const std::source_location& where = std::source_location::current());
