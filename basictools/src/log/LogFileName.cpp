/*
 * Turns the configured output name into the name of the file to open. Compose first settles the
 * folder, then adds either a rotation index or a date stamp, not both. Rotation keeps its state on
 * disk between runs, so composing a name with a rotation count writes a file.
 */
#include "LogFileName.h"

#include "files/BoundedFile.h"
#include "files/FileReplacement.h"
#include "files/PathUtils.h"

#include <cstdio>
#include <sstream>

std::string LogFileName::Compose(const std::string& outputFileName, int rotationCount, bool dateStamped,
                                 std::chrono::system_clock::time_point startTime)
{
    std::string name = outputFileName;
    if (name.find_first_of("/\\") == std::string::npos) {
        std::string desktop;
        PathUtils::GetSpecialFolder(SpecialFolder::Desktop, desktop);
        name = desktop + name;
    }
    if (rotationCount >= 1) {
        const size_t at = InsertionPoint(name);
        std::string counterFile = name;
        // For "log.txt" and index 2 the counter file is "log_N.txt" and the log file "log_2.txt".
        counterFile.insert(at, "_N");
        name.insert(at, "_" + std::to_string(AdvanceRotation(counterFile, rotationCount)));
    } else if (dateStamped) {
        // Appended after the extension, unlike the rotation index.
        name += "_" + DateStamp(std::chrono::system_clock::to_time_t(startTime));
    }
    return name;
}

size_t LogFileName::InsertionPoint(const std::string& name)
{
    const size_t dot = name.rfind('.');
    // A dot followed by a separator belongs to a folder: "run.d/log" has no extension, so its end
    // is returned.
    if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos)
        return name.size();
    return dot;
}

int LogFileName::AdvanceRotation(const std::string& counterFile, int rotationCount)
{
    long long index = 0;
    {
        // A counter is a few digits.
        constexpr std::uintmax_t kMaxCounterBytes = 64;
        std::string text;
        Ondrel::BoundedFile::Read(counterFile, kMaxCounterBytes, text);
        std::istringstream counter(text);
        int last = 0;
        // With a count of 3, a last index of 1 gives 2, and 2 gives 0. The sum is made in long
        // long because last may be the largest int. The count must not be 0; Compose calls this
        // only from 1 up.
        if (counter >> last)
            index = (static_cast<long long>(last) + 1) % rotationCount;
    }
    ReplaceFileContents(counterFile, std::to_string(index));
    return static_cast<int>(index);
}

std::string LogFileName::DateStamp(std::time_t time)
{
    // ctime's English abbreviations, whatever the process locale.
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d_%s_%2d_%02d-%02d-%02d", local.tm_year + 1900, kMonths[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string text(stamp);
    for (char& c : text) {
        if (c == ' ')
            c = '_';
    }
    return text;
}
