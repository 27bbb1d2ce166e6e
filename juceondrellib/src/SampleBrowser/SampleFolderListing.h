#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What both generations of sample browsers do with the folders below the
// samples root: list a bank's sample files or a folder's banks, and find the
// free name of a copy. Listing never throws: a folder that vanishes or turns
// unreadable while it is read is logged and what was read is kept.
namespace Ondrel::JuceOndrelLib::SampleFolderListing {

// Whether something exists at path (its status is neither an error nor "not found").
bool Exists(const std::string& path);
// The file-system calls made through this listing so far: the seam through
// which tests and benchmarks see that an unchanged list touches no disk.
std::size_t FileSystemCalls();

// The extensions of a wildcard: "*" removed, lower-cased, split at ";"
// without empty pieces ("*.WAV;*.aif" gives .wav and .aif).
std::vector<std::string> ExtensionsFromWildcard(const std::string& wildcard);
// Full paths of the folder's regular files whose lower-cased extension is
// accepted, sorted byte-wise (upper case first).
std::vector<std::string> SampleFiles(const std::string& folder, const std::vector<std::string>& extensions);
// Names of the folder's sub-folders, sorted byte-wise, the ignored names left out.
std::vector<std::string> Subfolders(const std::string& folder, const std::vector<std::string>& ignored);
// fileName when free in folder, else stem + "(k)" + extension for the smallest free k.
std::string FreeFileName(const std::string& folder, const std::string& fileName);
// name when free in folder, else name + "(k)" for the smallest free k.
std::string FreeFolderName(const std::string& folder, const std::string& name);

} // namespace Ondrel::JuceOndrelLib::SampleFolderListing
