/*
 * Looks for the installer's failure markers, hands each one found to the recorder and then deletes
 * it, so that one failure is normally counted once.
 */
#include "Remote/InstallStatistics.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"

#include <filesystem>

namespace Ondrel::WrapperLib {

void InstallStatistics::Send(const std::string& resourcesFolder, const Recorder& record)
{
    if (resourcesFolder.empty())
        return;
    const std::filesystem::path resources = std::filesystem::path(resourcesFolder).lexically_normal();
    // A trailing separator leaves an empty file name, so it is stripped first: "/a/Res/" and
    // "/a/Res" both lead to "/a/Install".
    const std::filesystem::path folder = (resources.has_filename() ? resources : resources.parent_path()).parent_path() / "Install";
    CLog& log = *CSingleton<CLog>::GetInstance();
    for (const char* marker : {"predbc_ko.info", "postdbc_ko.info"}) {
        const std::filesystem::path path = folder / marker;
        std::error_code error;
        // The link itself is examined, not its target, so a dangling link still counts as a
        // marker.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            continue;
        log.LogArgs("internal", CLog::kInfo, "Sending statistic for ", marker);
        if (record)
            record(marker);
        std::filesystem::remove(path, error);
        if (error)
            log.LogArgs("internal", CLog::kError, "Failed to remove install check file: ", path.string());
    }
}

} // namespace Ondrel::WrapperLib
