#pragma once

#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Remembers which of some files, and which entries of some folders, existed
// when it was made; once told to discard, its destruction removes what was
// created since (and a watched folder it then leaves empty, when that folder
// was new). An owner that fails to start leaves nothing of its own behind.
class CreatedFilesGuard {
public:
    CreatedFilesGuard(std::vector<std::string> files, std::vector<std::string> folders);
    ~CreatedFilesGuard();
    CreatedFilesGuard(const CreatedFilesGuard&) = delete;
    CreatedFilesGuard& operator=(const CreatedFilesGuard&) = delete;

    void Discard() { mDiscard = true; }

private:
    std::vector<std::string> mFiles;
    std::vector<std::string> mFolders;
    std::set<std::string> mExisting; // the paths, files and folder entries, found at the start
    std::set<std::string> mUnlisted; // folders that could not be listed whole: nothing in them goes
    bool mDiscard = false;
};

} // namespace Ondrel::JuceOndrelLib
