/*
 * Holds a preset's identity fields against fixed rules and returns what it finds as pairs of key
 * and message. Check calls the helpers for type, classification, comment and name in turn; they
 * append to one shared list and do not stop one another, so a single preset can give several
 * findings. FactoryBank reports the first finding and uses its key to look up the patch line, so
 * both the order of the calls and the choice of keys decide what a user sees.
 */
#include "FactoryPresetRules.h"

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace Ondrel::PresetGen {
namespace {

constexpr const char* kDefaultName = "Default";
constexpr const char* kTemplateType = "Template";
constexpr size_t kMinCommentLength = 20;

// Compared with whole words, case and punctuation included: "on" is accepted in lower case, but
// "on," is a different word and breaks the capital rule.
const std::set<std::string> kStopWords{"and", "to",  "in",   "of",   "is", "as",  "at",  "a",   "an",  "it", "or",
                                       "on",  "the", "&",    "n",    "for", "into", "w",  "with", "m7", "m9", "bpm",
                                       "la",  "du",  "le",   "un",   "les", "des", "ne",  "de",  "it)"};

// Serves both the words of a name and the first character of a comment. The cast is needed because
// isdigit is undefined for negative char values.
bool IsLeadExemption(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '\'' || c == '"';
}

// Covers ASCII letters alone. A word starting with an accented letter is neither lower nor upper
// here, so it passes the capital rule for names, while a comment starting with one is reported.
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Forms a name word may start with in lower case.
bool IsExemptNameWord(const std::string& word)
{
    if (word.size() < 2)
        return false;
    // Lets through forms such as "wFX", "d'Amour", "dB" and "(Dark"; "warm" gets no exemption, as
    // its second letter is not a capital.
    return (word[0] == 'w' && IsUpper(word[1])) || word.rfind("d'", 0) == 0 || word.rfind("dB", 0) == 0
           || (word[0] == '\'' && std::isdigit(static_cast<unsigned char>(word[1])))
           || (word[0] == '(' && (IsUpper(word[1]) || std::isdigit(static_cast<unsigned char>(word[1]))));
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void CheckType(const PresetDataId& id, std::vector<RuleFinding>& findings)
{
    const auto& types = TypeSubtypeTable::Instruments();
    const auto type = types.find(id.type);
    // An unknown type has no list of subtypes to compare with, so the check ends here.
    if (type == types.end()) {
        findings.push_back({"type", "Invalid Type " + id.type});
        return;
    }
    // Template alone may go without a subtype, but one that is given must be in its list all the
    // same. An empty subtype is reported under "type", there being no subtype value to point at.
    const bool needsSubtype = id.type != kTemplateType;
    if ((id.subtype.empty() && needsSubtype) || (!id.subtype.empty() && !Contains(type->second, id.subtype)))
        findings.push_back({id.subtype.empty() ? "type" : "subtype",
                            "Invalid SubType " + id.subtype + " [Type:" + id.type + "]"});
}

void CheckClassification(const PresetDataId& id, std::vector<RuleFinding>& findings)
{
    const bool isDefault = id.name == kDefaultName;
    if (isDefault) {
        if (id.type != kTemplateType)
            findings.push_back({"type", "Expected Type:Template"});
        if (!id.subtype.empty())
            findings.push_back({"subtype", "Expected empty Subtype"});
    }
    const auto& table = CharacteristicsTable::Instruments();
    size_t count = 0;
    for (const auto& [typeName, values] : id.characteristics) {
        // Counts values, not types, and does so before they are checked. A type with an empty list
        // adds nothing, and a preset whose values are all unknown gets a finding for each but no
        // "No characteristic".
        count += values.size();
        if (isDefault) {
            if (!values.empty())
                findings.push_back({"characteristics", "Expected empty characs"});
            continue;
        }
        const auto allowed = table.find(typeName);
        for (const std::string& value : values)
            if (allowed == table.end() || !Contains(allowed->second, value))
                findings.push_back({"characteristics", typeName + "|" + value});
    }
    if (!isDefault && count == 0)
        findings.push_back({"characteristics", "No characteristic"});
}

void CheckComment(const PresetDataId& id, std::vector<RuleFinding>& findings)
{
    // Everything below measures the trimmed text: "  Warm pad.  " counts as 9 characters and is
    // reported as too short, though its capital and full stop are in order.
    const std::string comment = StringUtils::Trim(id.comment, " \t\r\n\f\v");
    // Returning here also keeps back() and front() below from being called on an empty string.
    if (comment.size() < 2) {
        findings.push_back({"comment", "comment missing"});
        return;
    }
    if (comment.size() < kMinCommentLength)
        findings.push_back({"comment", "comment shorter than 20 characters"});
    if (std::strchr(".?!", comment.back()) == nullptr)
        findings.push_back({"comment", "comment must end with \".\", \"?\" or \"!\""});
    if (!IsUpper(comment.front()) && !IsLeadExemption(comment.front()))
        findings.push_back({"comment", "comment must start with a capital"});
}

void CheckName(const PresetDataId& id, std::vector<RuleFinding>& findings)
{
    const std::string& name = id.name;
    if (name.find("( ") != std::string::npos)
        findings.push_back({"name", "name contains \"( \""});
    if (name.find(" )") != std::string::npos)
        findings.push_back({"name", "name contains \" )\""});
    if (name.find('_') != std::string::npos)
        findings.push_back({"name", "name contains \"_\""});
    if (FactoryPresetRules::BreaksCapitalRule(name))
        findings.push_back({"name", "a word of the name does not start with a capital"});
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two places.
    if (name.size() > FactoryPresetRules::kMaxNameLength)
        findings.push_back({"name", name + " (32 characters max)"});
    if (const int code = ValidateName(name); code != kNameValid)
        findings.push_back({"name", GetNameErrorMessage("", code)});
    // The name becomes a file name in FactoryBank::Write. Neither slash nor backslash is in the
    // accepted set, so a name that would reach into another folder is reported.
    if (!std::all_of(name.begin(), name.end(), FactoryPresetRules::IsFileNameCharacter))
        findings.push_back({"name", name + " - [PDATA]"});
}

} // namespace

bool FactoryPresetRules::IsFileNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("._- (){}[]&'", c) != nullptr;
}

// In "Sea of Glass" the capitals pass and "of" is a stop word, so the result is false; "Sea
// breeze" gives true at its second word. Stop words are accepted in first place too. The stream
// never yields an empty word, so word[0] is a real character, and a blank name breaks nothing.
bool FactoryPresetRules::BreaksCapitalRule(const std::string& name)
{
    std::istringstream words(name);
    std::string word;
    while (words >> word) {
        if (kStopWords.count(word) != 0 || IsLeadExemption(word[0]) || IsExemptNameWord(word))
            continue;
        if (IsLower(word[0]))
            return true;
    }
    return false;
}

std::vector<RuleFinding> FactoryPresetRules::Check(const PresetDataId& id)
{
    std::vector<RuleFinding> findings;
    // The factory flag, favourite mark, sound designer and bank are all reported under "name", the
    // key a caller can trace to the preset as a whole.
    if (!id.isFactory)
        findings.push_back({"name", "not a factory preset"});
    if (id.favorite)
        findings.push_back({"name", "marked as a favourite"});
    CheckType(id, findings);
    if (id.soundDesigner != kSoundDesigner)
        findings.push_back({"name", "Invalid Sound Designer " + id.soundDesigner});
    CheckClassification(id, findings);
    if (id.bank != kBank)
        findings.push_back({"name", "bank " + id.bank + " is not " + kBank});
    CheckComment(id, findings);
    CheckName(id, findings);
    return findings;
}

} // namespace Ondrel::PresetGen
