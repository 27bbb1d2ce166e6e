#pragma once

#include <string>

// Replaces a file's contents whole or not at all: the text is written to a
// fresh temporary file in the same folder, which is then renamed over the
// path, keeping the permissions of the regular file there; a new file gets
// the permissions any newly created file gets. A symbolic link at the path is
// itself replaced by the new file: what it points to is never written, so a
// write never leaves the folder. Anything else that is no regular file there
// (a folder, a FIFO, a device) is refused. Returns false on any failure, with
// the file left as it was and no temporary file behind; reason, when given,
// then tells why ("No space left on device", "Permission denied", ...).
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* reason = nullptr);

// Whether the new contents must be on the disk before the rename (a user's file), or may stay in
// the system's cache (a file of a scratch folder that is removed again, such as an archive
// extracted for an import: thousands of its files would otherwise wait for the disk each).
enum class Durability { kSynced, kScratch };
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* reason, Durability durability);
