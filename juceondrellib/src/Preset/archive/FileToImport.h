#pragma once

#include <string>

namespace Ondrel {

// One file carried in a preset archive: where the import writes it, and its
// bytes. Only the path and the bytes are stored; the rest travels with the
// record during one import so that its origin and its destination folder
// never depend on its position in a list.
struct FileToImport {
    static constexpr unsigned kClassVersion = 1;

    std::string path;
    std::string data;
    // The path as the archive gave it (set by the import before its hook runs).
    std::string archivePath{};
    // The folder the file must land inside; whoever rewrites `path` names it.
    std::string root{};
    // Set by a hook that would not place the file: it is not written and the
    // preset counts as failed.
    bool refused = false;

    bool operator==(const FileToImport& other) const { return path == other.path && data == other.data; }

    template <typename Archive>
    void Serialize(Archive& archive, unsigned /*version*/)
    {
        archive.Text(path);
        archive.Text(data);
    }
};

} // namespace Ondrel
