#pragma once

#include <cstddef>

namespace Ondrel::WrapperLib {

// A page-aligned block of memory that reads as default parameter packets
// ("no parameter") over its first bytes and as zero bytes after them, with
// nothing written when it is made: the packets come copy-on-write from one
// set of pages the process fills once, the rest are fresh zero pages. A page
// costs only when it is first touched, and a write stays in its own block.
// Where the system cannot map the shared pages, the block is still zeroed and
// PacketsInPlace says the caller must write the packets itself.
class PacketPrefilledBlock {
public:
    // size bytes in all; the packets lie at the start, packetCount of them.
    PacketPrefilledBlock(size_t size, size_t packetCount);
    ~PacketPrefilledBlock();
    PacketPrefilledBlock(const PacketPrefilledBlock&) = delete;
    PacketPrefilledBlock& operator=(const PacketPrefilledBlock&) = delete;

    std::byte* Data() const { return mData; }
    bool PacketsInPlace() const { return mPacketsInPlace; }

private:
    std::byte* mData = nullptr;
    size_t mMappedSize = 0;
    bool mPacketsInPlace = false;
};

} // namespace Ondrel::WrapperLib
