#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Database;

// What the start does with a preset database that fails its check: the file is moved aside whole
// (never deleted) and a new one takes its place, for the population to rebuild from the preset
// files. A database that cannot be used at all leaves the browser off with the reason.
class DatabaseRecovery {
public:
    enum class State { kUsable, kSetAside, kUnusable };
    struct Outcome {
        State state = State::kUsable;
        std::string asidePath;
        // One sentence for the user: empty while the database is usable as it was.
        std::string notice;
    };
    // The file's check: true when it passes; result is SQLite's answer to it (-1 when unknown).
    using Check = std::function<bool(int& result)>;

    static Outcome Run(Database& database, const Check& check);
    // Where a damaged file goes: "<path>.damaged-<UTC time>", with a number when that is taken.
    static std::string AsidePath(const std::string& path, std::time_t now);
    // Whether a failed check means a damaged file rather than one that could not be read now.
    static bool IsDamage(int result);
};

} // namespace Ondrel::JuceOndrelLib
