#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace StringUtils {

// A text from outside made valid UTF-8: every invalid byte sequence becomes
// U+FFFD, and the result is cut to at most maxBytes without splitting a
// character.
std::string ValidUtf8(std::string_view text, size_t maxBytes = std::string::npos);

} // namespace StringUtils
