#pragma once

#include <fstream>
#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// What the export tasks share about their files: the ";" separator, names
// that stay inside the export folder, and the quoting of the selection CSV.
class ExportFiles {
public:
    static constexpr const char* kSeparator = ";";
    static constexpr const char* kOpenError = "Error when trying to open file";

    // Pack names come from the database: a separator or a NUL in them would
    // lead the file out of the export folder, so each becomes "_".
    static std::string SafeName(std::string name);
    // folder + "/" + SafeName(stem) + suffix (the folder may end with "/").
    static std::string PathInFolder(const std::string& folder, const std::string& stem, const std::string& suffix);
    // Opens for writing, replacing an older file; false when it cannot be opened.
    static bool OpenForWriting(std::ofstream& stream, const std::string& path);
    // A field holding the separator, a double quote or a line break goes in
    // double quotes with inner quotes doubled; any other stays as it is.
    static std::string QuoteField(const std::string& field, char separator);
    // Every ";" of a comment becomes "." (the comment files keep one field per ";").
    static std::string CommentField(std::string comment);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
