/*
 * Holds the latest notice per database path under one lock, so that one instance can post it and
 * another take it.
 */
#include "PresetBrowser/controller/DatabaseNoticeBoard.h"

namespace Ondrel::JuceOndrelLib {

DatabaseNoticeBoard& DatabaseNoticeBoard::Process()
{
    static DatabaseNoticeBoard board;
    return board;
}

void DatabaseNoticeBoard::Post(const std::string& databasePath, const std::string& notice)
{
    // An empty text neither replaces nor clears the notice that waits.
    if (notice.empty())
        return;
    const std::lock_guard<std::mutex> guard(mLock);
    mNotices[databasePath] = notice;
}

std::string DatabaseNoticeBoard::Take(const std::string& databasePath)
{
    const std::lock_guard<std::mutex> guard(mLock);
    const auto found = mNotices.find(databasePath);
    if (found == mNotices.end())
        return {};
    // Moved out before the erase, which destroys the entry; a second Take then returns an empty
    // text.
    std::string notice = std::move(found->second);
    mNotices.erase(found);
    return notice;
}

std::string DatabaseNoticeBoard::Peek(const std::string& databasePath) const
{
    const std::lock_guard<std::mutex> guard(mLock);
    const auto found = mNotices.find(databasePath);
    return found == mNotices.end() ? std::string() : found->second;
}

} // namespace Ondrel::JuceOndrelLib
