#include "files/FilePresence.h"

#include <filesystem>

FilePresence FilePresence::Of(const std::string& path, bool followLinks)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = followLinks ? fs::status(path, error) : fs::symlink_status(path, error);
    // The library reads ENOENT and ENOTDIR as not_found and clears nothing else.
    if (status.type() == fs::file_type::not_found)
        return {State::kGone, {}};
    if (error || !fs::status_known(status))
        return {State::kUnknown, error ? error : std::make_error_code(std::errc::io_error)};
    return {State::kThere, {}};
}
