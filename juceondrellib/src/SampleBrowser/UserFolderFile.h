#pragma once

#include <string>
#include <vector>

// The user folder file "folder_explorer_path.xml" in the samples root: the
// folders the user registered by reference, one "folderpath" element with a
// "path" attribute each, in registration order, under "rootnode". The file
// comes from outside: it is read within bounds (size, number of folders,
// path length) and a file that cannot be parsed is logged, never thrown.
namespace Ondrel::JuceOndrelLib::UserFolderFile {

inline constexpr const char* kFileName = "folder_explorer_path.xml";
// Larger files are refused as corrupted.
inline constexpr std::size_t kMaxFileBytes = 1u << 20;
// Folders past this count are not listed.
inline constexpr std::size_t kMaxFolders = 1024;
// Longer paths are no folder of this machine.
inline constexpr std::size_t kMaxPathBytes = 4096;

// root + "/" + kFileName.
std::string PathIn(const std::string& root);
// The registered folders, in file order; empty when the file is missing, empty or corrupted.
std::vector<std::string> ReadFolders(const std::string& root);
// Appends the folder unless it is registered already; creates the file when missing.
void Register(const std::string& root, const std::string& folder);
// Removes the first registration of the folder; true when one was removed.
bool Unregister(const std::string& root, const std::string& folder);

} // namespace Ondrel::JuceOndrelLib::UserFolderFile
