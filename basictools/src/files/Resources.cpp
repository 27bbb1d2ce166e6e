#include "Resources.h"

#include "log/CLog.h"
#include "LinuxPlatform.h"
#include "PathUtils.h"

#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>

namespace Ondrel {

namespace {

constexpr const char* kCategory = "description";

template <typename... Parts>
void Log(int level, const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs(kCategory, level, parts...);
}

bool PathExists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string ParentTimes(std::string path, int times)
{
    for (int i = 0; i < times; ++i)
        path = PathUtils::GetParentFolder(path);
    return path;
}

std::string LastComponent(std::string_view path)
{
    return PathUtils::GetFileName(PathUtils::RemoveTrailingSeparators(path));
}

// The folder that holds the bundle when folder is a bundle's binary folder, else "".
std::string BundleHolderOf(const std::string& folder)
{
    const std::string_view bundleSuffix = LinuxPlatform::kBundleBinaryFolder;
    if (folder.size() > bundleSuffix.size() && folder.ends_with(bundleSuffix))
        return ParentTimes(folder, 3);
    return {};
}

} // namespace

Resources::Resources()
{
    std::string programData;
    PathUtils::GetSpecialFolder(SpecialFolder::ProgramData, programData);
    Log(CLog::kInfo, "[CONF] ProgramData Path : ", programData);
    mProgramDataFolder = PathUtils::RemoveTrailingSeparators(programData);

    const std::string binaryPath = GetDyLibFullPath();
    Log(CLog::kNotice, "[CONF] GetDyLibFullPath filename:", binaryPath);
    if (binaryPath.empty()) {
        Log(CLog::kNotice, "[CONF] DyLibFullPath not found - Path : ", binaryPath);
        return;
    }
    mProductName = PathUtils::RemoveExtension(PathUtils::GetFileName(binaryPath));
    if (mProductName == "Polyvane 3")
        mProductName = "Polyvane 4";
    Log(CLog::kNotice, "[CONF] productname:", mProductName);
}

Resources::~Resources() = default;

bool Resources::IsHarnessName(std::string_view binaryPath, std::string_view name, std::string_view libName)
{
    const std::string stem = PathUtils::RemoveExtension(PathUtils::GetFileName(binaryPath));
    return stem == name || stem == libName;
}

bool Resources::IsUILibraryTest()
{
    return IsHarnessName(GetDyLibFullPath(), "juceondrellibtests", "libjuceondrellibtests");
}

bool Resources::IsTestBuild()
{
    return IsHarnessName(GetDyLibFullPath(), "wrapperlibtests", "libwrapperlibtests");
}

std::vector<std::string> Resources::CandidateFolders(std::string_view binaryPath, const std::string& programDataFolder,
                                                     const std::string& productName)
{
    const std::string path(binaryPath);
    const std::string k1 = ParentTimes(path, 1);
    const std::string k2 = ParentTimes(path, 2);
    const std::string k3 = ParentTimes(path, 3);
    const std::string k4 = ParentTimes(path, 4);
    const std::string k6 = ParentTimes(path, 6);

    std::vector<std::string> folders;
    const auto add = [&folders](std::string folder, const char* notice) {
        if (notice != nullptr)
            Log(CLog::kNotice, notice, folder);
        folders.push_back(std::move(folder));
    };
    add(k1 + "/", "[CONF] Get Current Binary Folder absolute path:");
    add(k1 + "/resources/", nullptr);
    add(k4 + "/", "[CONF] Get Current Bundle absolute path:");
    add(k4 + "/resources/", nullptr);
    add(k2 + "/Resources/", "[CONF] Get Current Bundle Resources path:");
    add(folders.back() + "resources/", nullptr);
    add(k6 + "/data/resources/", "[CONF] Get Working copy resources folder:");
    add("", nullptr); // the bare name, relative to the current working folder
    add(k3 + "/data/resources/", "[CONF] Get Working copy resources folder:");
    add(programDataFolder + "/Ondrel/" + productName + "/", "[CONF] Get Program Data Product Absolute path:");
    add(folders.back() + "/resources/", nullptr);
    return folders;
}

void Resources::ScanFolders()
{
    const std::vector<std::string> scanned = CandidateFolders(GetDyLibFullPath(), mProgramDataFolder, mProductName);
    mFolders.insert(mFolders.end(), scanned.begin(), scanned.end());
}

void Resources::EnsureScanned()
{
    if (mScanned.load())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mScanned.load())
        return;
    ScanFolders();
    mScanned.store(true);
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    Log(CLog::kInfo, "AddNewResourcesPath : ", folder);
    EnsureScanned();
    if (folder.empty())
        return;
    const std::string path = PathUtils::WithTrailingSlash(folder);
    std::lock_guard<std::mutex> lock(mMutex);
    if (const auto found = std::find(mFolders.begin(), mFolders.end(), path); found != mFolders.end())
        mFolders.erase(found);
    mFolders.insert(mFolders.begin(), path);
    mResourcesFolder = path;
}

void Resources::SetResourcesFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResourcesFolder = PathUtils::WithTrailingSlash(folder);
}

std::string Resources::GetResourcesFolder()
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        folder = mResourcesFolder;
    }
    if (folder.empty())
        Log(CLog::kError, "Resources Folder not yet defined");
    return folder;
}

std::vector<std::string> Resources::GetFolderList()
{
    EnsureScanned();
    std::lock_guard<std::mutex> lock(mMutex);
    return mFolders;
}

bool Resources::FindFileInFolders(const std::string& name, std::string& outFolder, bool warnIfMissing,
                                  const std::string& baseFolder, const std::vector<std::string>& folders, bool quiet)
{
    const int missLevel = warnIfMissing ? CLog::kWarning : CLog::kInfo;
    if (!name.empty() && (name[0] == '/' || name[0] == '~')) {
        outFolder.clear();
        if (PathExists(name))
            return true;
        if (!quiet)
            Log(missLevel, "[CONF] File not found: ", name);
        return false;
    }

    const auto found = [&](const std::string& folder, const std::string& candidate) {
        outFolder = folder;
        if (!quiet)
            Log(CLog::kInfo, "[CONF] File found on ", candidate);
        return true;
    };
    if (const std::string candidate = baseFolder + name; PathExists(candidate))
        return found(baseFolder, candidate);

    std::string missed;
    for (const std::string& folder : folders) {
        const std::string candidate = folder + name;
        if (PathExists(candidate))
            return found(folder, candidate);
        missed += candidate + "\n";
    }
    if (!quiet)
        Log(missLevel, "[CONF] File not found on ", missed);
    return false;
}

bool Resources::FindFile(const std::string& name, std::string& outPath, bool warnIfMissing, bool quiet)
{
    EnsureScanned();
    std::string base;
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        base = mResourcesFolder;
        folders = mFolders;
    }
    std::string folder;
    if (!FindFileInFolders(name, folder, warnIfMissing, base, folders, quiet))
        return false;
    outPath = folder + name;
    return true;
}

std::string Resources::DyLibFolderOf(std::string_view binaryPath)
{
    std::string folder = PathUtils::GetParentFolder(binaryPath);
    if (std::string holder = BundleHolderOf(folder); !holder.empty())
        folder = std::move(holder);
    if (LastComponent(folder) == "data")
        return PathUtils::GetParentFolder(folder);
    return ParentTimes(folder, 2);
}

std::string Resources::GetDyLibFolder()
{
    return DyLibFolderOf(GetDyLibFullPath());
}

std::string Resources::SharedFolderOf(std::string_view binaryPath, const std::string& programDataFolder)
{
    // A bundle built in place (build/"Orvex V3.vst3") finds the build's data beside it: the
    // working-copy root of the rule below would be the repository's parent folder.
    if (const std::string holder = BundleHolderOf(PathUtils::GetParentFolder(binaryPath)); !holder.empty())
        if (const std::string beside = holder + "/data/Shared/"; PathExists(beside))
            return beside;
    const std::string workingCopy = DyLibFolderOf(binaryPath) + "/data/Shared/";
    if (PathExists(workingCopy))
        return workingCopy;
    const std::string installed = programDataFolder + "/Ondrel/Shared/";
    if (PathExists(installed))
        return installed;
    throw std::runtime_error("ERROR : unable to find Shared folder");
}

std::string Resources::GetSharedFolder()
{
    return SharedFolderOf(GetDyLibFullPath(), GetInstance()->GetProgramDataFolder());
}

std::string Resources::FindLibraryFolder(const std::string& baseName)
{
    const std::string file = baseName + std::string(LinuxPlatform::kSharedLibrarySuffix);
    const std::string libraryRoot = GetDyLibFolder();

    const std::string resources = GetResourcesFolder();
    std::string candidate = resources.empty() ? libraryRoot + "/data/Shared/" + file : resources + "../Shared/" + file;
    if (PathExists(candidate))
        return PathUtils::GetParentFolder(candidate);
    if (PathExists("./" + file))
        return "./";
    // The Shared folder the data files come from: for a bundle built in place, the build's own.
    std::string shared;
    try {
        shared = SharedFolderOf(GetDyLibFullPath(), mProgramDataFolder);
    } catch (const std::runtime_error&) {
    }
    for (const std::string& folder : {libraryRoot + "/Shared/", libraryRoot + "/../../Shared/",
                                      GetResourcesFolder() + "../../Shared/", shared,
                                      mProgramDataFolder + "/Ondrel/Shared/"}) {
        if (folder.empty())
            continue;
        candidate = folder + file;
        if (PathExists(candidate))
            return PathUtils::GetParentFolder(candidate);
    }
    throw std::runtime_error("ERROR : unable to find " + baseName + " folder");
}

std::string Resources::GetPacksImagesFolder()
{
    return GetSharedFolder() + "/images/gx8_images/packs";
}

bool Resources::GetParentSkippingData(const std::string& path, std::string& outFolder)
{
    const std::string parent = PathUtils::GetParentFolder(path);
    if (LastComponent(parent) == "data") {
        outFolder = PathUtils::GetParentFolder(parent);
        return true;
    }
    outFolder = parent;
    return false;
}

} // namespace Ondrel
