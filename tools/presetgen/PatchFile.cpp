/*
 * Turns a patch's text into a PatchFile line by line and stops with a PatchError at the first
 * thing it cannot accept. A key made of capitals, digits and underscores becomes a setting, kept
 * as text in file order for a later conversion; any other key must be one of the known metadata
 * keys. The line of each metadata key is kept so that later messages can point at it. Read only
 * loads the bytes and hands them to Parse.
 */
#include "PatchFile.h"

#include "text/StringUtils.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace Ondrel::PresetGen {
namespace {

// The refusal messages below spell these limits out as text, so a changed limit needs its message
// changed too.
constexpr size_t kMaxLineLength = 4096;
constexpr size_t kMaxSettings = 1000;
constexpr size_t kMaxAuditionNotes = 32;
constexpr double kMaxAuditionSeconds = 10.0;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string Trim(const std::string& text)
{
    return StringUtils::Trim(text, kBlanks);
}

// Blank pieces are dropped: "36,,43," gives two pieces and an empty text gives none, so a caller
// that needs at least one must check.
std::vector<std::string> SplitTrimmed(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, separator))
        if (const std::string trimmed = Trim(piece); !trimmed.empty())
            pieces.push_back(trimmed);
    return pieces;
}

// Decides which branch of Parse a line takes: "SPEED_LFO" is a parameter, while "Speed_LFO" goes
// to the metadata keys and is refused there as unknown.
bool IsParameterName(const std::string& key)
{
    for (const char c : key)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return !key.empty();
}

// "Characteristics: Analog, Warm; Styles: Deep"
void ParseCharacteristics(PatchFile& patch, int line, const std::string& value)
{
    for (const std::string& group : SplitTrimmed(value, ';')) {
        const size_t colon = group.find(':');
        if (colon == std::string::npos)
            throw PatchError(patch.path, line, "characteristics need \"Type: value, value\", got \"" + group + "\"");
        const std::string typeName = Trim(group.substr(0, colon));
        // A type named again in a later group adds to the same list, and a type without values
        // still gets an empty list.
        auto& values = patch.characteristics[typeName];
        for (const std::string& item : SplitTrimmed(group.substr(colon + 1), ','))
            values.push_back(item);
    }
}

// "36,43,48 @ 2 s"
void ParseAudition(PatchFile& patch, int line, const std::string& value)
{
    const size_t at = value.find('@');
    // Without an '@', `at` is npos and the whole value is read as notes; the seconds then keep
    // their default of 2.
    const std::string notes = Trim(value.substr(0, at));
    // std::stoi and std::stod throw invalid_argument or out_of_range, both logic_errors like the
    // throws in this block, so one handler gives one message for them all.
    try {
        for (const std::string& note : SplitTrimmed(notes, ',')) {
            size_t used = 0;
            const int number = std::stoi(note, &used);
            // std::stoi stops at the first character it cannot use, so "36x" is caught by
            // comparing `used` with the length.
            if (used != note.size() || number < 0 || number > 127)
                throw std::invalid_argument(note);
            patch.auditionNotes.push_back(number);
        }
        if (at != std::string::npos) {
            std::string seconds = Trim(value.substr(at + 1));
            // "2 s" becomes "2"; a lone "s" is left as it is and fails in std::stod.
            if (seconds.size() > 1 && seconds.back() == 's')
                seconds = Trim(seconds.substr(0, seconds.size() - 1));
            size_t used = 0;
            patch.auditionSeconds = std::stod(seconds, &used);
            if (used != seconds.size())
                throw std::invalid_argument(seconds);
        }
    } catch (const std::logic_error&) {
        throw PatchError(patch.path, line, "audition needs \"note,note,... @ seconds s\", got \"" + value + "\"");
    }
    // The seconds test is a negated "in range" so that NaN, which std::stod can read, is refused
    // as well.
    if (patch.auditionNotes.empty() || patch.auditionNotes.size() > kMaxAuditionNotes
        || !(patch.auditionSeconds > 0.0 && patch.auditionSeconds <= kMaxAuditionSeconds))
        throw PatchError(patch.path, line, "audition needs 1 to 32 notes and 0 to 10 seconds");
}

void ParseTimestamp(PatchFile& patch, int line, const std::string& value)
{
    size_t used = 0;
    try {
        patch.timestamp = std::stoull(value, &used);
    } catch (const std::logic_error&) {
        // A failed conversion then falls into the same refusal as text left over after the number.
        used = 0;
    }
    if (used == 0 || used != value.size())
        throw PatchError(patch.path, line, "timestamp needs seconds since 1970, got \"" + value + "\"");
}

void ParseFeatured(PatchFile& patch, int line, const std::string& value)
{
    size_t used = 0;
    try {
        patch.featured = std::stoi(value, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    // 0 is refused because the field uses it for "not featured".
    if (used == 0 || used != value.size() || patch.featured < 1 || patch.featured > 1000)
        throw PatchError(patch.path, line, "featured needs a position from 1 to 1000, got \"" + value + "\"");
}

} // namespace

PatchError::PatchError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message)
{
}

// Gives 0 for a key the patch does not have, which PatchError prints as no line.
int PatchFile::LineOf(const std::string& key) const
{
    const auto found = metadataLines.find(key);
    return found == metadataLines.end() ? 0 : found->second;
}

PatchFile PatchFile::Parse(const std::string& path, const std::string& text)
{
    PatchFile patch;
    patch.path = path;
    std::set<std::string> seenParameters;
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        if (raw.size() > kMaxLineLength)
            throw PatchError(path, number, "line longer than 4096 characters");
        // Also removes the '\r' of Windows line ends, which the binary read leaves in place.
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' separates, so "comment = a=b" keeps "a=b" as its value.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw PatchError(path, number, "expected \"key = value\", got \"" + line + "\"");
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (IsParameterName(key)) {
            if (!seenParameters.insert(key).second)
                throw PatchError(path, number, "parameter " + key + " given twice");
            // Tested before the line is added: the 1000th setting is accepted and the next one
            // refused.
            if (patch.settings.size() == kMaxSettings)
                throw PatchError(path, number, "more than 1000 parameter lines");
            patch.settings.push_back({number, key, value});
            continue;
        }
        // Noted before the key is recognised, so a repeated key is refused as such whether it is
        // known or not.
        if (!patch.metadataLines.emplace(key, number).second)
            throw PatchError(path, number, "\"" + key + "\" given twice");
        if (key == "name")
            patch.name = value;
        else if (key == "type")
            patch.type = value;
        else if (key == "subtype")
            patch.subtype = value;
        else if (key == "comment")
            patch.comment = value;
        else if (key == "characteristics")
            ParseCharacteristics(patch, number, value);
        else if (key == "audition")
            ParseAudition(patch, number, value);
        else if (key == "timestamp")
            ParseTimestamp(patch, number, value);
        else if (key == "featured")
            ParseFeatured(patch, number, value);
        else
            throw PatchError(path, number, "unknown key \"" + key + "\"");
    }
    // Only the presence of the lines is checked here. Subtype, characteristics and featured may be
    // left out.
    for (const char* required : {"name", "type", "comment", "audition", "timestamp"})
        if (patch.metadataLines.count(required) == 0)
            throw PatchError(path, 0, std::string("no \"") + required + "\" line");
    return patch;
}

PatchFile PatchFile::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PatchError(path, 0, "cannot be read");
    std::ostringstream text;
    // An empty file gives Parse an empty text, which it refuses for its missing "name" line.
    text << file.rdbuf();
    return Parse(path, text.str());
}

} // namespace Ondrel::PresetGen
