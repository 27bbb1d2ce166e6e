#pragma once

#include <string>

// Replaces a file's contents whole or not at all: the text is written to a
// fresh temporary file in the same folder (behind a symbolic link, the link's
// target), which is then renamed over the file, keeping its permissions; a
// new file gets the permissions any newly created file gets. A target that
// is not a regular file (a device, a pipe) is written directly. Returns false
// on any failure, with the file left as it was and no temporary file behind.
bool ReplaceFileContents(const std::string& path, const std::string& text);
