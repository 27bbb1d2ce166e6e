#pragma once

// A host run as an unprivileged user over a home it then owns: where file modes must matter, since a
// privileged process writes whatever the modes say.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ConsoleTesting {

constexpr uid_t kUnprivileged = 65534;

inline std::vector<std::string> Launcher(bool unprivileged)
{
    if (!unprivileged || ::geteuid() != 0)
        return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

inline void ChangeOwner(const std::filesystem::path& root, uid_t user)
{
    ::lchown(root.c_str(), user, user);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ::lchown(entry.path().c_str(), user, user);
}

// The folders on the way to `path` that others may not enter are opened for entering (not reading)
// while it lives: a test's temporary folder is private to its user.
class Traversable {
public:
    explicit Traversable(const std::filesystem::path& path)
    {
        namespace fs = std::filesystem;
        for (fs::path folder = path; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
            std::error_code error;
            const fs::perms perms = fs::status(folder, error).permissions();
            if (!error && (perms & fs::perms::others_exec) == fs::perms::none) {
                fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add, error);
                mOpened.push_back(folder);
            }
        }
    }
    ~Traversable()
    {
        for (const std::filesystem::path& folder : mOpened) {
            std::error_code error;
            std::filesystem::permissions(folder, std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::remove, error);
        }
    }
    Traversable(const Traversable&) = delete;
    Traversable& operator=(const Traversable&) = delete;

private:
    std::vector<std::filesystem::path> mOpened;
};

} // namespace ConsoleTesting
