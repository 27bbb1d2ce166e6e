/*
 * Compares a preset record with content and writing rules and adds numbered entries to a report
 * for the breaches it finds, so one record can collect several in a pass. The free functions at
 * the top hold the text rules, and the methods combine them with the catalogue, the type tables
 * and the configuration. The metadata check splits its findings between two reports and trims the
 * record's comment on the way. The name, spelling and archive header checks are static and do not
 * use the configuration, which the validator holds by reference and which must therefore outlive
 * it.
 */
#include "PresetMetadataValidator.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/MacroDestinations.h"
#include "Preset/data/PresetData.h"
#include "PresetSpellChecker.h"
#include "PresetValidationReport.h"
#include "PresetValidatorConfiguration.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "files/BoundedFileStream.h"
#include "Preset/data/PresetFileBytes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace Ondrel {
namespace {

constexpr int32_t kHostInstrument = 60;
constexpr int32_t kVoiceInstrument = 26;
// Inclusive limit in bytes: a bank name of 24 passes, one of 25 is reported.
constexpr size_t kMaxBankLength = 24;
constexpr int kMacroCount = 4;
// Slot numbers in the parameter keys start at 1, so the loops run from 1 to 36 inclusive.
constexpr int kMappingSlots = 36;
// A hostile comment is spell checked only this far; longer words get no
// suggestions (Hunspell's search grows quickly with the length).
constexpr size_t kMaxSpellTokens = 2000;
constexpr size_t kMaxSuggestedWordLength = 100;

// Matching is exact and case-sensitive. The array size must equal the number of entries: a larger
// size would leave null pointers at the end, and comparing a std::string with a null pointer is
// undefined.
const std::array<const char*, 31> kStopWords = {"and", "to",  "in", "of", "is",  "as",  "at",  "a",  "an",  "it", "or",
                                                "on",  "the", "&",  "n",  "for", "into", "w",  "with", "m7", "m9", "bpm",
                                                "la",  "du",  "le", "un", "les", "des", "ne", "de", "it)"};

// Plain ASCII range, independent of the locale. A byte of a multi-byte UTF-8 letter counts as
// neither lower nor upper case.
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Digits, the apostrophe and the double quote exempt a word from the capital rule.
bool IsLeadExemption(char c)
{
    return IsDigit(c) || c == '\'' || c == '"';
}
// An empty part is found in any text, so a caller with an optional search word has to test for
// emptiness first.
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
// Linear search that compares contents, not addresses, even for the array of C strings, because
// the other operand is a std::string.
template <typename Container>
bool Holds(const Container& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The words (split at every space) that the capital rule looks at.
std::vector<std::string> CapitalRuleWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    // The bound is inclusive so that a trailing space or an empty text yields one last empty word,
    // which is dropped below. "Pad  to lead" gives Pad, an empty word, to and lead, of which Pad
    // and lead are kept. After the last word, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, end - start);
        if (!word.empty() && !Holds(kStopWords, word) && !IsLeadExemption(word[0]))
            words.push_back(std::move(word));
        start = end + 1;
    }
    return words;
}

// Stricter than the rule for names: a kept word that starts with a lower case ASCII letter breaks
// it, with no further exceptions. Reading word[0] is valid because empty words were dropped
// before.
bool BankBreaksCapitalRule(const std::string& bank)
{
    const auto words = CapitalRuleWords(bank);
    return std::any_of(words.begin(), words.end(), [](const std::string& word) { return IsLower(word[0]); });
}

bool NameBreaksCapitalRule(const std::string& name)
{
    const auto words = CapitalRuleWords(name);
    return std::any_of(words.begin(), words.end(), [](const std::string& word) {
        if (word.size() >= 2) {
            const char first = word[0];
            const char second = word[1];
            // Spellings that may start in lower case inside a name: "wChoir" passes because of the
            // capital after the w, and "d'Amour" and "dB" pass by their prefix, while "warm" falls
            // through to the test below and breaks the rule.
            if ((first == 'w' && IsUpper(second)) || word.rfind("d'", 0) == 0 || word.rfind("dB", 0) == 0 ||
                (first == '\'' && IsDigit(second)) || (first == '(' && (IsUpper(second) || IsDigit(second))))
                return false;
        }
        return IsLower(word[0]);
    });
}

// Works on bytes, so a UTF-8 letter with an accent counts as foreign, as does a slash. An empty
// text has no foreign character.
bool HasForeignCharacter(const std::string& text)
{
    return text.find_first_not_of(PresetMetadataValidator::kFileNameCharacters) != std::string::npos;
}

std::string Trimmed(const std::string& text)
{
    // The cast is required: std::isspace has undefined behaviour for negative values, which a
    // plain char can hold for non-ASCII bytes.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    // For a blank text the forward search stops at the end and the backward one at the beginning,
    // so first is not before last and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

std::string FixedSix(float value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(6) << value;
    return text.str();
}

std::string InstrumentFullName(int32_t id)
{
    // A negative id has no catalogue entry to ask for; the cast would turn -1 into 4294967295.
    return id < 0 ? std::string() : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(id), true);
}

} // namespace

std::string PresetMetadataValidator::PresetPath(const PresetData& record)
{
    // With a negative instrument id the first component is empty and the path starts with the
    // slash.
    const PresetDataId& identity = record.id;
    return InstrumentFullName(identity.instrumentId) + "/" + (identity.isFactory ? "Factory" : "User") + "/" +
           identity.bank + "/" + identity.name;
}

std::string PresetMetadataValidator::GetTextParameterAsCString(const PresetData& record, const std::string& key)
{
    const auto entry = record.textParameters.find(key);
    if (entry == record.textParameters.end())
        return {};
    // Without a NUL byte, find returns npos and substr copies the whole value. A stored value of
    // "12", NUL, "ab" gives "12".
    return entry->second.substr(0, entry->second.find('\0'));
}

// Runs through the rules without stopping at the first breach. `critical` is set here but not
// cleared, so the caller must initialise it and can carry it over several records. It is raised
// for a record that is not factory, for a favourite, and for some unaccepted banks.
void PresetMetadataValidator::ValidatePresetMetadata(PresetValidationReport& reportA, PresetValidationReport& reportB,
                                                     PresetData& record, const NameTable& types,
                                                     const NameTable& characteristics,
                                                     const std::vector<std::string>& acceptedPacks, bool& critical,
                                                     bool checkSoundDesigner) const
{
    PresetDataId& identity = record.id;
    // Records of replaced instruments leave before any rule runs: no entries, no change to
    // `critical`, and the comment stays untrimmed.
    if (InstrumentCatalogue::ReplacedIds().count(identity.instrumentId) > 0)
        return;
    const std::string path = PresetPath(record);
    const auto addA = [&](int kind, const std::string& message) { reportA.AddEntry(kind, message, record); };
    const auto addB = [&](int kind, const std::string& message) { reportB.AddEntry(kind, message, record); };
    const int32_t instrument = identity.instrumentId;
    // Instrument 26 in mode 0 is excused from the subtype rule and has its own list of legacy
    // packs.
    const bool voiceSingle = instrument == kVoiceInstrument && identity.mode == 0;
    const bool isDefault = identity.name == "Default";

    if (!identity.isFactory) {
        addA(8, path);
        critical = true;
    }
    if (identity.favorite) {
        addA(9, path);
        critical = true;
    }
    if (instrument == kHostInstrument && identity.mode == 0)
        addA(35, path);
    if (!record.IsVariationConsistent(0) || !record.IsVariationConsistent(1) || !record.IsVariationConsistent(2))
        addA(7, path);
    const auto type = types.find(identity.type);
    // An empty type table turns this rule off. An unknown type is reported once here, because the
    // subtype rule below needs a found type and is then skipped.
    if (!types.empty() && type == types.end())
        addA(22, "Invalid Type " + identity.type + " for file " + path);
    if (!voiceSingle && type != types.end()) {
        // An empty subtype is accepted for the type "Template" alone; any other subtype must be
        // listed under its type.
        const bool invalid = identity.subtype.empty() ? identity.type != "Template"
                                                      : !Holds(type->second, identity.subtype);
        if (invalid)
            addA(11, "Invalid SubType " + identity.subtype + " [Type:" + identity.type + "] for file " + path);
    }
    if (checkSoundDesigner && mConfiguration.authors.count(identity.soundDesigner) == 0)
        addA(23, "Invalid Sound Designer " + identity.soundDesigner + " for file " + path);
    if (!identity.artist.empty() && mConfiguration.tributeArtists.count(identity.artist) == 0)
        addA(24, "Invalid Tribute Artist " + identity.artist + " for file " + path);
    if (identity.artist.empty() && Contains(identity.bank, " Tribute"))
        addA(24, "Tribute pack " + identity.bank + " have empty Tribute Artist for file" + path);

    // A preset named "Default" has to be neutral: type "Template" (unless the catalogue's own
    // instrument is an effect), no subtype and no characteristic values. A characteristic kind
    // that is present with an empty list is accepted.
    if (isDefault) {
        if (identity.type != "Template" && !InstrumentCatalogue::OwnIsEffect())
            addA(22, "Expected Type:Template for file " + path);
        if (!identity.subtype.empty())
            addA(11, "Expected empty Subtype for file " + path);
        for (const auto& [kind, values] : identity.characteristics)
            if (!values.empty())
                addA(10, "Expected empty characs for file " + path);
    } else {
        bool anyValue = false;
        for (const auto& [kind, values] : identity.characteristics) {
            const auto allowed = characteristics.find(kind);
            for (const std::string& value : values) {
                anyValue = true;
                // A kind missing from the table makes each of its values invalid, giving one entry
                // per value.
                if (allowed == characteristics.end() || !Holds(allowed->second, value))
                    addA(10, kind + "|" + value + " for file " + path);
            }
        }
        // Kinds with empty lists do not count as a characteristic, and this finding goes to report
        // B, unlike the invalid values above.
        if (!anyValue)
            addB(10, "No characteristic on file " + path);
    }

    const std::string& bank = identity.bank;
    // The general list is tried first; the legacy lists count just for the instrument they belong
    // to.
    const bool bankAccepted = Holds(acceptedPacks, bank) ||
                              (voiceSingle && mConfiguration.legacyPacks26.count(bank) > 0) ||
                              (instrument == 22 && mConfiguration.legacyPacks22.count(bank) > 0) ||
                              (instrument == 66 && mConfiguration.legacyPacks66.count(bank) > 0);
    if (!bankAccepted) {
        addA(25, bank + " for file " + path);
        // The three cases that have legacy packs get the entry but stay uncritical. Instrument 26
        // in another mode than 0 is critical here.
        if (!voiceSingle && instrument != 22 && instrument != 66)
            critical = true;
    }
    // Gives a single entry, however many keys contain the marker.
    if (std::any_of(record.textParameters.begin(), record.textParameters.end(),
                    [](const auto& entry) { return Contains(entry.first, "__STATE__RESERVED__"); }))
        addB(15, "Data param __STATE__RESERVED__ found for file " + path);

    // Trimming has to come before the comment rules, which look at the length and at the first and
    // last character. It changes the caller's record.
    identity.comment = Trimmed(identity.comment);
    const std::string& comment = identity.comment;
    // Fewer than two characters yields this one entry and skips the rest, which also keeps back()
    // and comment[0] off an empty string. The comment "Pad" gets two entries: 19 for its length
    // and 1 for the missing end mark.
    if (comment.size() < 2) {
        addB(20, path);
    } else {
        if (comment.size() < 20)
            addB(19, path);
        const char last = comment.back();
        if (last != '.' && last != '?' && last != '!')
            addB(1, path);
        const bool exempt = instrument == kVoiceInstrument && comment.rfind(".IN", 0) == 0;
        if (!IsUpper(comment[0]) && !IsLeadExemption(comment[0]) && !exempt)
            addB(0, path);
    }

    if (BankBreaksCapitalRule(bank))
        addA(18, "Pack " + bank + " for file " + path);
    if (Contains(bank, "_"))
        addA(6, bank);
    // An empty word turns the rule off; without this test it would match any name. The name is
    // lowered but the configured word is not, so the word has to be in lower case to match. Exempt
    // names are compared in their original case.
    if (!mConfiguration.forbiddenWord.empty() && mConfiguration.forbiddenWordExemptNames.count(identity.name) == 0) {
        std::string lower = identity.name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (Contains(lower, mConfiguration.forbiddenWord.c_str()))
            addA(29, identity.name);
    }
    if (bank.size() > kMaxBankLength) {
        const std::string shortName =
            instrument < 0 ? std::string() : InstrumentCatalogue::GetDisplayName(static_cast<uint32_t>(instrument));
        addA(21, std::to_string(kMaxBankLength) + " characters max for instrument " + shortName);
    }
    if (Contains(identity.name, "( "))
        addA(2, path);
    if (Contains(identity.name, " )"))
        addA(3, path);
    if (Contains(identity.name, "_"))
        addA(4, path);
    if (NameBreaksCapitalRule(identity.name))
        addA(5, path);

    // Macro ranges of part 0, and of the host's two parts.
    const int parts = instrument == kHostInstrument ? 3 : 1;
    for (int part = 0; part < parts; ++part) {
        const std::string prefix =
            part == 0 ? std::string()
                      : InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part), kHostInstrument).first;
        for (int k = 1; k <= kMacroCount; ++k) {
            const std::string macro = prefix + "Macro" + std::to_string(k);
            for (int i = 1; i <= kMappingSlots; ++i) {
                const std::string slot = std::to_string(i);
                // Bounds matter just for a slot that is mapped: "Macro1_MinValue5" is read when
                // the text parameter "Macro1_Mapped5" exists.
                if (record.textParameters.count(macro + "_Mapped" + slot) == 0)
                    continue;
                for (const char* bound : {"_MinValue", "_MaxValue"}) {
                    const std::string key = macro + bound + slot;
                    const auto value = record.parameters.find(key);
                    if (value == record.parameters.end())
                        continue;
                    const float x = value->second;
                    // Allows for rounding at both ends of 0 to 1: -0.000005 passes, while 1.00002
                    // is off by more than 0.00001 and is reported as 1.000020.
                    const bool nearEnd = std::fabs(x) < 1e-5f || std::fabs(x - 1.0f) < 1e-5f;
                    if (!nearEnd && (x < 0.0f || x > 1.0f))
                        addB(12, key + " " + FixedSix(x) + " in " + path);
                }
            }
        }
    }
    if (instrument == kHostInstrument) {
        for (int part = 1; part <= 2; ++part) {
            // A missing switch gives no entry; a stored value of 0.5 or less counts as off.
            const auto onOff = record.parameters.find("Part" + std::to_string(part) + "_OnOff");
            if (onOff != record.parameters.end() && onOff->second <= 0.5f)
                addA(14, "Part " + std::to_string(part) + " should be ON in " + path);
        }
        if (!PresetData::IsMultiOfTwoParts(identity)) {
            for (int k = 1; k <= kMacroCount; ++k) {
                for (int i = 1; i <= kMappingSlots; ++i) {
                    const std::string key = "Macro" + std::to_string(k) + "_Mapped" + std::to_string(i);
                    const auto entry = record.textParameters.find(key);
                    if (entry == record.textParameters.end())
                        continue;
                    // A mapping that yields no id, or the id for no destination, is not reported.
                    const auto id = MacroDestinations::ReadId(entry->second);
                    if (id && *id != MacroDestinations::kNoDestination)
                        addA(13, key + " mapped in " + path);
                }
            }
        }
    }
    // Each key is tested separately, so a preset with several of these flags set gets the same
    // message several times.
    for (const char* key : {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"}) {
        const auto changed = record.parameters.find(key);
        if (changed != record.parameters.end() && changed->second == 1.0f)
            addA(16, std::string("PXN mappings changed in preset ") + path);
    }
}

// The length, validity and character rules are independent, so one name can get several entries.
// The stored name and the file name are checked separately, and the [PDATA] and [DISK] suffixes
// tell which of them failed.
void PresetMetadataValidator::ValidatePresetName(const PresetData& record, PresetValidationReport& report,
                                                 const std::string& fileName, bool checkLength)
{
    const PresetDataId& identity = record.id;
    // Inclusive limit in bytes: a name of 14 is too long for instrument 66 but fits the others.
    const size_t limit = identity.instrumentId == 66 ? 13 : 32;
    if (checkLength && identity.name.size() > limit)
        report.AddEntry(32, identity.name + " (" + std::to_string(limit) + " characters max for instrument " +
                                InstrumentFullName(identity.instrumentId) + ")",
                        record);
    if (const int code = ValidateName(identity.name); code != kNameValid)
        report.AddEntry(31, GetNameErrorMessage("", code), record);
    if (HasForeignCharacter(identity.name))
        report.AddEntry(30, identity.name + " - [PDATA]", record);
    if (HasForeignCharacter(fileName))
        report.AddEntry(30, fileName + " - [DISK]", record);
}

// Splits the comment at white space, strips punctuation and enclosing marks, and asks the speller
// about what remains. Comments of instruments 16 and 18 are not checked.
void PresetMetadataValidator::SpellCheckPresetComment(PresetValidationReport& report, const PresetData& record,
                                                      const PresetSpellChecker& speller)
{
    const int32_t instrument = record.id.instrumentId;
    if (instrument == 16 || instrument == 18)
        return;
    std::istringstream tokens(record.id.comment);
    std::vector<std::string> rejected;
    std::string token;
    // Builds the text for one rejected word: "lushh" with the suggestions lush and lushly becomes
    // "lushh -> (lush, lushly)". Without suggestions, or above the length limit, the word stands
    // alone. Empty words are ignored, so the callers need not test for them.
    const auto check = [&](const std::string& word) {
        if (word.empty() || speller.IsCorrect(word))
            return;
        std::string text = word;
        if (word.size() <= kMaxSuggestedWordLength) {
            const std::vector<std::string> suggestions = speller.Suggest(word);
            for (size_t index = 0; index < suggestions.size(); ++index)
                text += (index == 0 ? " -> (" : ", ") + suggestions[index];
            if (!suggestions.empty())
                text += ")";
        }
        rejected.push_back(std::move(text));
    };
    // Counts tokens, not checked words: a token split at a slash counts once. Extraction never
    // yields an empty token, so back() is valid.
    for (size_t count = 0; count < kMaxSpellTokens && tokens >> token; ++count) {
        // Removes one mark at most, and before the enclosing test, so that a quoted word followed
        // by a comma is still recognised as quoted. A lone "-" becomes empty and is ignored later.
        if (std::string_view("?,;:!+&-;.").find(token.back()) != std::string_view::npos)
            token.pop_back();
        // Two characters are needed so that a single quote is not taken for both the opening and
        // the closing mark.
        if (token.size() >= 2) {
            static const std::array<std::pair<char, char>, 4> kEnclosers = {
                {{'"', '"'}, {'\'', '\''}, {'(', ')'}, {'[', ']'}}};
            const bool enclosed = std::any_of(kEnclosers.begin(), kEnclosers.end(), [&](const auto& pair) {
                return token.front() == pair.first && token.back() == pair.second;
            });
            if (enclosed) {
                token = token.substr(1, token.size() - 2);
                if (token.size() < 2) {
                    check(token);
                    continue;
                }
            }
        }
        // Splits at the first inner slash: "pad/lead" is checked as pad and lead, and "a/b/c" as a
        // and b/c. A slash at either end leaves the token whole.
        const size_t slash = token.find('/');
        if (slash != std::string::npos && slash != 0 && slash != token.size() - 1) {
            check(token.substr(0, slash));
            check(token.substr(slash + 1));
        } else {
            check(token);
        }
    }
    for (const std::string& text : rejected)
        report.AddEntry(44, record.id.name + ": " + text, record);
}

int PresetMetadataValidator::ReadArchiveVersion(PresetValidationReport& report, const std::string& path)
{
    BoundedFileStream file(path, kMaxPresetFileBytes);
    if (!file)
        report.AddEntry(34, path);
    std::string line;
    char c = 0;
    // Stops at 32 characters, the length of the signature, or at a line break, so no more than the
    // header is read.
    while (line.size() < 32 && file.get(c) && c != '\n')
        line += c;
    // The signature has 32 characters and its last one is the version digit. Leaving it out of the
    // comparison lets other versions match.
    const size_t compared = 31;
    if (line.size() < compared || line.compare(0, compared, kArchiveSignature, compared) != 0)
        report.AddEntry(38, path + " : " + line);
    // The digit is judged apart from the signature, so a result of 0 or more does not mean that no
    // entry was added. For the signature as written, line[31] is '5' and the result is 5.
    if (line.size() < 32 || !IsDigit(line[31]))
        return -1;
    return line[31] - '0';
}

} // namespace Ondrel
