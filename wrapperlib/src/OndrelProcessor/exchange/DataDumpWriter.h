#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// Writes the text dumps an engine asks for (".dumplog" files named after the
// local time). Every dump gets a file of its own: the name is made unique and
// the file is created exclusively, never overwritten.
class DataDumpWriter {
public:
    // The folder the logger writes its file into by default.
    static std::string DefaultFolder();

    explicit DataDumpWriter(std::string folder = DefaultFolder());

    // Writes the bytes before the first zero byte (at most size); the path
    // written, or nothing when no file could be created.
    std::optional<std::string> Write(const void* data, uint64_t size) const;

    const std::string& GetFolder() const { return mFolder; }
    void SetFolder(std::string folder);

    // "WedDec1622:31:502026": the local time as ctime writes it, without blanks.
    static std::string TimeStampName();

private:
    std::string mFolder; // ends with "/"
};

} // namespace Ondrel::WrapperLib
