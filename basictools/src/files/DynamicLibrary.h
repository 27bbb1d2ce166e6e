#pragma once

#include <string>

// A shared library loaded at run time. The object owns the loader handle:
// entry points obtained from it must not be called after it is destroyed.
// Used by one thread at a time.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Loads the library at path (a library already held is released first).
    // Linux has no loadable bundles besides plain shared objects: asking for a
    // bundle fails. On failure the loader's text is kept in GetLastError().
    bool LoadLib(const char* path, bool isBundle = false);
    // Why LoadLib would refuse the library at path before the loader sees it ("is truncated",
    // Ondrel::SharedLibraryImage), empty when it would not.
    static std::string ProblemOf(const std::string& path);

    // The entry point's address, or null (the loader's text then goes to
    // GetLastError()). callBundleEntry only concerns bundles.
    void* GetFunction(const char* name, bool callBundleEntry = true);

    template <typename Function>
    Function GetFunctionAs(const char* name)
    {
        return reinterpret_cast<Function>(GetFunction(name));
    }

    bool IsLoaded() const { return mHandle != nullptr; }
    const std::string& GetLastError() const { return mLastError; }

    // The full path of the companion library baseName ("libsqlite"): the
    // folder found by Ondrel::Resources::FindLibraryFolder, "/", baseName and
    // ".so". Throws std::runtime_error when no folder holds it.
    static std::string MakeLibraryPath(const std::string& baseName);
    // The same path when one of the Shared folders holds the library, else "".
    // The lookup's current-folder candidate is refused: a library planted in
    // the host's working folder must never be loaded into the host.
    static std::string FindSharedFolderLibrary(const std::string& baseName);

private:
    void Release();

    void* mHandle = nullptr;
    bool mIsBundle = false;
    std::string mLastError;
};
