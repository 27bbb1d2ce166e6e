#include "PacketPrefilledBlock.h"

#include "ParameterPacket.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>

namespace Ondrel::WrapperLib {

namespace {

size_t PageSize()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// An in-memory file holding default packets, written once per process and
// shared read-only by every block's private mapping. -1 when unavailable.
class PacketPages {
public:
    static const PacketPages& Get(size_t bytes)
    {
        static const PacketPages pages(bytes);
        return pages;
    }
    PacketPages(const PacketPages&) = delete;
    PacketPages& operator=(const PacketPages&) = delete;

    int File() const { return mFile; }
    size_t Bytes() const { return mBytes; }

private:
    explicit PacketPages(size_t bytes)
    {
        const int file = memfd_create("default parameter packets", MFD_CLOEXEC);
        if (file < 0)
            return;
        if (ftruncate(file, static_cast<off_t>(bytes)) != 0 || !Fill(file, bytes)) {
            close(file);
            return;
        }
        mFile = file; // kept open for the life of the process
        mBytes = bytes;
    }

    static bool Fill(int file, size_t bytes)
    {
        // A whole number of packets per write, so that every write starts on a packet.
        static const ParameterPacket chunk[1024] = {};
        size_t written = 0;
        while (written < bytes) {
            const size_t count = std::min(sizeof(chunk), bytes - written);
            const ssize_t done = pwrite(file, chunk, count, static_cast<off_t>(written));
            if (done <= 0 || static_cast<size_t>(done) % sizeof(ParameterPacket) != 0)
                return false;
            written += static_cast<size_t>(done);
        }
        return true;
    }

    int mFile = -1;
    size_t mBytes = 0;
};

} // namespace

PacketPrefilledBlock::PacketPrefilledBlock(size_t size, size_t packetCount)
{
    const size_t page = PageSize();
    mMappedSize = std::max<size_t>((size + page - 1) / page * page, page);
    void* block = mmap(nullptr, mMappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    mData = static_cast<std::byte*>(block);

    const size_t packetBytes = packetCount * sizeof(ParameterPacket);
    if (packetBytes == 0 || packetBytes % page != 0 || packetBytes > mMappedSize)
        return;
    const PacketPages& pages = PacketPages::Get(packetBytes);
    if (pages.File() < 0 || pages.Bytes() != packetBytes)
        return;
    // Replaces the first zero pages by private copy-on-write views of the shared packets.
    mPacketsInPlace = mmap(mData, packetBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, pages.File(), 0)
        != MAP_FAILED;
    // A failed replacement may have left the range unmapped: zero pages again.
    if (!mPacketsInPlace
        && mmap(mData, packetBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            == MAP_FAILED) {
        munmap(mData, mMappedSize);
        throw std::bad_alloc();
    }
}

PacketPrefilledBlock::~PacketPrefilledBlock()
{
    if (mData != nullptr)
        munmap(mData, mMappedSize);
}

} // namespace Ondrel::WrapperLib
