#pragma once

#include <string>

// Logs the message as an error in "common", then throws it as Ondrel::CException
// naming the caller's source line. (The compiler built-ins give the caller's
// place with every compiler the project and its fuzz targets use.)
[[noreturn]] void ThrowZipError(const std::string& message, const char* file = __builtin_FILE(),
                                int line = __builtin_LINE());
