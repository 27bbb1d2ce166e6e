#include "DocumentsFolder.h"

#include "BoundedFile.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace DocumentsFolder {

namespace {

// A user-dirs.dirs holds a dozen short lines.
constexpr std::uintmax_t kMaxUserDirsBytes = 64 * 1024;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string FromUserDirs(const std::string& text, const std::string& home)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(kKey, 0) != 0)
            continue;
        const size_t end = line.find('"', kKey.size());
        if (end == std::string::npos)
            return {};
        std::string folder = line.substr(kKey.size(), end - kKey.size());
        if (folder.rfind("$HOME", 0) == 0)
            folder = home + folder.substr(5);
        return !folder.empty() && folder.front() == '/' ? folder : std::string();
    }
    return {};
}

std::string Path()
{
    const std::string home = Environment("HOME");
    const std::string config = Environment("XDG_CONFIG_HOME");
    const std::string file = (config.empty() || config.front() != '/' ? home + "/.config" : config) + "/user-dirs.dirs";
    std::string text;
    std::error_code error;
    if (!home.empty() && Ondrel::BoundedFile::Read(file, kMaxUserDirsBytes, text) == Ondrel::BoundedFile::Status::kRead)
        if (const std::string folder = FromUserDirs(text, home); !folder.empty() && std::filesystem::is_directory(folder, error))
            return folder;
    const std::string documents = home + "/Documents";
    if (!home.empty() && std::filesystem::is_directory(documents, error))
        return documents;
    return home;
}

} // namespace DocumentsFolder
