#pragma once

#include <string>

// Where a product keeps what it writes when its installed data folder is read
// only, and the writability test that decides it.
namespace UserDataFolder {

// <data home>/Ondrel/<productName>, the data home being $XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share (the temporary folder without HOME).
std::string PerUserFolder(const std::string& productName);

// True when the path exists, the process may write it, and its permission
// bits allow writing to someone. The bits are checked too because a
// privileged process passes the access test even on a folder that is meant
// to stay read-only (an installed bundle).
bool IsWritable(const std::string& path);

} // namespace UserDataFolder
