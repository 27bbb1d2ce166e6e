#pragma once

#include <string>

// The user's documents folder, as the desktop names it in $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs), read like any file from outside: only a regular file of bounded size,
// so that a FIFO or a device there never blocks the caller. Without one: ~/Documents when it is a
// folder, else the home folder.
namespace DocumentsFolder {

std::string Path();
// The folder a user-dirs.dirs text names for documents ("$HOME/..." resolved), empty when none.
std::string FromUserDirs(const std::string& text, const std::string& home);

} // namespace DocumentsFolder
