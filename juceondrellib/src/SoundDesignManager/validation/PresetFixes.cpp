/*
 * Repairs a validation result in memory, choosing the repair by the result's kind. Apply edits the
 * record inside the result and answers whether the repair worked. Repairs of the preset name or
 * bank also rewrite the matching part of the result's path, so that both keep naming the same
 * preset. Most kinds need only the record, but the macro repair goes through the preset manager
 * and replaces its current state.
 */
#include "PresetFixes.h"

#include <cctype>
#include <set>
#include <vector>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetRecordCleanUp.h"
#include "PresetBrowser/database/connection/JoinStrings.h"
#include "text/StringUtils.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

const std::set<std::string>& TitleCaseSmallWords()
{
    static const std::set<std::string> words{"and", "to", "in", "of", "is", "as", "at", "a", "an", "it", "or",
                                             "on", "the", "&", "n", "for", "into", "w", "with", "m7", "m9", "bpm",
                                             "la", "du", "le", "un", "les", "des", "ne", "de", "it)"};
    return words;
}

// Drops the empty pieces that doubled spaces leave, so each word has a first character to look at.
std::vector<std::string> Words(const std::string& name)
{
    std::vector<std::string> words;
    StringUtils::Split(name, words, " ", false);
    std::vector<std::string> kept;
    for (std::string& word : words)
        if (!word.empty())
            kept.push_back(std::move(word));
    return kept;
}

// The match is exact and case-sensitive: "of" is exempt, "Of" is not. The word must not be empty.
bool IsExempt(const std::string& word)
{
    return TitleCaseSmallWords().count(word) != 0 || std::isdigit(static_cast<unsigned char>(word[0]));
}

// The cast matters because toupper is undefined for negative char values, which bytes outside
// ASCII can be.
char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// Replaces the path component `fromEnd` places before the end (0: the last).
void ReplacePathComponent(std::string& path, size_t fromEnd, const std::string& value)
{
    // For "User/Bank/Name" and fromEnd 1, end moves from 14 to the slash at 9, the slash before it
    // is at 4, and characters 5 to 8 ("Bank") are replaced. A path with too few components stays
    // as it is.
    size_t end = path.size();
    for (size_t each = 0; each < fromEnd; ++each) {
        const size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
        if (slash == std::string::npos)
            return;
        end = slash;
    }
    const size_t start = end == 0 ? std::string::npos : path.rfind('/', end - 1);
    const size_t begin = start == std::string::npos ? 0 : start + 1;
    path.replace(begin, end - begin, value);
}

// Keeps the last path component equal to the new name, and answers false when the pattern is still
// in the name afterwards.
bool ReplaceInName(PresetValidationReport::Entry& result, const char* pattern, const char* replacement)
{
    std::string& name = result.record.id.name;
    StringUtils::ReplaceAllInPlace(name, pattern, replacement);
    ReplacePathComponent(result.file, 0, name);
    return name.find(pattern) == std::string::npos;
}

} // namespace

// "dark pad of 2 worlds" becomes "Dark Pad of 2 Worlds": "of" and "2" are exempt.
bool PresetFixes::TitleCase(std::string& name)
{
    std::vector<std::string> words = Words(name);
    bool changed = false;
    for (std::string& word : words) {
        if (IsExempt(word))
            continue;
        if (word[0] == '(') {
            if (word.size() > 1)
                word[1] = Upper(word[1]);
        } else {
            word[0] = Upper(word[0]);
        }
        changed = true;
    }
    // Rejoining with single spaces also removes doubled ones. A name made only of exempt words is
    // left untouched.
    if (changed)
        name = JoinStrings(" ", words);
    // The result is checked again because toupper cannot turn every first character into A to Z; a
    // word starting with a symbol such as "#" makes the answer false.
    for (const std::string& word : Words(name))
        if (!IsExempt(word) && !(word[0] >= 'A' && word[0] <= 'Z'))
            return false;
    return true;
}

// Kinds outside the switch answer false. Several cases answer true even when there was nothing to
// change, so true does not mean that the record differs.
bool PresetFixes::Apply(IPresetManager& presetManager, PresetValidationReport::Entry& result)
{
    PresetData& record = result.record;
    PresetDataId& id = record.id;
    if (id.name.empty() || id.bank.empty())
        return false;
    switch (result.kind) {
    case 0: {
        if (id.comment.empty())
            return false;
        // A comment starting with a digit passes although upper-casing does nothing to it, and
        // instrument 26 may also start with ".IN".
        id.comment[0] = Upper(id.comment[0]);
        const char first = id.comment[0];
        return (first >= 'A' && first <= 'Z') || std::isdigit(static_cast<unsigned char>(first)) ||
               (id.instrumentId == 26 && id.comment.rfind(".IN", 0) == 0);
    }
    case 1:
        // Trailing white space goes first, so the full stop follows the last word: "Warm pad  "
        // becomes "Warm pad.".
        while (!id.comment.empty() && std::isspace(static_cast<unsigned char>(id.comment.back())))
            id.comment.pop_back();
        id.comment += ".";
        return true;
    case 2:
        return ReplaceInName(result, "( ", "(");
    case 3:
        return ReplaceInName(result, " )", ")");
    case 4:
        return ReplaceInName(result, "_", " ");
    case 5: {
        const bool ok = TitleCase(id.name);
        ReplacePathComponent(result.file, 0, id.name);
        return ok;
    }
    case 6: {
        // Underscores turn into spaces before the trim, so those at the ends vanish too:
        // "_Soft_Pads_" becomes "Soft Pads". The bank is the path component before the name, hence
        // the 1 below.
        StringUtils::ReplaceAllInPlace(id.bank, "_", " ");
        const size_t first = id.bank.find_first_not_of(" \t\r\n");
        const size_t last = id.bank.find_last_not_of(" \t\r\n");
        id.bank = first == std::string::npos ? std::string() : id.bank.substr(first, last - first + 1);
        ReplacePathComponent(result.file, 1, id.bank);
        return id.bank.find('_') == std::string::npos;
    }
    case 7:
        for (int which = 0; which <= 2; ++which)
            if (!record.IsVariationConsistent(which)) {
                record.UpdateVariationFromParameter(which);
                break;
            }
        return true;
    case 8: {
        if (id.isFactory)
            return true;
        id.isFactory = true;
        // Built from the record's bank and name, so the path changes only if it contains exactly
        // these. Whatever stood before "User/" is kept, and anything after the name is dropped.
        const std::string user = "User/" + id.bank + "/" + id.name;
        if (const size_t at = result.file.find(user); at != std::string::npos)
            result.file = result.file.substr(0, at) + "Factory/" + id.bank + "/" + id.name;
        return true;
    }
    case 9:
        id.favorite = false;
        return true;
    case 10:
        PresetRecordCleanUp::FilterCharacteristics(id, CharacteristicsTable::ForOwnKind());
        return true;
    case 11:
        PresetRecordCleanUp::DeriveTypeFromSubtype(id, TypeSubtypeTable::ForOwnKind());
        return true;
    case 12: {
        // The macro repair works on the manager's current state, so the record is loaded there
        // first. Only the two parameter maps are copied back, leaving the record's id alone; after
        // a failed repair they keep their old values.
        presetManager.SetStateFromPresetData(record);
        if (!presetManager.RepairMacroMappings())
            return false;
        const PresetData current = presetManager.GetCurrentPresetData();
        record.parameters = current.parameters;
        record.textParameters = current.textParameters;
        return true;
    }
    case 13:
        PresetRecordCleanUp::RemoveMacrosParameters(record, 0, false, 0, false);
        return true;
    case 14:
        // Switches on a part stored at 0.5 or below. The look-up uses find so that a missing
        // parameter is not added.
        if (id.instrumentId == PresetData::kPolyvaneInstrumentId)
            for (const char* key : {"Part1_OnOff", "Part2_OnOff"})
                if (const auto found = record.parameters.find(key); found != record.parameters.end() && found->second <= 0.5f)
                    found->second = 1.0f;
        return true;
    case 15:
        PresetRecordCleanUp::RemoveStateReservedParameters(record);
        return true;
    case 16:
        record.RemoveParameters({"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"},
                                {});
        return true;
    default:
        return false;
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
