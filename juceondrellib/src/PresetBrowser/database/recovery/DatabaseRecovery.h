#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Database;

// What the start does with the preset database it meets. Only damage that SQLite reports (a check
// that ran and found faults, a corrupt file, a file that is no database) moves the file aside whole
// (never deleted) for a new one that the population rebuilds from the preset files. A file another
// program holds is waited for; one whose disk or folder refuses writing is read as it is; nothing
// that only could not be read now is ever taken for damage.
class DatabaseRecovery {
public:
    enum class State {
        kUsable,   // as it was
        kSetAside, // damaged: moved aside, a new one in its place
        kWaiting,  // held by another program: the start's writes wait until it lets go
        kReadOnly, // its storage refuses writing: read as it is, nothing recorded
        kUnusable, // the browser is off, with the reason (until a retry goes through, when one is due)
    };
    struct Outcome {
        State state = State::kUsable;
        std::string asidePath;
        // One sentence for the user: empty while the database is usable as it was.
        std::string notice;
        // Whether the start is tried again later (a lock, a full disk, a refused folder).
        bool retry = false;
    };
    // The file's check: decided (it read every page: passed or found faults) or not, with SQLite's
    // answer, and whether the disk failed underneath while it read.
    struct CheckAnswer {
        bool decided = false;
        bool passed = false;
        int result = 0;
        bool diskFailed = false;
    };
    using Check = std::function<CheckAnswer()>;

    // The longest the start's look waits for another program's lock: SQLite may wait once for each
    // of the two locks a write takes, so the start waits about a second at most.
    static constexpr int kStartPatienceMs = 500;

    // ownFillWrites: whether the writer that holds the file is a filling instance of this plug-in (its
    // heartbeat is fresh): no program stands in the way then, the start goes on and waits for that fill.
    static Outcome Run(Database& database, const Check& check, int patienceMs = kStartPatienceMs,
                       const std::function<bool()>& ownFillWrites = {});
    // Where a damaged file goes: "<path>.damaged-<UTC time>", with a number when that is taken.
    static std::string AsidePath(const std::string& path, std::time_t now);
    // Whether the check's answer means a damaged file rather than one that could not be read now:
    // only a check that read every page and found faults, or SQLite's damage answer where the disk
    // did not fail. Anything the disk failed in is undecided, asked again at the next start.
    static bool IsDamage(const CheckAnswer& answer);
    // The damaged file moved aside and a new one opened in its place.
    static Outcome SetAside(Database& database, const std::string& why);

    static std::string WaitingNotice();
    static std::string ReadOnlyNotice(const std::string& cause);
    // The start could not use the file now and tries again later (a read the disk failed).
    static std::string RetryNotice(const std::string& cause);
};

} // namespace Ondrel::JuceOndrelLib
