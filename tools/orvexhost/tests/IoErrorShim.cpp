// Preloaded into a host by the data-folder tests: every read and write of a file whose path ends with
// $ORVEX_IO_ERROR_FILE fails with EIO, as on a failing disk. Nothing else changes.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool IsFailingFile(int descriptor)
{
    const char* suffix = getenv("ORVEX_IO_ERROR_FILE");
    if (suffix == nullptr || *suffix == '\0')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const size_t suffixLength = strlen(suffix);
    return static_cast<size_t>(length) >= suffixLength && strcmp(path + length - suffixLength, suffix) == 0;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Seen by the dynamic linker whatever the build's default visibility.
#define SHIM_EXPORT __attribute__((visibility("default")))

extern "C" {

SHIM_EXPORT ssize_t pread64(int descriptor, void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    if (IsFailingFile(descriptor)) {
        errno = EIO;
        return -1;
    }
    return next(descriptor, buffer, count, offset);
}

SHIM_EXPORT ssize_t pwrite64(int descriptor, const void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (IsFailingFile(descriptor)) {
        errno = EIO;
        return -1;
    }
    return next(descriptor, buffer, count, offset);
}

SHIM_EXPORT ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    return pread64(descriptor, buffer, count, offset);
}

SHIM_EXPORT ssize_t pwrite(int descriptor, const void* buffer, size_t count, off_t offset)
{
    return pwrite64(descriptor, buffer, count, offset);
}

} // extern "C"
