#pragma once

#include <string>

namespace Ondrel {

// One file the export packs with a preset: the file to read, the path the
// import will write it to, and a label the packing does not use.
struct FileToExport {
    std::string sourcePath;
    std::string archivePath;
    std::string label;
};

} // namespace Ondrel
