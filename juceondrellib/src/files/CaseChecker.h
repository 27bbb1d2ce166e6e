#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Verifies, while enabled, that a resolved resource path names every folder
// and file with the letter case they have on disk, so that a wrongly cased
// name in GUI XML is caught on a developer's machine even where the file
// system would forgive it. Each path that passes is verified once.
class CaseChecker {
public:
    // The file names in one folder (the seam through which tests fake a
    // file system that ignores letter case).
    using FolderListing = std::function<std::vector<std::string>(const std::string& folder)>;

    CaseChecker();
    virtual ~CaseChecker();
    CaseChecker(const CaseChecker&) = delete;
    CaseChecker& operator=(const CaseChecker&) = delete;

    virtual void Clear();

    // Nothing while disabled or for a path already verified; otherwise
    // VerifyPathCase, and the path is remembered once it passes.
    void CheckCase(const std::string& path);

    // Throws Ondrel::CException at the first element whose case differs from
    // the disk (logged in "gui" too), or Boost.Filesystem's error when the
    // path cannot be made canonical.
    static void VerifyPathCase(const std::string& path);
    static void VerifyPathCase(const std::string& path, const FolderListing& listFolder);

    // Switching the check off forgets the verified paths.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    const std::unordered_set<std::string>& VerifiedPaths() const { return mVerifiedPaths; }

    // An empty listing restores the disk's.
    void SetFolderListing(FolderListing listing) { mListFolder = std::move(listing); }

    // The disk's listing.
    static std::vector<std::string> ListFolder(const std::string& folder);

protected:
    bool mEnabled = false;
    std::unordered_set<std::string> mVerifiedPaths;

private:
    FolderListing mListFolder;
};

} // namespace Ondrel::JuceOndrelLib
