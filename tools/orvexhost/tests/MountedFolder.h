#pragma once

// Folders the data-folder tests mount over: a small filesystem that can be filled, and a folder
// made read-only where it stands. Mounting needs the right to (root or a mount namespace); a test
// that cannot mount says so and skips.
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

namespace ConsoleTesting {

// A small filesystem mounted at a folder, unmounted at the end.
class SmallFilesystem {
public:
    explicit SmallFilesystem(const std::filesystem::path& at, const char* size = "16m") : mAt(at)
    {
        std::filesystem::create_directories(at);
        mMounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallFilesystem()
    {
        if (mMounted)
            ::umount2(mAt.c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;
    bool Mounted() const { return mMounted; }
    // Writes until the system says the disk is full.
    void Fill() const
    {
        std::ofstream filler(mAt / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }
    void Free() const
    {
        std::error_code ignored;
        std::filesystem::remove(mAt / "filler", ignored);
    }

private:
    std::filesystem::path mAt;
    bool mMounted = false;
};

// A folder seen read-only where it stands (a bind mount over itself), as a read-only mount or a
// backup restored read-only shows it; writable again at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& at) : mAt(at)
    {
        mMounted = ::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mMounted && ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(at.c_str(), MNT_DETACH);
            mMounted = false;
        }
    }
    ~ReadOnlyFolder()
    {
        if (mMounted)
            ::umount2(mAt.c_str(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Mounted() const { return mMounted; }

private:
    std::filesystem::path mAt;
    bool mMounted = false;
};

// The folder seen read-only while the pointer lives; null when it cannot be mounted here.
inline std::shared_ptr<void> ReadOnlyWhileHeld(const std::filesystem::path& at)
{
    auto folder = std::make_shared<ReadOnlyFolder>(at);
    return folder->Mounted() ? folder : nullptr;
}

} // namespace ConsoleTesting
