#pragma once

#include "threads/CSingleton.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel {

// Where the plug-in's description files and shared data live: a fixed list of
// candidate folders derived from the plug-in's own binary and the program-data
// folder, plus folders registered at run time, searched in a fixed order.
// One object serves every plug-in instance and thread of the process.
class Resources : public CSingleton<Resources> {
public:
    Resources();
    ~Resources() override;

    // Harness executables of the program's own libraries, told by the own binary's name.
    static bool IsUILibraryTest();
    static bool IsTestBuild();

    // Puts folder in front of the search (once) and makes it the resources folder.
    void AddNewResourcesPath(const std::string& folder);
    void SetResourcesFolder(const std::string& folder);
    // "" (and an error line) until a resources folder has been set.
    std::string GetResourcesFolder();

    // Looks name up: the resources folder first, then the folder list from the
    // front. outPath gets the found file's full path.
    bool FindFile(const std::string& name, std::string& outPath, bool warnIfMissing, bool quiet = false);

    // The search itself: baseFolder first, then folders in order. outFolder
    // gets the folder that holds the file ("" for an absolute name).
    static bool FindFileInFolders(const std::string& name, std::string& outFolder, bool warnIfMissing,
                                  const std::string& baseFolder, const std::vector<std::string>& folders,
                                  bool quiet = false);

    // The Shared data folder, ending with "/"; throws std::runtime_error when none exists.
    static std::string GetSharedFolder();
    // The working-copy root derived from the own binary, without trailing separator.
    static std::string GetDyLibFolder();
    // The folder (without trailing separator, or "./") that holds the companion
    // library baseName; throws std::runtime_error when none does.
    std::string FindLibraryFolder(const std::string& baseName);
    static std::string GetPacksImagesFolder();
    // Parent folder of path, one level further up when that parent is "data" (then true).
    static bool GetParentSkippingData(const std::string& path, std::string& outFolder);

    // Copy of the folder list once the scan has run (for the UI builder's own searches).
    std::vector<std::string> GetFolderList();
    const std::string& GetProgramDataFolder() const { return mProgramDataFolder; }
    const std::string& GetProductName() const { return mProductName; }

    // Pure computations on a given binary path, used by the object and open to tests.
    static std::vector<std::string> CandidateFolders(std::string_view binaryPath,
                                                     const std::string& programDataFolder,
                                                     const std::string& productName);
    static std::string DyLibFolderOf(std::string_view binaryPath);
    // The Shared data folder for a binary at binaryPath (GetSharedFolder's answer for it).
    static std::string SharedFolderOf(std::string_view binaryPath, const std::string& programDataFolder);
    static bool IsHarnessName(std::string_view binaryPath, std::string_view name, std::string_view libName);

private:
    void EnsureScanned();
    void ScanFolders();

    std::string mProgramDataFolder;
    std::string mProductName;
    std::vector<std::string> mFolders;
    std::string mResourcesFolder;
    std::mutex mMutex;
    std::atomic<bool> mScanned{false};
};

} // namespace Ondrel
