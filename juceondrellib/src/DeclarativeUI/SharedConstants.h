#pragma once

namespace Ondrel::JuceOndrelLib {

// Characters allowed in names that become file or configuration names.
inline constexpr const char* ValidFileNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

} // namespace Ondrel::JuceOndrelLib
