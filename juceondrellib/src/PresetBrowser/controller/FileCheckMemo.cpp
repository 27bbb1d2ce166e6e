/*
 * Reuses a check's answer while its files' paths, presence, sizes and write times stay equal. One
 * record is held, so a decided check of another file list replaces it. Stamps are read and
 * callbacks run outside the lock, so two threads may run the same check at once.
 */
#include "PresetBrowser/controller/FileCheckMemo.h"

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

std::optional<std::vector<FileCheckMemo::Stamp>> FileCheckMemo::StampsOf(const std::vector<std::string>& files)
{
    std::vector<Stamp> stamps;
    for (const std::string& path : files) {
        Stamp stamp;
        stamp.path = path;
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        // A missing file may set an error too, yet it is a valid stamp: exists false, size 0.
        if (error && !fs::exists(status))
            error.clear();
        stamp.exists = fs::exists(status);
        if (stamp.exists) {
            stamp.size = fs::file_size(path, error);
            if (!error)
                stamp.time = fs::last_write_time(path, error);
        }
        if (error)
            return std::nullopt;
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

std::optional<bool> FileCheckMemo::Answer(const std::vector<std::string>& files,
                                          const std::function<std::optional<bool>()>& check)
{
    const std::optional<std::vector<Stamp>> before = StampsOf(files);
    if (before) {
        const std::lock_guard<std::mutex> guard(mLock);
        if (mLast && mLast->stamps == *before)
            return mLast->answer;
    }
    const std::optional<bool> decided = check();
    if (!decided)
        return decided;
    const bool answer = *decided;
    // Kept only when nothing changed while the check ran (a writer of the same files).
    if (before && StampsOf(files) == before) {
        const std::lock_guard<std::mutex> guard(mLock);
        mLast = Record{*before, answer};
    }
    return answer;
}

void FileCheckMemo::CarryOver(const std::vector<std::string>& files, const std::function<void()>& write)
{
    const std::optional<std::vector<Stamp>> before = StampsOf(files);
    write();
    if (!before)
        return;
    {
        const std::lock_guard<std::mutex> guard(mLock);
        // A failed answer is not carried over: once the write changes a stamp, the next Answer
        // checks again.
        if (!mLast || !mLast->answer || mLast->stamps != *before)
            return;
    }
    // Read without the lock, so the record is compared again before it takes them: a passed file
    // of 100 bytes that the write grew to 120 then counts as passed at 120.
    std::optional<std::vector<Stamp>> after = StampsOf(files);
    const std::lock_guard<std::mutex> guard(mLock);
    // Another writer's record since is left as it is.
    if (after && mLast && mLast->answer && mLast->stamps == *before)
        mLast->stamps = std::move(*after);
}

} // namespace Ondrel::JuceOndrelLib
