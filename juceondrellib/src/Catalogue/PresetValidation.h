#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Ondrel {

// The texts of the preset validator's result codes: the message of each
// failed check and, for a few codes, the automatic fix the sound-design tools
// offer. Code 41 has no message; codes without a fix are absent from Fixes.
class PresetValidation {
public:
    using Texts = std::unordered_map<int32_t, std::string>;

    static const Texts& Messages();
    static const Texts& Fixes();
    // The word preset names must not contain (lower case), the one place the
    // validator's configuration and message 29 take it from.
    static const std::string& ForbiddenWord();
};

} // namespace Ondrel
