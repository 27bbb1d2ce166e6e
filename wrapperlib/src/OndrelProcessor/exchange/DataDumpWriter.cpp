/*
 * Builds a dump's path from the folder and the local time, creates the file and writes the text
 * into it. The constructor and SetFolder keep a non-empty folder ending in a slash, so Write joins
 * it to the name directly. The name only resolves to a second, so Write adds a counter when it
 * exists already.
 */
#include "DataDumpWriter.h"

#include "log/CLog.h"
#include "files/LinuxPlatform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Ondrel::WrapperLib {

namespace {
constexpr int kMaxNameAttempts = 10000;
} // namespace

std::string DataDumpWriter::DefaultFolder()
{
    return LinuxPlatform::DesktopFolder();
}

DataDumpWriter::DataDumpWriter(std::string folder)
{
    SetFolder(std::move(folder));
}

void DataDumpWriter::SetFolder(std::string folder)
{
    // An empty folder stays empty: the path is then relative to the working directory, not to the
    // root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    mFolder = std::move(folder);
}

std::string DataDumpWriter::TimeStampName()
{
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof(text), "%a %b %e %H:%M:%S %Y\n", &local); // the ctime layout
    std::string name(text);
    // %e pads a one-digit day with a blank, so "Dec  2" also becomes "Dec2".
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\n'; }), name.end());
    return name;
}

std::optional<std::string> DataDumpWriter::Write(const void* data, uint64_t size) const
{
    const std::string stem = mFolder + TimeStampName();
    std::string path = stem + ".dumplog";
    CSingleton<CLog>::GetInstance()->LogArgs("external", CLog::kNotice, "Dump data in file ", path);

    std::FILE* file = nullptr;
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        file = std::fopen(path.c_str(), "wx"); // exclusive: an older dump is never replaced
        // Only a name in use is worth another try (stem, stem_1, stem_2); any other error ends the
        // loop.
        if (file != nullptr || errno != EEXIST)
            break;
        path = stem + "_" + std::to_string(attempt) + ".dumplog";
    }
    if (file == nullptr) {
        CSingleton<CLog>::GetInstance()->LogArgs("external", CLog::kError, "File failed to open", path);
        return std::nullopt;
    }
    const char* bytes = static_cast<const char*>(data);
    // Null data gives length 0 and leaves an empty file.
    const size_t length = bytes ? strnlen(bytes, static_cast<size_t>(size)) : 0;
    std::fwrite(bytes, 1, length, file);
    std::fclose(file);
    return path;
}

} // namespace Ondrel::WrapperLib
