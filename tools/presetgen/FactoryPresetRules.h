#pragma once

#include <string>
#include <vector>

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::PresetGen {

// One broken rule: the metadata key it concerns ("name", "type", ...) and the message.
struct RuleFinding {
    std::string key;
    std::string message;
};

// The metadata rules a factory preset of this instrument must pass before it
// ships: the rules of the sound-design tools' validator that concern a preset
// of this bank (identity flags, type and subtype from the preset vocabulary,
// sound designer, characteristics, bank, comment and name writing rules, file
// name characters). This product ships no validator (its validator mode is
// always off), so the generator holds only the rules a factory bank needs.
class FactoryPresetRules {
public:
    static constexpr const char* kSoundDesigner = "Ondrel";
    static constexpr const char* kBank = "Factory";
    static constexpr size_t kMaxNameLength = 32;

    // Every rule the identity breaks, in rule order; empty when it passes.
    static std::vector<RuleFinding> Check(const PresetDataId& identity);

    // The file-name characters a name may use (74, the space included).
    static bool IsFileNameCharacter(char c);
    // A word that starts in lower case, and is no stop word or exempt form.
    static bool BreaksCapitalRule(const std::string& name);
};

} // namespace Ondrel::PresetGen
