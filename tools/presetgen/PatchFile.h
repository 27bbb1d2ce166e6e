#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ondrel::PresetGen {

// A refusal that names the patch file and, when known, its line.
class PatchError : public std::runtime_error {
public:
    PatchError(const std::string& file, int line, const std::string& message);
};

// One "NAME = value" line: a parameter in its own units or item text.
struct PatchSetting {
    int line = 0;
    std::string name;
    std::string value;
};

// A preset's source: metadata lines and the parameters that differ from
// Default. Lines are "key = value"; "#" starts a comment line.
//   name, type, subtype, comment, timestamp
//   characteristics = Characteristics: Analog, Warm; Styles: Deep
//   audition = 36,43,48 @ 2 s       (MIDI notes a quarter second apart, render length)
//   featured = 2                     (optional: position in the featured list)
struct PatchFile {
    std::string path;
    std::string name;
    std::string type;
    std::string subtype;
    std::map<std::string, std::vector<std::string>> characteristics;
    std::string comment;
    std::vector<int> auditionNotes;
    double auditionSeconds = 2.0;
    uint64_t timestamp = 0;
    // Position in the featured list (1 first); 0 when not featured.
    int featured = 0;
    std::vector<PatchSetting> settings;
    std::map<std::string, int> metadataLines; // key -> line, for messages

    // Throws PatchError for a malformed line, a repeated key or parameter, or
    // a missing name, type, comment, audition or timestamp.
    static PatchFile Parse(const std::string& path, const std::string& text);
    static PatchFile Read(const std::string& path);

    int LineOf(const std::string& key) const;
};

} // namespace Ondrel::PresetGen
