#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The titles and help texts of the validation result kinds (0 to 47).
class ValidationKindTitles {
public:
    static constexpr int kLastFixableKind = 16;
    static constexpr const char* kUnknownFxSelectorTitle = "Unknown FX selector value";

    // Kind 41 reads kUnknownFxSelectorTitle; an unknown kind reads "Kind " + number.
    static std::string Title(int kind);
    // Empty for kinds without help.
    static std::string Help(int kind);
    static bool IsFixable(int kind) { return kind >= 0 && kind <= kLastFixableKind; }
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
