#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Ondrel {

// The spell checker of the preset validator: Hunspell over one dictionary
// (the en_US one of the system by default).
class PresetSpellChecker {
public:
    static constexpr const char* kDefaultAffix = "/usr/share/hunspell/en_US.aff";
    static constexpr const char* kDefaultDictionary = "/usr/share/hunspell/en_US.dic";

    PresetSpellChecker(const std::string& affixPath = kDefaultAffix,
                       const std::string& dictionaryPath = kDefaultDictionary);
    ~PresetSpellChecker();
    PresetSpellChecker(const PresetSpellChecker&) = delete;
    PresetSpellChecker& operator=(const PresetSpellChecker&) = delete;

    // False when the dictionary files could not be read.
    bool IsLoaded() const { return mSpeller != nullptr; }
    bool IsCorrect(const std::string& word) const;
    // An extra word list over the same affix rules; false when not loaded or unreadable.
    bool AddDictionary(const std::string& dictionaryPath);
    std::vector<std::string> Suggest(const std::string& word) const;

private:
    struct Speller;
    std::unique_ptr<Speller> mSpeller;
};

} // namespace Ondrel
