#pragma once

#include <string>

namespace Ondrel {

// One file carried in a preset archive: where the import writes it, and its
// bytes.
struct FileToImport {
    static constexpr unsigned kClassVersion = 1;

    std::string path;
    std::string data;

    bool operator==(const FileToImport&) const = default;

    template <typename Archive>
    void Serialize(Archive& archive, unsigned /*version*/)
    {
        archive.Text(path);
        archive.Text(data);
    }
};

} // namespace Ondrel
