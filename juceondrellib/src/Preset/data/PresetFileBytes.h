#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ondrel {

// Preset files are a few kilobytes; a file this large is not one.
inline constexpr std::uintmax_t kMaxPresetFileBytes = std::uintmax_t{64} << 20;

// The whole preset file, refused (thrown, naming the file) unless a regular file within
// kMaxPresetFileBytes.
std::string ReadPresetFileBytes(const std::string& path);
// How the refusal of ReadPresetFileBytes begins; the rest names the file and why ("<path> cannot be
// read: Input/output error").
inline constexpr std::string_view kPresetFileNotRead = "preset file not read: ";

} // namespace Ondrel
