#pragma once

#include "memory/HugePageArenaLink.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Ondrel {

class HugePageArenaChoice;

// Long-lived blocks carved from 2 MB chunks the kernel is asked to back with
// huge pages, shared by every instance in the process: the data an audio block
// reads after the host slept then sits on a few pages whose translations stay
// cheap, instead of on dozens of scattered ones.
//
// A chunk asks for a huge page only once most of it is taken (kHugeFromBytes):
// a huge page makes the whole chunk resident, so the chunk still being filled
// stays on ordinary pages, where its untouched part costs nothing. The kernel is
// told at once; turning the chunk's pages into a huge page now (a copy of the
// whole chunk) waits for CollapseWaiting, which the owner runs later on its
// message thread, so that the instance whose block filled the chunk does not
// start slower for it. Until then the kernel's background scan may do it.
//
// Blocks come zero-filled and aligned to a cache line (more when asked, up to a
// page). A freed block is reused for a later one that fits; a chunk whose last
// block goes is given back to the system. Allocation and freeing take a lock:
// they belong to the message thread (instances made and destroyed), never to
// the audio thread. Where a chunk cannot be had or huge pages are refused
// (madvise fails), and for blocks larger than a chunk or past the bound on
// chunks, blocks come from the ordinary heap instead, with the same contract.
class HugePageArena {
public:
    static constexpr size_t kChunkBytes = size_t{2} << 20;
    static constexpr size_t kDefaultMaxChunks = 64;
    static constexpr size_t kLineBytes = 64;
    static constexpr size_t kMaxAlignment = 4096;
    static constexpr size_t kZeroPagesFrom = 16384; // heap blocks from here are mappings of their own
    // Bump on any change to the fields below or to how they are used: another
    // library's copy of this code works on an arena handed over by link.
    static constexpr uint32_t kLayoutVersion = 3;
    static constexpr size_t kHugeFromBytes = kChunkBytes / 8 * 7;
    static constexpr int kCollapseTries = 4; // calls of CollapseWaiting that try one chunk

    // How chunks are obtained; tests replace it to see the fallbacks.
    struct Pages {
        void* (*map)(size_t bytes);          // kChunkBytes aligned to kChunkBytes, or null
        void (*unmap)(void* chunk, size_t bytes);
        bool (*advise)(void* chunk, size_t bytes); // asks for huge pages; false: none here
        // Makes the pages written so far huge now; false: busy, worth a try in a later call.
        bool (*collapse)(void* chunk, size_t bytes) = nullptr;
    };
    static Pages SystemPages();

    struct Counts {
        size_t chunks = 0;      // chunks held now
        size_t hugeChunks = 0;  // of them, those that asked for huge pages
        size_t collapseWaiting = 0; // of those, the ones CollapseWaiting has not come to yet
        size_t arenaBlocks = 0; // live blocks in chunks
        size_t heapBlocks = 0;  // live blocks from the ordinary heap
        bool hugePagesRefused = false;
    };

    explicit HugePageArena(size_t maxChunks = kDefaultMaxChunks, Pages pages = SystemPages());
    ~HugePageArena();
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;

    // The process's arena, never destroyed: blocks may outlive static
    // destruction. This library's own, made on first use, unless another
    // library's was adopted before that.
    static HugePageArena& Shared();
    // Makes Shared() the linked arena, so that this library's blocks share
    // chunks with the other library's; only before Shared() was first used.
    static bool AdoptShared(const HugePageArenaLink& link);
    // What another library needs to adopt this arena.
    HugePageArenaLink Link() { return HugePageArenaLink{kLayoutVersion, sizeof(HugePageArena), this}; }

    // Zero-filled, never null (std::bad_alloc when even the heap has no room).
    void* Allocate(size_t bytes, size_t alignment = kLineBytes);
    // `bytes` and `alignment` as given to Allocate; null is ignored.
    void Free(void* block, size_t bytes, size_t alignment = kLineBytes) noexcept;
    // Collapses the chunks that asked for huge pages since the last call, outside the
    // allocation lock: blocks can be had and freed meanwhile. A chunk found busy waits for
    // a later call (up to kCollapseTries). Off the audio thread; not while the arena is
    // being destroyed.
    void CollapseWaiting();

    bool InChunk(const void* block) const;
    Counts GetCounts() const;

private:
    struct Span {
        size_t offset = 0;
        size_t bytes = 0;
    };
    struct Chunk {
        char* base = nullptr;
        size_t top = 0;       // first offset never handed out since the chunk was cleared
        size_t written = 0;   // below it the bytes may be dirty
        size_t liveBlocks = 0;
        size_t liveBytes = 0;
        bool askedHuge = false;
        bool collapseWaiting = false;
        bool collapseTried = false; // in the running CollapseWaiting
        int collapseTries = 0;
        std::vector<Span> free;
    };

    static size_t Rounded(size_t bytes) { return (bytes + kLineBytes - 1) / kLineBytes * kLineBytes; }
    void* CarveLocked(size_t bytes, size_t alignment);
    static void* TakeFromChunk(Chunk& chunk, size_t bytes, size_t alignment);
    bool AddChunkLocked();
    void AskHugeWhenFullLocked(Chunk& chunk);
    size_t ChunkIndexLocked(const void* block) const; // mChunks.size(): on the heap
    static bool MappedOnHeap(size_t bytes, size_t alignment);
    static void* HeapAllocate(size_t bytes, size_t alignment);
    // The system's page calls are this library's own, also on an arena another library made.
    Pages CurrentPages() const { return mSystemPages ? SystemPages() : mPages; }
    static HugePageArenaChoice& SharedChoice();
    static HugePageArena* MakeShared();

    const size_t mMaxChunks;
    const Pages mPages;
    const bool mSystemPages;
    mutable std::mutex mMutex;
    std::mutex mCollapseMutex; // one CollapseWaiting at a time; never taken under mMutex
    std::vector<Chunk> mChunks;
    char* mCollapsing = nullptr;      // the chunk being collapsed now, under mMutex
    bool mUnmapAfterCollapse = false; // its last block went meanwhile
    size_t mHeapBlocks = 0;
    bool mHugePagesRefused = false;
};

} // namespace Ondrel
