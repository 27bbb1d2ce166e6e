#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The icon of a store pack: "<folder>/<product id>.png" when it exists, else
// "<folder>/default.png" when that exists, else empty; without a folder the
// two names alone. Touches the file system (two status checks at most).
std::string GetPackIconPath(const std::string& iconsFolder, int32_t productId);

} // namespace Ondrel::JuceOndrelLib
