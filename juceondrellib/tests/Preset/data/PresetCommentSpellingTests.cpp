// Which words of a comment the spell check hands to the dictionary: over a
// dictionary that knows no word, every checked word comes back rejected.
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "Preset/manager/PresetSpellChecker.h"
#include "Preset/manager/PresetValidationReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::PresetData;
using Ondrel::PresetMetadataValidator;
using Ondrel::PresetSpellChecker;
using Ondrel::PresetValidationReport;

// Puts the comment into a small record, runs the spell check on it and returns the words of the
// entries stored under number 44, in report order; a report without such entries gives an empty
// list. The record name has to stay one character long, because the prefix cut off each message is
// three characters: the name, a colon and a space.
std::vector<std::string> CheckedWords(const PresetSpellChecker& speller, const std::string& comment)
{
    PresetData record;
    record.id.name = "P";
    record.id.instrumentId = 5;
    record.id.comment = comment;
    PresetValidationReport report;
    PresetMetadataValidator::SpellCheckPresetComment(report, record, speller);
    std::vector<std::string> words;
    const auto found = report.Entries().find(44);
    if (found != report.Entries().end())
        for (const PresetValidationReport::Entry& entry : found->second) {
            const std::string word = entry.message.substr(3); // after "P: "
            words.push_back(word.substr(0, word.find(" -> (")));
        }
    return words;
}

TEST(PresetCommentSpellingTest, PunctuationEnclosersAndSlashesChooseTheWords)
{
    TemporaryFolder folder;
    const std::string affix = folder.WriteFile("none.aff", "SET UTF-8\n");
    // The first line of the dictionary is its entry count. The one entry, qqqq, must stay out of
    // the comments below, since a known word is not rejected and would be missing from the result.
    const std::string dictionary = folder.WriteFile("none.dic", "1\nqqqq\n");
    const PresetSpellChecker speller(affix, dictionary);
    ASSERT_TRUE(speller.IsLoaded());
    struct Case {
        std::string comment;
        std::vector<std::string> words;
    };
    // A slash inside a word splits it, while one at the outer edge stays on the word. A word that
    // occurs twice is reported twice.
    const Case cases[] = {
        {"(warm) pad/lead, sweet.", {"warm", "pad", "lead", "sweet"}},
        {"ab,", {"ab"}},
        {"a (a)", {"a", "a"}},
        {"/x y/", {"/x", "y/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedWords(speller, c.comment), c.words) << c.comment;
}

} // namespace
