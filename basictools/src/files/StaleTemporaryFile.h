#pragma once

#include <filesystem>

// A temporary file of an atomic write left behind by a process that ended before it renamed it (a
// kill, a crash, a power cut): AtomicFileWriter's hidden ".<name>.<pid>.<n>.tmp" or
// ReplaceFileContents's "<name>.tmp.<pid>.<n>". It never is a user's file: the folder scans remove
// it. A file of a process that still runs, or one written since this process was loaded, is none.
namespace StaleTemporaryFile {

bool Is(const std::filesystem::path& path);
// Removes the path when it is one; true when it went.
bool RemoveIfStale(const std::filesystem::path& path);

} // namespace StaleTemporaryFile
