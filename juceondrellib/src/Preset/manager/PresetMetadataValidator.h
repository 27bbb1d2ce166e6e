#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

class PresetData;
class PresetSpellChecker;
class PresetValidationReport;
struct PresetValidatorConfiguration;

// Checks one preset record against the preset guidelines before a pack
// ships: flags, type and subtype, author and tribute artist,
// characteristics, bank, the writing rules of name and comment, macro
// ranges, part switches, mappings, the file-name characters and the spelling
// of the comment. Findings are report entries; the record is only changed
// by trimming its comment.
class PresetMetadataValidator {
public:
    // Type -> subtypes, or characteristic type -> values.
    using NameTable = std::map<std::string, std::vector<std::string>>;

    // The header of a preset archive up to the class version digit.
    static constexpr const char* kArchiveSignature = "22 serialization::archive 10 0 5";
    // The allowed characters of preset names and file names.
    static constexpr const char* kFileNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    explicit PresetMetadataValidator(const PresetValidatorConfiguration& configuration)
        : mConfiguration(configuration)
    {
    }

    // Rules of the record's metadata into report A and report B; `critical`
    // becomes true on a critical finding.
    void ValidatePresetMetadata(PresetValidationReport& reportA, PresetValidationReport& reportB, PresetData& record,
                                const NameTable& types, const NameTable& characteristics,
                                const std::vector<std::string>& acceptedPacks, bool& critical,
                                bool checkSoundDesigner) const;
    static void ValidatePresetName(const PresetData& record, PresetValidationReport& report,
                                   const std::string& fileName, bool checkLength);
    static void SpellCheckPresetComment(PresetValidationReport& report, const PresetData& record,
                                        const PresetSpellChecker& speller);
    // The stored class version of a preset file (-1 when its header does
    // not give one); kind 34 when the file cannot be opened, 38 for another
    // header.
    static int ReadArchiveVersion(PresetValidationReport& report, const std::string& path);
    // A text parameter up to its first NUL byte; empty when absent.
    static std::string GetTextParameterAsCString(const PresetData& record, const std::string& key);
    // The preset's path in messages: full name with version, Factory|User, bank, name.
    static std::string PresetPath(const PresetData& record);

private:
    const PresetValidatorConfiguration& mConfiguration;
};

} // namespace Ondrel
