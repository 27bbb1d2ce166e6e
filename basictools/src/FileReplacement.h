#pragma once

#include <string>

// Replaces a file's contents whole or not at all: the text is written to a
// fresh temporary file in the same folder (behind a symbolic link, the link's
// target), which is then renamed over the file, keeping its permissions. On
// any failure the file is left as it was and the temporary file removed.
bool ReplaceFileContents(const std::string& path, const std::string& text);
