#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Ondrel::JuceOndrelLib {

// What the start found wrong with a preset database, kept for the panel that opens next: the
// instance that ran the check (a host's first, scanning instance) is often not the one whose
// panel the user opens. One notice per database file for the process, shown once.
class DatabaseNoticeBoard {
public:
    static DatabaseNoticeBoard& Process();

    void Post(const std::string& databasePath, const std::string& notice);
    // The notice waiting for the file, taken: the next panel finds none. Empty when none waits.
    std::string Take(const std::string& databasePath);
    // The notice waiting for the file, left in place.
    std::string Peek(const std::string& databasePath) const;

private:
    mutable std::mutex mLock;
    std::map<std::string, std::string> mNotices;
};

} // namespace Ondrel::JuceOndrelLib
