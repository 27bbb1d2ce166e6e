#pragma once

#include <sstream>
#include <string>

// A stream for writers that produce their text piece by piece: what is written
// is kept in memory and goes to the file only on Commit, through
// ReplaceFileContents (whole or not at all; a link at the path is replaced by
// the new file, never followed). Nothing is written when Commit is not called.
class ReplacedFileStream : public std::ostringstream {
public:
    explicit ReplacedFileStream(std::string path);

    const std::string& Path() const { return mPath; }
    // False when the file could surely not be written: its folder is missing or
    // may not be written to, or a folder, FIFO or device stands at the path.
    bool Writable() const;
    // Writes the text gathered so far; false (with the reason, when asked for)
    // when the stream failed or the write did, the earlier file then left whole.
    bool Commit(std::string* reason = nullptr);

private:
    std::string mPath;
};
