#pragma once

#include <chrono>
#include <ctime>
#include <string>

// The final name of the log file named in "log.conf": a bare name goes to the
// desktop folder; a rotation count cycles the name over "_0" ... "_K-1" (the
// index last used is kept in a counter file "<name>_N"); otherwise an
// optional start-date stamp is appended.
class LogFileName {
public:
    static std::string Compose(const std::string& outputFileName, int rotationCount, bool dateStamped,
                               std::chrono::system_clock::time_point startTime);

    // "2026_Dec_16_05-16-00" (local time, day padded with '_' like ctime pads it with a blank).
    static std::string DateStamp(std::time_t time);

    // Where "_N" / "_<index>" go: before the last extension, else at the end.
    static size_t InsertionPoint(const std::string& name);

    // Next index from the counter file (0 when it holds no number), written back.
    static int AdvanceRotation(const std::string& counterFile, int rotationCount);
};
