#pragma once

#include <cstddef>
#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// What the export tasks share about their files: the ";" separator, names
// that stay inside the export folder, and the quoting of the selection CSV.
class ExportFiles {
public:
    static constexpr const char* kSeparator = ";";
    static constexpr const char* kOpenError = "Error when trying to open file";

    // Room left for a suffix within a file system's 255-byte names.
    static constexpr std::size_t kMaxNameBytes = 200;

    // Pack names come from the database and parameter names are typed: a
    // separator, a control character or ".." would lead the file out of the
    // export folder, so each becomes "_" ("__"); the name is cut to
    // kMaxNameBytes (never inside a UTF-8 character).
    static std::string SafeName(std::string name);
    // folder + "/" + SafeName(stem) + suffix (the folder may end with "/").
    static std::string PathInFolder(const std::string& folder, const std::string& stem, const std::string& suffix);
    // A field holding the separator, a double quote or a line break goes in
    // double quotes with inner quotes doubled; any other stays as it is.
    static std::string QuoteField(const std::string& field, char separator);
    // Every ";" of a comment becomes "." (the comment files keep one field per ";").
    static std::string CommentField(std::string comment);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
