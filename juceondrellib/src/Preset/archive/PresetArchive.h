#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "FileToImport.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetDataFactoryModified.h"

namespace Ondrel {

// Whole archives of one preset object: "22 serialization::archive 10", the
// object, a newline. Readers parse into a fresh object, so a damaged archive
// never leaves a partly read one behind.
class PresetArchive {
public:
    // The largest file a preset archive carries (a sample); export refuses
    // what import would refuse.
    static constexpr size_t kMaxCarriedFileBytes = size_t{64} << 20;

    // Writing replaces non-finite parameter values by 0 in the record and
    // brings its identity's metadata up to date.
    static std::string Write(PresetData& record);
    static std::string Write(PresetDataFactoryModified& record);
    // Throws PresetArchiveError("output stream error") when the stream fails.
    static void Write(PresetData& record, std::ostream& out);
    // A list of carried files, as an archive of its own.
    static std::string Write(std::vector<FileToImport>& files);

    // Throw PresetArchiveError for a malformed archive, std::runtime_error
    // for a refused class version, std::invalid_argument or std::out_of_range
    // for a managed metadata entry that is not a number. `consumed` receives
    // the archive's length; what follows it is ignored.
    static PresetData Read(std::string_view text, size_t* consumed = nullptr);
    static PresetData Read(std::istream& in);
    // The identity alone (the parameters are not read).
    static PresetDataId ReadIdentity(std::string_view text);
    static PresetDataFactoryModified ReadFactoryModified(std::string_view text);
    // A record at the start of a longer text (a preset archive's entry, its
    // carried files after it): the text's length is not bounded, the record is.
    static PresetData ReadLeading(std::string_view text, size_t* consumed);
    // A list of carried files, each up to kMaxCarriedFileBytes.
    static std::vector<FileToImport> ReadFiles(std::string_view text, size_t* consumed = nullptr);

    // Never throws: `record` is replaced only on success, else `error` holds
    // the reason.
    static bool TryRead(std::string_view text, PresetData& record, std::string& error);
};

} // namespace Ondrel
