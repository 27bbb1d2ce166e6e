#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

class SqliteLibrary;

// The file layer every connection of the preset database goes through: SQLite's own (the system's
// default), watched. It keeps, for the calling thread, what failed underneath (a read, a write, a
// sync, a truncation, a mapping of the write-ahead log's index) with the system's error number, so
// that a check or a statement that met a failing disk is told apart from a file that is damaged.
// And it bounds SQLite's waits: every wait of the library (for another program's lock, in its
// write-ahead log's retry loop) goes through its sleep, which sleeps no longer than the calling
// thread's deadline: past it, a statement that meets a lock gives up at once, whatever the lock.
class WatchedVfs {
public:
    // Registers the watched layer with the library once (per library); the name to open
    // connections with, or null when the library lacks what it needs (the default layer is used).
    // The name is this module's own: another copy of the plug-in in the process has its own layer.
    static const char* Install(const SqliteLibrary& sqlite);

    // What the calling thread's connections saw fail underneath, counted from the thread's start.
    struct Seen {
        uint64_t failures = 0;
        int systemError = 0; // of the last failure
    };
    static Seen ThreadSeen();

    // While it lives, SQLite's waits on the calling thread end at the deadline (the earlier of its
    // own and an enclosing one).
    class Deadline {
    public:
        explicit Deadline(std::chrono::milliseconds patience);
        ~Deadline();
        Deadline(const Deadline&) = delete;
        Deadline& operator=(const Deadline&) = delete;

    private:
        std::chrono::steady_clock::time_point mOuter;
        bool mHadOuter;
    };
};

} // namespace Ondrel::JuceOndrelLib
