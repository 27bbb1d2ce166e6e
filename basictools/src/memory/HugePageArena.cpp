#include "memory/HugePageArena.h"

#include "memory/HugePageArenaChoice.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Linux 6.1 on; the C library's headers here do not name it yet. Older kernels refuse it.
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace Ondrel {

namespace {
void* MapAlignedChunk(size_t bytes)
{
    // Twice the size, then the parts outside one aligned chunk are given back.
    void* region = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(region);
    const uintptr_t aligned = (start + bytes - 1) / bytes * bytes;
    if (aligned > start)
        munmap(region, aligned - start);
    const uintptr_t tail = aligned + bytes;
    const uintptr_t end = start + 2 * bytes;
    if (end > tail)
        munmap(reinterpret_cast<void*>(tail), end - tail);
    return reinterpret_cast<void*>(aligned);
}

void UnmapChunk(void* chunk, size_t bytes) { munmap(chunk, bytes); }

bool AdviseHugePages(void* chunk, size_t bytes) { return madvise(chunk, bytes, MADV_HUGEPAGE) == 0; }

// The pages written so far become one huge page now, not when the kernel's
// background scan comes by; refused (no huge page free) it is left to the scan.
// False when a page was busy (another thread faulting one in): worth another try.
bool CollapseHugePages(void* chunk, size_t bytes) { return madvise(chunk, bytes, MADV_COLLAPSE) == 0 || errno != EAGAIN; }

} // namespace

HugePageArena::Pages HugePageArena::SystemPages()
{
    return Pages{MapAlignedChunk, UnmapChunk, AdviseHugePages, CollapseHugePages};
}

HugePageArena::HugePageArena(size_t maxChunks, Pages pages)
    : mMaxChunks(maxChunks),
      mPages(pages),
      mSystemPages(pages.map == MapAlignedChunk && pages.unmap == UnmapChunk && pages.advise == AdviseHugePages &&
                   pages.collapse == CollapseHugePages)
{
}

HugePageArena::~HugePageArena()
{
    for (const Chunk& chunk : mChunks)
        CurrentPages().unmap(chunk.base, kChunkBytes);
}

HugePageArena* HugePageArena::MakeShared()
{
    auto* arena = new HugePageArena();
    // ORVEX_HUGE_PAGES=0 keeps every block on the ordinary heap.
    const char* setting = std::getenv("ORVEX_HUGE_PAGES");
    arena->mHugePagesRefused = setting != nullptr && std::strcmp(setting, "0") == 0;
    return arena;
}

HugePageArenaChoice& HugePageArena::SharedChoice()
{
    static constinit HugePageArenaChoice choice(&HugePageArena::MakeShared);
    return choice;
}

HugePageArena& HugePageArena::Shared() { return SharedChoice().Get(); }

bool HugePageArena::AdoptShared(const HugePageArenaLink& link) { return SharedChoice().Adopt(link); }

bool HugePageArena::MappedOnHeap(size_t bytes, size_t alignment)
{
    return bytes >= kZeroPagesFrom && alignment <= kMaxAlignment;
}

void* HugePageArena::HeapAllocate(size_t bytes, size_t alignment)
{
    // Large blocks as zero pages of their own: untouched pages cost no memory.
    if (MappedOnHeap(bytes, alignment)) {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        return pages;
    }
    void* block = nullptr;
    if (posix_memalign(&block, std::max(alignment, sizeof(void*)), std::max<size_t>(bytes, 1)) != 0)
        throw std::bad_alloc();
    std::memset(block, 0, bytes);
    return block;
}

void* HugePageArena::Allocate(size_t bytes, size_t alignment)
{
    if (!std::has_single_bit(alignment))
        throw std::bad_alloc();
    const size_t rounded = Rounded(std::max<size_t>(bytes, 1));
    const size_t aligned = std::max(alignment, kLineBytes);
    std::lock_guard<std::mutex> lock(mMutex);
    if (rounded <= kChunkBytes && aligned <= kMaxAlignment && !mHugePagesRefused) {
        if (void* block = CarveLocked(rounded, aligned))
            return block;
    }
    void* block = HeapAllocate(bytes, alignment);
    ++mHeapBlocks;
    return block;
}

void* HugePageArena::CarveLocked(size_t bytes, size_t alignment)
{
    for (Chunk& chunk : mChunks) {
        if (void* block = TakeFromChunk(chunk, bytes, alignment)) {
            AskHugeWhenFullLocked(chunk);
            return block;
        }
    }
    if (!AddChunkLocked())
        return nullptr;
    void* block = TakeFromChunk(mChunks.back(), bytes, alignment);
    AskHugeWhenFullLocked(mChunks.back());
    return block;
}

void HugePageArena::AskHugeWhenFullLocked(Chunk& chunk)
{
    if (chunk.askedHuge || chunk.liveBytes < kHugeFromBytes)
        return;
    chunk.askedHuge = true;
    if (!CurrentPages().advise(chunk.base, kChunkBytes)) {
        mHugePagesRefused = true; // the chunk keeps its blocks on ordinary pages; new ones go to the heap
        return;
    }
    chunk.collapseWaiting = true;
}

void HugePageArena::CollapseWaiting()
{
    const std::lock_guard<std::mutex> collapsing(mCollapseMutex);
    const Pages pages = CurrentPages();
    for (;;) {
        char* base = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (Chunk& chunk : mChunks)
                if (chunk.collapseWaiting && !chunk.collapseTried) {
                    chunk.collapseWaiting = false;
                    chunk.collapseTried = true;
                    base = chunk.base;
                    break;
                }
            if (base == nullptr)
                break;
            mCollapsing = base;
        }
        const bool finished = pages.collapse == nullptr || pages.collapse(base, kChunkBytes);
        std::lock_guard<std::mutex> lock(mMutex);
        mCollapsing = nullptr;
        if (mUnmapAfterCollapse) {
            mUnmapAfterCollapse = false;
            pages.unmap(base, kChunkBytes);
        } else if (!finished) {
            Chunk& chunk = mChunks[ChunkIndexLocked(base)];
            chunk.collapseWaiting = ++chunk.collapseTries < kCollapseTries;
        }
    }
    // A busy chunk is tried again by the next call, not by this one.
    std::lock_guard<std::mutex> lock(mMutex);
    for (Chunk& chunk : mChunks)
        chunk.collapseTried = false;
}

bool HugePageArena::AddChunkLocked()
{
    if (mChunks.size() >= mMaxChunks)
        return false;
    void* base = CurrentPages().map(kChunkBytes);
    if (base == nullptr)
        return false;
    Chunk chunk;
    chunk.base = static_cast<char*>(base);
    mChunks.push_back(std::move(chunk));
    return true;
}

void* HugePageArena::TakeFromChunk(Chunk& chunk, size_t bytes, size_t alignment)
{
    size_t offset = kChunkBytes;
    for (auto span = chunk.free.begin(); span != chunk.free.end(); ++span) {
        if (span->bytes < bytes || span->offset % alignment != 0)
            continue;
        offset = span->offset;
        if (span->bytes == bytes)
            chunk.free.erase(span);
        else
            *span = Span{span->offset + bytes, span->bytes - bytes};
        break;
    }
    if (offset == kChunkBytes) {
        const size_t start = (chunk.top + alignment - 1) / alignment * alignment;
        if (start + bytes > kChunkBytes)
            return nullptr;
        if (start > chunk.top)
            chunk.free.push_back(Span{chunk.top, start - chunk.top});
        offset = start;
        chunk.top = start + bytes;
    }
    // Pages above `written` are still the system's zero pages.
    if (offset < chunk.written)
        std::memset(chunk.base + offset, 0, std::min(bytes, chunk.written - offset));
    chunk.written = std::max(chunk.written, offset + bytes);
    ++chunk.liveBlocks;
    chunk.liveBytes += bytes;
    return chunk.base + offset;
}

size_t HugePageArena::ChunkIndexLocked(const void* block) const
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    for (size_t index = 0; index < mChunks.size(); ++index) {
        const auto base = reinterpret_cast<uintptr_t>(mChunks[index].base);
        if (address >= base && address < base + kChunkBytes)
            return index;
    }
    return mChunks.size();
}

void HugePageArena::Free(void* block, size_t bytes, size_t alignment) noexcept
{
    if (block == nullptr)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    const size_t index = ChunkIndexLocked(block);
    if (index == mChunks.size()) {
        if (MappedOnHeap(bytes, alignment))
            munmap(block, bytes);
        else
            std::free(block);
        --mHeapBlocks;
        return;
    }
    Chunk* const chunk = &mChunks[index];
    if (--chunk->liveBlocks == 0) {
        // A chunk being collapsed stays mapped until that ends (no new chunk can take its place).
        if (chunk->base == mCollapsing)
            mUnmapAfterCollapse = true;
        else
            CurrentPages().unmap(chunk->base, kChunkBytes);
        mChunks.erase(mChunks.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    Span freed{static_cast<size_t>(static_cast<char*>(block) - chunk->base), Rounded(std::max<size_t>(bytes, 1))};
    chunk->liveBytes -= freed.bytes;
    // Joined with free neighbours, and given back to the untouched end when it reaches it.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto span = chunk->free.begin(); span != chunk->free.end(); ++span) {
            if (span->offset + span->bytes == freed.offset || freed.offset + freed.bytes == span->offset) {
                freed = Span{std::min(span->offset, freed.offset), span->bytes + freed.bytes};
                chunk->free.erase(span);
                joined = true;
                break;
            }
        }
    }
    if (freed.offset + freed.bytes == chunk->top)
        chunk->top = freed.offset;
    else
        chunk->free.push_back(freed);
}

bool HugePageArena::InChunk(const void* block) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return ChunkIndexLocked(block) != mChunks.size();
}

HugePageArena::Counts HugePageArena::GetCounts() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    Counts counts;
    counts.chunks = mChunks.size();
    for (const Chunk& chunk : mChunks) {
        counts.arenaBlocks += chunk.liveBlocks;
        counts.hugeChunks += chunk.askedHuge ? 1 : 0;
        counts.collapseWaiting += chunk.collapseWaiting ? 1 : 0;
    }
    counts.heapBlocks = mHeapBlocks;
    counts.hugePagesRefused = mHugePagesRefused;
    return counts;
}

} // namespace Ondrel
