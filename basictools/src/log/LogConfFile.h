#pragma once

#include <cstdint>

// A log configuration ("log.conf") is a few lines: a larger file is not one.
inline constexpr std::uintmax_t kMaxLogConfFileBytes = std::uintmax_t{1} << 20;
