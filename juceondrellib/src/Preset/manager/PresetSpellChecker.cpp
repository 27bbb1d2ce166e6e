/*
 * Answers spelling questions through a Hunspell object that is created only when both dictionary
 * files exist. Without it, words count as correct and there are no suggestions.
 */
#include "PresetSpellChecker.h"

#include <hunspell/hunspell.hxx>

#include <filesystem>
#include <system_error>

namespace Ondrel {

struct PresetSpellChecker::Speller {
    Hunspell hunspell;
    Speller(const std::string& affix, const std::string& dictionary) : hunspell(affix.c_str(), dictionary.c_str()) {}
};

PresetSpellChecker::PresetSpellChecker(const std::string& affixPath, const std::string& dictionaryPath)
{
    // Hunspell reads missing files as empty dictionaries that accept nothing.
    std::error_code error;
    // The error_code overloads report a failed lookup as false instead of throwing, so a bad path
    // just leaves mSpeller null.
    if (std::filesystem::is_regular_file(affixPath, error) && std::filesystem::is_regular_file(dictionaryPath, error))
        mSpeller = std::make_unique<Speller>(affixPath, dictionaryPath);
}

// Defined here because unique_ptr needs the complete Speller to delete it, and the header only
// declares that type.
PresetSpellChecker::~PresetSpellChecker() = default;

bool PresetSpellChecker::IsCorrect(const std::string& word) const
{
    return mSpeller == nullptr || mSpeller->hunspell.spell(word);
}

bool PresetSpellChecker::AddDictionary(const std::string& dictionaryPath)
{
    std::error_code error;
    // Extra words rely on the affix rules already loaded, hence the need for a speller.
    if (mSpeller == nullptr || !std::filesystem::is_regular_file(dictionaryPath, error))
        return false;
    return mSpeller->hunspell.add_dic(dictionaryPath.c_str()) == 0;
}

std::vector<std::string> PresetSpellChecker::Suggest(const std::string& word) const
{
    return mSpeller != nullptr ? mSpeller->hunspell.suggest(word) : std::vector<std::string>();
}

} // namespace Ondrel
