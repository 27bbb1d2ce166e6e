#include "DynamicLibrary.h"

#include "LinuxPlatform.h"
#include "Resources.h"
#include "SharedLibraryImage.h"

#include <dlfcn.h>
#include <stdexcept>
#include <utility>

namespace {
// The largest shared library loaded: far above any the plug-in uses.
constexpr std::uintmax_t kMaxLibraryBytes = std::uintmax_t{1} << 30;

std::string LoaderError()
{
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown dynamic loader error");
}
} // namespace

DynamicLibrary::~DynamicLibrary()
{
    Release();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)),
      mIsBundle(other.mIsBundle),
      mLastError(std::move(other.mLastError))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Release();
        mHandle = std::exchange(other.mHandle, nullptr);
        mIsBundle = other.mIsBundle;
        mLastError = std::move(other.mLastError);
    }
    return *this;
}

void DynamicLibrary::Release()
{
    if (mHandle != nullptr) {
        dlclose(mHandle);
        mHandle = nullptr;
    }
}

bool DynamicLibrary::LoadLib(const char* path, bool isBundle)
{
    Release(); // a second load must not leak the first handle
    mIsBundle = isBundle;
    if (isBundle) {
        mLastError = "bundles cannot be loaded on this platform";
        return false;
    }
    // A path is looked at before the loader opens it (it would wait on a FIFO for ever, and a
    // truncated library ends the process when the loader touches what is missing); a bare name is
    // the loader's to search.
    if (const std::string named(path); named.find('/') != std::string::npos) {
        if (const std::string problem = ProblemOf(named); !problem.empty()) {
            mLastError = named + " " + problem;
            return false;
        }
    }
    mHandle = dlopen(path, RTLD_LAZY);
    if (mHandle == nullptr) {
        mLastError = LoaderError();
        return false;
    }
    mLastError.clear();
    return true;
}

std::string DynamicLibrary::ProblemOf(const std::string& path)
{
    return Ondrel::SharedLibraryImage::Problem(path, kMaxLibraryBytes);
}

void* DynamicLibrary::GetFunction(const char* name, bool /*callBundleEntry*/)
{
    if (mHandle == nullptr)
        return nullptr;
    dlerror(); // a null symbol is told from a missing one only by the error text
    void* address = dlsym(mHandle, name);
    if (address == nullptr)
        mLastError = LoaderError();
    return address;
}

std::string DynamicLibrary::MakeLibraryPath(const std::string& baseName)
{
    return CSingleton<Ondrel::Resources>::GetInstance()->FindLibraryFolder(baseName) + "/" + baseName +
           std::string(Ondrel::LinuxPlatform::kSharedLibrarySuffix);
}

std::string DynamicLibrary::FindSharedFolderLibrary(const std::string& baseName)
{
    try {
        const std::string folder = CSingleton<Ondrel::Resources>::GetInstance()->FindLibraryFolder(baseName);
        if (folder == "./" || folder == ".")
            return {};
        return folder + "/" + baseName + std::string(Ondrel::LinuxPlatform::kSharedLibrarySuffix);
    } catch (const std::runtime_error&) {
        return {};
    }
}
