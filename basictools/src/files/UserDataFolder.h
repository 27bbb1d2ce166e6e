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

// True when a component of the path ends in ".vst3". A plug-in bundle is
// replaced whole when the plug-in is updated or reinstalled, so the database,
// user presets and preferences never go inside one, even where its owner may
// write it.
bool IsInsideBundle(const std::string& path);

// A writable folder (as above) outside any bundle.
bool MayHoldUserFiles(const std::string& folder);

} // namespace UserDataFolder
