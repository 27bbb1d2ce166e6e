#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {

// Preset files are a few kilobytes; a file this large is not one.
inline constexpr std::uintmax_t kMaxPresetFileBytes = std::uintmax_t{64} << 20;

// The whole preset file, refused (thrown, naming the file) unless a regular file within
// kMaxPresetFileBytes.
std::string ReadPresetFileBytes(const std::string& path);

} // namespace Ondrel
